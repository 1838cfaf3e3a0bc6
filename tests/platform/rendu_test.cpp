#include "platform/rendu.h"

#include <gtest/gtest.h>

namespace {

TEST(rendu, only_the_rasterisers_that_run_on_the_cpu_send_the_window_to_its_surface) {
    struct Cas {
        const char* renderer;
        bool logiciel;
    };
    const Cas cas[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits) (MESA_LLVMPIPE))", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        // GPUs, whose strings may name LLVM (the shader compiler) without being software.
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (Intel(R) UHD Graphics 630)", false},
        {"SVGA3D; build: RELEASE; LLVM;", false},
        {"", false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(plat::rasteriseur_logiciel(c.renderer), c.logiciel) << c.renderer;
}

} // namespace
