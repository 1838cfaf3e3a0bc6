#include "tools/art/pcx_writer.h"

#include <array>

namespace art {

namespace {

void put16(std::vector<uint8_t>& out, size_t at, int v) {
    out[at] = static_cast<uint8_t>(v & 0xFF);
    out[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

void put32_be(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>((v >> shift) & 0xFF));
}

uint32_t crc32(const uint8_t* data, size_t n) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    put32_be(out, static_cast<uint32_t>(body.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32_be(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks: no compressor needed.
std::vector<uint8_t> zlib_stored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n & 0xFF));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n & 0xFF));
        z.push_back(static_cast<uint8_t>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos),
                 raw.begin() + static_cast<long>(pos + n));
        pos += n;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32_be(z, (b << 16) | a);
    return z;
}

} // namespace

void encode_pcx_line(const uint8_t* line, int length, std::vector<uint8_t>& out) {
    int i = 0;
    while (i < length) {
        const uint8_t v = line[i];
        int run = 1;
        while (i + run < length && run < 63 && line[i + run] == v)
            ++run;
        if (run > 1 || v >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
        out.push_back(v);
        i += run;
    }
}

std::vector<uint8_t> encode_pcx(const Canvas& c) {
    std::vector<uint8_t> out(128, 0);
    out[0] = 0x0A; // ZSoft
    out[1] = 5;    // version 3.0 and later: 256-colour palette at the end
    out[2] = 1;    // run-length encoding
    out[3] = 8;    // bits per pixel in a plane
    put16(out, 4, 0);
    put16(out, 6, 0);
    put16(out, 8, width_px - 1);
    put16(out, 10, height_px - 1);
    put16(out, 12, width_px); // resolution: the screen's own pixels
    put16(out, 14, height_px);
    out[65] = 1;              // one plane
    put16(out, 66, width_px); // bytes per line
    put16(out, 68, 1);        // colour palette
    for (int y = 0; y < height_px; ++y)
        encode_pcx_line(c.pixels.data() + y * width_px, width_px, out);
    out.push_back(0x0C);
    for (const Rgb& e : c.palette) {
        out.push_back(static_cast<uint8_t>((e.r & 63) << 2));
        out.push_back(static_cast<uint8_t>((e.g & 63) << 2));
        out.push_back(static_cast<uint8_t>((e.b & 63) << 2));
    }
    return out;
}

std::vector<uint8_t> encode_png(const Canvas& c, int scale) {
    const int w = width_px * scale, h = height_px * scale;
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32_be(ihdr, static_cast<uint32_t>(w));
    put32_be(ihdr, static_cast<uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 3, 0, 0, 0}); // 8-bit indexed, no interlace
    chunk(png, "IHDR", ihdr);
    std::vector<uint8_t> plte;
    for (const Rgb& e : c.palette)
        for (uint8_t v : {e.r, e.g, e.b})
            plte.push_back(static_cast<uint8_t>(((v & 63) << 2) | ((v & 63) >> 4)));
    chunk(png, "PLTE", plte);
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>((w + 1) * h));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < w; ++x)
            raw.push_back(c.pixels[static_cast<size_t>((y / scale) * width_px + x / scale)]);
    }
    chunk(png, "IDAT", zlib_stored(raw));
    chunk(png, "IEND", {});
    return png;
}

std::vector<uint8_t> encode_png_rgba(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32_be(ihdr, static_cast<uint32_t>(width));
    put32_be(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, no interlace
    chunk(png, "IHDR", ihdr);
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((row + 1) * static_cast<size_t>(height));
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        raw.push_back(0); // no filter
        raw.insert(raw.end(), rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                   rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row));
    }
    chunk(png, "IDAT", zlib_stored(raw));
    chunk(png, "IEND", {});
    return png;
}

} // namespace art
