// The font sheet and the interface pictures: sizes, ink where the game cuts
// glyphs, darkness where the game prints or copies, the cursor's byte rules.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "content_support.h"
#include "glyph_table.h"

namespace {

fs::path Interface(const char* name) { return TestOutput() / "interface" / name; }

struct Area {
    int x, y, w, h;
};

int BrightestIn(const Picture& p, Area a) {
    int m = 0;
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x) m = std::max(m, p.brightest(x, y));
    return m;
}

int CountBrightIn(const Picture& p, Area a, int threshold) {
    int n = 0;
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x) n += p.brightest(x, y) >= threshold;
    return n;
}

bool InsideAnyGlyph(int x, int y, int margin) {
    for (const FontGlyph& g : kFontGlyphs)
        if (x >= g.left - margin && x < g.right + margin && y >= g.top - margin && y < g.bottom + margin) return true;
    return false;
}

TEST(FontSheet, IsWideAndTallEnoughForTheGlyphTable) {
    Picture font = LoadPicture(Interface("font.jpg"));
    EXPECT_EQ(font.width, 320);
    EXPECT_GE(font.height, 195);
}

TEST(FontSheet, EveryGlyphRectangleHoldsLightInk) {
    Picture font = LoadPicture(Interface("font.jpg"));
    ASSERT_GE(font.height, 195);
    for (const FontGlyph& g : kFontGlyphs) {
        Area a{g.left, g.top, g.right - g.left, g.bottom - g.top};
        EXPECT_GE(BrightestIn(font, a), 220) << "glyph '" << g.ch << "' is too dark";
        EXPECT_GE(CountBrightIn(font, a, 160), 10) << "glyph '" << g.ch << "' has hardly any ink";
    }
}

TEST(FontSheet, TheSpaceAroundTheGlyphsIsBlack) {
    Picture font = LoadPicture(Interface("font.jpg"));
    ASSERT_GE(font.height, 195);
    // Right beside a glyph the compression may leave a faint fringe; further out it is black.
    for (int y = 0; y < font.height; ++y)
        for (int x = 0; x < font.width; ++x) {
            if (InsideAnyGlyph(x, y, 0)) continue;
            int limit = InsideAnyGlyph(x, y, 2) ? 40 : 12;
            ASSERT_LE(font.brightest(x, y), limit) << "at " << x << "," << y;
        }
}

