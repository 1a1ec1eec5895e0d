// The archive tool, run as a program: what it writes the game reads back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/archive.h"
#include "files/archive_write.h"
#include "files/pack.h"
#include "support/test_support.h"
#include "support/test_system.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Runs the real program from the scratch folder, so relative names mean the same files to the tool
// and to these helpers.
class ZubpackTest : public ScratchFolderTest {
protected:
    ProgramRun Zubpack(const std::vector<std::string>& args) { return RunProgram(ZUBPACK_PATH, args); }
    void Write(const std::string& name, const Bytes& bytes)
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a program reads it.
        std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
    }
    Bytes Read(const fs::path& name)
    {
        // A file that cannot be opened reads as empty, so a test of an empty file must also check
        // that it exists.
        std::ifstream in(name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

};

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST_F(ZubpackTest, CreateListExtractAndTheGameReadsIt)
{
    fs::create_directory("in");
    Bytes question = Text("What is a demo?|A|B|C|D\n");
    Bytes picture(5000);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint8_t(i * i >> 5);
    Write("in/question.txt", question);
    Write("in/INFO.JPG", picture);
    Write("in/empty.txt", {});

    // Not a category the game could load: the archive alone is under test.
    ProgramRun create = Zubpack({"create", "--no-check", "cat.zbk", "in/question.txt", "in/INFO.JPG", "in/empty.txt"});
    ASSERT_EQ(create.status, 0) << create.output;

    // Create drops the folder from each path, so the entry is INFO.JPG and is found here in
    // another case.
    VD_OpenLib(new sDemoLib, "cat.zbk");
    sMemFile file = VD_GetFile("info.jpg");
    EXPECT_EQ(Bytes(file.data, file.data + file.size), picture);
    sMemFile text = VD_GetFile("QUESTION.TXT");
    EXPECT_EQ(Bytes(text.data, text.data + text.size), question);
    EXPECT_EQ(VD_GetFile("empty.txt").size, 0);

    ProgramRun list = Zubpack({"t", "cat.zbk"});
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.output.find("question.txt"), std::string::npos) << list.output;
    size_t line = list.output.find("INFO.JPG");
    ASSERT_NE(line, std::string::npos) << list.output;
    // Cuts out one row, so the size and the percentage have to stand beside this name and not just
    // somewhere in the list.
    std::string row = list.output.substr(line, list.output.find('\n', line) - line);
    EXPECT_NE(row.find(" 5000 "), std::string::npos) << row;
    EXPECT_NE(row.find('%'), std::string::npos) << row;
    EXPECT_NE(list.output.find("3 entries"), std::string::npos) << list.output;

    // The folder out does not exist yet, so the tool has to make it.
    ProgramRun extract = Zubpack({"x", "cat.zbk", "-C", "out"});
    ASSERT_EQ(extract.status, 0) << extract.output;
    EXPECT_EQ(Read("out/question.txt"), question);
    EXPECT_EQ(Read("out/INFO.JPG"), picture);
    EXPECT_TRUE(fs::exists("out/empty.txt"));

    // The name matches without regard to case, and the file gets the archive's spelling.
    ProgramRun one = Zubpack({"extract", "cat.zbk", "info.jpg", "-C", "one"});
    ASSERT_EQ(one.status, 0) << one.output;
    EXPECT_EQ(Read("one/INFO.JPG"), picture);
    EXPECT_FALSE(fs::exists("one/question.txt"));
}

