// The platform layer: the few operations the framework needs from the
// machine. Two backends implement it: platform_sdl*.cpp (SDL2, SDL2_mixer,
// SDL2_ttf) for the real program and platform_null*.cpp for tests. Nothing
// outside this folder includes SDL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Marks a function taking printf formats, for the compiler to check: C99's
// formats (%zu, %lld) everywhere. On Windows the C library's printf is
// mingw-w64's own C99 one, which its compiler checks under another name.
#ifdef __MINGW_PRINTF_FORMAT
#define PLAT_PRINTF_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(__MINGW_PRINTF_FORMAT, formatIndex, firstArgument)))
#else
#define PLAT_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))
#endif

// ---------------------------------------------------------------------------
// Messages, in the shape of the window system the framework was written for:
// a message number with two parameters.
enum PlatMessage : int {
    MsgNone = 0,
    MsgDestroy,     // the system ends the window: the pump sees a quit next
    MsgQuit,        // the quit message: the pump sets quitRequested
    MsgSize,        // lParam: client width in the low word, height in the high word
    MsgPaint,       // the window needs repainting (nothing to do: every frame presents)
    MsgClose,       // the user asks to close the window
    MsgSetCursor,   // the pointer moved over the window
    MsgKeyDown,     // wParam: virtual-key code (repeats included)
    MsgCommand,     // wParam: menu command number in the low word
};

struct PlatEvent {
    PlatMessage message = MsgNone;
    uint32_t wParam = 0;
    int32_t lParam = 0;
};

struct PlatRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Virtual-key codes the framework and the game use (the usual PC numbering).
enum : int {
    VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10,
    VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
    VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
    VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D,
    VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F,
    VK_F1 = 0x70, VK_F11 = 0x7A, VK_F12 = 0x7B,
    VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
    VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC,
    VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF,
    VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD,
    VK_OEM_7 = 0xDE, VK_OEM_102 = 0xE2,
};

// ---------------------------------------------------------------------------
// Start-up and the main window.

// Starts the video side of the platform. False when no window can be made,
// also when there is no display to show one on. From here on (or from the
// first message box) SIGINT, SIGTERM and SIGHUP are the quit message, and
// every end of the process runs PlatShutdown.
bool PlatInit();
// True while the platform shows windows on a real display.
bool PlatHasDisplay();
// Gives the display its mode back, closes the sound and the windows and
// ends the platform. Safe to call again; a message box afterwards still shows.
void PlatShutdown();

// Frame and title metrics. The window manager draws frame and title outside
// the client area, so the frames are 0 and one menu-bar height stands for the
// title: an outer height of h + PlatMenuBarHeight() gives a client of h.
int PlatFrameWidth();
int PlatFrameHeight();
int PlatMenuBarHeight();

// Creates the (hidden) main window with an outer size as above. withMenu
// gives it the framework's menu bar in one menu-bar height at the top of the
// client area.
bool PlatCreateMainWindow(const char* title, int outerWidth, int outerHeight, bool withMenu);
void PlatShowMainWindow();
// The main window's icon: width x height pixels 0xAARRGGBB, top row first.
void PlatSetWindowIcon(const uint32_t* argb, int width, int height);

// Outer rectangle of the main window (client plus the title allowance).
PlatRect PlatGetWindowRect();
void PlatMoveWindow(int left, int top, int outerWidth, int outerHeight);
void PlatSetTopmost(bool topmost);

// ---------------------------------------------------------------------------
// Events: at most one is taken per frame.
bool PlatPeekEvent();                // an event waits (pumps the system first)
bool PlatGetEvent(PlatEvent& event); // takes the oldest waiting event

// ---------------------------------------------------------------------------
// Presentation.

// Shows a bottom-up 32-bit picture (0x00RRGGBB): stretched over destWidth x
// destHeight at the top-left of the client area (below the menu bar, if any),
// then the overlay lines given, black on white, each at x 0, y row * 16.
struct PlatOverlayLine {
    int row = 0;
    std::string text;
};
void PlatPresent(const uint32_t* bottomUpPixels, int width, int height,
                 int destWidth, int destHeight,
                 const std::vector<PlatOverlayLine>& overlay);

// ---------------------------------------------------------------------------
// Fullscreen modes.

// The probe at start-up: can this display change modes at all?
bool PlatFullscreenAvailable();
// Sets an exclusive width x height mode of that depth (32, 24, 16). True when
// the display really runs that mode; reportedDepth is what it runs (32 for a
// 4-byte format, 15 for 5-5-5, 16 for 5-6-5).
bool PlatEnterFullscreen(int width, int height, int depth, int& reportedDepth);
// Back to the window; the display gets its previous mode.
void PlatLeaveFullscreen();
void PlatShowPointer(bool visible);

// ---------------------------------------------------------------------------
// Keyboard, clock, message boxes.
bool PlatShiftDown();
uint32_t PlatTicks();   // milliseconds, unsigned 32-bit
// Shows a message box with an OK button and waits for it; the text also goes
// to standard error, always. Shown while the platform is shut down, the box
// waits in a way that a quit signal ends at once.
void PlatMessageBox(const char* text, const char* caption);

// ---------------------------------------------------------------------------
// Sound: one output device, samples and one module from memory.

// Opens the default output device.
bool PlatAudioOpenDefault();
// Opens the no-sound device (runs, plays nothing).
bool PlatAudioOpenSilent();
void PlatAudioClose();
// A sample from a WAV in memory; the bytes stay valid for the run. Returns
// a handle, 0 when the mixer refuses it (playing 0 does nothing).
uintptr_t PlatAudioLoadSample(const void* data, int size);
void PlatAudioPlaySample(uintptr_t sample);
// A tracker module from memory; 0 when it cannot be loaded.
uintptr_t PlatAudioLoadModule(const void* data, int size);
// Plays the module from its beginning, looping for the rest of the run.
void PlatAudioPlayModule(uintptr_t module);

// ---------------------------------------------------------------------------
// Extra windows: the log window and the monitor window. They are serviced on
// the main thread, in the pump step, by PlatServiceWindows.
enum PlatWindowKind : int { PlatLogWindow = 0, PlatMonitorWindow = 1 };
bool PlatOpenTextWindow(PlatWindowKind kind, const char* title, PlatRect rect);
void PlatCloseTextWindow(PlatWindowKind kind);
bool PlatTextWindowOpen(PlatWindowKind kind);
// The whole text of a window (lines separated by CR LF or LF); the log window
// follows its end.
void PlatSetWindowText(PlatWindowKind kind, const char* text);
// Erases what a text window shows (the monitor window paints without erasing).
void PlatClearTextWindow(PlatWindowKind kind);
// Handles the extra windows' events; returns a bit per window that its
// user closed since the last call (1 << kind).
int PlatServiceWindows();

// The menu bar of the main window, if it has one: popups with their items,
// an item with command 0 opens a submenu of the items that follow with
// depth + 1.
struct PlatMenuItem {
    int depth = 0;        // 0: a popup on the bar; 1 and more: inside
    std::string text;     // '&' marks the underlined letter
    int command = 0;      // 0 for a popup
    bool checked = false;
};
void PlatSetMenu(const std::vector<PlatMenuItem>& items);
void PlatCheckMenuItem(int command, bool checked);
bool PlatMenuItemChecked(int command);
