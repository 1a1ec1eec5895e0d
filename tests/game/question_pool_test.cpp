/*
 * Checks which question is dealt next, how its answers are shuffled and which picture goes with
 * it. DrawQuestion picks from the category and marks the question used; PrepareQuestion draws one
 * and returns up to four answers with the slot of the right one. Both take their numbers from the
 * shared randomSeed, so a test can run a copy of the generator beside the game and compare choices
 * as well as seeds. How many numbers are taken, and in which order, is therefore part of what is
 * tested.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "game/game_random.h"
#include "game/question_file.h"
#include "game/question_pool.h"
#include "game/screen_picture.h"

namespace {

// The generator's rule, for the expectations.
struct Lcg {
    uint32_t seed;
    int Next()
    {
        // Unsigned 32-bit arithmetic wraps as the rule needs. From seed 1 the new seed is
        // 1103527590, whose upper half gives 16838, the first number expected below.
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) & 0x7FFF);
    }
};

class QuestionPoolTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // The seed is global, so it is set anew to keep tests independent of the order they run
        // in.
        randomSeed = 1;
        // The two pictures have different contents, so they cannot be mistaken for each other.
        category.gameInfoPicture.assign(128 * 128, 0x123456);
        category.questionPicture.assign(128 * 128, 0);
    }
    // Passes the lines on one by one, each with its line feed. The text must end in a line feed,
    // as the loop looks for one to find where the next line starts.
    void Add(const std::string& lines)
    {
        size_t start = 0;
        while (start < lines.size()) {
            size_t end = lines.find('\n', start);
            AddQuestion(&category, lines.substr(start, end + 1 - start));
            start = end + 1;
        }
    }
    int Draw()
    {
        // The drawn question is a copy, so its place is found again by its text. This works only
        // while the texts in the category differ.
        const sQuestion q = DrawQuestion(&category);
        for (int i = 0; i < category.questionCount; ++i)
            if (category.questions[i].text == q.text) return i;
        return -1;
    }
    sCategory category;
};

TEST_F(QuestionPoolTest, TheGeneratorIsTheClassicOneStartingAtSeedOne)
{
    EXPECT_EQ(GameRandom(), 16838);
    EXPECT_EQ(GameRandom(), 5758);
    EXPECT_EQ(GameRandom(), 10113);
    EXPECT_EQ(GameRandom(), 17515);
}

TEST_F(QuestionPoolTest, APoolOfThreeRepeatsNothingUntilItIsUsedUp)
{
    Add(NumberedQuestions(3));
    Lcg model{randomSeed};
    std::set<int> firstRound;
    // With seed 1 the starts are 16838 % 3 = 2, 5758 % 3 = 1 and 10113 % 3 = 0, each still free.
    for (int i = 0; i < 3; ++i) firstRound.insert(Draw());
    EXPECT_EQ(firstRound, (std::set<int>{0, 1, 2}));
    // Each draw takes one number while a question is free.
    for (int i = 0; i < 3; ++i) model.Next();
    EXPECT_EQ(randomSeed, model.seed);

    // The fourth draw finds nothing free, clears the flags and starts afresh
    // at a new random place, which is then free.
    model.Next();
    // The number before this one was the start of the search that found nothing; this one is the
    // new start.
    const int expected = model.Next() % 3;
    EXPECT_EQ(Draw(), expected);
    EXPECT_EQ(randomSeed, model.seed);
    int used = 0;
    for (const sQuestion& q : category.questions) used += q.used;
    // The old flags are gone, and only the question just drawn is marked.
    EXPECT_EQ(used, 1);
}

TEST_F(QuestionPoolTest, TheScanGoesUpFromTheRandomStartAndWraps)
{
    Add(NumberedQuestions(5));
    category.questions[3].used = category.questions[4].used = true;
    // Pick a seed whose next number starts the scan on a used question.
    Lcg model{randomSeed};
    while (model.Next() % 5 != 4) randomSeed = model.seed;
    // The loop above keeps randomSeed one step behind the model, so the draw itself gets the
    // number that leads to place 4. Places 4 and 3 are used; the scan wraps from 4 to 0.
    EXPECT_EQ(Draw(), 0);
}

TEST_F(QuestionPoolTest, HiddenModeDealsInFileOrderAndStillTakesNumbers)
{
    Add(NumberedQuestions(3));
    category.hiddenMode = true;
    std::vector<int> order;
    std::set<int> slots;
    for (int i = 0; i < 9; ++i) {
        const uint32_t before = randomSeed;
        sRetrivedQuestion shown = PrepareQuestion(&category);
        // The numbered questions end in their digit, which gives their place in the file.
        order.push_back(shown.text.back() - '0');
        slots.insert(shown.correctSlot);
        EXPECT_NE(randomSeed, before);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2}));
    EXPECT_GT(slots.size(), 1u);   // the answers are still shuffled
}

// The order is: start of the draw, slot of the right answer, then one number for each wrong slot
// from left to right. From seed 1, 5758 % 4 puts a6 in slot 2; 10113 % 8 = 1 puts a1 in slot 0 and
// 17515 % 8 = 3 puts a3 in slot 1.
TEST_F(QuestionPoolTest, RandomNumbersAreTakenInTheGivenOrder)
{
    Add(QuestionLine("eight", {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7"}, 6));
    for (int round = 0; round < 50; ++round) {
        // Left used, the only question would cost a second number for the new start, and the model
        // would fall out of step.
        category.questions[0].used = false;   // a free question: one number for the draw
        Lcg model{randomSeed};
        model.Next();   // DrawQuestion's start
        const int slot = model.Next() % 4;
        bool taken[8] = {};
        // The right answer is marked beforehand so that it cannot also turn up as a wrong one.
        taken[6] = true;
        std::string expected[4];
        expected[slot] = "a6";
        for (int k = 0; k < 4; ++k) {
            if (k == slot) continue;
            // An answer already taken is replaced by the next free one upwards, wrapping from 7 to
            // 0, without drawing another number.
            int j = model.Next() % 8;
            while (taken[j]) j = (j + 1) % 8;
            taken[j] = true;
            expected[k] = "a" + std::to_string(j);
        }
        const sRetrivedQuestion shown = PrepareQuestion(&category);
        ASSERT_EQ(shown.answerCount, 4);
        EXPECT_EQ(shown.correctSlot, slot);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(shown.answers[k], expected[k]);
        // Equal seeds show that exactly five numbers were taken.
        EXPECT_EQ(randomSeed, model.seed);
    }
}

TEST_F(QuestionPoolTest, EightAnswersShowTheRightOneAndThreeDistinctOthers)
{
    Add(QuestionLine("eight", {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7"}, 6));
    std::set<int> slots;
    for (int round = 0; round < 200; ++round) {
        const sRetrivedQuestion shown = PrepareQuestion(&category);
        EXPECT_EQ(shown.answers[shown.correctSlot], "a6");
        std::set<std::string> distinct(shown.answers.begin(), shown.answers.end());
        // Four different texts in four slots: no answer is shown twice.
        EXPECT_EQ(distinct.size(), 4u);
        slots.insert(shown.correctSlot);
        // A question without a picture reference points at the category's info picture itself, not
        // at a copy.
        EXPECT_EQ(shown.picture, category.gameInfoPicture.data());
    }
    // Over 200 rounds the right answer must reach each of the four slots.
    EXPECT_EQ(slots.size(), 4u);
}

TEST_F(QuestionPoolTest, TwoAndThreeAnswersAreAllShownShuffled)
{
    for (int count : {2, 3}) {
        sCategory fresh;
        // Clears the questions of the count before, so that the one added next is the only one to
        // draw.
        category = fresh;
        std::vector<std::string> answers;
        for (int i = 0; i < count; ++i) answers.push_back("a" + std::to_string(i));
        Add(QuestionLine("q", answers, count - 1));
        std::set<int> slots;
        for (int round = 0; round < 40; ++round) {
            const sRetrivedQuestion shown = PrepareQuestion(&category);
            ASSERT_EQ(shown.answerCount, count);
            EXPECT_EQ(shown.answers[shown.correctSlot], answers.back());
            // Only the first count entries are compared, since the answer array has room for more
            // than are shown.
            std::set<std::string> seen(shown.answers.begin(), shown.answers.begin() + count);
            EXPECT_EQ(seen, std::set<std::string>(answers.begin(), answers.end()));
            slots.insert(shown.correctSlot);
        }
        EXPECT_EQ(int(slots.size()), count);
    }
}

class PictureQuestionTest : public GameTest {};

TEST_F(PictureQuestionTest, APictureQuestionLoadsItsPictureAndShowsOnlyTheWords)
{
    WriteInterface();
    // In "[01car.jpg]" the two characters 01 are skipped and car.jpg is the name looked up in the
    // category's archive.
    WriteCategory({.questions = QuestionLine("[01car.jpg]What is this?", {"car", "bus"}, 0),
                   .extra = {{"car.jpg", JpegBytes(128, 128, 0xC02020)}}});
    Start();
    sCategory* category = Category();
    // The category's archive has to be current while the picture loads, both in PrepareQuestion
    // and in the direct load used for comparison.
    const sCurrentArchiveScope categoryArchive(category->archive);
    const sRetrivedQuestion shown = PrepareQuestion(category);
    EXPECT_EQ(shown.text, "What is this?");
    // The result points into the category's own picture buffer, so the category must outlive it.
    EXPECT_EQ(shown.picture, category->questionPicture.data());
    const std::vector<Pixel> expected = LoadScreenPicture("car.jpg", 128, 128);
    EXPECT_EQ(category->questionPicture, expected);
    EXPECT_NE(category->questionPicture, category->gameInfoPicture);
}

TEST_F(PictureQuestionTest, AQuestionPictureOfTheWrongSizeIsFatal)
{
    WriteInterface();
    // The picture is 64 wide where 128 is required; it must be refused by name, not stretched or
    // shown in part.
    WriteCategory({.questions = QuestionLine("[01car.jpg]What?", {"car", "bus"}, 0),
                   .extra = {{"car.jpg", JpegBytes(64, 128, 0xC02020)}}});
    Start();
    const sCurrentArchiveScope categoryArchive(Category()->archive);
    EXPECT_FATAL(PrepareQuestion(Category()), "car.jpg");
}

} // namespace
