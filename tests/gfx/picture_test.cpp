/*
 * Feeds small PNG, JPEG and PCX files, built in memory and written to a test folder, to the
 * picture loaders and checks the pixels, sizes, log lines and fatal messages that come out.
 * DemoLoadPicture picks a decoder from the end of the name, compares the size with the one asked
 * for and returns a new array of 0x00RRGGBB pixels that the caller must delete. The decoders are
 * also called directly, where the size query, the PCX palette or a plain false result would
 * otherwise stay hidden. Damaged files are made by cutting good ones or by patching their headers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <png.h>
#include <zlib.h>

#include "gfx/picture.h"
#include "support/picture_files.h"

namespace {

using PictureTest = PictureFolderTest;

// The array comes from new[], so the unique_ptr must be of the array form. The size passed in is
// both the size the loader insists on and the number of pixels copied, so a picture of another
// size is fatal before the copy.
std::vector<Pixel> Load(const std::string& name, int width, int height)
{
    std::unique_ptr<Pixel[]> picture(DemoLoadPicture(name, width, height));
    return std::vector<Pixel>(picture.get(), picture.get() + size_t(width) * height);
}

// Used where a line must appear exactly once, which a plain find would not show. The search
// resumes one character after each hit, so overlapping hits count as well.
size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Each channel within JPEG's rounding of the expected colour.
void ExpectNear(Pixel actual, Rgb expected, int tolerance = 3)
{
    // The spare byte has no tolerance: it must be exactly 0 even for lossy pictures.
    EXPECT_EQ(actual >> 24, 0u);
    EXPECT_NEAR(int((actual >> 16) & 0xFF), expected.r, tolerance);
    EXPECT_NEAR(int((actual >> 8) & 0xFF), expected.g, tolerance);
    EXPECT_NEAR(int(actual & 0xFF), expected.b, tolerance);
}

TEST_F(PictureTest, ColourBecomesBlueGreenRedSpareInMemory)
{
    WriteFile("colour.png", RgbPng(1, 1, {{18, 52, 86}}));
    const std::vector<Pixel> png = Load("colour.png", 1, 1);
    uint8_t bytes[4];
    // Looks at the bytes rather than the value, since their order in memory is the point:
    // 0x00123456 lies there as 56 34 12 00 on a little-endian machine, that is 86, 52, 18, 0.
    std::memcpy(bytes, png.data(), 4);
    EXPECT_EQ(bytes[0], 86);
    EXPECT_EQ(bytes[1], 52);
    EXPECT_EQ(bytes[2], 18);
    EXPECT_EQ(bytes[3], 0);

    WriteFile("colour.jpg", JpegBytes(16, 16, Solid(16, 16, {18, 52, 86}), 100));
    for (Pixel p : Load("colour.jpg", 16, 16))
        ExpectNear(p, {18, 52, 86});
}

TEST_F(PictureTest, FirstPixelIsTheTopLeft)
{
    const std::vector<Rgb> six = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}, {16, 17, 18}};
    WriteFile("six.png", RgbPng(3, 2, six));
    const std::vector<Pixel> png = Load("six.png", 3, 2);
    for (size_t i = 0; i < six.size(); ++i)
        EXPECT_EQ(png[i], Pixel(six[i].r) << 16 | Pixel(six[i].g) << 8 | six[i].b);

    // A 640 x 480 JPEG: red above, blue below.
    std::vector<Rgb> halves = Solid(640, 480, {255, 0, 0});
    // Rows 240 to 479 become blue, so a picture stored bottom row first would show blue at index
    // 0.
    std::fill(halves.begin() + 240 * 640, halves.end(), Rgb{0, 0, 255});
    WriteFile("start.jpg", JpegBytes(640, 480, halves));
    int width = 0, height = 0;
    std::unique_ptr<Pixel[]> jpg(DemoLoadPictureAndSize("start.jpg", width, height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    ExpectNear(jpg[0], {255, 0, 0});
    ExpectNear(jpg[640 * 480 - 1], {0, 0, 255});
}

TEST_F(PictureTest, InterlacedPngLoadsLikePlain)
{
    // Red is the pixel's own index, so no two of the 81 pixels are alike and a misplaced one
    // shows. Nine rows and columns reach past the 8 x 8 pattern that PNG interlacing repeats. The
    // largest green, 3 * 80 = 240, still fits a byte.
    std::vector<Rgb> gradient;
    for (int i = 0; i < 81; ++i)
        gradient.push_back({uint8_t(i), uint8_t(3 * i), uint8_t(255 - i)});
    WriteFile("plain.png", RgbPng(9, 9, gradient));
    PngSpec spec;
    spec.width = spec.height = 9;
    spec.interlaced = true;
    for (int y = 0; y < 9; ++y) {
        Bytes row;
        for (int x = 0; x < 9; ++x)
            row.insert(row.end(), {gradient[y * 9 + x].r, gradient[y * 9 + x].g, gradient[y * 9 + x].b});
        spec.rows.push_back(row);
    }
    WriteFile("laced.png", PngBytes(spec));
    EXPECT_EQ(Load("laced.png", 9, 9), Load("plain.png", 9, 9));
}

TEST_F(PictureTest, OtherPngKindsAreConvertedToRgb)
{
    struct Case {
        const char* what;
        PngSpec spec;
        std::vector<Pixel> expected;
    };
    auto spec = [](int colourType, int bitDepth, std::vector<Bytes> rows) {
        PngSpec s;
        s.width = 2;
        s.colourType = colourType;
        s.bitDepth = bitDepth;
        s.rows = std::move(rows);
        return s;
    };
    // Alpha is dropped, not blended: the first rgba pixel has alpha 0 and keeps its colour. Grey
    // is copied to all three channels, and the 1-bit row 0x80 holds a 1 and a 0, giving white and
    // black. For 16-bit samples the high byte is kept: 0x1299 gives 0x12, where scaling with
    // rounding would give 0x13. In the 4-bit palette row 0x01 the high half comes first, so the
    // indices are 0 and 1.
    std::vector<Case> cases = {
        {"rgba", spec(PNG_COLOR_TYPE_RGB_ALPHA, 8, {{18, 52, 86, 0, 1, 2, 3, 255}}), {0x123456, 0x010203}},
        {"grey", spec(PNG_COLOR_TYPE_GRAY, 8, {{77, 200}}), {0x4D4D4D, 0xC8C8C8}},
        {"grey alpha", spec(PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{77, 10, 200, 0}}), {0x4D4D4D, 0xC8C8C8}},
        {"grey 1-bit", spec(PNG_COLOR_TYPE_GRAY, 1, {{0x80}}), {0xFFFFFF, 0x000000}},
        {"rgb 16-bit", spec(PNG_COLOR_TYPE_RGB, 16, {{0x12, 0x99, 0x34, 0x99, 0x56, 0x99, 1, 0, 2, 0, 3, 0}}),
         {0x123456, 0x010203}},
        {"palette", spec(PNG_COLOR_TYPE_PALETTE, 8, {{1, 0}}), {0x010203, 0x123456}},
        {"palette 4-bit, transparency", spec(PNG_COLOR_TYPE_PALETTE, 4, {{0x01}}), {0x123456, 0x010203}},
    };
    // The two palette cases are reached by position, so these indices must follow when a case is
    // added or moved. The transparency of the last one must not change its colours.
    cases[5].spec.palette = cases[6].spec.palette = {{18, 52, 86}, {1, 2, 3}};
    cases[6].spec.transparency = {0, 128};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("kind.png", PngBytes(c.spec));
        EXPECT_EQ(Load("kind.png", 2, 1), c.expected);
    }
}

TEST_F(PictureTest, TypeComesFromTheLastThreeCharactersInAnyCase)
{
    // No dot is needed, so the bare name png counts, while a.jpeg ends in peg and does not. Names
    // under three characters are unknown. The byte 0xC7 is a G with its top bit set and must not
    // pass for one.
    const std::pair<const char*, PictureType> names[] = {
        {"cursor.png", PictureType::Png}, {"CURSOR.PNG", PictureType::Png}, {"CuRsOr.pNg", PictureType::Png},
        {"start.jpg", PictureType::Jpg},  {"x.JPG", PictureType::Jpg},      {"q.Pcx", PictureType::Pcx},
        {"png", PictureType::Png},        {"a.jpeg", PictureType::Unknown}, {"pn", PictureType::Unknown},
        {"", PictureType::Unknown},       {"a.gif", PictureType::Unknown},  {"png.", PictureType::Unknown},
        {"x.pn\xc7", PictureType::Unknown},
    };
    for (auto [name, type] : names)
        EXPECT_EQ(DemoPictureType(name), type) << name;

    for (const char* name : {"cursor.png", "CURSOR.PNG", "CuRsOr.pNg"}) {
        WriteFile(name, RgbPng(1, 1, {{18, 52, 86}}));
        EXPECT_EQ(Load(name, 1, 1), std::vector<Pixel>{0x123456});
    }
    // The search respects case, so each line must carry the name just as it was passed in, and
    // only once although the loader can be run for the size and again for the pixels.
    const std::string log = LogText();
    EXPECT_EQ(Count(log, "   [DEMOGFX] Loading 24bit PNG: cursor.png"), 1u);
    EXPECT_EQ(Count(log, "   [DEMOGFX] Loading 24bit PNG: CURSOR.PNG"), 1u);
}

TEST_F(PictureTest, UnknownTypesAreFatal)
{
    WriteFile("a.jpeg", JpegBytes(8, 8, Solid(8, 8, {1, 2, 3})));
    // Only a.jpeg exists, and its content is a valid JPEG: the name alone decides, before a
    // missing file could matter.
    for (const char* name : {"a.jpeg", "ab", "picture.bmp", ""})
        EXPECT_FATAL(DemoLoadPicture(name),
                     std::string("!!![VDEMOGFX] Could not determine which picture this is: ") + name);
}

TEST_F(PictureTest, LogLinesNameThePicture)
{
    WriteFile("start.jpg", JpegBytes(8, 8, Solid(8, 8, {1, 2, 3})));
    // The bounds are inclusive, so 0 to 1 by 0 to 0 is a 2 x 1 picture. The byte 0xC2 is a run of
    // two and 0x07 the value repeated.
    WriteFile("q.pcx", PcxBytes(0, 0, 1, 0, {0xC2, 0x07}));
    delete[] DemoLoadPicture("start.jpg");
    delete[] DemoLoadPicture("q.pcx");
    const std::string log = LogText();
    EXPECT_EQ(Count(log, "   [DEMOGFX] Loading 24bit JPG: start.jpg"), 1u);
    EXPECT_EQ(Count(log, "   [DEMOGFX] Loading 8bit pcx: q.pcx"), 1u);
}

TEST_F(PictureTest, WrongSizeIsFatalNamingBothSizes)
{
    WriteFile("cursor.png", RgbPng(2, 1, {{1, 2, 3}, {4, 5, 6}}));
    WriteFile("info.jpg", JpegBytes(16, 8, Solid(16, 8, {1, 2, 3})));
    WriteFile("q.pcx", PcxBytes(0, 0, 1, 0, {0xC2, 0x07}));
    EXPECT_FATAL(DemoLoadPicture("cursor.png", 38, 38), "DemoLoadPicture: cursor.png is 2 x 1 pixels, 38 x 38 required");
    EXPECT_FATAL(DemoLoadPicture("info.jpg", 500, 100), "DemoLoadPicture: info.jpg is 16 x 8 pixels, 500 x 100 required");
    EXPECT_FATAL(DemoLoadPicture("q.pcx", 128, 128), "DemoLoadPicture: q.pcx is 2 x 1 pixels, 128 x 128 required");
}

TEST_F(PictureTest, PcxGivesIndicesThenPalette)
{
    WriteFile("two.pcx", PcxBytes(0, 0, 1, 0, {0xC2, 0x07}));
    int width = 0, height = 0;
    std::unique_ptr<uint8_t[]> pcx(DemoLoadPcx8("two.pcx", &width, &height));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(pcx[0], 7);
    EXPECT_EQ(pcx[1], 7);
    const Bytes palette = TestPalette();
    // The 768 palette bytes start right after the width * height indices, here at offset 2, so a
    // caller needs the size to find them.
    EXPECT_EQ(Bytes(pcx.get() + 2, pcx.get() + 2 + 768), palette);
    EXPECT_NE(LogText().find("   [DEMOGFX] Loading 8bit pcx: two.pcx"), std::string::npos);

    // Through DemoLoadPicture: 32-bit pixels of palette entry 7, (7, 248, 3).
    EXPECT_EQ(Load("two.pcx", 2, 1), (std::vector<Pixel>{0x0007F803, 0x0007F803}));
}

TEST_F(PictureTest, PcxRunsAndLiterals)
{
    struct Case {
        const char* what;
        int maxX, maxY;
        Bytes data;
        Bytes expected;
    };
    // A byte from 0xC0 up is a run whose low six bits are the length. A run of 0 still uses up its
    // value, here 0x55. 0xBF is the highest literal, so the pixel 0xC5 has to be written as a run
    // of one. The run of three nines fills the first row of two and spills into the second, and
    // 0xFF asks for 63 pixels where only two are left.
    const Case cases[] = {
        {"a run of 0 writes nothing", 1, 0, {0xC0, 0x55, 0x03, 0x04}, {3, 4}},
        {"literals below 192", 2, 0, {0x00, 0xBF, 0x3F}, {0x00, 0xBF, 0x3F}},
        {"a run of one 0xC5", 0, 0, {0xC1, 0xC5}, {0xC5}},
        {"runs cross scan lines", 1, 1, {0xC3, 0x09, 0x01}, {9, 9, 9, 1}},
        {"the last run is cut at the picture's end", 1, 0, {0xFF, 0x07}, {7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("run.pcx", PcxBytes(0, 0, c.maxX, c.maxY, c.data));
        std::unique_ptr<uint8_t[]> pcx(DemoLoadPcx8("run.pcx"));
        EXPECT_EQ(Bytes(pcx.get(), pcx.get() + c.expected.size()), c.expected);
        // An intact palette behind the pixels shows that a run cut at the end did not spill over
        // and that reading went on at the right byte.
        EXPECT_EQ(Bytes(pcx.get() + c.expected.size(), pcx.get() + c.expected.size() + 768), TestPalette());
    }
}

TEST_F(PictureTest, DamagedPcxIsFatal)
{
    // Built without the palette block, then given 13 as the marker and 768 bytes behind it, so the
    // marker value is the only thing wrong.
    Bytes wrongMarker = PcxBytes(0, 0, 1, 0, {0xC2, 0x07}, false);
    wrongMarker.push_back(13);
    wrongMarker.resize(wrongMarker.size() + 768);
    Bytes shortHeader = PcxBytes(0, 0, 1, 0, {});
    shortHeader.resize(100);
    // The first number in the message is the marker read, or -1 when the file ended too soon; the
    // second is how many pixels had been unpacked. A 4 x 1 picture with data for two therefore
    // gives -1 2, and a run without its value after one literal gives -1 1. The last case spans
    // 60001 x 60001 pixels, more than a signed 32-bit product can hold.
    const std::pair<Bytes, const char*> cases[] = {
        {wrongMarker, "invalid pcx 13 2"},
        {PcxBytes(0, 0, 1, 0, {0xC2, 0x07}, false), "invalid pcx -1 2"},         // no marker at all
        {PcxBytes(0, 0, 3, 0, {0xC2, 0x07}, false), "invalid pcx -1 2"},         // data ends early
        {PcxBytes(0, 0, 1, 0, {0x05, 0xC2}, false), "invalid pcx -1 1"},         // run without its value
        {PcxBytes(0, 0, 1, 0, {0xC2, 0x07}, true, 700), "invalid pcx -1 2"},     // palette cut short
        {PcxBytes(5, 0, 4, 0, {0x01}), "invalid pcx header: bad.pcx"},           // maximum below minimum
        {PcxBytes(0, 3, 0, -2, {0x01}), "invalid pcx header: bad.pcx"},
        {shortHeader, "invalid pcx header: bad.pcx"},
        {PcxBytes(-30000, -30000, 30000, 30000, {}), "too large"},
    };
    for (const auto& [bytes, message] : cases) {
        SCOPED_TRACE(message);
        WriteFile("bad.pcx", bytes);
        EXPECT_FATAL(DemoLoadPcx8("bad.pcx"), message);
        EXPECT_FATAL(DemoLoadPicture("bad.pcx"), message);
    }
}

// A PNG header claiming another size, with a valid checksum.
Bytes WithPngSize(Bytes png, uint32_t width, uint32_t height)
{
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = uint8_t(v >> (24 - 8 * i));
    };
    put32(16, width);
    put32(20, height);
    // The checksum must come after both sizes are in place. It covers the 4-byte chunk type at
    // offset 12 and the 13 header bytes behind it, 17 in all, and is stored right after them at
    // 29.
    put32(29, uint32_t(crc32(0, png.data() + 12, 17)));
    return png;
}

TEST_F(PictureTest, DamagedPngIsFatal)
{
    const Bytes good = RgbPng(16, 16, Solid(16, 16, {9, 8, 7}));
    Bytes truncated(good.begin(), good.begin() + long(good.size() / 2));
    Bytes badData = good;
    // The header chunk ends at byte 32, so from 45 on the damage leaves the size readable and hits
    // what follows it.
    for (size_t i = 45; i < 60 && i < badData.size(); ++i)
        badData[i] ^= 0x5A;
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"signature only", Bytes(good.begin(), good.begin() + 8)},
        {"truncated", truncated},
        {"damaged data", badData},
        {"not a png", Bytes(200, 0x41)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        WriteFile("bad.png", bytes);
        EXPECT_FATAL(DemoLoadPicture("bad.png"), "DemoLoadPng24to32: Could not load bad.png");
    }
    // Headers claiming a size the loader refuses, or more rows than the data holds.
    WriteFile("big.png", WithPngSize(good, 5000, 5000));
    EXPECT_FATAL(DemoLoadPicture("big.png"), "DemoLoadPicture: big.png is 5000 x 5000 pixels, too large");
    // At 32 pixels a row takes 97 bytes with its filter byte, but the data was packed with 49 for
    // each of the same 16 rows, so it runs out halfway.
    WriteFile("bigger.png", WithPngSize(good, 32, 16));
    EXPECT_FATAL(DemoLoadPicture("bigger.png"), "DemoLoadPng24to32: Could not load bigger.png");
}

TEST_F(PictureTest, PngLoaderQueriesThenFills)
{
    WriteFile("six.png", RgbPng(3, 2, Solid(3, 2, {18, 52, 86})));
    int width = -1, height = -1;
    // With the query flag set no pixel buffer is needed and only the size is filled in; the second
    // call then relies on a buffer of that size.
    DemoLoadPng24to32("six.png", nullptr, true, width, height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    // Starting from all ones shows that the spare byte is written as 0 too, not left alone.
    std::vector<Pixel> pixels(6, 0xFFFFFFFF);
    DemoLoadPng24to32("six.png", pixels.data(), false, width, height);
    EXPECT_EQ(pixels, std::vector<Pixel>(6, 0x123456));
}

// A JPEG whose frame header claims another size.
Bytes WithJpegSize(Bytes jpeg, int width, int height)
{
    for (size_t i = 0; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            // After the FF C0 marker come two length bytes and one for the precision, then the
            // height and the width, high byte first. The height comes before the width, and unlike
            // in a PNG there is no checksum to renew.
            jpeg[i + 5] = uint8_t(height >> 8);
            jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8);
            jpeg[i + 8] = uint8_t(width);
            return jpeg;
        }
    // Reached when the file has no baseline frame header. The test is marked as failed, since an
    // unpatched picture would check nothing.
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

TEST_F(PictureTest, GreyJpegDecodesToRgb)
{
    WriteFile("grey.jpg", JpegBytes(16, 16, Solid(16, 16, {77, 0, 0}), 100, true));
    // The tolerance is only 1 here: a single grey channel is copied to all three, without the
    // rounding of a colour conversion.
    for (Pixel p : Load("grey.jpg", 16, 16))
        ExpectNear(p, {77, 77, 77}, 1);
}

TEST_F(PictureTest, JpegTheLibraryRejectsEndsTheSizeQuery)
{
    const Bytes good = JpegBytes(16, 16, Solid(16, 16, {1, 2, 3}));
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"not a jpeg", Bytes(300, 0x41)},
        {"header cut short", Bytes(good.begin(), good.begin() + 20)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        WriteFile("bad.jpg", bytes);
        int width = -7, height = -7;
        // A rejected file makes the query return false and leaves both sizes as they were, hence
        // the odd -7. DemoLoadPicture turns that result into the fatal message, which says the
        // file was not found even though it exists.
        EXPECT_FALSE(load_jpg("bad.jpg", nullptr, true, width, height));
        EXPECT_EQ(width, -7);
        EXPECT_EQ(height, -7);
        EXPECT_FATAL(DemoLoadPicture("bad.jpg"), "load_jpg: Could not find bad.jpg");
    }
    WriteFile("big.jpg", WithJpegSize(good, 5000, 5000));
    EXPECT_FATAL(DemoLoadPicture("big.jpg"), "DemoLoadPicture: big.jpg is 5000 x 5000 pixels, too large");
}

TEST_F(PictureTest, JpegEndingEarlyStillLoads)
{
    // Noise, so that the scan data outweighs the headers.
    std::vector<Rgb> noise(64 * 64);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = {uint8_t(i * 37 % 251), uint8_t(i * 91 % 241), uint8_t(i * 13 % 239)};
    const Bytes good = JpegBytes(64, 64, noise);
    WriteFile("good.jpg", good);
    // Unlike a PNG cut short, this is not fatal: the header still gives 64 x 64, and the rows
    // without data are filled in some other way, so only the first eight are compared.
    WriteFile("cut.jpg", Bytes(good.begin(), good.begin() + long(good.size() * 3 / 4)));
    const std::vector<Pixel> whole = Load("good.jpg", 64, 64);
    const std::vector<Pixel> cut = Load("cut.jpg", 64, 64);
    // The rows before the cut decode as in the whole file.
    EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + 8 * 64, cut.begin()));
    EXPECT_NE(whole, cut);

    // A frame header claiming more lines than the data holds.
    WriteFile("tall.jpg", WithJpegSize(good, 64, 128));
    // The size check passes because it goes by the header, so a picture twice as tall as its data
    // is returned at the full 128 rows.
    const std::vector<Pixel> tall = Load("tall.jpg", 64, 128);
    EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + 8 * 64, tall.begin()));
}

} // namespace
