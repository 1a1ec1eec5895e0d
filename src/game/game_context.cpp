#include <memory>

#include "diag/log.h"
#include "game/category.h"
#include "game/game_context.h"
#include "game/game_turn.h"
#include "game/screen_layout.h"
#include "gfx/picture.h"
#include "sound/sound.h"

void LoadScreenPicture(const String& name, Pixel* destination, int width, int height)
{
    std::unique_ptr<Pixel[]> picture(DemoLoadPicture(name, width, height));
    DemoFlipCopy(picture.get(), destination, width, height);
}

std::vector<Pixel> LoadScreenPicture(const String& name, int width, int height)
{
    std::vector<Pixel> pixels(size_t(width) * height);
    LoadScreenPicture(name, pixels.data(), width, height);
    return pixels;
}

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
