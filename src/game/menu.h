// The main menu's cursor and the category choice's info picture.
#pragma once

struct sGameContext;

constexpr int menuItemCount = 4;
constexpr int cursorSize = 38;
constexpr int cursorX = 100;
// The top line of the cursor next to each entry.
constexpr int cursorY[menuItemCount] = {95, 147, 207, 277};
constexpr int categoryInfoX = 75;
constexpr int categoryInfoY = 240;

void DrawMenuCursor(sGameContext* context);
void EraseMenuCursor(sGameContext* context);
void DrawCategoryInfo(sGameContext* context);
