#include "base/demo_sys.h"
#include "base/screen_size.h"
#include "diag/log.h"
#include "platform/platform.h"
#include "video/video.h"

namespace {

// Gives the display its mode back and the window its place.
void RestoreWindow()
{
    if (demoVideo.fullscreenActive) PlatLeaveFullscreen();
    demoVideo.fullscreenActive = false;
    PlatSetTopmost(false);
    const PlatRect& r = demoSys.savedWindowRect;
    PlatMoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
    PlatShowPointer(true);
}

} // namespace

bool SetVideoMode(int32_t width, int32_t height, int32_t depth)
{
    LogPrint("   [DemoVideo] Setting videomode: %d %d %d", width, height, depth);
    PlatSetTopmost(true);
    PlatMoveWindow(0, 0, screenWidth, screenHeight);
    int reported = depth;
    if (!PlatEnterFullscreen(width, height, depth, reported)) return false;
    LogPrint("   [DemoVideo] Creating surfaces");
    demoVideo.fullscreenActive = true;
    demoVideo.fullscreenDepth = reported;
    return true;
}

void ToggleFullscreen()
{
    if (!demoVideo.windowed) RestoreWindow();

    if (demoVideo.directDrawUsable) {
        demoVideo.windowed = !demoVideo.windowed;
        if (!demoVideo.windowed) {
            demoSys.savedWindowRect = PlatGetWindowRect();
            if (!PlatFullscreenAvailable()) {
                demoVideo.directDrawUsable = false;
                demoVideo.windowed = true;
            } else {
                bool set = false;
                for (int depth : {32, 24, 16}) {
                    demoVideo.fullscreenDepth = depth;
                    if (SetVideoMode(demoVideo.width, demoVideo.height, depth)) {
                        LogPrint("Setting %d %d %d fullscreen", demoVideo.width,
                                 demoVideo.height, demoVideo.fullscreenDepth);
                        PlatShowPointer(false);
                        set = true;
                        break;
                    }
                }
                if (!set) {
                    demoVideo.windowed = true;
                    LogPrint("!!![DEMOVIDEO] Unable to switch to fullscreen");
                    // Release what the failed tries left and put the window back.
                    RestoreWindow();
                }
            }
        }
    }
    PresentFrame();
}
