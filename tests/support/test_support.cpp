#include "support/test_support.h"

#include <unistd.h>

#include "base/demo_sys.h"
#include "diag/log.h"
#include "sound/sound.h"

void InstallFatalHook() { demoFatalHook = DemoThrowFatal; }

std::string LogText()
{
    return demoLog.logText ? std::string(demoLog.logText, demoLog.logLength) : std::string();
}

void ResetSoundLayer()
{
    soundReady = false;
    moduleLoaded = false;
    music = 0;
    sampleCount = 0;
    for (uintptr_t& sample : samples) sample = 0;
}

std::filesystem::path MakeScratchFolder(const std::string& name)
{
    std::string pattern = (std::filesystem::temp_directory_path() / ("zub_" + name + "_XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder " + pattern);
    return pattern;
}
