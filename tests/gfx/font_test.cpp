#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/font.h"
#include "support/picture_files.h"

namespace {

// A font picture whose every pixel differs and none is 0, so that every
// copied glyph pixel can be traced to its place in the picture.
std::vector<Pixel> MakeFontPicture(int height = fontMinHeight)
{
    std::vector<Pixel> pixels(size_t(fontPictureWidth) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0x01000000u | Pixel(i);
    return pixels;
}

class FontTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        fontPicture = font.data();
        DemoFillGlyphTable();
    }
    void TearDown() override { fontPicture = nullptr; }

    // A target of width x height with guard pixels behind it.
    Pixel* Target(int width, int height)
    {
        target.assign(size_t(width) * height + guard, 0);
        std::fill(target.end() - guard, target.end(), guardValue);
        DemoSetTextTarget(target.data(), width, height);
        return target.data();
    }
    bool GuardIntact() const
    {
        return std::all_of(target.end() - guard, target.end(), [](Pixel p) { return p == guardValue; });
    }
    // True when the glyph of c sits in the target with its top left at (x, y).
    bool GlyphAt(unsigned char c, int x, int y) const
    {
        const GlyphRect& g = glyphTable[c];
        for (int row = 0; row < g.Height(); ++row)
            for (int col = 0; col < g.Width(); ++col)
                if (target[size_t(y + row) * textTarget.width + x + col]
                    != font[size_t(g.top + row) * fontPictureWidth + g.left + col])
                    return false;
        return true;
    }
    int NonZero() const
    {
        return int(std::count_if(target.begin(), target.end() - guard, [](Pixel p) { return p != 0; }));
    }

    static constexpr size_t guard = 4096;
    static constexpr Pixel guardValue = 0xDEADBEEF;
    std::vector<Pixel> font = MakeFontPicture();
    std::vector<Pixel> target;
};

TEST_F(FontTest, GlyphTableHoldsTheFontsRectangles)
{
    const GlyphRect a = glyphTable[int('a')], m = glyphTable[int('m')], n = glyphTable[int('n')];
    EXPECT_EQ((std::vector<int>{a.left, a.top, a.right, a.bottom}), (std::vector<int>{15, 14, 32, 39}));
    EXPECT_EQ((std::vector<int>{m.left, m.top, m.right, m.bottom}), (std::vector<int>{13, 170, 36, 195}));
    EXPECT_EQ((std::vector<int>{n.left, n.top, n.right, n.bottom}), (std::vector<int>{291, 14, 309, 39}));
    const GlyphRect amp = glyphTable[int('&')], zero = glyphTable[int('0')], z = glyphTable[int('z')];
    EXPECT_EQ((std::vector<int>{amp.left, amp.right, zero.left, zero.top, z.right, z.top}),
              (std::vector<int>{285, 303, 16, 134, 301, 74}));
    int glyphs = 0;
    for (int c = 0; c < glyphCount; ++c) {
        const GlyphRect& g = glyphTable[c];
        if (g.Width() == 0 && g.Height() == 0)
            continue;
        ++glyphs;
        EXPECT_EQ(g.Height(), 25) << c;
        EXPECT_LE(g.bottom, fontMinHeight);
        EXPECT_LE(g.right, fontPictureWidth);
    }
    EXPECT_EQ(glyphs, 51 + 26);
    for (int c = 'A'; c <= 'Z'; ++c) {
        EXPECT_EQ(glyphTable[c].left, glyphTable[c - 'A' + 'a'].left);
        EXPECT_EQ(glyphTable[c].top, glyphTable[c - 'A' + 'a'].top);
    }
    for (int c : {255, int(':'), int('"'), int('_'), int(' '), int('/'), 0, 200})
        EXPECT_EQ(glyphTable[c].Width(), 0) << c;
}

TEST_F(FontTest, WidthsOfTheGamesTexts)
{
    Target(400, 50);
    DemoPrintf("Loading...");
    EXPECT_EQ(DemoGetTextX(), 134);

    Target(400, 50);
    DemoPrintf("   Press enter to continue");
    EXPECT_EQ(DemoGetTextX(), 376);
    EXPECT_EQ(textLineY, 0);
    EXPECT_TRUE(GlyphAt('P', 24, 0));

    Target(500, 25);
    DemoPrintf("your score: %d", 12);
    EXPECT_EQ(DemoGetTextX(), 202);
}

