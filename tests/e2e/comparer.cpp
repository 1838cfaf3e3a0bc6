// Holds a window screenshot against the headless dump of the same screen: the colour at
// the centre of every source pixel (320x200 in mode 13h, 640x200 in mode 3) must be alike
// in both pictures. The dump is 640x480; the capture is the whole window, whose picture
// fills it when the window is 4:3 (the program opens it at 960x720).
//   e2e_comparer DUMP.png CAPTURE.png SOURCE_WIDTH
#include <cstdio>
#include <cstdlib>

#include "tests/e2e/programme.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: e2e_comparer DUMP.png CAPTURE.png SOURCE_WIDTH\n");
        return 2;
    }
    const e2e::image dump = e2e::lire_png(argv[1]);
    const e2e::image capture = e2e::lire_png(argv[2]);
    const int largeur = std::atoi(argv[3]);
    if (dump.largeur != 640 || dump.hauteur != 480 || capture.largeur < 640 ||
        capture.hauteur < 480 || (largeur != 320 && largeur != 640)) {
        std::fprintf(stderr, "unexpected sizes: dump %dx%d, capture %dx%d, source width %d\n",
                     dump.largeur, dump.hauteur, capture.largeur, capture.hauteur, largeur);
        return 1;
    }
    int differences = 0;
    for (int sy = 0; sy < 200; sy++) {
        for (int sx = 0; sx < largeur; sx++) {
            const int x = (2 * sx + 1) * 640 / (2 * largeur);
            const int y = (2 * sy + 1) * 480 / 400;
            const int xc = (2 * sx + 1) * capture.largeur / (2 * largeur);
            const int yc = (2 * sy + 1) * capture.hauteur / 400;
            if (dump.pixel(x, y) == capture.pixel(xc, yc)) continue;
            if (++differences <= 5) {
                const auto a = dump.pixel(x, y);
                const auto b = capture.pixel(xc, yc);
                std::fprintf(stderr, "source pixel (%d, %d): dump %d,%d,%d window %d,%d,%d\n", sx,
                             sy, a[0], a[1], a[2], b[0], b[1], b[2]);
            }
        }
    }
    if (differences != 0) {
        std::fprintf(stderr, "%d source pixels differ\n", differences);
        return 1;
    }
    std::printf("%d source pixels alike\n", largeur * 200);
    return 0;
}
