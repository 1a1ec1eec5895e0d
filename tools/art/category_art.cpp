// Each category's "info.jpg" (500x100: its name in big letters) and
// "gameinfo.jpg" (128x128: its emblem), in a colour theme of its own; and a
// star picture in the same theme for example questions.
#include "category_art.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "image_io.h"
#include "lettering.h"
#include "procedural.h"

namespace {

constexpr float kPi = 3.14159265358979f;

struct Theme {
    float hue;          // main hue in turns
    float accentHue;    // copper bars and rim
    enum Emblem { Initials, Flag, Floppy, Monitor, Atom, Note, Braces, Planet, PixelGrid } emblem;
};

uint32_t nameHash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

Theme themeFor(const std::string& folder) {
    if (folder == "flags") return {0.0f, 0.12f, Theme::Flag};
    if (folder == "demoscene") return {0.80f, 0.92f, Theme::Floppy};
    if (folder == "computers") return {0.33f, 0.45f, Theme::Monitor};
    if (folder == "science") return {0.56f, 0.66f, Theme::Atom};
    if (folder == "music") return {0.13f, 0.03f, Theme::Note};
    if (folder == "programming") return {0.47f, 0.58f, Theme::Braces};
    if (folder == "space") return {0.68f, 0.08f, Theme::Planet};
    if (folder == "pixels") return {0.92f, 0.45f, Theme::PixelGrid};
    uint32_t h = nameHash(folder);
    float hue = float(h % 360) / 360.0f;
    return {hue, hue + 0.12f, Theme::Initials};
}

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

LetterStyle themedChrome(const Theme& t) {
    LetterStyle s;
    s.fill = {hsv(t.hue, 0.25f, 1.0f), hsv(t.hue, 0.1f, 1.0f), hsv(t.hue, 0.85f, 0.75f), hsv(t.hue, 0.9f, 0.35f),
              hsv(t.accentHue, 0.6f, 1.0f)};
    s.outline = hsv(t.hue, 0.9f, 0.08f);
    s.outlineWidth = 2.5f;
    s.shadow = {0, 0, 0};
    s.shadowAlpha = 0.85f;
    s.shadowDx = 4, s.shadowDy = 4;
    s.glow = hsv(t.accentHue, 0.9f, 1.0f);
    s.glowAlpha = 0.45f;
    s.glowRadius = 4;
    return s;
}

void infoPicture(const std::filesystem::path& out, const std::string& folder, const std::string& title) {
    const Theme t = themeFor(folder);
    Image img(500, 100);
    verticalGradient(img, {hsv(t.hue, 0.9f, 0.10f), hsv(t.hue, 0.9f, 0.30f), hsv(t.hue, 0.9f, 0.06f)});
    starfield(img, {0, 0, 500, 100}, nameHash(folder), 90, hsv(t.hue, 0.3f, 1.0f));
    for (int i = 0; i < 4; ++i) copperBar(img, 14 + i * 24 + 4 * std::sin(float(i)), 6, hsv(t.accentHue + i * 0.03f, 0.8f, 0.5f));
    checkerFloor(img, {0, 78, 500, 22}, hsv(t.hue, 0.8f, 0.6f), hsv(t.hue, 0.9f, 0.12f), hsv(t.hue, 0.8f, 0.25f), 0.3f, 0.25f);

    // The name as large as it fits: capitals, at most 460 pixels wide.
    std::string text = upper(title);
    Mask m = textMask("DejaVuSans-Bold.ttf", text, 50);
    if (m.width > 460) {
        int h = std::max(22, 50 * 460 / m.width);
        m = textMask("DejaVuSans-Bold.ttf", text, h, 460);
    }
    drawLettering(img, m, 250 - m.width / 2, 50 - m.height / 2 - 2, themedChrome(t));
    frameRect(img, 1, 1, 498, 98, 1, hsv(t.accentHue, 0.5f, 0.9f));
    writeJpeg(out / "info.jpg", img, 92);
}

void ellipseRing(Image& img, float cx, float cy, float rx, float ry, float angle, float width, Colour c) {
    float ca = std::cos(angle), sa = std::sin(angle);
    fillShape(img, 0, 0, img.width, img.height, 4, c, [=](float x, float y) {
        float dx = x - cx, dy = y - cy;
        float u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
        float e = std::sqrt((u * u) / (rx * rx) + (v * v) / (ry * ry));
        return std::abs(e - 1) * std::min(rx, ry) < width * 0.5f;
    });
}

void emblem(Image& img, const Theme& t, const std::string& title) {
    const Colour light = hsv(t.hue, 0.15f, 1.0f), main = hsv(t.hue, 0.85f, 0.95f), accent = hsv(t.accentHue, 0.8f, 1.0f);
    switch (t.emblem) {
    case Theme::Flag: {
        drawLine(img, 36, 26, 36, 106, 5, light);
        drawBall(img, 36, 24, 5, accent);
        fillShape(img, 36, 28, 104, 78, 4, main, [](float x, float y) {
            float wave = 5 * std::sin((x - 38) / 64 * 2 * kPi);
            return x >= 38 && x <= 100 && y >= 30 + wave && y <= 72 + wave;
        });
        fillShape(img, 36, 28, 104, 78, 4, hsv(t.accentHue, 0.9f, 1.0f), [](float x, float y) {
            float wave = 5 * std::sin((x - 38) / 64 * 2 * kPi);
            return pointInPolygon(starPolygon(69, 51 + wave, 15), x, y);
        });
        break;
    }
    case Theme::Floppy: {
        fillShape(img, 30, 30, 99, 99, 4, main * 0.8f, [](float x, float y) {
            return insideRoundRect(x, y, 32, 32, 64, 64, 3) && !(x > 88 && y < 40 && x - 88 > 40 - y);
        });
        fillRect(img, 44, 32, 36, 20, light * 0.85f);
        fillRect(img, 68, 35, 8, 14, main * 0.5f);
        fillRect(img, 40, 62, 48, 32, light);
        for (int i = 0; i < 3; ++i) fillRect(img, 45, 70 + i * 7, 38, 2, main * 0.6f);
        break;
    }
    case Theme::Monitor: {
        fillShape(img, 20, 24, 110, 92, 4, light * 0.8f, [](float x, float y) {
            return insideRoundRect(x, y, 22, 26, 84, 62, 6);
        });
        fillRect(img, 30, 33, 68, 48, hsv(t.hue, 0.9f, 0.12f));
        Mask prompt = textMask("DejaVuSansMono-Bold.ttf", ">_", 16);
        LetterStyle s;
        s.fill = {main};
        s.glow = main, s.glowAlpha = 0.6f, s.glowRadius = 2;
        drawLettering(img, prompt, 38, 48, s);
        fillRect(img, 56, 88, 16, 10, light * 0.6f);
        fillRect(img, 42, 98, 44, 5, light * 0.7f);
        break;
    }
    case Theme::Atom: {
        for (int i = 0; i < 3; ++i) ellipseRing(img, 64, 64, 46, 16, i * kPi / 3, 3, light);
        drawBall(img, 64, 64, 9, accent);
        for (int i = 0; i < 3; ++i) {
            float a = i * kPi / 3, u = 46 * std::cos(0.9f + i * 2.1f), v = 16 * std::sin(0.9f + i * 2.1f);
            drawBall(img, 64 + u * std::cos(a) - v * std::sin(a), 64 + u * std::sin(a) + v * std::cos(a), 4.5f, main);
        }
        break;
    }
    case Theme::Note: {
        for (int i = 0; i < 2; ++i) {
            float x = 46 + i * 36;
            fillShape(img, int(x) - 14, 76, int(x) + 6, 100, 4, light, [x](float px, float py) {
                float dx = (px - (x - 5)) / 10.0f, dy = (py - 88) / 7.0f;
                float c = std::cos(-0.45f), s = std::sin(-0.45f);
                float u = dx * c - dy * s, v = dx * s + dy * c;
                return u * u + v * v < 1;
            });
            fillRect(img, int(x) + 3, 34 - i * 6, 4, 54 + i * 6, light);
        }
        fillShape(img, 40, 20, 100, 50, 4, light, [](float x, float y) {
            float top = 28 - (x - 49) * 6 / 36;
            return x >= 49 && x <= 89 && y >= top && y <= top + 10;
        });
        break;
    }
    case Theme::Braces: {
        // A pair of braces around a column of bits, as in a listing.
        Mask braces = textMask("DejaVuSansMono-Bold.ttf", "{  }", 60, 92);
        drawLettering(img, braces, 64 - braces.width / 2, 64 - braces.height / 2 - 4, themedChrome(t));
        LetterStyle s;
        s.fill = {main};
        s.glow = main, s.glowAlpha = 0.6f, s.glowRadius = 2;
        for (int i = 0; i < 3; ++i) {
            Mask bits = textMask("DejaVuSansMono-Bold.ttf", i == 1 ? "10" : "01", 13);
            drawLettering(img, bits, 64 - bits.width / 2, 42 + i * 15, s);
        }
        break;
    }
    case Theme::Planet: {
        // A ringed planet: the back of the ring, the ball, the front of the ring.
        const float tilt = -0.35f;
        auto ring = [&](bool front) {
            fillShape(img, 0, 0, img.width, img.height, 4, accent, [=](float x, float y) {
                float dx = x - 64, dy = y - 64;
                float u = dx * std::cos(tilt) + dy * std::sin(tilt), v = -dx * std::sin(tilt) + dy * std::cos(tilt);
                float e = std::sqrt(u * u / (46.0f * 46.0f) + v * v / (13.0f * 13.0f));
                return e > 0.78f && e < 1.0f && (v > 0) == front;
            });
        };
        ring(false);
        drawBall(img, 64, 64, 25, main);
        ring(true);
        drawBall(img, 98, 34, 4, light);
        break;
    }
    case Theme::PixelGrid: {
        // A 6x6 block of big pixels, the hues running across and lightness down.
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 6; ++i)
                fillRect(img, 31 + i * 11, 31 + j * 11, 10, 10,
                         hsv(float(i) / 6 + float(j) * 0.03f, 0.85f - float(j) * 0.08f, 1.0f - float(j) * 0.06f));
        frameRect(img, 31, 31, 65, 65, 2, light);
        break;
    }
    case Theme::Initials: {
        std::string initials;
        bool start = true;
        for (char c : title) {
            if (std::isalnum(static_cast<unsigned char>(c)) && start && initials.size() < 2)
                initials.push_back(char(std::toupper(static_cast<unsigned char>(c))));
            start = c == ' ';
        }
        if (initials.empty()) initials.push_back('?');
        Mask m = textMask("DejaVuSans-Bold.ttf", initials, 46, 84);
        drawLettering(img, m, 64 - m.width / 2, 64 - m.height / 2, themedChrome(t));
        break;
    }
    }
}

