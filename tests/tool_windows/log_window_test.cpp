/*
 * Checks the log window that the menu opens beside the main window. Menu commands arrive as events
 * and are handled in a pump step, and that same step copies new log text to the window. The null
 * backend stands in for the real window and counts how often it was opened and how often its text
 * was set, so a test can tell an unchanged text from one copied again.
 */
#include <string>

#include "diag/log_window.h"
#include "shell/window_menu.h"
#include "shell/message_pump.h"
#include "tool_windows_fixture.h"

namespace {

using LogWindowTest = WindowsTest;

TEST_F(LogWindowTest, OpensRightOfTheMainWindowWithTheWholeLog)
{
    nullPlatform.windowRect = {120, 80, 120 + 640, 80 + 520};
    Command(CmdShowLogWindow);
    ASSERT_TRUE(demoLog.logWindowOpen);
    const NullTextWindow& w = LogWindow();
    EXPECT_TRUE(w.open);
    EXPECT_EQ(w.title, "Logging your application huh :)");
    // The left edge is the main window's right one, 120 + 640, and the tops are level.
    EXPECT_EQ(w.rect.left, 760);
    EXPECT_EQ(w.rect.top, 80);
    EXPECT_EQ(w.rect.right - w.rect.left, 400);
    EXPECT_EQ(w.rect.bottom - w.rect.top, 300);
    EXPECT_EQ(w.text, LogText());
    EXPECT_NE(w.text.find("----[VUVEVODIRO INITIALIZING]---\r\n"), std::string::npos);
}

TEST_F(LogWindowTest, FollowsEveryEntryButReadsTheLogOnlyInThePumpStep)
{
    Command(CmdShowLogWindow);
    LogPrint("   [DEMOLIB] Found: %s", "main.jpg");
    // Between pump steps the window keeps what it showed.
    EXPECT_EQ(LogWindow().text.find("main.jpg"), std::string::npos);
    DemoPumpAndPresent();
    EXPECT_EQ(LogWindow().text, LogText());

    // Equal text would not show a needless copy, so the number of copies is compared.
    int sets = LogWindow().textSets;
    DemoPumpAndPresent();   // nothing new: nothing copied
    EXPECT_EQ(LogWindow().textSets, sets);

    // The command runs inside a pump step, so the window is already empty when it returns.
    Command(CmdClearLogWindow);
    EXPECT_EQ(LogText(), "");
    EXPECT_EQ(LogWindow().text, "");
}

TEST_F(LogWindowTest, ShowingTwiceOpensOneWindowAndHidingAClosedOneDoesNothing)
{
    Command(CmdHideLogWindow);
    // Counts openings and is not lowered by hiding, hence the 2 at the end of this test.
    EXPECT_EQ(LogWindow().opened, 0);
    EXPECT_FALSE(demoLog.logWindowOpen);

    Command(CmdShowLogWindow);
    Command(CmdShowLogWindow);
    EXPECT_EQ(LogWindow().opened, 1);

    Command(CmdHideLogWindow);
    EXPECT_FALSE(demoLog.logWindowOpen);
    EXPECT_FALSE(LogWindow().open);
    Command(CmdHideLogWindow);
    EXPECT_FALSE(LogWindow().open);

    Command(CmdShowLogWindow);
    EXPECT_EQ(LogWindow().opened, 2);
    EXPECT_EQ(LogWindow().text, LogText());
}

TEST_F(LogWindowTest, ItsOwnCloseBoxClearsTheFlagAndLaterEntriesReachNoWindow)
{
    Command(CmdShowLogWindow);
    // Closes the window from the user's side, with no hide command; the flag is checked after the
    // next pump step.
    NullCloseTextWindowByUser(PlatLogWindow);
    DemoPumpAndPresent();
    EXPECT_FALSE(demoLog.logWindowOpen);
    EXPECT_FALSE(LogWindow().open);

    // The null window keeps its last text after closing, so text and count staying the same show
    // that the later entry was not sent to it.
    std::string shown = LogWindow().text;
    int sets = LogWindow().textSets;
    LogPrint("after the close");
    DemoPumpAndPresent();
    EXPECT_EQ(LogWindow().text, shown);
    EXPECT_EQ(LogWindow().textSets, sets);

    Command(CmdShowLogWindow);   // the menu opens it again
    EXPECT_TRUE(demoLog.logWindowOpen);
    EXPECT_NE(LogWindow().text.find("after the close"), std::string::npos);
}

TEST_F(LogWindowTest, AWindowThatCannotBeMadeIsTriedAgainLater)
{
    nullPlatform.refuseTextWindows = true;
    Command(CmdShowLogWindow);
    // The flag must stay false after a failure, or the next command would take the window for
    // open.
    EXPECT_FALSE(demoLog.logWindowOpen);
    nullPlatform.refuseTextWindows = false;
    Command(CmdShowLogWindow);
    EXPECT_TRUE(demoLog.logWindowOpen);
}

TEST_F(LogWindowTest, WithTheLoggerOffNothingOpens)
{
    demoLog.logEnabled = false;
    // Called directly instead of through the menu, so the refusal does not depend on the command's
    // handling.
    ShowLogWindow();
    EXPECT_FALSE(demoLog.logWindowOpen);
    EXPECT_EQ(LogWindow().opened, 0);
    demoLog.logEnabled = true;
}

} // namespace
