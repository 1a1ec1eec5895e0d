// Stand-ins for the quiz screens until they are built: every screen returns
// to the menu, and the menu quits on Esc.
#include "game/game_context.h"
#include "shell/keyboard.h"

sGameContext* InitGameContext(sGameContext* context, Pixel* screen, sDemoLib* archive, bool hiddenMode)
{
    context->screen = screen;
    context->archive = archive;
    context->hiddenMode = hiddenMode;
    context->redraw = true;
    return context;
}

void MenuFrame(sGameContext* context)
{
    if (DemoGetKey() == 27) context->screenState = ScreenQuit;
}

void CategoryFrame(sGameContext* context) { context->screenState = ScreenMenu; }
void HighScoreFrame(sGameContext* context) { context->screenState = ScreenMenu; }
void ScoreFrame(sGameContext* context) { context->screenState = ScreenMenu; }
int GameTurnFrame(sGame*, sCategory*, int) { return TurnLeft; }
