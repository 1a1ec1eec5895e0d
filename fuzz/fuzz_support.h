// What every harness shares: a fatal error is an expected outcome and
// returns to the harness as an exception.
#pragma once

#include "shell/demo_sys.h"

struct FuzzFatal {};

inline void FuzzThrowFatal(const char*) { throw FuzzFatal{}; }

// Installs the hook once; call at the top of LLVMFuzzerTestOneInput.
inline void FuzzInstallFatalHook() { demoFatalHook = FuzzThrowFatal; }
