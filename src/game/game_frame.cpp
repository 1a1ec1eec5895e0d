#include "game/game_frame.h"

#include "base/demo_sys.h"
#include "diag/log.h"
#include "game/game_context.h"
#include "game/game_turn.h"
#include "game/high_scores.h"
#include "game/main_menu.h"
#include "shell/keyboard.h"
#include "shell/message_pump.h"

void GameFrame(sGameContext* context)
{
    // Each test sees the state as the handlers before it left it, so a
    // handler that returns to the menu has it drawn in the same frame.
    if (context->screenState == ScreenQuit) quitRequested = true;
    if (context->screenState == ScreenHighScores) HighScoreFrame(context);
    if (context->screenState == ScreenCategories) CategoryFrame(context);
    if (context->screenState == ScreenScore) ScoreFrame(context);
    if (context->screenState == ScreenPlaying) {
        LogPrint("running game");
        int result = GameTurnFrame(context->game, context->categories[context->currentCategory],
                                   context->selectSample);
        if (result == TurnLeft) {
            context->redraw = true;
            context->screenState = ScreenMenu;
        } else if (result == TurnGameOver) {
            context->redraw = true;
            context->screenState = ScreenScore;
            DemoPumpAndPresent();
            return;
        }
    }
    if (context->screenState == ScreenMenu) MenuFrame(context);
    DemoPumpAndPresent();
}