void gameInfoPicture(const std::filesystem::path& out, const std::string& folder, const std::string& title) {
    const Theme t = themeFor(folder);
    Image img(128, 128);
    plasma(img, {0, 0, 128, 128}, {hsv(t.hue, 0.9f, 0.2f), hsv(t.accentHue, 0.9f, 0.5f), hsv(t.hue, 0.9f, 0.2f)}, 1.7f, 0.6f);
    // A round badge with a bright rim.
    fillShape(img, 0, 0, 128, 128, 4, hsv(t.hue, 0.8f, 0.10f), [](float x, float y) {
        return (x - 64) * (x - 64) + (y - 64) * (y - 64) < 58 * 58;
    });
    ellipseRing(img, 64, 64, 58, 58, 0, 3, hsv(t.accentHue, 0.6f, 1.0f));
    ellipseRing(img, 64, 64, 53, 53, 0, 1, hsv(t.hue, 0.7f, 0.7f));
    emblem(img, t, title);
    writeJpeg(out / "gameinfo.jpg", img, 92);
}

void starPicture(const std::filesystem::path& out, const std::string& folder) {
    const Theme t = themeFor(folder);
    Image img(128, 128);
    plasma(img, {0, 0, 128, 128}, {hsv(t.hue, 0.9f, 0.2f), hsv(t.accentHue, 0.9f, 0.5f), hsv(t.hue, 0.9f, 0.2f)}, 0.4f, 0.6f);
    fillShape(img, 0, 0, 128, 128, 4, hsv(t.accentHue, 0.8f, 1.0f), [](float x, float y) {
        return pointInPolygon(starPolygon(64, 67, 50), x, y);
    });
    writePng(out, img);
}

}  // namespace

void generateCategoryArt(const std::filesystem::path& outDir, const std::string& folder, const std::string& title) {
    infoPicture(outDir, folder, title);
    gameInfoPicture(outDir, folder, title);
}

void generateStarPicture(const std::filesystem::path& outDir, const std::string& folder, const std::string& name) {
    starPicture(outDir / name, folder);
}
