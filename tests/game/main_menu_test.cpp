/*
 * Drives the main menu and the category choice frame by frame with queued keys, then checks the
 * shown pixels, the screen state and the samples played. The fixture writes an interface archive
 * and three categories, starts the game and lets the first frame pass. From there a test follows
 * one pattern: queue a key, run a frame, compare. Reading the played samples also empties their
 * list, so setup and earlier steps have to be read away before a test expects an exact list.
 */
#include <string>
#include <vector>

#include "base/demo_sys.h"
#include "game/main_menu.h"
#include "game_fixture.h"
#include "platform/platform_null.h"
#include "shell/keyboard.h"

namespace {

// The three categories differ in info colour, so a test can tell from the screen alone which one
// is shown.
class MenuTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        WriteInterface();
        WriteCategory({.archive = "a.zbk", .infoColour = 0xC00000});
        WriteCategory({.archive = "b.zbk", .infoColour = 0x00C000});
        WriteCategory({.archive = "c.zbk", .infoColour = 0x0000C0});
        Start();
        Frame();   // the menu's first frame
        // Drops whatever start-up played, so that a test's first Played() holds only the sounds of
        // its own keys.
        Played();
    }
    // The cursor's pixel at column cx, line cy of its own (top-down) picture.
    Pixel CursorAt(int cx, int cy) { return context->cursorPicture[size_t(37 - cy) * 38 + cx]; }
    // True when the 38 x 38 block at entry `item` shows the menu picture only.
    bool CursorBlockIsBackground(int item)
    {
        // Compares all 38 x 38 pixels, because a cursor left behind in part would escape a check
        // of a single point.
        for (int y = cursorY[item]; y < cursorY[item] + 38; ++y)
            for (int x = cursorX; x < cursorX + 38; ++x)
                if (ScreenAt(x, y) != PictureAt(context->menuPicture, x, y)) return false;
        return true;
    }
    // One pixel inside the frame is enough: the black border is see-through and would look the
    // same with or without the cursor.
    bool CursorShownAt(int item) { return ScreenAt(cursorX + 2, cursorY[item] + 2) == CursorAt(2, 2); }
};

TEST_F(MenuTest, TheFirstFrameShowsTheMenuWithTheCursorOnTheTopEntry)
{
    EXPECT_EQ(ScreenAt(10, 10), PictureAt(context->menuPicture, 10, 10));
    EXPECT_TRUE(CursorShownAt(0));
    for (int item = 1; item < 4; ++item) EXPECT_TRUE(CursorBlockIsBackground(item));
    EXPECT_FALSE(context->redraw);
    // ScreenAt reads the game's own screen, NullFramePixel what reached the platform; both must
    // agree.
    EXPECT_EQ(NullFramePixel(cursorX + 2, cursorY[0] + 2), CursorAt(2, 2));   // presented
}

TEST_F(MenuTest, TheCursorIsKeyedBytePerByteAndShowsUpright)
{
    const int x = cursorX, y = cursorY[0];
    // The black frame lets the background through.
    EXPECT_EQ(ScreenAt(x, y), PictureAt(context->menuPicture, x, y));
    // The opposite corner belongs to the same black frame, at offset 37 of 0 to 37.
    EXPECT_EQ(ScreenAt(x + 37, y + 37), PictureAt(context->menuPicture, x + 37, y + 37));
    // The pure red pixel sits at the cursor's top left: red over the
    // background's green and blue.
    const Pixel background = PictureAt(context->menuPicture, x + 1, y + 1);
    // Without some green or blue in the background, a keyed red pixel and a plainly copied one
    // would look the same, and the next check would prove nothing.
    ASSERT_NE(background & 0xFFFF, 0u);
    EXPECT_EQ(ScreenAt(x + 1, y + 1), (background & 0x00FFFF) | 0xFF0000);
    EXPECT_EQ(ScreenAt(x + 1, y + 36), CursorAt(1, 36));
}

