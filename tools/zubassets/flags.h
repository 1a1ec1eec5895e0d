// National flags drawn from their geometry, for the picture questions
// "flag_<code>.png" (128x128, the flag centred on a dark background).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct FlagInfo {
    std::string code;     // ISO 3166 alpha-2, lower case
    std::string country;  // the name the questions use
};

const std::vector<FlagInfo>& FlagList();

// Writes flag_<code>.png into outDir; false when the code is unknown.
bool WriteFlag(const std::filesystem::path& outDir, const std::string& code);
