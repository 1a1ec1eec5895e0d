/*
 * Checks the menu that the framework installs and what its commands do. The first tests compare
 * the installed items with a full table and start once without a menu name; the others send
 * command numbers through the pump and look at the state they change. Numbers that stand for
 * nothing must leave all the checked state alone.
 */
#include <string>
#include <vector>

#include "diag/log_window.h"
#include "shell/demo_init.h"
#include "shell/window_menu.h"
#include "tool_windows_fixture.h"

namespace {

using MenuTest = WindowsTest;

TEST_F(MenuTest, AMenuNameInstallsResource101)
{
    struct Item {
        int depth;
        const char* text;
        int command;
    };
    // Depth gives the nesting: an item belongs to the nearest one above it with a smaller depth.
    // Headings that only open a submenu have command 0.
    const std::vector<Item> expected = {
        {0, "&File", 0},
        {1, "Switch &Fullscreen (F12)", 40002},
        {1, "E&xit", 40001},
        {0, "&VuveVodiro", 0},
        {1, "&Logging", 0},
        {2, "&Show LogWindow", 40003},
        {2, "&Hide LogWindow", 40004},
        {2, "&Clear LogWindow", 40005},
        {1, "&Monitor", 0},
        {2, "&Show Monitor", 40009},
        {2, "&Hide Monitor", 40010},
        {2, "&Clear Monitor", 40011},
        {1, "&Information", 0},
        {2, "&Show FPS (hold shift)", 40007},
    };
    const std::vector<PlatMenuItem>& menu = nullPlatform.menu;
    ASSERT_EQ(menu.size(), expected.size());
    for (size_t i = 0; i < menu.size(); ++i) {
        EXPECT_EQ(menu[i].depth, expected[i].depth) << i;
        EXPECT_EQ(menu[i].text, expected[i].text) << i;
        EXPECT_EQ(menu[i].command, expected[i].command) << i;
        EXPECT_FALSE(menu[i].checked) << i;
    }
    EXPECT_TRUE(nullPlatform.withMenu);
}

TEST_F(MenuTest, WithoutAMenuNameThereIsNoMenu)
{
    // SetUp has already started the framework with a menu, so the platform and demoSys are put
    // back first; the menu checked then comes from this start alone.
    NullReset();
    demoSys = sDemoSysVars();
    ASSERT_TRUE(DemoInitSystem(1, 0, "", 10, "zub", "t", nullptr, 102, false));
    EXPECT_TRUE(nullPlatform.menu.empty());
    EXPECT_FALSE(nullPlatform.withMenu);
}

TEST_F(MenuTest, ExitAndFullscreenCommands)
{
    Command(CmdToggleFullscreen);
    EXPECT_TRUE(nullPlatform.fullscreenActive);
    Command(CmdToggleFullscreen);
    EXPECT_FALSE(nullPlatform.fullscreenActive);
    EXPECT_FALSE(quitRequested);
    Command(CmdExit);
    EXPECT_TRUE(quitRequested);
}

TEST_F(MenuTest, F11LeavesTheTickOppositeUntilTheNext40007)
{
    Command(CmdShowFps);
    EXPECT_TRUE(demoSys.showFps);
    EXPECT_TRUE(PlatMenuItemChecked(CmdShowFps));

    Key(VK_F11);
    EXPECT_FALSE(demoSys.showFps);
    EXPECT_TRUE(PlatMenuItemChecked(CmdShowFps));   // the tick was not touched

    // The command sets the tick to the new showFps instead of flipping it. After F11 the state is
    // off with the tick on; flipping both would give on without a tick, but here both end up on,
    // and the next command turns both off.
    Command(CmdShowFps);
    EXPECT_TRUE(demoSys.showFps);
    EXPECT_TRUE(PlatMenuItemChecked(CmdShowFps));
    Command(CmdShowFps);
    EXPECT_FALSE(demoSys.showFps);
    EXPECT_FALSE(PlatMenuItemChecked(CmdShowFps));
}

TEST_F(MenuTest, NumbersOutsideTheTableAndTheFreeEntriesDoNothing)
{
    // A watched value and the saved log text make a stray clear command show, as neither would
    // change any of the flags checked.
    int monitored = 5;
    MonitorAddInt("m", &monitored);
    std::string log = LogText();
    // The menu's own commands run from 40001 to 40011: 40000 and 40012 lie just outside, and 40006
    // and 40008 are gaps within.
    for (uint32_t command : {0u, 39999u, 40000u, 40006u, 40008u, 40012u, 50000u, 65535u}) {
        Command(static_cast<int>(command));
        EXPECT_FALSE(quitRequested) << command;
        EXPECT_FALSE(demoSys.showFps) << command;
        EXPECT_TRUE(demoVideo.windowed) << command;
        EXPECT_FALSE(demoLog.logWindowOpen || monitorWindowOpen) << command;
        EXPECT_TRUE(monitorValues[0].inUse) << command;
        EXPECT_EQ(LogText(), log) << command;
    }
}

TEST_F(MenuTest, OnlyTheLowWordOfWParamIsTheCommand)
{
    // As with WM_COMMAND, the high word carries something other than the command. Both a 1 and all
    // bits set there must be ignored, or the number would match no command.
    Pump(MsgCommand, (1u << 16) | CmdShowLogWindow);
    EXPECT_TRUE(demoLog.logWindowOpen);
    Pump(MsgCommand, 0xFFFF0000u | CmdExit);
    EXPECT_TRUE(quitRequested);
}

} // namespace
