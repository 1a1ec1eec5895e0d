// zubicon: draws the desktop icon, a chrome "Z" in front of a striped sunset
// over a perspective grid, on a rounded square with transparent corners.
// Everything is computed from the geometry below, 16 samples a pixel, and
// written as an RGBA PNG with fixed settings: the same size gives the same
// bytes on every run.
//
//   zubicon SIZE OUTPUT.png
//   zubicon SIZE OUTPUT.inc   the same pixels as C array items, 0xAARRGGBB
//                             top row first, for a program to build in
//   zubicon SIZE OUTPUT.ico   a Windows icon file: 16, 32 and 48 pixels and
//                             SIZE (at most 256), for the program's resource
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "image_io.h"
#include "raster.h"

namespace {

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
        Colour sky = Gradient({RgbHex(0x0B0322), RgbHex(0x2A0A4A), RgbHex(0x6A1660)}, p.y / horizon);
        const float dx = p.x - 0.5f, dy = p.y - horizon;
        const float sunRadius = 0.30f;
        if (dx * dx + dy * dy < sunRadius * sunRadius) {
            const float t = (p.y - (horizon - sunRadius)) / sunRadius;
            // Gaps in the lower half, wider towards the horizon.
            const float band = std::fmod(t * 7.0f, 1.0f);
            if (t < 0.45f || band > 0.25f + 0.35f * (t - 0.45f)) return Gradient({RgbHex(0xFFE45C), RgbHex(0xFF8A3A), RgbHex(0xFF3C7E)}, t);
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
    const Colour floor = Mix(RgbHex(0x3A0A40), RgbHex(0x14031E), Clamp01(below / (1 - horizon)));
    const Colour grid = Mix(floor, RgbHex(0xFF4FC8), fade);
    if (rowDistance < lineHalfWidth || columnDistance < lineHalfWidth) return grid;
    return floor;
}

// Chrome: sky blue to white above the middle line, dark brown at it, orange
// to pale gold below, as the title lettering has it.
Colour Chrome(Point p)
{
    const float t = (p.y - 0.15f) / 0.70f;
    if (t < 0.50f) return Gradient({RgbHex(0x5FB4FF), RgbHex(0xCDEBFF), RgbHex(0xFFFFFF)}, t / 0.50f);
    return Gradient({RgbHex(0x5A260C), RgbHex(0xE0701E), RgbHex(0xFFB347), RgbHex(0xFFE9A8)}, (t - 0.50f) / 0.50f);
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
        if (DistanceToLetterEdge(p) < 0.018f) return {RgbHex(0xFFF6E0), 1};
        return {Chrome(p), 1};
    }
    const float edge = DistanceToLetterEdge(p);
    if (edge < 0.035f) return {RgbHex(0x12041E), 1};                           // outline
    if (InsideLetter(p, {0.035f, 0.045f})) return {RgbHex(0x12041E), 1};       // drop shadow
    Colour back = Backdrop(p);
    if (edge < 0.09f) back = Mix(back, RgbHex(0xFF5FD0), 0.35f * (1 - edge / 0.09f));   // glow
    return {back, 1};
}

// The pixels as C array items, 0xAARRGGBB, eight a line.
void WriteArrayItems(const std::string& path, int size, const std::vector<uint8_t>& rgba)
{
    std::string text = "// " + std::to_string(size) + " x " + std::to_string(size) + " pixels drawn by zubicon.\n";
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const uint32_t argb = uint32_t(rgba[i + 3]) << 24 | uint32_t(rgba[i]) << 16 |
                              uint32_t(rgba[i + 1]) << 8 | rgba[i + 2];
        char item[16];
        std::snprintf(item, sizeof item, "0x%08X,%s", argb, (i / 4) % 8 == 7 ? "\n" : " ");
        text += item;
    }
    WriteText(path, text);
}

// The icon as RGBA bytes, top row first.
std::vector<uint8_t> DrawIcon(int size)
{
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
            out[0] = a > 0 ? ToByte(r / a) : 0;
            out[1] = a > 0 ? ToByte(g / a) : 0;
            out[2] = a > 0 ? ToByte(b / a) : 0;
            out[3] = ToByte(a / (grid * grid));
        }
    }
    return rgba;
}

void PutLe16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void PutLe32(std::vector<uint8_t>& out, uint32_t value)
{
    PutLe16(out, value & 0xFFFF);
    PutLe16(out, value >> 16);
}

// One image of an icon file: a 32-bit device-independent bitmap, rows
// bottom-up in BGRA, twice its height in the header for the AND mask after
// it (all zero: the alpha decides).
std::vector<uint8_t> IconImage(int size, const std::vector<uint8_t>& rgba)
{
    std::vector<uint8_t> image;
    PutLe32(image, 40);
    PutLe32(image, uint32_t(size));
    PutLe32(image, uint32_t(size * 2));
    PutLe16(image, 1);    // planes
    PutLe16(image, 32);   // bits a pixel
    for (int i = 0; i < 6; ++i) PutLe32(image, 0);   // no compression, sizes and colours unset
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * size + x) * 4];
            image.insert(image.end(), {p[2], p[1], p[0], p[3]});
        }
    const size_t maskRow = size_t((size + 31) / 32) * 4;
    image.resize(image.size() + maskRow * size_t(size), 0);
    return image;
}

// A Windows icon file with the icon at 16, 32, 48 and `size` pixels.
void WriteIconFile(const std::string& path, int size)
{
    std::vector<int> sizes = {16, 32, 48};
    std::erase_if(sizes, [size](int s) { return s >= size; });
    sizes.push_back(std::min(size, 256));
    std::vector<std::vector<uint8_t>> images;
    for (int s : sizes) images.push_back(IconImage(s, DrawIcon(s)));
    std::vector<uint8_t> file;
    PutLe16(file, 0);
    PutLe16(file, 1);   // an icon
    PutLe16(file, uint32_t(sizes.size()));
    uint32_t offset = uint32_t(6 + 16 * sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        file.push_back(uint8_t(sizes[i] % 256));   // 256 is written as 0
        file.push_back(uint8_t(sizes[i] % 256));
        file.push_back(0);   // no palette
        file.push_back(0);
        PutLe16(file, 1);
        PutLe16(file, 32);
        PutLe32(file, uint32_t(images[i].size()));
        PutLe32(file, offset);
        offset += uint32_t(images[i].size());
    }
    for (const auto& image : images) file.insert(file.end(), image.begin(), image.end());
    WriteBytes(path, file);
}

} // namespace

int main(int argc, char** argv)
{
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "usage: zubicon SIZE OUTPUT.png|OUTPUT.inc|OUTPUT.ico   (SIZE 16 to 1024)\n");
        return 2;
    }
    try {
        const std::string output = argv[2];
        if (output.ends_with(".ico"))
            WriteIconFile(output, size);
        else if (output.ends_with(".inc"))
            WriteArrayItems(output, size, DrawIcon(size));
        else
            WritePngRgba(output, size, size, DrawIcon(size));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zubicon: %s\n", e.what());
        return 1;
    }
    return 0;
}
