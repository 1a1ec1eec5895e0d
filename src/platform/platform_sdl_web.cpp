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

EM_ASYNC_JS(void, WebAwaitNextFrame, (), {
    await new Promise(resolve => requestAnimationFrame(() => resolve()));
});

EM_ASYNC_JS(void, WebShowMessage, (const char* caption, const char* text), {
    const captionText = UTF8ToString(caption), messageText = UTF8ToString(text);
    if (Module.zubPage) await Module.zubPage.showMessage(captionText, messageText);
});

EM_JS(int, WebFullscreenAllowed, (), {
    return Module.zubPage && Module.zubPage.fullscreenAllowed() ? 1 : 0;
});

// The browser grants fullscreen only to a page the user has just touched
// (the start tries it before any key).
EM_JS(int, WebUserActive, (), {
    return !navigator.userActivation || navigator.userActivation.isActive ? 1 : 0;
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

void SdlMainWindowCreated() {}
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

bool PlatEnterFullscreen(int, int, int, int& reportedDepth)
{
    if (!sdl.window || !WebFullscreenAllowed() || !WebUserActive()) return false;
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
