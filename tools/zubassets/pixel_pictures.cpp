// Pictures for the questions on pixels and colours: one picture dithered to
// two colours in several ways, the palettes of classic machines as swatches,
// grey ramps of a few bits, copper bars, colour mixing, jagged and smoothed
// lines, attribute clash, and plain colour swatches.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "image_io.h"
#include "procedural.h"
#include "question_pictures.h"
#include "raster.h"

namespace {

constexpr int kSize = 128;

// A small picture of logical pixels, shown enlarged by a whole factor.
struct Pixels {
    int width, height;
    std::vector<Colour> colour;
    Pixels(int w, int h, Colour fill = {}) : width(w), height(h), colour(size_t(w) * h, fill) {}
    Colour& at(int x, int y) { return colour[size_t(y) * width + x]; }
};

Image enlarged(const Pixels& p) {
    const int zoom = kSize / p.width;
    Image img(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) img.at(x, y) = p.colour[size_t(y / zoom) * p.width + x / zoom];
    return img;
}

// ---- Dithering ---------------------------------------------------------------

// What every dither is given: a lit ball over a left-to-right ramp, grey 0..1.
std::vector<float> ditherSource(int n) {
    std::vector<float> grey(size_t(n) * n);
    const float c = n / 2.0f, r = n * 0.34f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float v = 0.05f + 0.9f * px / float(n);
            float dx = (px - c) / r, dy = (py - c) / r;
            if (dx * dx + dy * dy < 1) {
                float nz = std::sqrt(1 - dx * dx - dy * dy);
                v = clamp01(0.08f + 0.92f * std::max(0.0f, -0.5f * dx - 0.5f * dy + 0.7f * nz));
            }
            grey[size_t(y) * n + x] = v;
        }
    return grey;
}

// Threshold of cell (x, y) of the Bayer matrix of the given size (a power of
// two), in 0..1: built bit by bit from the 2x2 pattern 0 2 / 3 1, the
// finest bit of the position giving the most significant digit.
float bayer(int x, int y, int size) {
    int value = 0;
    for (int bit = 1; bit < size; bit *= 2) {
        const int qx = (x & bit) != 0, qy = (y & bit) != 0;
        value = value * 4 + (qy ? (qx ? 1 : 3) : (qx ? 2 : 0));
    }
    return (value + 0.5f) / float(size * size);
}

// One step of error diffusion: the pixel's error shared by offset and weight.
struct Share {
    int dx, dy;
    float weight;
};

std::vector<bool> diffuse(std::vector<float> grey, int n, const std::vector<Share>& shares) {
    std::vector<bool> on(grey.size());
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float v = grey[size_t(y) * n + x];
            const bool lit = v >= 0.5f;
            on[size_t(y) * n + x] = lit;
            const float error = v - (lit ? 1.0f : 0.0f);
            for (const Share& s : shares) {
                const int tx = x + s.dx, ty = y + s.dy;
                if (tx >= 0 && tx < n && ty < n) grey[size_t(ty) * n + tx] += error * s.weight;
            }
        }
    return on;
}

bool ditherPicture(std::string_view key, Image& out) {
    const int n = 64;
    const std::vector<float> grey = ditherSource(n);
    std::vector<bool> on(grey.size());
    auto byThreshold = [&](const std::function<float(int, int)>& threshold) {
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) on[size_t(y) * n + x] = grey[size_t(y) * n + x] > threshold(x, y);
    };
    if (key == "threshold") byThreshold([](int, int) { return 0.5f; });
    else if (key == "bayer2") byThreshold([](int x, int y) { return bayer(x % 2, y % 2, 2); });
    else if (key == "bayer4") byThreshold([](int x, int y) { return bayer(x % 4, y % 4, 4); });
    else if (key == "bayer8") byThreshold([](int x, int y) { return bayer(x % 8, y % 8, 8); });
    else if (key == "random") {
        Rng rng(0xD17E);
        byThreshold([&](int, int) { return rng.uniform(); });
    } else if (key == "halftone") {
        // Clustered dots: the threshold grows from the middle of every 8x8 cell.
        byThreshold([](int x, int y) {
            float dx = (x % 8) - 3.5f, dy = (y % 8) - 3.5f;
            return 1 - (dx * dx + dy * dy) / 24.5f;
        });
    } else if (key == "floyd")
        on = diffuse(grey, n, {{1, 0, 7 / 16.0f}, {-1, 1, 3 / 16.0f}, {0, 1, 5 / 16.0f}, {1, 1, 1 / 16.0f}});
    else if (key == "atkinson")  // six shares of an eighth: a quarter of the error is dropped
        on = diffuse(grey, n, {{1, 0, 0.125f}, {2, 0, 0.125f}, {-1, 1, 0.125f}, {0, 1, 0.125f}, {1, 1, 0.125f},
                               {0, 2, 0.125f}});
    else
        return false;
    Pixels p(n, n);
    for (size_t i = 0; i < on.size(); ++i) p.colour[i] = on[i] ? rgb8(240, 238, 226) : rgb8(16, 16, 26);
    out = enlarged(p);
    return true;
}

