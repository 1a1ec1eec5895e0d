// Prints the places of the game's screens that the tests of the real game
// look at, as shell assignments of ImageMagick geometries (WxH+X+Y), so that
// the shell tests take them from the game's own layout:
//
//   eval "$(screen_places)"
#include <cstdio>

#include "game/screen_layout.h"

namespace {

void Place(const char* name, int x, int y, int width, int height)
{
    std::printf("%s=%dx%d+%d+%d\n", name, width, height, x, y);
}

void Place(const char* name, const ScreenRect& r) { Place(name, r.x, r.y, r.width, r.height); }

// A line of centred text on the score and high-score screens.
void CentredLine(const char* name, int y)
{
    Place(name, (screenWidth - centredTextWidth) / 2, y, centredTextWidth, textLineHeight);
}

} // namespace

int main()
{
    Place("screen_box", 0, 0, screenWidth, screenHeight);
    // The start screen: "Loading...", and the part of the prompt's line
    // left of it, where only the prompt prints.
    Place("loading_box", loadingLine);
    Place("prompt_box", pressEnterLine.x, pressEnterLine.y, loadingLine.x - pressEnterLine.x,
          pressEnterLine.height);
    // The menu: the cursor beside each entry.
    for (int item = 0; item < menuItemCount; ++item) {
        char name[32];
        std::snprintf(name, sizeof name, "cursor_box_%d", item);
        Place(name, cursorX, cursorY[item], cursorSize, cursorSize);
    }
    Place("category_info_box", categoryInfoBox);
    Place("question_picture_box", questionPictureBox);
    CentredLine("score_line_box", scoreLineY);
    CentredLine("player_name_box", playerNameY);
    return 0;
}
