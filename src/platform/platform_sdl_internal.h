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

// Menu bar of the main window (platform_sdl_menu.cpp): draws it, and turns
// mouse and Alt key events into commands. Returns true when it used the event.
void SdlDrawMenuBar();
bool SdlMenuEvent(const SDL_Event& event, PlatEvent& command);

// Extra windows (platform_sdl_windows.cpp): true when the event belongs to one.
bool SdlIsExtraWindowEvent(const SDL_Event& event);
void SdlExtraWindowEvent(const SDL_Event& event);
void SdlCloseExtraWindows();

// The process (platform_sdl_process.cpp): the quit signals' handlers and the
// shut-down at the process's end, installed once; the flag they set.
void SdlInstallExitHandlers();
extern volatile sig_atomic_t sdlQuitSignalled;

// The display (platform_sdl_x11.cpp): from this call on, the X server going
// away ends the process at once with sdlDisplayLostStatus and one line on
// standard error, before anything can talk to the dead connection.
void SdlEndOnDisplayLoss();
constexpr int sdlDisplayLostStatus = 1;
// True when the X server of DISPLAY takes a connection.
bool SdlDisplayAnswers();