TEST_F(MenuTest, UpAndDownMoveTheCursorAndWrap)
{
    struct Step {
        int key;
        int item;
    };
    // Starts on entry 0, so the first Up wraps to 3 and the following Down wraps back to 0. The
    // steps build on each other; their order matters.
    for (const Step step : {Step{VK_UP, 3}, Step{VK_DOWN, 0}, Step{VK_DOWN, 1}, Step{VK_DOWN, 2},
                            Step{VK_DOWN, 3}, Step{VK_DOWN, 0}, Step{VK_UP, 3}, Step{VK_UP, 2}}) {
        Key(step.key);
        Frame();
        EXPECT_EQ(context->menuItem, step.item);
        // Exactly one move sound per key, also when the cursor wraps.
        EXPECT_EQ(Played(), std::vector<uintptr_t>{Handle(context->moveSample)});
        for (int item = 0; item < 4; ++item)
            EXPECT_EQ(CursorShownAt(item), item == step.item) << item;
        // The block of every entry without the cursor must be whole background again, which shows
        // that the old cursor is wiped and not just drawn over elsewhere.
        for (int item = 0; item < 4; ++item)
            if (item != step.item) {
                EXPECT_TRUE(CursorBlockIsBackground(item)) << item;
            }
    }
}

TEST_F(MenuTest, OtherKeysAreTakenAndDoNothing)
{
    for (int key : std::vector<int>{VK_ESCAPE, 'A', VK_LEFT, '1', VK_SPACE}) Key(key);
    // One frame for each of the five keys, so the test also holds if a frame takes only a single
    // key.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(DemoKeyWaiting());
    EXPECT_EQ(context->menuItem, 0);
    EXPECT_EQ(context->screenState, ScreenMenu);
    EXPECT_TRUE(Played().empty());
}

TEST_F(MenuTest, EnterLeadsToTheScreenOfTheEntry)
{
    // Indexed by menu entry, from top to bottom.
    const int expected[] = {ScreenPlaying, ScreenCategories, ScreenHighScores, ScreenQuit};
    for (int item = 0; item < 4; ++item) {
        // The round before left another screen state and perhaps startNewGame set, so both are put
        // back before the next Enter.
        context->screenState = ScreenMenu;
        context->menuItem = item;
        Game()->startNewGame = false;
        MenuFrame(context);   // so the next screen does not run yet
        Key(VK_RETURN);
        MenuFrame(context);
        EXPECT_EQ(context->screenState, expected[item]);
        EXPECT_TRUE(context->redraw);
        EXPECT_EQ(Played(), std::vector<uintptr_t>{Handle(context->selectSample)});
        // Only the top entry asks for a new game; the other three must leave the flag false.
        EXPECT_EQ(Game()->startNewGame, item == 0);
        // Cleared so that the next round's check sees the redraw asked for by its own Enter.
        context->redraw = false;
    }
    EXPECT_NE(LogText().find("setting states\r\n"), std::string::npos);
}

TEST_F(MenuTest, TheQuitEntryEndsTheLoopOnTheNextFrame)
{
    context->menuItem = 3;
    Key(VK_RETURN);
    // This frame takes the Enter and only changes the screen state; the request to quit comes when
    // the next frame runs that state.
    Frame();
    EXPECT_FALSE(quitRequested);
    Frame();
    EXPECT_TRUE(quitRequested);
    EXPECT_EQ(context->screenState, ScreenQuit);
}

// Reaches the category choice the way a player does, through entry 1 and Enter. The first frame
// handles the key, the second draws the choice.
class CategoryChoiceTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        context->menuItem = 1;
        Key(VK_RETURN);
        Frame();
        Frame();   // the category choice's first frame
        Played();
    }
    bool InfoShows(int category)
    {
        const std::vector<Pixel>& info = Category(category)->infoPicture;
        for (int line : {0, 50, 99})
            for (int column : {0, 250, 499})
                if (ScreenAt(categoryInfoX + column, categoryInfoY + line) != info[size_t(99 - line) * 500 + column])
                    return false;
        return true;
    }
};