TEST_F(ZubpackTest, RefusesWhatAnArchiveCannotHold)
{
    Write("a.txt", Text("a"));
    fs::create_directory("sub");
    // A folder of its own, because some file systems cannot hold both names in one. In the archive
    // the folder is dropped and the names clash.
    Write("sub/A.TXT", Text("b"));
    // The name field has 128 bytes and needs one for the ending zero, so 127 is the longest name
    // and 128 the first one refused.
    std::string longName(128, 'n');
    Write(longName, Text("c"));
    Write(std::string(127, 'n'), Text("d"));
    // Windows has no named pipes among its files.
    const bool fifo = MakeNamedPipe("fifo");
    ASSERT_TRUE(fifo || testOnWindows);

    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    std::vector<std::string> tooMany = {"create", "many.zub"};
    // One more than the limit. The count must be reported although the names are duplicates as
    // well.
    for (int i = 0; i < 513; ++i) tooMany.push_back("a.txt");
    std::vector<Case> cases = {
        {{"create", "x.zub", "a.txt", "sub/A.TXT"}, "the names 'a.txt' and 'A.TXT' are the same"},
        {{"create", "x.zub", longName}, "is longer than 127 bytes"},
        {tooMany, "at most 512 entries, not 513"},
        {{"create", "x.zub", "missing.txt"}, "missing.txt: No such file"},
        {{"list", "missing.zub"}, "!!![DEMOLIB] VD_OpenLib: Could not open missing.zub!"},
        {{"extract", "missing.zub"}, "Could not open missing.zub!"},
        {{"frobnicate"}, "unknown command"},
    };
    // Opening a pipe that nobody writes to can wait forever, so the tool has to look at the kind
    // of file first.
    if (fifo) cases.push_back({{"create", "x.zub", "fifo"}, "fifo: not a regular file"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ProgramRun run = Zubpack(c.args);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    // A refused create must leave no archive behind, not even a partial one.
    EXPECT_FALSE(fs::exists("x.zub"));
    EXPECT_EQ(Zubpack({"create", "ok.zub", std::string(127, 'n')}).status, 0);
    EXPECT_EQ(Zubpack({"--help"}).status, 0);
}

// Entry names come from whoever made the archive: none may leave the folder.
TEST_F(ZubpackTest, ExtractStaysInsideTheFolder)
{
    std::vector<sLibSource> entries;
    // Only the last is a plain file name. VD_BuildLib puts the archive together because create
    // stores bare names and could not produce the others. Each entry holds its own name as text,
    // which identifies it once extracted.
    for (const char* name : {"../escape.txt", "/tmp/zub_abs.txt", "sub\\x", "..", "good.txt"}) {
        Bytes data = Text(name);
        entries.push_back({name, VD_Pack(data), uint32_t(data.size())});
    }
    Write("evil.zub", VD_BuildLib(entries));
    fs::create_directory("target");

    ProgramRun run = Zubpack({"extract", "evil.zub", "-C", "target"});
    // Skipped entries make the run fail, yet the good one is still extracted.
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("skipping entry '../escape.txt'"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists("escape.txt"));
    std::vector<std::string> inside;
    for (const auto& entry : fs::directory_iterator("target")) inside.push_back(entry.path().filename().string());
    EXPECT_EQ(inside, std::vector<std::string>{"good.txt"});
    EXPECT_EQ(Read("target/good.txt"), Text("good.txt"));
}

TEST_F(ZubpackTest, ExtractNeverWritesThroughALink)
{
    if (testOnWindows)
        GTEST_SKIP() << "the Windows build's C++ library makes no symbolic links (and Windows lets only "
                        "administrators make them)";
    Bytes data = Text("good.txt");
    const std::vector<sLibSource> entries = {{"good.txt", VD_Pack(data), uint32_t(data.size())}};
    Write("evil.zub", VD_BuildLib(entries));
    fs::create_directory("target");
    // The link resolves from its own folder and points at linked.txt in the scratch folder, which
    // does not exist. Writing through the link would create it.
    fs::create_symlink("../linked.txt", "target/good.txt");

    ProgramRun run = Zubpack({"extract", "evil.zub", "-C", "target"});
    // A link in the way is no error: the tool has to put a regular file in its place.
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(fs::exists("linked.txt"));
    EXPECT_TRUE(fs::exists("target/good.txt"));
    // The exists call follows links, so it takes this check to tell a real file from one reached
    // through the link.
    EXPECT_FALSE(fs::is_symlink("target/good.txt"));
}

TEST_F(ZubpackTest, DamagedArchiveIsAClearError)
{
    Write("a.txt", Text("some text some text some text"));
    ASSERT_EQ(Zubpack({"create", "a.zub", "a.txt"}).status, 0);
    Bytes bytes = Read("a.zub");
    // The directory is the last part of an archive, so this cuts into its only entry.
    bytes.resize(bytes.size() - 10);
    Write("a.zub", bytes);
    ProgramRun run = Zubpack({"list", "a.zub"});
    // Exactly 1 rather than any failure, so that a crash does not pass for a clear error.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("a.zub is damaged"), std::string::npos) << run.output;
}

} // namespace
