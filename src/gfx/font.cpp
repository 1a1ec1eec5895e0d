#include "gfx/font.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/demo_sys.h"
#include "gfx/picture.h"

GlyphRect glyphTable[glyphCount];
Pixel* fontPicture = nullptr;
TextTarget textTarget;
int textLineY = 0;

namespace {

constexpr unsigned char noGlyphCode = 255;

// Draws a glyph at the given place of the text target, clipped to the
// target's width and height.
void DrawGlyph(const GlyphRect& glyph, TextCursor at)
{
    if (!textTarget.pixels || !fontPicture)
        return;
    const int left = std::max(at.x, 0);
    const int right = int(std::min<int64_t>(int64_t(at.x) + glyph.Width(), textTarget.width));
    const int bottom = int(std::min<int64_t>(int64_t(at.lineY) + glyph.Height(), textTarget.height));
    if (left >= right)
        return;
    const size_t rowBytes = size_t(right - left) * sizeof(Pixel);
    for (int y = std::max(at.lineY, 0); y < bottom; ++y) {
        const Pixel* from = fontPicture + size_t(glyph.top + (y - at.lineY)) * fontPictureWidth
                            + glyph.left + (left - at.x);
        std::memcpy(textTarget.pixels + size_t(y) * textTarget.width + left, from, rowBytes);
    }
}

} // namespace

void DemoFillGlyphTable()
{
    for (const FontGlyph& glyph : fontGlyphs)
        glyphTable[static_cast<unsigned char>(glyph.character)] = glyph.rect;
    for (int c = 'a'; c <= 'z'; ++c)
        glyphTable[c - 'a' + 'A'] = glyphTable[c];
}

void DemoLoadFont()
{
    int width = 0, height = 0;
    Pixel* picture = DemoLoadPictureAndSize("font.jpg", width, height);
    if (width != fontPictureWidth || height < fontMinHeight) {
        delete[] picture;
        DemoFatalError("DemoLoadFont: font.jpg is %d x %d pixels, %d x %d or higher required", width,
                       height, fontPictureWidth, fontMinHeight);
    }
    fontPicture = picture;
    DemoFillGlyphTable();
}

void DemoSetTextTarget(Pixel* pixels, int width, int height)
{
    textTarget.pixels = pixels;
    textTarget.width = width;
    textTarget.height = height;
    textTarget.cursorX = 0;
    textLineY = 0;
}

const GlyphRect* DemoLayoutChar(TextCursor& cursor, unsigned char c, int targetWidth, TextCursor& drawAt)
{
    if (c == ' ') {
        cursor.x += spaceAdvance;
        return nullptr;
    }
    if (c == '/') {
        cursor.x = 0;
        cursor.lineY += glyphTable[static_cast<unsigned char>('+')].Height();
        return nullptr;
    }
    if (c == noGlyphCode)
        return nullptr;
    const GlyphRect& glyph = glyphTable[c];
    const unsigned w = unsigned(glyph.Width());
    // Compared as unsigned: a sum below zero counts as past the right edge.
    if (unsigned(cursor.x) + w > unsigned(targetWidth)) {
        cursor.lineY += glyph.Height();
        cursor.x = 0;
    }
    drawAt = cursor;
    cursor.x = int(unsigned(cursor.x) + w);
    return glyph.Width() > 0 && glyph.Height() > 0 ? &glyph : nullptr;
}

void DemoPrintChar(unsigned char c)
{
    TextCursor cursor{textTarget.cursorX, textLineY};
    TextCursor drawAt;
    const GlyphRect* glyph = DemoLayoutChar(cursor, c, textTarget.width, drawAt);
    textTarget.cursorX = cursor.x;
    textLineY = cursor.lineY;
    if (glyph)
        DrawGlyph(*glyph, drawAt);
}

void DemoPrintf(const char* format, ...)
{
    char text[printBufferSize];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    for (const char* p = text; *p; ++p)
        DemoPrintChar(static_cast<unsigned char>(*p));
}

void DemoNewLine()
{
    textTarget.cursorX = 0;
    textLineY += glyphTable[static_cast<unsigned char>('a')].Height();
}

int DemoGetTextX() { return textTarget.cursorX; }

void DemoSetTextX(int x) { textTarget.cursorX = x; }

TextMeasure DemoMeasureText(std::string_view text, int targetWidth, int startX)
{
    TextMeasure measure;
    TextCursor cursor{startX, 0};
    measure.widest = std::max(startX, 0);
    for (char ch : text) {
        TextCursor drawAt;
        const GlyphRect* glyph = DemoLayoutChar(cursor, static_cast<unsigned char>(ch), targetWidth, drawAt);
        if (glyph) {
            const int bottom = drawAt.lineY + glyph->Height();
            measure.lines = std::max(measure.lines, (bottom + textLineHeight - 1) / textLineHeight);
        }
        measure.widest = std::max(measure.widest, cursor.x);
    }
    measure.endX = cursor.x;
    return measure;
}
