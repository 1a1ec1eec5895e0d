// What every test suite shares: fatal errors become exceptions, scratch
// folders, fresh globals, and a fresh framework state on the null backend
// (the fixtures; a suite on the SDL backend uses only the free functions).
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/fatal_throw.h"

// Thrown instead of ending the process when the program hits a fatal error.
using FatalError = sFatalError;

// Installs the hook that turns DemoFatalError into a FatalError.
void InstallFatalHook();

// The log text as one string.
std::string LogText();

// The sound layer's globals as at process start: no mixer, no module, no samples.
void ResetSoundLayer();

// A new empty folder under the system's temporary folder, its name made of
// `name` and a unique suffix. The caller removes it.
std::filesystem::path MakeScratchFolder(const std::string& name);

// A fresh null machine, fresh framework and sound records, empty key queue,
// logger started, quit flag clear, no current archive, fatal errors thrown. Suites derive their
// fixtures from it.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Starts the framework windowed as a program does, with the 640 x 480
    // virtual screen published; menuName as given to DemoInitSystem.
    void StartFramework(const char* menuName = nullptr);
};

// The same, in a fresh working folder of the test's own (made the working
// directory, removed afterwards) with no current archive.
class ScratchFolderTest : public FrameworkTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path previous, dir;
};

// Expects `statement` to end in a fatal error whose message contains `text`.
#define EXPECT_FATAL(statement, text)                                            \
    do {                                                                         \
        try {                                                                    \
            statement;                                                           \
            ADD_FAILURE() << "no fatal error; expected one containing: " << (text); \
        } catch (const FatalError& fatal) {                                      \
            EXPECT_NE(std::string(fatal.what()).find(text), std::string::npos)   \
                << "fatal error was: " << fatal.what();                          \
        }                                                                        \
    } while (0)
