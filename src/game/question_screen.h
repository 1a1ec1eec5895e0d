// The question screen: the question's text, its answers and its picture
// over the game's background.
#pragma once

struct sGame;

// Prints the question on screen and its answers, numbered from 1, and puts
// its picture beside them.
void DrawQuestionScreen(sGame* game);
