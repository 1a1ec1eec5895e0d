// The user's folder of an installed game: the stock archives copied in on
// every start, updates passed on, the user's own files left alone.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/play_folder.h"
#include "game_fixture.h"
#include "platform/platform_files.h"
#include "support/test_system.h"

namespace {

namespace fs = std::filesystem;

class PlayFolderTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        fs::create_directory("stock");
        Stock("interface.zub", "interface 1");
        Stock("music.zbk", "music 1");
        Stock("FLAGS.ZBK", "flags 1");
        Stock("README.txt", "not an archive");
    }
    static void Stock(const std::string& name, const std::string& text) { WriteFile("stock/" + name, TextBytes(text)); }
    static void Own(const std::string& name, const std::string& text) { WriteFile(user + "/" + name, TextBytes(text)); }
    static std::string In(const std::string& name)
    {
        const Bytes bytes = ReadFile(PlatPath(user + "/" + name));
        return std::string(bytes.begin(), bytes.end());
    }
    static std::vector<std::string> Listed()
    {
        std::vector<std::string> names = PlatListFiles(user);
        std::sort(names.begin(), names.end());
        return names;
    }
    static void Prepare()
    {
        String error;
        ASSERT_TRUE(PrepareUserFolder("stock", user, &error)) << error;
    }
    // A user named outside ASCII, the folder two levels down.
    static inline const std::string user = "Zo\xC3\xAB/ZUB";
};

TEST_F(PlayFolderTest, TheFirstStartMakesTheFolderWithTheStockArchives)
{
    Prepare();
    EXPECT_EQ(Listed(), (std::vector<std::string>{stockRecordName, "FLAGS.ZBK", "interface.zub", "music.zbk"}));
    EXPECT_EQ(In("music.zbk"), "music 1");
    EXPECT_EQ(In("FLAGS.ZBK"), "flags 1");
    // Another start with nothing new changes nothing.
    const std::string record = In(stockRecordName);
    Prepare();
    EXPECT_EQ(In(stockRecordName), record);
    // The record is the game's, not the player's: out of sight.
    EXPECT_TRUE(HiddenFromTheFileManager(user + "/" + stockRecordName));
}

TEST_F(PlayFolderTest, AnUpdatedStockArchiveReachesTheCopyAndTheUsersOwnFileWins)
{
    Prepare();
    const std::string firstRecord = In(stockRecordName);
    Own("FLAGS.ZBK", "my own flags");
    Stock("music.zbk", "music 2");
    Stock("FLAGS.ZBK", "flags 2");
    Prepare();
    EXPECT_EQ(In("music.zbk"), "music 2");
    EXPECT_EQ(In("FLAGS.ZBK"), "my own flags");
    // The record, hidden, is replaced all the same, and stays hidden.
    EXPECT_NE(In(stockRecordName), firstRecord);
    EXPECT_TRUE(HiddenFromTheFileManager(user + "/" + stockRecordName));
    Stock("FLAGS.ZBK", "flags 3");
    Prepare();
    EXPECT_EQ(In("FLAGS.ZBK"), "my own flags");
    // Deleted, the user's file makes room for the stock one again.
    ASSERT_TRUE(PlatRemoveFile(user + "/FLAGS.ZBK"));
    Prepare();
    EXPECT_EQ(In("FLAGS.ZBK"), "flags 3");
}

TEST_F(PlayFolderTest, AFileOfTheUsersOwnBeforeTheFirstStartStays)
{
    ASSERT_TRUE(PlatMakeFolders(user));
    Own("music.zbk", "mine from before");
    Prepare();
    EXPECT_EQ(In("music.zbk"), "mine from before");
    EXPECT_EQ(In("interface.zub"), "interface 1");
}

TEST_F(PlayFolderTest, AnArchiveNoLongerInstalledGoesUnlessTheUserMadeItTheirOwn)
{
    Prepare();
    Own("FLAGS.ZBK", "changed by the user");
    ASSERT_TRUE(PlatRemoveFile("stock/music.zbk"));
    ASSERT_TRUE(PlatRemoveFile("stock/FLAGS.ZBK"));
    Prepare();
    EXPECT_EQ(Listed(), (std::vector<std::string>{stockRecordName, "FLAGS.ZBK", "interface.zub"}));
    EXPECT_EQ(In("FLAGS.ZBK"), "changed by the user");
}

TEST_F(PlayFolderTest, HighScoresAndTheUsersOwnCategoriesAreNeverTouched)
{
    Prepare();
    Own("music.zbh", "scores");
    Own("mine.zbk", "my category");
    Stock("music.zbk", "music 2");
    ASSERT_TRUE(PlatRemoveFile("stock/FLAGS.ZBK"));
    Prepare();
    EXPECT_EQ(In("music.zbh"), "scores");
    EXPECT_EQ(In("mine.zbk"), "my category");
}

TEST_F(PlayFolderTest, ARecordThatNamesWhatIsNotAPlainNameReachesNothingOutside)
{
    Prepare();
    WriteFile("outside.zbk", TextBytes("outside"));
    // The checksum is that of "outside" (FNV-1a), so only the name keeps the
    // file from being taken for a copy no longer installed.
    Own(stockRecordName, "zz\n00 \n08566bfb5df8d6e4 ../../outside.zbk\nffff ..\n");
    Prepare();
    EXPECT_TRUE(PlatIsRegularFile("outside.zbk"));
    EXPECT_EQ(In("music.zbk"), "music 1");
}

TEST_F(PlayFolderTest, AFolderThatCannotBeMadeSaysWhich)
{
    WriteFile("afile", TextBytes("in the way"));
    String error;
    EXPECT_FALSE(PrepareUserFolder("stock", "afile/ZUB", &error));
    EXPECT_NE(error.find("afile/ZUB"), std::string::npos) << error;
}

} // namespace
