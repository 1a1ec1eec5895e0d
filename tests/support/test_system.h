// What the tests do that each system does its own way, written once for
// Linux (test_system_posix.cpp) and once for Windows (test_system_win32.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// True on Windows: the tests that need Linux's rules, or test Windows' own,
// say so with this.
extern const bool testOnWindows;

struct ProgramRun {
    int status = -1;      // exit status; -1 when it did not start or did not exit
    std::string output;   // standard output and standard error, interleaved
};

// Runs a program with exactly these arguments (no shell in between) in the
// current folder and collects what it prints.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments);

// Runs a program as a user runs it in a console window: in a console of
// the test's own whose output code page is `codePage` (850: a Western
// European machine's), writing to that console itself. `shown` is what the
// console then shows, as UTF-8 (a full row runs on into the next), and
// `codePageAfter` the console's code page once the program has ended.
// Windows only; elsewhere, or where no console can be made, `why` says why
// not and status is -1.
struct ConsoleRun {
    int status = -1;
    std::string shown;
    unsigned codePageAfter = 0;
    std::string why;
};
ConsoleRun RunInConsole(const std::string& program, const std::vector<std::string>& arguments, unsigned codePage);

// True when the system's file manager keeps the file out of sight: on
// Windows its hidden attribute, on Linux a name that starts with a dot.
bool HiddenFromTheFileManager(const std::string& name);

// Sets (or with an empty value removes) a variable of this process's
// environment.
void SetEnvironment(const std::string& name, const std::string& value);

// Root: the one user a folder's permissions do not stop (POSIX). Giving up
// the rights for good (in a child of a death test), and whether that works
// here, tried in a child process. On Windows there is nothing to give up.
bool RunsAsRoot();
bool DropRootRights();
bool CanDropRootRights();

// `size` bytes of address space of which only the last page may be read and
// written, and only that page takes memory; null when there is no room.
void* ReserveWithLastPage(size_t size);
void ReleaseReserved(void* memory, size_t size);

// A named pipe (a FIFO) at `name`; false where the system has none in its
// file system (Windows).
bool MakeNamedPipe(const std::string& name);

// Holds the file open as another program would that shares it with no one,
// until ReleaseHeldFile. On Windows it then cannot be replaced or removed;
// Linux knows no such lock, and the file is merely open.
bool HoldFileOpenExclusively(const std::string& name);
void ReleaseHeldFile();
