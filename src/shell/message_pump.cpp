#include "shell/message_pump.h"

#include "base/demo_sys.h"
#include "diag/log_window.h"
#include "diag/monitor.h"
#include "shell/keyboard.h"
#include "shell/window_menu.h"
#include "video/video.h"

int32_t DemoWindowProc(PlatMessage message, uint32_t wParam, int32_t lParam)
{
    switch (message) {
    case MsgDestroy:
        // The next pump step sees the quit message.
        quitRequested = true;
        return 0;
    case MsgQuit:
        quitRequested = true;
        return 0;
    case MsgSize:
        demoSys.clientWidth = lParam & 0xFFFF;
        demoSys.clientHeight = (static_cast<uint32_t>(lParam) >> 16) & 0xFFFF;
        return 0;
    case MsgClose:
        quitRequested = true;   // the window itself stays
        return 0;
    case MsgSetCursor:
        PlatShowPointer(demoVideo.windowed);
        return 1;
    case MsgKeyDown:
        DemoPushKey(static_cast<int>(wParam & 0xFF));
        if (wParam == VK_F11) demoSys.showFps = !demoSys.showFps;
        if (wParam == VK_F12) ToggleFullscreen();
        return 0;
    case MsgCommand:
        MenuCommand(message, wParam, lParam);
        return 0;
    default:
        return 0;
    }
}

void DemoPumpAndPresent()
{
    if (PlatPeekEvent()) {
        PlatEvent event;
        if (PlatGetEvent(event)) {
            if (event.message == MsgQuit) quitRequested = true;
            else DemoWindowProc(event.message, event.wParam, event.lParam);
        }
    }
    PresentFrame();
    LogWindowService();
    MonitorRefresh();
}
