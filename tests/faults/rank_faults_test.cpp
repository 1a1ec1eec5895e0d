// The rank file cannot be written: the game ends in "cannot read rank
// quiz.zbh" and the table on disk stays the one stored before.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "fault_support.h"
#include "game/rank_file.h"

namespace {

namespace fs = std::filesystem;

class RankFaultTest : public StoredTableTest {
protected:
    void ExpectOldTableKept()
    {
        EXPECT_EQ(ReadFile("quiz.zbh"), storedTable);
        std::error_code error;
        EXPECT_FALSE(fs::exists(fs::symlink_status("quiz.zbh.tmp", error))) << "the temporary file was left behind";
        const auto table = TableAtNextStart();
        EXPECT_EQ(table[0].name, "OLD");
        EXPECT_EQ(table[0].score, 30);
        EXPECT_EQ(table[1].name, defaultRanks[0].name);
    }
};

TEST_F(RankFaultTest, AFolderThatTakesNoFileEndsTheProgramAndKeepsTheOldTable)
{
    if (testOnWindows)
        GTEST_SKIP() << "Windows takes a folder's read-only attribute for its own settings, not as a bar to new "
                        "files, and Wine does not keep to a folder's access control";
    // Root writes into any folder: the child gives up root rights first.
    if (RunsAsRoot() && !CanDropRootRights()) GTEST_SKIP() << "root cannot give up its rights here";
    const auto writable = fs::status(dir).permissions();
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EXIT(
        {
            EndLikeTheProgram();
            if (!DropRootRights()) std::exit(2);
            EnterName("NEW", 40);
        },
        testing::ExitedWithCode(1), "Fatal error: cannot read rank quiz\\.zbh");
    fs::permissions(dir, writable);
    ExpectOldTableKept();
}

TEST_F(RankFaultTest, ATemporaryFileThatCannotBeMadeIsFatalAndKeepsTheOldTable)
{
    fs::create_directory("quiz.zbh.tmp");   // as a folder, for root too
    EXPECT_FATAL(EnterName("NEW", 40), "cannot read rank quiz.zbh");
    EXPECT_EQ(ReadFile("quiz.zbh"), storedTable);
    EXPECT_TRUE(fs::is_directory("quiz.zbh.tmp"));   // not the game's to remove
    fs::remove("quiz.zbh.tmp");
    ExpectOldTableKept();
}

TEST_F(RankFaultTest, AFullDiskIsFatalAndKeepsTheOldTable)
{
    // The temporary file is the full device: every write is taken into the
    // buffer and refused when it goes out.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    fs::create_symlink("/dev/full", "quiz.zbh.tmp");
    EXPECT_FATAL(EnterName("NEW", 40), "cannot read rank quiz.zbh");
    EXPECT_TRUE(fs::exists("/dev/full"));
    ExpectOldTableKept();
}

// The disk fills up after `budget` bytes of the new table.
size_t budget = 0;
size_t WriteWithinBudget(const void* data, size_t size, FILE* file)
{
    const size_t taken = std::min(size, budget);
    budget -= taken;
    return std::fwrite(data, 1, taken, file);
}

TEST_F(RankFaultTest, ADiskThatFillsAtAnyByteKeepsTheOldTable)
{
    Category()->ranks[3] = {"a longer name", 15};
    const auto before = Category()->ranks;
    rankFileWrite = WriteWithinBudget;
    bool written = false;
    for (size_t room = 0; room < 4096 && !written; ++room) {
        SCOPED_TRACE(room);
        Category()->ranks = before;
        budget = room;
        try {
            EnterName("NEW", 40);
        } catch (const FatalError& fatal) {
            EXPECT_EQ(std::string(fatal.what()).rfind("cannot read rank quiz.zbh: ", 0), 0u) << fatal.what();
            ASSERT_EQ(ReadFile("quiz.zbh"), storedTable);
            ASSERT_FALSE(fs::exists("quiz.zbh.tmp"));
            continue;
        }
        // Written once the disk had room for the whole table.
        EXPECT_EQ(room, ReadFile("quiz.zbh").size());
        written = true;
    }
    ASSERT_TRUE(written);
    EXPECT_EQ(TableAtNextStart()[0].name, "NEW");
}

} // namespace
