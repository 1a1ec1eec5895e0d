// The high-score table's entries and the rank file that keeps them: eight
// entries back to back, each a 32-bit little-endian name length, the name's
// bytes scrambled by adding rankScramble, and a 32-bit little-endian score.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/platform_files.h"

using String = std::string;

struct sCategory;

struct sRank {
    String name;
    int32_t score = 0;
};

constexpr int rankCount = 8;
// Names are held in a buffer of this size on both sides: at most 255 bytes.
constexpr int rankNameBufferSize = 256;
// Added to every name byte on writing, taken off on reading (modulo 256).
// Stored files depend on it: never change it.
constexpr uint8_t rankScramble = 0x4D;

// Writes one entry; false when the file refused the bytes.
bool WriteRankEntry(FILE* file, const sRank& rank);
// Reads one entry; false, with the entry left as it was, when the file ends
// early or holds a name length over 255.
bool ReadRankEntry(FILE* file, sRank* rank);
// The rank file of an archive: its name less its final extension, then
// ".zbh" ("music.zbk" and "music.old.zbk" keep tables of their own).
String RankFileNameFor(const String& archiveFileName);
// Replaces the category's entries with those of its rank file, when it has
// one. A damaged file keeps the entries read before the damage. A file the
// system says is busy (another program holds it for a moment: a virus
// scanner, a backup) is tried again rankBusyTries times, rankBusyPauseMs
// apart (a second in all). One that still
// cannot be opened marks the table unreadable (rankFileUnreadable, with the
// reason in rankFileProblem): its entries are the defaults, and it must
// never be written over the stored one.
void ReadRankFile(sCategory* category);
constexpr int rankBusyTries = 20;
constexpr int rankBusyPauseMs = 50;
// Writes the category's eight entries to a temporary file beside its rank
// file and renames it over the rank file, so the old table stays whole until
// the new one is on disk. A failure is the fatal error "cannot read rank %s"
// with the reason after it, and the file as it was.
void WriteRankFile(const sCategory* category);

// Every byte of a rank file goes out through this; tests replace it to make
// a write fail.
using RankFileWriter = size_t (*)(const void* data, size_t size, FILE* file);
extern RankFileWriter rankFileWrite;
// A rank file is opened for reading through this (PlatOpenFileToRead);
// tests replace it to play a file that is busy or cannot be read.
using RankFileOpener = FILE* (*)(const std::string& name, PlatReadProblem* problem, std::string* reason);
extern RankFileOpener rankFileOpen;
// The pause between two tries of a busy rank file (a sleep); tests replace
// it, so that they count tries and never wait.
using RankFilePause = void (*)(int milliseconds);
extern RankFilePause rankFilePause;
// The new table is flushed to the disk through this (PlatFlushToDisk)
// before it replaces the old one; tests replace it to play a disk that fails.
using RankFileSyncer = bool (*)(FILE* file);
extern RankFileSyncer rankFileSync;
