#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/demo_sys.h"
#include "platform/platform_null.h"
#include "shell/demo_init.h"
#include "shell/resources.h"
#include "support/test_support.h"
#include "video/video.h"

namespace {

class StartupTest : public FrameworkTest {
protected:
    bool Init(const char* menu = nullptr, bool fullscreen = false)
    {
        return DemoInitSystem(1, 0, "", 10, "zub", "ZUB the ultimate scene game 0.1uc", menu, 102,
                              fullscreen);
    }
};

TEST_F(StartupTest, LogsItsStepsInOrder)
{
    ASSERT_TRUE(Init());
    SetResolution(640, 480, true);
    const std::vector<std::string> lines = {
        "----[VUVEVODIRO INITIALIZING]---",
        "   [DEMOKERNEL] Register class: zub",
        "   [DEMOKERNEL] Initializing window: ZUB the ultimate scene game 0.1uc",
        "   [DEMOVIDEO] Initializing video",
        "   [DEMOVIDEO] Read the dibdll from mmsystem",
        "   [DEMOVIDEO] Create dib",
        "   [DEMOVIDEO] DirectDraw Init Success",
        "   [DEMOMONITOR] Initializing with max 30 values",
        "   [DEMOVIDEO] SetResolution: 640, 480",
        "   [DEMOVIDEO] Adjust windowsize",
        "   [DEMOVIDEO] Recreate DIB",
        "   [DEMOVIDEO] Allocate vscreen",
    };
    std::string expected;
    for (const std::string& line : lines) expected += line + "\r\n";
    EXPECT_EQ(LogText(), expected);
}

TEST_F(StartupTest, WithoutFullscreenModesItRunsWindowedAndSaysSoOnce)
{
    nullPlatform.fullscreenAvailable = false;
    ASSERT_TRUE(Init(nullptr, true));
    std::string log = LogText();
    EXPECT_NE(log.find("   [DEMOVIDEO] DirectDraw Init Failed\r\n"), std::string::npos);
    EXPECT_EQ(log.find("Init Success"), std::string::npos);
    EXPECT_EQ(log.find("DirectDraw Init Failed"), log.rfind("DirectDraw Init Failed"));
    EXPECT_TRUE(demoVideo.windowed);
    EXPECT_FALSE(nullPlatform.fullscreenActive);
}

TEST_F(StartupTest, VscreenIsPublishedOnlyBySetResolution)
{
    ASSERT_TRUE(Init());
    EXPECT_EQ(demoVideo.vscreen, nullptr);
    SetResolution(640, 480, true);
    ASSERT_NE(demoVideo.vscreen, nullptr);
    EXPECT_EQ(demoVideo.dibBits.size(), 640u * 480u);
}

TEST_F(StartupTest, TheWindowCarriesOneMenuBarHeightMoreWithAMenu)
{
    ASSERT_TRUE(Init());
    SetResolution(640, 480, true);
    PlatRect plain = nullPlatform.windowRect;
    EXPECT_EQ(plain.right - plain.left, 640);
    EXPECT_EQ(plain.bottom - plain.top, 480 + PlatMenuBarHeight());
    EXPECT_EQ(demoSys.clientHeight, 480);

    SetUp();
    ASSERT_TRUE(Init("101"));
    SetResolution(640, 480, true);
    PlatRect withMenu = nullPlatform.windowRect;
    EXPECT_EQ(withMenu.bottom - withMenu.top, 480 + 2 * PlatMenuBarHeight());
    EXPECT_EQ(demoSys.clientHeight, 480);
}

TEST_F(StartupTest, InitVideoAndSetResolutionEachShowTheBlackPictureOnce)
{
    ASSERT_TRUE(Init());
    EXPECT_EQ(nullPlatform.presentCount, 1);
    demoVideo.dibBits.assign(demoVideo.dibBits.size(), 0xFFFFFF);   // what memory held before
    SetResolution(640, 480, true);
    EXPECT_EQ(nullPlatform.presentCount, 2);
    EXPECT_EQ(nullPlatform.frameWidth, 640);
    EXPECT_EQ(nullPlatform.destWidth, 640);
    EXPECT_EQ(nullPlatform.destHeight, 480);
    EXPECT_EQ(std::count(nullPlatform.lastFrame.begin(), nullPlatform.lastFrame.end(), 0u),
              640 * 480);
}

TEST_F(StartupTest, TheWindowGetsTheProgramsIconOfTheGivenNumber)
{
    const uint32_t pixels[4] = {0xFF000000, 0xFFFFFFFF, 0x80FF0000, 0x00000000};
    const sDemoIcon icons[] = {{101, 1, 1, pixels}, {102, 2, 2, pixels}};
    demoIcons = icons;
    ASSERT_TRUE(Init());
    demoIcons = {};
    EXPECT_EQ(nullPlatform.iconWidth, 2);
    EXPECT_EQ(nullPlatform.iconHeight, 2);
    EXPECT_EQ(nullPlatform.icon, std::vector<uint32_t>(pixels, pixels + 4));

    SetUp();   // a program without icons keeps the platform's own
    ASSERT_TRUE(Init());
    EXPECT_TRUE(nullPlatform.icon.empty());
}

TEST_F(StartupTest, WithoutADisplayStartUpIsFatalAndSaysSo)
{
    nullPlatform.displayMissing = true;
    EXPECT_FATAL(Init(), "No display");
    EXPECT_FALSE(nullPlatform.windowExists);
}

TEST_F(StartupTest, AFatalErrorGivesTheDesktopBackBeforeItsBoxAndEndsWithStatusOne)
{
    ASSERT_TRUE(Init(nullptr, true));
    ASSERT_TRUE(nullPlatform.fullscreenActive);
    EXPECT_EXIT(
        {
            demoFatalHook = nullptr;
            std::atexit([] {
                const NullMessageBox& box = nullPlatform.messageBoxes.back();
                std::fprintf(stderr, "box '%s: %s' after shutdown %d, fullscreen %d\n", box.caption.c_str(),
                             box.text.c_str(), box.afterShutdown, nullPlatform.fullscreenActive);
            });
            DemoFatalError("File not found: %s", "quiz.zbk");
        },
        ::testing::ExitedWithCode(1),
        // One line: the regular expressions of death tests on Windows do not cross lines.
        "box 'Fatal error: File not found: quiz\\.zbk' after shutdown 1, fullscreen 0");
}

TEST_F(StartupTest, AWindowThatCannotBeMadeIsReported)
{
    nullPlatform.windowFails = true;
    EXPECT_FALSE(Init());
}

struct HiddenWordCase {
    const char* line;
    bool hidden;
};

class HiddenWordTest : public StartupTest, public ::testing::WithParamInterface<HiddenWordCase> {};

TEST_P(HiddenWordTest, OnlyTheExactWordSwitchesItOn)
{
    DemoCheckHiddenMode(GetParam().line);
    EXPECT_EQ(commandLine, GetParam().line);
    EXPECT_EQ(hiddenMode, GetParam().hidden);
    if (GetParam().hidden) {
        ASSERT_EQ(nullPlatform.messageBoxes.size(), 1u);
        EXPECT_EQ(nullPlatform.messageBoxes[0].text, "Heya ya freak sniffing around riri");
        EXPECT_EQ(nullPlatform.messageBoxes[0].caption, "message to munt");
        EXPECT_FALSE(nullPlatform.windowExists);   // shown before any window
    } else {
        EXPECT_TRUE(nullPlatform.messageBoxes.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, HiddenWordTest,
                         ::testing::Values(HiddenWordCase{"vaskun", true},
                                           HiddenWordCase{"vaskun ", false},
                                           HiddenWordCase{"Vaskun", false},
                                           HiddenWordCase{" vaskun", false},
                                           HiddenWordCase{"", false}));

TEST_F(StartupTest, FatalErrorsAreCutToTheirBuffer)
{
    std::string name(2000, 'n');
    try {
        DemoFatalError("File not found: %s", name.c_str());
        FAIL() << "returned";
    } catch (const FatalError& fatal) {
        EXPECT_EQ(std::string(fatal.what()).size(), size_t(fatalMessageSize - 1));
        EXPECT_EQ(std::string(fatal.what()).rfind("File not found: nnn", 0), 0u);
    }
}

} // namespace
