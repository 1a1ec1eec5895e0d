// zubpack preview against the game itself: the game runs on the null
// backend with the stock interface archive, and what it presents for a
// question or the category choice is, pixel for pixel, the preview's PNG.
// And the whole way of an author: new, import (of a CSV file and of an
// .xlsx file), create, check, play.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "files/archive.h"
#include "game/category.h"
#include "game/game_context.h"
#include "game/game_frame.h"
#include "game/game_random.h"
#include "game/game_turn.h"
#include "gfx/font.h"
#include "gfx/picture.h"
#include "platform/platform_null.h"
#include "shell/keyboard.h"
#include "sound/sound.h"
#include "sheet_files.h"
#include "support/picture_files.h"
#include "tool_run.h"
#include "video/video.h"

namespace {

namespace fs = std::filesystem;



// A scratch folder with the stock interface archive, the framework started
// on the null backend as the game starts it.
class PreviewTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        const fs::path stock = fs::path(ZUB_PLAY_DIR) / "interface.zub";
        if (!fs::exists(stock)) GTEST_SKIP() << "no stock interface archive built";
        fs::copy_file(stock, "interface.zub");
        soundReady = false;
        moduleLoaded = false;
        sampleCount = 0;
        randomSeed = 1;
        StartFramework();
    }
    void TearDown() override
    {
        EndGame();
        ScratchFolderTest::TearDown();
    }

    // The game as it starts: interface archive, font, context with every
    // *.zbk of the folder.
    void StartGame()
    {
        EndGame();
        VD_MakeArchiveCurrent(nullptr);
        sDemoLib* interface = VD_OpenLib(new sDemoLib, "interface.zub");
        DemoLoadFont();
        context = InitGameContext(new sGameContext, demoVideo.vscreen, interface, false);
    }
    void EndGame()
    {
        if (!context) return;
        for (int i = 0; i < context->categoryCount; ++i) delete context->categories[i];
        delete context->game;
        delete context;
        context = nullptr;
    }
    // Enter on a menu entry, and the first frame of the screen it opens.
    void Choose(int menuItem)
    {
        nullPlatform.ticks = 1000;
        context->menuItem = menuItem;
        DemoPushKey(VK_RETURN);
        GameFrame(context);
        GameFrame(context);
    }
    // Pixels of the last presented frame that differ from a 640 x 480 PNG.
    int DifferencesFrom(const std::string& png)
    {
        const std::vector<Pixel> picture = LoadPictureFile(png, screenWidth, screenHeight);
        EXPECT_EQ(nullPlatform.frameWidth, screenWidth);
        EXPECT_EQ(nullPlatform.lastFrame.size(), size_t(screenPixels));
        if (nullPlatform.lastFrame.size() != size_t(screenPixels)) return -1;
        int differences = 0;
        for (int y = 0; y < screenHeight; ++y)
            for (int x = 0; x < screenWidth; ++x)
                differences += NullFramePixel(x, y) != (picture[size_t(y) * screenWidth + x] & 0xFFFFFF);
        return differences;
    }

    sGameContext* context = nullptr;
};

std::string QuestionLine(const std::string& text, const std::vector<std::string>& answers, int correct)
{
    std::string line = text + "|" + std::to_string(answers.size()) + "|";
    for (const std::string& answer : answers) line += answer + "|";
    return line + std::to_string(correct) + "|\n";
}

