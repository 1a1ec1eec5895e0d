#include "shell/window_menu.h"

#include "base/demo_sys.h"
#include "diag/log.h"
#include "diag/log_window.h"
#include "diag/monitor.h"
#include "video/video.h"

void DemoInstallMenu()
{
    PlatSetMenu({
        {0, "&File", 0},
        {1, "Switch &Fullscreen (F12)", CmdToggleFullscreen},
        {1, "E&xit", CmdExit},
        {0, "&VuveVodiro", 0},
        {1, "&Logging", 0},
        {2, "&Show LogWindow", CmdShowLogWindow},
        {2, "&Hide LogWindow", CmdHideLogWindow},
        {2, "&Clear LogWindow", CmdClearLogWindow},
        {1, "&Monitor", 0},
        {2, "&Show Monitor", CmdShowMonitor},
        {2, "&Hide Monitor", CmdHideMonitor},
        {2, "&Clear Monitor", CmdClearMonitor},
        {1, "&Information", 0},
        {2, "&Show FPS (hold shift)", CmdShowFps},
    });
}

void MenuCommand(PlatMessage, uint32_t wParam, int32_t)
{
    uint16_t c = static_cast<uint16_t>((wParam & 0xFFFF) - CmdExit);
    if (c > 10) return;
    switch (c + CmdExit) {
    case CmdExit: quitRequested = true; break;
    case CmdToggleFullscreen: ToggleFullscreen(); break;
    case CmdShowLogWindow: ShowLogWindow(); break;
    case CmdHideLogWindow: HideLogWindow(); break;
    case CmdClearLogWindow: LogClear(); break;
    case CmdShowFps:
        demoSys.showFps = !demoSys.showFps;
        PlatCheckMenuItem(CmdShowFps, demoSys.showFps);
        break;
    case CmdShowMonitor: ShowMonitorWindow(); break;
    case CmdHideMonitor: HideMonitorWindow(); break;
    case CmdClearMonitor: MonitorClear(); break;
    default: break;
    }
}
