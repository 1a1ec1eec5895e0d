// Any file as a category's rank file. It is read entry by entry with
// ReadRankEntry as a category load does (a damaged entry ends the reading,
// the rest keep their defaults), written back with WriteRankFile and read
// again: the second reading must take all eight entries and give the same
// table, and the file must hold exactly those entries.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "diag/log.h"
#include "fuzz_support.h"
#include "game/category.h"
#include "game/rank_file.h"

namespace {

// In memory where the machine has a folder for it: WriteRankFile syncs the
// file to disk, which on a disk would slow the run down tenfold.
const std::string& RankPath()
{
    static const std::string path =
        (FuzzScratchBase() / ("zub_rank_fuzz_" + std::to_string(getpid()) + ".zbh")).string();
    return path;
}

struct FileCloser {
    FILE* file;
    ~FileCloser()
    {
        if (file) std::fclose(file);
    }
};

// The number of entries read before the first damaged one.
int ReadTable(const std::string& path, std::array<sRank, rankCount>& ranks)
{
    FileCloser closer{std::fopen(path.c_str(), "rb")};
    if (!closer.file) std::abort();
    for (int i = 0; i < rankCount; ++i)
        if (!ReadRankEntry(closer.file, &ranks[i])) return i;
    return rankCount;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = [] {
        FuzzInstallFatalHook();
        LogInit();
        RankPath();   // made before the exit handler, so it outlives it
        std::atexit([] {
            std::remove(RankPath().c_str());
            std::remove((RankPath() + ".tmp").c_str());
        });
        return true;
    }();
    (void)started;

    FILE* file = std::fopen(RankPath().c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) std::abort();

    sCategory category;
    category.rankFileName = RankPath();
    category.ranks = defaultRanks;
    ReadTable(RankPath(), category.ranks);
    for (const sRank& rank : category.ranks)
        if (rank.name.size() >= size_t(rankNameBufferSize)) std::abort();

    try {
        WriteRankFile(&category);
    } catch (const FuzzFatal&) {
        std::abort();   // a writable folder must take the table
    }
    std::array<sRank, rankCount> again = defaultRanks;
    again[0] = {"not read", -1};
    if (ReadTable(RankPath(), again) != rankCount) std::abort();
    size_t expectedSize = 0;
    for (int i = 0; i < rankCount; ++i) {
        if (again[i].name != category.ranks[i].name || again[i].score != category.ranks[i].score) std::abort();
        expectedSize += 8 + category.ranks[i].name.size();
    }
    if (std::filesystem::file_size(RankPath()) != expectedSize) std::abort();
    if (demoLog.logLength > (1u << 20)) LogClear();
    return 0;
}
