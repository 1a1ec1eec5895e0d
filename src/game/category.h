// Quiz categories: every "*.zbk" archive of the working directory is one,
// with its pictures, its name, its question pool and its high-score table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "files/archive.h"
#include "game/question_file.h"
#include "game/rank_file.h"
#include "game/screen_layout.h"
#include "gfx/pixels.h"

using String = std::string;

struct sGameContext;

struct sCategory {
    String rankFileName;
    bool hiddenMode = false;          // questions in file order
    int32_t questionCount = 0;
    std::vector<sQuestion> questions; // file order
    sDemoLib* archive = nullptr;
    std::vector<Pixel> infoPicture;       // 500 x 100, screen order
    std::vector<Pixel> gameInfoPicture;   // 128 x 128, screen order
    std::vector<Pixel> questionPicture;   // 128 x 128, the last picture question's
    String name;
    std::array<sRank, rankCount> ranks;   // best first
};

// The table of a category that has no rank file yet.
extern const std::array<sRank, rankCount> defaultRanks;

// True for a category archive's name: ending in ".zbk" in any case mix
// (archives copied from other systems often come as "MUSIC.ZBK").
bool IsCategoryArchiveName(const String& name);

// Loads every "*.zbk" of the working directory (the extension in any case
// mix), in file-name order, into the catalogue (at most maxCategories; the
// rest are logged and left out). None at all is a fatal error. The interface
// archive is current afterwards.
void InitCategories(sGameContext* context);
// Loads one category from its archive file.
sCategory* LoadCategory(sCategory* category, const String& archiveFileName);
