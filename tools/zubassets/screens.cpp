// The five 640x480 backgrounds of the interface. The places where the game
// prints text or copies pictures (its screen layout) stay dark; everything
// else is decoration.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "game/question_pool.h"
#include "game/screen_layout.h"
#include "generators.h"
#include "image_io.h"
#include "lettering.h"
#include "procedural.h"

namespace {

constexpr int W = screenWidth, H = screenHeight;

const char* bold = "DejaVuSans-Bold.ttf";

LetterStyle ChromeStyle() {
    LetterStyle s;
    s.fill = {Rgb8(40, 70, 160), Rgb8(120, 190, 255), Rgb8(240, 250, 255), Rgb8(255, 255, 255), Rgb8(90, 40, 20),
              Rgb8(200, 110, 40), Rgb8(255, 210, 120)};
    s.outline = Rgb8(8, 6, 30);
    s.outlineWidth = 3;
    s.shadow = Rgb8(0, 0, 0);
    s.shadowAlpha = 0.8f;
    s.shadowDx = 6, s.shadowDy = 7;
    s.glow = Rgb8(200, 40, 255);
    s.glowAlpha = 0.55f;
    s.glowRadius = 6;
    return s;
}

LetterStyle GoldStyle(float outline = 2) {
    LetterStyle s;
    s.fill = {Rgb8(255, 255, 230), Rgb8(255, 220, 120), Rgb8(230, 130, 30), Rgb8(255, 200, 90)};
    s.outline = Rgb8(30, 10, 0);
    s.outlineWidth = outline;
    s.shadow = Rgb8(0, 0, 0);
    s.shadowAlpha = 0.7f;
    s.shadowDx = 3, s.shadowDy = 3;
    return s;
}

LetterStyle NeonStyle(Colour c) {
    LetterStyle s;
    s.fill = {Mix(c, {1, 1, 1}, 0.75f), Mix(c, {1, 1, 1}, 0.3f), c};
    s.outline = c * 0.25f;
    s.outlineWidth = 1.5f;
    s.glow = c;
    s.glowAlpha = 0.6f;
    s.glowRadius = 4;
    return s;
}

// A place of the game's layout grown by `by` pixels on every side.
Rect Around(const ScreenRect& r, int by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// A panel framing a place of the layout, `by` pixels around it.
void PanelAround(Image& img, const ScreenRect& r, int by, Colour rim, float bodyDarkness) {
    const Rect p = Around(r, by);
    DrawPanel(img, p.x, p.y, p.w, p.h, rim, bodyDarkness);
}

// Plain black where the game copies a picture or prints.
void BlackOut(Image& img, const ScreenRect& r) { FillRect(img, r.x, r.y, r.width, r.height, {}); }

// Black with soft edges of `soft` pixels: where the game prints its own text.
void ClearArea(Image& img, Rect r, int soft) {
    for (int y = r.y - soft; y < r.y + r.h + soft; ++y)
        for (int x = r.x - soft; x < r.x + r.w + soft; ++x) {
            if (!img.contains(x, y)) continue;
            int dx = std::max({r.x - x, x - (r.x + r.w - 1), 0});
            int dy = std::max({r.y - y, y - (r.y + r.h - 1), 0});
            float d = std::sqrt(float(dx * dx + dy * dy));
            float k = soft > 0 ? 1 - Clamp01(d / float(soft)) : (d == 0 ? 1.0f : 0.0f);
            img.at(x, y) = img.at(x, y) * (1 - k * k * (3 - 2 * k));
        }
}

// A sunset sun with the classic horizontal cuts, its lower part hidden below the horizon.
void StripedSun(Image& img, float cx, float cy, float r, int horizon) {
    // A warm haze around the sun.
    for (int y = int(cy - 2 * r); y < horizon; ++y)
        for (int x = int(cx - 2 * r); x < int(cx + 2 * r); ++x) {
            float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r;
            if (d > 1) BlendPixel(img, x, y, Rgb8(255, 60, 140), 0.35f * Clamp01(2 - d) * Clamp01(2 - d));
        }
    for (int y = int(cy - r); y < horizon; ++y) {
        float t = (y - (cy - r)) / (2 * r);
        Colour c = Gradient({Rgb8(255, 240, 120), Rgb8(255, 150, 60), Rgb8(255, 40, 120), Rgb8(160, 0, 160)}, t);
        // Cuts get thicker towards the bottom.
        float band = std::fmod(float(horizon - y), 11.0f);
        float cut = 8.0f * Clamp01((t - 0.3f) * 1.6f);
        if (band < cut) continue;
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
            float cov = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) {
                    float dx = x + (i + 0.5f) / 4 - cx, dy = y + (j + 0.5f) / 4 - cy;
                    if (dx * dx + dy * dy < r * r) cov += 1.0f / 16;
                }
            BlendPixel(img, x, y, c, cov);
        }
    }
}

