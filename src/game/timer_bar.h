// The question's timer bar: it empties from the top, line by line, over the
// question's time, and the band its top is in gives a right answer's points.
#pragma once

#include <cstdint>

#include "game/screen_layout.h"
#include "gfx/pixels.h"

constexpr int32_t questionTime = 10000;   // milliseconds
// The bar (see the screen layout) loses one line every msPerBarLine
// milliseconds (25), so it is empty as the question's time runs out.
constexpr uint32_t msPerBarLine = uint32_t(questionTime) / timerBarHeight;
static_assert(msPerBarLine * timerBarHeight == uint32_t(questionTime), "the bar loses whole lines");

// The points of a right answer given `elapsed` milliseconds after the
// question was drawn: those of the band that holds the bar's top, 0 once the
// time is up (only hidden mode gets there).
int TimerBarPoints(uint32_t elapsed);

// The bar full, in its bands' colours.
void DrawTimerBar(Pixel* screen);
// Erases the lines that `elapsed` milliseconds have taken from the top and
// returns how many that is (the bar's position; the one before is logged).
int32_t UpdateTimerBar(Pixel* screen, uint32_t elapsed, int32_t barPosition);
