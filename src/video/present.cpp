#include <cstdarg>
#include <cstdio>
#include <vector>

#include "base/demo_sys.h"
#include "platform/platform.h"
#include "video/video.h"

namespace {
std::vector<PlatOverlayLine> overlayLines;
}

void DrawOverlayLine(int32_t row, const char* format, ...)
{
    char text[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    overlayLines.push_back({row, text});
}

void PresentFrame()
{
    overlayLines.clear();
    uint32_t now = PlatTicks();
    // A 0 ms interval has no finite rate: show the clock's limit instead.
    float interval = static_cast<float>(static_cast<double>(now) - demoVideo.lastPresentTime);
    float rate = interval > 0.0f ? 1000.0f / interval : 1000.0f;

    bool fullscreen = !demoVideo.windowed;
    int destWidth = fullscreen ? demoVideo.width : demoSys.clientWidth;
    int destHeight = fullscreen ? demoVideo.height : demoSys.clientHeight;
    if (demoSys.showFps || PlatShiftDown()) DrawOverlayLine(0, "fps %f ", rate);

    PlatPresent(demoVideo.dibBits.data(), demoVideo.width, demoVideo.height,
                destWidth, destHeight, overlayLines);
    demoVideo.lastPresentTime = static_cast<float>(PlatTicks());
}
