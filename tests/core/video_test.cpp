#include <string>

#include "base/demo_sys.h"
#include "platform/platform_null.h"
#include "shell/keyboard.h"
#include "shell/message_pump.h"
#include "support/test_support.h"
#include "video/video.h"

namespace {

class VideoTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        StartFramework();
    }
    std::string Overlay() const
    {
        return nullPlatform.lastOverlay.empty() ? std::string() : nullPlatform.lastOverlay[0].text;
    }
};

TEST_F(VideoTest, VscreenIsBottomUp)
{
    uint32_t* screen = demoVideo.vscreen;
    screen[479 * 640] = 0x112233;      // top-left
    screen[0] = 0x445566;              // bottom-left
    screen[(479 - 10) * 640 + 20] = 0x778899;
    PresentFrame();
    EXPECT_EQ(NullFramePixel(0, 0), 0x112233u);
    EXPECT_EQ(NullFramePixel(0, 479), 0x445566u);
    EXPECT_EQ(NullFramePixel(20, 10), 0x778899u);
}

TEST_F(VideoTest, ANewResolutionStartsBlack)
{
    demoVideo.vscreen[1234] = 0xFFFFFF;
    SetResolution(640, 480, true);
    for (uint32_t pixel : demoVideo.dibBits) ASSERT_EQ(pixel, 0u);
}

TEST_F(VideoTest, WindowedPicturesAreStretchedToTheClientArea)
{
    demoVideo.vscreen[479 * 640] = 0xABCDEF;
    NullPushEvent(MsgSize, 0, (960 << 16) | 1280);
    DemoPumpAndPresent();
    EXPECT_EQ(nullPlatform.destWidth, 1280);
    EXPECT_EQ(nullPlatform.destHeight, 960);
    EXPECT_EQ(nullPlatform.frameWidth, 640);
    EXPECT_EQ(NullFramePixel(0, 0), 0xABCDEFu);
}

TEST_F(VideoTest, TheRateIsShownWithF11OrWhileShiftIsHeld)
{
    nullPlatform.ticks = 1000;
    PresentFrame();
    EXPECT_TRUE(nullPlatform.lastOverlay.empty());

    nullPlatform.ticks = 1020;
    nullPlatform.shiftDown = true;
    PresentFrame();
    EXPECT_EQ(Overlay(), "fps 50.000000 ");
    EXPECT_EQ(nullPlatform.lastOverlay[0].row, 0);

    nullPlatform.shiftDown = false;
    demoSys.showFps = true;
    nullPlatform.ticks = 1030;
    PresentFrame();
    EXPECT_EQ(Overlay(), "fps 100.000000 ");
}

TEST_F(VideoTest, AZeroIntervalPrintsAFiniteRate)
{
    demoSys.showFps = true;
    nullPlatform.ticks = 500;
    PresentFrame();
    PresentFrame();
    EXPECT_EQ(Overlay(), "fps 1000.000000 ");
}

} // namespace
