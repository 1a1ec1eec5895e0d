// A fatal error as an exception, for the programs that run the framework's
// loaders and want the message back instead of the end of the process: the
// tools, the tests and the fuzz harnesses. The framework itself never throws.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "base/demo_sys.h"

struct sFatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A fatal hook that throws the message as an sFatalError.
[[noreturn]] inline void DemoThrowFatal(const char* message) { throw sFatalError(message); }

// While it lives, a fatal error throws sFatalError.
struct ScopedFatalHook {
    DemoFatalHook previous = demoFatalHook;
    ScopedFatalHook() { demoFatalHook = DemoThrowFatal; }
    ~ScopedFatalHook() { demoFatalHook = previous; }
    ScopedFatalHook(const ScopedFatalHook&) = delete;
    ScopedFatalHook& operator=(const ScopedFatalHook&) = delete;
};

// The fatal message of `action`, or nothing when it went through. Needs a
// throwing hook in place.
template <typename Action>
std::optional<std::string> FatalOf(Action&& action)
{
    try {
        action();
        return std::nullopt;
    } catch (const sFatalError& fatal) {
        return std::string(fatal.what());
    }
}
