// The whole game, played frame by frame on the null machine: the stock
// interface archive and two small categories (one of picture questions),
// the input a script of frames. After every frame the harness checks what a
// player may rely on and aborts when something breaks:
// - the score is at most 5 for each question answered, and at most 50;
// - a game that has asked ten questions reaches the score screen on the
//   next frame, and no eleventh question is ever shown;
// - leaving the score screen, the category's table is the one it showed
//   with the new entry put where it belongs, in order of score, and every
//   category's rank file on disk holds exactly its table in memory;
// - the screen state is one of the six, the menu item and the category
//   index are in range, the typed name fits its limit;
// - no fatal error is raised (the content is sound, so any is a fault).
//
// The script: byte 0 sets the clock at the start (0, or just before it wraps
// round); then two bytes a frame, the milliseconds the clock moves on (0 to
// 127 in steps of 8 ms, 128 to 255 in steps of 100 ms from 0) and the key
// the window procedure receives before the frame (an index into `keys`:
// none, the right or a wrong answer of the question on screen, or one of the
// keys the game reads). Quitting from the menu ends the script. With
// ZUB_GAME_FUZZ_TRACE set, every frame's outcome is printed.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sanitizer/lsan_interface.h>

#include "base/demo_sys.h"
#include "diag/log.h"
#include "files/archive.h"
#include "fuzz_support.h"
#include "game/category.h"
#include "game/game_context.h"
#include "game/game_frame.h"
#include "game/game_random.h"
#include "game/game_turn.h"
#include "game/high_scores.h"
#include "game/main_menu.h"
#include "game/rank_file.h"
#include "gfx/font.h"
#include "platform/platform_null.h"
#include "shell/demo_init.h"
#include "shell/keyboard.h"
#include "shell/message_pump.h"
#include "video/video.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr int maxFrames = 512;
constexpr int maxScore = 5 * questionsPerGame;
constexpr int categoryCount = 2;

// Script key codes beyond the key range: answers chosen by the harness.
constexpr int noKey = -1, rightAnswer = -2, wrongAnswer = -3;
constexpr int keys[] = {
    noKey, rightAnswer, wrongAnswer, VK_UP, VK_DOWN, VK_RETURN, VK_ESCAPE, VK_BACK, VK_F11,
    '1', '2', '3', '4', '0', '5', '6', '7', '8', '9',
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',
    'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z',
    // Space, Page Up, End, Home, Insert, Delete type symbols; Tab and Left nothing.
    0x20, 0x21, 0x23, 0x24, 0x2D, 0x2E, 0x09, 0x25,
};
constexpr int keyCount = int(std::size(keys));

sDemoLib* interface = nullptr;
sGameContext* context = nullptr;
int frame = 0;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "game_fuzz: frame %d: %s\n", frame, what);
    std::abort();
}

[[noreturn]] void FatalIsAFinding(const char* message)
{
    std::fprintf(stderr, "game_fuzz: frame %d: fatal error: %s\n", frame, message);
    std::abort();
}

Bytes ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "game_fuzz: cannot read %s\n", path.c_str());
        std::abort();
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The stock interface archive: every interface file the stock content has,
// packed as the build packs it.
void WriteInterface()
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(ZUB_FUZZ_ASSETS) / "interface"))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<sLibSource> entries;
    for (const fs::path& file : files) entries.push_back(FuzzLibEntry(file.filename().string(), ReadWhole(file)));
    const Bytes archive = VD_BuildLib(entries);
    FuzzWriteFile("interface.zub", archive.data(), archive.size());
}

// The category pictures of the first two stock categories.
std::vector<fs::path> StockCategoryFolders()
{
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(ZUB_FUZZ_ASSETS))
        if (fs::is_regular_file(entry.path() / "info.jpg") && fs::is_regular_file(entry.path() / "gameinfo.jpg"))
            folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    if (folders.size() < categoryCount) Fail("the stock content has fewer than two categories");
    folders.resize(categoryCount);
    return folders;
}

std::string Question(const std::string& text, const std::vector<std::string>& answers, int correct)
{
    std::string line = text + "|" + std::to_string(answers.size()) + "|";
    for (const std::string& answer : answers) line += answer + "|";
    return line + std::to_string(correct) + "|\n";
}

// Twelve questions of two to five answers (more than four are cut to four),
// the right one anywhere; with pictures, every other one names one.
std::string Questions(bool pictures)
{
    const char* pictureNames[] = {"pic.pcx", "photo.jpg"};
    std::string text;
    for (int k = 0; k < 12; ++k) {
        std::vector<std::string> answers;
        for (int a = 0; a < 2 + k % 4; ++a) answers.push_back("answer " + std::to_string(k) + "-" + std::to_string(a));
        std::string question = "question number " + std::to_string(k);
        if (k == 5) question += " is a long one that wraps over more than one line of the screen, as some do";
        if (pictures && k % 2 == 0) question = "[xx" + std::string(pictureNames[k / 2 % 2]) + "]" + question;
        text += Question(question, answers, k % int(answers.size()));
    }
    return text;
}

