// The question pictures drawn from data: their size and format, and what
// the questions about them rely on: the sky's orientation, the pulse widths,
// the pressed keys, two-colour dithers, the colour counts of the palettes and
// ramps, the swatches' values.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "content_support.h"

namespace {

Picture Sample(const std::string& name) { return LoadPicture(TestOutput() / "gamma" / name); }

std::set<std::tuple<int, int, int>> Colours(const Picture& p) {
    std::set<std::tuple<int, int, int>> colours;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) colours.insert({p.at(x, y)[0], p.at(x, y)[1], p.at(x, y)[2]});
    return colours;
}

TEST(QuestionPictures, EveryKindIsA128SquareRgbPng) {
    for (const char* name : kPictureKindSamples) {
        Picture p = Sample(name);
        EXPECT_EQ(p.width * 1000 + p.height, 128 * 1000 + 128) << name;
        EXPECT_EQ(p.colourType, 2) << name;
        EXPECT_EQ(p.bitDepth, 8) << name;
    }
}

// The green of the ring that marks a star, which no star has.
bool RingGreen(const uint8_t* c) { return c[1] > 200 && c[0] < 150 && c[2] < 170; }

// Centre of the ring that marks a star.
std::pair<double, double> RingCentre(const Picture& p) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (RingGreen(p.at(x, y))) sx += x, sy += y, ++n;
    EXPECT_GT(n, 20) << "no ring";
    return {n ? sx / n : 0, n ? sy / n : 0};
}

TEST(QuestionPictures, TheSkyIsSeenFromBelowWithNorthUp) {
    // Betelgeuse lies north and east of Rigel: above it and, on the sky as
    // seen, to its left.
    auto [bx, by] = RingCentre(Sample("sky_orion_betelgeuse.png"));
    auto [rx, ry] = RingCentre(Sample("sky_orion_rigel.png"));
    EXPECT_LT(by + 40, ry);
    EXPECT_LT(bx + 20, rx);
    // The unmarked figure has no ring at all.
    Picture plain = Sample("sky_orion.png");
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) ASSERT_FALSE(RingGreen(plain.at(x, y)));
    // Stars take their colour: red Betelgeuse, blue-white Rigel.
    const uint8_t* betelgeuse = plain.at(int(bx), int(by));
    const uint8_t* rigel = plain.at(int(rx), int(ry));
    EXPECT_GT(betelgeuse[0], betelgeuse[2] + 100);
    EXPECT_GT(rigel[2], rigel[0] + 40);
}

// Share of the columns in which the trace runs in the upper half only.
double HighShare(const Picture& p) {
    int high = 0, low = 0;
    for (int x = 8; x < 120; ++x) {
        bool up = false, down = false;
        for (int y = 0; y < p.height; ++y) {
            const uint8_t* c = p.at(x, y);
            if (c[1] < 200 || c[0] > 200) continue;  // the green trace only
            (y < p.height / 2 ? up : down) = true;
        }
        high += up && !down;
        low += down && !up;
    }
    return high + low ? double(high) / (high + low) : 0;
}

TEST(QuestionPictures, PulseWavesShowTheirDutyCycles) {
    const std::pair<const char*, double> waves[] = {
        {"wave_pulse12.png", 0.125}, {"wave_pulse25.png", 0.25}, {"wave_square.png", 0.5}, {"wave_pulse75.png", 0.75}};
    for (auto [name, duty] : waves) EXPECT_NEAR(HighShare(Sample(name)), duty, 0.05) << name;
}

bool Orange(const uint8_t* c) { return c[0] > 200 && c[1] > 100 && c[1] < 180 && c[2] < 80; }

TEST(QuestionPictures, KeyboardsPressTheNotesRisingFromTheLowestC) {
    // White key w is 9 pixels wide from x = 1; below row 72 no black key covers it.
    auto whitePressed = [](const Picture& p, int w) { return Orange(p.at(1 + w * 9 + 4, 80)); };
    Picture cMajor = Sample("keys_c-e-g.png");
    for (int w = 0; w < 14; ++w) EXPECT_EQ(whitePressed(cMajor, w), w == 0 || w == 2 || w == 4) << "white key " << w;
    // A, then the C sharp and the E above it: the black key right of the
    // second octave's C, and that octave's E.
    Picture aMajor = Sample("keys_a-cs-e.png");
    for (int w = 0; w < 14; ++w) EXPECT_EQ(whitePressed(aMajor, w), w == 5 || w == 9) << "white key " << w;
    EXPECT_TRUE(Orange(aMajor.at(1 + 8 * 9 - 1, 45)));
    EXPECT_FALSE(Orange(aMajor.at(1 + 1 * 9 - 1, 45)));
}

