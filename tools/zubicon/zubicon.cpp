// zubicon: draws the desktop icon, a chrome "Z" in front of a striped sunset
// over a perspective grid, on a rounded square with transparent corners.
// Everything is computed from the geometry below, 16 samples a pixel, and
// written as an RGBA PNG with fixed settings: the same size gives the same
// bytes on every run.
//
//   zubicon SIZE OUTPUT.png
//   zubicon SIZE OUTPUT.inc   the same pixels as C array items, 0xAARRGGBB
//                             top row first, for a program to build in
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Colour {
    float r, g, b;
};

Colour Mix(Colour a, Colour b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A gradient through evenly spaced stops, t from 0 to 1.
Colour Gradient(const std::vector<Colour>& stops, float t)
{
    const float at = Clamp01(t) * float(stops.size() - 1);
    const size_t i = std::min(size_t(at), stops.size() - 2);
    return Mix(stops[i], stops[i + 1], at - float(i));
}

Colour Hex(uint32_t rgb) { return {float(rgb >> 16 & 255) / 255, float(rgb >> 8 & 255) / 255, float(rgb & 255) / 255}; }

// All geometry in units of the icon's side: x to the right, y downwards.
constexpr float horizon = 0.64f;
constexpr float cornerRadius = 0.19f;

struct Point {
    float x, y;
};

// The letter: top bar, diagonal and bottom bar as one polygon.
constexpr std::array<Point, 10> letterZ = {{
    {0.22f, 0.15f}, {0.80f, 0.15f}, {0.80f, 0.29f}, {0.44f, 0.70f}, {0.80f, 0.70f},
    {0.80f, 0.85f}, {0.20f, 0.85f}, {0.20f, 0.71f}, {0.56f, 0.29f}, {0.22f, 0.29f},
}};

bool InsideRoundedSquare(Point p)
{
    const float cx = std::clamp(p.x, cornerRadius, 1 - cornerRadius);
    const float cy = std::clamp(p.y, cornerRadius, 1 - cornerRadius);
    return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) <= cornerRadius * cornerRadius;
}

