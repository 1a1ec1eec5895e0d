// The tests' system side on Windows.
#include "support/test_system.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform_win32_text.h"

// Gives the tests on Windows the same calls through Win32. RunProgram collects a child's output
// through a pipe, while RunInConsole gives the child a real console and reads the characters back
// from its screen; both build the command line with Quoted. Names come in as UTF-8 and are widened
// for the W functions. heldFile is kept between calls, and INVALID_HANDLE_VALUE means that no file
// is held.
const bool testOnWindows = true;

namespace {

// One argument as the C runtime's command-line parser reads it back:
// quotes around it, backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& argument)
{
    std::wstring quoted = L"\"";
    // Counts the backslashes seen but not yet written, because how many are written depends on the
    // character that follows them.
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote the run is doubled and one more escapes the quote itself: one backslash
        // and a quote become three backslashes and a quote. Before other characters the run is
        // written as it came.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

HANDLE heldFile = INVALID_HANDLE_VALUE;

} // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    ProgramRun run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
    // CreatePipe made both ends inheritable; the child is to get the write end only.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    std::wstring commandLine = Quoted(WideText(program));
    for (const std::string& argument : arguments) commandLine += L" " + Quoted(WideText(argument));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    // A start that fails (Wine's, on a busy machine, is suspected of it) is
    // tried twice more; a program that never starts says why.
    BOOL started = FALSE;
    DWORD error = 0;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        // CreateProcessW may write into the command line it is given, hence data() of a string of
        // our own.
        started = CreateProcessW(WideText(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                 nullptr, &startup, &process);
        // Read at once, before another call can replace the error code.
        if (!started) error = GetLastError();
    }
    // The child has its own copy by now. With this one still open, ReadFile would not fail when
    // the child ends, and the loop below would hang.
    CloseHandle(writeEnd);
    if (!started) {
        // In the output, and on the test's own error stream for the checks
        // that look at the status only.
        run.output = "cannot start " + program + ": Windows error " + std::to_string(error) + "\n";
        std::fputs(run.output.c_str(), stderr);
    }
    if (started) {
        char buffer[4096];
        DWORD n = 0;
        while (ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0) run.output.append(buffer, n);
        // Waits only after the pipe is drained: a child that fills the pipe blocks until someone
        // reads, and would never end if the wait came first.
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 0;
        if (GetExitCodeProcess(process.hProcess, &status)) run.status = int(status);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(readEnd);
    // The C runtime writes line ends as CR LF into a pipe: as on Linux.
    std::string output;
    // Drops a CR only when an LF follows directly, so a CR on its own stays, and CR CR LF becomes
    // CR LF.
    for (size_t i = 0; i < run.output.size(); ++i)
        if (!(run.output[i] == '\r' && i + 1 < run.output.size() && run.output[i + 1] == '\n')) output += run.output[i];
    run.output = output;
    return run;
}

ConsoleRun RunInConsole(const std::string& program, const std::vector<std::string>& arguments, unsigned codePage)
{
    ConsoleRun run;
    // A process can have one console at a time, so AllocConsole would fail while the old one is
    // attached.
    FreeConsole();
    if (!AllocConsole()) {
        run.why = "no console could be made: " + SystemMessage(GetLastError());
        return run;
    }
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // CONOUT$ names the console's own screen buffer even where the standard output is redirected.
    // Read access is needed to fetch the cells later, and the handle must be inheritable to serve
    // as the child's output.
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                OPEN_EXISTING, 0, nullptr);
    HANDLE keyboard = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                  OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (screen == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(screen, &info) ||
        !SetConsoleOutputCP(codePage)) {
        run.why = "the console made cannot be written: " + SystemMessage(GetLastError());
        FreeConsole();
        return run;
    }
    const DWORD cells = DWORD(info.dwSize.X) * DWORD(info.dwSize.Y);
    DWORD done = 0;
    // Blanks the whole buffer and starts at the top left, so what is read back later is the
    // child's output alone.
    FillConsoleOutputCharacterW(screen, L' ', cells, COORD{0, 0}, &done);
    SetConsoleCursorPosition(screen, COORD{0, 0});

