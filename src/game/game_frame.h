// The game's frame: the screen machine's step, one a frame.
#pragma once

struct sGameContext;

// One frame: the current screen's handler, then one pump-and-present step.
// Each screen's handler is declared with its screen: main_menu.h,
// game_turn.h, high_scores.h.
void GameFrame(sGameContext* context);
