/*
 * Helpers shared by the test suites: they turn fatal errors into exceptions, read the log, clear
 * the sound layer's globals and make scratch folders. They need no fixture.
 */
#include "support/test_support.h"

#include <cstdio>
#include <random>

#include "base/demo_sys.h"
#include "diag/log.h"
#include "sound/sound.h"

void InstallFatalHook() { demoFatalHook = DemoThrowFatal; }

std::string LogText()
{
    // A log without a text buffer reads as empty.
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
    // A new name until one is free: create_directory says whether it made it.
    std::random_device random;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "_%08x", unsigned(random()));
        const std::filesystem::path folder = temporary / ("zub_" + name + suffix);
        std::error_code error;
        // An existing folder returns false, so checking the name and claiming it are one step.
        // After 100 failed attempts the function throws.
        if (std::filesystem::create_directory(folder, error)) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
            return folder;
        }
    }
    throw std::runtime_error("cannot make a scratch folder in " + temporary.string());
}
