// The SDL backend on the desktop systems (Linux and Windows): exclusive
// fullscreen modes of the display, and the frame's pace, which SDL's
// present keeps by itself.
#include "platform/platform_sdl_internal.h"

namespace {

int DepthOfFormat(Uint32 format)
{
    int bytes = SDL_BYTESPERPIXEL(format);
    if (bytes == 4) return 32;
    if (bytes == 3) return 24;
    return SDL_BITSPERPIXEL(format) == 15 ? 15 : 16;
}

Uint32 FormatOfDepth(int depth)
{
    if (depth == 32) return SDL_PIXELFORMAT_RGB888;
    if (depth == 24) return SDL_PIXELFORMAT_RGB24;
    return SDL_PIXELFORMAT_RGB565;
}

} // namespace

bool PlatFullscreenAvailable()
{
    return sdl.window && PlatHasDisplay() && SDL_GetNumVideoDisplays() > 0;
}

bool PlatEnterFullscreen(int width, int height, int depth, int& reportedDepth)
{
    if (!sdl.window) return false;
    int display = SDL_GetWindowDisplayIndex(sdl.window);
    if (display < 0) display = 0;
    SDL_DisplayMode wanted{FormatOfDepth(depth), width, height, 0, nullptr};
    SDL_DisplayMode closest;
    if (!SDL_GetClosestDisplayMode(display, &wanted, &closest)) return false;
    if (closest.w != width || closest.h != height) return false;
    if (SDL_SetWindowDisplayMode(sdl.window, &closest) != 0) return false;
    // The client is the mode's size: without a window manager that enforces
    // it, the window keeps the size it had.
    SDL_SetWindowSize(sdl.window, width, height);
    SdlFullscreenChanged(true);
    if (SDL_SetWindowFullscreen(sdl.window, SDL_WINDOW_FULLSCREEN) != 0) {
        SdlFullscreenChanged(false);
        return false;
    }
    sdl.fullscreen = true;

    // The display may run another mode than asked for: read it back.
    SDL_DisplayMode current;
    bool ok = SDL_GetCurrentDisplayMode(display, &current) == 0 &&
              current.w == width && current.h == height;
    int runs = ok ? DepthOfFormat(current.format) : 0;
    if (ok && !(runs == depth || (depth == 16 && runs == 15))) ok = false;
    if (!ok) {
        PlatLeaveFullscreen();
        return false;
    }
    reportedDepth = runs;
    return true;
}

void PlatLeaveFullscreen()
{
    if (!sdl.window) return;
    SDL_SetWindowFullscreen(sdl.window, 0);
    sdl.fullscreen = false;
    SdlFullscreenChanged(false);
}

void SdlFrameShown() {}
