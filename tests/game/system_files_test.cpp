// The game's own files on each system's rules: categories and rank files
// with names outside ASCII, rank files named in another case, and a rank
// file that cannot be replaced (held open by another program, or read-only)
// keeping the table it holds. The same tests run on Linux and under Wine.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "game_fixture.h"
#include "game/rank_file.h"
#include "platform/platform_files.h"
#include "support/test_system.h"

namespace {

namespace fs = std::filesystem;

class SystemFilesTest : public GameTest {
protected:
    void TearDown() override
    {
        ReleaseHeldFile();
        GameTest::TearDown();
    }
    // The table a fresh start reads for the archive.
    static std::array<sRank, rankCount> TableOf(const std::string& archive)
    {
        const std::unique_ptr<sCategory> category(LoadCategory(new sCategory, archive));
        VD_MakeArchiveCurrent(nullptr);
        return category->ranks;
    }
    static std::vector<std::string> RankFiles()
    {
        std::vector<std::string> names;
        for (const std::string& name : PlatListFiles("."))
            if (name.size() > 4 && (name.ends_with(".zbh") || name.ends_with(".ZBH"))) names.push_back(name);
        std::sort(names.begin(), names.end());
        return names;
    }
    void EnterTable(const std::string& name, int32_t score)
    {
        Category()->ranks[0] = {name, score};
        WriteRankFile(Category());
    }
};

TEST_F(SystemFilesTest, ACategoryNamedOutsideAsciiKeepsItsTableInAFolderNamedOutsideAscii)
{
    const std::string zoe = "Zo\xC3\xAB", aerger = "\xC3\x84rger";
    ASSERT_TRUE(PlatMakeFolders(zoe));
    ASSERT_TRUE(PlatSetWorkingFolder(zoe));
    WriteInterface();
    WriteCategory({.archive = aerger + ".zbk", .infoText = "\xC3\x84rger\n"});
    Start();
    ASSERT_EQ(context->categoryCount, 1);
    EXPECT_EQ(Category()->rankFileName, aerger + ".zbh");
    EnterTable("ZOE", 44);
    EXPECT_EQ(RankFiles(), std::vector<std::string>{aerger + ".zbh"});
    EnterTable("ZOE 2", 45);   // and replaced
    EXPECT_EQ(TableOf(aerger + ".zbk")[0].name, "ZOE 2");
    EXPECT_EQ(RankFiles(), std::vector<std::string>{aerger + ".zbh"});
    fs::current_path(dir);
}

TEST_F(SystemFilesTest, ARankFileInAnotherCaseIsTheCategorysOwnWhereNamesIgnoreCase)
{
    // A table written under the name the archive gives, then renamed as a
    // copy from another system might come.
    WriteInterface();
    WriteCategory();
    Start();
    EnterTable("UPPER", 33);
    fs::rename("quiz.zbh", "QUIZ.ZBH");
    if (testOnWindows) {
        // One file by either name: read, and replaced in place.
        EXPECT_EQ(TableOf("quiz.zbk")[0].name, "UPPER");
        EnterTable("AGAIN", 34);
        EXPECT_EQ(RankFiles().size(), 1u);
        EXPECT_EQ(TableOf("quiz.zbk")[0].name, "AGAIN");
    } else {
        // Two names, two files: quiz.zbk's table is quiz.zbh alone.
        EXPECT_EQ(TableOf("quiz.zbk")[0].name, defaultRanks[0].name);
        EnterTable("AGAIN", 34);
        EXPECT_EQ(RankFiles(), (std::vector<std::string>{"QUIZ.ZBH", "quiz.zbh"}));
    }
}

TEST_F(SystemFilesTest, ARankFileAnotherProgramHoldsOpenKeepsAWholeTable)
{
    WriteInterface();
    WriteCategory();
    Start();
    EnterTable("OLD", 30);
    const Bytes stored = ReadFile("quiz.zbh");
    ASSERT_TRUE(HoldFileOpenExclusively("quiz.zbh"));
    if (testOnWindows) {
        // The file cannot be replaced while it is held: a clear message, the old table.
        EXPECT_FATAL(EnterTable("NEW", 40), "cannot read rank quiz.zbh: another program has the file open");
        ReleaseHeldFile();
        EXPECT_EQ(ReadFile("quiz.zbh"), stored);
        EXPECT_EQ(TableOf("quiz.zbk")[0].name, "OLD");
    } else {
        // Linux locks nothing: the new table takes the name, the holder keeps its old copy.
        EnterTable("NEW", 40);
        ReleaseHeldFile();
        EXPECT_EQ(TableOf("quiz.zbk")[0].name, "NEW");
    }
    EXPECT_FALSE(fs::exists("quiz.zbh.tmp"));
}

TEST_F(SystemFilesTest, AReadOnlyRankFileKeepsItsTableWhereTheSystemKeepsReadOnlyFiles)
{
    WriteInterface();
    WriteCategory();
    Start();
    EnterTable("OLD", 30);
    const Bytes stored = ReadFile("quiz.zbh");
    fs::permissions("quiz.zbh", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (testOnWindows) {
        EXPECT_FATAL(EnterTable("NEW", 40), "cannot read rank quiz.zbh: the file is read-only");
        EXPECT_EQ(ReadFile("quiz.zbh"), stored);
        EXPECT_EQ(TableOf("quiz.zbk")[0].name, "OLD");
    } else {
        // On Linux the folder's permissions decide, not the file's.
        EnterTable("NEW", 40);
        EXPECT_EQ(TableOf("quiz.zbk")[0].name, "NEW");
    }
    EXPECT_FALSE(fs::exists("quiz.zbh.tmp"));
    fs::permissions("quiz.zbh", fs::perms::owner_write, fs::perm_options::add);
}

} // namespace
