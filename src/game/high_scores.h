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
// What the score and high-score screens say of a table whose rank file
// could not be read, on the name line and in place of the table's rows.
constexpr const char* scoreNotKeptLine = "this score cannot be kept";
constexpr const char* unreadableTableLine = "the high scores cannot be read";

// Shows the score screen of the game just ended. A table that could not be
// read is read again first; when it still cannot be, the player is told
// that the score cannot be kept (on the screen, in the log and on standard
// error) and the rank file is left as it is.
void OpenScoreScreen(sGameContext* context);
// Puts the score into the current category's table (an equal score goes
// below) and writes its rank file; a table that could not be read is left
// as it is.
void InsertRank(sGameContext* context, const String& name, int32_t score);
