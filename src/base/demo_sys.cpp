#include "base/demo_sys.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

sDemoSysVars demoSys;
volatile bool quitRequested = false;
String commandLine;
bool hiddenMode = false;
DemoFatalHook demoFatalHook = nullptr;

void DemoFatalError(const char* format, ...)
{
    char message[fatalMessageSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);   // cuts safely
    va_end(args);

    if (demoFatalHook) {
        demoFatalHook(message);
        std::abort();   // a hook that returns breaks its promise
    }
    // The desktop gets its mode back before the box, which then waits on its
    // own; a quit signal ends that wait too, with the same status.
    PlatShutdown();
    PlatMessageBox(message, "Fatal error");
    std::exit(1);
}

void DemoCheckHiddenMode(const String& line)
{
    commandLine = line;
    if (commandLine == hiddenModeWord) {
        PlatMessageBox("Heya ya freak sniffing around riri", "message to munt");
        hiddenMode = true;
    }
}
