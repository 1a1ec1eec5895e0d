#include "game/game_random.h"

uint32_t randomSeed = 1;

int GameRandom()
{
    randomSeed = randomSeed * 1103515245u + 12345u;
    return static_cast<int>((randomSeed >> 16) & (gameRandomRange - 1));
}
