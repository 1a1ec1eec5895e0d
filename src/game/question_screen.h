// The question screen: the question's text, its answers and its picture
// over the game's background.
#pragma once

#include <vector>

#include "game/question_pool.h"
#include "gfx/pixels.h"

// Prints the question on screen and its answers, numbered from 1, through
// the text buffer (500 x 480), and puts its picture beside them.
void DrawQuestionScreen(Pixel* screen, const sRetrivedQuestion& question, std::vector<Pixel>* textBuffer);
