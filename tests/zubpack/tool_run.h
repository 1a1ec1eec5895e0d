// Runs the zubpack program of the build as an author would, in the current
// folder, and collects what it prints; loads the pictures it writes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "gfx/pixels.h"
#include "support/test_system.h"

using ToolRun = ProgramRun;

// `arguments` as a shell would split them: quote what holds spaces.
ToolRun Zubpack(const std::string& arguments);
// The program of the build.
const char* ZubpackPath();
// The same with another copy of the program.
ToolRun RunProgram(const std::string& program, const std::string& arguments);

// Why zubpack new cannot letter its pictures here, or null when it can: it
// takes the system's TrueType fonts, and a fresh Wine prefix has none.
const char* WhyNoLetteringFonts();

// A picture file loaded by the game's loader (which takes plain file names
// only: it is loaded from its own folder), top-down, exactly width x height.
std::vector<Pixel> LoadPictureFile(const std::filesystem::path& file, int width, int height);

// Small file and text helpers of the tests.
bool Contains(const std::string& text, const std::string& part);
std::string ReadText(const std::filesystem::path& name);
void WriteText(const std::filesystem::path& name, const std::string& text);
