#include <algorithm>

#include "diag/log.h"
#include "game/game_turn.h"
#include "game/screen_layout.h"
#include "shell/keyboard.h"

namespace {

// The bands' colours from the top; their heights are the layout's.
constexpr Pixel bandColours[timerBandCount] = {0x4B0303, 0x3B0303, 0x2B0303, 0x1B0303};

} // namespace

void DrawTimerBar(sGame* game)
{
    int y = timerBarY;
    for (int band = 0; band < timerBandCount; ++band) {
        DemoFillRect(game->screen, timerBarX, y, timerBarWidth, timerBandHeights[band], bandColours[band]);
        y += timerBandHeights[band];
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
