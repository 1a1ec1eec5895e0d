#include "procedural.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;
}

void verticalGradient(Image& img, const std::vector<Colour>& stops) {
    for (int y = 0; y < img.height; ++y) {
        Colour c = gradient(stops, float(y) / float(img.height - 1));
        for (int x = 0; x < img.width; ++x) img.at(x, y) = c;
    }
}

void starfield(Image& img, Rect area, uint32_t seed, int count, Colour tint) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        float x = area.x + rng.uniform() * area.w, y = area.y + rng.uniform() * area.h;
        float depth = rng.uniform();
        float bright = 0.25f + 0.75f * depth * depth;
        Colour c = mix({1, 1, 1}, tint, rng.uniform() * 0.6f) * bright;
        int ix = int(x), iy = int(y);
        addPixel(img, ix, iy, c);
        if (depth > 0.8f) {
            // The nearest stars get a soft cross glint.
            for (int k = 1; k <= 3; ++k) {
                Colour g = c * (0.5f / float(k));
                addPixel(img, ix + k, iy, g), addPixel(img, ix - k, iy, g);
                addPixel(img, ix, iy + k, g), addPixel(img, ix, iy - k, g);
            }
        } else if (depth > 0.5f) {
            addPixel(img, ix + 1, iy, c * 0.35f);
        }
    }
}

void copperBar(Image& img, float cy, float half, Colour colour, int x0, int x1, int fade) {
    if (x1 < 0) x1 = img.width;
    for (int y = int(cy - half) - 1; y <= int(cy + half) + 1; ++y) {
        if (y < 0 || y >= img.height) continue;
        float d = (y + 0.5f - cy) / half;
        if (std::abs(d) >= 1) continue;
        float shade = std::cos(d * kPi * 0.5f);
        Colour c = mix(colour * shade, {1, 1, 1}, std::pow(shade, 8.0f) * 0.7f);
        float alpha = clamp01(shade * 1.6f);
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
            float edge = fade > 0 ? clamp01(float(std::min(x - x0, x1 - 1 - x)) / float(fade)) : 1.0f;
            blendPixel(img, x, y, c, alpha * edge);
        }
    }
}

void copperColumn(Image& img, float cx, float half, Colour colour, int y0, int y1) {
    if (y1 < 0) y1 = img.height;
    for (int x = int(cx - half) - 1; x <= int(cx + half) + 1; ++x) {
        if (x < 0 || x >= img.width) continue;
        float d = (x + 0.5f - cx) / half;
        if (std::abs(d) >= 1) continue;
        float shade = std::cos(d * kPi * 0.5f);
        Colour c = mix(colour * shade, {1, 1, 1}, std::pow(shade, 8.0f) * 0.7f);
        float alpha = clamp01(shade * 1.6f);
        for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y) blendPixel(img, x, y, c, alpha);
    }
}

void plasma(Image& img, Rect a, const std::vector<Colour>& palette, float phase, float brightness) {
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x) {
            if (!img.contains(x, y)) continue;
            float fx = float(x) / 64.0f, fy = float(y) / 64.0f;
            float v = std::sin(fx * 1.7f + phase) + std::sin(fy * 2.3f - phase * 0.7f) +
                      std::sin((fx + fy) * 1.3f + phase * 1.3f) +
                      std::sin(std::sqrt((fx - 5) * (fx - 5) + (fy - 3.5f) * (fy - 3.5f)) * 2.1f);
            float t = 0.5f + 0.5f * std::sin(v * kPi * 0.5f);
            img.at(x, y) = gradient(palette, t) * brightness;
        }
}

void checkerFloor(Image& img, Rect a, Colour ca, Colour cb, Colour fog, float scroll, float tiles) {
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
                    fogSum += clamp01(1.0f - dy / float(a.h) * 1.4f);
                }
            float f = fogSum / float(n * n);
            img.at(x, y) = mix(sum * (1.0f / float(n * n)), fog, f * f);
        }
}

void sineScroller(Image& img, std::string_view text, int cx, int cy, int inkHeight, float amplitude, float wavelength,
                  float phase, const LetterStyle& style, int maxW) {
    Mask flat = textMask("DejaVuSans-Bold.ttf", text, inkHeight, maxW);
    int pad = int(std::ceil(amplitude)) + 1;
    Mask bent = resample(flat, flat.width, flat.height + 2 * pad, [&](float x, float y) {
        float off = amplitude * std::sin(2 * kPi * x / wavelength + phase);
        return std::pair{x, y - pad - off};
    }, 3);
    drawLettering(img, bent, cx - bent.width / 2, cy - bent.height / 2, style);
}

void vignette(Image& img, float strength) {
    const float cx = img.width * 0.5f, cy = img.height * 0.5f;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            float dx = (x + 0.5f - cx) / cx, dy = (y + 0.5f - cy) / cy;
            float d = std::sqrt(dx * dx + dy * dy) / 1.4142f;
            img.at(x, y) = img.at(x, y) * (1 - strength * d * d);
        }
}

void glowLine(Image& img, int y, int x0, int x1, Colour colour) {
    for (int x = x0; x < x1; ++x) {
        float edge = std::min(float(x - x0), float(x1 - 1 - x)) / 40.0f;
        float k = clamp01(edge);
        blendPixel(img, x, y, mix(colour, {1, 1, 1}, 0.5f), k);
        blendPixel(img, x, y - 1, colour, 0.55f * k);
        blendPixel(img, x, y + 1, colour, 0.55f * k);
        blendPixel(img, x, y - 2, colour, 0.2f * k);
        blendPixel(img, x, y + 2, colour, 0.2f * k);
    }
}

void tunnel(Image& img, Rect a, const std::vector<Colour>& palette, float brightness) {
    const float cx = a.x + a.w * 0.5f, cy = a.y + a.h * 0.5f;
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x) {
            if (!img.contains(x, y)) continue;
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float r = std::sqrt(dx * dx + dy * dy) + 1;
            float ang = std::atan2(dy, dx) / (2 * kPi);
            float depth = 900.0f / r;
            bool check = (int(std::floor(depth)) + int(std::floor(ang * 16 + depth * 0.1f))) & 1;
            float t = check ? 0.8f : 0.3f;
            float fade = clamp01(r / (0.5f * std::max(a.w, a.h)));
            img.at(x, y) = gradient(palette, t) * (brightness * fade);
        }
}