double LitShare(const Picture& p) {
    int lit = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) lit += p.at(x, y)[0] > 128;
    return double(lit) / (p.width * p.height);
}

TEST(QuestionPictures, DithersUseTwoColoursAndKeepTheBrightness) {
    const double ordered = LitShare(Sample("pix_bayer4.png"));
    for (const char* name : {"pix_bayer4.png", "pix_floyd.png", "pix_atkinson.png", "pix_random.png"}) {
        Picture p = Sample(name);
        EXPECT_EQ(Colours(p).size(), 2u) << name;
        EXPECT_NEAR(LitShare(p), ordered, name == std::string("pix_atkinson.png") ? 0.08 : 0.04) << name;
    }
    EXPECT_NE(ReadBytes(TestOutput() / "gamma" / "pix_floyd.png"), ReadBytes(TestOutput() / "gamma" / "pix_atkinson.png"));
}

TEST(QuestionPictures, PalettesAndRampsShowTheColourCountsTheQuestionsAsk) {
    // The palettes lie on one background colour.
    const std::pair<const char*, size_t> palettes[] = {
        {"pix_c64.png", 16 + 1}, {"pix_ega.png", 64 + 1}, {"pix_websafe.png", 216 + 1}, {"pix_rgb12.png", 4096}};
    for (auto [name, count] : palettes) EXPECT_EQ(Colours(Sample(name)).size(), count) << name;
    for (int bits = 1; bits <= 4; ++bits) {
        const std::string name = "pix_grey" + std::to_string(bits) + ".png";
        const auto colours = Colours(Sample(name));
        EXPECT_EQ(colours.size(), size_t(1) << bits) << name;
        for (auto [r, g, b] : colours) EXPECT_TRUE(r == g && g == b) << name;
    }
    const Picture orange = Sample("pix_hex_ffa500.png");
    const uint8_t* swatch = orange.at(64, 64);
    EXPECT_EQ(std::make_tuple(swatch[0], swatch[1], swatch[2]), std::make_tuple(0xFF, 0xA5, 0x00));
}

// Walking in from the middle of one side of a flag picture: the steps over
// the dark ground, and the first light grey pixel after them (none: -1).
struct EdgeWalk {
    int darkSteps = 0;
    int at = -1;
};
EdgeWalk WalkToEdge(const Picture& p, int x, int y, int dx, int dy) {
    EdgeWalk walk;
    for (; walk.darkSteps < 64; ++walk.darkSteps, x += dx, y += dy) {
        const uint8_t* c = p.at(x, y);
        if (std::min({c[0], c[1], c[2]}) >= 170) return walk.at = walk.darkSteps, walk;
        if (std::max({c[0], c[1], c[2]}) > 80) return walk;  // the flag itself, without an edge
    }
    return walk;
}

TEST(QuestionPictures, EveryFlagHasALightEdgeThatShowsItsDarkBands) {
    const fs::path folder = StockOutput() / "flags";
    struct Side {
        const char* name;
        int x, y, dx, dy;
    };
    const Side sides[] = {
        {"top", 64, 0, 0, 1}, {"bottom", 64, 127, 0, -1}, {"left", 0, 64, 1, 0}, {"right", 127, 64, -1, 0}};
    int flags = 0;
    for (const fs::path& name : ListFiles(folder)) {
        if (!name.filename().string().starts_with("flag_")) continue;
        ++flags;
        const Picture p = LoadPicture(folder / name);
        for (const Side& side : sides)
            EXPECT_GE(WalkToEdge(p, side.x, side.y, side.dx, side.dy).at, 1) << name << ", " << side.name;
    }
    EXPECT_GE(flags, 30);

    // A black band at the flag's edge sits right inside the light one.
    const std::pair<const char*, Side> blackBands[] = {
        {"flag_de.png", sides[0]}, {"flag_be.png", sides[2]}, {"flag_sy.png", sides[1]},
        {"flag_ye.png", sides[1]}, {"flag_ae.png", sides[1]}};
    for (const auto& [name, side] : blackBands) {
        const Picture p = LoadPicture(folder / name);
        const int at = WalkToEdge(p, side.x, side.y, side.dx, side.dy).at;
        ASSERT_GE(at, 1) << name;
        const uint8_t* inside = p.at(side.x + side.dx * (at + 1), side.y + side.dy * (at + 1));
        EXPECT_LT(std::max({inside[0], inside[1], inside[2]}), 60) << name << ", " << side.name;
    }
}

}  // namespace