TEST_F(FontTest, UpperCasePrintsLikeLowerCase)
{
    Target(100, 25);
    DemoPrintf("ABC");
    const std::vector<Pixel> upper = target;
    Target(100, 25);
    DemoPrintf("abc");
    EXPECT_EQ(target, upper);
    EXPECT_TRUE(GlyphAt('a', 0, 0));
    EXPECT_TRUE(GlyphAt('b', 17, 0));
    EXPECT_TRUE(GlyphAt('c', 33, 0));
}

TEST_F(FontTest, SlashAndTheRightEdgeBreakTheLine)
{
    Target(100, 75);
    DemoPrintf("a/b");
    EXPECT_TRUE(GlyphAt('a', 0, 0));
    EXPECT_TRUE(GlyphAt('b', 0, 25));
    EXPECT_EQ(DemoGetTextX(), 16);

    // a (17) and b (16) fit in 40 pixels, c (19) goes to the next line.
    Target(40, 75);
    DemoPrintf("abc");
    EXPECT_TRUE(GlyphAt('a', 0, 0));
    EXPECT_TRUE(GlyphAt('b', 17, 0));
    EXPECT_TRUE(GlyphAt('c', 0, 25));
    EXPECT_EQ(textLineY, 25);

    // Exactly as wide as the target: one line.
    Target(52, 25);
    DemoPrintf("abc");
    EXPECT_EQ(textLineY, 0);
    EXPECT_TRUE(GlyphAt('c', 33, 0));
}

TEST_F(FontTest, SpacesCarryPastTheEdgeWithoutWrapping)
{
    Target(20, 50);
    DemoPrintf("    ");
    EXPECT_EQ(DemoGetTextX(), 32);
    EXPECT_EQ(textLineY, 0);
    // A character without a glyph then wraps with height 0: column 0, same line.
    DemoPrintChar(':');
    EXPECT_EQ(DemoGetTextX(), 0);
    EXPECT_EQ(textLineY, 0);
    EXPECT_EQ(NonZero(), 0);
}

TEST_F(FontTest, CodeWithoutGlyphDrawsNothing)
{
    Target(100, 25);
    DemoPrintChar('a');
    const std::vector<Pixel> before = target;
    DemoPrintChar(255);
    DemoPrintChar(':');
    DemoPrintChar('\n');
    EXPECT_EQ(target, before);
    EXPECT_EQ(DemoGetTextX(), 17);

    // Code 255 leaves even a cursor past the edge where it is.
    Target(10, 25);
    DemoPrintf("  ");
    DemoPrintChar(255);
    EXPECT_EQ(DemoGetTextX(), 16);
}

TEST_F(FontTest, CursorCalls)
{
    Target(500, 100);
    DemoPrintf("%d.", 1);
    EXPECT_EQ(DemoGetTextX(), 11 + 6);
    DemoSetTextX(30);
    DemoPrintf("x");
    EXPECT_TRUE(GlyphAt('x', 30, 0));
    DemoNewLine();
    EXPECT_EQ(DemoGetTextX(), 0);
    EXPECT_EQ(textLineY, 25);
    DemoPrintf("2.");
    EXPECT_TRUE(GlyphAt('2', 0, 25));
    // A new target starts at its top left again.
    Target(500, 100);
    EXPECT_EQ(DemoGetTextX(), 0);
    EXPECT_EQ(textLineY, 0);
}

