// The window menu and its commands.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int menuResourceId = 101;

enum : int {
    CmdExit = 40001,
    CmdToggleFullscreen = 40002,
    CmdShowLogWindow = 40003,
    CmdHideLogWindow = 40004,
    CmdClearLogWindow = 40005,
    CmdShowFps = 40007,
    CmdShowMonitor = 40009,
    CmdHideMonitor = 40010,
    CmdClearMonitor = 40011,
};

// The menu bar of resource 101, for the platform layer to draw.
void DemoInstallMenu();
// Carries out one menu command (the low word of wParam).
void MenuCommand(PlatMessage message, uint32_t wParam, int32_t lParam);
