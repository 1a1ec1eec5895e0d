// Files and folders on Linux and in the browser (POSIX systems both): names
// are the bytes the system takes, so UTF-8 goes straight through. Where
// the program and the user's files live, what a replace does besides and
// what a flush to the disk is, are each system's: platform_linux_files.cpp,
// platform_web_files.cpp.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/platform_files.h"

FILE* PlatOpenFile(const std::string& name, const char* mode)
{
    if (name.find('\0') != std::string::npos) return nullptr;
    return std::fopen(name.c_str(), mode);
}

FILE* PlatOpenFileToRead(const std::string& name, PlatReadProblem* problem, std::string* reason)
{
    *problem = PlatReadProblem::none;
    reason->clear();
    FILE* file = name.find('\0') == std::string::npos ? std::fopen(name.c_str(), "rb") : nullptr;
    if (file) return file;
    const int error = name.find('\0') == std::string::npos ? errno : EINVAL;
    // Linux holds no file for a program of its own: nothing is ever busy here.
    *problem = error == ENOENT || error == ENOTDIR ? PlatReadProblem::missing : PlatReadProblem::refused;
    *reason = error == EACCES || error == EPERM ? "you may not read it" : std::strerror(error);
    return nullptr;
}

FILE* PlatCreateNewFile(const std::string& name)
{
    if (name.find('\0') != std::string::npos) return nullptr;
    // O_EXCL: never through a link or over a file that is there.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "wb");
    if (!file) close(fd);
    return file;
}

long long PlatRegularFileLength(FILE* file)
{
    struct stat info;
    if (!file || fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return info.st_size;
}

bool PlatSeekFile(FILE* file, long long offset)
{
    return offset >= 0 && fseeko(file, off_t(offset), SEEK_SET) == 0;
}

bool PlatRemoveFile(const std::string& name) { return std::remove(name.c_str()) == 0; }

std::vector<std::string> PlatListFiles(const std::string& folder)
{
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return names;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (PlatIsRegularFile(prefix + name)) names.push_back(name);
    }
    return names;
}

bool PlatIsRegularFile(const std::string& name)
{
    struct stat info;
    return stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool PlatMakeFolders(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

bool PlatSetWorkingFolder(const std::string& folder) { return chdir(folder.c_str()) == 0; }

std::string PlatFontFile(const std::string& dejaVuName) { return ZUB_FONT_DIR "/" + dejaVuName; }

std::filesystem::path PlatPath(const std::string& name) { return name; }
std::string PlatPathName(const std::filesystem::path& path) { return path.string(); }

bool PlatIsTerminal(FILE* stream) { return isatty(fileno(stream)) != 0; }

std::vector<std::string> PlatProgramArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

void PlatHideFile(const std::string&) {}
void PlatStartConsoleText() {}
std::string PlatShownName(const std::string& name) { return name; }
