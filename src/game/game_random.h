// The one random source of the game: a linear congruential generator that
// starts at seed 1 and is never reseeded, so a run deals the same questions
// and answer orders for the same choices. Only question drawing and answer
// shuffling take numbers from it.
#pragma once

#include <cstdint>

extern uint32_t randomSeed;

// How many numbers GameRandom gives: 0 to 32767. A deal starts at one of
// them (modulo the pool), so in a pool larger than this the questions past
// it are reached only after those before them are used.
constexpr int gameRandomRange = 32768;

// The next number, 0 to gameRandomRange - 1.
int GameRandom();
