// The rectangles of the bitmap font picture "font.jpg": one glyph a
// character, in four rows of 25 pixels. The printer cuts its glyphs from
// them, and the font generator draws each glyph into exactly its rectangle.
// Upper-case letters print with the lower-case rectangles.
#pragma once

// A glyph's rectangle in the font picture: columns left..right-1, rows
// top..bottom-1. All zeros is an empty glyph.
struct GlyphRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
};

struct FontGlyph {
    char character;
    GlyphRect rect;
};

// The font picture: 320 pixels a row, at least fontMinHeight rows.
constexpr int fontPictureWidth = 320;
constexpr int fontMinHeight = 195;

// Row by row; m opens the fourth row.
inline constexpr FontGlyph fontGlyphs[] = {
    {'a', {15, 14, 32, 39}},   {'b', {39, 14, 55, 39}},   {'c', {62, 14, 81, 39}},   {'d', {87, 14, 105, 39}},
    {'e', {111, 14, 127, 39}}, {'f', {134, 14, 149, 39}}, {'g', {156, 14, 175, 39}}, {'h', {182, 14, 201, 39}},
    {'i', {207, 14, 217, 39}}, {'j', {223, 14, 236, 39}}, {'k', {241, 14, 260, 39}}, {'l', {268, 14, 284, 39}},
    {'n', {291, 14, 309, 39}},
    {'o', {16, 74, 34, 99}},   {'p', {42, 74, 56, 99}},   {'q', {63, 74, 81, 99}},   {'r', {88, 74, 109, 99}},
    {'s', {113, 74, 126, 99}}, {'t', {133, 74, 148, 99}}, {'u', {155, 74, 173, 99}}, {'v', {179, 74, 197, 99}},
    {'w', {204, 74, 229, 99}}, {'x', {235, 74, 252, 99}}, {'y', {258, 74, 276, 99}}, {'z', {284, 74, 301, 99}},
    {'0', {16, 134, 28, 159}}, {'1', {35, 134, 46, 159}}, {'2', {53, 134, 66, 159}}, {'3', {72, 134, 83, 159}},
    {'4', {90, 134, 102, 159}}, {'5', {109, 134, 121, 159}}, {'6', {129, 134, 141, 159}}, {'7', {147, 134, 160, 159}},
    {'8', {166, 134, 178, 159}}, {'9', {185, 134, 197, 159}},
    {'m', {13, 170, 36, 195}},  {'.', {43, 170, 49, 195}},  {',', {56, 170, 62, 195}},  {'!', {63, 170, 75, 195}},
    {'?', {84, 170, 94, 195}},  {'-', {102, 170, 109, 195}}, {'(', {116, 170, 124, 195}}, {')', {130, 170, 138, 195}},
    {'$', {146, 170, 158, 195}}, {'+', {163, 170, 178, 195}}, {'=', {185, 170, 199, 195}}, {'#', {204, 170, 218, 195}},
    {'<', {224, 170, 238, 195}}, {'>', {245, 170, 259, 195}}, {'*', {265, 170, 276, 195}}, {'&', {285, 170, 303, 195}},
};
