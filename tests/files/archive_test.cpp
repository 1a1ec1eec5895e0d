/*
 * Checks the archive reader with archives built byte by byte, along with the plain file and line
 * readers. Entry packs a text, BuildArchive lays the entries out, and Open writes the result to
 * the scratch folder and opens it, which also makes it the current archive. VD_GetFile looks there
 * first and then in the working directory, so what a lookup finds depends on which archive was
 * opened or made current last. The damage tests spoil single fields of a good archive and expect a
 * fatal error that names the spot.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "diag/log.h"
#include "files/archive.h"
#include "platform/platform_files.h"
#include "support/test_support.h"
#include "support/test_system.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }
std::string AsText(const sMemFile& file) { return std::string(reinterpret_cast<char*>(file.data), file.size); }

// A stream of literals only, then the end marker: valid for any bytes.
Bytes LiteralStream(const Bytes& data)
{
    // Control bits are gathered in tag bytes, highest bit first, and each tag byte stands before
    // the data its bits announce. "abc" gives the bits 0 0 0 1 1 0, so the stream is 18 61 62 63
    // 00 in hex.
    Bytes out;
    // An index and not a pointer, because push_back may move the buffer while the tag byte is
    // still being filled.
    size_t tagAt = 0;
    int bitsLeft = 0;
    auto bit = [&](int value) {
        // The tag byte is reserved when its first bit is needed. After six literals the end marker
        // is split: two bits finish the old tag, the third opens a new one.
        if (bitsLeft == 0) { tagAt = out.size(); out.push_back(0); bitsLeft = 8; }
        --bitsLeft;
        if (value) out[tagAt] |= uint8_t(1 << bitsLeft);
    };
    for (uint8_t byte : data) { bit(0); out.push_back(byte); }
    // The end marker is the bits 1 1 0 and a zero byte.
    bit(1); bit(1); bit(0); out.push_back(0);
    return out;
}

// The unpacked size is kept apart from the packed bytes, so a test can state one that the stream
// does not yield.
struct RawEntry {
    std::string name;
    Bytes packed;
    uint32_t size = 0;
};

RawEntry Entry(const std::string& name, const std::string& content)
{
    return {name, LiteralStream(Text(content)), uint32_t(content.size())};
}

void PutLe32(Bytes& out, size_t at, uint32_t value)
{
    // Lowest byte first: 513 is stored as 01 02 00 00. The caller must have made room for all four
    // bytes.
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(value >> (8 * i));
}

// Lays entries out as an archive: header, blocks, directory.
Bytes BuildArchive(const std::vector<RawEntry>& entries)
{
    // Two letters and a 16-bit count, low byte first, which puts the first block at offset 4.
    Bytes out = {'Z', 'B', uint8_t(entries.size()), uint8_t(entries.size() >> 8)};
    std::vector<uint32_t> offsets;
    for (const RawEntry& entry : entries) {
        // Taken before the length word is added: an offset points at that word, and the packed
        // bytes begin four further on.
        offsets.push_back(uint32_t(out.size()));
        out.resize(out.size() + 4);
        PutLe32(out, out.size() - 4, uint32_t(entry.packed.size()));
        out.insert(out.end(), entry.packed.begin(), entry.packed.end());
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        size_t at = out.size();
        // The new bytes are zero, which ends any name shorter than its field of 128. The block
        // offset follows at 128 and the unpacked size at 132.
        out.resize(at + libEntrySize);
        std::memcpy(&out[at], entries[i].name.data(), std::min<size_t>(entries[i].name.size(), 128));
        PutLe32(out, at + 128, offsets[i]);
        PutLe32(out, at + 132, entries[i].size);
    }
    return out;
}

// Each test runs in a fresh working directory with no current archive.
class ArchiveTest : public ScratchFolderTest {
protected:
    void Write(const std::string& name, const Bytes& bytes)
    {
        std::ofstream(PlatPath(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
    }
    sDemoLib* Open(const std::vector<RawEntry>& entries, const std::string& name = "test.zub")
    {
        Write(name, BuildArchive(entries));
        return VD_OpenLib(new sDemoLib, name);   // archives live for the run
    }

};

TEST_F(ArchiveTest, OpenLogsAndPreloadsEveryEntry)
{
    sDemoLib* lib = Open({Entry("info.jpg", "picture"), Entry("question.txt", "Q?\n")});
    EXPECT_EQ(currentArchive, lib);
    EXPECT_EQ(lib->fileName, "test.zub");
    ASSERT_EQ(lib->entryCount, 2);
    EXPECT_STREQ(lib->directory[1].name, "question.txt");
    EXPECT_EQ(lib->directory[1].size, 3u);
    EXPECT_EQ(lib->directory[0].offset, 4u);
    ASSERT_NE(lib->directory[0].packed, nullptr);

    // All "Found" lines come before the first "Loading" line: the directory is gone through in
    // full before a block is read.
    std::string expected = "   [DEMOLIB] Opened libfile: test.zub\r\n"
                           "   [DEMOLIB] Found: info.jpg\r\n"
                           "   [DEMOLIB] Found: question.txt\r\n"
                           "   [DEMOLIB] Loading: info.jpg, " +
                           std::to_string(lib->directory[0].packedLength) + " bytes\r\n"
                           "   [DEMOLIB] Loading: question.txt, " +
                           std::to_string(lib->directory[1].packedLength) + " bytes\r\n";
    EXPECT_EQ(LogText(), expected);
}

TEST_F(ArchiveTest, GetIgnoresCaseAndUnpacksAfreshEachTime)
{
    Open({Entry("info.jpg", "the picture")});
    // Drops the lines from opening, so the comparison below sees only the two lookups.
    LogClear();
    sMemFile first = VD_GetFile("INFO.JPG");
    sMemFile second = VD_GetFile("Info.Jpg");
    EXPECT_EQ(first.valid, 1);
    EXPECT_EQ(first.position, 0);
    EXPECT_EQ(AsText(first), "the picture");
    EXPECT_EQ(AsText(second), "the picture");
    // Each lookup hands out its own buffer, and each has to be closed on its own.
    EXPECT_NE(first.data, second.data);
    EXPECT_EQ(LogText(), "   [DEMOLIB] Depacked and ret pointer: info.jpg\r\n"
                         "   [DEMOLIB] Depacked and ret pointer: info.jpg\r\n");
    VD_CloseFile(&first);
    EXPECT_EQ(first.data, nullptr);
    // A closed file has size -1, which tells it from an empty one with size 0.
    EXPECT_EQ(first.size, -1);
    EXPECT_EQ(first.valid, 0);
    VD_CloseFile(&second);
}

TEST_F(ArchiveTest, LaterDuplicateWins)
{
    // The two matching names differ in case and have another entry between them, and the last
    // entry does not match at all. The winner is thus the last match, not a neighbour or simply
    // the last entry.
    Open({Entry("a.txt", "first"), Entry("other", "x"), Entry("A.TXT", "second"),
          Entry("b.txt", "b")});
    sMemFile file = VD_GetFile("a.txt");
    EXPECT_EQ(AsText(file), "second");
    VD_CloseFile(&file);
}

TEST_F(ArchiveTest, NamesCompareWholeAndOnlyAsciiLettersFold)
{
    // "Ä.txt" in the archive, "ä.txt" on the disk (UTF-8).
    Open({Entry("info.jpg", "x"), Entry("\xC3\x84.txt", "y")});
    // A prefix of info.jpg: a comparison that stopped at the end of the requested name would
    // return the archive's "x".
    Write("info.jp", Text("loose"));
    // The two names differ only in their second byte, 0x84 against 0xA4. That is the same distance
    // of 0x20 as between ASCII capitals and small letters, so folding every byte would wrongly
    // match them.
    Write("\xC3\xA4.txt", Text("loose too"));
    sMemFile prefix = VD_GetFile("info.jp");
    EXPECT_EQ(AsText(prefix), "loose");
    sMemFile accent = VD_GetFile("\xC3\xA4.txt");
    EXPECT_EQ(AsText(accent), "loose too");
}

TEST_F(ArchiveTest, MissingNameFallsThroughToDisk)
{
    Open({Entry("info.jpg", "x")});
    Write("loose.txt", Text("from disk"));
    LogClear();
    sMemFile file = VD_GetFile("loose.txt");
    EXPECT_EQ(AsText(file), "from disk");
    EXPECT_EQ(LogText(), "   [DEMOFILES] OpenDosFile: loose.txt\r\n");
    VD_CloseFile(&file);
}

TEST_F(ArchiveTest, WithoutArchiveEveryGetReadsDisk)
{
    Write("info.jpg", Text("on disk"));
    Write("empty", {});
    sMemFile file = VD_GetFile("info.jpg");
    EXPECT_EQ(AsText(file), "on disk");
    sMemFile empty = VD_GetFile("empty");
    // An empty file counts as found: valid is 1 while the size is 0.
    EXPECT_EQ(empty.valid, 1);
    EXPECT_EQ(empty.size, 0);
    EXPECT_EQ(empty.position, 0);
    EXPECT_EQ(LogText(), "   [DEMOFILES] OpenDosFile: info.jpg\r\n"
                         "   [DEMOFILES] OpenDosFile: empty\r\n");
}

TEST_F(ArchiveTest, AnArchiveScopeLooksUpInItsArchiveAndRestoresThePreviousHoweverItEnds)
{
    sDemoLib* outer = Open({Entry("which.txt", "outer")}, "outer.zub");
    sDemoLib* inner = Open({Entry("which.txt", "inner")}, "inner.zub");
    // Opening inner.zub made it current, so the outer one is put back before the scopes are tried.
    VD_MakeArchiveCurrent(outer);
    auto which = [] {
        sMemFile file = VD_GetFile("which.txt");
        // The text is copied into the return value before the closer runs at the end of the lambda
        // and releases the data.
        const sMemFileCloser closer{&file};
        return AsText(file);
    };
    {
        const sCurrentArchiveScope scope(inner);
        EXPECT_EQ(which(), "inner");
        {
            const sCurrentArchiveScope fromDisk(nullptr);
            EXPECT_EQ(currentArchive, nullptr);
        }
        // The nested scope gives back the archive it found, inner, and not the outermost one.
        EXPECT_EQ(currentArchive, inner);
    }
    EXPECT_EQ(which(), "outer");

    // A fatal error inside the scope (an exception under the test hook).
    EXPECT_FATAL(
        {
            const sCurrentArchiveScope scope(inner);
            VD_GetFile("missing.txt");
        },
        "missing.txt");
    // The exception leaves through the scope, whose destructor has put the outer archive back.
    EXPECT_EQ(currentArchive, outer);
}

TEST_F(ArchiveTest, EmptyArchiveOpensAndFallsThrough)
{
    // With no entries the archive is just its four header bytes.
    Open({});
    EXPECT_EQ(LogText(), "   [DEMOLIB] Opened libfile: test.zub\r\n");
    Write("x", Text("disk"));
    sMemFile file = VD_GetFile("x");
    EXPECT_EQ(AsText(file), "disk");
}

TEST_F(ArchiveTest, ZeroLengthEntry)
{
    // The packed block is not empty: it holds the end marker alone, C0 00 in hex.
    Open({Entry("empty.txt", "")});
    sMemFile file = VD_GetFile("empty.txt");
    EXPECT_EQ(file.valid, 1);
    EXPECT_EQ(file.size, 0);
    VD_CloseFile(&file);
}

TEST_F(ArchiveTest, NotFoundIsFatal)
{
    Open({Entry("info.jpg", "x")});
    EXPECT_FATAL(VD_GetFile("nothing.jpg"), "File not found: nothing.jpg");
    EXPECT_FATAL(VD_OpenLib(new sDemoLib, "missing.zbk"),
                 "!!![DEMOLIB] VD_OpenLib: Could not open missing.zbk!");
    // Something of that name exists, but a folder cannot be read as an archive.
    fs::create_directory("folder.zbk");
    EXPECT_FATAL(VD_OpenLib(new sDemoLib, "folder.zbk"), "Could not open folder.zbk!");
}

// Names that come from content open nothing outside the working directory.
TEST_F(ArchiveTest, OnlyPlainNamesReachTheDisk)
{
    fs::create_directory("sub");
    Write("sub/inner.txt", Text("inner"));
    // The file really exists, so a refusal below is due to the name and not to a missing file. The
    // scratch folder's name is part of it to keep it from clashing with other files there.
    fs::path outside = dir.parent_path() / ("zub_outside_" + dir.filename().string());
    std::ofstream(outside) << "outside";
    for (std::string name : {std::string("sub/inner.txt"), std::string("sub\\inner.txt"),
                             std::string("../") + outside.filename().string(), outside.string(),
                             std::string("."), std::string(".."), std::string("sub"),
                             std::string(""), std::string("sub\0x", 5)}) {
        SCOPED_TRACE(name);
        LogClear();
        EXPECT_FATAL(OpenDosFile(name), "File not found: ");
        // c_str() ends at the zero byte, so the last name, "sub", a zero and "x", is logged as
        // "sub".
        EXPECT_EQ(LogText(), "   [DEMOFILES] OpenDosFile: " + std::string(name.c_str()) + "\r\n");
    }
    fs::remove(outside);
}

TEST_F(ArchiveTest, ReadFileStopsAtTheEnd)
{
    Write("data", Bytes(30, 7));
    sMemFile file = OpenDosFile("data");
    uint8_t buffer[100];
    EXPECT_EQ(VD_ReadFile(&file, buffer, 20), 20);
    // 30 bytes less the 20 already read leave 10, although 100 are asked for.
    EXPECT_EQ(VD_ReadFile(&file, buffer, 100), 10);
    EXPECT_EQ(file.position, 30);
    EXPECT_EQ(VD_ReadFile(&file, buffer, 100), 0);
    // A negative count reads nothing, like a read at the end.
    EXPECT_EQ(VD_ReadFile(&file, buffer, -5), 0);
    // The position is the only reading state, so setting it to 0 makes all 30 bytes readable
    // again.
    file.position = 0;
    EXPECT_EQ(VD_ReadFile(&file, buffer, 100), 30);
}

struct LineRead {
    std::string line;
    int32_t position;
    bool fits;
};

void ExpectLines(const std::string& content, size_t bufferSize, const std::vector<LineRead>& reads)
{
    SCOPED_TRACE(content);
    Bytes bytes = Text(content);
    // The record borrows the vector's bytes, so it must not be closed.
    sMemFile file{bytes.data(), int32_t(bytes.size()), 1, 0};
    for (const LineRead& read : reads) {
        // One byte more than the reader is told of: the '#' in it shows a write past the end.
        std::vector<char> buffer(bufferSize + 1, '#');
        EXPECT_EQ(VD_ReadLine(&file, buffer.data(), bufferSize), read.fits);
        EXPECT_EQ(std::string(buffer.data()), read.line);
        EXPECT_EQ(buffer[bufferSize], '#') << "wrote past the buffer";
        EXPECT_EQ(file.position, read.position);
    }
}

TEST(ReadLine, LinesAndTheirPositions)
{
    // The last line has no newline, yet it is returned with one. The position moves as if it were
    // there, to 6 in a content of 5 bytes.
    ExpectLines("ab\ncd", 64, {{"ab\n", 3, true}, {"cd\n", 6, true}});
    ExpectLines("\nx\n", 64, {{"\n", 1, true}, {"x\n", 3, true}});
    ExpectLines("cr\r\n", 64, {{"cr\r\n", 4, true}});
    ExpectLines("", 64, {{"\n", 1, true}});
}

TEST(ReadLine, LongLinesAreCutAndSkipped)
{
    // 4 bytes hold a line of 2; a longer one is cut, the next read starts
    // on the following line.
    ExpectLines("ab\nabcdef\nx", 4, {{"ab\n", 3, true}, {"ab\n", 10, false}, {"x\n", 12, true}});
    // A buffer of one byte has room for the closing zero only. The line counts as cut and is still
    // skipped, to position 4.
    ExpectLines("abc", 1, {{"", 4, false}});
}

TEST(ReadLine, TheLastLineOfAnEntryOfTheLargestSizeEndsTheReading)
{
    // INT32_MAX bytes of address space; only the last page is ever touched.
    const size_t size = INT32_MAX;
    // Most of the range is only reserved, so the test must not read or write before the last page.
    void* memory = ReserveWithLastPage(size);
    if (!memory) GTEST_SKIP() << "no room for 2 GiB of address space";
    uint8_t* bytes = static_cast<uint8_t*>(memory);
    std::memcpy(bytes + size - 3, "end", 3);
    sMemFile file{bytes, INT32_MAX, 1, INT32_MAX - 3};
    char buffer[16];
    EXPECT_TRUE(VD_ReadLine(&file, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "end\n");
    // Counting the newline that is not there would give INT32_MAX + 1, which overflows; the
    // position stays at the end instead.
    EXPECT_EQ(file.position, INT32_MAX);
    EXPECT_TRUE(VD_ReadLine(&file, buffer, sizeof buffer));   // past the end: an empty line
    EXPECT_STREQ(buffer, "\n");
    EXPECT_EQ(file.position, INT32_MAX);
    ReleaseReserved(memory, size);
}

// Keeps a sound archive of two entries for the tests to copy and spoil, and checks that a failed
// open leaves both the caller's record and the current archive as they were.
class DamagedArchive : public ArchiveTest {
protected:
    Bytes good = BuildArchive({Entry("first.txt", "hello"), Entry("second.txt", "world!")});
    // Computed from good, which therefore has to be declared first: members are initialized in the
    // order of their declaration.
    size_t directoryAt = good.size() - 2 * libEntrySize;

    void ExpectFatal(const Bytes& bytes, const std::string& text)
    {
        Write("bad.zub", bytes);
        sDemoLib* lib = new sDemoLib;
        // A count that none of the spoiled archives states, so any write to the record shows.
        lib->entryCount = 77;
        EXPECT_FATAL(VD_OpenLib(lib, "bad.zub"), text);
        EXPECT_EQ(lib->entryCount, 77) << "a damaged archive changed the record";
        EXPECT_EQ(currentArchive, nullptr);
    }
};

TEST_F(DamagedArchive, OpenNamesTheArchiveAndWhatIsWrong)
{
    ExpectFatal(Bytes{'Z', 'B', 1}, "bad.zub is damaged: the header is cut short");
    Bytes negative = good;
    // The count bytes are now 02 FF, which read as a signed 16-bit number give -254.
    negative[3] = 0xFF;
    ExpectFatal(negative, "bad.zub is damaged: entry count -");
    Bytes tooMany = good;
    tooMany[2] = 0x01;
    tooMany[3] = 0x02;   // 513
    ExpectFatal(tooMany, "entry count 513 is outside 0 to 512");
    Bytes dirTooBig = good;
    // 100 is within the limit of 512, so it is the length of the file that rules it out.
    dirTooBig[2] = 100;
    ExpectFatal(dirTooBig, "a directory of 100 entries does not fit");
    Bytes wildOffset = good;
    // Sixteen more would wrap to 0 in 32 bits, so a bounds check that adds to the offset in that
    // width could let it through.
    PutLe32(wildOffset, directoryAt + libEntrySize + 128, 0xFFFFFFF0u);
    ExpectFatal(wildOffset, "bad.zub is damaged: entry second.txt: block offset 4294967280");
    Bytes wildLength = good;
    // Byte 4 begins the length word of the first block.
    PutLe32(wildLength, 4, 0x7FFFFFFF);
    ExpectFatal(wildLength, "entry first.txt: packed length 2147483647 runs past the end");
    Bytes hugeSize = good;
    // 2147483648 is one more than INT32_MAX.
    PutLe32(hugeSize, directoryAt + 132, 0x80000000u);
    ExpectFatal(hugeSize, "entry first.txt: unpacked size 2147483648 is too large");
    Bytes noNameEnd = good;
    // Fills the whole name field and leaves no zero. The message gives the entry's number, as
    // there is no name to print.
    std::memset(&noNameEnd[directoryAt + libEntrySize], 'x', 128);
    ExpectFatal(noNameEnd, "the name of entry 1 has no end");
    ExpectFatal(Bytes(good.begin(), good.end() - 1), "bad.zub is damaged");
}

TEST_F(ArchiveTest, EntriesOfOneBlockShareOneCopyOfIt)
{
    // Every entry of a full directory points at the first block.
    std::vector<RawEntry> entries;
    for (int i = 0; i < libMaxEntries; ++i) entries.push_back(Entry("e" + std::to_string(i), "shared"));
    Bytes bytes = BuildArchive(entries);
    const size_t directoryAt = bytes.size() - size_t(libEntrySize) * libMaxEntries;
    // Offset 4 is the first block. The other 511 blocks stay in the file, but no entry refers to
    // them any more.
    for (int i = 0; i < libMaxEntries; ++i) PutLe32(bytes, directoryAt + size_t(libEntrySize) * i + 128, 4);
    Write("shared.zub", bytes);
    sDemoLib* lib = VD_OpenLib(new sDemoLib, "shared.zub");
    // Equal pointers, not just equal bytes: a copy for each entry would fail here.
    for (int i = 0; i < libMaxEntries; ++i) EXPECT_EQ(lib->directory[i].packed, lib->directory[0].packed) << i;
    sMemFile last = VD_GetFile("e511");
    EXPECT_EQ(AsText(last), "shared");
    VD_CloseFile(&last);
}

TEST_F(DamagedArchive, ABlockOverlappingAnotherIsDamage)
{
    // The first block's packed bytes: a tag byte at 8, then eight zero
    // literals, which read as a zero length from byte 9 on.
    const RawEntry zeros = Entry("first.txt", std::string(8, '\0'));
    const Bytes two = BuildArchive({zeros, Entry("second.txt", "world!")});
    const size_t secondAt = two.size() - libEntrySize;
    // The zeros fill bytes 9 to 16, so a length word at 9 or at 12 reads as 0. Such a block passes
    // the length check, and only the overlap is left to object to.
    for (uint32_t offset : {9u, 12u}) {
        SCOPED_TRACE(offset);
        Bytes overlapping = two;
        PutLe32(overlapping, secondAt + 128, offset);
        // An unpacked size of 0 goes with the packed length of 0.
        PutLe32(overlapping, secondAt + 132, 0);
        ExpectFatal(overlapping, "bad.zub is damaged: entry second.txt: its block at " + std::to_string(offset) +
                                     " overlaps the block of entry first.txt");
    }
}

TEST_F(DamagedArchive, GetNamesTheEntryAndTheDamage)
{
    struct Case {
        RawEntry entry;
        const char* text;
    };
    // The first two streams are sound but yield 3 and 6 bytes where 5 are stated. The third has a
    // tag byte that announces eight literals and only one follows. In the last, 0x60 gives a
    // literal 'a' and then the bits 1 1 0 of the end marker, but with 04 in place of the zero byte
    // it is a copy, and it reaches back further than the one byte written.
    std::vector<Case> cases = {
        {{"short.txt", LiteralStream(Text("abc")), 5},
         "bad.zub is damaged: entry short.txt: the packed data gives 3 bytes of 5"},
        {{"long.txt", LiteralStream(Text("abcdef")), 5},
         "entry long.txt: the packed data writes beyond the unpacked size"},
        {{"cut.txt", Bytes{0x00, 'a'}, 5}, "entry cut.txt: the packed data ends before its end marker"},
        {{"back.txt", Bytes{0x60, 'a', 0x04}, 5},
         "entry back.txt: the packed data copies from before the start of the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.name);
        Write("bad.zub", BuildArchive({c.entry}));
        // Opening succeeds, because the header, directory and blocks are in order; the damage
        // shows only when VD_GetFile unpacks the entry.
        VD_OpenLib(new sDemoLib, "bad.zub");
        EXPECT_FATAL(VD_GetFile(c.entry.name), c.text);
    }
}

} // namespace