TEST_F(PreviewTest, AQuestionsPreviewIsTheFrameTheGameDrawsForIt)
{
    if (const char* why = WhyNoLetteringFonts()) GTEST_SKIP() << why;
    ASSERT_EQ(Zubpack("new quiz \"Preview Quiz\"").status, 0);
    fs::create_directory("previews");
    struct Case {
        std::string text;
        std::vector<std::string> answers;
        int correct;
    };
    const Case cases[] = {
        {"[..star.png]Which shape/is this?", {"A circle", "A star", "A square", "A cross"}, 1},
        {"How many legs does a spider have?", {"Six", "Eight", "Ten", "Four", "Two", "None"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteText("quiz/question.txt", QuestionLine(c.text, c.answers, c.correct));
        ASSERT_EQ(Zubpack("create quiz.zbk quiz").status, 0);
        StartGame();
        Choose(0);   // a new game: its first question
        ASSERT_EQ(context->screenState, ScreenPlaying);
        const sRetrivedQuestion dealt = context->game->question;

        // The same question with its answers in the order the game dealt
        // them: the preview shows them in file order.
        const std::vector<std::string> dealtAnswers(dealt.answers.begin(), dealt.answers.begin() + dealt.answerCount);
        WriteText("quiz/question.txt", QuestionLine(c.text, dealtAnswers, dealt.correctSlot));
        ASSERT_EQ(Zubpack("create --no-check previews/dealt.zbk quiz").status, 0);
        ToolRun run = Zubpack("preview previews/dealt.zbk -o dealt --interface interface.zub 1");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(DifferencesFrom("dealt/question-001.png"), 0);

        // The file's own order differs from the game's frame exactly when
        // the game dealt another order.
        WriteText("quiz/question.txt", QuestionLine(c.text, c.answers, c.correct));
        ASSERT_EQ(Zubpack("create --no-check previews/file.zbk quiz").status, 0);
        run = Zubpack("preview previews/file.zbk -o file --interface interface.zub");
        ASSERT_EQ(run.status, 0) << run.output;
        const bool fileOrder = std::equal(dealtAnswers.begin(), dealtAnswers.end(), c.answers.begin());
        EXPECT_EQ(DifferencesFrom("file/question-001.png") == 0, fileOrder);
        fs::remove("quiz.zbk");
    }
}

TEST_F(PreviewTest, TheCategoryPreviewIsTheGamesCategoryChoice)
{
    if (const char* why = WhyNoLetteringFonts()) GTEST_SKIP() << why;
    ASSERT_EQ(Zubpack("new quiz \"Category Choice\"").status, 0);
    ASSERT_EQ(Zubpack("create quiz.zbk quiz").status, 0);
    const ToolRun run = Zubpack("preview quiz.zbk");   // finds interface.zub beside it
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "3 question pictures")) << run.output;
    StartGame();
    Choose(1);
    ASSERT_EQ(context->screenState, ScreenCategories);
    EXPECT_EQ(DifferencesFrom("quiz-preview/category.png"), 0);
    for (const char* file : {"question-001.png", "question-002.png", "question-003.png"})
        EXPECT_TRUE(fs::exists(fs::path("quiz-preview") / file)) << file;

    // The contact sheet: four questions a row at half size, each under its number.
    EXPECT_NO_THROW(LoadPictureFile("quiz-preview/contact-sheet.png", 4 * 320, 25 + 240));
}

TEST_F(PreviewTest, PreviewSaysWhatItCannotDo)
{
    if (const char* why = WhyNoLetteringFonts()) GTEST_SKIP() << why;
    ASSERT_EQ(Zubpack("new quiz Quiz").status, 0);
    ASSERT_EQ(Zubpack("create quiz.zbk quiz").status, 0);
    fs::create_directory("elsewhere");
    fs::rename("interface.zub", "elsewhere/ui.zub");

    ToolRun run = Zubpack("preview quiz.zbk -o out --interface elsewhere/ui.zub 2 3");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists("out/question-002.png") && fs::exists("out/question-003.png"));
    EXPECT_FALSE(fs::exists("out/question-001.png"));

    const std::pair<std::string, std::string> cases[] = {
        {"preview quiz.zbk --interface elsewhere/ui.zub 4", "quiz.zbk has 3 questions; there is no 4"},
        {"preview quiz.zbk --interface elsewhere/ui.zub two", "'two' is not a question number"},
        {"preview quiz.zbk --interface missing.zub", "missing.zub: no such interface archive"},
        {"preview nothing.zbk", "nothing.zbk: no such archive file"},
        {"preview quiz.zbk --interface quiz.zbk", "File not found: font.jpg"},
    };
    for (const auto& [arguments, message] : cases) {
        run = Zubpack(arguments);
        EXPECT_EQ(run.status, 1) << arguments;
        EXPECT_TRUE(Contains(run.output, message)) << message << "\n" << run.output;
    }

    // With no interface archive anywhere it looks, it says where it looked.
    fs::create_directory("bin");
    fs::copy_file(ZubpackPath(), "bin/zubpack");
    run = RunProgram("bin/zubpack", "preview quiz.zbk");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.output, "no interface archive")) << run.output;
    EXPECT_TRUE(Contains(run.output, "--interface FILE")) << run.output;

    // A category the game refuses is not previewed.
    WriteText("quiz/question.txt", "Broken|9|a|\n");
    ASSERT_EQ(Zubpack("create --no-check broken.zbk quiz").status, 0);
    run = Zubpack("preview broken.zbk --interface elsewhere/ui.zub");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.output, "the game cannot load broken.zbk: Goddam")) << run.output;
}

