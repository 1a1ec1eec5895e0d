// What the fault tests share: a game with one category and a stored table,
// and a way to let a fatal error end a child process as it ends the program.
#pragma once

#include <array>
#include <string>

#include "game_fixture.h"
#include "support/test_system.h"

// For the statement of a death test: fatal errors take the program's own
// way out (message box, status 1), and the message boxes shown go to
// standard error as "CAPTION: TEXT" when the process ends.
void EndLikeTheProgram();


class StoredTableTest : public GameTest {
protected:
    // One category "quiz.zbk", the game on its menu, and a table on disk
    // that holds OLD with 30 points.
    void SetUp() override;
    // The score screen after a game of `score` points, the name typed and
    // Enter pressed: the name goes into the table and the table to disk.
    void EnterName(const std::string& name, int32_t score);
    // The table the next start of the game reads.
    std::array<sRank, rankCount> TableAtNextStart();
    Bytes storedTable;
};
