// File helpers of the tool.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "zubpack.h"

bool ReadWholeFile(const String& path, std::vector<uint8_t>* bytes, String* error)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *error = path + ": not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes->resize(size_t(info.st_size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes->data()), std::streamsize(bytes->size()))) {
        *error = path + ": cannot be read";
        return false;
    }
    return true;
}

bool WriteWholeFile(const String& path, const std::vector<uint8_t>& bytes, String* error)
{
    String temporary = path + ".zubpack-tmp";
    // O_EXCL|O_NOFOLLOW: never write through a link someone left in place.
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
    if (fd < 0) {
        *error = temporary + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    bool ok = done == bytes.size();
    if (close(fd) != 0) ok = false;
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        *error = path + ": " + std::strerror(errno);
        unlink(temporary.c_str());
    }
    return ok;
}

bool ShowProgress() { return isatty(fileno(stderr)); }
