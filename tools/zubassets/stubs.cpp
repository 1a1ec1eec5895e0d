#include "generators.h"
void generateCursor(const std::filesystem::path&) {}
void generateSounds(const std::filesystem::path&) {}
void generateMusic(const std::filesystem::path&) {}
void generateCategoryArt(const std::filesystem::path&, const std::string&, const std::string&) {}
bool generateQuestionPicture(const std::filesystem::path&, const std::string&) { return false; }
