// The game context: all of the quiz's state, and the machine of its six
// screens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/archive.h"
#include "gfx/pixels.h"

using String = std::string;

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

struct sGameContext {
    bool hiddenMode = false;
    sGame* game = nullptr;
    Pixel* screen = nullptr;
    std::vector<Pixel> textBuffer;    // 640 x 480, top-down
    sDemoLib* archive = nullptr;
    int32_t categoryCount = 0;
    sCategory* categories[maxCategories] = {};
    int32_t currentCategory = 0;
    // Kept in screen order, so a screen is restored with one plain copy.
    std::vector<Pixel> menuPicture;       // 640 x 480
    std::vector<Pixel> scorePicture;      // 640 x 480
    std::vector<Pixel> cursorPicture;     // 38 x 38
    std::vector<Pixel> categoryPicture;   // 640 x 480
    bool redraw = false;
    int32_t menuItem = 0;
    ScreenState screenState = ScreenMenu;
    int moveSample = 0, selectSample = 0, typeSample = 0, backSample = 0;
    String playerName;
};

sGameContext* InitGameContext(sGameContext* context, Pixel* screen, sDemoLib* archive, bool hiddenMode);
