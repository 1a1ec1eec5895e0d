// Game tests run in a fresh working directory of their own, with an
// interface archive and category archives made by the test, on the null
// machine: keys go into the queue, the clock is set by hand.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/category.h"
#include "game/game_context.h"
#include "game/game_frame.h"
#include "game/game_turn.h"
#include "support/picture_files.h"
#include "support/test_support.h"

using Bytes = std::vector<uint8_t>;

// Pictures of one colour, or of any pixels (top-down 0x00RRGGBB).
Bytes JpegBytes(int width, int height, Pixel colour);
Bytes PngBytes(int width, int height, const std::vector<Pixel>& pixels);
Bytes TextBytes(const std::string& text);
// An archive file holding the named files.
Bytes ArchiveBytes(const std::vector<std::pair<std::string, Bytes>>& files);
Bytes ReadFile(const std::filesystem::path& path);

// A question line: text, the answers and the index, each closed by '|'.
std::string QuestionLine(const std::string& text, const std::vector<std::string>& answers, int correct);
// count lines "question k" with answers "k-0" ... "k-(answers-1)", right answer 0.
std::string NumberedQuestions(int count, int answers = 4);

struct CategoryFiles {
    std::string archive = "quiz.zbk";
    std::string infoText = "Quiz\n";
    std::string questions = NumberedQuestions(12);
    Pixel infoColour = 0x3080C0;
    Pixel gameInfoColour = 0x80C030;
    std::vector<std::pair<std::string, Bytes>> extra;   // more files in the archive
    bool withInfoText = true;
};

// The background colours of the interface pictures.
constexpr Pixel menuColour = 0x204060, categoryColour = 0x406020, scoreColour = 0x602040,
                gameColour = 0x305070, startColour = 0x101010;

class GameTest : public ScratchFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // interface.zub with every interface file.
    void WriteInterface();
    void WriteCategory(const CategoryFiles& files = CategoryFiles());
    // Opens the interface archive, loads the font and builds the context.
    sGameContext* Start(bool hidden = false);

    void Frame() { GameFrame(context); }
    void Key(int key);
    void At(uint32_t ms);
    sGame* Game() { return context->game; }
    sCategory* Category(int i = 0) { return context->categories[i]; }
    // The mixer handle of a sample index, as the null machine records plays.
    static uintptr_t Handle(int sample);
    std::vector<uintptr_t> Played();
    // Screen line y (from the top), column x of the virtual screen.
    Pixel ScreenAt(int x, int y);
    // The same place of a screen-order 640 x 480 picture.
    static Pixel PictureAt(const std::vector<Pixel>& picture, int x, int y);
    // Menu -> new game, and the first frame of it at the given time.
    void StartGame(uint32_t ms = 1000);
    // Answers the question on screen rightly at the given time.
    void AnswerRight(uint32_t ms);
    void AnswerWrong(uint32_t ms);

    sDemoLib* interface = nullptr;
    sGameContext* context = nullptr;
};
