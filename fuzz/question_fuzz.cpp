// Any bytes as a category's "question.txt": LoadQuestions parses them, then
// every question is drawn and prepared as a turn shows it, pictures
// included. A bad line or a picture that cannot be had must end in a fatal
// error, never a stray access; what loads must be a question the game can
// show.
//
// The harness works in a folder of its own: "question.txt" (the input) and
// "loose.pcx" lie on disk, "pic.pcx" (128 x 128) and "small.pcx" (2 x 1) in
// an archive that is current while the questions load and are prepared.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "diag/log.h"
#include "files/archive.h"
#include "files/archive_write.h"
#include "files/pack.h"
#include "fuzz_support.h"
#include "game/category.h"
#include "game/game_random.h"
#include "game/questions.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Draws prepared per input: enough to go round a small pool twice.
constexpr int maxDraws = 24;

// An 8-bit PCX of one colour.
Bytes PcxBytes(int width, int height, uint8_t index)
{
    Bytes bytes(128, 0);
    bytes[0] = 10;
    bytes[1] = 5;
    bytes[2] = 1;
    bytes[3] = 8;
    bytes[8] = uint8_t(width - 1);
    bytes[9] = uint8_t((width - 1) >> 8);
    bytes[10] = uint8_t(height - 1);
    bytes[11] = uint8_t((height - 1) >> 8);
    bytes[65] = 1;
    for (size_t left = size_t(width) * height; left > 0;) {
        const size_t run = left < 63 ? left : 63;
        bytes.push_back(uint8_t(0xC0 | run));
        bytes.push_back(index);
        left -= run;
    }
    bytes.push_back(12);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) bytes.push_back(uint8_t(i * (c + 1)));
    return bytes;
}

void WriteBytes(const char* name, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(name, "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) std::abort();
}

sLibSource Entry(const String& name, const Bytes& bytes)
{
    return {name, VD_Pack(bytes), uint32_t(bytes.size())};
}

sDemoLib pictures;
int homeFolder = -1, workFolder = -1;

// The harness's folder is the working directory only while an input runs:
// the fuzzer's own paths may be relative to the one it was started in.
struct InWorkFolder {
    InWorkFolder()
    {
        if (fchdir(workFolder) != 0) std::abort();
    }
    ~InWorkFolder()
    {
        if (fchdir(homeFolder) != 0) std::abort();
    }
};

void Start()
{
    FuzzInstallFatalHook();
    LogInit();
    namespace fs = std::filesystem;
    static const fs::path folder = fs::temp_directory_path() / ("zub_question_fuzz_" + std::to_string(getpid()));
    fs::create_directories(folder);
    homeFolder = open(".", O_RDONLY | O_DIRECTORY);
    workFolder = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (homeFolder < 0 || workFolder < 0) std::abort();
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    });
    InWorkFolder inFolder;

    const Bytes loose = PcxBytes(questionPictureSize, questionPictureSize, 3);
    WriteBytes("loose.pcx", loose.data(), loose.size());
    const std::vector<sLibSource> entries = {Entry("pic.pcx", PcxBytes(questionPictureSize, questionPictureSize, 7)),
                                             Entry("small.pcx", PcxBytes(2, 1, 9))};
    const Bytes archive = VD_BuildLib(entries);
    WriteBytes("pictures.zub", archive.data(), archive.size());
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
        if (end == String::npos || end - 3 > maxPictureNameLength) std::abort();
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
    InWorkFolder inFolder;
    WriteBytes("question.txt", data, size);

    sCategory category;
    category.archive = &pictures;
    category.hiddenMode = size % 2 == 1;
    category.gameInfoPicture.assign(size_t(questionPictureSize) * questionPictureSize, 0);
    category.questionPicture.assign(size_t(questionPictureSize) * questionPictureSize, 0);
    currentArchive = &pictures;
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
