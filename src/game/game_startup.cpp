#include "game/game_startup.h"

#include <cstring>
#include <memory>
#include <vector>

#include "base/demo_sys.h"
#include "game/game_context.h"
#include "game/screen_layout.h"
#include "gfx/font.h"
#include "gfx/picture.h"
#include "gfx/pixels.h"
#include "shell/keyboard.h"
#include "shell/message_pump.h"
#include "video/video.h"

sDemoLib* interfaceArchive = nullptr;
sGameContext* gameContext = nullptr;

namespace {

// Prints one line into the work buffer and puts it on the screen in its place.
void ShowStartLine(Pixel* work, const ScreenRect& place, const char* text)
{
    std::memset(work, 0, static_cast<size_t>(place.width) * place.height * sizeof(Pixel));
    DemoSetTextTarget(work, place.width, place.height);
    DemoPrintf("%s", text);
    DemoBlitToScreen(demoVideo.vscreen, place.x, place.y, work, place.width, place.height);
}

} // namespace

void GameLoad()
{
    interfaceArchive = VD_OpenLib(new sDemoLib, "interface.zub");
    DemoLoadFont();
    std::vector<Pixel> work(screenPixels);

    const std::unique_ptr<Pixel[]> startPicture(DemoLoadPicture("start.jpg", screenWidth, screenHeight));
    DemoFlipCopy(startPicture.get(), demoVideo.vscreen, screenWidth, screenHeight);
    ShowStartLine(work.data(), loadingLine, "Loading...");
    DemoPumpAndPresent();

    gameContext = InitGameContext(new sGameContext, demoVideo.vscreen, interfaceArchive, hiddenMode);

    DemoFlipCopy(startPicture.get(), demoVideo.vscreen, screenWidth, screenHeight);
    ShowStartLine(work.data(), pressEnterLine, "   Press enter to continue");
}

void GameWaitForEnter()
{
    while (DemoKeyWaiting()) DemoGetKey();
    // A busy wait: the pump moves one held key press into the queue a turn.
    // A close request or a quit signal ends it as it ends the main loop.
    while (!quitRequested && DemoGetKey() != VK_RETURN) DemoPumpAndPresent();
    while (DemoKeyWaiting()) DemoGetKey();
}

void GameStartup()
{
    GameLoad();
    GameWaitForEnter();
}
