// The SDL backend: the main window, its events, presentation and the clock.
// Fullscreen modes are the system's: platform_sdl_desktop.cpp on Linux and
// Windows, platform_sdl_web.cpp in the browser.
#include <cstdio>
#include <cstring>

#include "platform/platform_files.h"
#include "platform/platform_sdl_internal.h"
#include "platform/platform_sdl_keys.h"

SdlState sdl;

namespace {

constexpr int menuBarHeight = 20;

// The framework reckons with an outer size of the client plus one menu-bar
// height for the title, and one more for a menu bar the system draws
// outside the client area.
int OuterAllowance() { return menuBarHeight + (sdl.withMenu && !sdlMenuBarInClient ? menuBarHeight : 0); }

// The rows at the top of the client area that a menu bar drawn by the
// layer takes.
int MenuBarRows() { return sdl.withMenu && sdlMenuBarInClient ? menuBarHeight : 0; }

bool IsMainWindowEvent(const SDL_Event& event)
{
    return sdl.window && event.window.windowID == SDL_GetWindowID(sdl.window);
}

// Only the events the program uses may enter the queue, or a moving mouse
// would delay the keys by thousands of frames.
int SDLCALL KeepUsedEvents(void*, SDL_Event* event)
{
    switch (event->type) {
    case SDL_QUIT:
    case SDL_KEYDOWN:
        return 1;
    case SDL_WINDOWEVENT:
        if (event->window.event == SDL_WINDOWEVENT_CLOSE ||
            event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            return 1;
        // The extra windows put their picture back when uncovered.
        return event->window.event == SDL_WINDOWEVENT_EXPOSED && SdlIsExtraWindowEvent(*event);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        // The menu bar and the extra windows use the mouse.
        return sdl.withMenu || SdlIsExtraWindowEvent(*event);
    default:
        // The layer's own events (the system menu's commands).
        return event->type >= SDL_USEREVENT;
    }
}

void EnsureTexture(int width, int height)
{
    if (sdl.texture && sdl.textureWidth == width && sdl.textureHeight == height) return;
    if (sdl.texture) SDL_DestroyTexture(sdl.texture);
    sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB888,
                                    SDL_TEXTUREACCESS_STREAMING, width, height);
    sdl.textureWidth = width;
    sdl.textureHeight = height;
}

} // namespace

bool PlatInit()
{
    if (sdl.started) return true;
    SdlInstallExitHandlers();
    SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return false;
    }
    if (!PlatHasDisplay()) {
        // SDL falls back to drivers that draw nowhere: a game nobody sees.
        SDL_Quit();
        return false;
    }
    SdlEndOnDisplayLoss();
    SDL_StopTextInput();
    SDL_SetEventFilter(KeepUsedEvents, nullptr);
    TTF_Init();
    sdl.started = true;
    return true;
}

void PlatShutdown()
{
    if (!sdl.started) return;
    // X keeps a mode after its client has gone: give the desktop its own back.
    if (sdl.window && sdl.fullscreen) SDL_SetWindowFullscreen(sdl.window, 0);
    sdl.fullscreen = false;
    if (SDL_WasInit(SDL_INIT_AUDIO)) PlatAudioClose();
    SdlCloseExtraWindows();
    if (sdl.font) TTF_CloseFont(sdl.font);
    TTF_Quit();
    if (sdl.texture) SDL_DestroyTexture(sdl.texture);
    if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
    if (sdl.window) SdlMainWindowGone();
    if (sdl.window) SDL_DestroyWindow(sdl.window);
    SDL_Quit();
    sdl = SdlState();
}

bool PlatHasDisplay()
{
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

int PlatFrameWidth() { return 0; }
int PlatFrameHeight() { return 0; }
int PlatMenuBarHeight() { return menuBarHeight; }

bool PlatCreateMainWindow(const char* title, int outerWidth, int outerHeight, bool withMenu)
{
    sdl.withMenu = withMenu;
    sdl.window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  outerWidth, outerHeight - OuterAllowance(),
                                  SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!sdl.window) {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return false;
    }
    SdlMainWindowCreated();
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl.renderer) {
        std::fprintf(stderr, "SDL_CreateRenderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(sdl.window);
        sdl.window = nullptr;
        return false;
    }
    return true;
}

void PlatShowMainWindow()
{
    if (sdl.window) SDL_ShowWindow(sdl.window);
}

void PlatSetWindowIcon(const uint32_t* argb, int width, int height)
{
    if (!sdl.window || !argb) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceFrom(const_cast<uint32_t*>(argb), width, height, 32,
                                                 width * 4, 0x00FF0000, 0x0000FF00, 0x000000FF,
                                                 0xFF000000);
    if (!icon) return;
    SDL_SetWindowIcon(sdl.window, icon);
    SDL_FreeSurface(icon);
}

