#include "fault_support.h"

#include <cstdio>
#include <cstdlib>

#include "base/demo_sys.h"
#include "game/high_scores.h"
#include "platform/platform_null.h"
#include "shell/keyboard.h"

void EndLikeTheProgram()
{
    demoFatalHook = nullptr;
    std::atexit([] {
        for (const auto& box : nullPlatform.messageBoxes)
            std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
    });
}

void StoredTableTest::SetUp()
{
    GameTest::SetUp();
    WriteInterface();
    WriteCategory();
    Start();
    Frame();
    EnterName("OLD", 30);
    ASSERT_EQ(Category()->ranks[0].name, "OLD");
    storedTable = ReadFile("quiz.zbh");
    ASSERT_FALSE(storedTable.empty());
}

void StoredTableTest::EnterName(const std::string& name, int32_t score)
{
    Game()->score = score;
    context->playerName.clear();
    OpenScoreScreen(context);
    Frame();
    for (char c : name) {
        Key(c);
        Frame();
    }
    Key(VK_RETURN);
    Frame();
}

std::array<sRank, rankCount> StoredTableTest::TableAtNextStart()
{
    for (int i = 0; i < context->categoryCount; ++i) delete context->categories[i];
    delete context->game;
    delete context;
    context = nullptr;
    Start();
    return Category()->ranks;
}
