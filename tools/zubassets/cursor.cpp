// "cursor.png": the main-menu cursor, an arrow pointing right. The game copies
// it byte by byte and keeps the background wherever a byte is zero, so the
// outside is all zero bytes and no byte of the arrow itself may be zero.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/screen_layout.h"
#include "generators.h"
#include "image_io.h"
#include "raster.h"

namespace {

// Arrow outline in cursor pixels: a shaft and a head, pointing right.
const std::vector<std::pair<float, float>> arrowOutline = {
    {3, 13}, {19, 13}, {19, 4}, {35, 19}, {19, 34}, {19, 25}, {3, 25},
};

float Coverage(const std::vector<std::pair<float, float>>& poly, int x, int y) {
    int hits = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            if (PointInPolygon(poly, x + (i + 0.5f) / 4, y + (j + 0.5f) / 4)) ++hits;
    return float(hits) / 16.0f;
}

// The arrow shrunk towards its centre by d pixels along each edge normal (approximately).
std::vector<std::pair<float, float>> Inset(float d) {
    std::vector<std::pair<float, float>> p = arrowOutline;
    for (auto& [x, y] : p) {
        x = 19 + (x - 19) * (1 - d / 16.0f);
        y = 19 + (y - 19) * (1 - d / 15.0f);
    }
    return p;
}

}  // namespace

void GenerateCursor(const std::filesystem::path& outDir) {
    std::vector<uint8_t> rgb(size_t(cursorSize) * cursorSize * 3, 0);
    const auto inner = Inset(2.6f);
    for (int y = 0; y < cursorSize; ++y)
        for (int x = 0; x < cursorSize; ++x) {
            if (Coverage(arrowOutline, x, y) < 0.5f) continue;  // stays transparent
            Colour c;
            if (Coverage(inner, x, y) < 0.5f) {
                c = Rgb8(110, 28, 12);  // dark rim, opaque
            } else {
                // Hot metal: white-yellow on top to orange and red below, a bright bevel line.
                float t = (y - 6.0f) / 26.0f;
                c = Gradient({Rgb8(255, 255, 220), Rgb8(255, 220, 90), Rgb8(255, 130, 30), Rgb8(220, 40, 40)}, t);
                float shine = std::exp(-std::pow((y - 15.5f) / 1.6f, 2.0f));
                c = Mix(c, {1, 1, 1}, 0.6f * shine);
            }
            for (int k = 0; k < 3; ++k) {
                float v = k == 0 ? c.r : (k == 1 ? c.g : c.b);
                rgb[(size_t(y) * cursorSize + x) * 3 + k] = std::max<uint8_t>(ToByte(v), 8);
            }
        }
    WritePngRgb(outDir / "cursor.png", cursorSize, cursorSize, rgb);
}
