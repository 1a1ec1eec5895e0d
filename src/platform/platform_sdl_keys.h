#pragma once

#include <SDL.h>

#include "platform/platform.h"

// The virtual-key code of a key, by its position; 0 for keys without one.
int SdlScancodeToVirtualKey(SDL_Scancode code);