TEST_F(CategoryChoiceTest, TheInfoPictureShowsAt75_240OverTheBackground)
{
    EXPECT_EQ(context->screenState, ScreenCategories);
    EXPECT_TRUE(InfoShows(0));
    // The four points lie just outside the picture on its left, top, right and bottom. With the
    // corner at (75, 240), the first free column on the right is 75 + 500 = 575 and the first free
    // line below is 240 + 100 = 340.
    EXPECT_EQ(ScreenAt(categoryInfoX - 1, categoryInfoY), PictureAt(context->categoryPicture, 74, 240));
    EXPECT_EQ(ScreenAt(categoryInfoX, categoryInfoY - 1), PictureAt(context->categoryPicture, 75, 239));
    EXPECT_EQ(ScreenAt(categoryInfoX + 500, categoryInfoY + 99), PictureAt(context->categoryPicture, 575, 339));
    EXPECT_EQ(ScreenAt(categoryInfoX, categoryInfoY + 100), PictureAt(context->categoryPicture, 75, 340));
}

TEST_F(CategoryChoiceTest, UpAndDownBrowseAndWrap)
{
    struct Step {
        int key;
        int category;
    };
    // With three categories, Up from 0 wraps to 2, and Down from 2 wraps to 0.
    for (const Step step : {Step{VK_UP, 2}, Step{VK_UP, 1}, Step{VK_DOWN, 2}, Step{VK_DOWN, 0}}) {
        Key(step.key);
        Frame();
        EXPECT_EQ(context->currentCategory, step.category);
        EXPECT_TRUE(InfoShows(step.category));
        EXPECT_EQ(Played(), std::vector<uintptr_t>{Handle(context->moveSample)});
    }
}

TEST_F(CategoryChoiceTest, EscAndEnterKeepTheShownCategoryAndShowTheMenuAtOnce)
{
    for (int key : std::vector<int>{VK_ESCAPE, VK_RETURN}) {
        // Needed for the second key, since the first one has already led back to the menu.
        context->screenState = ScreenCategories;
        context->redraw = true;
        Frame();
        Key(VK_DOWN);
        Frame();
        // Read after the Down, so the category to keep is not the one the round began with: 1 in
        // the first round, 2 in the second.
        const int shown = context->currentCategory;
        // Removes the move sound of the Down, leaving only the select sound to be checked.
        Played();
        Key(key);
        Frame();
        EXPECT_EQ(context->currentCategory, shown);
        EXPECT_EQ(context->screenState, ScreenMenu);
        EXPECT_EQ(Played(), std::vector<uintptr_t>{Handle(context->selectSample)});
        // The same frame drew the menu with the cursor on the entry last used.
        EXPECT_TRUE(CursorShownAt(1));
        EXPECT_EQ(NullFramePixel(10, 10), PictureAt(context->menuPicture, 10, 10));
    }
}

TEST_F(CategoryChoiceTest, OtherKeysAreDropped)
{
    Key('A');
    Key(VK_LEFT);
    Frame();
    Frame();
    EXPECT_EQ(context->currentCategory, 0);
    EXPECT_EQ(context->screenState, ScreenCategories);
    EXPECT_TRUE(Played().empty());
    EXPECT_FALSE(DemoKeyWaiting());
}

// Built on GameTest directly, because MenuTest would write three categories.
class OneCategoryTest : public GameTest {};

TEST_F(OneCategoryTest, WithOneCategoryUpAndDownStayOnIt)
{
    WriteInterface();
    WriteCategory();
    Start();
    // Set by hand to skip the menu; the frame after it is the choice's first.
    context->screenState = ScreenCategories;
    Frame();
    Played();
    for (int key : std::vector<int>{VK_UP, VK_DOWN}) {
        Key(key);
        Frame();
        EXPECT_EQ(context->currentCategory, 0);
        // The move sound plays although the category stays the same: a step that wraps onto itself
        // still counts as a move.
        EXPECT_EQ(Played(), std::vector<uintptr_t>{Handle(context->moveSample)});
    }
}

} // namespace
