// What every harness shares: a fatal error is an expected outcome and
// returns to the harness as an exception; a working folder of the harness's
// own; small fixture files.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/demo_sys.h"
#include "base/fatal_throw.h"
#include "files/archive_write.h"
#include "files/pack.h"

using FuzzFatal = sFatalError;

// Installs the hook once; call at the top of LLVMFuzzerTestOneInput.
inline void FuzzInstallFatalHook() { demoFatalHook = DemoThrowFatal; }

// Where the harnesses keep their files: in the temporary folder when one
// is named (fuzz/run.sh names one in memory and removes it however the
// harness ends), else in memory where the machine has a folder for it,
// since the game syncs the files it writes.
inline std::filesystem::path FuzzScratchBase()
{
    namespace fs = std::filesystem;
    const char* named = std::getenv("TMPDIR");
    std::error_code error;
    if ((named && *named) || !fs::is_directory("/dev/shm", error)) return fs::temp_directory_path();
    return "/dev/shm";
}

// A folder of the harness's own, removed at exit, in FuzzScratchBase().
// The folder is the working directory only while a FuzzInWorkFolder lives:
// the fuzzer's own paths may be relative to the one it was started in.
struct FuzzWorkFolder {
    int home = -1, work = -1;
};

inline FuzzWorkFolder& FuzzFolder()
{
    static FuzzWorkFolder folder;
    return folder;
}

// Makes the folder; call once, before anything is written into it.
inline void FuzzMakeWorkFolder(const std::string& harness)
{
    namespace fs = std::filesystem;
    static const fs::path path = FuzzScratchBase() / ("zub_" + harness + "_fuzz_" + std::to_string(getpid()));
    fs::create_directories(path);
    FuzzFolder().home = open(".", O_RDONLY | O_DIRECTORY);
    FuzzFolder().work = open(path.c_str(), O_RDONLY | O_DIRECTORY);
    if (FuzzFolder().home < 0 || FuzzFolder().work < 0) std::abort();
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    });
}

struct FuzzInWorkFolder {
    FuzzInWorkFolder()
    {
        if (fchdir(FuzzFolder().work) != 0) std::abort();
    }
    ~FuzzInWorkFolder()
    {
        if (fchdir(FuzzFolder().home) != 0) std::abort();
    }
};

inline void FuzzWriteFile(const char* name, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(name, "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) std::abort();
}

// An 8-bit PCX of one colour.
inline std::vector<uint8_t> FuzzPcxBytes(int width, int height, uint8_t index)
{
    std::vector<uint8_t> bytes(128, 0);
    bytes[0] = 10;
    bytes[1] = 5;
    bytes[2] = 1;
    bytes[3] = 8;
    bytes[8] = uint8_t(width - 1);
    bytes[9] = uint8_t((width - 1) >> 8);
    bytes[10] = uint8_t(height - 1);
    bytes[11] = uint8_t((height - 1) >> 8);
    bytes[65] = 1;
    for (size_t left = size_t(width) * height; left > 0;) {
        const size_t run = left < 63 ? left : 63;
        bytes.push_back(uint8_t(0xC0 | run));
        bytes.push_back(index);
        left -= run;
    }
    bytes.push_back(12);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) bytes.push_back(uint8_t(i * (c + 1)));
    return bytes;
}

// An archive entry of the given bytes, packed.
inline sLibSource FuzzLibEntry(const std::string& name, const std::vector<uint8_t>& bytes)
{
    return {name, VD_Pack(bytes), uint32_t(bytes.size())};
}
