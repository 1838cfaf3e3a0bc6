// The decoder behind PCX_BALANCEDIRECT, on a stream the caller opened and closes:
// what the loader's tests and fuzzer feed with files and memory streams.
#pragma once

#include <cstdio>

#include "gfx/gfx.h"

// Skips the 128-byte header, decodes 64000 run-length pixels into ecran (the frame
// buffer, for the loader; any 64000-byte buffer, for the fuzzer, whose sanitizer then
// guards its ends) and reads the last 768 bytes of the stream into la_palette
// (registers 0 to 255, levels shifted down to 6 bits). No header field is examined:
// any stream is taken for a 320x200 picture. Missing bytes read as FFh. The colour
// registers are not touched.
void PCX_DECODER(std::FILE* fichier, uint8_t* ecran, RGB_palette_ptr la_palette);

// Writes the 256 registers of la_palette into the colour registers, 0 to 255 in order.
void PCX_CHARGERPALETTE(RGB_palette_ptr la_palette);
