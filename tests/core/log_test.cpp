#include <string>

#include "diag/log.h"
#include "support/test_support.h"

namespace {

class LogTest : public FrameworkTest {};

TEST(LogBeforeInit, DropsEverything)
{
    sDemoLog saved = demoLog;
    demoLog = sDemoLog();
    LogPrint("lost");
    EXPECT_EQ(demoLog.logLength, 0u);
    EXPECT_EQ(demoLog.logText, nullptr);
    demoLog = saved;
}

TEST_F(LogTest, EveryEntryEndsInOneCrLf)
{
    LogPrint("abc");
    LogPrint("def\n");
    LogPrint("%d-%s", 7, "x");
    EXPECT_EQ(LogText(), "abc\r\ndef\r\n7-x\r\n");
    EXPECT_EQ(demoLog.logText[demoLog.logLength], '\0');
}

TEST_F(LogTest, GrowsWhenTheReserveWouldBeTouchedAndKeepsTheText)
{
    std::string expected;
    std::string line(98, 'x');   // 100 bytes an entry with CR LF
    while (demoLog.logLength + 100 <= logInitialCapacity - logReserve) {
        LogPrint("%s", line.c_str());
        expected += line + "\r\n";
    }
    EXPECT_EQ(demoLog.logCapacity, logInitialCapacity);
    LogPrint("%s", line.c_str());
    expected += line + "\r\n";
    EXPECT_EQ(demoLog.logCapacity, 2 * logInitialCapacity);
    EXPECT_EQ(LogText(), expected);
    EXPECT_GE(demoLog.logCapacity - demoLog.logLength, logReserve);
}

TEST_F(LogTest, ClearEmptiesButKeepsTheCapacity)
{
    std::string line(1000, 'y');
    for (int i = 0; i < 40; ++i) LogPrint("%s", line.c_str());
    uint32_t grown = demoLog.logCapacity;
    ASSERT_GT(grown, logInitialCapacity);
    LogClear();
    EXPECT_EQ(demoLog.logLength, 0u);
    EXPECT_EQ(demoLog.logCapacity, grown);
    EXPECT_EQ(demoLog.logText[0], '\0');
}

TEST_F(LogTest, OverlongMessagesAreCutToTheFormatArea)
{
    std::string huge(5000, 'z');
    LogPrint("%s", huge.c_str());
    EXPECT_EQ(demoLog.logLength, 1279u + 2);
    EXPECT_GE(demoLog.logCapacity - demoLog.logLength, logReserve);
}

TEST_F(LogTest, StaysBoundedAndDropsTheOldestWholeLines)
{
    std::string line(1200, 'w');
    const int entries = 2 * logMaxCapacity / 1202 + 10;
    for (int i = 0; i < entries; ++i) LogPrint("%07d%s", i, line.c_str());
    EXPECT_LE(demoLog.logCapacity, logMaxCapacity);
    EXPECT_GE(demoLog.logCapacity - demoLog.logLength, logReserve);
    std::string text = LogText();
    // The text starts at a line's beginning and ends with the newest entry.
    EXPECT_EQ(text.find('w'), 7u);
    char last[16];
    std::snprintf(last, sizeof last, "%07d", entries - 1);
    EXPECT_EQ(text.substr(text.size() - 1209, 7), last);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

} // namespace
