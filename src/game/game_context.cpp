#include "game/game_context.h"

#include "diag/log.h"
#include "game/category.h"
#include "game/game_turn.h"
#include "game/screen_layout.h"
#include "game/screen_picture.h"
#include "sound/sound.h"

sGameContext* InitGameContext(sGameContext* context, Pixel* screen, sDemoLib* archive, bool hiddenMode)
{
    context->playerName.clear();
    context->screen = screen;
    context->archive = archive;
    context->hiddenMode = hiddenMode;
    LogPrint("   [ZUBMENU] Initializing ");

    InitCategories(context);
    context->game = InitGame(new sGame, screen, hiddenMode);

    LogPrint("   [ZUBMENU] Loading pictures ");
    context->menuPicture = LoadScreenPicture("main.jpg", screenWidth, screenHeight);
    context->cursorPicture = LoadScreenPicture("cursor.png", cursorSize, cursorSize);
    context->scorePicture = LoadScreenPicture("high.jpg", screenWidth, screenHeight);
    context->categoryPicture = LoadScreenPicture("cat.jpg", screenWidth, screenHeight);

    LogPrint("   [ZUBMENU] Loading samples ");
    context->moveSample = DemoSoundLoadSample("move.wav");
    context->selectSample = DemoSoundLoadSample("select.wav");
    context->typeSample = DemoSoundLoadSample("msgtype.wav");
    context->backSample = DemoSoundLoadSample("msgback.wav");

    context->menuItem = 0;
    context->screenState = ScreenMenu;
    context->redraw = true;
    context->textBuffer.assign(screenPixels, 0);

    DemoSoundPlayModule("main.xm");
    return context;
}
