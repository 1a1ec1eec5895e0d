// The question pool of a category: a turn draws a question without repeats
// until the pool is used up and shows at most four of its answers, shuffled.
#pragma once

#include <array>
#include <cstdint>

#include "game/question_file.h"
#include "gfx/pixels.h"

struct sCategory;

// The most answers a turn shows, each answered by its key from '1' on.
constexpr int shownAnswers = 4;

// What one turn shows.
struct sRetrivedQuestion {
    String text;                  // without the picture reference
    int32_t answerCount = 0;      // at most 4
    std::array<String, shownAnswers> answers;
    int32_t correctSlot = 0;
    const Pixel* picture = nullptr;   // 128 x 128, screen order, borrowed from the category
};

// The next question of the pool, marked used.
sQuestion DrawQuestion(sCategory* category);
// The text a turn shows of a question and the picture beside it: for a
// picture question its picture, loaded into the category's questionPicture
// from the current archive.
void PrepareQuestionPicture(sCategory* category, const sQuestion& question, sRetrivedQuestion* shown);
// Draws a question and shuffles what the turn shows; a picture question
// loads its picture into the category's questionPicture.
sRetrivedQuestion PrepareQuestion(sCategory* category);
