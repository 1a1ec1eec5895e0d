#include "raster.h"

#include <algorithm>
#include <cmath>

Colour rgb8(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

Colour rgbHex(uint32_t v) { return rgb8((v >> 16) & 255, (v >> 8) & 255, v & 255); }

Colour mix(Colour a, Colour b, float t) { return a + (b - a) * t; }

Colour hsv(float hue, float s, float v) {
    hue -= std::floor(hue);
    float h = hue * 6.0f;
    int i = int(h) % 6;
    float f = h - std::floor(h);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

Colour gradient(const std::vector<Colour>& stops, float t) {
    if (stops.size() == 1) return stops[0];
    t = clamp01(t) * float(stops.size() - 1);
    size_t i = std::min(size_t(t), stops.size() - 2);
    return mix(stops[i], stops[i + 1], t - float(i));
}

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

Image::Image(int w, int h, Colour fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}

void blendPixel(Image& img, int x, int y, Colour c, float alpha) {
    if (!img.contains(x, y) || alpha <= 0) return;
    Colour& p = img.at(x, y);
    p = mix(p, c, std::min(alpha, 1.0f));
}

void addPixel(Image& img, int x, int y, Colour c) {
    if (!img.contains(x, y)) return;
    img.at(x, y) = img.at(x, y) + c;
}

void paint(Image& img, const std::function<Colour(float, float)>& fn) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) img.at(x, y) = fn(x + 0.5f, y + 0.5f);
}

void fillRect(Image& img, int x, int y, int w, int h, Colour c) {
    for (int j = std::max(0, y); j < std::min(img.height, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(img.width, x + w); ++i) img.at(i, j) = c;
}

void darkenRect(Image& img, int x, int y, int w, int h, float amount) {
    for (int j = std::max(0, y); j < std::min(img.height, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(img.width, x + w); ++i)
            img.at(i, j) = img.at(i, j) * (1 - amount);
}

void frameRect(Image& img, int x, int y, int w, int h, int t, Colour c) {
    fillRect(img, x - t, y - t, w + 2 * t, t, c);
    fillRect(img, x - t, y + h, w + 2 * t, t, c);
    fillRect(img, x - t, y, t, h, c);
    fillRect(img, x + w, y, t, h, c);
}

void drawPanel(Image& img, int x, int y, int w, int h, Colour rim, float bodyDarkness) {
    // Soft shadow around the panel, fading over eight pixels.
    for (int j = y - 8; j < y + h + 8; ++j)
        for (int i = x - 8; i < x + w + 8; ++i) {
            if (!img.contains(i, j)) continue;
            int dx = std::max({x - i, i - (x + w - 1), 0});
            int dy = std::max({y - j, j - (y + h - 1), 0});
            if (dx == 0 && dy == 0) continue;
            float d = std::sqrt(float(dx * dx + dy * dy));
            float k = 0.6f * (1 - clamp01(d / 8.0f));
            img.at(i, j) = img.at(i, j) * (1 - k);
        }
    darkenRect(img, x, y, w, h, bodyDarkness);
    frameRect(img, x, y, w, h, 1, rim);
    frameRect(img, x - 1, y - 1, w + 2, h + 2, 1, rim * 0.45f);
}

void fillShape(Image& img, int x0, int y0, int x1, int y1, int n, Colour c,
               const std::function<bool(float, float)>& inside) {
    x0 = std::max(0, x0), y0 = std::max(0, y0);
    x1 = std::min(img.width, x1), y1 = std::min(img.height, y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                    if (inside(x + (i + 0.5f) / n, y + (j + 0.5f) / n)) ++hits;
            if (hits) blendPixel(img, x, y, c, float(hits) / float(n * n));
        }
}

bool pointInPolygon(const std::vector<std::pair<float, float>>& poly, float x, float y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        auto [xi, yi] = poly[i];
        auto [xj, yj] = poly[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

std::vector<std::pair<float, float>> starPolygon(float cx, float cy, float r, float rotation, int points,
                                                 float innerRatio) {
    std::vector<std::pair<float, float>> poly;
    const float pi = 3.14159265358979f;
    for (int k = 0; k < points * 2; ++k) {
        float a = rotation + k * pi / points;
        float rad = (k % 2 == 0) ? r : r * innerRatio;
        poly.push_back({cx + rad * std::sin(a), cy - rad * std::cos(a)});
    }
    return poly;
}

uint32_t Rng::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

float Rng::uniform() { return float(next() >> 8) / 16777216.0f; }

float Rng::signedUnit() { return uniform() * 2 - 1; }

int Rng::below(int n) { return int(next() % uint32_t(n)); }

uint8_t toByte(float v) { return uint8_t(std::lround(clamp01(v) * 255.0f)); }

void drawLine(Image& img, float x0, float y0, float x1, float y1, float width, Colour c) {
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    float hw = width * 0.5f;
    int bx0 = int(std::floor(std::min(x0, x1) - hw - 1)), by0 = int(std::floor(std::min(y0, y1) - hw - 1));
    int bx1 = int(std::ceil(std::max(x0, x1) + hw + 1)), by1 = int(std::ceil(std::max(y0, y1) + hw + 1));
    fillShape(img, bx0, by0, bx1, by1, 4, c, [=](float x, float y) {
        float t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
        float px = x0 + t * dx - x, py = y0 + t * dy - y;
        return px * px + py * py <= hw * hw;
    });
}

void drawBall(Image& img, float cx, float cy, float r, Colour c) {
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
            float cov = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) {
                    float sx = x + (i + 0.5f) / 4 - cx, sy = y + (j + 0.5f) / 4 - cy;
                    if (sx * sx + sy * sy <= r * r) cov += 1.0f / 16;
                }
            if (cov <= 0) continue;
            float nx = (x + 0.5f - cx) / r, ny = (y + 0.5f - cy) / r;
            float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
            float light = std::max(0.0f, -0.45f * nx - 0.55f * ny + 0.7f * nz);
            float spec = std::pow(light, 24.0f);
            Colour shade = mix(c * (0.15f + 0.85f * light), {1, 1, 1}, spec);
            blendPixel(img, x, y, shade, cov);
        }
}

bool insideRoundRect(float x, float y, float rx, float ry, float rw, float rh, float radius) {
    float cx = std::clamp(x, rx + radius, rx + rw - radius), cy = std::clamp(y, ry + radius, ry + rh - radius);
    float dx = x - cx, dy = y - cy;
    return x >= rx && x <= rx + rw && y >= ry && y <= ry + rh && dx * dx + dy * dy <= radius * radius;
}
