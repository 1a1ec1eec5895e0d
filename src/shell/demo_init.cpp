#include "shell/demo_init.h"

#include "base/demo_sys.h"
#include "base/screen_size.h"
#include "diag/log.h"
#include "diag/monitor.h"
#include "shell/window_menu.h"
#include "shell/resources.h"
#include "video/video.h"

bool DemoInitSystem(int instance, int previousInstance, const String& /*commandLine*/,
                    int showCommand, const String& className, const String& windowTitle,
                    const char* menuName, int iconId, bool startFullscreen)
{
    LogInit();
    LogPrint("----[VUVEVODIRO INITIALIZING]---");

    demoSys.className = className;
    demoSys.windowTitle = windowTitle;
    demoSys.hasMenu = menuName != nullptr;

    LogPrint("   [DEMOKERNEL] Register class: %s", className.c_str());
    if (!previousInstance) {
        demoSys.windowRegistered = PlatInit();
        if (!PlatHasDisplay())
            DemoFatalError("No display: there is no desktop to show the window on "
                           "(DISPLAY is not set, or no X server answers there)");
    }
    demoSys.instance = instance;

    LogPrint("   [DEMOKERNEL] Initializing window: %s", windowTitle.c_str());
    int outerWidth = screenWidth + 2 * PlatFrameWidth();
    int outerHeight = screenHeight + 2 * PlatFrameHeight() + PlatMenuBarHeight();
    if (demoSys.hasMenu) outerHeight += PlatMenuBarHeight();

    demoSys.mainWindow = demoSys.windowRegistered &&
        PlatCreateMainWindow(windowTitle.c_str(), outerWidth, outerHeight, demoSys.hasMenu);
    if (!demoSys.mainWindow) return false;
    if (demoSys.hasMenu) DemoInstallMenu();
    if (const sDemoIcon* icon = DemoFindIcon(iconId))
        PlatSetWindowIcon(icon->argb, icon->width, icon->height);

    (void)showCommand;
    PlatShowMainWindow();
    // Until the first size message arrives, the client is what was asked for
    // (the menu bar is not part of it).
    demoSys.clientWidth = outerWidth - 2 * PlatFrameWidth();
    demoSys.clientHeight = outerHeight - 2 * PlatFrameHeight() - PlatMenuBarHeight()
                         - (demoSys.hasMenu ? PlatMenuBarHeight() : 0);

    demoSys.showFps = false;
    InitVideo(startFullscreen, screenWidth, screenHeight);
    MonitorInit();
    return true;
}
