#include "game/question_pool.h"

#include <algorithm>

#include "base/demo_sys.h"
#include "game/category.h"
#include "game/game_random.h"
#include "game/screen_picture.h"

namespace {

// Where a scan of the pool begins; hidden mode deals in file order but takes
// the number all the same.
int ScanStart(const sCategory* category)
{
    const int r = GameRandom();
    return category->hiddenMode ? 0 : r % category->questionCount;
}

// The first unused question from start on, wrapping once; -1 when all are used.
int FirstUnused(const sCategory* category, int start)
{
    const int count = category->questionCount;
    for (int i = 0; i < count; ++i) {
        const int index = (start + i) % count;
        if (!category->questions[index].used) return index;
    }
    return -1;
}

} // namespace

sQuestion DrawQuestion(sCategory* category)
{
    if (category->questionCount <= 0)
        DemoFatalError("The category %s holds no question", category->name.c_str());
    int found = FirstUnused(category, ScanStart(category));
    if (found < 0) {
        for (sQuestion& question : category->questions) question.used = false;
        found = ScanStart(category);
    }
    category->questions[found].used = true;
    return category->questions[found];
}

void PrepareQuestionPicture(sCategory* category, const sQuestion& question, sRetrivedQuestion* shown)
{
    shown->text = question.text;
    shown->picture = category->gameInfoPicture.data();
    if (!IsPictureQuestion(question.text)) return;
    // The loader checked the reference; a question made elsewhere may not have.
    if (CheckPictureReference(question.text))
        DemoFatalError("%s: %s", rejectedQuestionMessage, question.text.c_str());
    LoadScreenPicture(QuestionPictureName(question.text), category->questionPicture.data(), questionPictureSize,
                      questionPictureSize);
    shown->picture = category->questionPicture.data();
    shown->text = QuestionShownText(question.text);
}

sRetrivedQuestion PrepareQuestion(sCategory* category)
{
    const sQuestion question = DrawQuestion(category);
    sRetrivedQuestion shown;
    PrepareQuestionPicture(category, question, &shown);

    shown.answerCount = std::min(question.answerCount, shownAnswers);
    bool taken[maxAnswers] = {};
    shown.correctSlot = GameRandom() % shown.answerCount;
    taken[question.correctAnswer] = true;
    shown.answers[shown.correctSlot] = question.answers[question.correctAnswer];
    for (int slot = 0; slot < shown.answerCount; ++slot) {
        if (slot == shown.correctSlot) continue;
        int j = GameRandom() % question.answerCount;
        while (taken[j]) j = (j + 1) % question.answerCount;
        taken[j] = true;
        shown.answers[slot] = question.answers[j];
    }
    return shown;
}
