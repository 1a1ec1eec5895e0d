// File and message helpers of the tool.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#include "platform/platform_files.h"
#include "zubpack.h"

int Fail(const String& message)
{
    std::fprintf(stderr, "zubpack: %s\n", message.c_str());
    return 1;
}

bool ReadWholeFile(const String& path, std::vector<uint8_t>* bytes, String* error)
{
    // Asked before opening: opening a named pipe would wait for a writer.
    std::error_code failure;
    const auto status = std::filesystem::status(PlatPath(path), failure);
    if (failure) {
        *error = path + ": " + failure.message();
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(
        std::filesystem::is_regular_file(status) ? PlatOpenFile(path, "rb") : nullptr, std::fclose);
    const long long length = file ? PlatRegularFileLength(file.get()) : -1;
    if (length < 0) {
        *error = path + ": not a regular file";
        return false;
    }
    bytes->resize(size_t(length));
    if (std::fread(bytes->data(), 1, bytes->size(), file.get()) != bytes->size()) {
        *error = path + ": cannot be read";
        return false;
    }
    return true;
}

bool WriteTemporaryFile(const String& path, const std::vector<uint8_t>& bytes, String* temporary, String* error)
{
    // A fresh file of a name of its own, made only where no file or link is,
    // so nothing is ever written through a link left in place.
    std::random_device random;
    FILE* file = nullptr;
    for (int attempt = 0; !file && attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".zubpack-%06x", unsigned(random()) & 0xFFFFFFu);
        *temporary = path + suffix;
        file = PlatCreateNewFile(*temporary);
        if (!file && errno != EEXIST) break;
    }
    if (!file) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    // An empty file has no data pointer to hand to fwrite.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        *error = path + ": " + std::strerror(errno);
        PlatRemoveFile(*temporary);
    }
    return ok;
}

bool PlaceTemporaryFile(const String& temporary, const String& path, String* error)
{
    String reason;
    if (PlatReplaceFile(temporary, path, &reason)) return true;
    *error = path + ": " + reason;
    PlatRemoveFile(temporary);
    return false;
}

bool WriteWholeFile(const String& path, const std::vector<uint8_t>& bytes, String* error)
{
    String temporary;
    return WriteTemporaryFile(path, bytes, &temporary, error) && PlaceTemporaryFile(temporary, path, error);
}

bool ShowProgress() { return PlatIsTerminal(stderr); }
