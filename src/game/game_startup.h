// The game's start screen: opens the interface archive, loads the font,
// shows "Loading...", builds the game context and waits for Enter.
#pragma once

#include "files/archive.h"

struct sGameContext;

extern sDemoLib* interfaceArchive;
extern sGameContext* gameContext;

// Opens the interface archive, loads the font, shows "Loading..." on the
// start picture, builds the game context and puts the prompt on screen.
void GameLoad();
// Empties the key queue and pumps until Enter, then empties it again.
void GameWaitForEnter();
// Both, in that order.
void GameStartup();
