// The 256 colour registers through the VGA's DAC ports. Every access sets its register
// index anew rather than relying on the index's automatic advance.
#include "gfx/gfx.h"
#include "platform/vga.h"

void GFX_ECRIRECOULEUR_REG(int16_t index, RGB_color_ptr color) {
    vga::outp(vga::port_dac_ecriture, static_cast<uint8_t>(index & 0xFF));
    vga::outp(vga::port_dac_donnee, color->red);
    vga::outp(vga::port_dac_donnee, color->green);
    vga::outp(vga::port_dac_donnee, color->blue);
}

RGB_color_ptr GFX_LIRECOULEUR_REG(int16_t index, RGB_color_ptr color) {
    vga::outp(vga::port_dac_lecture, static_cast<uint8_t>(index & 0xFF));
    color->red = vga::inp(vga::port_dac_donnee);
    color->green = vga::inp(vga::port_dac_donnee);
    color->blue = vga::inp(vga::port_dac_donnee);
    return color;
}

// A record holds 256 registers: a range that reaches past them is cut to 0..255, so no
// call can read or write outside the record.
static int premier_registre(int16_t start_reg) {
    return start_reg < 0 ? 0 : start_reg;
}
static int dernier_registre(int16_t end_reg) {
    return end_reg > 255 ? 255 : end_reg;
}

void GFX_LIREPALETTE(int16_t start_reg, int16_t end_reg, RGB_palette_ptr la_palette) {
    for (int reg = premier_registre(start_reg); reg <= dernier_registre(end_reg); ++reg)
        GFX_LIRECOULEUR_REG(static_cast<int16_t>(reg), &la_palette->colors[reg]);
    la_palette->start_reg = start_reg;
    la_palette->end_reg = end_reg;
}

void GFX_CHARGEPALETTE(int16_t start_reg, int16_t end_reg, RGB_palette_ptr la_palette) {
    // Goes by its arguments, whatever range the record was saved with.
    for (int reg = premier_registre(start_reg); reg <= dernier_registre(end_reg); ++reg)
        GFX_ECRIRECOULEUR_REG(static_cast<int16_t>(reg), &la_palette->colors[reg]);
}
