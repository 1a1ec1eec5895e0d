// Entry points of the generators, one per kind of output.
#pragma once

#include <filesystem>
#include <string>

#include "category_art.h"

void GenerateFontSheet(const std::filesystem::path& outDir);
void GenerateBackgrounds(const std::filesystem::path& outDir);  // start, main, cat, high, game
void GenerateCursor(const std::filesystem::path& outDir);
void GenerateSounds(const std::filesystem::path& outDir);
void GenerateMusic(const std::filesystem::path& outDir);

// Draws a question picture by its file name into outDir; false when no
// generator knows the name.
bool GenerateQuestionPicture(const std::filesystem::path& outDir, const std::string& name);
