// How the window puts the picture on the screen. Through the GPU, SDL's OpenGL renderer
// costs next to nothing; without one, Mesa draws the same GL on the CPU, and presenting
// 70 times a second that way costs four times what copying the picture into the window's
// own surface does. The window asks which GL it got and takes the surface when it is one
// of Mesa's software rasterisers.
#pragma once

#include <string_view>

namespace plat {

// The GL renderer string (glGetString(GL_RENDERER)) names a rasteriser that runs on the CPU:
// "llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", or zink over
// lavapipe, which names llvmpipe too; Direct3D's own software adapter under WSL.
bool rasteriseur_logiciel(std::string_view renderer_gl);

} // namespace plat
