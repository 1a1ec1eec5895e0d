// "font.jpg": every glyph of the game's font table rendered from DejaVu Sans
// Bold into exactly its rectangle, light on black.
#include <algorithm>
#include <cmath>
#include <string>

#include "generators.h"
#include "gfx/glyph_table.h"
#include "image_io.h"
#include "lettering.h"

namespace {

constexpr int kSuper = 8;        // glyphs are rendered this many times larger, then area-averaged
constexpr int kCapTop = 2;       // first row of a capital letter inside its 25-row cell
constexpr int kBaseline = 21;    // first row below the baseline
constexpr int kCellPadding = 1;  // blank columns kept on each side of a glyph
constexpr int kSheetHeight = 200;  // the glyph rows need fontMinHeight
static_assert(kSheetHeight >= fontMinHeight);

int capHeightPixels(int ppem) {
    RenderedText h = renderText("DejaVuSans-Bold.ttf", ppem, "H");
    InkBox box = inkBox(h.mask, 0.5f);
    return box.bottom - box.top;
}

}  // namespace

void generateFontSheet(const std::filesystem::path& outDir) {
    // Pick the size at which a capital is (kBaseline - kCapTop) cells tall.
    const int capCells = kBaseline - kCapTop;
    int ppem = capCells * kSuper * 100 / 73;
    ppem = int(std::lround(ppem * float(capCells * kSuper) / float(capHeightPixels(ppem))));

    Image sheet(fontPictureWidth, kSheetHeight);
    for (const FontGlyph& glyph : fontGlyphs) {
        const GlyphRect& g = glyph.rect;
        const char ch = glyph.character;
        char c = (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch;
        RenderedText r = renderText("DejaVuSans-Bold.ttf", ppem, std::string(1, c));
        InkBox ink = inkBox(r.mask);
        if (ink.empty()) continue;
        const int cellW = g.right - g.left, cellH = g.bottom - g.top;
        const float natural = 1.0f / kSuper;
        const float avail = float(cellW - 2 * kCellPadding);
        float fx = std::clamp(avail / float(ink.right - ink.left), natural * 0.6f, natural * 1.35f);
        const float inkCentre = 0.5f * float(ink.left + ink.right);
        // Cell point (x, y) reads the big rendering at this point: baselines line up across glyphs.
        Mask cell = resample(r.mask, cellW, cellH, [&](float x, float y) {
            return std::pair{inkCentre + (x - 0.5f * cellW) / fx, float(r.baseline) + (y - kBaseline) * kSuper};
        }, 8);
        for (int y = 0; y < cellH; ++y) {
            float t = clamp01(float(y - kCapTop) / float(capCells));
            Colour colour = gradient({rgb8(255, 255, 255), rgb8(255, 244, 200), rgb8(255, 196, 92)}, t);
            for (int x = 0; x < cellW; ++x) {
                // Sharpen the edge a little so the glyphs stay crisp at 25 pixels.
                float a = smoothstep(0.08f, 0.85f, cell.at(x, y));
                sheet.at(g.left + x, g.top + y) = colour * a;
            }
        }
    }
    writeJpeg(outDir / "font.jpg", sheet, 97);
}
