// Any bytes as a category's "question.txt": LoadQuestions parses them, then
// every question is drawn and prepared as a turn shows it, pictures
// included. A bad line or a picture that cannot be had must end in a fatal
// error, never a stray access; what loads must be a question the game can
// show.
//
// The harness works in a folder of its own: "question.txt" (the input) and
// "loose.pcx" lie on disk, "pic.pcx" (128 x 128) and "small.pcx" (2 x 1) in
// an archive that is current while the questions load and are prepared.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "diag/log.h"
#include "files/archive.h"
#include "files/archive_write.h"
#include "fuzz_support.h"
#include "game/category.h"
#include "game/game_random.h"
#include "game/question_file.h"
#include "game/question_pool.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Draws prepared per input: enough to go round a small pool twice.
constexpr int maxDraws = 24;

sDemoLib pictures;

void Start()
{
    FuzzInstallFatalHook();
    LogInit();
    FuzzMakeWorkFolder("question");
    FuzzInWorkFolder inFolder;

    const Bytes loose = FuzzPcxBytes(questionPictureSize, questionPictureSize, 3);
    FuzzWriteFile("loose.pcx", loose.data(), loose.size());
    const std::vector<sLibSource> entries = {FuzzLibEntry("pic.pcx", FuzzPcxBytes(questionPictureSize, questionPictureSize, 7)),
                                             FuzzLibEntry("small.pcx", FuzzPcxBytes(2, 1, 9))};
    const Bytes archive = VD_BuildLib(entries);
    FuzzWriteFile("pictures.zub", archive.data(), archive.size());
    VD_OpenLib(&pictures, "pictures.zub");
}

void CheckLoaded(const sQuestion& question)
{
    if (question.answerCount < 2 || question.answerCount > maxAnswers) std::abort();
    if (question.correctAnswer < 0 || question.correctAnswer >= question.answerCount) std::abort();
    if (question.text.size() > maxFieldLength) std::abort();
    for (int i = 0; i < question.answerCount; ++i)
        if (question.answers[i].size() > maxFieldLength) std::abort();
    if (IsPictureQuestion(question.text)) {
        const size_t end = PictureReferenceEnd(question.text);
        if (end == String::npos || end - pictureNameStart > maxPictureNameLength) std::abort();
    }
}

bool IsRightAnswerOfSomeQuestion(const sCategory& category, const String& answer)
{
    for (const sQuestion& question : category.questions)
        if (question.answers[question.correctAnswer] == answer) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (Start(), true);
    (void)started;
    FuzzInWorkFolder inFolder;
    FuzzWriteFile("question.txt", data, size);

    sCategory category;
    category.archive = &pictures;
    category.hiddenMode = size % 2 == 1;
    category.gameInfoPicture.assign(size_t(questionPictureSize) * questionPictureSize, 0);
    category.questionPicture.assign(size_t(questionPictureSize) * questionPictureSize, 0);
    VD_MakeArchiveCurrent(&pictures);
    randomSeed = 1;
    try {
        LoadQuestions(&category);
    } catch (const FuzzFatal&) {
        // What was read before the bad line is still dealt below.
    }
    if (category.questionCount != int32_t(category.questions.size())) std::abort();
    for (const sQuestion& question : category.questions) CheckLoaded(question);

    const int draws = std::min(maxDraws, 2 * category.questionCount);
    for (int i = 0; i < draws; ++i) {
        try {
            const sRetrivedQuestion shown = PrepareQuestion(&category);
            if (shown.answerCount < 2 || shown.answerCount > shownAnswers) std::abort();
            if (shown.correctSlot < 0 || shown.correctSlot >= shown.answerCount) std::abort();
            if (shown.picture != category.gameInfoPicture.data() && shown.picture != category.questionPicture.data())
                std::abort();
            if (!IsRightAnswerOfSomeQuestion(category, shown.answers[shown.correctSlot])) std::abort();
        } catch (const FuzzFatal&) {
            // A picture missing, of the wrong size or damaged.
        }
    }
    if (demoLog.logLength > (1u << 20)) LogClear();
    return 0;
}