Image StartScreen() {
    Image img(W, H);
    VerticalGradient(img, {Rgb8(2, 2, 14), Rgb8(10, 4, 34), Rgb8(40, 6, 60), Rgb8(90, 10, 80)});
    Starfield(img, {0, 0, W, 330}, 0x5EED01, 420, Rgb8(150, 180, 255));
    // Copper bars behind the logo.
    const Colour bars[] = {Rgb8(255, 40, 40), Rgb8(255, 150, 0), Rgb8(255, 240, 40), Rgb8(40, 220, 90),
                           Rgb8(40, 140, 255), Rgb8(170, 60, 255)};
    for (int i = 0; i < 6; ++i) {
        float y = 40 + i * 22 + 6 * std::sin(i * 1.3f);
        CopperBar(img, y, 9, bars[i] * 0.75f);
    }
    StripedSun(img, 320, 318, 92, 330);
    CheckerFloor(img, {0, 330, W, 150}, Rgb8(255, 40, 200) * 0.85f, Rgb8(20, 0, 50), Rgb8(90, 10, 80), 0.35f);
    GlowLine(img, 330, 0, W, Rgb8(255, 80, 220));

    Mask logo = TextMask(bold, "ZUB", 118);
    DrawLettering(img, logo, 320 - logo.width / 2, 22, ChromeStyle());
    DrawTextCentred(img, bold, "THE ULTIMATE SCENE GAME", 320, 154, 17, 600, GoldStyle());
    DrawTextCentred(img, bold, "0.1UC", 320 + logo.width / 2 + 40, 120, 14, 200, NeonStyle(Rgb8(0, 230, 255)));

    // The game prints "Loading..." and then the prompt on a black box.
    const ScreenRect prompt = pressEnterLine;
    ClearArea(img, {prompt.x - 14, prompt.y - 10, prompt.width + 28, prompt.height + 20}, 14);
    GlowLine(img, prompt.y - 14, prompt.x - 10, prompt.x + prompt.width + 10, Rgb8(0, 200, 255));
    GlowLine(img, prompt.y + prompt.height + 14, prompt.x - 10, prompt.x + prompt.width + 10, Rgb8(0, 200, 255));

    LetterStyle rainbow = NeonStyle(Rgb8(255, 60, 200));
    rainbow.fill = {Rgb8(255, 255, 255), Rgb8(120, 255, 255), Rgb8(40, 160, 255)};
    rainbow.glow = Rgb8(0, 120, 255);
    SineScroller(img, "GREETINGS TO ALL SCENERS AROUND THE WORLD", 320, 275, 20, 9, 210, 0.6f, rainbow, 600);
    Vignette(img, 0.35f);
    return img;
}

