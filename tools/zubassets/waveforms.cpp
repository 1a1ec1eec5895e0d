// Pictures for the music questions: waveforms traced on an oscilloscope
// screen, and notes pressed on a small two-octave keyboard.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string_view>
#include <vector>

#include "image_io.h"
#include "procedural.h"
#include "question_pictures.h"
#include "raster.h"

namespace {

constexpr int kSize = 128;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// One cycle of a waveform, phase in 0..1, output in -1..1.
float sine(float p) { return std::sin(kTwoPi * p); }
float pulse(float p, float duty) { return p - std::floor(p) < duty ? 1.0f : -1.0f; }
float sawtooth(float p) { return 2 * (p - std::floor(p)) - 1; }
float triangle(float p) {
    float f = p - std::floor(p);
    return f < 0.5f ? 4 * f - 1 : 3 - 4 * f;
}

// A trace: y in -1..1 (up is positive) for x in 0..1 across the screen.
using Trace = std::function<float(float)>;

struct Scope {
    std::vector<Trace> traces;  // one trace fills the screen; two share it, one above the other
    bool envelope = false;      // drawn as a line from the bottom, without the centre axis
};

// Two cycles across the screen, as the pulse widths need room to show.
constexpr float kCycles = 2;

float noise(float x) {
    // Sample-and-hold white noise: a new random level every two pixels.
    Rng rng(0x5EEDu + uint32_t(x * kSize / 2) * 2654435761u);
    rng.next();
    return rng.signedUnit() * 0.95f;
}

bool scopeFor(std::string_view key, Scope& s) {
    auto cycles = [](float (*wave)(float)) -> Trace { return [wave](float x) { return 0.85f * wave(x * kCycles); }; };
    auto duty = [](float d) -> Trace { return [d](float x) { return 0.85f * pulse(x * kCycles, d); }; };
    auto at = [](float cyclesAcross, float amplitude) -> Trace {
        return [=](float x) { return amplitude * sine(x * cyclesAcross); };
    };
    if (key == "sine") s.traces = {cycles(sine)};
    else if (key == "square") s.traces = {duty(0.5f)};
    else if (key == "sawtooth") s.traces = {cycles(sawtooth)};
    else if (key == "triangle") s.traces = {cycles(triangle)};
    else if (key == "noise") s.traces = {noise};
    else if (key == "pulse12") s.traces = {duty(0.125f)};
    else if (key == "pulse25") s.traces = {duty(0.25f)};
    else if (key == "pulse75") s.traces = {duty(0.75f)};
    else if (key == "octave") s.traces = {at(2, 0.8f), at(4, 0.8f)};
    else if (key == "fifth") s.traces = {at(2, 0.8f), at(3, 0.8f)};
    else if (key == "antiphase") s.traces = {at(2, 0.8f), [](float x) { return -0.8f * sine(x * 2); }};
    else if (key == "louder") s.traces = {at(2, 0.35f), at(2, 0.9f)};
    else if (key == "beats")
        s.traces = {[](float x) { return 0.45f * (sine(x * 15) + sine(x * 17)); }};
    else if (key == "decay")
        s.traces = {[](float x) { return 0.9f * std::exp(-3.5f * x) * sine(x * 8); }};
    else if (key == "clipped")
        s.traces = {[](float x) { return std::clamp(1.6f * sine(x * kCycles), -0.6f, 0.6f); }};
    else if (key == "tremolo")
        s.traces = {[](float x) { return (0.55f + 0.35f * sine(x * 2)) * sine(x * 14); }};
    else if (key == "vibrato")
        s.traces = {[](float x) { return 0.8f * sine(x * 8 + 0.5f * std::sin(kTwoPi * x * 2)); }};
    else if (key == "adsr") {
        s.envelope = true;
        s.traces = {[](float x) {
            // Attack, decay to the sustain level, hold, release.
            float level = x < 0.15f   ? x / 0.15f
                          : x < 0.3f  ? 1 - 0.45f * (x - 0.15f) / 0.15f
                          : x < 0.7f  ? 0.55f
                          : x < 0.95f ? 0.55f * (1 - (x - 0.7f) / 0.25f)
                                      : 0.0f;
            return level * 1.7f - 0.85f;
        }};
    } else {
        return false;
    }
    return true;
}

void drawTrace(Image& img, const Trace& trace, float top, float height, float left, float width, Colour colour) {
    const int steps = 512;
    auto point = [&](int i) {
        float u = float(i) / steps;
        return std::pair<float, float>{left + u * width, top + height * 0.5f * (1 - trace(u))};
    };
    // A wide dim pass for the phosphor glow, then the sharp line.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < steps; ++i) {
            auto [x0, y0] = point(i);
            auto [x1, y1] = point(i + 1);
            drawLine(img, x0, y0, x1, y1, pass == 0 ? 4.0f : 1.6f, pass == 0 ? colour * 0.35f : colour);
        }
}

