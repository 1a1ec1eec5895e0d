// Damaged or missing content: a clear fatal error that names what is wrong.
#include <filesystem>
#include <string>

#include "fault_support.h"

namespace {

namespace fs = std::filesystem;

class ContentFaultTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        WriteInterface();
    }
};

TEST_F(ContentFaultTest, ACategoryArchiveCutAtAnyLengthIsFatalNamingIt)
{
    WriteCategory({.questions = NumberedQuestions(3) + QuestionLine("[01car.png]What?", {"car", "bus"}, 0),
                   .extra = {{"car.png", PngBytes(128, 128, std::vector<Pixel>(128 * 128, 0x102030))}}});
    const Bytes whole = ReadFile("quiz.zbk");
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        WriteFile("quiz.zbk", Bytes(whole.begin(), whole.begin() + long(length)));
        sCategory category;
        EXPECT_FATAL(LoadCategory(&category, "quiz.zbk"), "quiz.zbk");
        VD_MakeArchiveCurrent(nullptr);
        if (HasFailure()) break;
    }
}

TEST_F(ContentFaultTest, ACutCategoryArchiveEndsTheStartWithItsName)
{
    WriteCategory();
    Bytes cut = ReadFile("quiz.zbk");
    cut.resize(cut.size() / 2);
    WriteFile("quiz.zbk", cut);
    EXPECT_EXIT(
        {
            EndLikeTheProgram();
            Start();
        },
        testing::ExitedWithCode(1), "Fatal error: !!!\\[DEMOLIB\\] VD_OpenLib: quiz\\.zbk is damaged");
}

TEST_F(ContentFaultTest, AQuestionPictureInNeitherTheArchiveNorTheFolderIsFatal)
{
    WriteCategory({.questions = QuestionLine("[01gone.jpg]What?", {"car", "bus"}, 0)});
    Start();
    EXPECT_FATAL(StartGame(), "File not found: gone.jpg");
}

TEST_F(ContentFaultTest, AQuestionPictureOfTheWrongSizeIsFatalNamingBothSizes)
{
    const std::string question = QuestionLine("[01car.jpg]What?", {"car", "bus"}, 0);
    // In the archive of one category, in the folder for the other.
    WriteCategory({.archive = "inside.zbk", .questions = question,
                   .extra = {{"car.jpg", JpegBytes(64, 128, 0xC02020)}}});
    WriteCategory({.archive = "outside.zbk", .questions = question});
    WriteFile("car.jpg", JpegBytes(128, 129, 0xC02020));
    Start();
    ASSERT_EQ(context->categoryCount, 2);
    EXPECT_FATAL(StartGame(), "DemoLoadPicture: car.jpg is 64 x 128 pixels, 128 x 128 required");
    context->currentCategory = 1;
    EXPECT_FATAL(StartGame(), "DemoLoadPicture: car.jpg is 128 x 129 pixels, 128 x 128 required");
}

TEST_F(ContentFaultTest, ACategoryPictureOfTheWrongSizeEndsTheStartNamingBothSizes)
{
    WriteFile("quiz.zbk", ArchiveBytes({{"info.jpg", JpegBytes(500, 99, 0x3080C0)},
                                        {"gameinfo.jpg", JpegBytes(128, 128, 0x80C030)},
                                        {"question.txt", TextBytes(NumberedQuestions(3))},
                                        {"info.txt", TextBytes("Quiz\n")}}));
    EXPECT_FATAL(Start(), "DemoLoadPicture: info.jpg is 500 x 99 pixels, 500 x 100 required");
}

} // namespace
