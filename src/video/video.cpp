#include "video/video.h"

#include <algorithm>

#include "base/demo_sys.h"
#include "diag/log.h"
#include "platform/platform.h"

sDemoVideo demoVideo;

namespace {

// Recreates the picture memory at the current size, black, and shows it
// once one to one, so the window never shows what its memory held before.
void RecreateDib()
{
    demoVideo.dibBits.assign(static_cast<size_t>(demoVideo.width) * demoVideo.height, 0);
    PlatPresent(demoVideo.dibBits.data(), demoVideo.width, demoVideo.height, demoVideo.width,
                demoVideo.height, {});
}

} // namespace

void InitVideo(bool fullscreen, int32_t width, int32_t height)
{
    LogPrint("   [DEMOVIDEO] Initializing video");
    demoVideo.width = width;
    demoVideo.height = height;
    LogPrint("   [DEMOVIDEO] Read the dibdll from mmsystem");
    LogPrint("   [DEMOVIDEO] Create dib");
    RecreateDib();

    demoVideo.vscreen = nullptr;
    demoVideo.windowed = true;
    demoVideo.directDrawUsable = true;
    if (PlatFullscreenAvailable()) {
        LogPrint("   [DEMOVIDEO] DirectDraw Init Success");
    } else {
        demoVideo.directDrawUsable = false;
        LogPrint("   [DEMOVIDEO] DirectDraw Init Failed");
    }
    if (fullscreen) ToggleFullscreen();
}

void SetResolution(int32_t width, int32_t height, bool publishVscreen)
{
    LogPrint("   [DEMOVIDEO] SetResolution: %d, %d", width, height);
    demoVideo.width = width;
    demoVideo.height = height;

    LogPrint("   [DEMOVIDEO] Adjust windowsize");
    PlatRect rect = PlatGetWindowRect();
    int outerWidth = width + 2 * PlatFrameWidth();
    int outerHeight = height + 2 * PlatFrameHeight() + PlatMenuBarHeight();
    if (demoSys.hasMenu) outerHeight += PlatMenuBarHeight();
    PlatMoveWindow(rect.left, rect.top, outerWidth, outerHeight);

    LogPrint("   [DEMOVIDEO] Recreate DIB");
    RecreateDib();
    if (publishVscreen) {
        LogPrint("   [DEMOVIDEO] Allocate vscreen");
        demoVideo.vscreen = demoVideo.dibBits.data();
    } else {
        // The published picture went with the old memory.
        demoVideo.vscreen = nullptr;
    }
}
