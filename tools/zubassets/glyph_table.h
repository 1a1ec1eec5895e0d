// The rectangles of the game's bitmap font picture: each glyph covers columns
// left..right-1 and rows top..bottom-1 of the 320-pixel-wide "font.jpg".
// Upper-case letters print with the lower-case rectangles; the space is an
// advance of 8 pixels. Shared by the generator and the content tests.
#pragma once

#include <array>
#include <string_view>

struct FontGlyph {
    char ch;
    int left, top, right, bottom;
};

inline constexpr int kFontPictureWidth = 320;
inline constexpr int kFontPictureHeight = 200;  // at least 195 rows are addressed
inline constexpr int kSpaceAdvance = 8;

inline constexpr std::array<FontGlyph, 51> kFontGlyphs{{
    {'a', 15, 14, 32, 39},   {'b', 39, 14, 55, 39},   {'c', 62, 14, 81, 39},   {'d', 87, 14, 105, 39},
    {'e', 111, 14, 127, 39}, {'f', 134, 14, 149, 39}, {'g', 156, 14, 175, 39}, {'h', 182, 14, 201, 39},
    {'i', 207, 14, 217, 39}, {'j', 223, 14, 236, 39}, {'k', 241, 14, 260, 39}, {'l', 268, 14, 284, 39},
    {'n', 291, 14, 309, 39},
    {'o', 16, 74, 34, 99},   {'p', 42, 74, 56, 99},   {'q', 63, 74, 81, 99},   {'r', 88, 74, 109, 99},
    {'s', 113, 74, 126, 99}, {'t', 133, 74, 148, 99}, {'u', 155, 74, 173, 99}, {'v', 179, 74, 197, 99},
    {'w', 204, 74, 229, 99}, {'x', 235, 74, 252, 99}, {'y', 258, 74, 276, 99}, {'z', 284, 74, 301, 99},
    {'0', 16, 134, 28, 159}, {'1', 35, 134, 46, 159}, {'2', 53, 134, 66, 159}, {'3', 72, 134, 83, 159},
    {'4', 90, 134, 102, 159}, {'5', 109, 134, 121, 159}, {'6', 129, 134, 141, 159}, {'7', 147, 134, 160, 159},
    {'8', 166, 134, 178, 159}, {'9', 185, 134, 197, 159},
    {'m', 13, 170, 36, 195},  {'.', 43, 170, 49, 195},  {',', 56, 170, 62, 195},  {'!', 63, 170, 75, 195},
    {'?', 84, 170, 94, 195},  {'-', 102, 170, 109, 195}, {'(', 116, 170, 124, 195}, {')', 130, 170, 138, 195},
    {'$', 146, 170, 158, 195}, {'+', 163, 170, 178, 195}, {'=', 185, 170, 199, 195}, {'#', 204, 170, 218, 195},
    {'<', 224, 170, 238, 195}, {'>', 245, 170, 259, 195}, {'*', 265, 170, 276, 195}, {'&', 285, 170, 303, 195},
}};

// The glyph of a character as the game prints it, or nullptr when it has none.
constexpr const FontGlyph* findGlyph(char c) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    for (const FontGlyph& g : kFontGlyphs)
        if (g.ch == c) return &g;
    return nullptr;
}

// Width in pixels of a text printed on one line (characters without a glyph add nothing).
constexpr int textWidth(std::string_view text) {
    int w = 0;
    for (char c : text) {
        if (c == ' ') w += kSpaceAdvance;
        else if (const FontGlyph* g = findGlyph(c)) w += g->right - g->left;
    }
    return w;
}