// 30 questions as an author writes them in a spreadsheet: commas, texts of
// one to three lines, two to eight answers, a letter to transliterate.
std::vector<std::vector<std::string>> AuthorRows()
{
    std::vector<std::vector<std::string>> rows = {
        {"question", "answer1", "answer2", "answer3", "answer4", "answer5", "answer6", "answer7", "answer8", "correct"}};
    for (int k = 1; k <= 30; ++k) {
        std::string question = "Question number " + std::to_string(k);
        if (k % 3 == 1) question += ", with a comma,";
        if (k % 5 == 0) question += " goes on long enough to need a second line";
        if (k % 7 == 0) question += " goes on and on, far enough to fill three lines";
        if (k == 30) question += " about a caf\u00e9";
        std::vector<std::string> row = {question + "?"};
        const int answers = 2 + k % 7;
        for (int a = 1; a <= 8; ++a) row.push_back(a <= answers ? "Answer " + std::to_string(a) : "");
        row.push_back(std::to_string(1 + k % answers));
        rows.push_back(row);
    }
    return rows;
}

// The rows saved as CSV: every question quoted, CR LF line ends.
std::string CsvOf(const std::vector<std::vector<std::string>>& rows)
{
    std::string csv;
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c)
            csv += (c ? "," : "") + (r > 0 && c == 0 ? "\"" + rows[r][c] + "\"" : rows[r][c]);
        csv += "\r\n";
    }
    return csv;
}

// The same questions saved as CSV and as .xlsx.
class AuthorTest : public PreviewTest, public ::testing::WithParamInterface<std::string> {};

INSTANTIATE_TEST_SUITE_P(Spreadsheets, AuthorTest, ::testing::Values("csv", "xlsx"));

TEST_P(AuthorTest, AnAuthorGoesFromASpreadsheetToAGameInThreeCommands)
{
    if (const char* why = WhyNoLetteringFonts()) GTEST_SKIP() << why;
    const std::string source = "questions." + GetParam();
    ToolRun run = Zubpack("new author \"Author Quiz\"");
    ASSERT_EQ(run.status, 0) << run.output;
    WriteText(source, GetParam() == "csv" ? CsvOf(AuthorRows()) : XlsxOfRows(AuthorRows()));
    run = Zubpack("import " + source + " -o author/question.txt");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "30 questions written to author/question.txt")) << run.output;
    EXPECT_TRUE(Contains(run.output, "0 left out, 1 transliterated")) << run.output;
    // Texts of one, two and three lines, broken between words.
    std::ifstream file("author/question.txt");
    int breaks[3] = {};
    for (std::string line; std::getline(file, line);) {
        const std::string text = line.substr(0, line.find('|'));
        breaks[std::min<long>(std::count(text.begin(), text.end(), '/'), 2)]++;
    }
    EXPECT_GT(breaks[0], 0);
    EXPECT_GT(breaks[1], 0);
    EXPECT_GT(breaks[2], 0);
    run = Zubpack("create author.zbk author");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "author.zbk: 30 questions, 0 errors, 0 warnings")) << run.output;
    EXPECT_EQ(Zubpack("check author.zbk").status, 0);

    StartGame();
    ASSERT_EQ(context->categoryCount, 1);
    const sCategory* category = context->categories[0];
    EXPECT_EQ(category->name, "Author Quiz");
    ASSERT_EQ(category->questionCount, 30);
    EXPECT_EQ(QuestionShownText(category->questions[29].text).substr(0, 16), "Question number ");
    Choose(0);
    ASSERT_EQ(context->screenState, ScreenPlaying);
    const sRetrivedQuestion& dealt = context->game->question;
    const auto asked = std::find_if(category->questions.begin(), category->questions.end(),
                                    [&](const sQuestion& q) { return q.used; });
    ASSERT_NE(asked, category->questions.end());
    EXPECT_EQ(dealt.text, asked->text);
    EXPECT_EQ(dealt.answers[size_t(dealt.correctSlot)], asked->answers[size_t(asked->correctAnswer)]);
    EXPECT_EQ(dealt.answerCount, std::min(asked->answerCount, 4));
    EXPECT_GT(nullPlatform.presentCount, 0);
}

} // namespace
