// The bitmap font cut from "font.jpg" and the text printer.
//
// Text is printed into a text target: a top-down pixel array that the caller
// has cleared, then puts onto the screen with DemoBlitToScreen. Glyphs are
// copied opaquely, lines wrap glyph by glyph, a space advances 8 pixels and
// '/' breaks the line.
#pragma once

#include <string_view>

#include "base/demo_sys.h"
#include "gfx/glyph_table.h"
#include "gfx/pixels.h"

// One slot per character code; code 255 never has a glyph.
constexpr int glyphCount = 256;
extern GlyphRect glyphTable[glyphCount];

// The font picture (see the glyph table for its size), top-down.
extern Pixel* fontPicture;

// Where printing goes. height is the caller's number of rows; nothing is
// written below it.
struct TextTarget {
    Pixel* pixels = nullptr;
    int width = 0;
    int height = 0;
    int cursorX = 0;
};
extern TextTarget textTarget;
// The top row of the current text line in the target.
extern int textLineY;

constexpr int textLineHeight = 25;
constexpr int spaceAdvance = 8;
constexpr int printBufferSize = 800;

// Fills the glyph table (the rectangles of the font picture, A-Z as a-z).
void DemoFillGlyphTable();
// Loads "font.jpg" into fontPicture and fills the glyph table.
void DemoLoadFont();

// Makes the array the text target and puts the cursor at its top left.
void DemoSetTextTarget(Pixel* pixels, int width, int height);
void DemoPrintChar(unsigned char c);
// Formats into an 800-byte buffer (longer texts are cut) and prints it.
void DemoPrintf(const char* format, ...) PLAT_PRINTF_FORMAT(1, 2);
void DemoNewLine();
int DemoGetTextX();
void DemoSetTextX(int x);

// The printer's cursor and its one layout rule, shared with the measurer.
struct TextCursor {
    int x = 0;
    int lineY = 0;
};
// Moves the cursor over one character in a target `targetWidth` wide. Returns
// the glyph to draw at `drawAt`, or null when the character draws nothing.
const GlyphRect* DemoLayoutChar(TextCursor& cursor, unsigned char c, int targetWidth, TextCursor& drawAt);

// How a text lays out in a target of the given width, by the printer's rule.
struct TextMeasure {
    int lines = 0;   // text lines down to the lowest one a glyph is drawn on
    int widest = 0;  // largest cursor column reached on any line
    int endX = 0;    // the cursor column after the last character
};
// Measures `text` as printed from column startX of a fresh target. Uses the
// glyph table as it stands (fill it first).
TextMeasure DemoMeasureText(std::string_view text, int targetWidth, int startX = 0);
