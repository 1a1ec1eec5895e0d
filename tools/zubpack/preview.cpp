// zubpack preview ARCHIVE [-o DIR] [--interface FILE] [QUESTION...]: the
// category-choice screen and the question screens of a category, drawn by
// the game's own screen code on the null backend with the interface
// archive's backgrounds and font, as PNG files; and a contact sheet of all
// questions.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "files/archive.h"
#include "game/category.h"
#include "game/game_context.h"
#include "game/game_turn.h"
#include "game/screen_picture.h"
#include "game/main_menu.h"
#include "game/screen_layout.h"
#include "base/fatal_throw.h"
#include "gfx/font.h"
#include "image_io.h"
#include "platform/platform_files.h"
#include "shell/demo_time.h"
#include "shell/keyboard.h"
#include "zubpack.h"

namespace {

namespace fs = std::filesystem;

const char* previewUsage = "usage: zubpack preview ARCHIVE [-o DIR] [--interface FILE] [QUESTION...]";

// The contact sheet: questions at half width and height, four a row, each
// under a line with its number.
constexpr int sheetColumns = 4;
constexpr int thumbWidth = screenWidth / 2, thumbHeight = screenHeight / 2;
constexpr int sheetCellHeight = textLineHeight + thumbHeight;
// The pictures are for looking at, not for an archive: deflated.
constexpr int looseCompression = 6;

// Where an interface archive may be: next to the category archive, in the
// current folder, in the user's game folder, beside this program (where a
// Windows installation keeps it), in the installed stock folder above it,
// and in a build's play folder.
std::vector<fs::path> InterfaceCandidates(const String& archive)
{
    std::vector<fs::path> candidates;
    const fs::path parent = PlatPath(archive).parent_path();
    candidates.push_back((parent.empty() ? fs::path(".") : parent) / "interface.zub");
    candidates.push_back("interface.zub");
    const String userFolder = PlatUserGameFolder();
    if (!userFolder.empty()) candidates.push_back(PlatPath(userFolder) / "interface.zub");
    const String programFolder = PlatProgramFolder();
    if (!programFolder.empty()) {
        const fs::path bin = PlatPath(programFolder);
        candidates.push_back(bin / "interface.zub");
        candidates.push_back(bin / "../share/games/zub/interface.zub");
        candidates.push_back(bin / "../share/zub/interface.zub");
        candidates.push_back(bin / "play/interface.zub");
    }
    return candidates;
}

std::optional<fs::path> FindInterface(const String& archive)
{
    for (const fs::path& candidate : InterfaceCandidates(archive)) {
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) return candidate.lexically_normal();
    }
    return std::nullopt;
}

// A screen-order 640 x 480 screen as top-down RGB bytes.
std::vector<uint8_t> ScreenRgb(const std::vector<Pixel>& screen)
{
    std::vector<uint8_t> rgb(size_t(screenPixels) * 3);
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x) {
            const Pixel p = screen[size_t(screenHeight - 1 - y) * screenWidth + x];
            uint8_t* out = &rgb[(size_t(y) * screenWidth + x) * 3];
            out[0] = uint8_t(p >> 16), out[1] = uint8_t(p >> 8), out[2] = uint8_t(p);
        }
    return rgb;
}

// What the game shows of a question, with its answers in file order: all of
// them up to four; of more, the right one and the first three others.
sRetrivedQuestion QuestionInFileOrder(sCategory* category, const sQuestion& question)
{
    sRetrivedQuestion shown;
    {
        const sCurrentArchiveScope categoryArchive(category->archive);
        PrepareQuestionPicture(category, question, &shown);
    }
    const int othersShown = std::min(question.answerCount, shownAnswers) - 1;
    int others = 0;
    for (int i = 0; i < question.answerCount; ++i) {
        if (i == question.correctAnswer) shown.correctSlot = shown.answerCount;
        else if (others == othersShown) continue;
        else ++others;
        shown.answers[size_t(shown.answerCount++)] = question.answers[size_t(i)];
    }
    return shown;
}

struct sPreview {
    std::vector<Pixel> screen = std::vector<Pixel>(screenPixels, 0);
    sGameContext context;
    sGame game;
    sCategory* category = nullptr;
};

