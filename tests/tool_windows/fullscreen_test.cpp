/*
 * Checks the switch between window and fullscreen on the null platform, whose fields let a test
 * refuse colour depths and then read back the window, the pointer and the number of frames
 * presented. A switch tries 32, 24 and 16 bits in that order and stops at the first depth taken.
 * Tests reach it through F12, which includes a pump step, or by calling ToggleFullscreen directly.
 * That difference shows in the frame counts.
 */
#include <string>

#include "tool_windows_fixture.h"

namespace {

class FullscreenTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        // Starting the framework writes log lines of its own; without them a test can compare the
        // whole log with the lines of its switch.
        LogClear();
    }
};

std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    // Each log entry ends in CR LF, the last one too.
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

TEST_F(FullscreenTest, ADisplayRefusing32BitsButTaking24LogsTheTriesInOrder)
{
    nullPlatform.refuseDepth32 = true;
    Key(VK_F12);
    // The line with the surfaces comes only after a depth is taken, so the refused 32 leaves
    // nothing but its try.
    EXPECT_EQ(LogText(), Lines({"   [DemoVideo] Setting videomode: 640 480 32",
                                "   [DemoVideo] Setting videomode: 640 480 24",
                                "   [DemoVideo] Creating surfaces",
                                "Setting 640 480 24 fullscreen"}));
    EXPECT_FALSE(demoVideo.windowed);
    EXPECT_TRUE(nullPlatform.fullscreenActive);
    EXPECT_EQ(demoVideo.fullscreenDepth, 24);
    EXPECT_FALSE(nullPlatform.pointerVisible);
}

TEST_F(FullscreenTest, A555DisplayReports15Bits)
{
    nullPlatform.refuseDepth32 = nullPlatform.refuseDepth24 = true;
    // 16 bits are asked for, but the display reports 15. The try is logged with 16, while the
    // closing line and fullscreenDepth have the reported 15.
    nullPlatform.reportedDepth16 = 15;
    ToggleFullscreen();
    EXPECT_EQ(demoVideo.fullscreenDepth, 15);
    std::string log = LogText();
    EXPECT_NE(log.find("   [DemoVideo] Setting videomode: 640 480 16\r\n"), std::string::npos);
    // 31 is the length of the expected line: 29 characters and CR LF.
    EXPECT_EQ(log.substr(log.size() - 31), "Setting 640 480 15 fullscreen\r\n");
}

TEST_F(FullscreenTest, TogglingTwiceRestoresTheWindowNoLongerTopmost)
{
    // A place away from 0, 0, so that the move to the corner and the way back can both be seen.
    nullPlatform.windowRect = {37, 55, 37 + 640, 55 + 520};
    const PlatRect before = nullPlatform.windowRect;
    nullPlatform.refuseDepth32 = true;   // the first try moves the window, then fails

    ToggleFullscreen();
    ASSERT_FALSE(demoVideo.windowed);
    EXPECT_TRUE(nullPlatform.topmost);
    EXPECT_EQ(nullPlatform.windowRect.left, 0);
    EXPECT_EQ(nullPlatform.windowRect.top, 0);

    ToggleFullscreen();
    EXPECT_TRUE(demoVideo.windowed);
    EXPECT_FALSE(nullPlatform.fullscreenActive);
    EXPECT_FALSE(nullPlatform.topmost);
    EXPECT_TRUE(nullPlatform.pointerVisible);
    EXPECT_EQ(nullPlatform.windowRect.left, before.left);
    EXPECT_EQ(nullPlatform.windowRect.top, before.top);
    EXPECT_EQ(nullPlatform.windowRect.right, before.right);
    EXPECT_EQ(nullPlatform.windowRect.bottom, before.bottom);
}

TEST_F(FullscreenTest, WhenAllDepthsFailTheWindowIsPutBackAndALaterToggleTriesAgain)
{
    const PlatRect before = nullPlatform.windowRect;
    // With every depth refused the switch has moved the window for nothing and has to undo it:
    // place, topmost state and pointer.
    nullPlatform.refuseDepth32 = nullPlatform.refuseDepth24 = nullPlatform.refuseDepth16 = true;
    ToggleFullscreen();
    EXPECT_EQ(LogText(), Lines({"   [DemoVideo] Setting videomode: 640 480 32",
                                "   [DemoVideo] Setting videomode: 640 480 24",
                                "   [DemoVideo] Setting videomode: 640 480 16",
                                "!!![DEMOVIDEO] Unable to switch to fullscreen"}));
    EXPECT_TRUE(demoVideo.windowed);
    // A refused depth is not the same as having no fullscreen modes: this flag stays true, which
    // is what lets the later toggle try again.
    EXPECT_TRUE(demoVideo.directDrawUsable);
    EXPECT_FALSE(demoVideo.fullscreenActive);
    EXPECT_FALSE(nullPlatform.topmost);
    EXPECT_TRUE(nullPlatform.pointerVisible);
    EXPECT_EQ(nullPlatform.windowRect.left, before.left);
    EXPECT_EQ(nullPlatform.windowRect.top, before.top);
    EXPECT_EQ(nullPlatform.windowRect.bottom, before.bottom);

    nullPlatform.refuseDepth16 = false;
    ToggleFullscreen();
    EXPECT_FALSE(demoVideo.windowed);
    EXPECT_EQ(demoVideo.fullscreenDepth, 16);
}

TEST_F(FullscreenTest, WithoutFullscreenModesF12LogsNothingAndStillPresents)
{
    demoVideo.directDrawUsable = false;
    int presented = nullPlatform.presentCount;
    Key(VK_F12);
    EXPECT_EQ(LogText(), "");
    EXPECT_TRUE(demoVideo.windowed);
    EXPECT_FALSE(nullPlatform.fullscreenActive);
    // The switch's own frame, then the pump's.
    EXPECT_EQ(nullPlatform.presentCount, presented + 2);
    // Called directly, with no pump step behind it, so it adds one frame and not two.
    ToggleFullscreen();
    EXPECT_EQ(nullPlatform.presentCount, presented + 3);
}

TEST_F(FullscreenTest, ModesGoneAtTheSwitchLeaveItWindowedForGood)
{
    // Here the flag is still true when the switch begins, and the switch itself finds the modes
    // gone. It clears directDrawUsable and logs no try.
    nullPlatform.fullscreenAvailable = false;
    ToggleFullscreen();
    EXPECT_EQ(LogText(), "");
    EXPECT_TRUE(demoVideo.windowed);
    EXPECT_FALSE(demoVideo.directDrawUsable);

    nullPlatform.fullscreenAvailable = true;   // never back from false to true
    ToggleFullscreen();
    EXPECT_TRUE(demoVideo.windowed);
    EXPECT_FALSE(demoVideo.directDrawUsable);
    EXPECT_FALSE(nullPlatform.fullscreenActive);
}

TEST_F(FullscreenTest, EveryToggleEndsWithOnePresentation)
{
    struct Case {
        const char* what;
        bool refuseAll;
    };
    // The order matters, as each case starts where the one before ended: the first goes
    // fullscreen, the second comes back, and the third tries from the window and fails at all
    // depths.
    for (Case c : {Case{"going fullscreen", false}, Case{"leaving it", false},
                   Case{"failing every depth", true}}) {
        nullPlatform.refuseDepth32 = nullPlatform.refuseDepth24 = nullPlatform.refuseDepth16 = c.refuseAll;
        int presented = nullPlatform.presentCount;
        ToggleFullscreen();
        EXPECT_EQ(nullPlatform.presentCount, presented + 1) << c.what;
    }
}

} // namespace
