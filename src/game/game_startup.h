// The game's start screen: opens the interface archive, loads the font,
// shows "Loading...", builds the game context and waits for Enter.
#pragma once

#include "files/archive.h"

struct sGameContext;

extern sDemoLib* interfaceArchive;
extern sGameContext* gameContext;

void GameStartup();
