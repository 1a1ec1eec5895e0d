// VD_OpenLib and VD_GetFile on any archive file: every entry is fetched by
// name. A damaged archive must end in a fatal error, never a stray access,
// and what opening holds in memory stays within the archive's size.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <strings.h>

#include "diag/log.h"
#include "files/archive.h"
#include "fuzz_support.h"

namespace {

// Entries claiming more than this are not unpacked: the allocation alone
// would hit the fuzzer's memory limit.
constexpr uint32_t largestEntry = 64u << 20;

const std::string& ArchivePath()
{
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("zub_archive_fuzz_" + std::to_string(getpid()) + ".zub")).string();
    return path;
}

sDemoLib lib;

// Entries of one block share its buffer: each buffer is freed once.
void ReleaseArchive()
{
    std::set<uint8_t*> buffers;
    for (int i = 0; i < lib.entryCount; ++i) buffers.insert(lib.directory[i].packed);
    for (uint8_t* buffer : buffers) std::free(buffer);
    lib = sDemoLib();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = [] {
        FuzzInstallFatalHook();
        LogInit();
        ArchivePath();   // made before the exit handler, so it outlives it
        std::atexit([] { std::remove(ArchivePath().c_str()); });
        return true;
    }();
    (void)started;

    FILE* file = std::fopen(ArchivePath().c_str(), "wb");
    if (!file) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    VD_MakeArchiveCurrent(nullptr);
    try {
        VD_OpenLib(&lib, ArchivePath());
    } catch (const FuzzFatal&) {
        if (currentArchive) std::abort();   // a damaged archive must not become current
        return 0;
    }
    // Opening holds no more packed bytes than the archive has.
    std::map<const uint8_t*, uint32_t> blocks;
    for (int i = 0; i < lib.entryCount; ++i) blocks[lib.directory[i].packed] = lib.directory[i].packedLength;
    size_t held = 0;
    for (const auto& block : blocks) held += block.second;
    if (held > size) std::abort();
    for (int i = 0; i < lib.entryCount; ++i) {
        // The get finds the last entry of the name.
        int found = i;
        for (int j = i + 1; j < lib.entryCount; ++j)
            if (strcasecmp(lib.directory[i].name, lib.directory[j].name) == 0) found = j;
        if (lib.directory[found].size > largestEntry) continue;
        try {
            sMemFile entry = VD_GetFile(lib.directory[i].name);
            if (entry.size < 0 || !entry.data) std::abort();
            VD_CloseFile(&entry);
        } catch (const FuzzFatal&) {
        }
    }
    if (demoLog.logLength > (1u << 20)) LogClear();
    VD_MakeArchiveCurrent(nullptr);
    ReleaseArchive();
    return 0;
}
