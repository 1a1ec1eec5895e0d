// The SDL backend in the browser. The program's loop stays a loop: built
// with ASYNCIFY, it gives the page its turn once a frame, after the
// present, until the next animation frame (SDL's own wait in the present is
// turned off, or a frame would wait twice). Message boxes are the page's,
// fullscreen is the browser's (the page scales the picture to the screen),
// and the page ends with the program.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform_sdl_internal.h"

volatile sig_atomic_t sdlQuitSignalled = 0;

namespace {

// The page counts the frame's own work: from the program's turn to its
// next yield.
EM_ASYNC_JS(void, WebAwaitNextFrame, (), {
    if (Module.zubPage) Module.zubPage.frameDone();
    await new Promise(resolve => requestAnimationFrame(() => resolve()));
    if (Module.zubPage) Module.zubPage.frameStarts();
});

EM_ASYNC_JS(void, WebShowMessage, (const char* caption, const char* text), {
    const captionText = UTF8ToString(caption), messageText = UTF8ToString(text);
    if (Module.zubPage) await Module.zubPage.showMessage(captionText, messageText);
});

EM_JS(int, WebFullscreenAllowed, (), {
    return Module.zubPage && Module.zubPage.fullscreenAllowed() ? 1 : 0;
});

// The browser grants fullscreen only to a page the user has just touched:
// the start's try, before any key, is refused, and the picture shows in
// the page until F12.
EM_JS(int, WebUserActive, (), {
    return Module.zubPage && Module.zubPage.userActive() ? 1 : 0;
});

EM_JS(void, WebSetFullscreen, (int on), {
    if (Module.zubPage) Module.zubPage.setFullscreen(on != 0);
});

} // namespace

void SdlInstallExitHandlers()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    std::atexit(PlatShutdown);
}

void PlatMessageBox(const char* text, const char* caption)
{
    SdlInstallExitHandlers();
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    WebShowMessage(caption, text);
}

// The page sizes the picture, by whole steps: SDL is not to resize the
// canvas to the page's layout, which would scale it by any amount.
void SdlMainWindowCreated() { SDL_SetWindowResizable(sdl.window, SDL_FALSE); }
void SdlMainWindowGone() {}
void SdlQuietSoundSystem() {}
// The page is the display: it does not go away under the program.
void SdlEndOnDisplayLoss() {}
bool SdlDisplayAnswers() { return true; }

void SdlFrameShown() { WebAwaitNextFrame(); }

// The browser's fullscreen has one mode, the screen's, and the page scales
// the 640 x 480 picture to it: every depth is granted as 32 bits. Where the
// browser leaves fullscreen by itself (Esc), the page sends the program
// the key that leaves it, so the program's state follows the browser's.
bool PlatFullscreenAvailable() { return sdl.window && WebFullscreenAllowed(); }

bool PlatEnterFullscreen(int width, int height, int, int& reportedDepth)
{
    if (!sdl.window || !WebFullscreenAllowed() || !WebUserActive()) return false;
    // The canvas is the mode's size (the framework moved the window to
    // the screen's outer size); the page scales it to the screen.
    SDL_SetWindowSize(sdl.window, width, height);
    WebSetFullscreen(1);
    sdl.fullscreen = true;
    reportedDepth = 32;
    return true;
}

void PlatLeaveFullscreen()
{
    if (sdl.fullscreen) WebSetFullscreen(0);
    sdl.fullscreen = false;
}
