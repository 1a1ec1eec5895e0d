// The font sheet and the interface pictures: sizes, ink where the game cuts
// glyphs, darkness where the game prints or copies, the cursor's byte rules.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "content_support.h"
#include "game/screen_layout.h"
#include "gfx/font.h"
#include "gfx/glyph_table.h"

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
    for (const FontGlyph& glyph : fontGlyphs) {
        const GlyphRect& g = glyph.rect;
        if (x >= g.left - margin && x < g.right + margin && y >= g.top - margin && y < g.bottom + margin) return true;
    }
    return false;
}

TEST(FontSheet, IsWideAndTallEnoughForTheGlyphTable) {
    Picture font = LoadPicture(Interface("font.jpg"));
    EXPECT_EQ(font.width, fontPictureWidth);
    EXPECT_GE(font.height, fontMinHeight);
}

TEST(FontSheet, EveryGlyphRectangleHoldsLightInk) {
    Picture font = LoadPicture(Interface("font.jpg"));
    ASSERT_GE(font.height, fontMinHeight);
    for (const FontGlyph& glyph : fontGlyphs) {
        const GlyphRect& g = glyph.rect;
        Area a{g.left, g.top, g.Width(), g.Height()};
        EXPECT_GE(BrightestIn(font, a), 220) << "glyph '" << glyph.character << "' is too dark";
        EXPECT_GE(CountBrightIn(font, a, 160), 10) << "glyph '" << glyph.character << "' has hardly any ink";
    }
}

TEST(FontSheet, ThePrinterCutsEveryGlyphFromInkOfTheGeneratedSheet) {
    // The generator drew into the glyph table's rectangles; the game's printer
    // must find ink for every character it has a glyph for, capitals included.
    Picture font = LoadPicture(Interface("font.jpg"));
    ASSERT_GE(font.height, fontMinHeight);
    std::vector<Pixel> sheet(size_t(font.width) * font.height);
    for (int y = 0; y < font.height; ++y)
        for (int x = 0; x < font.width; ++x) {
            const uint8_t* p = font.at(x, y);
            sheet[size_t(y) * font.width + x] = Pixel(p[0]) << 16 | Pixel(p[1]) << 8 | p[2];
        }
    fontPicture = sheet.data();
    DemoFillGlyphTable();
    int printable = 0;
    for (int c = 0; c < glyphCount; ++c) {
        const GlyphRect& glyph = glyphTable[c];
        if (glyph.Width() == 0) continue;
        ++printable;
        std::vector<Pixel> target(size_t(glyph.Width()) * textLineHeight, 0);
        DemoSetTextTarget(target.data(), glyph.Width(), textLineHeight);
        DemoPrintChar(static_cast<unsigned char>(c));
        const auto inked = std::count_if(target.begin(), target.end(), [](Pixel p) {
            return std::max({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF}) >= 160;
        });
        EXPECT_GE(inked, 10) << "character " << c << " prints without ink";
    }
    fontPicture = nullptr;
    EXPECT_EQ(printable, int(std::size(fontGlyphs)) + 26);
}

TEST(FontSheet, TheSpaceAroundTheGlyphsIsBlack) {
    Picture font = LoadPicture(Interface("font.jpg"));
    ASSERT_GE(font.height, fontMinHeight);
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
    ASSERT_GE(font.height, fontMinHeight);
    std::map<int, int> bottoms;
    std::map<char, int> bottomOf;
    for (const FontGlyph& glyph : fontGlyphs) {
        const GlyphRect& g = glyph.rect;
        const char ch = glyph.character;
        if (ch < 'a' || ch > 'z' || ch == 'j' || ch == 'q') continue;
        int bottom = -1;
        for (int y = g.top; y < g.bottom; ++y)
            if (CountBrightIn(font, {g.left, y, g.right - g.left, 1}, 128) > 0) bottom = y - g.top;
        bottomOf[ch] = bottom;
        ++bottoms[bottom];
    }
    int usual = std::max_element(bottoms.begin(), bottoms.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    EXPECT_GE(usual, 18);
    for (auto [ch, bottom] : bottomOf) EXPECT_NEAR(bottom, usual, 1) << "letter " << ch;
}

TEST(FontSheet, GlyphsOfTheSameWidthLookDifferent) {
    Picture font = LoadPicture(Interface("font.jpg"));
    ASSERT_GE(font.height, fontMinHeight);
    for (size_t i = 0; i < std::size(fontGlyphs); ++i)
        for (size_t j = i + 1; j < std::size(fontGlyphs); ++j) {
            const GlyphRect &a = fontGlyphs[i].rect, &b = fontGlyphs[j].rect;
            int w = a.Width();
            if (w != b.Width()) continue;
            int differing = 0;
            for (int y = 0; y < 25; ++y)
                for (int x = 0; x < w; ++x)
                    differing += std::abs(font.brightest(a.left + x, a.top + y) - font.brightest(b.left + x, b.top + y)) > 80;
            EXPECT_GE(differing, 8) << "'" << fontGlyphs[i].character << "' and '" << fontGlyphs[j].character
                                    << "' look alike";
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
    ScreenRect place;
};

TEST(InterfacePictures, PlacesWhereTheGameDrawsAreDark) {
    const DarkPlace places[] = {
        {"start.jpg", "loading line", loadingLine},
        {"start.jpg", "prompt line", pressEnterLine},
        {"game.jpg", "timer bar", timerBarBox},
        {"game.jpg", "question picture", questionPictureBox},
        {"game.jpg", "score", scoreBox},
        {"game.jpg", "question text", questionTextBox},
        {"game.jpg", "answers", answersBox},
        {"high.jpg", "names, score and table", highScoreBox},
        {"cat.jpg", "category picture", categoryInfoBox},
    };
    for (const DarkPlace& d : places) {
        Picture p = LoadPicture(Interface(d.picture));
        ASSERT_EQ(p.width, screenWidth);
        const Area area{d.place.x, d.place.y, d.place.width, d.place.height};
        EXPECT_LE(BrightestIn(p, area), 40) << d.picture << ": " << d.what;
    }
}

TEST(InterfacePictures, MenuLabelsSitBesideTheFourCursorPlaces) {
    Picture menu = LoadPicture(Interface("main.jpg"));
    ASSERT_EQ(menu.width, 640);
    for (int i = 0; i < menuItemCount; ++i) {
        EXPECT_GT(CountBrightIn(menu, {150, cursorY[i], 120, cursorSize}, 180), 200) << "no label on entry " << i;
        // The cursor's own place stays dark so the arrow shows.
        EXPECT_LE(BrightestIn(menu, {cursorX, cursorY[i], cursorSize, cursorSize}), 60) << "entry " << i;
    }
    // Between the entries there is no label ink.
    EXPECT_LT(CountBrightIn(menu, {150, 135, 200, 10}, 180), 5);
}

TEST(InterfacePictures, GameScreenLabelsTheScore) {
    Picture game = LoadPicture(Interface("game.jpg"));
    ASSERT_EQ(game.width, screenWidth);
    // The label sits right above the score's box.
    EXPECT_GT(CountBrightIn(game, {scoreBox.x, scoreBox.y - 27, scoreBox.width, 24}, 150), 40);
}

}  // namespace
