// The SDL backend's Windows side: the life of the process, the system's
// message boxes and the system's own menu bar.
//
// - Quit requests: Ctrl+C, Ctrl+Break and the close of the console the
//   program was started from (the console control handler), the window's
//   close box and Alt+F4 (SDL's close event), and the end of the session,
//   log-off or shut-down (WM_ENDSESSION), all end the program the way Quit
//   does: the quit flag, then the program's own end, which gives the
//   desktop its mode back and shuts the platform down (atexit).
// - The program is of the GUI subsystem, so no console window opens; started
//   from a console, its messages still go there.
// - Message boxes are the system's (MessageBoxW, the text in UTF-16); a quit
//   request closes one that is up.
// - The framework's menu is a Win32 menu bar on SDL's window, outside the
//   client area, reachable with the mouse and with Alt as every menu bar of
//   the system is; its commands come out of PlatGetEvent as MsgCommand.
// First: windows.h defines the key codes platform.h names as macros.
#include "platform/platform_sdl_internal.h"

#include <windows.h>

#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/platform_files.h"
#include "platform/platform_win32_text.h"

volatile sig_atomic_t sdlQuitSignalled = 0;

namespace {

// ---------------------------------------------------------------------------
// The console and quit requests.

// A message box on the screen: the thread that shows it, 0 when none is up.
volatile DWORD boxThread = 0;

BOOL CALLBACK CloseBoxWindow(HWND window, LPARAM)
{
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    // The system's dialog class: the box itself.
    if (lstrcmpW(className, L"#32770") == 0) PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

// Closes a message box that is up, also one that is only about to appear.
void CloseShownBox()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const DWORD thread = boxThread;
        if (!thread) return;
        EnumThreadWindows(thread, CloseBoxWindow, 0);
        Sleep(20);
    }
}

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI OnConsoleControl(DWORD event)
{
    sdlQuitSignalled = 1;
    CloseShownBox();
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    // Close, log-off, shut-down: the system ends the process when this
    // returns. Meanwhile the main thread sees the quit and ends the program,
    // which ends this thread with it.
    Sleep(10000);
    return TRUE;
}

bool HasStream(DWORD which)
{
    HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// A program of the GUI subsystem starts without standard streams unless its
// starter handed it some (a pipe, a file): then they stay. Without them,
// the console of the program that started it, if any, gets the messages.
void AttachStartingConsole()
{
    const bool hasOutput = HasStream(STD_OUTPUT_HANDLE), hasError = HasStream(STD_ERROR_HANDLE);
    if (hasOutput && hasError) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!hasOutput) std::freopen("CONOUT$", "w", stdout);
    if (!hasError) std::freopen("CONOUT$", "w", stderr);
}

// ---------------------------------------------------------------------------
// The main window and its menu bar.

HWND mainWindow = nullptr;
WNDPROC sdlWindowProc = nullptr;
Uint32 menuCommandEvent = 0;   // SDL's number for the menu's events
std::vector<PlatMenuItem> menuItems;
HMENU menuBar = nullptr;

HWND WindowHandle(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WINDOWS
               ? info.info.win.window
               : nullptr;
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // A menu item: the command into SDL's queue, one event a frame as
        // every other.
        if (HIWORD(wParam) == 0 && lParam == 0 && menuCommandEvent) {
            SDL_Event event{};
            event.type = menuCommandEvent;
            event.user.code = LOWORD(wParam);
            SDL_PushEvent(&event);
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        // Alt alone or with a letter opens the menu bar: SDL keeps the
        // system from doing that, for programs without one.
        if ((wParam & 0xFFF0) == SC_KEYMENU && menuBar && GetMenu(window))
            return DefWindowProcW(window, message, wParam, lParam);
        break;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // The session ends once this returns, before another frame would
        // run: the program ends here, as after Quit. The rank files are
        // already on the disk, written when the names were entered.
        if (wParam) {
            sdlQuitSignalled = 1;
            std::exit(0);
        }
        return 0;
    default:
        break;
    }
    return CallWindowProcW(sdlWindowProc, window, message, wParam, lParam);
}

