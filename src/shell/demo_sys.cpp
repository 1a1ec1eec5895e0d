#include "shell/demo_sys.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "diag/log.h"
#include "diag/monitor.h"
#include "shell/menu.h"
#include "shell/resources.h"
#include "video/video.h"

sDemoSysVars demoSys;
volatile bool quitRequested = false;
String commandLine;
bool hiddenMode = false;
DemoFatalHook demoFatalHook = nullptr;

void DemoFatalError(const char* format, ...)
{
    char message[fatalMessageSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);   // cuts safely
    va_end(args);

    if (demoFatalHook) {
        demoFatalHook(message);
        std::abort();   // a hook that returns breaks its promise
    }
    // The desktop gets its mode back before the box, which then waits on its
    // own; a quit signal ends that wait too, with the same status.
    PlatShutdown();
    PlatMessageBox(message, "Fatal error");
    std::exit(1);
}

void DemoCheckHiddenMode(const String& line)
{
    commandLine = line;
    if (commandLine == hiddenModeWord) {
        PlatMessageBox("Heya ya freak sniffing around riri", "message to munt");
        hiddenMode = true;
    }
}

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
    int outerWidth = 640 + 2 * PlatFrameWidth();
    int outerHeight = 480 + 2 * PlatFrameHeight() + PlatMenuBarHeight();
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
    InitVideo(startFullscreen, 640, 480);
    MonitorInit();
    return true;
}
