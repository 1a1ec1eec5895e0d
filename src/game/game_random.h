// The one random source of the game: a linear congruential generator that
// starts at seed 1 and is never reseeded, so a run deals the same questions
// and answer orders for the same choices. Only question drawing and answer
// shuffling take numbers from it.
#pragma once

#include <cstdint>

extern uint32_t randomSeed;

// The next number, 0 to 32767.
int GameRandom();
