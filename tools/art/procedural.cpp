#include "procedural.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
}

void VerticalGradient(Image& img, const std::vector<Colour>& stops) {
    for (int y = 0; y < img.height; ++y) {
        Colour c = Gradient(stops, float(y) / float(img.height - 1));
        for (int x = 0; x < img.width; ++x) img.at(x, y) = c;
    }
}

void Starfield(Image& img, Rect area, uint32_t seed, int count, Colour tint) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        float x = area.x + rng.uniform() * area.w, y = area.y + rng.uniform() * area.h;
        float depth = rng.uniform();
        float bright = 0.25f + 0.75f * depth * depth;
        Colour c = Mix({1, 1, 1}, tint, rng.uniform() * 0.6f) * bright;
        int ix = int(x), iy = int(y);
        AddPixel(img, ix, iy, c);
        if (depth > 0.8f) {
            // The nearest stars get a soft cross glint.
            for (int k = 1; k <= 3; ++k) {
                Colour g = c * (0.5f / float(k));
                AddPixel(img, ix + k, iy, g), AddPixel(img, ix - k, iy, g);
                AddPixel(img, ix, iy + k, g), AddPixel(img, ix, iy - k, g);
            }
        } else if (depth > 0.5f) {
            AddPixel(img, ix + 1, iy, c * 0.35f);
        }
    }
}

void CopperBar(Image& img, float cy, float half, Colour colour, int x0, int x1, int fade) {
    if (x1 < 0) x1 = img.width;
    for (int y = int(cy - half) - 1; y <= int(cy + half) + 1; ++y) {
        if (y < 0 || y >= img.height) continue;
        float d = (y + 0.5f - cy) / half;
        if (std::abs(d) >= 1) continue;
        float shade = std::cos(d * std::numbers::pi_v<float> * 0.5f);
        Colour c = Mix(colour * shade, {1, 1, 1}, std::pow(shade, 8.0f) * 0.7f);
        float alpha = Clamp01(shade * 1.6f);
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
            float edge = fade > 0 ? Clamp01(float(std::min(x - x0, x1 - 1 - x)) / float(fade)) : 1.0f;
            BlendPixel(img, x, y, c, alpha * edge);
        }
    }
}

void CopperColumn(Image& img, float cx, float half, Colour colour, int y0, int y1) {
    if (y1 < 0) y1 = img.height;
    for (int x = int(cx - half) - 1; x <= int(cx + half) + 1; ++x) {
        if (x < 0 || x >= img.width) continue;
        float d = (x + 0.5f - cx) / half;
        if (std::abs(d) >= 1) continue;
        float shade = std::cos(d * std::numbers::pi_v<float> * 0.5f);
        Colour c = Mix(colour * shade, {1, 1, 1}, std::pow(shade, 8.0f) * 0.7f);
        float alpha = Clamp01(shade * 1.6f);
        for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y) BlendPixel(img, x, y, c, alpha);
    }
}

void Plasma(Image& img, Rect a, const std::vector<Colour>& palette, float phase, float brightness) {
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x) {
            if (!img.contains(x, y)) continue;
            float fx = float(x) / 64.0f, fy = float(y) / 64.0f;
            float v = std::sin(fx * 1.7f + phase) + std::sin(fy * 2.3f - phase * 0.7f) +
                      std::sin((fx + fy) * 1.3f + phase * 1.3f) +
                      std::sin(std::sqrt((fx - 5) * (fx - 5) + (fy - 3.5f) * (fy - 3.5f)) * 2.1f);
            float t = 0.5f + 0.5f * std::sin(v * std::numbers::pi_v<float> * 0.5f);
            img.at(x, y) = Gradient(palette, t) * brightness;
        }
}

void CheckerFloor(Image& img, Rect a, Colour ca, Colour cb, Colour fog, float scroll, float tiles) {
    const float cx = a.x + a.w * 0.5f;
    const int n = 4;
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x) {
            if (!img.contains(x, y)) continue;
            Colour sum;
            float fogSum = 0;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    float sx = x + (i + 0.5f) / n, sy = y + (j + 0.5f) / n;
                    float dy = sy - a.y + 0.5f;
                    float z = 60.0f * tiles / dy;  // distance grows towards the horizon
                    float u = (sx - cx) * z / (60.0f * tiles) * 0.9f;
                    bool odd = (int(std::floor(u)) + int(std::floor(z + scroll))) & 1;
                    sum = sum + (odd ? ca : cb);
                    fogSum += Clamp01(1.0f - dy / float(a.h) * 1.4f);
                }
            float f = fogSum / float(n * n);
            img.at(x, y) = Mix(sum * (1.0f / float(n * n)), fog, f * f);
        }
}

void SineScroller(Image& img, std::string_view text, int cx, int cy, int inkHeight, float amplitude, float wavelength,
                  float phase, const LetterStyle& style, int maxW) {
    Mask flat = TextMask("DejaVuSans-Bold.ttf", text, inkHeight, maxW);
    int pad = int(std::ceil(amplitude)) + 1;
    Mask bent = Resample(flat, flat.width, flat.height + 2 * pad, [&](float x, float y) {
        float off = amplitude * std::sin(2 * std::numbers::pi_v<float> * x / wavelength + phase);
        return std::pair{x, y - pad - off};
    }, 3);
    DrawLettering(img, bent, cx - bent.width / 2, cy - bent.height / 2, style);
}

void Vignette(Image& img, float strength) {
    const float cx = img.width * 0.5f, cy = img.height * 0.5f;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            float dx = (x + 0.5f - cx) / cx, dy = (y + 0.5f - cy) / cy;
            float d = std::sqrt(dx * dx + dy * dy) / 1.4142f;
            img.at(x, y) = img.at(x, y) * (1 - strength * d * d);
        }
}

void GlowLine(Image& img, int y, int x0, int x1, Colour colour) {
    for (int x = x0; x < x1; ++x) {
        float edge = std::min(float(x - x0), float(x1 - 1 - x)) / 40.0f;
        float k = Clamp01(edge);
        BlendPixel(img, x, y, Mix(colour, {1, 1, 1}, 0.5f), k);
        BlendPixel(img, x, y - 1, colour, 0.55f * k);
        BlendPixel(img, x, y + 1, colour, 0.55f * k);
        BlendPixel(img, x, y - 2, colour, 0.2f * k);
        BlendPixel(img, x, y + 2, colour, 0.2f * k);
    }
}

void Tunnel(Image& img, Rect a, const std::vector<Colour>& palette, float brightness) {
    const float cx = a.x + a.w * 0.5f, cy = a.y + a.h * 0.5f;
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x) {
            if (!img.contains(x, y)) continue;
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float r = std::sqrt(dx * dx + dy * dy) + 1;
            float ang = std::atan2(dy, dx) / (2 * std::numbers::pi_v<float>);
            float depth = 900.0f / r;
            bool check = (int(std::floor(depth)) + int(std::floor(ang * 16 + depth * 0.1f))) & 1;
            float t = check ? 0.8f : 0.3f;
            float fade = Clamp01(r / (0.5f * std::max(a.w, a.h)));
            img.at(x, y) = Gradient(palette, t) * (brightness * fade);
        }
}
