// The pixel format, the two row orders and the copies onto the virtual screen.
//
// A Pixel is 0x00RRGGBB (in memory: blue, green, red, spare). Pixel arrays are
// width x height values with no header. Loaded pictures and text targets are
// top-down (first row = top line); the virtual screen and the pictures kept
// for copying onto it are screen order (first row = bottom line).
//
// The screen helpers take the 640 x 480 screen-order array and positions in
// screen coordinates (x from the left, y from the top). Every one of them
// clips to the screen and writes nothing for an empty rectangle.
#pragma once

#include <cstdint>

#include "base/screen_size.h"

using Pixel = uint32_t;

// Copies a width x height array into a separate one with the rows reversed:
// top-down to screen order and back.
void DemoFlipCopy(const Pixel* source, Pixel* destination, int width, int height);

// Copies a top-down w x h array opaquely onto the screen, top-left at (x, y).
void DemoBlitToScreen(Pixel* screen, int x, int y, const Pixel* source, int w, int h);

// Copies a whole 640 x 480 screen-order picture over the screen.
void DemoCopyScreen(Pixel* screen, const Pixel* picture);

// Copies the w x h block at (x, y) of a whole-screen screen-order picture to
// the same place on the screen (erasing what was drawn over the picture).
void DemoCopyScreenRect(Pixel* screen, const Pixel* picture, int x, int y, int w, int h);

// Copies a screen-order w x h picture opaquely onto the screen, top-left at (x, y).
void DemoBlitScreenOrder(Pixel* screen, int x, int y, const Pixel* picture, int w, int h);

// Like DemoBlitScreenOrder, but byte by byte: a zero byte of the picture
// (any of blue, green, red, spare) leaves the screen's byte as it is.
void DemoBlitZeroKeyed(Pixel* screen, int x, int y, const Pixel* picture, int w, int h);

// Fills the w x h rectangle with top-left at (x, y) with one colour.
void DemoFillRect(Pixel* screen, int x, int y, int w, int h, Pixel colour);