// The items from `index` on at `depth`, with their submenus.
HMENU BuildMenu(size_t& index, int depth, bool bar)
{
    HMENU menu = bar ? CreateMenu() : CreatePopupMenu();
    while (index < menuItems.size() && menuItems[index].depth >= depth) {
        const PlatMenuItem& item = menuItems[index++];
        if (item.depth > depth) continue;   // a deeper item with no popup above it
        const std::wstring text = WideText(item.text);
        if (item.command == 0) {
            HMENU popup = BuildMenu(index, depth + 1, false);
            AppendMenuW(menu, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text.c_str());
        } else {
            AppendMenuW(menu, MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED), UINT_PTR(item.command),
                        text.c_str());
        }
    }
    return menu;
}

// Shows or hides the bar on the main window, keeping the client's size.
void ShowMenuBar(bool shown)
{
    if (!mainWindow || !menuBar) return;
    HMENU wanted = shown ? menuBar : nullptr;
    if (GetMenu(mainWindow) == wanted) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl.window, &width, &height);
    SetMenu(mainWindow, wanted);
    if (!sdl.fullscreen) SDL_SetWindowSize(sdl.window, width, height);
}

void AttachMenu()
{
    if (!mainWindow || menuItems.empty()) return;
    if (menuBar) {
        SetMenu(mainWindow, nullptr);
        DestroyMenu(menuBar);
    }
    size_t index = 0;
    menuBar = BuildMenu(index, 0, true);
    ShowMenuBar(!sdl.fullscreen);
    DrawMenuBar(mainWindow);
}

} // namespace

// ---------------------------------------------------------------------------

void SdlInstallExitHandlers()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    AttachStartingConsole();
    PlatStartConsoleText();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    std::atexit(PlatShutdown);
}

void PlatMessageBox(const char* text, const char* caption)
{
    SdlInstallExitHandlers();
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    if (sdlQuitSignalled) return;   // the program is on its way out
    boxThread = GetCurrentThreadId();
    MessageBoxW(nullptr, WideText(text).c_str(), WideText(caption).c_str(), MB_OK | MB_SETFOREGROUND);
    boxThread = 0;
}

void SdlMainWindowCreated()
{
    mainWindow = WindowHandle(sdl.window);
    if (!mainWindow) return;
    if (!menuCommandEvent) menuCommandEvent = SDL_RegisterEvents(1);
    if (menuCommandEvent == Uint32(-1)) menuCommandEvent = 0;
    sdlWindowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(mainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MainWindowProc)));
    if (sdl.withMenu) AttachMenu();
}

void SdlMainWindowGone()
{
    if (mainWindow && sdlWindowProc)
        SetWindowLongPtrW(mainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sdlWindowProc));
    if (mainWindow && menuBar) SetMenu(mainWindow, nullptr);
    if (menuBar) DestroyMenu(menuBar);
    mainWindow = nullptr;
    sdlWindowProc = nullptr;
    menuBar = nullptr;
}

void SdlFullscreenChanged(bool fullscreen) { ShowMenuBar(!fullscreen); }

// The system's sound (WASAPI, DirectSound) keeps quiet by itself.
void SdlQuietSoundSystem() {}

// The desktop does not vanish under a running program as an X server can:
// the end of a session comes as the quit requests above.
void SdlEndOnDisplayLoss() {}

const bool sdlMenuBarInClient = false;

void SdlDrawMenuBar() {}

bool SdlMenuEvent(const SDL_Event& event, PlatEvent& out)
{
    if (!menuCommandEvent || event.type != menuCommandEvent) return false;
    out = {MsgCommand, uint32_t(event.user.code), 0};
    return true;
}

void PlatSetMenu(const std::vector<PlatMenuItem>& items)
{
    menuItems = items;
    AttachMenu();
}

void PlatCheckMenuItem(int command, bool checked)
{
    for (PlatMenuItem& item : menuItems)
        if (item.command == command) item.checked = checked;
    if (menuBar) CheckMenuItem(menuBar, UINT(command), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

bool PlatMenuItemChecked(int command)
{
    for (const PlatMenuItem& item : menuItems)
        if (item.command == command) return item.checked;
    return false;
}
