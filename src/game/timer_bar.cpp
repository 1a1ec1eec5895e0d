#include "game/timer_bar.h"

#include <algorithm>

#include "diag/log.h"
#include "gfx/pixels.h"

namespace {

// The bands' colours from the top; their heights are the layout's.
constexpr Pixel bandColours[timerBandCount] = {0x4B0303, 0x3B0303, 0x2B0303, 0x1B0303};

} // namespace

int TimerBarPoints(uint32_t elapsed)
{
    // In whole milliseconds: the time left lies above a band's bottom line
    // when more than that line's share of the time is left.
    const int64_t msLeft = int64_t(questionTime) - int64_t(elapsed);
    int bandBottom = timerBarHeight;
    for (int band = 0; band < timerBandCount; ++band) {
        bandBottom -= timerBandHeights[band];
        if (msLeft > int64_t(bandBottom) * msPerBarLine) return timerBandPoints[band];
    }
    return 0;
}

void DrawTimerBar(Pixel* screen)
{
    int y = timerBarY;
    for (int band = 0; band < timerBandCount; ++band) {
        DemoFillRect(screen, timerBarX, y, timerBarWidth, timerBandHeights[band], bandColours[band]);
        y += timerBandHeights[band];
    }
}

int32_t UpdateTimerBar(Pixel* screen, uint32_t elapsed, int32_t barPosition)
{
    const uint32_t erased = std::min<uint32_t>(elapsed / msPerBarLine, timerBarHeight);
    LogPrint("hoogte %d barPositie %d", int(erased), barPosition);
    DemoFillRect(screen, timerBarX, timerBarY, timerBarWidth, int(erased), 0);
    LogPrint("barpos: %d", int32_t(erased));
    return int32_t(erased);
}
