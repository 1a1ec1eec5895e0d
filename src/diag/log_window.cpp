#include "diag/log_window.h"

#include "diag/log.h"
#include "platform/platform.h"

namespace {
// Set by LogPrint and LogClear through LogWindowRefresh; the copy itself
// waits for the pump step.
bool refreshWanted = false;
}

void ShowLogWindow()
{
    if (!demoLog.logEnabled || demoLog.logWindowOpen) return;
    PlatRect main = PlatGetWindowRect();
    PlatRect rect{main.right, main.top, main.right + logWindowWidth, main.top + logWindowHeight};
    // A window that cannot be made leaves the flag clear; a later show tries again.
    if (!PlatOpenTextWindow(PlatLogWindow, logWindowTitle, rect)) return;
    demoLog.logWindowOpen = true;
    refreshWanted = true;
}

void HideLogWindow()
{
    if (!demoLog.logEnabled || !demoLog.logWindowOpen) return;
    PlatCloseTextWindow(PlatLogWindow);
    demoLog.logWindowOpen = false;
    refreshWanted = false;
}

void LogWindowRefresh() { refreshWanted = true; }

void LogWindowService()
{
    // One call services every extra window, the monitor's included.
    PlatServiceWindows();
    if (demoLog.logWindowOpen && !PlatTextWindowOpen(PlatLogWindow)) {
        demoLog.logWindowOpen = false;   // its own close box
        refreshWanted = false;
    }
    if (demoLog.logWindowOpen && refreshWanted) {
        PlatSetWindowText(PlatLogWindow, demoLog.logText ? demoLog.logText : "");
        refreshWanted = false;
    }
}
