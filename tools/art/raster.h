// Floating-point RGB canvas the generators paint on, with the few blending and
// shape helpers they share. Colours are 0..1 per channel; writers clamp.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct Colour {
    float r = 0, g = 0, b = 0;
};

inline Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Colour operator-(Colour a, Colour b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Colour operator*(Colour a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline Colour operator*(Colour a, Colour b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }

Colour rgb8(int r, int g, int b);
Colour rgbHex(uint32_t rrggbb);
Colour mix(Colour a, Colour b, float t);
// Hue in turns (0..1), saturation and value 0..1.
Colour hsv(float hue, float saturation, float value);
// Piecewise-linear gradient through evenly spaced stops, t in 0..1.
Colour gradient(const std::vector<Colour>& stops, float t);

float clamp01(float v);
float smoothstep(float edge0, float edge1, float x);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;

    Image() = default;
    Image(int w, int h, Colour fill = {});
    Colour& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    const Colour& at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Blends colour c over pixel (x, y) with coverage alpha; ignores points outside.
void blendPixel(Image& img, int x, int y, Colour c, float alpha);
void addPixel(Image& img, int x, int y, Colour c);

// Paints every pixel with fn(x + 0.5, y + 0.5) in pixel coordinates.
void paint(Image& img, const std::function<Colour(float, float)>& fn);

void fillRect(Image& img, int x, int y, int w, int h, Colour c);
// Darkens a rectangle towards black: amount 1 makes it black.
void darkenRect(Image& img, int x, int y, int w, int h, float amount);
// A soft shadowed panel: a dark translucent body with a one-pixel light rim.
void drawPanel(Image& img, int x, int y, int w, int h, Colour rim, float bodyDarkness);
// Rectangle outline of the given thickness, drawn just outside (x, y, w, h).
void frameRect(Image& img, int x, int y, int w, int h, int thickness, Colour c);

// Coverage of an anti-aliased shape given as an inside test on a point, by
// sampling n*n points in every pixel of the rectangle; c is blended in.
void fillShape(Image& img, int x0, int y0, int x1, int y1, int n, Colour c,
               const std::function<bool(float, float)>& inside);

bool pointInPolygon(const std::vector<std::pair<float, float>>& poly, float x, float y);
// Points of a regular five-pointed star with centre (cx, cy), outer radius r,
// first point at angle rotation (radians, 0 = straight up).
std::vector<std::pair<float, float>> starPolygon(float cx, float cy, float r, float rotation = 0,
                                                 int points = 5, float innerRatio = 0.381966f);

// Small deterministic random generator for art and noise (xorshift32).
struct Rng {
    uint32_t state;
    explicit Rng(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    uint32_t next();
    float uniform();          // 0 <= v < 1
    float signedUnit();       // -1 <= v < 1
    int below(int n);         // 0 <= v < n
};

// 8-bit conversion with rounding; used by every writer.
uint8_t toByte(float v);

// Anti-aliased line segment of the given width.
void drawLine(Image& img, float x0, float y0, float x1, float y1, float width, Colour c);
// Shaded ball (a "vector ball") with a highlight towards the top left.
void drawBall(Image& img, float cx, float cy, float r, Colour c);
// Inside test of a rectangle with rounded corners of the given radius.
bool insideRoundRect(float x, float y, float rx, float ry, float rw, float rh, float radius);
