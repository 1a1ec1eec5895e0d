#include "support/test_support.h"

#include "diag/log.h"
#include "platform/platform_null.h"
#include "shell/demo_sys.h"
#include "shell/keyboard.h"

namespace {
void ThrowFatal(const char* message) { throw FatalError(message); }
}

void InstallFatalHook() { demoFatalHook = ThrowFatal; }

std::string LogText()
{
    return demoLog.logText ? std::string(demoLog.logText, demoLog.logLength) : std::string();
}

void FrameworkTest::SetUp()
{
    NullReset();
    keyQueue = sKeyQueue();
    quitRequested = false;
    hiddenMode = false;
    InstallFatalHook();
    LogInit();
}
