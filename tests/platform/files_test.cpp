// Files by UTF-8 name on the system's own rules: replacing a file that
// exists, a replace that fails losing nothing, names outside ASCII, names
// that differ only in case, the flush to the disk. The same tests run on
// Linux and under Wine; where the systems' rules differ, each is held to
// its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform_files.h"
#include "support/test_support.h"
#include "support/test_system.h"

namespace {

namespace fs = std::filesystem;

// "Zoë" and "Ärger.zbk" in UTF-8.
const std::string zoe = "Zo\xC3\xAB";
const std::string aerger = "\xC3\x84rger.zbk";

class PlatformFilesTest : public ScratchFolderTest {
protected:
    void TearDown() override
    {
        ReleaseHeldFile();
        ScratchFolderTest::TearDown();
    }
    static void Put(const std::string& name, const std::string& text)
    {
        FILE* file = PlatOpenFile(name, "wb");
        ASSERT_NE(file, nullptr) << name;
        EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
        EXPECT_EQ(std::fclose(file), 0);
    }
    static std::string Get(const std::string& name)
    {
        FILE* file = PlatOpenFile(name, "rb");
        if (!file) return "(missing)";
        std::string text;
        char buffer[256];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
        std::fclose(file);
        return text;
    }
    static std::vector<std::string> Listed(const std::string& folder)
    {
        std::vector<std::string> names = PlatListFiles(folder);
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(PlatformFilesTest, AReplaceTakesThePlaceOfAFileThatExists)
{
    // On Windows a plain rename refuses an existing target: the table of
    // high scores is replaced every time a name is entered.
    Put("table.zbh", "old");
    for (const char* text : {"new", "newer", ""}) {
        Put("table.zbh.tmp", text);
        std::string reason;
        ASSERT_TRUE(PlatReplaceFile("table.zbh.tmp", "table.zbh", &reason)) << reason;
        EXPECT_EQ(Get("table.zbh"), text);
        EXPECT_FALSE(PlatIsRegularFile("table.zbh.tmp"));
    }
    EXPECT_EQ(Listed("."), std::vector<std::string>{"table.zbh"});
}

TEST_F(PlatformFilesTest, AReplaceThatFailsLeavesBothFilesAsTheyWere)
{
    Put("table.zbh", "old");
    Put("table.zbh.tmp", "new");
    // What keeps the target in place differs: on Windows another program
    // holding it open, on Linux a folder where the file should go.
    std::string target = "table.zbh";
    if (testOnWindows) {
        ASSERT_TRUE(HoldFileOpenExclusively(target));
    } else {
        target = "folder";
        fs::create_directories("folder/inside");
    }
    std::string reason;
    EXPECT_FALSE(PlatReplaceFile("table.zbh.tmp", target, &reason));
    EXPECT_FALSE(reason.empty());
    if (testOnWindows) {
        EXPECT_NE(reason.find("another program"), std::string::npos) << reason;
    }
    ReleaseHeldFile();
    EXPECT_EQ(Get("table.zbh"), "old");
    EXPECT_EQ(Get("table.zbh.tmp"), "new");
    EXPECT_TRUE(fs::is_directory("folder/inside") || testOnWindows);
}

TEST_F(PlatformFilesTest, AReadOnlyTargetIsReplacedOnlyWhereTheSystemAllowsIt)
{
    Put("table.zbh", "old");
    Put("table.zbh.tmp", "new");
    fs::permissions("table.zbh", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::string reason;
    const bool replaced = PlatReplaceFile("table.zbh.tmp", "table.zbh", &reason);
    fs::permissions("table.zbh", fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    if (testOnWindows) {
        // Windows keeps a read-only file, and says so.
        EXPECT_FALSE(replaced);
        EXPECT_EQ(reason, "the file is read-only");
        EXPECT_EQ(Get("table.zbh"), "old");
        EXPECT_EQ(Get("table.zbh.tmp"), "new");
    } else {
        // On Linux the folder decides, not the file's own mode.
        EXPECT_TRUE(replaced) << reason;
        EXPECT_EQ(Get("table.zbh"), "new");
    }
}

TEST_F(PlatformFilesTest, NamesOutsideAsciiOpenListAndWrite)
{
    ASSERT_TRUE(PlatMakeFolders(zoe + "/" + "Spiele"));
    const std::string inside = zoe + "/" + aerger;
    Put(inside, "quiz");
    EXPECT_TRUE(PlatIsRegularFile(inside));
    EXPECT_EQ(Get(inside), "quiz");
    EXPECT_EQ(Listed(zoe), std::vector<std::string>{aerger});

    Put(inside + ".tmp", "quiz 2");
    std::string reason;
    ASSERT_TRUE(PlatReplaceFile(inside + ".tmp", inside, &reason)) << reason;
    EXPECT_EQ(Get(inside), "quiz 2");

    // The standard library reaches the same files through PlatPath.
    EXPECT_TRUE(fs::is_regular_file(PlatPath(inside)));
    EXPECT_EQ(PlatPathName(PlatPath(inside).filename()), aerger);

    ASSERT_TRUE(PlatSetWorkingFolder(zoe));
    EXPECT_EQ(PlatPathName(fs::current_path().filename()), zoe);
    EXPECT_EQ(Get(aerger), "quiz 2");
    ASSERT_TRUE(PlatRemoveFile(aerger));
    EXPECT_EQ(Listed("."), std::vector<std::string>{});
    fs::current_path(dir);
}

TEST_F(PlatformFilesTest, NamesThatDifferOnlyInCaseAreOneFileOnWindowsAndTwoOnLinux)
{
    Put("MUSIC.ZBH", "upper");
    Put("music.zbh", "lower");
    if (testOnWindows) {
        EXPECT_EQ(Get("MUSIC.ZBH"), "lower");
        EXPECT_EQ(Listed(".").size(), 1u);
        ASSERT_TRUE(PlatRemoveFile("Music.Zbh"));
        EXPECT_TRUE(Listed(".").empty());
    } else {
        EXPECT_EQ(Get("MUSIC.ZBH"), "upper");
        EXPECT_EQ(Listed("."), (std::vector<std::string>{"MUSIC.ZBH", "music.zbh"}));
    }
}

TEST_F(PlatformFilesTest, TheFlushGoesToTheSystemsOwnCall)
{
    Put("written.txt", "data");
    FILE* writing = PlatOpenFile("written.txt", "ab");
    ASSERT_NE(writing, nullptr);
    ASSERT_GE(std::fputs("more", writing), 0);
    EXPECT_EQ(std::fflush(writing), 0);
    EXPECT_TRUE(PlatFlushToDisk(writing));
    std::fclose(writing);
    EXPECT_EQ(Get("written.txt"), "datamore");

    // FlushFileBuffers needs a handle that may write; fsync does not.
    FILE* reading = PlatOpenFile("written.txt", "rb");
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(PlatFlushToDisk(reading), !testOnWindows);
    std::fclose(reading);
}

TEST_F(PlatformFilesTest, ANewFileIsMadeOnlyWhereNoneIs)
{
    Put("there.txt", "keep");
    EXPECT_EQ(PlatCreateNewFile("there.txt"), nullptr);
    EXPECT_EQ(Get("there.txt"), "keep");
    FILE* file = PlatCreateNewFile(zoe + ".txt");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_TRUE(PlatIsRegularFile(zoe + ".txt"));
}

TEST_F(PlatformFilesTest, TheOpenFileKnowsItsLengthAndPlace)
{
    Put("ten.bin", "0123456789");
    FILE* file = PlatOpenFile("ten.bin", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(PlatRegularFileLength(file), 10);
    ASSERT_TRUE(PlatSeekFile(file, 7));
    EXPECT_EQ(std::fgetc(file), '7');
    EXPECT_FALSE(PlatSeekFile(file, -1));
    std::fclose(file);
    fs::create_directory("folder");
    EXPECT_FALSE(PlatIsRegularFile("folder"));
    EXPECT_EQ(PlatListFiles("."), std::vector<std::string>{"ten.bin"});
}

} // namespace

// The faces the programs draw text with (the overlay, the log and monitor
// windows, zubpack new's lettering): found on either system, on Windows
// also where the fonts folder is empty and the system only lists its fonts
// (a fresh Wine prefix).
TEST(PlatformFontsTest, TheFacesTheProgramsDrawTextWithAreFound)
{
    for (const char* face : {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSans-Bold.ttf"}) {
        const std::string file = PlatFontFile(face);
        EXPECT_FALSE(file.empty()) << face;
        EXPECT_TRUE(file.empty() || PlatIsRegularFile(file)) << face << ": " << file;
    }
}

TEST(PlatformNamesTest, NamesAreShownAsTheSystemWritesPaths)
{
    const struct {
        std::string name, onLinux, onWindows;
    } cases[] = {
        {"quizzes/planets/question.txt", "quizzes/planets/question.txt", "quizzes\\planets\\question.txt"},
        {zoe + "/" + aerger, zoe + "/" + aerger, zoe + "\\" + aerger},
        {"planets", "planets", "planets"},
        {"C:\\Games\\ZUB/planets", "C:\\Games\\ZUB/planets", "C:\\Games\\ZUB\\planets"},
    };
    for (const auto& c : cases) EXPECT_EQ(PlatShownName(c.name), testOnWindows ? c.onWindows : c.onLinux) << c.name;
}
