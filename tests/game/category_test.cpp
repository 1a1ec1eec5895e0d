#include <string>
#include <vector>

#include "game_fixture.h"
#include "game/category.h"
#include "game/high_scores.h"
#include "game/rank_file.h"

namespace {

namespace fs = std::filesystem;

class CategoryTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        WriteInterface();
    }
    // A rank file with the given entries, in the stored layout.
    static Bytes RankBytes(const std::vector<sRank>& ranks)
    {
        Bytes bytes;
        auto put32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
        };
        for (const sRank& rank : ranks) {
            put32(uint32_t(rank.name.size()));
            for (char c : rank.name) bytes.push_back(uint8_t(uint8_t(c) + rankScramble));
            put32(uint32_t(rank.score));
        }
        return bytes;
    }
    static std::vector<sRank> Numbered(int count)
    {
        std::vector<sRank> ranks;
        for (int i = 0; i < count; ++i) ranks.push_back({"player" + std::to_string(i), 100 - i});
        return ranks;
    }
};

TEST_F(CategoryTest, ArchivesAreLoadedInFileNameOrder)
{
    WriteCategory({.archive = "music.zbk", .infoText = "Music\n", .infoColour = 0x0000C0});
    WriteCategory({.archive = "art.zbk", .infoText = "Art", .infoColour = 0xC00000});
    fs::create_directory("folder.zbk");   // not a file
    WriteFile("notes.zbk.txt", TextBytes("not an archive"));
    Start();
    ASSERT_EQ(context->categoryCount, 2);
    EXPECT_EQ(Category(0)->name, "Art");
    EXPECT_EQ(Category(1)->name, "Music");
    EXPECT_EQ(Category(0)->rankFileName, "art.zbh");
    EXPECT_EQ(Category(1)->rankFileName, "music.zbh");
    EXPECT_EQ(context->currentCategory, 0);
    EXPECT_EQ(currentArchive, interface);
    EXPECT_EQ(Category(1)->archive->fileName, "music.zbk");
    EXPECT_EQ(Category(1)->questionCount, 12);
    EXPECT_FALSE(Category(1)->hiddenMode);
    for (int i = 0; i < rankCount; ++i) {
        EXPECT_EQ(Category(0)->ranks[i].name, defaultRanks[i].name);
        EXPECT_EQ(Category(0)->ranks[i].score, defaultRanks[i].score);
    }
    const std::string log = LogText();
    EXPECT_NE(log.find("   [ZUBMENU] Initializing categories\r\n"), std::string::npos);
    EXPECT_LT(log.find("   [CATEGORIE] Loaded categorie: Art\r\n"), log.find("   [CATEGORIE] Loaded categorie: Music\r\n"));
    EXPECT_EQ(Category(0)->infoPicture.size(), 500u * 100u);
    EXPECT_EQ(Category(0)->gameInfoPicture.size(), 128u * 128u);
}

TEST_F(CategoryTest, TheDefaultTableIsTheOneOfTheGame)
{
    const std::vector<std::pair<std::string, int>> expected = {
        {"tovel", 20}, {"munt", 19}, {"h-bop", 18}, {"pellard", 17},
        {"h-bop", 16}, {"munt", 14}, {"pellard", 12}, {"tovel", 10}};
    for (int i = 0; i < rankCount; ++i) {
        EXPECT_EQ(defaultRanks[i].name, expected[i].first);
        EXPECT_EQ(defaultRanks[i].score, expected[i].second);
    }
}

TEST_F(CategoryTest, TheRankFileNameIsTheArchiveNameLessItsFinalExtension)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"music.zbk", "music.zbh"}, {"a.b.zbk", "a.b.zbh"}, {"MUSIC.ZBK", "MUSIC.zbh"}, {".zbk", ".zbh"}};
    for (const auto& [archive, rankFile] : cases) EXPECT_EQ(RankFileNameFor(archive), rankFile) << archive;
}

TEST_F(CategoryTest, ArchivesThatDifferAfterTheFirstDotKeepTablesOfTheirOwn)
{
    WriteCategory({.archive = "a.b.zbk"});
    WriteCategory({.archive = "a.c.zbk"});
    WriteFile("a.b.zbh", RankBytes(Numbered(rankCount)));
    Start();
    ASSERT_EQ(context->categoryCount, 2);
    EXPECT_EQ(Category(0)->ranks[0].name, "player0");
    EXPECT_EQ(Category(1)->ranks[0].name, defaultRanks[0].name);
    context->currentCategory = 1;
    InsertRank(context, "NEW", 50);
    EXPECT_EQ(ReadFile("a.b.zbh"), RankBytes(Numbered(rankCount))) << "the other category's table was overwritten";
    EXPECT_TRUE(fs::exists("a.c.zbh"));
}

TEST_F(CategoryTest, TheExtensionMatchesInAnyCaseMix)
{
    WriteCategory({.archive = "MUSIC.ZBK", .infoText = "Music\n"});
    WriteCategory({.archive = "art.Zbk", .infoText = "Art\n"});
    WriteFile("zbk", TextBytes("no extension"));
    Start();
    ASSERT_EQ(context->categoryCount, 2);
    EXPECT_EQ(Category(0)->archive->fileName, "MUSIC.ZBK");
    EXPECT_EQ(Category(0)->rankFileName, "MUSIC.zbh");
    EXPECT_EQ(Category(1)->archive->fileName, "art.Zbk");
}

