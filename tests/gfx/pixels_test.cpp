#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "gfx/pixels.h"

namespace {

// A picture whose every pixel differs, never 0 in any byte.
std::vector<Pixel> Pattern(int width, int height, Pixel seed = 1)
{
    std::vector<Pixel> pixels(size_t(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0x01010101u + Pixel(i * 2654435761u + seed) % 0x7F7F7F7Fu;
    return pixels;
}

// The virtual screen with guard pixels on both sides, so that a write
// outside the 640 x 480 pixels shows.
struct GuardedScreen {
    static constexpr size_t guard = 4096;
    static constexpr Pixel guardValue = 0xDEADBEEF;
    std::vector<Pixel> memory = std::vector<Pixel>(screenPixels + 2 * guard, guardValue);

    explicit GuardedScreen(Pixel fill = 0x00404040) { std::fill(screen(), screen() + screenPixels, fill); }
    Pixel* screen() { return memory.data() + guard; }
    Pixel& At(int x, int line) { return screen()[(479 - line) * 640 + x]; }
    bool GuardsIntact() const
    {
        for (size_t i = 0; i < guard; ++i)
            if (memory[i] != guardValue || memory[guard + screenPixels + i] != guardValue)
                return false;
        return true;
    }
};

TEST(PixelsTest, FlipCopyReversesRowsAndTwiceIsTheIdentity)
{
    const std::vector<Pixel> picture = Pattern(7, 5);
    std::vector<Pixel> flipped(picture.size()), back(picture.size());
    DemoFlipCopy(picture.data(), flipped.data(), 7, 5);
    for (int row = 0; row < 5; ++row)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(flipped[(4 - row) * 7 + x], picture[row * 7 + x]);
    DemoFlipCopy(flipped.data(), back.data(), 7, 5);
    EXPECT_EQ(back, picture);

    Pixel one = 0x00123456, copy = 0;
    DemoFlipCopy(&one, &copy, 1, 1);
    EXPECT_EQ(copy, one);
}

TEST(PixelsTest, FullScreenFlipCopyEqualsBlitAtOrigin)
{
    const std::vector<Pixel> picture = Pattern(640, 480);
    GuardedScreen flipped, blitted;
    DemoFlipCopy(picture.data(), flipped.screen(), 640, 480);
    DemoBlitToScreen(blitted.screen(), 0, 0, picture.data(), 640, 480);
    EXPECT_EQ(flipped.memory, blitted.memory);
    EXPECT_TRUE(blitted.GuardsIntact());
    // First picture row on the top line (memory row 479), last on memory row 0.
    EXPECT_EQ(blitted.screen()[479 * 640], picture[0]);
    EXPECT_EQ(blitted.screen()[639], picture[479 * 640 + 639]);
}

TEST(PixelsTest, BlitPlacesFirstAndLastRows)
{
    const std::vector<Pixel> source = Pattern(3, 4);
    GuardedScreen screen;
    DemoBlitToScreen(screen.screen(), 10, 480 - 4, source.data(), 3, 4);
    EXPECT_EQ(screen.screen()[0 * 640 + 10], source[3 * 3]);       // last row, memory row 0
    EXPECT_EQ(screen.screen()[3 * 640 + 12], source[0 * 3 + 2]);   // first row, three rows up
    GuardedScreen top;
    DemoBlitToScreen(top.screen(), 0, 0, source.data(), 3, 4);
    EXPECT_EQ(top.screen()[479 * 640], source[0]);
}

TEST(PixelsTest, EmptyRectanglesWriteNothing)
{
    const std::vector<Pixel> source = Pattern(4, 4);
    GuardedScreen screen;
    const std::vector<Pixel> before = screen.memory;
    for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {-3, 4}, {4, -1}}) {
        DemoBlitToScreen(screen.screen(), 5, 5, source.data(), w, h);
        DemoBlitScreenOrder(screen.screen(), 5, 5, source.data(), w, h);
        DemoBlitZeroKeyed(screen.screen(), 5, 5, source.data(), w, h);
        DemoFillRect(screen.screen(), 5, 5, w, h, 0x00FFFFFF);
        DemoCopyScreenRect(screen.screen(), Pattern(640, 480).data(), 5, 5, w, h);
    }
    EXPECT_EQ(screen.memory, before);
}

TEST(PixelsTest, BlackIsCopiedLikeAnyOtherPixel)
{
    const std::vector<Pixel> black(150 * 25, 0);
    GuardedScreen screen(0x00FFFFFF);
    DemoBlitToScreen(screen.screen(), 275, 200, black.data(), 150, 25);
    EXPECT_EQ(screen.At(275, 200), 0u);
    EXPECT_EQ(screen.At(424, 224), 0u);
    EXPECT_EQ(screen.At(425, 224), 0x00FFFFFFu);
}

TEST(PixelsTest, ZeroKeyTestsEachByteOnItsOwn)
{
    // Screen order: row 0 is the bottom line of the 2 x 2 picture.
    const std::vector<Pixel> cursor = {0x00FF0000, 0x00000000, 0xAB000000, 0x00102030};
    GuardedScreen screen(0x00808080);
    DemoBlitZeroKeyed(screen.screen(), 100, 95, cursor.data(), 2, 2);
    EXPECT_EQ(screen.At(100, 96), 0x00FF8080u);   // pure red keeps the grey's green and blue
    EXPECT_EQ(screen.At(101, 96), 0x00808080u);   // black is fully transparent
    EXPECT_EQ(screen.At(100, 95), 0xAB808080u);   // the spare byte follows the same rule
    EXPECT_EQ(screen.At(101, 95), 0x00102030u);
}

TEST(PixelsTest, ScreenOrderPicturesShowUpright)
{
    // The info picture at (75, 240), kept in screen order, shows like its
    // top-down original blitted to the same place.
    const std::vector<Pixel> topDown = Pattern(500, 100);
    std::vector<Pixel> screenOrder(topDown.size());
    DemoFlipCopy(topDown.data(), screenOrder.data(), 500, 100);
    GuardedScreen viaBlit, viaScreenOrder;
    DemoBlitToScreen(viaBlit.screen(), 75, 240, topDown.data(), 500, 100);
    DemoBlitScreenOrder(viaScreenOrder.screen(), 75, 240, screenOrder.data(), 500, 100);
    EXPECT_EQ(viaScreenOrder.memory, viaBlit.memory);
}

// Screen helpers against a pixel-by-pixel model that writes only the pixels
// that are on the screen: source pixel (i, j) from the rectangle's top left
// lands on column x + i, line y + j.
using Model = std::function<std::optional<Pixel>(int i, int j, Pixel old)>;

void ExpectLikeModel(const std::function<void(Pixel*)>& draw, int x, int y, int w, int h, const Model& model)
{
    GuardedScreen actual, expected;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int64_t column = int64_t(x) + i, line = int64_t(y) + j;
            if (column < 0 || column >= 640 || line < 0 || line >= 480)
                continue;
            Pixel& pixel = expected.At(int(column), int(line));
            if (auto value = model(i, j, pixel))
                pixel = *value;
        }
    draw(actual.screen());
    EXPECT_TRUE(actual.GuardsIntact());
    EXPECT_EQ(actual.memory, expected.memory);
}

