// xshot: writes the picture of an X window as a PNG file.
//   xshot WINDOW OUT.png     WINDOW: an id (decimal or 0x hex, as xdotool prints it) or "root"
#include "platform/png.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Where a colour channel sits in a pixel, from its mask.
int decalage(unsigned long masque) {
    int d = 0;
    while (masque && !(masque & 1))
        masque >>= 1, ++d;
    return d;
}

int largeur_masque(unsigned long masque) {
    masque >>= decalage(masque);
    int n = 0;
    while (masque & 1)
        masque >>= 1, ++n;
    return n;
}

uint8_t canal(unsigned long pixel, unsigned long masque) {
    int n = largeur_masque(masque);
    if (n == 0) return 0;
    unsigned long v = (pixel & masque) >> decalage(masque);
    return static_cast<uint8_t>(v * 255 / ((1ul << n) - 1));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: xshot WINDOW|root OUT.png\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "xshot: cannot open the display\n");
        return 1;
    }
    Window w = std::strcmp(argv[1], "root") == 0
                   ? DefaultRootWindow(d)
                   : static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) {
        std::fprintf(stderr, "xshot: no window %s\n", argv[1]);
        return 1;
    }
    XImage* img = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width),
                            static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!img) {
        std::fprintf(stderr, "xshot: cannot read the window's picture\n");
        return 1;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(a.width) * static_cast<size_t>(a.height) * 3);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            unsigned long p = XGetPixel(img, x, y);
            size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) *
                3;
            rgb[i] = canal(p, img->red_mask);
            rgb[i + 1] = canal(p, img->green_mask);
            rgb[i + 2] = canal(p, img->blue_mask);
        }
    XDestroyImage(img);
    XCloseDisplay(d);
    std::vector<uint8_t> png = plat::encoder_png(a.width, a.height, rgb);
    std::FILE* f = std::fopen(argv[2], "wb");
    if (!f || std::fwrite(png.data(), 1, png.size(), f) != png.size()) {
        std::fprintf(stderr, "xshot: cannot write %s\n", argv[2]);
        return 1;
    }
    std::fclose(f);
    return 0;
}