TEST_F(CategoryTest, TheNameIsTheFirstLineOfTheInfoTextCarriageReturnIncluded)
{
    WriteCategory({.archive = "a.zbk", .infoText = "Demo scene\r\nsecond line\n"});
    WriteCategory({.archive = "b.zbk", .infoText = "No line feed"});
    Start();
    EXPECT_EQ(Category(0)->name, "Demo scene\r");
    EXPECT_EQ(Category(1)->name, "No line feed");
}

TEST_F(CategoryTest, AnInfoTextMissingFromTheArchiveComesFromDisk)
{
    WriteCategory({.withInfoText = false});
    WriteFile("info.txt", TextBytes("Loose name\n"));
    Start();
    EXPECT_EQ(Category()->name, "Loose name");
}

TEST_F(CategoryTest, HiddenModeReachesEveryCategory)
{
    WriteCategory({.archive = "a.zbk"});
    WriteCategory({.archive = "b.zbk"});
    Start(true);
    EXPECT_TRUE(Category(0)->hiddenMode);
    EXPECT_TRUE(Category(1)->hiddenMode);
}

TEST_F(CategoryTest, NoCategoryAtAllIsFatal)
{
    EXPECT_FATAL(Start(), "No quiz category found: there is no *.zbk file in the working directory");
}

TEST_F(CategoryTest, ACategoryWithoutQuestionsIsFatalNamingItsArchive)
{
    WriteCategory({.archive = "empty.zbk", .questions = ""});
    EXPECT_FATAL(Start(), "The category empty.zbk holds no question in question.txt");
}

TEST_F(CategoryTest, AtMost255CategoriesAreLoadedTheRestAreLogged)
{
    WriteCategory({.archive = "c000.zbk"});
    for (int i = 1; i < 257; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "c%03d.zbk", i);
        fs::copy_file("c000.zbk", name);
    }
    testing::internal::CaptureStderr();
    Start();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(context->categoryCount, 255);
    EXPECT_EQ(Category(254)->archive->fileName, "c254.zbk");
    const std::string log = LogText();
    EXPECT_NE(log.find("!!![ZUBMENU] Too many categories (at most 255): c255.zbk is left out\r\n"), std::string::npos);
    EXPECT_NE(log.find("!!![ZUBMENU] Too many categories (at most 255): c256.zbk is left out\r\n"), std::string::npos);
    // The player is told once, on standard error and in the log: the first left out and how many.
    const std::string told = "ZUB plays at most 255 categories: 2 archives are left out, in file-name order from c255.zbk on";
    EXPECT_NE(errors.find(told + "\n"), std::string::npos) << errors;
    EXPECT_NE(log.find("!!![ZUBMENU] " + told + "\r\n"), std::string::npos) << log;
}

TEST_F(CategoryTest, TheRankFileReplacesTheDefaults)
{
    WriteCategory();
    const std::vector<sRank> stored = Numbered(8);
    WriteFile("quiz.zbh", RankBytes(stored));
    Start();
    for (int i = 0; i < rankCount; ++i) {
        EXPECT_EQ(Category()->ranks[i].name, stored[i].name);
        EXPECT_EQ(Category()->ranks[i].score, stored[i].score);
    }
    EXPECT_EQ(LogText().find("Damaged rank file"), std::string::npos);
}

TEST_F(CategoryTest, ADamagedRankFileKeepsWhatWasReadBeforeTheDamage)
{
    struct Case {
        const char* what;
        Bytes bytes;
        int entriesRead;
    };
    const Bytes five = RankBytes(Numbered(5));
    Bytes overLong = RankBytes(Numbered(3));
    overLong.insert(overLong.end(), {0x00, 0x01, 0x00, 0x00});   // a length of 256
    overLong.resize(overLong.size() + 300, 'x');
    Bytes cutName = five;
    cutName.insert(cutName.end(), {20, 0, 0, 0, 'a', 'b'});
    Bytes cutScore = RankBytes(Numbered(7));
    cutScore.resize(cutScore.size() - 2);
    const std::vector<Case> cases = {
        {"empty", {}, 0},
        {"five entries", five, 5},
        {"a length of 256", overLong, 3},
        {"cut in a name", cutName, 5},
        {"cut in a score", cutScore, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        WriteCategory();
        WriteFile("quiz.zbh", c.bytes);
        Start();
        for (int i = 0; i < rankCount; ++i) {
            const sRank expected = i < c.entriesRead ? Numbered(8)[i] : defaultRanks[i];
            EXPECT_EQ(Category()->ranks[i].name, expected.name) << i;
            EXPECT_EQ(Category()->ranks[i].score, expected.score) << i;
        }
        const std::string line = "!!![CATEGORIE] Damaged rank file quiz.zbh: " + std::to_string(c.entriesRead) +
                                 " of 8 entries read, the rest keep their defaults\r\n";
        EXPECT_NE(LogText().find(line), std::string::npos);
    }
}

TEST_F(CategoryTest, ANameOf255BytesIsTheLongestRead)
{
    WriteCategory();
    std::vector<sRank> stored = Numbered(8);
    stored[0].name = std::string(255, 'L');
    WriteFile("quiz.zbh", RankBytes(stored));
    Start();
    EXPECT_EQ(Category()->ranks[0].name, stored[0].name);
    EXPECT_EQ(Category()->ranks[7].name, stored[7].name);
}

} // namespace