// Two dots and an upper-case extension, as users' own archives come.
const char* const archiveNames[categoryCount] = {"quiz.plain.zbk", "quiz.pictures.ZBK"};

void WriteCategories()
{
    const std::vector<fs::path> stock = StockCategoryFolders();
    const char* names[categoryCount] = {"Plain questions\n", "Pictures/the second line\n"};
    for (int i = 0; i < categoryCount; ++i) {
        std::vector<sLibSource> entries = {
            FuzzLibEntry("info.jpg", ReadWhole(stock[i] / "info.jpg")),
            FuzzLibEntry("gameinfo.jpg", ReadWhole(stock[i] / "gameinfo.jpg")),
            FuzzLibEntry("info.txt", TextBytes(names[i])),
            FuzzLibEntry("question.txt", TextBytes(Questions(i == 1))),
        };
        if (i == 1) {
            entries.push_back(FuzzLibEntry("pic.pcx", FuzzPcxBytes(questionPictureSize, questionPictureSize, 7)));
            entries.push_back(FuzzLibEntry("photo.jpg", ReadWhole(stock[0] / "gameinfo.jpg")));
        }
        const Bytes archive = VD_BuildLib(entries);
        FuzzWriteFile(archiveNames[i], archive.data(), archive.size());
    }
}

void Start()
{
    // What start-up loads lives for the whole run (samples are played from
    // their buffers): not leaks.
    __lsan::ScopedDisabler startUpLivesForTheRun;
    NullReset();
    demoFatalHook = FatalIsAFinding;
    LogInit();
    FuzzMakeWorkFolder("game");
    FuzzInWorkFolder inFolder;
    WriteInterface();
    WriteCategories();
    if (!DemoInitSystem(1, 0, "", 10, "zub", "ZUB the ultimate scene game 0.1uc", nullptr, 102, false))
        Fail("the framework did not start");
    SetResolution(screenWidth, screenHeight, true);
    interface = VD_OpenLib(new sDemoLib, "interface.zub");
    DemoLoadFont();
    context = InitGameContext(new sGameContext, demoVideo.vscreen, interface, false);
    if (context->categoryCount != categoryCount) Fail("the catalogue does not hold both categories");
}

// Every input starts where the game stands after start-up, with no rank
// file on disk.
void Reset(uint32_t startTime)
{
    std::vector<fs::path> written;
    for (const fs::directory_entry& entry : fs::directory_iterator("."))
        if (entry.path().extension() == ".zbh" || entry.path().extension() == ".tmp") written.push_back(entry.path());
    for (const fs::path& path : written) fs::remove_all(path);
    for (int i = 0; i < context->categoryCount; ++i) {
        sCategory* category = context->categories[i];
        category->ranks = defaultRanks;
        for (sQuestion& question : category->questions) question.used = false;
    }
    context->screenState = ScreenMenu;
    context->menuItem = 0;
    context->currentCategory = 0;
    context->redraw = true;
    context->playerName.clear();
    sGame* game = context->game;
    game->startNewGame = false;
    game->redraw = true;
    game->questionNumber = 0;
    game->score = 0;
    randomSeed = 1;
    keyQueue = sKeyQueue();
    nullPlatform.events.clear();
    nullPlatform.playedSamples.clear();
    nullPlatform.ticks = startTime;
    demoSys.showFps = false;
    quitRequested = false;
    VD_MakeArchiveCurrent(interface);
    if (demoLog.logLength > (1u << 20)) LogClear();
}

sCategory* Current() { return context->categories[context->currentCategory]; }

int KeyFor(int scriptKey)
{
    const sRetrivedQuestion& question = context->game->question;
    if (scriptKey == rightAnswer) return '1' + question.correctSlot;
    if (scriptKey == wrongAnswer) return '1' + (question.correctSlot + 1) % std::max(question.answerCount, 1);
    return scriptKey;
}

using Table = std::array<sRank, rankCount>;

bool SameTable(const Table& a, const Table& b)
{
    for (int i = 0; i < rankCount; ++i)
        if (a[i].name != b[i].name || a[i].score != b[i].score) return false;
    return true;
}

// The table as InsertRank must leave it: the new entry above the first lower
// score, the last one gone.
Table WithEntry(Table table, const String& name, int32_t score)
{
    for (int i = 0; i < rankCount; ++i) {
        if (table[i].score < score) {
            std::move_backward(table.begin() + i, table.end() - 1, table.end());
            table[i] = sRank{name, score};
            break;
        }
    }
    return table;
}

