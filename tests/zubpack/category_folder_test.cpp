// zubpack new and zubpack create of folders, as an author runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "files/archive.h"
#include "gfx/picture.h"
#include "support/picture_files.h"
#include "tool_run.h"
#include "zubpack.h"

namespace {

namespace fs = std::filesystem;




// The entry names of an archive, in directory order.
std::vector<std::string> Entries(const std::string& archive)
{
    sDemoLib* lib = VD_OpenLib(new sDemoLib, archive);
    VD_MakeArchiveCurrent(nullptr);
    std::vector<std::string> names;
    for (int i = 0; i < lib->entryCount; ++i) names.push_back(lib->directory[i].name);
    return names;
}

using CategoryFolderTest = ScratchFolderTest;

TEST_F(CategoryFolderTest, NewMakesAFolderThatPacksAndChecksClean)
{
    if (const char* why = WhyNoLetteringFonts()) GTEST_SKIP() << why;
    ToolRun run = Zubpack("new space \"Space & Stars\"");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadText("space/info.txt"), "Space & Stars\n");
    const std::string examples = ExampleQuestions();
    EXPECT_EQ(ReadText("space/question.txt"), examples);
    EXPECT_EQ(std::count(examples.begin(), examples.end(), '\n'), 3) << examples;
    EXPECT_TRUE(Contains(examples, "[..star.png]")) << examples;
    // The pictures decode, by the game's loader, at the sizes the game needs.
    const std::pair<const char*, std::pair<int, int>> pictures[] = {
        {"space/info.jpg", {500, 100}}, {"space/gameinfo.jpg", {128, 128}}, {"space/star.png", {128, 128}}};
    for (const auto& [name, size] : pictures)
        EXPECT_NO_THROW(LoadPictureFile(name, size.first, size.second)) << name;

    run = Zubpack("create space.zbk space");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "space.zbk: 3 questions, 0 errors, 0 warnings")) << run.output;

    // The same name gives the same pictures: they are drawn, not random.
    ASSERT_EQ(Zubpack("new other/space \"Space & Stars\"").status, 0);
    EXPECT_EQ(ReadText("other/space/info.jpg"), ReadText("space/info.jpg"));
}

TEST_F(CategoryFolderTest, NewRefusesAFolderThatHoldsSomething)
{
    if (const char* why = WhyNoLetteringFonts()) GTEST_SKIP() << why;
    fs::create_directory("full");
    WriteText("full/notes.txt", "mine");
    ToolRun run = Zubpack("new full \"Quiz\"");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.output, "full exists and is not empty")) << run.output;
    EXPECT_EQ(ReadText("full/notes.txt"), "mine");
    EXPECT_EQ(std::distance(fs::directory_iterator("full"), fs::directory_iterator()), 1);

    WriteText("afile", "x");
    EXPECT_TRUE(Contains(Zubpack("new afile Quiz").output, "not a folder"));
    EXPECT_EQ(Zubpack("new onlyone").status, 1);
    EXPECT_EQ(Zubpack("new x \"\"").status, 1);

    fs::create_directory("empty");
    EXPECT_EQ(Zubpack("new empty Quiz").status, 0);
    EXPECT_TRUE(fs::exists("empty/question.txt"));
}

TEST_F(CategoryFolderTest, CreatePacksTheRegularFilesOfAFolderAndNamesWhatIsLeftOut)
{
    fs::create_directories("quiz/drafts");
    WriteText("quiz/b.txt", "bee");
    WriteText("quiz/a.txt", "ay");
    WriteText("quiz/drafts/c.txt", "sea");
    WriteText("extra.txt", "plus");
    // A dangling link, where the C++ library makes links (not the Windows build's).
    const bool linked = !testOnWindows;
    if (linked) fs::create_symlink("nowhere", "quiz/broken");

    ToolRun run = Zubpack("create mix.zbk quiz extra.txt");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "left out quiz/drafts: a folder")) << run.output;
    if (linked) {
        EXPECT_TRUE(Contains(run.output, "left out quiz/broken: not a regular file")) << run.output;
    }
    EXPECT_EQ(Entries("mix.zbk"), (std::vector<std::string>{"a.txt", "b.txt", "extra.txt"}));
    // No question.txt: not a category, nothing to check.
    EXPECT_FALSE(Contains(run.output, "questions,")) << run.output;

    // The archive made inside the folder it packs is not packed into itself.
    EXPECT_EQ(Zubpack("create quiz/self.zbk quiz").status, 0);
    run = Zubpack("create quiz/self.zbk quiz");
    EXPECT_TRUE(Contains(run.output, "left out quiz/self.zbk: it is the archive being made")) << run.output;
    EXPECT_EQ(Entries("quiz/self.zbk"), (std::vector<std::string>{"a.txt", "b.txt"}));

    // The same name from a folder and a file cannot go into one archive.
    WriteText("a.txt", "again");
    EXPECT_EQ(Zubpack("create twice.zbk quiz a.txt").status, 1);
    EXPECT_FALSE(fs::exists("twice.zbk"));
}

TEST_F(CategoryFolderTest, CreateChecksACategoryUnlessToldNotTo)
{
    if (const char* why = WhyNoLetteringFonts()) GTEST_SKIP() << why;
    ASSERT_EQ(Zubpack("new cat Cats").status, 0);
    WriteText("cat/question.txt", "Is this fine?|2|yes|no|5|\n");

    ToolRun run = Zubpack("create cat.zbk cat");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(Contains(run.output, "cat.zbk: question.txt:1: could not process the question")) << run.output;
    EXPECT_TRUE(Contains(run.output, "cat.zbk: 0 questions, 1 error")) << run.output;
    EXPECT_FALSE(fs::exists("cat.zbk")) << "an archive whose check finds an error is not put in place";

    run = Zubpack("create --no-check cat.zbk cat");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(fs::exists("cat.zbk"));

    // Plain files, as before: named by their base names.
    run = Zubpack("create --no-check files.zbk cat/info.txt cat/question.txt");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Entries("files.zbk"), (std::vector<std::string>{"info.txt", "question.txt"}));
    EXPECT_EQ(Zubpack("create --bogus x.zbk cat").status, 1);
}

} // namespace
