// The fixtures on the null backend.
#include "support/test_support.h"

#include <algorithm>

#include "base/demo_sys.h"
#include "diag/log.h"
#include "diag/monitor.h"
#include "files/archive.h"
#include "gfx/pixels.h"
#include "platform/platform_null.h"
#include "shell/demo_init.h"
#include "shell/keyboard.h"
#include "video/video.h"

// Globals outlive a test within one process, so each record is overwritten with a
// default-constructed one before the next test body runs.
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
    ResetSoundLayer();
    VD_MakeArchiveCurrent(nullptr);
    InstallFatalHook();
    LogInit();
}

void FrameworkTest::StartFramework(const char* menuName)
{
    // A failed assertion returns from this function only: the resolution is then not set, but the
    // calling test goes on unless it checks for the failure.
    ASSERT_TRUE(DemoInitSystem(1, 0, "", 10, "zub", "ZUB the ultimate scene game 0.1uc", menuName,
                               102, false));
    SetResolution(screenWidth, screenHeight, true);
}

void ScratchFolderTest::SetUp()
{
    FrameworkTest::SetUp();
    previous = std::filesystem::current_path();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "_" + test->name();
    // Parameterized tests carry slashes, which would act as path separators: Sizes/PicTest with
    // Loads/0 becomes Sizes_PicTest_Loads_0.
    std::replace(name.begin(), name.end(), '/', '_');
    dir = MakeScratchFolder(name);
    std::filesystem::current_path(dir);
}

void ScratchFolderTest::TearDown()
{
    VD_MakeArchiveCurrent(nullptr);
    // Leave the folder before removing it, as Windows does not delete a process's working
    // directory.
    std::filesystem::current_path(previous);
    std::error_code error;
    // With the error code, a failed removal leaves the folder behind instead of throwing.
    std::filesystem::remove_all(dir, error);
}