PlatRect PlatGetWindowRect()
{
    PlatRect rect;
    if (!sdl.window) return rect;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(sdl.window, &x, &y);
    SDL_GetWindowSize(sdl.window, &w, &h);
    rect = {x, y, x + w, y + h + OuterAllowance()};
    return rect;
}

void PlatMoveWindow(int left, int top, int outerWidth, int outerHeight)
{
    if (!sdl.window || sdl.fullscreen) return;
    SDL_SetWindowSize(sdl.window, outerWidth, outerHeight - OuterAllowance());
    SDL_SetWindowPosition(sdl.window, left, top);
}

void PlatSetTopmost(bool topmost)
{
    sdl.topmost = topmost;
    if (sdl.window) SDL_SetWindowAlwaysOnTop(sdl.window, topmost ? SDL_TRUE : SDL_FALSE);
}

bool PlatPeekEvent()
{
    if (sdlQuitSignalled) return true;
    SDL_PumpEvents();
    SDL_Event event;
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

bool PlatGetEvent(PlatEvent& out)
{
    // A quit signal is the quit message, for as long as the program asks.
    if (sdlQuitSignalled) {
        out = {MsgQuit, 0, 0};
        return true;
    }
    SDL_Event event;
    if (!SDL_PollEvent(&event)) return false;

    if (SdlIsExtraWindowEvent(event)) {
        SdlExtraWindowEvent(event);
        return false;
    }
    if (sdl.withMenu && SdlMenuEvent(event, out)) return out.message != MsgNone;

    switch (event.type) {
    case SDL_QUIT:
        out = {MsgQuit, 0, 0};
        return true;
    case SDL_KEYDOWN: {
        int key = SdlKeyToVirtualKey(event.key.keysym.scancode, event.key.keysym.sym);
        if (!key) return false;
        out = {MsgKeyDown, static_cast<uint32_t>(key), 0};
        return true;
    }
    case SDL_WINDOWEVENT:
        if (!IsMainWindowEvent(event)) return false;
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            out = {MsgClose, 0, 0};
            return true;
        }
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(sdl.renderer, &w, &h);
            h -= MenuBarRows();
            if (h < 0) h = 0;
            out = {MsgSize, 0, static_cast<int32_t>((w & 0xFFFF) | ((h & 0xFFFF) << 16))};
            return true;
        }
        return false;
    default:
        return false;
    }
}

void PlatPresent(const uint32_t* bottomUpPixels, int width, int height,
                 int destWidth, int destHeight, const std::vector<PlatOverlayLine>& overlay)
{
    if (!sdl.renderer || width <= 0 || height <= 0) return;
    EnsureTexture(width, height);
    if (!sdl.texture) return;

    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(sdl.texture, nullptr, &pixels, &pitch) == 0) {
        // The picture is bottom-up; the texture is top-down.
        for (int row = 0; row < height; ++row)
            std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(row) * pitch,
                        bottomUpPixels + static_cast<size_t>(height - 1 - row) * width,
                        static_cast<size_t>(width) * 4);
        SDL_UnlockTexture(sdl.texture);
    }

    const int top = sdl.fullscreen ? 0 : MenuBarRows();
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl.renderer);
    SDL_Rect dest{0, top, destWidth, destHeight};
    SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, &dest);
    for (const PlatOverlayLine& line : overlay)
        SdlDrawText(sdl.renderer, 0, top + line.row * 16, line.text.c_str());
    if (top > 0) SdlDrawMenuBar();
    SDL_RenderPresent(sdl.renderer);
    SdlFrameShown();
}

TTF_Font* SdlOverlayFont()
{
    static bool tried = false;
    if (!sdl.font && !tried) {
        tried = true;
        // Without it the overlay lines go unshown; this says so once.
        const std::string path = PlatFontFile("DejaVuSansMono.ttf");
        sdl.font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), 13);
        if (path.empty()) std::fprintf(stderr, "overlay font: no monospace font found\n");
        else if (!sdl.font) std::fprintf(stderr, "overlay font %s: %s\n", path.c_str(), TTF_GetError());
    }
    return sdl.font;
}

void SdlDrawText(SDL_Renderer* renderer, int x, int y, const char* text)
{
    TTF_Font* font = SdlOverlayFont();
    if (!font || !text || !*text) return;
    SDL_Surface* surface = TTF_RenderUTF8_Shaded(font, text, SDL_Color{0, 0, 0, 255},
                                                 SDL_Color{255, 255, 255, 255});
    if (!surface) return;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture) {
        SDL_Rect dest{x, y, surface->w, surface->h};
        SDL_RenderCopy(renderer, texture, nullptr, &dest);
        SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(surface);
}

void PlatShowPointer(bool visible)
{
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool PlatShiftDown() { return (SDL_GetModState() & KMOD_SHIFT) != 0; }

uint32_t PlatTicks() { return SDL_GetTicks(); }
