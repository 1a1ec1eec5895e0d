// The game context: all of the quiz's state, and the machine of its six
// screens.
#pragma once

#include <cstdint>
#include <string>

#include "files/archive.h"

using String = std::string;
using Pixel = uint32_t;

struct sGame;
struct sCategory;

constexpr int maxCategories = 255;

enum ScreenState : int32_t {
    ScreenMenu = 0,
    ScreenQuit = 1,
    ScreenHighScores = 2,
    ScreenCategories = 3,
    ScreenPlaying = 4,
    ScreenScore = 5,
};

// What GameTurnFrame reports.
enum GameTurnResult : int { TurnGoOn = 0, TurnGameOver = 1, TurnLeft = 2 };

struct sGameContext {
    bool hiddenMode = false;
    sGame* game = nullptr;
    Pixel* screen = nullptr;
    Pixel* textBuffer = nullptr;
    sDemoLib* archive = nullptr;
    int32_t categoryCount = 0;
    sCategory* categories[maxCategories] = {};
    int32_t currentCategory = 0;
    Pixel* menuPicture = nullptr;
    Pixel* scorePicture = nullptr;
    Pixel* cursorPicture = nullptr;
    Pixel* categoryPicture = nullptr;
    bool redraw = false;
    int32_t menuItem = 0;
    int32_t screenState = ScreenMenu;
    int moveSample = 0, selectSample = 0, typeSample = 0, backSample = 0;
    String playerName;
};

sGameContext* InitGameContext(sGameContext* context, Pixel* screen, sDemoLib* archive, bool hiddenMode);
// One frame: the current screen's handler, then one pump-and-present step.
void GameFrame(sGameContext* context);

// The screen handlers GameFrame runs.
void MenuFrame(sGameContext* context);
void CategoryFrame(sGameContext* context);
void HighScoreFrame(sGameContext* context);
void ScoreFrame(sGameContext* context);
int GameTurnFrame(sGame* game, sCategory* category, int leaveSample);