// ---- Palettes ----------------------------------------------------------------

// Swatches in a grid of columns x rows, with dark gaps between them.
Image swatches(const std::vector<uint32_t>& colours, int columns) {
    const int rows = int((colours.size() + columns - 1) / columns);
    Image img(kSize, kSize, rgb8(12, 12, 18));
    const int gap = columns > 8 ? 1 : 3;
    const int cell = std::min((kSize - gap) / columns, (kSize - gap) / rows);
    const int x0 = (kSize - cell * columns - gap) / 2 + gap, y0 = (kSize - cell * rows - gap) / 2 + gap;
    for (size_t i = 0; i < colours.size(); ++i) {
        const int cx = x0 + int(i % columns) * cell, cy = y0 + int(i / columns) * cell;
        fillRect(img, cx, cy, cell - gap, cell - gap, rgbHex(colours[i]));
    }
    return img;
}

// Every colour with `levels` evenly spaced steps per channel, red slowest.
std::vector<uint32_t> cube(int redLevels, int greenLevels, int blueLevels) {
    auto level = [](int i, int levels) { return uint32_t(std::lround(255.0 * i / (levels - 1))); };
    std::vector<uint32_t> all;
    for (int r = 0; r < redLevels; ++r)
        for (int g = 0; g < greenLevels; ++g)
            for (int b = 0; b < blueLevels; ++b)
                all.push_back(level(r, redLevels) << 16 | level(g, greenLevels) << 8 | level(b, blueLevels));
    return all;
}

bool palettePicture(std::string_view key, Image& out) {
    // The C64 has no official RGB values: these are a widely used measurement
    // of the chip's output, in the chip's colour order.
    static const std::vector<uint32_t> c64 = {0x000000, 0xFFFFFF, 0x68372B, 0x70A4B2, 0x6F3D86, 0x588D43,
                                              0x352879, 0xB8C76F, 0x6F4F25, 0x433900, 0x9A6759, 0x444444,
                                              0x6C6C6C, 0x9AD284, 0x6C5EB5, 0x959595};
    // The sixteen colours of the PC's text modes (brown as the monitors showed it).
    static const std::vector<uint32_t> cga16 = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    // Normal and bright, in the machine's order: black, blue, red, magenta,
    // green, cyan, yellow, white.
    static const std::vector<uint32_t> zx = {0x000000, 0x0000D7, 0xD70000, 0xD700D7, 0x00D700, 0x00D7D7,
                                             0xD7D700, 0xD7D7D7, 0x000000, 0x0000FF, 0xFF0000, 0xFF00FF,
                                             0x00FF00, 0x00FFFF, 0xFFFF00, 0xFFFFFF};
    if (key == "c64") out = swatches(c64, 4);
    else if (key == "cga16") out = swatches(cga16, 4);
    else if (key == "cga0") out = swatches({0x000000, 0x55FF55, 0xFF5555, 0xFFFF55}, 2);
    else if (key == "cga1") out = swatches({0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF}, 2);
    else if (key == "ega") out = swatches(cube(4, 4, 4), 8);
    else if (key == "zx") out = swatches(zx, 8);
    else if (key == "gameboy") out = swatches({0x0F380F, 0x306230, 0x8BAC0F, 0x9BBC0F}, 2);
    else if (key == "websafe") out = swatches(cube(6, 6, 6), 18);
    else if (key == "rgb332") out = swatches(cube(8, 8, 4), 16);
    else if (key == "rgb12") {
        // All 4096 colours of four bits per channel, as 2x2 cells.
        Pixels p(64, 64);
        for (int i = 0; i < 4096; ++i) {
            const int r = i >> 8, g = (i >> 4) & 15, b = i & 15;
            // Sixteen 16x16 tiles, one per red level; green down, blue across.
            p.at((r % 4) * 16 + b, (r / 4) * 16 + g) = rgb8(r * 17, g * 17, b * 17);
        }
        out = enlarged(p);
    } else
        return false;
    return true;
}

// ---- Ramps, effects and swatches ---------------------------------------------------

