// File and message helpers of the tool.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "zubpack.h"

int Fail(const String& message)
{
    std::fprintf(stderr, "zubpack: %s\n", message.c_str());
    return 1;
}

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
    // A fresh file of a unique name (mkstemp opens with O_EXCL), so nothing
    // is ever written through a link left in place.
    std::vector<char> temporaryName(path.begin(), path.end());
    for (char c : String(".zubpack-XXXXXX")) temporaryName.push_back(c);
    temporaryName.push_back('\0');
    int fd = mkstemp(temporaryName.data());
    if (fd < 0) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    const String temporary = temporaryName.data();
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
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
