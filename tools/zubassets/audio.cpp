#include "audio.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "image_io.h"

namespace {

void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF), put16(b, v >> 16);
}
}  // namespace

void writeWav(const std::filesystem::path& path, const std::vector<float>& samples) {
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, kSampleRate);
    put32(b, kSampleRate * 2);
    put16(b, 2);
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataBytes);
    for (float s : samples) put16(b, uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    writeBytes(path, b);
}

void normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    if (m > 0)
        for (float& v : s) v *= peak / m;
}

void lowPass(std::vector<float>& s, float cutoff) {
    float a = 1 - std::exp(-2 * std::numbers::pi_v<float> * cutoff / kSampleRate), y = 0;
    for (float& v : s) v = y += a * (v - y);
}

void highPass(std::vector<float>& s, float cutoff) {
    float a = 1 - std::exp(-2 * std::numbers::pi_v<float> * cutoff / kSampleRate), low = 0;
    for (float& v : s) {
        low += a * (v - low);
        v -= low;
    }
}

void fadeEnds(std::vector<float>& s, int fadeIn, int fadeOut) {
    int n = int(s.size());
    for (int i = 0; i < std::min(fadeIn, n); ++i) s[i] *= float(i) / float(fadeIn);
    for (int i = 0; i < std::min(fadeOut, n); ++i) s[n - 1 - i] *= float(i) / float(fadeOut);
}

float noteFrequency(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

float saw(float p) { return 2 * (p - std::floor(p)) - 1; }

float square(float p, float duty) { return (p - std::floor(p)) < duty ? 1.0f : -1.0f; }

float triangle(float p) {
    float f = p - std::floor(p);
    return f < 0.5f ? 4 * f - 1 : 3 - 4 * f;
}