void writeScope(const std::filesystem::path& file, const Scope& s) {
    Image img(kSize, kSize);
    paint(img, [](float x, float y) {
        float d = std::hypot(x - 64, y - 64) / 90;
        return mix(rgb8(8, 26, 16), rgb8(1, 6, 3), clamp01(d));
    });
    const Colour grid = rgb8(22, 60, 36);
    for (int i = 8; i < kSize; i += 16) {
        fillRect(img, i, 4, 1, kSize - 8, grid);
        fillRect(img, 4, i, kSize - 8, 1, grid);
    }
    const Colour colours[] = {rgb8(110, 255, 140), rgb8(255, 210, 90)};
    const float left = 6, width = kSize - 12;
    if (s.traces.size() == 1) {
        if (!s.envelope) fillRect(img, 4, kSize / 2, kSize - 8, 1, rgb8(40, 110, 64));
        drawTrace(img, s.traces[0], 14, kSize - 28, left, width, colours[0]);
    } else {
        for (size_t t = 0; t < s.traces.size(); ++t) {
            const float top = 8 + float(t) * 58;
            fillRect(img, 4, int(top + 25), kSize - 8, 1, rgb8(40, 110, 64));
            drawTrace(img, s.traces[t], top, 50, left, width, colours[t % 2]);
        }
    }
    frameRect(img, 1, 1, kSize - 2, kSize - 2, 1, rgb8(60, 90, 70));
    writePng(file, img);
}

// ---- The keyboard -------------------------------------------------------------

constexpr int kWhiteKeys = 14, kKeyWidth = 9, kKeysLeft = 1, kKeysTop = 30, kWhiteHeight = 68, kBlackHeight = 42;

// Semitone of a note name within the octave, or -1.
int pitchClass(std::string_view note) {
    static const std::pair<std::string_view, int> names[] = {
        {"c", 0}, {"cs", 1}, {"d", 2}, {"ds", 3}, {"e", 4}, {"f", 5}, {"fs", 6},
        {"g", 7}, {"gs", 8}, {"a", 9}, {"as", 10}, {"b", 11},
    };
    for (auto [name, semitone] : names)
        if (note == name) return semitone;
    return -1;
}

// The semitones (0 = the lowest C) of a rising list of notes, or empty when
// a name is unknown or the notes leave the two octaves.
std::vector<int> pressedKeys(std::string_view key) {
    std::vector<int> keys;
    size_t start = 0;
    while (start <= key.size()) {
        size_t end = std::min(key.find('-', start), key.size());
        int pc = pitchClass(key.substr(start, end - start));
        if (pc < 0) return {};
        int semitone = pc;
        while (!keys.empty() && semitone <= keys.back()) semitone += 12;
        if (semitone >= 24) return {};
        keys.push_back(semitone);
        start = end + 1;
    }
    return keys;
}

bool isBlack(int semitone) {
    const int pc = semitone % 12;
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

// Index of the white key a semitone is, or of the white key left of a black one.
int whiteIndex(int semitone) {
    static const int whiteOf[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
    return semitone / 12 * 7 + whiteOf[semitone % 12];
}

}  // namespace

bool writeWaveform(const std::filesystem::path& outDir, const std::string& key) {
    Scope s;
    if (!scopeFor(key, s)) return false;
    writeScope(outDir / ("wave_" + key + ".png"), s);
    return true;
}

bool writeKeyboard(const std::filesystem::path& outDir, const std::string& key) {
    const std::vector<int> pressed = pressedKeys(key);
    if (pressed.empty()) return false;
    auto down = [&](int semitone) { return std::find(pressed.begin(), pressed.end(), semitone) != pressed.end(); };
    const Colour press = rgb8(255, 140, 30);

    Image img(kSize, kSize);
    verticalGradient(img, {rgb8(40, 24, 60), rgb8(16, 10, 30), rgb8(6, 4, 12)});
    // The case behind the keys.
    fillRect(img, 0, kKeysTop - 6, kSize, kWhiteHeight + 12, rgb8(20, 18, 22));
    fillRect(img, 0, kKeysTop - 6, kSize, 3, rgb8(150, 30, 40));
    for (int w = 0; w < kWhiteKeys; ++w) {
        const int x = kKeysLeft + w * kKeyWidth;
        fillRect(img, x, kKeysTop, kKeyWidth - 1, kWhiteHeight, rgb8(238, 236, 226));
        fillRect(img, x, kKeysTop + kWhiteHeight - 4, kKeyWidth - 1, 4, rgb8(200, 198, 188));
    }
    for (int semitone = 0; semitone < 24; ++semitone) {
        if (isBlack(semitone) || !down(semitone)) continue;
        const int x = kKeysLeft + whiteIndex(semitone) * kKeyWidth;
        fillRect(img, x, kKeysTop, kKeyWidth - 1, kWhiteHeight, press);
    }
    for (int semitone = 0; semitone < 24; ++semitone) {
        if (!isBlack(semitone)) continue;
        const int x = kKeysLeft + (whiteIndex(semitone) + 1) * kKeyWidth - 3;
        fillRect(img, x - 1, kKeysTop, 7, kBlackHeight + 1, rgb8(10, 10, 12));
        fillRect(img, x, kKeysTop, 5, kBlackHeight, down(semitone) ? press : rgb8(34, 32, 38));
        if (!down(semitone)) fillRect(img, x + 1, kKeysTop + 2, 1, kBlackHeight - 6, rgb8(80, 78, 86));
    }
    // A dot on every pressed key, where a finger would be.
    for (int semitone : pressed) {
        const bool black = isBlack(semitone);
        const float cx = black ? float(kKeysLeft + (whiteIndex(semitone) + 1) * kKeyWidth - 0.5f)
                               : float(kKeysLeft + whiteIndex(semitone) * kKeyWidth) + (kKeyWidth - 1) / 2.0f;
        const float cy = black ? kKeysTop + kBlackHeight - 7.0f : kKeysTop + kWhiteHeight - 11.0f;
        fillShape(img, int(cx) - 4, int(cy) - 4, int(cx) + 5, int(cy) + 5, 4, rgb8(60, 20, 0),
                  [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 5.0f; });
    }
    writePng(outDir / ("keys_" + key + ".png"), img);
    return true;
}
