// Entry points of the generators, one per kind of output.
#pragma once

#include <filesystem>
#include <string>

#include "category_art.h"

void generateFontSheet(const std::filesystem::path& outDir);
void generateBackgrounds(const std::filesystem::path& outDir);  // start, main, cat, high, game
void generateCursor(const std::filesystem::path& outDir);
void generateSounds(const std::filesystem::path& outDir);
void generateMusic(const std::filesystem::path& outDir);

// Draws a question picture by its file name into outDir; false when no
// generator knows the name.
bool generateQuestionPicture(const std::filesystem::path& outDir, const std::string& name);
