// The tests' system side on Linux.
#include "support/test_system.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

const bool testOnWindows = false;

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    ProgramRun run;
    int output[2];
    if (pipe(output) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        close(output[0]);
        close(output[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(output[1]);
    if (child < 0) {
        close(output[0]);
        return run;
    }
    char buffer[4096];
    for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) run.output.append(buffer, size_t(n));
        else if (errno != EINTR) break;
    }
    close(output[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool HiddenFromTheFileManager(const std::string& name)
{
    const size_t slash = name.find_last_of('/');
    return name[slash == std::string::npos ? 0 : slash + 1] == '.';
}

ConsoleRun RunInConsole(const std::string&, const std::vector<std::string>&, unsigned)
{
    ConsoleRun run;
    run.why = "a Linux terminal has no code page: it takes the UTF-8 the programs write as it is";
    return run;
}

void SetEnvironment(const std::string& name, const std::string& value)
{
    if (value.empty()) unsetenv(name.c_str());
    else setenv(name.c_str(), value.c_str(), 1);
}

bool RunsAsRoot() { return geteuid() == 0; }

bool DropRootRights()
{
    if (geteuid() != 0) return true;
    constexpr uid_t nobody = 65534;
    return setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0 && geteuid() == nobody;
}

bool CanDropRootRights()
{
    const pid_t child = fork();
    if (child == 0) _exit(DropRootRights() ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void* ReserveWithLastPage(size_t size)
{
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return memory == MAP_FAILED ? nullptr : memory;
}

void ReleaseReserved(void* memory, size_t size) { munmap(memory, size); }

bool MakeNamedPipe(const std::string& name) { return mkfifo(name.c_str(), 0600) == 0; }

namespace {
int heldFile = -1;
}

bool HoldFileOpenExclusively(const std::string& name)
{
    ReleaseHeldFile();
    heldFile = open(name.c_str(), O_RDWR);
    return heldFile >= 0;
}

void ReleaseHeldFile()
{
    if (heldFile >= 0) close(heldFile);
    heldFile = -1;
}
