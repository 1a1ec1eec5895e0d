#include "game/main_menu.h"

#include "diag/log.h"
#include "game/category.h"
#include "game/game_context.h"
#include "game/game_turn.h"
#include "game/screen_layout.h"
#include "shell/keyboard.h"
#include "sound/sound.h"

void DrawMenuCursor(sGameContext* context)
{
    DemoBlitZeroKeyed(context->screen, cursorX, cursorY[context->menuItem], context->cursorPicture.data(),
                      cursorSize, cursorSize);
}

void EraseMenuCursor(sGameContext* context)
{
    DemoCopyScreenRect(context->screen, context->menuPicture.data(), cursorX, cursorY[context->menuItem],
                       cursorSize, cursorSize);
}

void DrawCategoryInfo(sGameContext* context)
{
    const sCategory* category = context->categories[context->currentCategory];
    DemoBlitScreenOrder(context->screen, categoryInfoX, categoryInfoY, category->infoPicture.data(),
                        infoPictureWidth, infoPictureHeight);
}

void MenuFrame(sGameContext* context)
{
    if (context->redraw) {
        context->redraw = false;
        DemoCopyScreen(context->screen, context->menuPicture.data());
        DrawMenuCursor(context);
    }
    if (!DemoKeyWaiting()) return;
    const int key = DemoGetKey();
    if (key == VK_UP || key == VK_DOWN) {
        DemoSoundPlaySample(context->moveSample);
        EraseMenuCursor(context);
        const int step = key == VK_UP ? menuItemCount - 1 : 1;
        context->menuItem = (context->menuItem + step) % menuItemCount;
        DrawMenuCursor(context);
    } else if (key == VK_RETURN) {
        DemoSoundPlaySample(context->selectSample);
        context->redraw = true;
        switch (context->menuItem) {
        case MenuQuit: context->screenState = ScreenQuit; break;
        case MenuHighScores: context->screenState = ScreenHighScores; break;
        case MenuCategories: context->screenState = ScreenCategories; break;
        default:
            LogPrint("setting states");
            context->game->startNewGame = true;
            context->game->redraw = true;
            context->screenState = ScreenPlaying;
            break;
        }
    }
}

void CategoryFrame(sGameContext* context)
{
    if (context->redraw) {
        context->redraw = false;
        DemoCopyScreen(context->screen, context->categoryPicture.data());
        DrawCategoryInfo(context);
    }
    if (!DemoKeyWaiting()) return;
    const int key = DemoGetKey();
    if (key == VK_UP || key == VK_DOWN) {
        DemoSoundPlaySample(context->moveSample);
        const int count = context->categoryCount;
        const int step = key == VK_UP ? count - 1 : 1;
        context->currentCategory = (context->currentCategory + step) % count;
        DrawCategoryInfo(context);
    } else if (key == VK_ESCAPE || key == VK_RETURN) {
        DemoSoundPlaySample(context->selectSample);
        context->redraw = true;
        context->screenState = ScreenMenu;
    }
}
