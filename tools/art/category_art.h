// The pictures of a category in the style of the stock ones: "info.jpg"
// (500x100, the name in big chrome letters over a starfield) and
// "gameinfo.jpg" (128x128, a badge with an emblem), in a colour theme chosen
// by the category's folder name. The letters come from the DejaVu TrueType
// fonts. Failures throw std::runtime_error.
#pragma once

#include <filesystem>
#include <string>

// info.jpg and gameinfo.jpg of one category, themed by its folder name.
void generateCategoryArt(const std::filesystem::path& outDir, const std::string& folder, const std::string& title);

// A 128x128 question picture in the same theme: a five-pointed star on the
// badge, written as PNG to outDir / name.
void generateStarPicture(const std::filesystem::path& outDir, const std::string& folder, const std::string& name);