void CheckRankFiles()
{
    for (int i = 0; i < context->categoryCount; ++i) {
        const sCategory* category = context->categories[i];
        const String& path = category->rankFileName;
        std::error_code error;
        if (fs::exists(path + ".tmp", error)) Fail("a temporary rank file was left behind");
        if (!fs::exists(path, error)) continue;
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) Fail("a rank file cannot be read");
        Table read;
        bool whole = true;
        size_t expectedSize = 0;
        for (int r = 0; r < rankCount; ++r) {
            whole = whole && ReadRankEntry(file, &read[r]);
            expectedSize += 8 + category->ranks[r].name.size();
        }
        std::fclose(file);
        if (!whole || !SameTable(read, category->ranks)) Fail("a rank file does not hold its category's table");
        if (fs::file_size(path) != expectedSize) Fail("a rank file holds more than its table");
    }
}

// What the harness remembers from one frame to the next.
struct Watch {
    int32_t state = ScreenMenu;
    bool endDue = false;           // the game asked ten questions
    Table tableShown;              // the table on the score screen
    int32_t scoreShown = 0;
};

void CheckFrame(Watch& watch, const String& nameBefore)
{
    const sGame* game = context->game;
    const int32_t state = context->screenState;
    if (state < ScreenMenu || state > ScreenScore) Fail("the screen state is none of the six");
    if (context->categoryCount != categoryCount) Fail("the catalogue changed");
    if (context->currentCategory < 0 || context->currentCategory >= context->categoryCount)
        Fail("the category index is out of range");
    if (context->menuItem < 0 || context->menuItem >= menuItemCount) Fail("the menu item is out of range");
    if (context->playerName.size() > maxPlayerName) Fail("the typed name is longer than its limit");

    if (game->score > maxScore) Fail("the score is above 50");
    if (game->score > 5 * std::max(game->questionNumber - 1, 0)) Fail("the score is above 5 a question answered");

    if (watch.endDue && state != ScreenScore) Fail("ten questions were asked and the score screen did not follow");
    watch.endDue = false;
    if (state == ScreenPlaying && !game->startNewGame) {
        // A question whose redraw is still due has not been shown yet.
        const int shown = game->redraw ? game->questionNumber - 1 : game->questionNumber;
        if (shown > questionsPerGame) Fail("an eleventh question was shown");
        watch.endDue = game->questionNumber > questionsPerGame;
    }

    if (state == ScreenScore && watch.state != ScreenScore) {
        watch.tableShown = Current()->ranks;
        watch.scoreShown = game->score;
    }
    if (watch.state == ScreenScore) {
        const bool madeTable = std::any_of(watch.tableShown.begin(), watch.tableShown.end(),
                                           [&](const sRank& rank) { return rank.score < watch.scoreShown; });
        if (state == ScreenScore) {
            if (!SameTable(Current()->ranks, watch.tableShown)) Fail("the table changed on the score screen");
        } else {
            if (state != ScreenHighScores) Fail("the score screen led elsewhere than the high-score table");
            const Table expected = madeTable ? WithEntry(watch.tableShown, nameBefore, watch.scoreShown)
                                             : watch.tableShown;
            if (!SameTable(Current()->ranks, expected)) Fail("the new entry is not where it belongs");
            for (int i = 1; i < rankCount; ++i)
                if (Current()->ranks[i].score > Current()->ranks[i - 1].score) Fail("the table is out of order");
            if (madeTable && !fs::exists(Current()->rankFileName)) Fail("the new table was not written");
            CheckRankFiles();
        }
    }
    watch.state = state;
}

} // namespace

// Start-up (packing and loading the content) happens before the first
// input, so it is not timed against it.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    FuzzInWorkFolder inFolder;
    Reset(uint32_t(0) - uint32_t(data[0]) * 1000u);

    static const bool trace = std::getenv("ZUB_GAME_FUZZ_TRACE") != nullptr;
    Watch watch;
    for (frame = 0; frame < maxFrames && 3 + 2 * size_t(frame) <= size && !quitRequested; ++frame) {
        const uint8_t step = data[1 + 2 * frame];
        nullPlatform.ticks += step < 128 ? step * 8u : (step - 128u) * 100u;
        const int key = KeyFor(keys[data[2 + 2 * frame] % keyCount]);
        if (key != noKey) DemoWindowProc(MsgKeyDown, uint32_t(key), 0);
        const String nameBefore = context->playerName;
        GameFrame(context);
        if (trace)
            std::fprintf(stderr, "frame %d: clock %u key %d: screen %d question %d score %d name \"%s\"\n", frame,
                         nullPlatform.ticks, key, context->screenState, context->game->questionNumber,
                         context->game->score, context->playerName.c_str());
        CheckFrame(watch, nameBefore);
    }
    return 0;
}
