// The running game: ten questions of the current category, each against the
// timer bar (timer_bar.h), answered with the keys from 1 on (question_pool.h).
#pragma once

#include <cstdint>
#include <vector>

#include "game/question_pool.h"
#include "game/timer_bar.h"
#include "gfx/pixels.h"

struct sCategory;

constexpr int questionsPerGame = 10;

struct sGame {
    bool hiddenMode = false;      // no time-out and no end after ten questions
    sCategory* category = nullptr;
    Pixel* screen = nullptr;
    std::vector<Pixel> background;    // "game.jpg", screen order
    std::vector<Pixel> textBuffer;    // 500 x 480, top-down
    bool redraw = false;
    bool startNewGame = false;
    int32_t questionNumber = 0;       // drawn in this game, the one on screen included
    sRetrivedQuestion question;
    int wrongSample = 0, correctSample = 0;
    uint32_t questionStartTime = 0;
    int32_t score = 0;
    int32_t barPosition = 0;          // only logged
};

// What GameTurnFrame reports.
enum GameTurnResult : int { TurnGoOn = 0, TurnGameOver = 1, TurnLeft = 2 };

// The screen handler: one frame of the running game; leaveSample plays when
// Esc leaves it.
int GameTurnFrame(sGame* game, sCategory* category, int leaveSample);

sGame* InitGame(sGame* game, Pixel* screen, bool hiddenMode);
void StartNewGame(sGame* game);
// Draws the next question of the category, its archive current meanwhile,
// and starts its timer.
void NextQuestion(sGame* game);
void AnswerQuestion(sGame* game, int slot);
