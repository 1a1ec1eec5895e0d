// The six interface samples, synthesized: menu move, select, typing, backspace,
// right and wrong answer.
#include <cmath>
#include <numbers>
#include <vector>

#include "audio.h"
#include "generators.h"

namespace {

std::vector<float> Silence(float seconds) { return std::vector<float>(size_t(seconds * sampleRate), 0.0f); }

// Adds a decaying tone whose frequency glides exponentially from f0 to f1.
void AddGlide(std::vector<float>& s, float start, float length, float f0, float f1, float decay, float gain,
              float (*wave)(float)) {
    size_t first = size_t(start * sampleRate), n = size_t(length * sampleRate);
    float phase = 0;
    for (size_t i = 0; i < n && first + i < s.size(); ++i) {
        float t = float(i) / sampleRate;
        float f = f0 * std::pow(f1 / f0, t / length);
        phase += f / sampleRate;
        float attack = std::min(1.0f, t * 2000.0f);
        s[first + i] += wave(phase) * gain * attack * std::exp(-t / decay);
    }
}

float Sine(float p) { return std::sin(2 * std::numbers::pi_v<float> * p); }
float Pulse25(float p) { return Square(p, 0.25f); }
float SawWave(float p) { return Saw(p); }

// A bell: a few inharmonic partials, the higher ones dying first.
void AddBell(std::vector<float>& s, float start, float f, float gain) {
    const float ratio[] = {1.0f, 2.0f, 2.76f, 5.4f};
    const float level[] = {1.0f, 0.45f, 0.35f, 0.12f};
    const float decay[] = {0.28f, 0.16f, 0.09f, 0.04f};
    for (int k = 0; k < 4; ++k) AddGlide(s, start, 0.6f, f * ratio[k], f * ratio[k], decay[k], gain * level[k], Sine);
}

void AddNoise(std::vector<float>& s, float start, float length, float decay, float gain, uint32_t seed) {
    Rng rng(seed);
    size_t first = size_t(start * sampleRate), n = size_t(length * sampleRate);
    for (size_t i = 0; i < n && first + i < s.size(); ++i)
        s[first + i] += rng.signedUnit() * gain * std::exp(-float(i) / sampleRate / decay);
}

// A quieter copy of the sound delayed by `delay` seconds, for a touch of space.
void Echo(std::vector<float>& s, float delay, float gain) {
    size_t d = size_t(delay * sampleRate);
    for (size_t i = s.size(); i-- > d;) s[i] += s[i - d] * gain;
}

void Finish(const std::filesystem::path& path, std::vector<float> s, float peak) {
    FadeEnds(s, 32, 400);
    Normalise(s, peak);
    WriteWav(path, s);
}

}  // namespace

void GenerateSounds(const std::filesystem::path& out) {
    {  // A soft rising blip.
        auto s = Silence(0.09f);
        AddGlide(s, 0, 0.09f, 660, 1320, 0.035f, 0.6f, Sine);
        AddGlide(s, 0, 0.09f, 1320, 2640, 0.02f, 0.15f, Triangle);
        Finish(out / "move.wav", s, 0.55f);
    }
    {  // Two bell strokes a fifth apart.
        auto s = Silence(0.7f);
        AddBell(s, 0.0f, 1318.5f, 0.6f);
        AddBell(s, 0.07f, 1975.5f, 0.5f);
        Echo(s, 0.12f, 0.3f);
        Finish(out / "select.wav", s, 0.6f);
    }
    {  // A typewriter-like click: a noise burst with a short high tick.
        auto s = Silence(0.045f);
        AddNoise(s, 0, 0.045f, 0.004f, 0.8f, 0x7E1);
        HighPass(s, 2500);
        AddGlide(s, 0, 0.03f, 2200, 1800, 0.006f, 0.5f, Sine);
        Finish(out / "msgtype.wav", s, 0.5f);
    }
    {  // Backspace: a lower tick that falls.
        auto s = Silence(0.07f);
        AddGlide(s, 0, 0.07f, 900, 420, 0.014f, 0.7f, Triangle);
        AddNoise(s, 0, 0.02f, 0.003f, 0.25f, 0xBAC);
        LowPass(s, 5000);
        Finish(out / "msgback.wav", s, 0.5f);
    }
    {  // Right answer: a rising major arpeggio C E G C, last note held.
        auto s = Silence(0.75f);
        const float notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) {
            float f = NoteFrequency(notes[i]);
            float len = i == 3 ? 0.45f : 0.2f;
            AddGlide(s, i * 0.075f, len, f, f, i == 3 ? 0.16f : 0.07f, 0.35f, Pulse25);
            AddGlide(s, i * 0.075f, len, f * 2, f * 2, 0.05f, 0.12f, Sine);
        }
        LowPass(s, 7000);
        Echo(s, 0.11f, 0.25f);
        Finish(out / "correct.wav", s, 0.6f);
    }
    {  // Wrong answer: two detuned saws falling, with a tremolo.
        auto s = Silence(0.5f);
        AddGlide(s, 0, 0.5f, 130, 70, 0.25f, 0.5f, SawWave);
        AddGlide(s, 0, 0.5f, 138, 73, 0.25f, 0.5f, SawWave);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] *= 0.75f + 0.25f * std::sin(2 * std::numbers::pi_v<float> * 16.0f * float(i) / sampleRate);
        LowPass(s, 1800);
        Finish(out / "wrong.wav", s, 0.6f);
    }
}