bool InsideLetter(Point p, Point offset)
{
    bool inside = false;
    for (size_t i = 0, j = letterZ.size() - 1; i < letterZ.size(); j = i++) {
        const Point a{letterZ[i].x + offset.x, letterZ[i].y + offset.y};
        const Point b{letterZ[j].x + offset.x, letterZ[j].y + offset.y};
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Distance from p to the letter's outline.
float DistanceToLetterEdge(Point p)
{
    float best = 1e9f;
    for (size_t i = 0, j = letterZ.size() - 1; i < letterZ.size(); j = i++) {
        const Point a = letterZ[j], b = letterZ[i];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float t = Clamp01(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy));
        best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    return best;
}

// Sky, sun and grid floor behind the letter.
Colour Backdrop(Point p)
{
    if (p.y < horizon) {
        Colour sky = Gradient({Hex(0x0B0322), Hex(0x2A0A4A), Hex(0x6A1660)}, p.y / horizon);
        const float dx = p.x - 0.5f, dy = p.y - horizon;
        const float sunRadius = 0.30f;
        if (dx * dx + dy * dy < sunRadius * sunRadius) {
            const float t = (p.y - (horizon - sunRadius)) / sunRadius;
            // Gaps in the lower half, wider towards the horizon.
            const float band = std::fmod(t * 7.0f, 1.0f);
            if (t < 0.45f || band > 0.25f + 0.35f * (t - 0.45f)) return Gradient({Hex(0xFFE45C), Hex(0xFF8A3A), Hex(0xFF3C7E)}, t);
        }
        return sky;
    }
    // Perspective: rows of constant depth, closer together towards the
    // horizon, and columns converging on the middle of the horizon; both
    // fade into the floor near the horizon, where they would only flicker.
    const float below = p.y - horizon;
    const float depth = 0.06f / below;
    const float nearestRow = std::max(1.0f, std::round(depth));
    const float rowDistance = std::fabs(below - 0.06f / nearestRow);
    const float across = std::fabs(p.x - 0.5f) / below * 0.8f;
    const float columnDistance = std::fabs(across - std::round(across)) * below / 0.8f;
    const float lineHalfWidth = 0.004f + 0.02f * below;
    const float fade = Clamp01(below * 9.0f);
    const Colour floor = Mix(Hex(0x3A0A40), Hex(0x14031E), Clamp01(below / (1 - horizon)));
    const Colour grid = Mix(floor, Hex(0xFF4FC8), fade);
    if (rowDistance < lineHalfWidth || columnDistance < lineHalfWidth) return grid;
    return floor;
}

// Chrome: sky blue to white above the middle line, dark brown at it, orange
// to pale gold below, as the title lettering has it.
Colour Chrome(Point p)
{
    const float t = (p.y - 0.15f) / 0.70f;
    if (t < 0.50f) return Gradient({Hex(0x5FB4FF), Hex(0xCDEBFF), Hex(0xFFFFFF)}, t / 0.50f);
    return Gradient({Hex(0x5A260C), Hex(0xE0701E), Hex(0xFFB347), Hex(0xFFE9A8)}, (t - 0.50f) / 0.50f);
}

struct Sample {
    Colour colour;
    float alpha;
};

Sample Shade(Point p)
{
    if (!InsideRoundedSquare(p)) return {{0, 0, 0}, 0};
    if (InsideLetter(p, {0, 0})) {
        // A thin bright rim inside the outline.
        if (DistanceToLetterEdge(p) < 0.018f) return {Hex(0xFFF6E0), 1};
        return {Chrome(p), 1};
    }
    const float edge = DistanceToLetterEdge(p);
    if (edge < 0.035f) return {Hex(0x12041E), 1};                           // outline
    if (InsideLetter(p, {0.035f, 0.045f})) return {Hex(0x12041E), 1};       // drop shadow
    Colour back = Backdrop(p);
    if (edge < 0.09f) back = Mix(back, Hex(0xFF5FD0), 0.35f * (1 - edge / 0.09f));   // glow
    return {back, 1};
}

bool WritePng(const char* path, int size, const std::vector<uint8_t>& rgba)
{
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(size), png_uint_32(size), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) png_write_row(png, &rgba[size_t(y) * size * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

bool WriteArrayItems(const char* path, int size, const std::vector<uint8_t>& rgba)
{
    FILE* file = std::fopen(path, "w");
    if (!file) return false;
    std::fprintf(file, "// %d x %d pixels drawn by zubicon.\n", size, size);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const uint32_t argb = uint32_t(rgba[i + 3]) << 24 | uint32_t(rgba[i]) << 16 |
                              uint32_t(rgba[i + 1]) << 8 | rgba[i + 2];
        std::fprintf(file, "0x%08X,%s", argb, (i / 4) % 8 == 7 ? "\n" : " ");
    }
    return std::fclose(file) == 0;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

uint8_t Byte(float v) { return uint8_t(std::lround(Clamp01(v) * 255)); }

} // namespace

int main(int argc, char** argv)
{
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "usage: zubicon SIZE OUTPUT.png|OUTPUT.inc   (SIZE 16 to 1024)\n");
        return 2;
    }
    constexpr int grid = 4;   // grid x grid samples a pixel
    std::vector<uint8_t> rgba(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < grid; ++sy) {
                for (int sx = 0; sx < grid; ++sx) {
                    const Point p{(float(x) + (float(sx) + 0.5f) / grid) / float(size),
                                  (float(y) + (float(sy) + 0.5f) / grid) / float(size)};
                    const Sample s = Shade(p);
                    r += s.colour.r * s.alpha;
                    g += s.colour.g * s.alpha;
                    b += s.colour.b * s.alpha;
                    a += s.alpha;
                }
            }
            uint8_t* out = &rgba[(size_t(y) * size + x) * 4];
            // Colour unpremultiplied, so the soft corners keep their hue.
            out[0] = a > 0 ? Byte(r / a) : 0;
            out[1] = a > 0 ? Byte(g / a) : 0;
            out[2] = a > 0 ? Byte(b / a) : 0;
            out[3] = Byte(a / (grid * grid));
        }
    }
    const bool written = EndsWith(argv[2], ".inc") ? WriteArrayItems(argv[2], size, rgba)
                                                   : WritePng(argv[2], size, rgba);
    if (!written) {
        std::fprintf(stderr, "zubicon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
