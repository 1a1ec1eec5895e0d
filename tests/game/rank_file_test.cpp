/*
 * Checks that a rank table comes back from disk unchanged and that a failed write does not cost
 * the old one. The first fixture fills a bare category, passes it to WriteRankFile and reads the
 * result back entry by entry or as raw bytes. Replacing rankFileWrite or rankFileSync makes the
 * disk fail on demand; afterwards the tests look at what stands under the final name and for a
 * leftover .tmp file. The last test reaches the same file through InsertRank in a started game.
 */
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "game/high_scores.h"
#include "game/rank_file.h"

namespace {

namespace fs = std::filesystem;

class RankFileTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        category.rankFileName = "quiz.zbh";
        category.ranks = defaultRanks;
    }
    std::array<sRank, rankCount> ReadBack()
    {
        std::array<sRank, rankCount> ranks;
        FILE* file = std::fopen(category.rankFileName.c_str(), "rb");
        // ASSERT macros need a void function, so a failed open is recorded here and the next line
        // returns before the null pointer is read from.
        EXPECT_NE(file, nullptr);
        if (!file) return ranks;
        for (sRank& rank : ranks) EXPECT_TRUE(ReadRankEntry(file, &rank));
        std::fclose(file);
        return ranks;
    }
    sCategory category;
};

TEST_F(RankFileTest, EveryByteValueOfANameSurvivesWriteAndRead)
{
    // Eight names of 32 bytes cover all 256 values, the ones that scramble
    // to a line feed or a NUL among them.
    for (int i = 0; i < rankCount; ++i) {
        std::string name;
        for (int b = 0; b < 32; ++b) name += char(i * 32 + b);
        // Scores run from 7 down to -6993, so negative values wider than one byte make the trip
        // too.
        category.ranks[i] = {name, -1000 * i + 7};
    }
    WriteRankFile(&category);
    const auto back = ReadBack();
    for (int i = 0; i < rankCount; ++i) {
        EXPECT_EQ(back[i].name, category.ranks[i].name);
        EXPECT_EQ(back[i].score, category.ranks[i].score);
    }
}

TEST_F(RankFileTest, TheLayoutIsLengthScrambledNameScoreLittleEndian)
{
    category.ranks[0] = {"ab", 10};
    category.ranks[1] = {"", 0x01020304};
    category.ranks[2] = {"z", -2};
    WriteRankFile(&category);
    const Bytes bytes = ReadFile("quiz.zbh");
    // The score 10 is the byte 0x0A, which a Windows stream in text mode would expand to 0x0D
    // 0x0A, so this also pins binary mode. -2 is stored as FE FF FF FF.
    const Bytes head = {2, 0, 0, 0, uint8_t('a' + rankScramble), uint8_t('b' + rankScramble), 0x0A, 0, 0, 0,
                        0, 0, 0, 0, 4, 3, 2, 1,
                        1, 0, 0, 0, uint8_t('z' + rankScramble), 0xFE, 0xFF, 0xFF, 0xFF};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + head.size()), head);
    size_t size = 0;
    for (const sRank& rank : category.ranks) size += 8 + rank.name.size();
    EXPECT_EQ(bytes.size(), size);
    EXPECT_EQ(ReadBack()[0].score, 10);
    EXPECT_FALSE(fs::exists("quiz.zbh.tmp"));
}

TEST_F(RankFileTest, AFailedWriteLeavesTheOldTableWhole)
{
    WriteRankFile(&category);
    const Bytes before = ReadFile("quiz.zbh");
    category.ranks[0] = {"newcomer", 99};
    // The disk fills up after a few bytes.
    rankFileWrite = [](const void* data, size_t size, FILE* file) -> size_t {
        static size_t budget;
        static FILE* last;
        // Each new stream gets 30 bytes, counted across calls by the statics. Eight entries need
        // 64 bytes for lengths and scores alone, so the table cannot fit and a short count is
        // returned.
        if (file != last) { last = file; budget = 30; }
        const size_t taken = std::min(size, budget);
        budget -= taken;
        return std::fwrite(data, 1, taken, file);
    };
    EXPECT_FATAL(WriteRankFile(&category), "cannot read rank quiz.zbh");
    EXPECT_EQ(ReadFile("quiz.zbh"), before);
    EXPECT_FALSE(fs::exists("quiz.zbh.tmp"));
}

TEST_F(RankFileTest, ATableTheDiskDoesNotTakeIsFatalAndLeavesNoFile)
{
    // The disk reports the flush failed (an I/O error): the new table may
    // not be there, so it does not replace anything.
    category.ranks[0] = {"newcomer", 99};
    rankFileSync = [](FILE*) { return false; };
    EXPECT_FATAL(WriteRankFile(&category), "cannot read rank quiz.zbh");
    EXPECT_FALSE(fs::exists("quiz.zbh"));
    EXPECT_FALSE(fs::exists("quiz.zbh.tmp"));
}

TEST_F(RankFileTest, ARankFileThatCannotBeReplacedIsFatal)
{
    fs::create_directory("quiz.zbh");   // rename cannot put a file over it
    // The inner folder keeps quiz.zbh from being empty, so a plain remove cannot clear it out of
    // the way either.
    fs::create_directory("quiz.zbh/inside");
    EXPECT_FATAL(WriteRankFile(&category), "cannot read rank quiz.zbh");
    EXPECT_TRUE(fs::is_directory("quiz.zbh/inside"));
    EXPECT_FALSE(fs::exists("quiz.zbh.tmp"));
}

class InsertRankTest : public GameTest {};

TEST_F(InsertRankTest, ANewScoreGoesAboveTheFirstLowerOneAndTheFileIsWritten)
{
    WriteInterface();
    WriteCategory();
    Start();
    struct Case {
        int32_t score;
        int place;   // -1: not in the table
    };
    // Equal scores stay below the older entry: 20 ties with the top and lands at 1, 21 beats it,
    // and 10 only ties with the last entry and is left out, while 11 takes place 7.
    for (const Case c : {Case{10, -1}, Case{11, 7}, Case{20, 1}, Case{21, 0}, Case{-5, -1}}) {
        SCOPED_TRACE(c.score);
        Category()->ranks = defaultRanks;
        InsertRank(context, "new", c.score);
        std::vector<sRank> expected(defaultRanks.begin(), defaultRanks.end());
        if (c.place >= 0) {
            expected.insert(expected.begin() + c.place, sRank{"new", c.score});
            expected.pop_back();
        }
        // The file must match even when the score was left out: for -5 it would still hold the 21
        // of the case before unless InsertRank wrote it again.
        FILE* file = std::fopen("quiz.zbh", "rb");
        ASSERT_NE(file, nullptr);
        for (int i = 0; i < rankCount; ++i) {
            EXPECT_EQ(Category()->ranks[i].name, expected[i].name) << i;
            EXPECT_EQ(Category()->ranks[i].score, expected[i].score) << i;
            sRank stored;
            ASSERT_TRUE(ReadRankEntry(file, &stored));
            EXPECT_EQ(stored.name, expected[i].name);
            EXPECT_EQ(stored.score, expected[i].score);
        }
        std::fclose(file);
    }
}

} // namespace
