// Entry points of the generators, one per kind of output.
#pragma once

#include <filesystem>
#include <string>

void generateFontSheet(const std::filesystem::path& outDir);
void generateBackgrounds(const std::filesystem::path& outDir);  // start, main, cat, high, game
void generateCursor(const std::filesystem::path& outDir);
void generateSounds(const std::filesystem::path& outDir);
void generateMusic(const std::filesystem::path& outDir);

// info.jpg and gameinfo.jpg of one category, themed by its folder name.
void generateCategoryArt(const std::filesystem::path& outDir, const std::string& folder, const std::string& title);

// Draws a question picture by its file name into outDir; false when no
// generator knows the name.
bool generateQuestionPicture(const std::filesystem::path& outDir, const std::string& name);
