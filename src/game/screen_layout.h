// Where the game draws on its 640 x 480 screens: the places its texts and
// pictures go over the backgrounds. The art generator leaves these places
// dark, the archive checker measures texts against them, and the tests look
// there; all of them take the numbers from here.
#pragma once

#include "game/rank_file.h"
#include "gfx/font.h"
#include "gfx/pixels.h"

// A rectangle of the screen: top-left corner and size, y from the top.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// ---- The start screen ("start.jpg") ----------------------------------------
constexpr ScreenRect loadingLine{275, 200, 150, textLineHeight};
constexpr ScreenRect pressEnterLine{120, 200, 400, textLineHeight};

// ---- The main menu ("main.jpg", "cursor.png") -------------------------------
constexpr int menuItemCount = 4;
enum MenuItem : int { MenuNewGame = 0, MenuCategories = 1, MenuHighScores = 2, MenuQuit = 3 };
constexpr int cursorSize = 38;
constexpr int cursorX = 100;
// The top line of the cursor next to each entry.
constexpr int cursorY[menuItemCount] = {95, 147, 207, 277};

// ---- The category choice ("cat.jpg") -----------------------------------------
constexpr int infoPictureWidth = 500;
constexpr int infoPictureHeight = 100;
constexpr int categoryInfoX = 75;
constexpr int categoryInfoY = 240;
constexpr ScreenRect categoryInfoBox{categoryInfoX, categoryInfoY, infoPictureWidth, infoPictureHeight};

// ---- The question screen ("game.jpg") ----------------------------------------
// The question and its answers are printed into a text target this wide.
constexpr int gameTextWidth = 500;
constexpr int gameTextHeight = 480;
constexpr int questionPictureSize = 128;
constexpr ScreenRect questionPictureBox{100, 30, questionPictureSize, questionPictureSize};
constexpr ScreenRect questionTextBox{100, 200, gameTextWidth, 75};
// The text lines the question box shows.
constexpr int questionTextLines = questionTextBox.height / textLineHeight;
constexpr ScreenRect answersBox{100, 320, gameTextWidth, 100};
// Every answer is printed after its "%d." from this column, on a line of its own.
constexpr int answerTextX = 30;
constexpr ScreenRect scoreBox{490, 125, 100, textLineHeight};

// The timer bar: one line of 25 ms a line, 400 lines in four bands.
constexpr int timerBarX = 33;
constexpr int timerBarY = 40;
constexpr int timerBarWidth = 25;
constexpr int timerBarHeight = 400;
constexpr ScreenRect timerBarBox{timerBarX, timerBarY, timerBarWidth, timerBarHeight};
// The bands from the top, each the time in which a right answer scores the
// points of `timerBandPoints`.
constexpr int timerBandCount = 4;
constexpr int timerBandHeights[timerBandCount] = {50, 80, 120, 150};
constexpr int timerBandPoints[timerBandCount] = {5, 4, 3, 1};
static_assert(timerBandHeights[0] + timerBandHeights[1] + timerBandHeights[2] + timerBandHeights[3] == timerBarHeight,
              "the bands fill the bar");

// ---- The score and high-score screens ("high.jpg") ---------------------------
// Names and scores are centred on one line of a target this wide.
constexpr int centredTextWidth = 500;
constexpr int categoryNameY = 100;
constexpr int scoreLineY = 125;
constexpr int playerNameY = 150;
constexpr int rankTableY = 175;
// The rank table's three columns, one text line a rank.
struct RankCell {
    int x;
    int width;
};
constexpr RankCell rankNumberCell{100, 50}, rankNameCell{200, 200}, rankScoreCell{450, 100};
// Everything the two screens print lies in here.
constexpr ScreenRect highScoreBox{(screenWidth - centredTextWidth) / 2, categoryNameY, centredTextWidth,
                                  rankTableY + rankCount * textLineHeight - categoryNameY};
