// Entry points of the generators, one per kind of output.
#pragma once

#include <filesystem>
#include <string>

void GenerateFontSheet(const std::filesystem::path& outDir);
void GenerateBackgrounds(const std::filesystem::path& outDir);  // start, main, cat, high, game
void GenerateCursor(const std::filesystem::path& outDir);
void GenerateSounds(const std::filesystem::path& outDir);
void GenerateMusic(const std::filesystem::path& outDir);

// info.jpg and gameinfo.jpg of one category, themed by its folder name.
void GenerateCategoryArt(const std::filesystem::path& outDir, const std::string& folder, const std::string& title);

// Draws a question picture by its file name into outDir; false when no
// generator knows the name.
bool GenerateQuestionPicture(const std::filesystem::path& outDir, const std::string& name);
