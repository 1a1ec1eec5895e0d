#include "audio.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "image_io.h"

namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF), Put16(b, v >> 16);
}
}  // namespace

void WriteWav(const std::filesystem::path& path, const std::vector<float>& samples) {
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    Put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, sampleRate);
    Put32(b, sampleRate * 2);
    Put16(b, 2);
    Put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, dataBytes);
    for (float s : samples) Put16(b, uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    WriteBytes(path, b);
}

void Normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    if (m > 0)
        for (float& v : s) v *= peak / m;
}

void LowPass(std::vector<float>& s, float cutoff) {
    float a = 1 - std::exp(-2 * std::numbers::pi_v<float> * cutoff / sampleRate), y = 0;
    for (float& v : s) v = y += a * (v - y);
}

void HighPass(std::vector<float>& s, float cutoff) {
    float a = 1 - std::exp(-2 * std::numbers::pi_v<float> * cutoff / sampleRate), low = 0;
    for (float& v : s) {
        low += a * (v - low);
        v -= low;
    }
}

void FadeEnds(std::vector<float>& s, int fadeIn, int fadeOut) {
    int n = int(s.size());
    for (int i = 0; i < std::min(fadeIn, n); ++i) s[i] *= float(i) / float(fadeIn);
    for (int i = 0; i < std::min(fadeOut, n); ++i) s[n - 1 - i] *= float(i) / float(fadeOut);
}

float NoteFrequency(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

float Saw(float p) { return 2 * (p - std::floor(p)) - 1; }

float Square(float p, float duty) { return (p - std::floor(p)) < duty ? 1.0f : -1.0f; }

float Triangle(float p) {
    float f = p - std::floor(p);
    return f < 0.5f ? 4 * f - 1 : 3 - 4 * f;
}
