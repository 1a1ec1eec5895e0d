#include "shell/demo_init.h"
#include "support/test_support.h"

#include <unistd.h>

#include <algorithm>

#include "files/archive.h"

#include "diag/log.h"
#include "diag/monitor.h"
#include "platform/platform_null.h"
#include "shell/demo_sys.h"
#include "shell/keyboard.h"
#include "video/video.h"

namespace {
void ThrowFatal(const char* message) { throw FatalError(message); }
}

void InstallFatalHook() { demoFatalHook = ThrowFatal; }

std::string LogText()
{
    return demoLog.logText ? std::string(demoLog.logText, demoLog.logLength) : std::string();
}

void FrameworkTest::SetUp()
{
    NullReset();
    demoSys = sDemoSysVars();
    demoVideo = sDemoVideo();
    demoLog.logWindowOpen = false;
    monitorWindowOpen = false;
    for (sMonitorValue& slot : monitorValues) slot = sMonitorValue();
    keyQueue = sKeyQueue();
    quitRequested = false;
    hiddenMode = false;
    InstallFatalHook();
    LogInit();
}

void FrameworkTest::StartFramework(const char* menuName)
{
    ASSERT_TRUE(DemoInitSystem(1, 0, "", 10, "zub", "ZUB the ultimate scene game 0.1uc", menuName,
                               102, false));
    SetResolution(640, 480, true);
}

void ScratchFolderTest::SetUp()
{
    FrameworkTest::SetUp();
    previous = std::filesystem::current_path();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "_" + test->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir = std::filesystem::temp_directory_path() / ("zub_" + std::to_string(getpid()) + "_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    currentArchive = nullptr;
}

void ScratchFolderTest::TearDown()
{
    currentArchive = nullptr;
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}