TEST(FontSheet, LettersStandOnOneBaseline) {
    // Without descenders every letter's ink ends on the same row of its cell,
    // so printed words do not jump up and down.
    Picture font = LoadPicture(Interface("font.jpg"));
    ASSERT_GE(font.height, 195);
    std::map<int, int> bottoms;
    std::map<char, int> bottomOf;
    for (const FontGlyph& g : kFontGlyphs) {
        if (g.ch < 'a' || g.ch > 'z' || g.ch == 'j' || g.ch == 'q') continue;
        int bottom = -1;
        for (int y = g.top; y < g.bottom; ++y)
            if (CountBrightIn(font, {g.left, y, g.right - g.left, 1}, 128) > 0) bottom = y - g.top;
        bottomOf[g.ch] = bottom;
        ++bottoms[bottom];
    }
    int usual = std::max_element(bottoms.begin(), bottoms.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    EXPECT_GE(usual, 18);
    for (auto [ch, bottom] : bottomOf) EXPECT_NEAR(bottom, usual, 1) << "letter " << ch;
}

TEST(FontSheet, GlyphsOfTheSameWidthLookDifferent) {
    Picture font = LoadPicture(Interface("font.jpg"));
    ASSERT_GE(font.height, 195);
    for (size_t i = 0; i < kFontGlyphs.size(); ++i)
        for (size_t j = i + 1; j < kFontGlyphs.size(); ++j) {
            const FontGlyph &a = kFontGlyphs[i], &b = kFontGlyphs[j];
            int w = a.right - a.left;
            if (w != b.right - b.left) continue;
            int differing = 0;
            for (int y = 0; y < 25; ++y)
                for (int x = 0; x < w; ++x)
                    differing += std::abs(font.brightest(a.left + x, a.top + y) - font.brightest(b.left + x, b.top + y)) > 80;
            EXPECT_GE(differing, 8) << "'" << a.ch << "' and '" << b.ch << "' look alike";
        }
}

struct PictureSize {
    const char* name;
    int width, height;
};

TEST(InterfacePictures, DecodeAtTheSizesTheGameCopies) {
    const PictureSize sizes[] = {{"start.jpg", 640, 480}, {"main.jpg", 640, 480}, {"cat.jpg", 640, 480},
                                 {"high.jpg", 640, 480},  {"game.jpg", 640, 480}, {"cursor.png", 38, 38}};
    for (const PictureSize& s : sizes) {
        Picture p = LoadPicture(Interface(s.name));
        EXPECT_EQ(p.width, s.width) << s.name;
        EXPECT_EQ(p.height, s.height) << s.name;
    }
}

TEST(InterfacePictures, CursorIsEightBitTruecolourWithZeroBytesOnlyWhereTransparent) {
    Picture cursor = LoadPicture(Interface("cursor.png"));
    EXPECT_EQ(cursor.colourType, 2);
    EXPECT_EQ(cursor.bitDepth, 8);
    ASSERT_EQ(cursor.rgb.size(), 38u * 38 * 3);
    int opaque = 0, tipX = -1, tipY = -1;
    for (int y = 0; y < 38; ++y)
        for (int x = 0; x < 38; ++x) {
            const uint8_t* p = cursor.at(x, y);
            int zeros = (p[0] == 0) + (p[1] == 0) + (p[2] == 0);
            // A zero byte lets the background byte through: a pixel is wholly
            // transparent or wholly opaque, never a mix of background and cursor.
            EXPECT_TRUE(zeros == 0 || zeros == 3) << "at " << x << "," << y;
            if (zeros == 0) {
                ++opaque;
                if (x > tipX) tipX = x, tipY = y;
            }
        }
    EXPECT_GT(opaque, 300);
    EXPECT_EQ(cursor.brightest(0, 0), 0);
    EXPECT_EQ(cursor.brightest(37, 37), 0);
    // It points right: its rightmost pixel is near the middle line.
    EXPECT_GE(tipX, 30);
    EXPECT_NEAR(tipY, 19, 3);
}

struct DarkPlace {
    const char* picture;
    const char* what;
    Area area;
};

TEST(InterfacePictures, PlacesWhereTheGameDrawsAreDark) {
    const DarkPlace places[] = {
        {"start.jpg", "loading and prompt line", {120, 200, 400, 25}},
        {"game.jpg", "timer bar", {33, 40, 25, 400}},
        {"game.jpg", "question picture", {100, 30, 128, 128}},
        {"game.jpg", "score", {490, 125, 100, 25}},
        {"game.jpg", "question text", {100, 200, 500, 75}},
        {"game.jpg", "answers", {100, 320, 500, 100}},
        {"high.jpg", "names, score and table", {70, 100, 500, 275}},
        {"cat.jpg", "category picture", {75, 240, 500, 100}},
    };
    for (const DarkPlace& d : places) {
        Picture p = LoadPicture(Interface(d.picture));
        ASSERT_EQ(p.width, 640);
        EXPECT_LE(BrightestIn(p, d.area), 40) << d.picture << ": " << d.what;
    }
}

TEST(InterfacePictures, MenuLabelsSitBesideTheFourCursorPlaces) {
    Picture menu = LoadPicture(Interface("main.jpg"));
    ASSERT_EQ(menu.width, 640);
    const int firstLine[] = {95, 147, 207, 277};
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(CountBrightIn(menu, {150, firstLine[i], 120, 38}, 180), 200) << "no label on entry " << i;
        // The cursor's own place stays dark so the arrow shows.
        EXPECT_LE(BrightestIn(menu, {100, firstLine[i], 38, 38}), 60) << "entry " << i;
    }
    // Between the entries there is no label ink.
    EXPECT_LT(CountBrightIn(menu, {150, 135, 200, 10}, 180), 5);
}

TEST(InterfacePictures, GameScreenLabelsTheScore) {
    Picture game = LoadPicture(Interface("game.jpg"));
    ASSERT_EQ(game.width, 640);
    EXPECT_GT(CountBrightIn(game, {490, 98, 100, 24}, 150), 40);
}

}  // namespace
