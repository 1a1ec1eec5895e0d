// The framework's global record, the stop flag, the hidden-mode flag and the
// fatal-error routine: the bottom of the framework, which every subsystem
// may include. The start-up that builds on the subsystems is demo_init.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

using String = std::string;

struct sDemoSysVars {
    bool windowRegistered = false;   // the main window's class is set up
    bool mainWindow = false;         // the main window exists
    int instance = 0;
    String className;
    String windowTitle;
    bool showFps = false;
    bool hasMenu = false;
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    PlatRect savedWindowRect;
};
extern sDemoSysVars demoSys;

extern volatile bool quitRequested;
extern String commandLine;
extern bool hiddenMode;

// The command-line word that switches on the hidden mode.
constexpr const char* hiddenModeWord = "vaskun";

// Stores the command line; the exact hidden-mode word shows its message box
// and sets hiddenMode.
void DemoCheckHiddenMode(const String& line);

// Shows the message in a box titled "Fatal error" and ends the process with
// status 1. Never returns.
[[noreturn]] void DemoFatalError(const char* format, ...) PLAT_PRINTF_FORMAT(1, 2);

// Tests and fuzz harnesses turn a fatal error into a return to the harness:
// when set, DemoFatalError calls the hook with the message instead of showing
// it and exiting. The hook must not return (it throws or jumps).
using DemoFatalHook = void (*)(const char* message);
extern DemoFatalHook demoFatalHook;

// Size of the fatal-error message buffer; longer messages are cut.
constexpr int fatalMessageSize = 800;
