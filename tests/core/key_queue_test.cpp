#include "base/demo_sys.h"
#include "platform/platform_null.h"
#include "shell/demo_time.h"
#include "shell/keyboard.h"
#include "shell/message_pump.h"
#include "support/test_support.h"
#include "video/video.h"

namespace {

class KeyQueueTest : public FrameworkTest {};

TEST_F(KeyQueueTest, EmptyQueueGivesMinusOne)
{
    EXPECT_FALSE(DemoKeyWaiting());
    EXPECT_EQ(DemoGetKey(), -1);
}

TEST_F(KeyQueueTest, WrapsAfterAFullRoundAndKeepsOrder)
{
    for (int i = 0; i < keyQueueSize; ++i) DemoPushKey(i & 0xFF);
    for (int i = 0; i < keyQueueSize; ++i) ASSERT_EQ(DemoGetKey(), i & 0xFF);
    EXPECT_EQ(keyQueue.readIndex, 0);
    EXPECT_EQ(DemoGetKey(), -1);

    DemoPushKey(0x41);
    DemoPushKey(0x42);
    EXPECT_EQ(keyQueue.readIndex, 0);
    EXPECT_EQ(DemoGetKey(), 0x41);
    EXPECT_EQ(DemoGetKey(), 0x42);
}

TEST_F(KeyQueueTest, AFullQueueDropsTheNewKeyAndKeepsTheOldest)
{
    for (int i = 0; i < keyQueueSize; ++i) DemoPushKey(1);
    DemoPushKey(2);
    EXPECT_EQ(keyQueue.count, keyQueueSize);
    for (int i = 0; i < keyQueueSize; ++i) ASSERT_EQ(DemoGetKey(), 1);
    EXPECT_EQ(DemoGetKey(), -1);
}

TEST_F(KeyQueueTest, KeyCodesAreTheLowByte)
{
    DemoWindowProc(MsgKeyDown, 0x1FF, 0);
    EXPECT_EQ(DemoGetKey(), 0xFF);
}

// The pump and the window procedure, with the picture published.
class PumpTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        StartFramework();
    }
};

TEST_F(PumpTest, OneEventPerPumpAndAPresentationEveryTime)
{
    NullPushKey('A');
    NullPushKey('B');
    int before = nullPlatform.presentCount;
    DemoPumpAndPresent();
    EXPECT_EQ(keyQueue.count, 1);
    EXPECT_EQ(nullPlatform.events.size(), 1u);
    DemoPumpAndPresent();
    DemoPumpAndPresent();   // nothing waits: still presents
    EXPECT_EQ(nullPlatform.presentCount, before + 3);
    EXPECT_EQ(DemoGetKey(), 'A');
    EXPECT_EQ(DemoGetKey(), 'B');
}

TEST_F(PumpTest, F11TogglesTheRateAndStillEntersTheQueue)
{
    NullPushKey(VK_F11);
    DemoPumpAndPresent();
    EXPECT_TRUE(demoSys.showFps);
    EXPECT_EQ(DemoGetKey(), 0x7A);
    NullPushKey(VK_F11);
    DemoPumpAndPresent();
    EXPECT_FALSE(demoSys.showFps);
}

TEST_F(PumpTest, CloseAndQuitOnlySetTheFlag)
{
    NullPushEvent(MsgClose);
    DemoPumpAndPresent();
    EXPECT_TRUE(quitRequested);
    EXPECT_TRUE(nullPlatform.windowExists);

    quitRequested = false;
    NullPushEvent(MsgQuit);
    DemoPumpAndPresent();
    EXPECT_TRUE(quitRequested);
}

TEST_F(PumpTest, SizeSetsTheClientArea)
{
    NullPushEvent(MsgSize, 0, (300 << 16) | 800);
    DemoPumpAndPresent();
    EXPECT_EQ(demoSys.clientWidth, 800);
    EXPECT_EQ(demoSys.clientHeight, 300);
    EXPECT_EQ(nullPlatform.destWidth, 800);
    EXPECT_EQ(nullPlatform.destHeight, 300);
}

TEST_F(PumpTest, TheClockIsThePlatformsMilliseconds)
{
    nullPlatform.ticks = 0xFFFFFFF0u;
    EXPECT_EQ(DemoTime(), 0xFFFFFFF0u);
}

} // namespace
