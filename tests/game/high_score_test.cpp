/*
 * Checks the score and high-score screens through what a player meets: pixels, sounds, the typed
 * name and the stored table. SetUp starts the game with one category and runs a frame; ShowScore
 * then jumps straight to the score screen without playing a round. Keys go in one per frame, and
 * the tests compare the screen state, the ranks in memory and quiz.zbh afterwards. Played empties
 * the sound list, so it is called before a step whose own sounds are to be checked.
 */
#include <string>
#include <vector>

#include "game_fixture.h"
#include "game/high_scores.h"
#include "gfx/font.h"
#include "platform/platform_null.h"
#include "shell/keyboard.h"

namespace {

class HighScoreTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        WriteInterface();
        WriteCategory({.infoText = "Quiz\n"});
        Start();
        Frame();
    }
    // The score screen after a game that scored `score`.
    void ShowScore(int32_t score)
    {
        Game()->score = score;
        context->screenState = ScreenScore;
        // The state is changed by hand here, so the redraw has to be asked for as well.
        context->redraw = true;
        Frame();
        Played();
    }
    void Type(int key)
    {
        Key(key);
        Frame();
    }
};

TEST_F(HighScoreTest, TheTableShowsNameCentredAndEightRows)
{
    context->screenState = ScreenHighScores;
    context->redraw = true;
    Frame();
    EXPECT_EQ(ScreenAt(5, 5), PictureAt(context->scorePicture, 5, 5));
    const int width = DemoMeasureText("Quiz", 500).endX;
    const auto [left, right] = MarkedColumns(100);
    // Centring rounds down: a width of 101 starts at column 269.
    EXPECT_EQ(left, (640 - width) / 2);
    EXPECT_LT(right, (640 - width) / 2 + width);
    for (int i = 0; i < 8; ++i) {
        const int y = 175 + 25 * i;
        EXPECT_TRUE(Marked(100, y, 50)) << i;
        EXPECT_TRUE(Marked(200, y, 200)) << i;
        EXPECT_TRUE(Marked(450, y, 100)) << i;
        // The gap between the first and second columns stays clear.
        EXPECT_FALSE(Marked(150, y, 50)) << i;
    }
    EXPECT_FALSE(Marked(0, 375, 640));
}

TEST_F(HighScoreTest, EscOnTheHighScoreScreenShowsTheMenuInTheSameFrame)
{
    // The third entry, so that a cursor reset to the first one would be noticed.
    context->menuItem = 2;
    context->screenState = ScreenHighScores;
    context->redraw = true;
    Frame();
    Type('A');
    EXPECT_EQ(context->screenState, ScreenHighScores);
    Played();
    // A single frame both takes the key and draws the menu, which the pixel checks below rely on.
    Type(VK_ESCAPE);
    EXPECT_EQ(context->screenState, ScreenMenu);
    EXPECT_EQ(Played(), std::vector<uintptr_t>{Handle(context->selectSample)});
    EXPECT_EQ(NullFramePixel(5, 5), PictureAt(context->menuPicture, 5, 5));
    // The cursor is back on the entry last used.
    EXPECT_EQ(NullFramePixel(102, 207 + 2), 0xFFFFFFu);
    EXPECT_EQ(NullFramePixel(102, 95 + 2), PictureAt(context->menuPicture, 102, 97));
}

TEST_F(HighScoreTest, AScoreThatMissesTheTableTakesNoNameAndEscLeads)
{
    // The lowest default is also 10: a tie with the last entry does not get in.
    ShowScore(10);
    EXPECT_FALSE(Marked(0, 150, 640));   // no name line
    EXPECT_TRUE(Marked(0, 125, 640));    // "your score: 10"
    for (int key : std::vector<int>{VK_RETURN, 'A', VK_BACK}) Type(key);
    EXPECT_EQ(context->screenState, ScreenScore);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(context->playerName, "");
    Type(VK_ESCAPE);
    EXPECT_EQ(context->screenState, ScreenHighScores);
    EXPECT_EQ(Played(), std::vector<uintptr_t>{Handle(context->selectSample)});
    // No entry was made, so no rank file is written.
    EXPECT_FALSE(std::filesystem::exists("quiz.zbh"));
}