    std::wstring commandLine = Quoted(WideText(program));
    for (const std::string& argument : arguments) commandLine += L" " + Quoted(WideText(argument));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = keyboard;
    startup.hStdOutput = screen;
    startup.hStdError = screen;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(WideText(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        run.why = "cannot start " + program + ": " + SystemMessage(GetLastError());
    } else {
        // A program that hangs is ended after a minute, and the test says so.
        if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
            TerminateProcess(process.hProcess, 1);
            // TerminateProcess returns before the process is gone; waiting here keeps it from
            // writing while the screen is read. The status keeps its initial value in this case.
            WaitForSingleObject(process.hProcess, INFINITE);
            run.why = program + " did not end within 60 s";
        } else {
            DWORD status = 0;
            if (GetExitCodeProcess(process.hProcess, &status)) run.status = int(status);
        }
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        std::wstring shown;
        std::wstring row(size_t(info.dwSize.X), L' ');
        for (SHORT y = 0; y < info.dwSize.Y; ++y) {
            DWORD read = 0;
            if (!ReadConsoleOutputCharacterW(screen, row.data(), DWORD(row.size()), COORD{0, y}, &read)) break;
            std::wstring line = row.substr(0, read);
            // A row filled to its last cell is taken to go on in the next one and gets no line
            // break: on 80 columns a line of 100 characters comes back whole, from a row of 80 and
            // a row of 20.
            const bool full = !line.empty() && line.back() != L' ';
            // On a blank row find_last_not_of gives npos, and adding 1 wraps it to 0, so the whole
            // row is erased.
            line.erase(line.find_last_not_of(L' ') + 1);
            shown += line;
            if (!full) shown += L'\n';
        }
        while (!shown.empty() && shown.back() == L'\n') shown.pop_back();
        run.shown = Utf8Text(shown);
        // Has to be asked before FreeConsole, while the child's console is still attached.
        run.codePageAfter = GetConsoleOutputCP();
    }
    CloseHandle(screen);
    CloseHandle(keyboard);
    FreeConsole();
    return run;
}

bool HiddenFromTheFileManager(const std::string& name)
{
    const DWORD attributes = GetFileAttributesW(WideText(name).c_str());
    // The failure value has all bits set, so without the first check a missing file would count as
    // hidden.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN);
}

// An empty value removes the variable, as unsetenv does on the Linux side.
void SetEnvironment(const std::string& name, const std::string& value)
{
    // Through the C runtime, so getenv and SDL's SDL_getenv see it too.
    _putenv_s(name.c_str(), value.c_str());
}

bool RunsAsRoot() { return false; }
bool DropRootRights() { return true; }
bool CanDropRootRights() { return true; }

void* ReserveWithLastPage(size_t size)
{
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const size_t page = system.dwPageSize;
    void* memory = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS);
    if (!memory) return nullptr;
    // Start of the page that holds the last byte. With pages of 4096, a size of 10000 gives 9999 /
    // 4096 * 4096 = 8192; the - 1 keeps a size of exactly 8192 at 4096 instead of past the end.
    // Only this page gets memory, and touching an earlier one faults.
    const size_t lastPage = (size - 1) / page * page;
    if (!VirtualAlloc(static_cast<char*>(memory) + lastPage, size - lastPage, MEM_COMMIT, PAGE_READWRITE)) {
        VirtualFree(memory, 0, MEM_RELEASE);
        return nullptr;
    }
    return memory;
}

// MEM_RELEASE frees the whole reservation and requires a size of 0, so the caller's size is not
// used.
void ReleaseReserved(void* memory, size_t) { VirtualFree(memory, 0, MEM_RELEASE); }

bool MakeNamedPipe(const std::string&) { return false; }

bool HoldFileOpenExclusively(const std::string& name)
{
    ReleaseHeldFile();
    // A share mode of 0 makes other attempts to open the file fail until this handle is closed.
    heldFile = CreateFileW(WideText(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    return heldFile != INVALID_HANDLE_VALUE;
}

void ReleaseHeldFile()
{
    if (heldFile != INVALID_HANDLE_VALUE) CloseHandle(heldFile);
    // Marks the handle as gone, so a second release does not close it again.
    heldFile = INVALID_HANDLE_VALUE;
}
