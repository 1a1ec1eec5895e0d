// A rank file that is there but cannot be read when the game starts (held
// for a moment by another program, or not the player's to read) is never
// replaced by the default table: the score screen reads it again, and where
// it still cannot, the score is not kept and the file stays as it was.
#include <filesystem>
#include <string>

#include "fault_support.h"
#include "game/high_scores.h"
#include "game/rank_file.h"
#include "shell/keyboard.h"

namespace {

namespace fs = std::filesystem;

// The rank file as another program or another user's rights leave it: the
// next `failures` opens fail with `problem`, then the file opens as usual.
PlatReadProblem playedProblem = PlatReadProblem::none;
int failures = 0;
int opens = 0;
FILE* OpenAsPlayed(const std::string& name, PlatReadProblem* problem, std::string* reason)
{
    ++opens;
    if (failures > 0) {
        --failures;
        *problem = playedProblem;
        *reason = playedProblem == PlatReadProblem::busy ? "another program has the file open" : "you may not read it";
        return nullptr;
    }
    return PlatOpenFileToRead(name, problem, reason);
}

constexpr int always = 1 << 30;

class UnreadableRankTest : public StoredTableTest {
protected:
    void TearDown() override
    {
        rankFileOpen = PlatOpenFileToRead;
        rankFilePause = keptPause;
        ReleaseHeldFile();
        StoredTableTest::TearDown();
    }
    void SetUp() override
    {
        StoredTableTest::SetUp();
        keptPause = rankFilePause;
        rankFilePause = [](int) {};
    }
    RankFilePause keptPause = nullptr;
    void Play(PlatReadProblem problem, int count)
    {
        rankFileOpen = OpenAsPlayed;
        playedProblem = problem;
        failures = count;
        opens = 0;
    }
    // The game starts again with the file as it is now.
    void Restart() { TableAtNextStart(); }
    // The score screen of a game of `score` points, what it printed on
    // standard error, and Esc or Enter after a name typed.
    std::string OpenScoreScreenOf(int32_t score)
    {
        Game()->score = score;
        context->playerName.clear();
        testing::internal::CaptureStderr();
        OpenScoreScreen(context);
        Frame();
        return testing::internal::GetCapturedStderr();
    }
    void TypeAndLeave(const std::string& name, int key)
    {
        for (char c : name) {
            Key(c);
            Frame();
        }
        Key(key);
        Frame();
    }
    void WriteStoredTable()
    {
        FILE* file = std::fopen("quiz.zbh", "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(storedTable.data(), 1, storedTable.size(), file);
        std::fclose(file);
    }
    void ExpectStoredTableKept()
    {
        EXPECT_EQ(ReadFile("quiz.zbh"), storedTable);
        rankFileOpen = PlatOpenFileToRead;
        const auto table = TableAtNextStart();
        EXPECT_EQ(table[0].name, "OLD");
        EXPECT_EQ(table[1].name, defaultRanks[0].name);
    }
};

TEST_F(UnreadableRankTest, AFileBusyForAMomentAtTheStartIsReadWhenItIsFree)
{
    Play(PlatReadProblem::busy, 3);
    Restart();
    EXPECT_EQ(opens, 4);
    EXPECT_FALSE(Category()->rankFileUnreadable);
    EXPECT_EQ(Category()->ranks[0].name, "OLD");
}

TEST_F(UnreadableRankTest, AFileThatCouldNotBeReadAtTheStartIsReadAgainWhenTheScoreScreenOpens)
{
    struct Case {
        const char* what;
        PlatReadProblem problem;
    };
    for (const Case& c : {Case{"busy", PlatReadProblem::busy}, Case{"refused", PlatReadProblem::refused}}) {
        SCOPED_TRACE(c.what);
        WriteStoredTable();   // whatever the last case did
        Play(c.problem, always);
        Restart();
        ASSERT_TRUE(Category()->rankFileUnreadable);
        EXPECT_EQ(Category()->ranks[0].name, defaultRanks[0].name);
        failures = 0;   // free now
        EXPECT_EQ(OpenScoreScreenOf(40), "");
        EXPECT_FALSE(Category()->rankFileUnreadable);
        TypeAndLeave("NEW", VK_RETURN);
        const auto table = TableAtNextStart();
        EXPECT_EQ(table[0].name, "NEW");
        EXPECT_EQ(table[1].name, "OLD");   // the stored table took the entry, not the defaults
        EXPECT_EQ(table[1].score, 30);
        EXPECT_EQ(table[2].name, defaultRanks[0].name);
    }
}

TEST_F(UnreadableRankTest, AFileStillUnreadableAtTheScoreScreenKeepsItsTableAndThePlayerIsTold)
{
    struct Case {
        const char* what;
        PlatReadProblem problem;
        const char* said;
    };
    for (const Case& c : {Case{"busy", PlatReadProblem::busy, "another program has the file open, for more than a moment"},
                          Case{"refused", PlatReadProblem::refused, "you may not read it"}}) {
        SCOPED_TRACE(c.what);
        Play(c.problem, always);
        Restart();
        const std::string said = OpenScoreScreenOf(40);
        EXPECT_EQ(said, "The high scores of Quiz cannot be read (" + std::string(c.said) +
                            "): this score of 40 cannot be kept.\n");
        EXPECT_TRUE(Marked(0, playerNameY, 640));   // "this score cannot be kept"
        EXPECT_TRUE(Marked(0, rankTableY, 640));    // "the high scores cannot be read"
        EXPECT_FALSE(Marked(0, rankTableY + 25, 640)) << "the default table is not shown as the player's";
        TypeAndLeave("NEW", VK_RETURN);   // no name entry: the keys do nothing
        EXPECT_EQ(context->screenState, ScreenScore);
        Key(VK_ESCAPE);
        Frame();
        EXPECT_EQ(context->screenState, ScreenHighScores);
        EXPECT_TRUE(Marked(0, rankTableY, 640));
        ExpectStoredTableKept();
    }
}

TEST_F(UnreadableRankTest, ADamagedFileIsReadAsFarAsItGoesAndWrittenOverAsBefore)
{
    storedTable.resize(10);
    WriteStoredTable();
    Restart();
    EXPECT_FALSE(Category()->rankFileUnreadable);
    EnterName("NEW", 40);
    EXPECT_EQ(TableAtNextStart()[0].name, "NEW");
}

// The file as the system leaves it, on each system's own terms: under
// Windows held by another program that shares it with no one; on Linux one
// of another user that the player may not read (root plays that user by
// giving up its rights in a child).
TEST_F(UnreadableRankTest, ARankFileTheSystemWillNotOpenIsNeverReplacedByTheDefaults)
{
    if (testOnWindows) {
        ASSERT_TRUE(HoldFileOpenExclusively("quiz.zbh"));
        Restart();
        ASSERT_TRUE(Category()->rankFileUnreadable);
        // Still held when the score screen opens: told, and nothing written.
        EXPECT_NE(OpenScoreScreenOf(40).find("this score of 40 cannot be kept"), std::string::npos);
        Key(VK_ESCAPE);
        Frame();
        ReleaseHeldFile();
        EXPECT_EQ(ReadFile("quiz.zbh"), storedTable);
        // Held at the start, free at the score screen: the entry lands in the stored table.
        ASSERT_TRUE(HoldFileOpenExclusively("quiz.zbh"));
        Restart();
        ASSERT_TRUE(Category()->rankFileUnreadable);
        ReleaseHeldFile();
        EXPECT_EQ(OpenScoreScreenOf(40), "");
        TypeAndLeave("NEW", VK_RETURN);
        const auto table = TableAtNextStart();
        EXPECT_EQ(table[0].name, "NEW");
        EXPECT_EQ(table[1].name, "OLD");
        return;
    }
    if (RunsAsRoot() && !CanDropRootRights()) GTEST_SKIP() << "root cannot give up its rights here";
    // Root's file, for root alone; or, run as a user, one with no rights at all.
    const auto folderRights = fs::status(dir).permissions();
    fs::permissions(dir, fs::perms::all);
    fs::permissions("quiz.zbh", RunsAsRoot() ? fs::perms::owner_read | fs::perms::owner_write : fs::perms::none);
    EXPECT_EXIT(
        {
            EndLikeTheProgram();
            if (!DropRootRights()) std::exit(2);
            Restart();
            if (!Category()->rankFileUnreadable) std::exit(3);
            Game()->score = 40;
            OpenScoreScreen(context);
            Frame();
            TypeAndLeave("NEW", VK_RETURN);
            Key(VK_ESCAPE);
            Frame();
            std::exit(context->screenState == ScreenHighScores ? 0 : 4);
        },
        testing::ExitedWithCode(0),
        "The high scores of Quiz cannot be read \\(you may not read it\\): this score of 40 cannot be kept");
    fs::permissions("quiz.zbh", fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(dir, folderRights);
    ExpectStoredTableKept();
}

} // namespace
