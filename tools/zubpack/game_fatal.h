// The game's fatal errors, caught where the game would have ended, so the
// tool can run the game's own loaders and report what they refuse.
#pragma once

#include <optional>
#include <string>

#include "shell/demo_sys.h"

struct sGameFatal {
    std::string message;
};

[[noreturn]] inline void ThrowGameFatal(const char* message) { throw sGameFatal{message}; }

// While it lives, a fatal error of the game throws sGameFatal.
struct ScopedFatalHook {
    DemoFatalHook previous = demoFatalHook;
    ScopedFatalHook() { demoFatalHook = ThrowGameFatal; }
    ~ScopedFatalHook() { demoFatalHook = previous; }
    ScopedFatalHook(const ScopedFatalHook&) = delete;
    ScopedFatalHook& operator=(const ScopedFatalHook&) = delete;
};

// The game's fatal message of `action`, or nothing when it went through.
template <typename Action>
std::optional<std::string> FatalOf(Action&& action)
{
    try {
        action();
        return std::nullopt;
    } catch (const sGameFatal& fatal) {
        return fatal.message;
    }
}
