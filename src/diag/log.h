// The in-memory log every subsystem writes through LogPrint.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The log state. The text is always zero-terminated, every entry ends in
// CR LF, and at least logReserve bytes stay free after the text.
struct sDemoLog {
    bool logEnabled = false;
    char* logText = nullptr;
    uint32_t logLength = 0;
    uint32_t logCapacity = 0;
    bool logWindowOpen = false;   // written by the log window
};
extern sDemoLog demoLog;

constexpr uint32_t logInitialCapacity = 32768;
constexpr uint32_t logReserve = 200;
// The log never holds more than this; past it the oldest whole lines go.
constexpr uint32_t logMaxCapacity = 16u * 1024 * 1024;

void LogInit();
void LogClear();
void LogPrint(const char* format, ...) PLAT_PRINTF_FORMAT(1, 2);
