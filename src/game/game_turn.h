// The running game: ten questions of the current category, each against a
// ten-second timer bar, answered with the keys 1 to 4.
#pragma once

#include <cstdint>
#include <vector>

#include "game/questions.h"
#include "game/screen_layout.h"
#include "gfx/pixels.h"

struct sCategory;

constexpr int questionsPerGame = 10;
constexpr int32_t questionTime = 10000;   // milliseconds
// The timer bar (see the screen layout) loses one line every 25 ms.
constexpr uint32_t msPerBarLine = 25;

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

sGame* InitGame(sGame* game, Pixel* screen, bool hiddenMode);
void StartNewGame(sGame* game);
// Draws the next question of the category, its archive current meanwhile,
// and starts its timer.
void NextQuestion(sGame* game);
void AnswerQuestion(sGame* game, int slot);
void DrawQuestionScreen(sGame* game);
void DrawTimerBar(sGame* game);
void UpdateTimerBar(sGame* game);
