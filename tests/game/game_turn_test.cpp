#include <string>
#include <vector>

#include "game_fixture.h"
#include "game/game_random.h"
#include "platform/platform_null.h"
#include "shell/keyboard.h"

namespace {

constexpr Pixel bandColours[4] = {0x4B0303, 0x3B0303, 0x2B0303, 0x1B0303};

class GameTurnTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        WriteInterface();
    }
    void Begin(const CategoryFiles& files = CategoryFiles(), bool hidden = false)
    {
        WriteCategory(files);
        Start(hidden);
        Frame();
        StartGame(start);
        Played();
    }
    // The slot of the right answer of the question the pool deals next,
    // without dealing it.
    int NextCorrectSlot()
    {
        sCategory copy = *Category();
        const uint32_t seed = randomSeed;
        const int slot = PrepareQuestion(&copy).correctSlot;
        randomSeed = seed;
        return slot;
    }
    int UsedQuestions()
    {
        int used = 0;
        for (const sQuestion& q : Category()->questions) used += q.used;
        return used;
    }
    Pixel Bar(int line) { return ScreenAt(timerBarX + 12, line); }
    const uint32_t start = 5000;
};

TEST_F(GameTurnTest, ANewGameStartsAtQuestionOneWithScoreZero)
{
    Begin();
    EXPECT_EQ(context->screenState, ScreenPlaying);
    EXPECT_EQ(Game()->questionNumber, 1);
    EXPECT_EQ(Game()->score, 0);
    EXPECT_FALSE(Game()->startNewGame);
    EXPECT_EQ(Game()->questionStartTime, start);
    EXPECT_EQ(Game()->category, Category());
    EXPECT_EQ(currentArchive, interface);   // the category's archive was current only meanwhile
    EXPECT_EQ(UsedQuestions(), 1);
    const std::string log = LogText();
    for (const char* line : {"running game\r\n", "preparing question\r\n", "preparing question done\r\n",
                             "hoogte 0 barPositie 0\r\n", "barpos: 0\r\n", "after keys\r\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(GameTurnTest, ARightAnswerScoresByItsSpeed)
{
    struct Case {
        uint32_t elapsed;
        int points;
    };
    const Case cases[] = {{0, 5},    {1249, 5}, {1250, 4}, {3249, 4}, {3250, 3},
                          {6249, 3}, {6250, 1}, {9990, 1}};
    Begin();
    int score = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        const uint32_t questionStart = Game()->questionStartTime;
        const int number = Game()->questionNumber;
        AnswerRight(questionStart + c.elapsed);
        score += c.points;
        EXPECT_EQ(Game()->score, score);
        EXPECT_EQ(Played(), std::vector<uintptr_t>{Handle(Game()->correctSample)});
        EXPECT_EQ(Game()->questionNumber, number + 1);
        EXPECT_EQ(Game()->questionStartTime, questionStart + c.elapsed);
    }
}

TEST_F(GameTurnTest, AWrongAnswerScoresNothingAndBringsTheNextQuestion)
{
    Begin();
    AnswerWrong(start + 100);
    EXPECT_EQ(Game()->score, 0);
    EXPECT_EQ(Game()->questionNumber, 2);
    EXPECT_EQ(Played(), std::vector<uintptr_t>{Handle(Game()->wrongSample)});
}

TEST_F(GameTurnTest, AQuestionTimesOutAfter9991Milliseconds)
{
    Begin();
    At(start + 9990);
    Frame();
    EXPECT_EQ(Game()->questionNumber, 1);
    EXPECT_TRUE(Played().empty());
    At(start + 9991);
    Frame();
    EXPECT_EQ(Game()->questionNumber, 2);
    EXPECT_EQ(Game()->score, 0);
    EXPECT_EQ(Game()->questionStartTime, start + 9991);
    EXPECT_EQ(Played(), std::vector<uintptr_t>{Handle(Game()->wrongSample)});
    Frame();   // the new question is drawn whole
    EXPECT_EQ(Bar(timerBarY), bandColours[0]);
}

TEST_F(GameTurnTest, AKeyInTheTimeOutFrameAnswersTheNewQuestion)
{
    Begin();
    At(start + 9991);
    const int slot = NextCorrectSlot();
    Key('1' + slot);
    Frame();
    EXPECT_EQ(Game()->questionNumber, 3);
    EXPECT_EQ(Game()->score, 5);   // answered the moment it appeared
    EXPECT_EQ(Played(), (std::vector<uintptr_t>{Handle(Game()->wrongSample), Handle(Game()->correctSample)}));
}

TEST_F(GameTurnTest, AKeyBeyondTheShownAnswersChangesNothing)
{
    Begin({.questions = NumberedQuestions(12, 3)});
    ASSERT_EQ(Game()->question.answerCount, 3);
    At(start + 2000);
    Key('4');
    Frame();
    EXPECT_EQ(Game()->questionNumber, 1);
    EXPECT_EQ(Game()->questionStartTime, start);
    EXPECT_TRUE(Played().empty());
    for (int key : std::vector<int>{'5', '0', 'A', VK_RETURN}) Key(key);
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(Game()->questionNumber, 1);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(Bar(timerBarY + 79), 0u);   // the timer ran on: 80 lines after 2000 ms
}

TEST_F(GameTurnTest, TenQuestionsThenTheScoreScreenWithElevenDrawn)
{
    Begin();
    for (int i = 0; i < 9; ++i) AnswerRight(start + 100 * (i + 1));
    EXPECT_EQ(context->screenState, ScreenPlaying);
    EXPECT_EQ(Game()->questionNumber, 10);
    AnswerRight(start + 1000);
    EXPECT_EQ(Game()->questionNumber, 11);
    EXPECT_EQ(context->screenState, ScreenPlaying);
    Frame();
    EXPECT_EQ(context->screenState, ScreenScore);
    EXPECT_TRUE(context->redraw);
    EXPECT_EQ(Game()->score, 50);
    EXPECT_EQ(UsedQuestions(), 11);
    Frame();   // the score screen's first frame
    EXPECT_EQ(ScreenAt(5, 5), PictureAt(context->scorePicture, 5, 5));
}

TEST_F(GameTurnTest, ATenthQuestionTimingOutWithADigitWaitingEndsTheGame)
{
    Begin();
    for (int i = 0; i < 9; ++i) AnswerRight(start + 100 * (i + 1));
    ASSERT_EQ(Game()->questionNumber, 10);
    ASSERT_EQ(Game()->score, 45);
    At(Game()->questionStartTime + 9991);
    Key('1');
    Frame();   // the time-out frame of question 10
    EXPECT_EQ(Game()->questionNumber, 11);
    EXPECT_EQ(Game()->score, 45);
    EXPECT_EQ(UsedQuestions(), 11);
    EXPECT_TRUE(DemoKeyWaiting()) << "the digit answered the eleventh question";
    Frame();
    EXPECT_EQ(context->screenState, ScreenScore);
    EXPECT_EQ(Game()->score, 45);
    Frame();   // the score screen takes the digit as the first character of a name
    EXPECT_EQ(ScreenAt(5, 5), PictureAt(context->scorePicture, 5, 5));
    EXPECT_EQ(context->playerName, "1");
}

TEST_F(GameTurnTest, EscLeavesForTheMenuAndTheNextGameStartsAfresh)
{
    Begin();
    AnswerRight(start + 10);
    AnswerRight(start + 20);
    Played();
    Key(VK_ESCAPE);
    Frame();
    EXPECT_EQ(context->screenState, ScreenMenu);
    EXPECT_EQ(Played(), std::vector<uintptr_t>{Handle(context->selectSample)});
    EXPECT_EQ(ScreenAt(10, 10), PictureAt(context->menuPicture, 10, 10));   // drawn in the same frame
    StartGame(start + 500);
    EXPECT_EQ(Game()->questionNumber, 1);
    EXPECT_EQ(Game()->score, 0);
}

TEST_F(GameTurnTest, TheBarShowsFourBandsAndLosesALineEvery25Milliseconds)
{
    Begin();
    const int bandEnds[4] = {89, 169, 289, 439};
    int top = timerBarY;
    for (int band = 0; band < 4; ++band) {
        EXPECT_EQ(Bar(top), bandColours[band]) << band;
        EXPECT_EQ(Bar(bandEnds[band]), bandColours[band]) << band;
        EXPECT_EQ(ScreenAt(timerBarX, top), bandColours[band]);
        EXPECT_EQ(ScreenAt(timerBarX + 24, top), bandColours[band]);
        top = bandEnds[band] + 1;
    }
    const Pixel above = PictureAt(Game()->background, timerBarX + 12, 39);
    EXPECT_EQ(ScreenAt(timerBarX - 1, 100), PictureAt(Game()->background, timerBarX - 1, 100));
    EXPECT_EQ(ScreenAt(timerBarX + 25, 100), PictureAt(Game()->background, timerBarX + 25, 100));
    EXPECT_EQ(Bar(440), PictureAt(Game()->background, timerBarX + 12, 440));

    At(start + 24);
    Frame();
    EXPECT_EQ(Bar(timerBarY), bandColours[0]);
    At(start + 25);
    Frame();
    EXPECT_EQ(Bar(timerBarY), 0u);
    EXPECT_EQ(Bar(timerBarY + 1), bandColours[0]);
    At(start + 25 * 100 + 10);
    Frame();
    EXPECT_EQ(Bar(timerBarY + 99), 0u);
    EXPECT_EQ(Bar(timerBarY + 100), bandColours[1]);
    EXPECT_EQ(Game()->barPosition, 100);
    EXPECT_EQ(Bar(39), above);
    EXPECT_NE(LogText().find("hoogte 100 barPositie 1\r\n"), std::string::npos);
}

TEST_F(GameTurnTest, TheScoreAndTheQuestionAreDrawnInTheirPlaces)
{
    Begin({.questions = QuestionLine("What?", {"yes", "no"}, 0)});
    // The white test font leaves marks where text is printed.
    auto marked = [&](int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (ScreenAt(x, y) == 0xFFFFFF) return true;
        return false;
    };
    EXPECT_TRUE(marked(100, 200, 500, 25));    // the question
    EXPECT_TRUE(marked(100, 320, 30, 25));     // "1."
    EXPECT_TRUE(marked(130, 320, 100, 25));    // the first answer
    EXPECT_TRUE(marked(130, 345, 100, 25));    // the second
    EXPECT_FALSE(marked(100, 370, 500, 25));   // no third
    EXPECT_TRUE(marked(490, 125, 100, 25));    // the score
    EXPECT_FALSE(marked(0, 0, 33, 480));
    // The category's picture, upright.
    const std::vector<Pixel>& picture = Category()->gameInfoPicture;
    EXPECT_EQ(ScreenAt(100, 30), picture[127 * 128]);
    EXPECT_EQ(ScreenAt(227, 157), picture[127]);
    EXPECT_EQ(ScreenAt(228, 157), PictureAt(Game()->background, 228, 157));
    EXPECT_EQ(ScreenAt(100, 158), PictureAt(Game()->background, 100, 158));
}

TEST_F(GameTurnTest, APictureQuestionShowsItsPicture)
{
    Begin({.questions = QuestionLine("[01car.jpg]What is this?", {"car", "bus"}, 0),
           .extra = {{"car.jpg", JpegBytes(128, 128, 0xC02020)}}});
    EXPECT_EQ(Game()->question.text, "What is this?");
    EXPECT_EQ(ScreenAt(150, 80), Category()->questionPicture[size_t(127 - 50) * 128 + 50]);
    EXPECT_NE(Category()->questionPicture, Category()->gameInfoPicture);
}

TEST_F(GameTurnTest, HiddenModeHasNoTimeOutNoEndAndNoPointsAfterTenSeconds)
{
    Begin({.questions = NumberedQuestions(3)}, true);
    EXPECT_EQ(Game()->question.text, "question 0");
    At(start + 20000);
    Frame();
    Frame();
    EXPECT_EQ(Game()->questionNumber, 1);
    EXPECT_TRUE(Played().empty());
    for (int line = timerBarY; line < timerBarY + timerBarHeight; ++line) ASSERT_EQ(Bar(line), 0u) << line;
    EXPECT_EQ(Game()->barPosition, 400);
    AnswerRight(start + 20000);
    EXPECT_EQ(Game()->score, 0);
    EXPECT_EQ(Played(), std::vector<uintptr_t>{Handle(Game()->correctSample)});

    std::vector<std::string> order = {"question 0"};
    order.push_back(Game()->question.text);
    for (int i = 0; i < 12; ++i) {
        AnswerRight(Game()->questionStartTime + 100);
        order.push_back(Game()->question.text);
    }
    EXPECT_EQ(context->screenState, ScreenPlaying);
    EXPECT_EQ(Game()->questionNumber, 14);
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], "question " + std::to_string(i % 3));
    EXPECT_EQ(Game()->score, 12 * 5);

    Key(VK_ESCAPE);
    Frame();
    EXPECT_EQ(context->screenState, ScreenMenu);
}

} // namespace