bool effectPicture(std::string_view key, Image& out) {
    if (key.size() == 5 && key.starts_with("grey") && key[4] >= '1' && key[4] <= '4') {
        // A black-to-white ramp with 2^bits levels.
        const int levels = 1 << (key[4] - '0');
        out = Image(kSize, kSize);
        paint(out, [&](float x, float) {
            const float v = float(std::min(int(x * levels / kSize), levels - 1)) / float(levels - 1);
            return Colour{v, v, v};
        });
        return true;
    }
    if (key == "copper") {
        out = Image(kSize, kSize);
        const Colour bars[] = {rgb8(255, 40, 40), rgb8(255, 170, 0), rgb8(60, 220, 60), rgb8(40, 140, 255),
                               rgb8(200, 60, 255)};
        for (int i = 0; i < 5; ++i) copperBar(out, 14 + i * 25.0f, 10, bars[i]);
        return true;
    }
    if (key == "additive" || key == "subtractive") {
        // Three overlapping discs of light (added) or of ink (multiplied).
        const bool add = key == "additive";
        const float cx[3] = {64, 44, 84}, cy[3] = {46, 80, 80}, r = 29;
        const Colour light[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, ink[3] = {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
        out = Image(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                Colour sum{};
                for (int s = 0; s < 4; ++s)
                    for (int t = 0; t < 4; ++t) {
                        const float px = x + (s + 0.5f) / 4, py = y + (t + 0.5f) / 4;
                        Colour c = add ? Colour{0.04f, 0.04f, 0.06f} : Colour{1, 1, 1};
                        for (int k = 0; k < 3; ++k) {
                            if (std::hypot(px - cx[k], py - cy[k]) >= r) continue;
                            c = add ? Colour{std::max(c.r, light[k].r), std::max(c.g, light[k].g),
                                             std::max(c.b, light[k].b)}
                                    : c * ink[k];
                        }
                        sum = sum + c;
                    }
                out.at(x, y) = sum * (1.0f / 16);
            }
        return true;
    }
    if (key == "jaggies" || key == "antialias") {
        // A thin line on a 32x32 grid, each pixel on or off, or covered in part.
        Pixels p(32, 32, rgb8(20, 24, 48));
        const float x0 = 2, y0 = 26, x1 = 30, y1 = 8;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                float cover = 0;
                for (int s = 0; s < 8; ++s)
                    for (int t = 0; t < 8; ++t) {
                        const float px = x + (s + 0.5f) / 8, py = y + (t + 0.5f) / 8;
                        const float u = std::clamp(((px - x0) * (x1 - x0) + (py - y0) * (y1 - y0)) /
                                                       ((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)),
                                                   0.0f, 1.0f);
                        cover += std::hypot(x0 + u * (x1 - x0) - px, y0 + u * (y1 - y0) - py) <= 0.6f;
                    }
                cover /= 64;
                if (key == "jaggies") cover = cover >= 0.3f ? 1.0f : 0.0f;
                p.at(x, y) = mix(p.at(x, y), rgb8(255, 250, 220), std::min(1.0f, cover * 1.6f));
            }
        out = enlarged(p);
        return true;
    }
    if (key == "clash") {
        // A yellow ball passes a red brick wall on a machine with one ink
        // colour per 8x8 cell: the bricks in the ball's cells turn yellow.
        Pixels p(64, 64);
        const float bx = 30, by = 36, br = 9;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool mortar = y % 8 == 7 || (x + (y / 8 % 2) * 4) % 8 == 0;
                const bool brick = x >= 24 && y >= 16 && !mortar;
                const bool ball = std::hypot(x + 0.5f - bx, y + 0.5f - by) < br;
                bool cellHasBall = false;
                for (int j = y / 8 * 8; j < y / 8 * 8 + 8 && !cellHasBall; ++j)
                    for (int i = x / 8 * 8; i < x / 8 * 8 + 8; ++i)
                        if (std::hypot(i + 0.5f - bx, j + 0.5f - by) < br) cellHasBall = true;
                const Colour ink = cellHasBall ? rgb8(0xD7, 0xD7, 0) : rgb8(0xD7, 0, 0);
                p.at(x, y) = ball || brick ? ink : rgb8(0, 0, 0xD7);
            }
        out = enlarged(p);
        return true;
    }
    if (key.size() == 10 && key.starts_with("hex_")) {
        uint32_t value = 0;
        for (char c : key.substr(4)) {
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0) return false;
            value = value * 16 + uint32_t(digit);
        }
        out = Image(kSize, kSize, rgb8(12, 12, 18));
        fillRect(out, 10, 10, kSize - 20, kSize - 20, rgbHex(value));
        frameRect(out, 10, 10, kSize - 20, kSize - 20, 1, rgb8(90, 90, 100));
        return true;
    }
    return false;
}

}  // namespace

bool writePixelPicture(const std::filesystem::path& outDir, const std::string& key) {
    Image img;
    if (!ditherPicture(key, img) && !palettePicture(key, img) && !effectPicture(key, img)) return false;
    writePng(outDir / ("pix_" + key + ".png"), img);
    return true;
}
