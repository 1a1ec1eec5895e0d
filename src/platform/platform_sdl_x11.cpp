// The SDL backend on X11: the end of the process when the X server goes
// away under it (the session ends, an ssh -X connection drops, the server
// is killed).
//
// Xlib meets the broken connection in whatever call comes next and hands
// it to its I/O error handler, whose default ends the process with exit().
// exit() would run the exit handlers, and ours shuts SDL down: over a dead
// connection every Xlib call returns at once without a reply, and SDL waits
// for one in a loop for ever. So the handler here says what happened in one
// line and ends the process at once, with no exit handler run: the server
// that kept the display's mode is gone with it.
#include <csignal>
#include <unistd.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>

#include "platform/platform_sdl_internal.h"

namespace {

[[noreturn]] int OnDisplayLost(Display* display)
{
    const char* name = display ? DisplayString(display) : nullptr;
    char line[300];
    int length = std::snprintf(line, sizeof line, "Display lost: the X server of display %s went away\n",
                               name && *name ? name : "(unnamed)");
    if (length > 0) {
        size_t size = std::min(static_cast<size_t>(length), sizeof line - 1);
        ssize_t written = write(STDERR_FILENO, line, size);
        (void)written;   // nothing else can be told
    }
    _exit(sdlDisplayLostStatus);
}

} // namespace

void SdlEndOnDisplayLoss()
{
    // A write to the broken connection raises SIGPIPE, which by default
    // ends the process (status 141) before Xlib sees the error. Ignored,
    // the write fails and Xlib hands the broken connection to the handler.
    std::signal(SIGPIPE, SIG_IGN);
    // One handler for the process and the processes it forks: it serves
    // every connection, SDL's and the message box's own.
    XSetIOErrorHandler(OnDisplayLost);
}

bool SdlDisplayAnswers()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}
