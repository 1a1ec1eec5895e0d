// The main menu's cursor and the category choice's info picture.
#pragma once

#include "game/screen_layout.h"

struct sGameContext;

// The screen handlers: one frame of the main menu, of the category choice.
void MenuFrame(sGameContext* context);
void CategoryFrame(sGameContext* context);

void DrawMenuCursor(sGameContext* context);
void EraseMenuCursor(sGameContext* context);
void DrawCategoryInfo(sGameContext* context);
