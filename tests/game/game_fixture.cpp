#include "game_fixture.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>

#include "base/demo_sys.h"
#include "diag/log.h"
#include "files/archive_write.h"
#include "files/pack.h"
#include "game/game_random.h"
#include "gfx/font.h"
#include "platform/platform_files.h"
#include "platform/platform_null.h"
#include "shell/demo_init.h"
#include "shell/keyboard.h"
#include "sound/sound.h"
#include "video/video.h"

namespace fs = std::filesystem;

namespace {
Rgb RgbOf(Pixel p) { return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)}; }
}

Bytes JpegBytes(int width, int height, Pixel colour)
{
    static std::map<std::tuple<int, int, Pixel>, Bytes> made;
    Bytes& bytes = made[{width, height, colour}];
    if (bytes.empty()) bytes = JpegBytes(width, height, Solid(width, height, RgbOf(colour)), 100);
    return bytes;
}

Bytes PngBytes(int width, int height, const std::vector<Pixel>& pixels)
{
    std::vector<Rgb> rgb;
    rgb.reserve(pixels.size());
    for (Pixel p : pixels) rgb.push_back(RgbOf(p));
    return RgbPng(width, height, rgb);
}

Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes ArchiveBytes(const std::vector<std::pair<std::string, Bytes>>& files)
{
    std::vector<sLibSource> entries;
    for (const auto& [name, bytes] : files) entries.push_back({name, VD_Pack(bytes), uint32_t(bytes.size())});
    return VD_BuildLib(entries);
}

Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string QuestionLine(const std::string& text, const std::vector<std::string>& answers, int correct)
{
    std::string line = text + "|" + std::to_string(answers.size()) + "|";
    for (const std::string& answer : answers) line += answer + "|";
    return line + std::to_string(correct) + "|\n";
}

std::string NumberedQuestions(int count, int answers)
{
    std::string text;
    for (int k = 0; k < count; ++k) {
        std::vector<std::string> list;
        for (int a = 0; a < answers; ++a) list.push_back(std::to_string(k) + "-" + std::to_string(a));
        text += QuestionLine("question " + std::to_string(k), list, 0);
    }
    return text;
}

// The cursor: a black (transparent) frame, a pure red pixel at its top-left
// inside the frame, the rest white.
std::vector<Pixel> CursorPixels()
{
    std::vector<Pixel> pixels(38 * 38, 0xFFFFFF);
    for (int i = 0; i < 38; ++i) pixels[i] = pixels[37 * 38 + i] = pixels[i * 38] = pixels[i * 38 + 37] = 0;
    pixels[1 * 38 + 1] = 0xFF0000;
    return pixels;
}

void GameTest::SetUp()
{
    ScratchFolderTest::SetUp();
    randomSeed = 1;
    rankFileWrite = [](const void* data, size_t size, FILE* file) { return std::fwrite(data, 1, size, file); };
    rankFileSync = PlatFlushToDisk;
    StartFramework();
}

void GameTest::TearDown()
{
    if (context) {
        for (int i = 0; i < context->categoryCount; ++i) delete context->categories[i];
        delete context->game;
        delete context;
        context = nullptr;
    }
    ScratchFolderTest::TearDown();
}

void GameTest::WriteInterface()
{
    static const Bytes archive = ArchiveBytes({
        {"start.jpg", JpegBytes(640, 480, startColour)},
        {"font.jpg", JpegBytes(320, 200, 0xFFFFFF)},
        {"main.jpg", JpegBytes(640, 480, menuColour)},
        {"cursor.png", PngBytes(38, 38, CursorPixels())},
        {"high.jpg", JpegBytes(640, 480, scoreColour)},
        {"cat.jpg", JpegBytes(640, 480, categoryColour)},
        {"game.jpg", JpegBytes(640, 480, gameColour)},
        {"main.xm", TextBytes("module")},
        {"move.wav", TextBytes("move")},
        {"select.wav", TextBytes("select")},
        {"msgtype.wav", TextBytes("type")},
        {"msgback.wav", TextBytes("back")},
        {"correct.wav", TextBytes("correct")},
        {"wrong.wav", TextBytes("wrong")},
    });
    WriteFile("interface.zub", archive);
}

void GameTest::WriteCategory(const CategoryFiles& files)
{
    std::vector<std::pair<std::string, Bytes>> entries = {
        {"info.jpg", JpegBytes(500, 100, files.infoColour)},
        {"gameinfo.jpg", JpegBytes(128, 128, files.gameInfoColour)},
        {"question.txt", TextBytes(files.questions)},
    };
    if (files.withInfoText) entries.push_back({"info.txt", TextBytes(files.infoText)});
    entries.insert(entries.end(), files.extra.begin(), files.extra.end());
    WriteFile(files.archive, ArchiveBytes(entries));
}

sGameContext* GameTest::Start(bool hidden)
{
    interface = VD_OpenLib(new sDemoLib, "interface.zub");
    DemoLoadFont();
    context = InitGameContext(new sGameContext, demoVideo.vscreen, interface, hidden);
    return context;
}

void GameTest::Key(int key) { DemoPushKey(key); }
void GameTest::At(uint32_t ms) { nullPlatform.ticks = ms; }

uintptr_t GameTest::Handle(int sample) { return samples[sample]; }

std::vector<uintptr_t> GameTest::Played()
{
    std::vector<uintptr_t> played = nullPlatform.playedSamples;
    nullPlatform.playedSamples.clear();
    return played;
}

Pixel GameTest::ScreenAt(int x, int y) { return demoVideo.vscreen[size_t(479 - y) * 640 + x]; }

Pixel GameTest::PictureAt(const std::vector<Pixel>& picture, int x, int y)
{
    return picture[size_t(479 - y) * 640 + x];
}

std::pair<int, int> GameTest::MarkedColumns(int y)
{
    int left = 640, right = -1;
    for (int line = y; line < y + 25; ++line)
        for (int x = 0; x < 640; ++x)
            if (ScreenAt(x, line) == 0xFFFFFF) left = std::min(left, x), right = std::max(right, x);
    return {left, right};
}

bool GameTest::Marked(int x0, int y0, int w)
{
    for (int y = y0; y < y0 + 25; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (ScreenAt(x, y) == 0xFFFFFF) return true;
    return false;
}

void GameTest::StartGame(uint32_t ms)
{
    At(ms);
    context->menuItem = 0;
    Key(VK_RETURN);
    Frame();   // the menu takes Enter
    Frame();   // the game's first frame: question 1
}

void GameTest::AnswerRight(uint32_t ms)
{
    At(ms);
    Key('1' + Game()->question.correctSlot);
    Frame();
}

void GameTest::AnswerWrong(uint32_t ms)
{
    At(ms);
    Key('1' + (Game()->question.correctSlot + 1) % Game()->question.answerCount);
    Frame();
}
