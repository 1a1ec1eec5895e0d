/*
 * Checks the monitor, a window that lists watched variables, one line each. Variables are
 * registered by pointer into 30 slots, and each pump step reads them again and redraws the lines.
 * The tests look at two results: text holds the lines of the latest frame, while canvas holds the
 * rows as drawn, where old rows can remain. Slots can be filled before the window is open.
 */
#include <cstdint>
#include <string>

#include "shell/window_menu.h"
#include "shell/message_pump.h"
#include "tool_windows_fixture.h"

namespace {

class MonitorTest : public WindowsTest {
protected:
    void Open()
    {
        Command(CmdShowMonitor);
        // A failed ASSERT leaves only Open, and the calling test goes on.
        ASSERT_TRUE(monitorWindowOpen);
    }
    // A reference to the window's own text, so each call shows the state after the latest pump
    // step.
    const std::string& Shown() { return MonitorWindow().text; }
};

TEST_F(MonitorTest, OpensUnderTheMainWindowAsWideAsIt)
{
    nullPlatform.windowRect = {50, 70, 50 + 640, 70 + 520};
    Open();
    const NullTextWindow& w = MonitorWindow();
    EXPECT_EQ(w.title, "Monitor some value's");
    EXPECT_EQ(w.rect.left, 50);
    EXPECT_EQ(w.rect.top, 70 + 520);
    EXPECT_EQ(w.rect.right, 50 + 640);
    EXPECT_EQ(w.rect.bottom - w.rect.top, 300);
    EXPECT_NE(LogText().find("   [DEMOMONITOR] Initializing with max 30 values\r\n"), std::string::npos);
}

TEST_F(MonitorTest, EachKindHasItsLineAndEveryFrameShowsTheVariablesNow)
{
    int32_t count = -7;
    std::string name = "zub";
    float speed = 1.5f;
    uint8_t level = 200;
    MonitorAddInt("count", &count);
    MonitorAddText("name", &name);
    MonitorAddFloat("speed", &speed);
    MonitorAddByte("level", &level);
    Open();
    // Floats get six decimals, and a byte is shown as a number and not as a character.
    EXPECT_EQ(Shown(), "count: -7\nname: zub\nspeed: 1.500000\nlevel: 200\n");

    // Only the variables change and nothing is registered again: the monitor keeps their
    // addresses, so they must live as long as they are watched.
    count = 12;
    name = "quiz";
    level = 255;
    DemoPumpAndPresent();
    EXPECT_EQ(Shown(), "count: 12\nname: quiz\nspeed: 1.500000\nlevel: 255\n");
}

TEST_F(MonitorTest, RemovingTheSecondValueMovesTheThirdUpWithoutWipingTheOldRow)
{
    int a = 1, b = 22, c = 3;
    MonitorAddInt("a", &a);
    MonitorAddInt("bb", &b);
    MonitorAddInt("c", &c);
    Open();
    // Frees the middle slot. The value c stays in the third slot but is now drawn on the second
    // row, since free slots take up no row.
    MonitorRemove("bb");
    DemoPumpAndPresent();
    EXPECT_EQ(Shown(), "a: 1\nc: 3\n");
    const std::vector<std::string>& canvas = MonitorWindow().canvas;
    // Still three rows although two values are left: the third row was drawn in the first frame
    // and no later one touches it.
    ASSERT_EQ(canvas.size(), 3u);
    EXPECT_EQ(canvas[1], "c: 3");     // nothing of "bb: 22" is left on its row
    EXPECT_EQ(canvas[2], "c: 3");     // the row below is not wiped

    MonitorAddInt("d", &c);   // the freed slot is reused first
    EXPECT_EQ(monitorValues[1].name, "d");
}

TEST_F(MonitorTest, ASameNameTwiceTakesTwoSlotsAndRemovingItFreesBoth)
{
    int x = 1, y = 2;
    MonitorAddInt("x", &x);
    MonitorAddInt("x", &y);
    EXPECT_TRUE(monitorValues[0].inUse && monitorValues[1].inUse);
    MonitorRemove("x");
    EXPECT_FALSE(monitorValues[0].inUse || monitorValues[1].inUse);
}

TEST_F(MonitorTest, AThirtyFirstValueIsRefusedWithALogLine)
{
    int values[31] = {};
    // v0 to v29 fill the 30 slots, so the next one finds none free.
    for (int i = 0; i < 30; ++i) MonitorAddInt("v" + std::to_string(i), &values[i]);
    MonitorAddInt("extra", &values[30]);
    EXPECT_NE(LogText().find("!!![DEMOMONITOR] All 30 values in use, not watching: extra\r\n"),
              std::string::npos);
    for (const sMonitorValue& slot : monitorValues) EXPECT_NE(slot.name, "extra");
    Open();
    EXPECT_EQ(Shown().find("extra"), std::string::npos);
    EXPECT_NE(Shown().find("v29: 0\n"), std::string::npos);
}

TEST_F(MonitorTest, OverLongLinesAreCutTo127Characters)
{
    std::string longText(300, 'x');
    MonitorAddText(std::string(200, 'n'), &longText);
    std::string broken = "one\ntwo";
    MonitorAddText("broken", &broken);
    Open();
    // The limit covers name and value together: 200 letters of name already pass 127, so neither
    // the colon nor the value appears. A line break inside a value becomes a space, which keeps
    // each value on one row.
    EXPECT_EQ(Shown(), std::string(127, 'n') + "\nbroken: one two\n");
}

TEST_F(MonitorTest, ClearMonitorStopsWatchingEveryValue)
{
    int a = 1, b = 2;
    MonitorAddInt("a", &a);
    MonitorAddInt("b", &b);
    Open();
    // Frees all slots at once and, unlike MonitorRemove, wipes the canvas as well.
    Command(CmdClearMonitor);
    for (const sMonitorValue& slot : monitorValues) EXPECT_FALSE(slot.inUse);
    EXPECT_EQ(Shown(), "");
    EXPECT_TRUE(MonitorWindow().canvas.empty());   // nothing of the old lines stays
}

TEST_F(MonitorTest, ShowingTwiceOpensOneWindowHidingAClosedOneDoesNothingAndTheCloseBoxCloses)
{
    Command(CmdHideMonitor);
    EXPECT_EQ(MonitorWindow().opened, 0);
    Open();
    Command(CmdShowMonitor);
    EXPECT_EQ(MonitorWindow().opened, 1);
    Command(CmdHideMonitor);
    EXPECT_FALSE(monitorWindowOpen);
    EXPECT_FALSE(MonitorWindow().open);

    Open();
    NullCloseTextWindowByUser(PlatMonitorWindow);
    DemoPumpAndPresent();
    EXPECT_FALSE(monitorWindowOpen);
    // With the window closed a pump step must not set its text again.
    int sets = MonitorWindow().textSets;
    DemoPumpAndPresent();
    EXPECT_EQ(MonitorWindow().textSets, sets);
}

} // namespace
