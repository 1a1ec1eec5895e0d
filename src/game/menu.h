// The main menu's cursor and the category choice's info picture.
#pragma once

#include "game/screen_layout.h"

struct sGameContext;

void DrawMenuCursor(sGameContext* context);
void EraseMenuCursor(sGameContext* context);
void DrawCategoryInfo(sGameContext* context);