TEST(PixelsTest, EveryHelperClipsToTheScreen)
{
    struct Rect {
        int x, y, w, h;
    };
    const Rect rects[] = {
        {100, 95, 38, 38},     // inside: the menu cursor
        {-10, 50, 30, 20},     // off the left edge
        {630, 50, 30, 20},     // off the right edge
        {50, -7, 20, 30},      // off the top
        {50, 470, 20, 30},     // off the bottom
        {-20, -20, 700, 540},  // larger than the screen
        {700, 100, 10, 10},    // wholly outside
        {2147483000, 2147483000, 1000, 1000},  // positions that would overflow
    };
    const std::vector<Pixel> full = Pattern(640, 480, 7);
    for (const Rect& r : rects) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y << " " << r.w << "x" << r.h);
        const std::vector<Pixel> picture = Pattern(r.w, r.h);   // top-down
        std::vector<Pixel> screenOrder(picture.size());
        DemoFlipCopy(picture.data(), screenOrder.data(), r.w, r.h);
        const Pixel colour = 0x00112233;

        ExpectLikeModel([&](Pixel* s) { DemoBlitToScreen(s, r.x, r.y, picture.data(), r.w, r.h); },
                        r.x, r.y, r.w, r.h, [&](int i, int j, Pixel) { return picture[j * r.w + i]; });
        ExpectLikeModel([&](Pixel* s) { DemoBlitScreenOrder(s, r.x, r.y, screenOrder.data(), r.w, r.h); },
                        r.x, r.y, r.w, r.h, [&](int i, int j, Pixel) { return picture[j * r.w + i]; });
        ExpectLikeModel([&](Pixel* s) { DemoFillRect(s, r.x, r.y, r.w, r.h, colour); },
                        r.x, r.y, r.w, r.h, [&](int, int, Pixel) { return colour; });
        ExpectLikeModel([&](Pixel* s) { DemoCopyScreenRect(s, full.data(), r.x, r.y, r.w, r.h); },
                        r.x, r.y, r.w, r.h, [&](int i, int j, Pixel) {
                            return full[size_t(479 - (r.y + j)) * 640 + r.x + i];
                        });
        // Some pixels with zero bytes, some wholly zero.
        std::vector<Pixel> keyed(picture.size()), keyedScreenOrder(picture.size());
        const Pixel masks[] = {0xFFFFFFFF, 0x00FF0000, 0, 0xFF00FF00};
        for (size_t k = 0; k < keyed.size(); ++k)
            keyed[k] = picture[k] & masks[k % 4];
        DemoFlipCopy(keyed.data(), keyedScreenOrder.data(), r.w, r.h);
        ExpectLikeModel([&](Pixel* s) { DemoBlitZeroKeyed(s, r.x, r.y, keyedScreenOrder.data(), r.w, r.h); },
                        r.x, r.y, r.w, r.h, [&](int i, int j, Pixel old) {
                            const Pixel source = keyed[j * r.w + i];
                            Pixel result = 0;
                            for (int b = 0; b < 32; b += 8) {
                                const Pixel byte = (source >> b) & 0xFF;
                                result |= (byte ? byte : (old >> b) & 0xFF) << b;
                            }
                            return result;
                        });
    }
}

TEST(PixelsTest, CopyScreenCopiesTheWholePicture)
{
    const std::vector<Pixel> picture = Pattern(640, 480);
    GuardedScreen screen;
    DemoCopyScreen(screen.screen(), picture.data());
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), screen.screen()));
    EXPECT_TRUE(screen.GuardsIntact());
}

} // namespace
