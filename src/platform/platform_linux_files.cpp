// Files on Linux: the places of the program and of the user's files, the
// flush to the disk, and the replace, a rename.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform_files.h"

bool PlatFlushToDisk(FILE* file)
{
    if (fsync(fileno(file)) == 0) return true;
    // EINVAL and ENOTSUP: this kind of file (or file system) cannot sync at all.
    return errno == EINVAL || errno == ENOTSUP;
}

bool PlatReplaceFile(const std::string& source, const std::string& target, std::string* reason)
{
    if (std::rename(source.c_str(), target.c_str()) == 0) return true;
    if (reason) *reason = std::strerror(errno);
    return false;
}

std::string PlatProgramFolder()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

const bool platPlaysInProgramFolder = false;

bool PlatShowFolder(const std::string&) { return false; }

std::string PlatUserGameFolder()
{
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base
    // directory rules say.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/zub";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.local/share/zub";
    return std::string();
}