TEST_F(FontTest, NothingIsWrittenOutsideTheTarget)
{
    // Lines below the height the target was given are not drawn.
    Target(30, 25);
    DemoPrintf("aaaa/bbbb");
    EXPECT_TRUE(GuardIntact());
    EXPECT_TRUE(GlyphAt('a', 0, 0));

    // A glyph wider than the target goes to the next line and is cut at
    // the target's right edge.
    Target(10, 60);
    DemoPrintf("w");
    EXPECT_TRUE(GuardIntact());
    EXPECT_EQ(NonZero(), 10 * 25);
    EXPECT_NE(target[25 * 10], 0u);

    // A cursor set left of the target: the glyph is cut at the left edge,
    // and where the cursor plus the glyph stays below zero the unsigned wrap
    // test starts a new line.
    Target(50, 50);
    target.insert(target.begin(), guard, guardValue);   // guard in front as well
    DemoSetTextTarget(target.data() + guard, 50, 50);
    DemoSetTextX(-5);
    DemoPrintf("a");
    EXPECT_EQ(DemoGetTextX(), 12);
    const GlyphRect& a = glyphTable[int('a')];
    EXPECT_EQ(target[guard + 0], font[size_t(a.top) * fontPictureWidth + a.left + 5]);
    EXPECT_TRUE(std::all_of(target.begin(), target.begin() + guard, [](Pixel p) { return p == guardValue; }));
    EXPECT_TRUE(GuardIntact());
    DemoSetTextX(-100);
    DemoPrintf("a");
    EXPECT_EQ(textLineY, 25);
    EXPECT_EQ(DemoGetTextX(), 17);

    // Texts longer than the format buffer are cut, never written past it.
    Target(500, 25);
    const std::string spaces(2000, ' ');
    DemoPrintf("%s", spaces.c_str());
    EXPECT_EQ(DemoGetTextX(), (printBufferSize - 1) * spaceAdvance);
}

TEST_F(FontTest, MeasureAgreesWithThePrinter)
{
    const std::pair<const char*, int> cases[] = {
        {"Loading...", 500},
        {"What is the name of the group that made this demo in 1994?", 500},
        {"a/b/c", 100},
        {"   Press enter to continue", 400},
        {"abc", 52},
        {"abc", 51},
        {"mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm", 500},
        {"                                                                         x", 500},
        {"trailing/", 500},
        {"", 500},
        {"::::", 500},
    };
    for (auto [text, width] : cases) {
        SCOPED_TRACE(text);
        Target(width, 480);
        DemoPrintf("%s", text);
        // The lowest line with a glyph pixel, from the printed target.
        int lowestRow = -1;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < width; ++x)
                if (target[size_t(y) * width + x])
                    lowestRow = y;
        const TextMeasure measure = DemoMeasureText(text, width);
        EXPECT_EQ(measure.lines, lowestRow < 0 ? 0 : lowestRow / 25 + 1);
        EXPECT_EQ(measure.endX, DemoGetTextX());
        EXPECT_GE(measure.widest, measure.endX);
    }
    EXPECT_EQ(DemoMeasureText("Loading...", 500).widest, 134);
    EXPECT_EQ(DemoMeasureText("abc", 40).widest, 33);
    EXPECT_EQ(DemoMeasureText("abc", 40).lines, 2);
    EXPECT_EQ(DemoMeasureText("x", 500, 30).endX, 30 + 17);
}

using FontFileTest = PictureFolderTest;

TEST_F(FontFileTest, LoadFontReadsFontJpg)
{
    WriteFile("font.jpg", JpegBytes(320, 200, Solid(320, 200, {200, 100, 50})));
    DemoLoadFont();
    ASSERT_NE(fontPicture, nullptr);
    EXPECT_NE(LogText().find("   [DEMOGFX] Loading 24bit JPG: font.jpg"), std::string::npos);
    EXPECT_EQ(glyphTable[int('A')].right, 32);
    std::vector<Pixel> target(100 * 25, 0);
    DemoSetTextTarget(target.data(), 100, 25);
    DemoPrintf("a");
    EXPECT_NE(target[0], 0u);
    EXPECT_EQ(target[17], 0u);
    delete[] fontPicture;
    fontPicture = nullptr;
}

TEST_F(FontFileTest, FontOfTheWrongSizeIsFatal)
{
    for (auto [w, h] : {std::pair{319, 200}, {320, 194}}) {
        WriteFile("font.jpg", JpegBytes(w, h, Solid(w, h, {1, 2, 3})));
        EXPECT_FATAL(DemoLoadFont(), "DemoLoadFont: font.jpg is " + std::to_string(w) + " x " + std::to_string(h));
    }
    EXPECT_EQ(fontPicture, nullptr);
}

} // namespace