// The category choice as the game draws it on entering the screen.
void DrawCategoryScreen(sPreview& preview)
{
    sGameContext& context = preview.context;
    context.screen = preview.screen.data();
    context.categories[0] = preview.category;
    context.categoryCount = 1;
    context.currentCategory = 0;
    context.redraw = true;
    CategoryFrame(&context);
}

// The first frame of a question in a game: full timer bar, score 0.
void DrawQuestionFrame(sPreview& preview, const sQuestion& question)
{
    sGame& game = preview.game;
    game.question = QuestionInFileOrder(preview.category, question);
    game.startNewGame = false;
    game.questionNumber = 1;
    game.score = 0;
    game.redraw = true;
    game.questionStartTime = DemoTime();
    GameTurnFrame(&game, preview.category, 0);
}

// Half size: every pixel the mean of a 2 x 2 block.
void AddToSheet(const std::vector<uint8_t>& rgb, int cell, std::vector<uint8_t>* sheet, int sheetWidth)
{
    const int left = (cell % sheetColumns) * thumbWidth, top = (cell / sheetColumns) * sheetCellHeight + textLineHeight;
    for (int y = 0; y < thumbHeight; ++y)
        for (int x = 0; x < thumbWidth; ++x)
            for (int c = 0; c < 3; ++c) {
                const auto at = [&](int dx, int dy) {
                    return int(rgb[(size_t(2 * y + dy) * screenWidth + size_t(2 * x + dx)) * 3 + size_t(c)]);
                };
                (*sheet)[(size_t(top + y) * size_t(sheetWidth) + size_t(left + x)) * 3 + size_t(c)] =
                    uint8_t((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
            }
}

// A question's number over its cell, in the game's font.
void LabelCell(int cell, int number, std::vector<uint8_t>* sheet, int sheetWidth)
{
    std::vector<Pixel> text(size_t(thumbWidth) * textLineHeight, 0);
    DemoSetTextTarget(text.data(), thumbWidth, textLineHeight);
    DemoPrintf("%d", number);
    const int left = (cell % sheetColumns) * thumbWidth, top = (cell / sheetColumns) * sheetCellHeight;
    for (int y = 0; y < textLineHeight; ++y)
        for (int x = 0; x < thumbWidth; ++x) {
            const Pixel p = text[size_t(y) * thumbWidth + x];
            uint8_t* out = &(*sheet)[(size_t(top + y) * size_t(sheetWidth) + size_t(left + x)) * 3];
            out[0] = uint8_t(p >> 16), out[1] = uint8_t(p >> 8), out[2] = uint8_t(p);
        }
}

String Numbered(const char* format, int number)
{
    char name[32];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

} // namespace

int CommandPreview(const std::vector<String>& args)
{
    String archive, outputDir, interfaceOption;
    std::vector<int> wanted;
    for (size_t i = 0; i < args.size(); ++i) {
        const String& arg = args[i];
        if (arg == "-o" || arg == "--interface") {
            if (++i == args.size()) return Fail("preview: " + arg + " needs a name\n" + previewUsage);
            (arg == "-o" ? outputDir : interfaceOption) = args[i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Fail("preview: unknown option " + arg + "\n" + previewUsage);
        } else if (archive.empty()) {
            archive = arg;
        } else {
            char* end = nullptr;
            const long number = std::strtol(arg.c_str(), &end, 10);
            if (arg.empty() || *end || number < 1 || number > 1000000)
                return Fail("preview: '" + arg + "' is not a question number (the question's line in "
                            "question.txt, from 1)");
            wanted.push_back(int(number));
        }
    }
    if (archive.empty()) return Fail(String("preview: ") + previewUsage);
    std::error_code error;
    if (!fs::is_regular_file(PlatPath(archive), error)) return Fail("preview: " + archive + ": no such archive file");

    fs::path interface;
    if (!interfaceOption.empty()) {
        if (!fs::is_regular_file(PlatPath(interfaceOption), error))
            return Fail("preview: " + interfaceOption + ": no such interface archive");
        interface = PlatPath(interfaceOption);
    } else if (auto found = FindInterface(archive)) {
        interface = *found;
    } else {
        String searched;
        for (const fs::path& candidate : InterfaceCandidates(archive))
            searched += "\n  " + PlatPathName(candidate.lexically_normal());
        return Fail("preview: no interface archive (interface.zub, with the game's backgrounds and font) "
                    "found; name one with --interface FILE. Looked in:" + searched);
    }
    if (outputDir.empty()) outputDir = PlatPathName(PlatPath(archive).stem()) + "-preview";

    ScopedFatalHook hook;
    sPreview preview;
    // The game's loaders, in the game's order: interface, font, category.
    sDemoLib* interfaceLib = nullptr;
    if (auto fatal = FatalOf([&] {
            interfaceLib = VD_OpenLib(new sDemoLib, PlatPathName(interface));
            DemoLoadFont();
            preview.context.categoryPicture = LoadScreenPicture("cat.jpg", screenWidth, screenHeight);
            preview.game.background = LoadScreenPicture("game.jpg", screenWidth, screenHeight);
            preview.game.textBuffer.assign(size_t(gameTextWidth) * gameTextHeight, 0);
            preview.game.screen = preview.screen.data();
        }))
        return Fail("preview: the interface archive " + PlatPathName(interface) + ": " + *fatal);
    if (auto fatal = FatalOf([&] { preview.category = LoadCategory(new sCategory, archive); }))
        return Fail("preview: the game cannot load " + archive + ": " + *fatal + " (zubpack check " + archive +
                    " tells every problem)");
    VD_MakeArchiveCurrent(interfaceLib);

    const int count = preview.category->questionCount;
    for (int number : wanted)
        if (number > count)
            return Fail("preview: " + archive + " has " + std::to_string(count) + " questions; there is no " +
                        std::to_string(number));
    if (wanted.empty())
        for (int i = 1; i <= count; ++i) wanted.push_back(i);

    const fs::path out = PlatPath(outputDir);
    if (!fs::is_directory(out, error) && !fs::create_directories(out, error))
        return Fail("preview: cannot make the folder " + outputDir + ": " + error.message());
    const bool progress = ShowProgress() && wanted.size() > 20;
    int failed = 0;
    try {
        DrawCategoryScreen(preview);
        WritePngRgb(out / "category.png", screenWidth, screenHeight, ScreenRgb(preview.screen), looseCompression);

        const int rows = (int(wanted.size()) + sheetColumns - 1) / sheetColumns;
        const int sheetWidth = sheetColumns * thumbWidth;
        std::vector<uint8_t> sheet(size_t(sheetWidth) * size_t(rows * sheetCellHeight) * 3, 0);
        for (size_t k = 0; k < wanted.size(); ++k) {
            const int number = wanted[k];
            if (progress) std::fprintf(stderr, "\rzubpack: preview: question %d of %zu", int(k + 1), wanted.size());
            if (auto fatal = FatalOf([&] { DrawQuestionFrame(preview, preview.category->questions[size_t(number - 1)]); })) {
                std::fprintf(stderr, "zubpack: preview: question %d: %s\n", number, fatal->c_str());
                ++failed;
                continue;
            }
            const std::vector<uint8_t> rgb = ScreenRgb(preview.screen);
            WritePngRgb(out / Numbered("question-%03d.png", number), screenWidth, screenHeight, rgb, looseCompression);
            AddToSheet(rgb, int(k), &sheet, sheetWidth);
            LabelCell(int(k), number, &sheet, sheetWidth);
        }
        if (progress) std::fprintf(stderr, "\r%60s\r", "");
        WritePngRgb(out / "contact-sheet.png", sheetWidth, rows * sheetCellHeight, sheet, looseCompression);
    } catch (const std::exception& failure) {
        return Fail("preview: " + String(failure.what()));
    }
    std::printf("zubpack: preview: %s: category.png, %zu question %s and contact-sheet.png in %s (interface: %s)\n",
                archive.c_str(), wanted.size() - size_t(failed), wanted.size() - failed == 1 ? "picture" : "pictures",
                outputDir.c_str(), PlatPathName(interface).c_str());
    return failed ? 1 : 0;
}
