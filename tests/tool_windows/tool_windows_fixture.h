// The framework started with the window menu on the null backend, as a
// program that gives a menu name starts it.
#pragma once

#include "base/demo_sys.h"
#include "diag/log.h"
#include "diag/monitor.h"
#include "platform/platform_null.h"
#include "shell/keyboard.h"
#include "shell/message_pump.h"
#include "support/test_support.h"
#include "video/video.h"

class WindowsTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        StartFramework("101");
    }
    // One frame's pump step with this event waiting.
    void Pump(PlatMessage message, uint32_t wParam = 0)
    {
        NullPushEvent(message, wParam);
        DemoPumpAndPresent();
    }
    void Command(int command) { Pump(MsgCommand, static_cast<uint32_t>(command)); }
    void Key(int key) { Pump(MsgKeyDown, static_cast<uint32_t>(key)); }
    NullTextWindow& LogWindow() { return nullPlatform.textWindows[PlatLogWindow]; }
    NullTextWindow& MonitorWindow() { return nullPlatform.textWindows[PlatMonitorWindow]; }
};
