// The video output: the virtual screen, its presentation in the window or a
// fullscreen mode, and the frames-per-second overlay.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

struct sDemoVideo {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> dibBits;   // the picture's memory, bottom-up rows
    uint32_t* vscreen = nullptr;     // published virtual screen (dibBits)
    bool windowed = false;
    bool directDrawUsable = false;   // fullscreen modes can be tried
    bool fullscreenActive = false;   // an exclusive mode is held
    int32_t fullscreenDepth = 0;
    float lastPresentTime = 0.0f;
};
extern sDemoVideo demoVideo;

void InitVideo(bool fullscreen, int32_t width, int32_t height);
void SetResolution(int32_t width, int32_t height, bool publishVscreen);
void PresentFrame();
// Formats one overlay line (at most 127 characters) for row `row` of the
// frame being presented.
void DrawOverlayLine(int32_t row, const char* format, ...) PLAT_PRINTF_FORMAT(2, 3);

void ToggleFullscreen();
bool SetVideoMode(int32_t width, int32_t height, int32_t depth);