TEST_F(HighScoreTest, TypingTakesTheNameKeysUpTo11Characters)
{
    // One point above the lowest default is enough to be asked for a name.
    ShowScore(11);
    EXPECT_TRUE(Marked(0, 150, 640));   // the name line: just "<"
    // Key codes are taken as characters: VK_UP is 0x26, '&', and VK_HOME is 0x24, '$'. That is how
    // these navigation keys end up in the name.
    for (int key : std::vector<int>{VK_UP, VK_HOME, VK_SPACE, 'Z', '0', VK_INSERT, VK_DELETE, VK_END, VK_PRIOR, VK_DOWN})
        Type(key);
    EXPECT_EQ(context->playerName, "&$ Z0-.#!(");
    EXPECT_EQ(Played().size(), 10u);
    // Keys outside the accepted set change nothing and make no sound.
    for (int key : std::vector<int>{VK_LEFT, VK_RIGHT, VK_NEXT, VK_F1, VK_TAB, 0xBE}) Type(key);
    EXPECT_EQ(context->playerName, "&$ Z0-.#!(");
    EXPECT_TRUE(Played().empty());
    Type('A');
    Type('B');   // the twelfth is refused
    EXPECT_EQ(context->playerName, "&$ Z0-.#!(A");
    // One sound for two keys: 'A' was the eleventh character and the refused 'B' is silent.
    EXPECT_EQ(Played(), std::vector<uintptr_t>{Handle(context->typeSample)});
    Type(VK_BACK);
    EXPECT_EQ(context->playerName, "&$ Z0-.#!(");
    EXPECT_EQ(Played(), std::vector<uintptr_t>{Handle(context->backSample)});
    Type('Q');
    EXPECT_EQ(context->playerName, "&$ Z0-.#!(Q");
    // One more than the eleven characters, so the last Backspace meets an empty name.
    for (int i = 0; i < 12; ++i) Type(VK_BACK);
    EXPECT_EQ(context->playerName, "");
}

TEST_F(HighScoreTest, EnterStoresTheNameAndItIsOfferedAgainAfterTheNextGame)
{
    ShowScore(20);
    for (int key : std::vector<int>{'M', 'U', 'N', 'T'}) Type(key);
    Played();
    Type(VK_RETURN);
    EXPECT_EQ(context->screenState, ScreenHighScores);
    EXPECT_EQ(Played(), std::vector<uintptr_t>{Handle(context->selectSample)});
    // The new 20 goes below the tovel entry with the same score, so the older one keeps its place.
    EXPECT_EQ(Category()->ranks[1].name, "MUNT");
    EXPECT_EQ(Category()->ranks[1].score, 20);
    EXPECT_EQ(Category()->ranks[0].name, "tovel");
    EXPECT_TRUE(std::filesystem::exists("quiz.zbh"));
    EXPECT_EQ(context->playerName, "MUNT");

    ShowScore(15);
    Type(VK_ESCAPE);   // Esc stores as well once the table is reached
    // Place 6 and not 5, because the first MUNT entry has already moved the lower ones down by
    // one.
    EXPECT_EQ(Category()->ranks[6].name, "MUNT");   // above the default 14
    EXPECT_EQ(Category()->ranks[6].score, 15);
}

TEST_F(HighScoreTest, AnEmptyNameIsStoredWithLengthZero)
{
    ShowScore(100);
    Type(VK_RETURN);
    EXPECT_EQ(Category()->ranks[0].name, "");
    const Bytes bytes = ReadFile("quiz.zbh");
    // Stops the test here if the file is too short, since the next line takes eight bytes from it.
    ASSERT_GE(bytes.size(), 8u);
    // Four bytes of length, no name bytes, then the score of 100, lowest byte first.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (Bytes{0, 0, 0, 0, 100, 0, 0, 0}));
}

TEST_F(HighScoreTest, AStoredTableIsReadAtTheNextStart)
{
    ShowScore(18);
    for (int key : std::vector<int>{'X', 'Y'}) Type(key);
    Type(VK_RETURN);
    // Frees the first run by hand, categories before the context that holds them, as Start would
    // overwrite the pointer. The folder is kept, so quiz.zbh is there for the second load.
    delete context->categories[0];
    delete context->game;
    delete context;
    context = nullptr;
    Start();
    EXPECT_EQ(Category()->ranks[3].name, "XY");
    // 18 ties with the h-bop entry in place 2 and is put after it.
    EXPECT_EQ(Category()->ranks[3].score, 18);
    EXPECT_EQ(Category()->ranks[2].name, "h-bop");
}

TEST_F(HighScoreTest, PrintCenteredCentresTheFirstLineByItsMeasuredWidth)
{
    struct Case {
        const char* text;
        const char* firstLine;
    };
    for (const Case c : {Case{"a", "a"}, Case{"your score: 12345", "your score: 12345"}, Case{"mmmmmmmm", "mmmmmmmm"},
                         Case{"Music/old tunes", "Music"}}) {
        // Restores the plain background, or white pixels from the previous case would be counted
        // in the columns.
        DemoCopyScreen(context->screen, context->scorePicture.data());
        PrintCentered(context, 300, "%s", c.text);
        const int width = DemoMeasureText(c.firstLine, 500).endX;
        const auto [left, right] = MarkedColumns(300);
        EXPECT_EQ(left, (640 - width) / 2) << c.text;
        EXPECT_LE(right, (640 - width) / 2 + width - 1) << c.text;
        EXPECT_FALSE(Marked(0, 325, 640)) << c.text;
    }
}

TEST_F(HighScoreTest, AWrappingTextIsShownByItsFirstLine)
{
    const std::string wide(60, 'm');
    DemoCopyScreen(context->screen, context->scorePicture.data());
    PrintCentered(context, 300, "%s", wide.c_str());
    const auto [left, right] = MarkedColumns(300);
    // Lines are at most 500 wide, which centred on 640 leaves columns 70 to 569.
    EXPECT_GE(left, 70);
    EXPECT_LE(right, 569);
    // The wrapped remainder must not appear on the line below.
    EXPECT_FALSE(Marked(0, 325, 640));
}

} // namespace
