#include "game/rank_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "base/demo_sys.h"
#include "diag/log.h"
#include "files/little_endian.h"
#include "game/category.h"
#include "platform/platform_files.h"

namespace {

size_t WriteToFile(const void* data, size_t size, FILE* file) { return std::fwrite(data, 1, size, file); }

bool WriteAll(FILE* file, const void* data, size_t size) { return rankFileWrite(data, size, file) == size; }

} // namespace

RankFileWriter rankFileWrite = WriteToFile;
RankFileSyncer rankFileSync = PlatFlushToDisk;
RankFileOpener rankFileOpen = PlatOpenFileToRead;
RankFilePause rankFilePause = [](int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
};

bool WriteRankEntry(FILE* file, const sRank& rank)
{
    uint8_t name[rankNameBufferSize];
    const size_t length = std::min<size_t>(rank.name.size(), rankNameBufferSize - 1);
    for (size_t i = 0; i < length; ++i) name[i] = uint8_t(uint8_t(rank.name[i]) + rankScramble);
    uint8_t length32[4], score32[4];
    WriteLe32(length32, uint32_t(length));
    WriteLe32(score32, uint32_t(rank.score));
    return WriteAll(file, length32, 4) && WriteAll(file, name, length) && WriteAll(file, score32, 4);
}

bool ReadRankEntry(FILE* file, sRank* rank)
{
    uint8_t length32[4], score32[4];
    uint8_t name[rankNameBufferSize];
    if (std::fread(length32, 1, 4, file) != 4) return false;
    const uint32_t length = ReadLe32(length32);
    if (length >= rankNameBufferSize) return false;
    if (std::fread(name, 1, length, file) != length) return false;
    if (std::fread(score32, 1, 4, file) != 4) return false;
    for (uint32_t i = 0; i < length; ++i) name[i] = uint8_t(name[i] - rankScramble);
    rank->name.assign(reinterpret_cast<const char*>(name), length);
    rank->score = int32_t(ReadLe32(score32));
    return true;
}

String RankFileNameFor(const String& archiveFileName)
{
    return archiveFileName.substr(0, archiveFileName.rfind('.')) + ".zbh";
}

void ReadRankFile(sCategory* category)
{
    category->rankFileUnreadable = false;
    category->rankFileProblem.clear();
    PlatReadProblem problem = PlatReadProblem::none;
    String reason;
    FILE* file = rankFileOpen(category->rankFileName, &problem, &reason);
    for (int tries = 0; !file && problem == PlatReadProblem::busy && tries < rankBusyTries; ++tries) {
        rankFilePause(rankBusyPauseMs);
        file = rankFileOpen(category->rankFileName, &problem, &reason);
    }
    if (!file) {
        if (problem == PlatReadProblem::missing) return;   // a fresh table: the defaults
        category->rankFileUnreadable = true;
        category->rankFileProblem = problem == PlatReadProblem::busy ? reason + ", for more than a moment" : reason;
        LogPrint("!!![CATEGORIE] Cannot read rank file %s: %s; the table on disk is left as it is",
                 category->rankFileName.c_str(), category->rankFileProblem.c_str());
        return;
    }
    int read = 0;
    while (read < rankCount && ReadRankEntry(file, &category->ranks[read])) ++read;
    std::fclose(file);
    if (read < rankCount)
        LogPrint("!!![CATEGORIE] Damaged rank file %s: %d of 8 entries read, the rest keep their defaults",
                 category->rankFileName.c_str(), read);
}

void WriteRankFile(const sCategory* category)
{
    // The new table goes to a file of its own first: a crash or a full disk
    // while writing leaves the old rank file untouched.
    const String& rankFile = category->rankFileName;
    const String temporary = rankFile + ".tmp";
    FILE* file = PlatOpenFile(temporary, "wb");
    String reason = file ? "" : std::strerror(errno);
    bool written = file != nullptr;
    for (const sRank& rank : category->ranks) written = written && WriteRankEntry(file, rank);
    written = written && std::fflush(file) == 0 && rankFileSync(file);
    if (file && std::fclose(file) != 0) written = false;
    if (file && !written) reason = "the new table could not be written out (is the disk full?)";
    written = written && PlatReplaceFile(temporary, rankFile, &reason);
    if (!written) {
        if (file) PlatRemoveFile(temporary);
        DemoFatalError("cannot read rank %s: %s", rankFile.c_str(), reason.c_str());
    }
}
