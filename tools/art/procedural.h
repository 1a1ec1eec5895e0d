// Demo-scene backdrops: starfields, copper bars, plasma, checkerboard floors,
// sine scrollers caught in mid-wave.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "lettering.h"
#include "raster.h"

struct Rect {
    int x, y, w, h;
};

// Vertical gradient over the whole picture (top to bottom).
void verticalGradient(Image& img, const std::vector<Colour>& stops);

// Stars in a rectangle: count points of varying brightness, the brightest with glints.
void starfield(Image& img, Rect area, uint32_t seed, int count, Colour tint);

// One copper bar: a horizontal band, bright in the middle, from y - half to y + half,
// between columns x0 and x1 (x1 -1: the right edge), fading in over `fade` pixels at both ends.
void copperBar(Image& img, float centreY, float half, Colour colour, int x0 = 0, int x1 = -1, int fade = 0);
// A vertical raster bar.
void copperColumn(Image& img, float centreX, float half, Colour colour, int y0 = 0, int y1 = -1);

// Classic plasma in a rectangle, palette gradient, darkness 0..1 scales it down.
void plasma(Image& img, Rect area, const std::vector<Colour>& palette, float phase, float brightness);

// Perspective checkerboard floor from the horizon row down to the bottom of area.
void checkerFloor(Image& img, Rect area, Colour a, Colour b, Colour fog, float scroll, float tiles = 1.0f);

// Text bent along a sine wave, centred horizontally on cx with its middle on cy.
void sineScroller(Image& img, std::string_view text, int cx, int cy, int inkHeight, float amplitude,
                  float wavelength, float phase, const LetterStyle& style, int maxW = 10000);

// Darkens the picture towards its corners.
void vignette(Image& img, float strength);

// A thin glowing horizontal line (a "laser" divider).
void glowLine(Image& img, int y, int x0, int x1, Colour colour);

// Concentric rings / a tunnel effect inside a rectangle.
void tunnel(Image& img, Rect area, const std::vector<Colour>& palette, float brightness);
