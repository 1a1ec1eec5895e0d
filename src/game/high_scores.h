// The high-score screen, the score screen with its name entry, and the
// insertion of a new score into the current category's table.
#pragma once

#include "game/rank_file.h"
#include "platform/platform.h"

struct sGameContext;

constexpr size_t maxPlayerName = 11;

// The screen handlers: one frame of the high-score table, of the score
// screen with its name entry.
void HighScoreFrame(sGameContext* context);
void ScoreFrame(sGameContext* context);

void DrawRankTable(sGameContext* context);
// Prints one formatted text centred on the screen, 25 lines high at line y.
void PrintCentered(sGameContext* context, int y, const char* format, ...) PLAT_PRINTF_FORMAT(3, 4);
// Puts the score into the current category's table (an equal score goes
// below) and writes its rank file.
void InsertRank(sGameContext* context, const String& name, int32_t score);
