#pragma once

#include <SDL.h>

#include "platform/platform.h"

// The virtual-key code of a key, by its position; 0 for keys without one.
int SdlScancodeToVirtualKey(SDL_Scancode code);

// The virtual-key code of a key press: a key that prints a letter in the
// active layout gives that letter, every other key its code by position
// (digits included). A letter position whose key prints punctuation in this
// layout (',' in place of M) gives the code of that punctuation.
int SdlKeyToVirtualKey(SDL_Scancode code, SDL_Keycode sym);
