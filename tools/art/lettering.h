// Text rendered through SDL2_ttf into coverage masks, and the demo-style
// lettering effects (gradient fill, outline, drop shadow, glow) built on them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "raster.h"

struct Mask {
    int width = 0;
    int height = 0;
    std::vector<float> alpha;

    Mask() = default;
    Mask(int w, int h) : width(w), height(h), alpha(size_t(w) * h, 0.0f) {}
    float& at(int x, int y) { return alpha[size_t(y) * width + x]; }
    float at(int x, int y) const { return alpha[size_t(y) * width + x]; }
    float get(int x, int y) const { return (x < 0 || y < 0 || x >= width || y >= height) ? 0.0f : at(x, y); }
    // Bilinear sample at a point in pixel coordinates (pixel centres at +0.5).
    float sample(float x, float y) const;
};

struct InkBox {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool empty() const { return right <= left || bottom <= top; }
};

struct RenderedText {
    Mask mask;
    int baseline = 0;  // row of the baseline in the mask
};

// Renders UTF-8 text at a size in pixels per em; throws when the font is missing.
// fontName: one of the DejaVu faces, e.g. "DejaVuSans-Bold.ttf" (PlatFontFile
// finds the file).
RenderedText RenderText(std::string_view fontName, int pixelsPerEm, std::string_view text);

InkBox FindInkBox(const Mask& m, float threshold = 0.02f);
Mask Crop(const Mask& m, const InkBox& box, int margin = 0);

// Resamples src into an out-w x out-h mask: output point (x, y) reads src at
// map(x, y); each output pixel averages ss x ss sub-samples.
Mask Resample(const Mask& src, int outW, int outH, const std::function<std::pair<float, float>(float, float)>& map,
              int ss = 4);
// Scales src to exactly w x h (area-averaged).
Mask ScaleTo(const Mask& src, int w, int h);

// Grows the coverage by radius pixels (round pen).
Mask Dilate(const Mask& m, float radius);
Mask Blur(const Mask& m, int radius);

struct LetterStyle {
    std::vector<Colour> fill{{1, 1, 1}};  // vertical gradient over the ink height, top to bottom
    Colour outline{0, 0, 0};
    float outlineWidth = 0;
    Colour shadow{0, 0, 0};
    float shadowAlpha = 0;
    int shadowDx = 0, shadowDy = 0;
    Colour glow{0, 0, 0};
    float glowAlpha = 0;
    int glowRadius = 0;
};

// Composites a target-resolution mask at (x, y) with the style.
void DrawLettering(Image& img, const Mask& m, int x, int y, const LetterStyle& style);

// Convenience: renders text with a font so that its ink is at most maxW wide
// and exactly inkHeight rows tall (capitals), returns the mask cropped to ink.
Mask TextMask(std::string_view fontName, std::string_view text, int inkHeight, int maxW = 100000);
// Draws such a text with its ink centred on column cx, its top on row top.
void DrawTextCentred(Image& img, std::string_view fontName, std::string_view text, int cx, int top, int inkHeight,
                     int maxW, const LetterStyle& style);
