// The console on Windows. The programs write UTF-8; a console shows the
// bytes it is given in its output code page, which on a Western machine is
// 437 or 850, so "Zoë" came out as "ZoÃ«". For the run the console takes
// UTF-8, and at the end it gets its own code page back: at the exit, and on
// Ctrl+C, Ctrl+Break and the close of the console, which end the program
// without it. What goes to a pipe or a file stays UTF-8 as it is.
#include <windows.h>

#include <cstdlib>

#include "platform/platform_files.h"

namespace {

UINT consoleCodePage = 0;   // the console's own, while it shows UTF-8

void GiveBackCodePage()
{
    const UINT codePage = consoleCodePage;
    consoleCodePage = 0;
    if (codePage) SetConsoleOutputCP(codePage);
}

// Runs on a thread of its own the system starts for the event; the next
// handler (a program's own, or the system's, which ends the program) runs
// after it.
BOOL WINAPI OnConsoleEnd(DWORD)
{
    GiveBackCodePage();
    return FALSE;
}

} // namespace

void PlatStartConsoleText()
{
    if (consoleCodePage) return;
    const UINT codePage = GetConsoleOutputCP();   // 0 without a console
    if (codePage == 0 || codePage == CP_UTF8) return;
    if (!SetConsoleOutputCP(CP_UTF8)) return;
    consoleCodePage = codePage;
    static bool handlersInstalled = false;
    if (handlersInstalled) return;
    handlersInstalled = true;
    SetConsoleCtrlHandler(OnConsoleEnd, TRUE);
    std::atexit(GiveBackCodePage);
}

void PlatEndConsoleText() { GiveBackCodePage(); }

std::string PlatShownName(const std::string& name)
{
    std::string shown = name;
    for (char& c : shown)
        if (c == '/') c = '\\';
    return shown;
}
