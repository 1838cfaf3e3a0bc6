// The cost of one picture of the screen (640x480), which every backend draws at each
// retrace it shows: mode 13h through the colour registers, and the 80x25 text screen.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/image.h"
#include "platform/machine.h"
#include "platform/vga.h"

namespace {

void BM_dessiner_image(benchmark::State& state) {
    plat::reset(plat::Config{});
    if (state.range(0) == 0x13) {
        vga::int10_mode(0x13);
        for (int i = 0; i < vga::taille_ecran; ++i)
            vga::video_buffer()[i] = static_cast<uint8_t>(i * 7);
    }
    std::vector<uint32_t> image(plat::pixels_image);
    const std::span<uint32_t, plat::pixels_image> vue(image.data(), plat::pixels_image);
    for (auto _ : state) {
        plat::dessiner_image(vue, plat::format_rgba, false);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_dessiner_image)->Arg(0x13)->Arg(0x03)->Unit(benchmark::kMicrosecond);

} // namespace
