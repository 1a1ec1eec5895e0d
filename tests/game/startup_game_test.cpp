#include <string>
#include <vector>

#include "base/demo_sys.h"
#include "game/game_startup.h"
#include "game_fixture.h"
#include "platform/platform_null.h"
#include "shell/keyboard.h"
#include "video/video.h"

namespace {

class GameStartupTest : public GameTest {
protected:
    void TearDown() override
    {
        context = gameContext;
        gameContext = nullptr;
        GameTest::TearDown();
    }
};

TEST_F(GameStartupTest, BuildsTheContextAndWaitsForEnterPastEarlierKeys)
{
    WriteInterface();
    WriteCategory();
    DemoPushKey(VK_RETURN);    // already queued: discarded
    NullPushKey('A');
    NullPushKey(VK_RETURN);
    NullPushKey('X');
    GameStartup();
    ASSERT_NE(gameContext, nullptr);
    EXPECT_EQ(gameContext->archive, interfaceArchive);
    EXPECT_EQ(interfaceArchive->fileName, "interface.zub");
    EXPECT_EQ(currentArchive, interfaceArchive);
    EXPECT_EQ(gameContext->categoryCount, 1);
    EXPECT_EQ(gameContext->screenState, ScreenMenu);
    EXPECT_FALSE(DemoKeyWaiting());
    // The Enter that ended the wait was the one pressed after the others:
    // the key behind it is still with the window system.
    ASSERT_EQ(nullPlatform.events.size(), 1u);
    EXPECT_EQ(nullPlatform.events[0].wParam, uint32_t('X'));

    // The prompt is on the start picture at (120, 200); "Loading..." is gone.
    bool prompt = false;
    for (int x = 120; x < 520 && !prompt; ++x)
        for (int y = 200; y < 225 && !prompt; ++y) prompt = NullFramePixel(x, y) == 0xFFFFFF;
    EXPECT_TRUE(prompt);
    EXPECT_EQ(NullFramePixel(5, 5), NullFramePixel(630, 470));
    EXPECT_EQ(nullPlatform.playedModules.size(), 1u);

    const std::string log = LogText();
    const size_t init = log.find("   [ZUBMENU] Initializing \r\n");
    const size_t categories = log.find("   [ZUBMENU] Initializing categories\r\n");
    const size_t game = log.find("   [ZUBGAME] Initializing game\r\n");
    const size_t pictures = log.find("   [ZUBMENU] Loading pictures \r\n");
    const size_t samples = log.find("   [ZUBMENU] Loading samples \r\n");
    ASSERT_NE(samples, std::string::npos);
    EXPECT_LT(init, categories);
    EXPECT_LT(categories, game);
    EXPECT_LT(game, pictures);
    EXPECT_LT(pictures, samples);
}

// The close box, and the quit message that SIGTERM and SIGINT become.
class StartupQuitTest : public GameStartupTest, public ::testing::WithParamInterface<PlatMessage> {};

TEST_P(StartupQuitTest, EndsTheWaitWithoutEnter)
{
    WriteInterface();
    WriteCategory();
    NullPushKey('A');
    NullPushEvent(GetParam());
    NullPushKey(VK_RETURN);
    GameStartup();
    EXPECT_TRUE(quitRequested);
    ASSERT_NE(gameContext, nullptr);
    // The wait ended at the request: the Enter behind it never came in.
    ASSERT_EQ(nullPlatform.events.size(), 1u);
    EXPECT_EQ(nullPlatform.events[0].wParam, uint32_t(VK_RETURN));
}

INSTANTIATE_TEST_SUITE_P(Requests, StartupQuitTest, ::testing::Values(MsgClose, MsgQuit));

TEST_F(GameStartupTest, WithoutTheInterfaceArchiveStartUpIsFatal)
{
    EXPECT_FATAL(GameStartup(), "!!![DEMOLIB] VD_OpenLib: Could not open interface.zub!");
}

} // namespace
