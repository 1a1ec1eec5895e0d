// The console on Windows. The programs write UTF-8, and a console shows the
// bytes it is given in a code page (437 or 850 on a Western machine; the C
// runtime may convert them by the locale's on the way), so "Zoë" came out as
// "ZoÃ«". Where the standard output or error is a console, it is given a
// pipe instead, and a thread of this file turns what comes through it into
// the console's own wide characters (WriteConsoleW), whatever code page the
// console has, which stays as it is. What goes to a pipe or a file stays
// the UTF-8 it is.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/platform_files.h"
#include "platform/platform_win32_text.h"

namespace {

HANDLE console = nullptr;        // where the text goes: the console itself
HANDLE pipeReadEnd = nullptr;
HANDLE drainThread = nullptr;
bool streamWasConsole[3] = {};   // by descriptor: 1 the output, 2 the error

bool IsConsole(HANDLE handle)
{
    DWORD mode = 0;
    return handle && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// The length of `text` less a character cut short at its end, whose rest is
// still to come through the pipe.
size_t WholeCharactersLength(std::string_view text)
{
    for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;   // a continuation byte: look further back
        const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? text.size() - back : text.size();
    }
    return text.size();
}

void WriteToConsole(std::string_view utf8)
{
    const std::wstring wide = WideText(utf8);
    for (size_t at = 0; at < wide.size();) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<size_t>(wide.size() - at, 4096));
        if (!WriteConsoleW(console, wide.data() + at, chunk, &written, nullptr) || written == 0) return;
        at += written;
    }
}

DWORD WINAPI DrainPipe(void*)
{
    std::string pending;
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(pipeReadEnd, buffer, sizeof buffer, &count, nullptr) && count > 0) {
        pending.append(buffer, count);
        const size_t whole = WholeCharactersLength(pending);
        WriteToConsole(std::string_view(pending).substr(0, whole));
        pending.erase(0, whole);
    }
    WriteToConsole(pending);
    return 0;
}

// At the exit, after everything else the program does then: what is still
// on its way reaches the console before the process ends.
void FinishConsoleText()
{
    std::fflush(stdout);
    std::fflush(stderr);
    for (int descriptor : {1, 2})
        if (streamWasConsole[descriptor]) _close(descriptor);
    if (drainThread) WaitForSingleObject(drainThread, 10000);
}

} // namespace

void PlatStartConsoleText()
{
    static bool started = false;
    if (started) return;
    started = true;
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE), error = GetStdHandle(STD_ERROR_HANDLE);
    const bool outputIsConsole = IsConsole(output), errorIsConsole = IsConsole(error);
    if (!outputIsConsole && !errorIsConsole) return;
    // A handle of its own: the descriptors' handles are closed when they
    // are given the pipe.
    if (!DuplicateHandle(GetCurrentProcess(), outputIsConsole ? output : error, GetCurrentProcess(), &console, 0,
                         FALSE, DUPLICATE_SAME_ACCESS))
        return;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&pipeReadEnd, &writeEnd, nullptr, 0)) return;
    // Text mode, as the console had: a line ends in CR LF.
    const int pipe = _open_osfhandle(reinterpret_cast<intptr_t>(writeEnd), _O_WRONLY | _O_TEXT);
    if (pipe < 0) {
        CloseHandle(writeEnd);
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const struct {
        int descriptor;
        bool isConsole;
        DWORD which;
        FILE* stream;
    } streams[] = {{1, outputIsConsole, STD_OUTPUT_HANDLE, stdout}, {2, errorIsConsole, STD_ERROR_HANDLE, stderr}};
    for (const auto& stream : streams) {
        if (!stream.isConsole || _dup2(pipe, stream.descriptor) != 0) continue;
        streamWasConsole[stream.descriptor] = true;
        SetStdHandle(stream.which, reinterpret_cast<HANDLE>(_get_osfhandle(stream.descriptor)));
        // Each line as it is written, as the console showed it.
        std::setvbuf(stream.stream, nullptr, _IONBF, 0);
    }
    _close(pipe);
    drainThread = CreateThread(nullptr, 0, DrainPipe, nullptr, 0, nullptr);
    std::atexit(FinishConsoleText);
}

bool PlatIsTerminal(FILE* stream)
{
    const int descriptor = _fileno(stream);
    if (descriptor >= 0 && descriptor < 3 && streamWasConsole[descriptor]) return true;
    return IsConsole(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)));
}

std::string PlatShownName(const std::string& name)
{
    std::string shown = name;
    for (char& c : shown)
        if (c == '/') c = '\\';
    return shown;
}
