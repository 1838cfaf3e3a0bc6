// The PC's display hardware and BIOS services, as the program sees them.
//
// The program was written for a VGA card and a PC BIOS. We have neither, so this
// header offers the same facilities from an emulated machine (platform/machine.h):
// the mode 13h frame buffer, the colour registers behind their ports, the input
// status port with its retrace bit, the BIOS set-mode call, the BIOS tick count and
// the 8x8 ROM font. Nothing here draws; drawing is the graphics module's job.
#pragma once

#include <cstdint>

namespace vga {

constexpr int largeur_px = 320;
constexpr int hauteur_px = 200;
constexpr int taille_ecran = largeur_px * hauteur_px; // 64000 bytes

// Ports the program touches.
constexpr uint16_t port_dac_lecture = 0x3C7;  // read index
constexpr uint16_t port_dac_ecriture = 0x3C8; // write index
constexpr uint16_t port_dac_donnee = 0x3C9;   // red, green, blue in turn
constexpr uint16_t port_etat = 0x3DA;         // input status 1
constexpr uint8_t bit_retrace = 0x08;         // set during the vertical retrace

// The mode 13h frame buffer: 64000 bytes, pixel (x, y) at byte y * 320 + x. The
// pointer never changes for the life of the process (a machine reset clears the
// bytes, it does not move them).
uint8_t* video_buffer();

// Port I/O as on the hardware. The colour registers keep only 6 bits per channel;
// after three data accesses the index moves on to the next register. Reading the
// status port in a loop sleeps (window) or advances the virtual clock (headless)
// until the retrace bit changes, so a poll loop never spins a core.
void outp(uint16_t port, uint8_t valeur);
uint8_t inp(uint16_t port);

// BIOS video interrupt 10h, function 0: 0x13 is 320x200x256, 0x03 is 80x25 text.
// The switch clears the screen; 0x13 loads the VGA BIOS default palette.
void int10_mode(uint8_t mode);
uint8_t mode_courant();

// BIOS timer tick count at 0040:006Ch, about 18.2 a second. Reading it in a loop
// sleeps (or advances the virtual clock) until it changes.
uint32_t bios_ticks();

// The BIOS 8x8 font at F000:FA6Eh: 128 glyphs, 8 bytes each, top row first, bit 7 the
// leftmost pixel; glyph 0 is empty.
const uint8_t* rom_char_set();

// The same glyphs for all 256 code page 437 codes, which the text mode draws.
const uint8_t* police_cp437();

} // namespace vga