// A keyboard key cap with a label, for the hints.
void KeyCap(Image& img, int x, int y, int w, int h, std::string_view label, Colour tint) {
    FillShape(img, x + 2, y + 3, x + w + 4, y + h + 5, 4, {0, 0, 0}, [=](float px, float py) {
        return InsideRoundRect(px, py, float(x + 3), float(y + 4), float(w), float(h), 5);
    });
    FillShape(img, x, y, x + w + 1, y + h + 1, 4, tint * 0.55f, [=](float px, float py) {
        return InsideRoundRect(px, py, float(x), float(y), float(w), float(h), 5);
    });
    FillShape(img, x + 2, y + 2, x + w - 1, y + h - 3, 4, Mix(tint, {1, 1, 1}, 0.2f) * 0.85f, [=](float px, float py) {
        return InsideRoundRect(px, py, float(x + 2), float(y + 2), float(w - 4), float(h - 7), 4);
    });
    LetterStyle s;
    s.fill = {Rgb8(20, 20, 40)};
    Mask m = TextMask("DejaVuSans-Bold.ttf", label, h / 2 - 1, w - 8);
    DrawLettering(img, m, x + w / 2 - m.width / 2, y + (h - 5) / 2 - m.height / 2, s);
}

// A wireframe cube with shaded balls at its corners, rotated by (ax, ay).
void VectorCube(Image& img, float cx, float cy, float size, float ax, float ay, Colour edge, Colour ball) {
    struct P { float x, y, z; };
    P v[8];
    for (int i = 0; i < 8; ++i) {
        P p{(i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f};
        float x = p.x * std::cos(ay) + p.z * std::sin(ay), z = -p.x * std::sin(ay) + p.z * std::cos(ay);
        float y = p.y * std::cos(ax) - z * std::sin(ax);
        z = p.y * std::sin(ax) + z * std::cos(ax);
        float k = 3.2f / (z + 4.5f);
        v[i] = {cx + x * size * k, cy + y * size * k, z};
    }
    for (int a = 0; a < 8; ++a)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(a & bit)) {
                int b = a | bit;
                float depth = 0.5f - 0.25f * (v[a].z + v[b].z) * 0.5f;
                DrawLine(img, v[a].x, v[a].y, v[b].x, v[b].y, 2.0f, edge * (0.4f + 0.6f * depth));
            }
    int order[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    std::sort(order, order + 8, [&](int a, int b) { return v[a].z > v[b].z; });
    for (int i : order) DrawBall(img, v[i].x, v[i].y, size * 0.16f * 3.2f / (v[i].z + 4.5f), ball);
}

Image MenuScreen() {
    Image img(W, H);
    Plasma(img, {0, 0, W, H}, {Rgb8(10, 0, 40), Rgb8(60, 0, 90), Rgb8(0, 40, 120), Rgb8(0, 90, 140), Rgb8(10, 0, 40)}, 0.8f, 0.55f);
    Starfield(img, {0, 0, W, H}, 0x3E1, 160, Rgb8(200, 200, 255));
    // The menu panel the cursor moves over.
    DrawPanel(img, 84, 84, 330, 244, Rgb8(120, 200, 255), 0.82f);
    Mask logo = TextMask(bold, "ZUB", 46);
    DrawLettering(img, logo, 320 - logo.width / 2, 18, ChromeStyle());
    GlowLine(img, 76, 40, 600, Rgb8(255, 80, 220));

    // Labels beside the cursor places, centred on the cursor's middle line.
    const char* labels[menuItemCount] = {"NEW GAME", "CATEGORIES", "HIGH SCORES", "QUIT"};
    for (int i = 0; i < menuItemCount; ++i) {
        Mask m = TextMask(bold, labels[i], 24, 250);
        DrawLettering(img, m, 152, cursorY[i] + cursorSize / 2 - 12, GoldStyle());
    }
    VectorCube(img, 515, 205, 62, 0.55f, 0.62f, Rgb8(120, 220, 255), Rgb8(255, 70, 180));

    // Copper bars and a frozen scroller at the bottom.
    for (int i = 0; i < 5; ++i) CopperBar(img, 356 + i * 11, 5, Hsv(0.55f + i * 0.08f, 0.9f, 0.8f));
    CheckerFloor(img, {0, 400, W, 80}, Rgb8(0, 160, 255) * 0.8f, Rgb8(0, 10, 40), Rgb8(30, 0, 70), 0.2f, 0.6f);
    GlowLine(img, 400, 0, W, Rgb8(0, 200, 255));
    LetterStyle hint = NeonStyle(Rgb8(255, 120, 40));
    hint.fill = {Rgb8(255, 255, 255), Rgb8(255, 210, 120)};
    SineScroller(img, "UP AND DOWN TO MOVE   -   ENTER TO SELECT", 320, 434, 15, 6, 160, 1.2f, hint, 560);
    Vignette(img, 0.3f);
    return img;
}

Image CategoryScreen() {
    Image img(W, H);
    Tunnel(img, {0, 0, W, H}, {Rgb8(0, 20, 10), Rgb8(0, 120, 90), Rgb8(40, 220, 140)}, 0.42f);
    Starfield(img, {0, 0, W, H}, 0xCA7, 120, Rgb8(180, 255, 220));
    DrawPanel(img, 40, 24, 560, 82, Rgb8(120, 255, 200), 0.55f);
    Mask title = TextMask(bold, "CHOOSE A CATEGORY", 40, 520);
    DrawLettering(img, title, 320 - title.width / 2, 44, ChromeStyle());

    for (int i = 0; i < 4; ++i) CopperBar(img, 150 + i * 18, 7, Hsv(0.35f + i * 0.07f, 0.85f, 0.7f));
    // The category's own info picture goes here.
    const ScreenRect info = categoryInfoBox;
    PanelAround(img, info, 6, Rgb8(120, 255, 200), 0.9f);
    BlackOut(img, info);
    FrameRect(img, info.x, info.y, info.width, info.height, 2, Rgb8(255, 255, 255) * 0.8f);

    // Key hints.
    DrawPanel(img, 70, 372, 500, 76, Rgb8(120, 255, 200), 0.75f);
    const Colour key = Rgb8(210, 230, 255);
    KeyCap(img, 92, 385, 40, 36, "\xE2\x86\x91", key);   // up arrow
    KeyCap(img, 138, 385, 40, 36, "\xE2\x86\x93", key);  // down arrow
    LetterStyle label = GoldStyle(1.5f);
    Mask browse = TextMask(bold, "BROWSE", 18);
    DrawLettering(img, browse, 190, 394, label);
    KeyCap(img, 352, 385, 78, 36, "ENTER", key);
    Mask choose = TextMask(bold, "CHOOSE", 18);
    DrawLettering(img, choose, 442, 394, label);
    Vignette(img, 0.3f);
    return img;
}

Image HighScoreScreen() {
    Image img(W, H);
    VerticalGradient(img, {Rgb8(6, 0, 20), Rgb8(20, 0, 40), Rgb8(6, 0, 18)});
    Starfield(img, {0, 0, W, H}, 0x41C, 260, Rgb8(255, 200, 255));
    for (int i = 0; i < 3; ++i) {
        CopperColumn(img, 24 + i * 0.0f, 12, Hsv(0.83f + i * 0.05f, 0.8f, 0.75f), 0, H);
        CopperColumn(img, 616, 12, Hsv(0.83f + i * 0.05f, 0.8f, 0.75f), 0, H);
    }
    Mask title = TextMask(bold, "HIGH SCORES", 46, 520);
    DrawLettering(img, title, 320 - title.width / 2, 22, ChromeStyle());
    // Names, score and the table are printed inside highScoreBox.
    const ScreenRect table = highScoreBox;
    DrawPanel(img, table.x - 8, table.y - 6, table.width + 16, table.height + 15, Rgb8(255, 120, 230), 0.93f);
    for (int i = 0; i < 6; ++i) CopperBar(img, 400 + i * 8, 4, Hsv(0.9f + i * 0.03f, 0.9f, 0.85f));
    CheckerFloor(img, {0, 430, W, 50}, Rgb8(255, 60, 200) * 0.8f, Rgb8(30, 0, 40), Rgb8(60, 0, 60), 0.5f, 0.4f);
    GlowLine(img, 430, 0, W, Rgb8(255, 80, 220));
    LetterStyle hint = NeonStyle(Rgb8(255, 80, 200));
    hint.fill = {Rgb8(255, 255, 255), Rgb8(255, 190, 240)};
    SineScroller(img, "THE BEST OF THE BEST", 320, 455, 14, 5, 140, 0.4f, hint, 500);
    Vignette(img, 0.25f);
    ClearArea(img, {table.x, table.y, table.width, table.height}, 0);
    return img;
}

Image GameScreen() {
    Image img(W, H);
    Plasma(img, {0, 0, W, H}, {Rgb8(0, 6, 30), Rgb8(30, 0, 60), Rgb8(0, 50, 90), Rgb8(0, 6, 30)}, 2.4f, 0.6f);
    Starfield(img, {0, 0, W, H}, 0x6A3E, 260, Rgb8(160, 220, 255));
    const Colour rim = Rgb8(120, 200, 255);
    // Copper bars behind the logo, fading out at both ends.
    for (int i = 0; i < 5; ++i) CopperBar(img, 42 + i * 16, 6, Hsv(0.5f + i * 0.07f, 0.85f, 0.75f), 244, 470, 40);

    // The timer bar's slot, with the points of each band beside it.
    PanelAround(img, timerBarBox, 3, rim, 0.9f);
    BlackOut(img, timerBarBox);
    int bandTop = timerBarBox.y;
    for (int i = 0; i < timerBandCount; ++i) {
        Mask m = TextMask(bold, std::to_string(timerBandPoints[i]), 11);
        int mid = bandTop + timerBandHeights[i] / 2;
        DrawLettering(img, m, 15 - m.width / 2, mid - 6, GoldStyle(1));
        if (i > 0) FillRect(img, timerBarBox.x - 7, bandTop, 4, 1, rim);
        bandTop += timerBandHeights[i];
    }

    PanelAround(img, questionPictureBox, 4, rim, 0.9f);
    BlackOut(img, questionPictureBox);

    Mask logo = TextMask(bold, "ZUB", 52);
    DrawLettering(img, logo, 356 - logo.width / 2, 40, ChromeStyle());
    DrawTextCentred(img, bold, "THE ULTIMATE SCENE GAME", 356, 112, 10, 200, GoldStyle(1));

    // Score: a label above its box.
    const ScreenRect score = scoreBox;
    DrawPanel(img, score.x - 6, score.y - 31, score.width + 12, 62, rim, 0.85f);
    Mask scoreLabel = TextMask(bold, "SCORE", 14);
    DrawLettering(img, scoreLabel, score.x + 2, score.y - 23, NeonStyle(Rgb8(0, 220, 255)));
    BlackOut(img, score);

    // The question text, a key hint below it, and the answers.
    PanelAround(img, questionTextBox, 6, rim, 0.92f);
    BlackOut(img, questionTextBox);
    // The keys that answer: '1' up to the most answers a turn shows.
    Mask keys = TextMask(bold, "PRESS 1 - " + std::to_string(shownAnswers) + " TO ANSWER", 10);
    const int textBottom = questionTextBox.y + questionTextBox.height;
    DrawLettering(img, keys, questionTextBox.x + questionTextBox.width / 2 - keys.width / 2, textBottom + 20,
                  NeonStyle(Rgb8(255, 120, 200)));
    PanelAround(img, answersBox, 6, rim, 0.92f);
    BlackOut(img, answersBox);

    for (int i = 0; i < 4; ++i) CopperBar(img, 452 + i * 7, 4, Hsv(0.55f + i * 0.05f, 0.9f, 0.8f), 70, W);
    return img;
}

}  // namespace

void GenerateBackgrounds(const std::filesystem::path& outDir) {
    WriteJpeg(outDir / "start.jpg", StartScreen(), 92);
    WriteJpeg(outDir / "main.jpg", MenuScreen(), 92);
    WriteJpeg(outDir / "cat.jpg", CategoryScreen(), 92);
    WriteJpeg(outDir / "high.jpg", HighScoreScreen(), 92);
    WriteJpeg(outDir / "game.jpg", GameScreen(), 92);
}
