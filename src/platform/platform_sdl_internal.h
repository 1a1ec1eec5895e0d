// State shared by the SDL backend's files.
#pragma once

#include <signal.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/platform.h"

struct SdlState {
    bool started = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    TTF_Font* font = nullptr;
    bool withMenu = false;
    bool fullscreen = false;
    bool topmost = false;
};
extern SdlState sdl;

// The overlay font (DejaVu Sans Mono), opened on first use; null if missing.
TTF_Font* SdlOverlayFont();
// Draws text black on opaque white at (x, y) of the renderer's target.
void SdlDrawText(SDL_Renderer* renderer, int x, int y, const char* text);

// Menu bar of the main window: drawn by the layer in the client area
// (platform_sdl_menu.cpp, on Linux) or the system's own (Windows). Draws it,
// and turns events into commands; returns true when it used the event.
extern const bool sdlMenuBarInClient;
void SdlDrawMenuBar();
bool SdlMenuEvent(const SDL_Event& event, PlatEvent& command);
// The main window goes to fullscreen or back: a system menu bar leaves it
// for the time.
void SdlFullscreenChanged(bool fullscreen);
// A frame has been presented: in the browser the program gives the page
// its turn until the next animation frame; nothing to do on the desktop.
void SdlFrameShown();

// Extra windows (platform_sdl_tool_windows.cpp): true when the event belongs to one.
bool SdlIsExtraWindowEvent(const SDL_Event& event);
void SdlExtraWindowEvent(const SDL_Event& event);
void SdlCloseExtraWindows();

// The process, in the file of each system (platform_sdl_process_posix.cpp,
// platform_sdl_win32.cpp): the handlers that turn the system's quit
// requests into the flag they set, and the shut-down at the process's end,
// installed once; and what the system does with the main window when it
// is made and before it goes.
void SdlInstallExitHandlers();
extern volatile sig_atomic_t sdlQuitSignalled;
void SdlMainWindowCreated();
void SdlMainWindowGone();
// Keeps the system's sound library from writing its own complaints to the
// terminal (ALSA's, eight lines on a machine without a card): the framework
// says what it falls back to.
void SdlQuietSoundSystem();

// The display (platform_sdl_x11.cpp; nothing to do on Windows, whose desktop
// ends a session through the quit requests above): from this call on, the X
// server going away ends the process at once with sdlDisplayLostStatus and
// one line on standard error, before anything can talk to the dead
// connection.
void SdlEndOnDisplayLoss();
constexpr int sdlDisplayLostStatus = 1;
// True when the X server of DISPLAY takes a connection.
bool SdlDisplayAnswers();
