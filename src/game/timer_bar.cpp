#include <algorithm>

#include "diag/log.h"
#include "game/game_turn.h"
#include "shell/keyboard.h"

namespace {

// The bands from the top, each the time in which a right answer scores its points.
struct BarBand {
    int height;
    Pixel colour;
};
constexpr BarBand barBands[] = {{50, 0x4B0303}, {80, 0x3B0303}, {120, 0x2B0303}, {150, 0x1B0303}};

} // namespace

void DrawTimerBar(sGame* game)
{
    int y = timerBarY;
    for (const BarBand& band : barBands) {
        DemoFillRect(game->screen, timerBarX, y, timerBarWidth, band.height, band.colour);
        y += band.height;
    }
}

void UpdateTimerBar(sGame* game)
{
    const uint32_t erased =
        std::min<uint32_t>((DemoTime() - game->questionStartTime) / msPerBarLine, timerBarHeight);
    LogPrint("hoogte %d barPositie %d", int(erased), game->barPosition);
    DemoFillRect(game->screen, timerBarX, timerBarY, timerBarWidth, int(erased), 0);
    game->barPosition = int32_t(erased);
    LogPrint("barpos: %d", game->barPosition);
}
