// zubpack new DIR "Category name": a category folder ready to pack, with
// example questions and the two category pictures drawn by the stock art's
// own code with the name lettered on them.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "category_art.h"
#include "check.h"
#include "game/screen_layout.h"
#include "game_text.h"
#include "gfx/font.h"
#include "platform/platform_files.h"
#include "zubpack.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* examplePicture = "star.png";

// The folder's own name, which themes the pictures as the stock folders' do.
String ThemeName(const fs::path& folder)
{
    fs::path name = folder.filename();
    if (name.empty() || name == "." || name == "..") name = fs::absolute(folder).lexically_normal().filename();
    if (name.empty()) name = fs::absolute(folder).lexically_normal().parent_path().filename();
    return PlatPathName(name);
}

void WriteText(const fs::path& path, const String& text)
{
    String error;
    if (!WriteWholeFile(PlatPathName(path), std::vector<uint8_t>(text.begin(), text.end()), &error))
        throw std::runtime_error(error);
}

// What the high-score screens will make of the name, which they print with
// the game's font on one line.
void WarnAboutName(const String& name)
{
    String missing;
    CollectGlyphless(name, &missing);
    if (!missing.empty())
        std::printf("zubpack: new: warning: the font has no glyph for %s of the name, which the high-score "
                    "screens print as nothing (the pictures show them)\n",
                    NameCharacters(missing).c_str());
    if (DemoMeasureText(name, centredTextWidth).lines > 1)
        std::printf("zubpack: new: warning: the name is wider than the %d pixels of the high-score screens' "
                    "line\n", centredTextWidth);
}

} // namespace

String ExampleQuestions()
{
    DemoFillGlyphTable();
    const sQuestionSource examples[] = {
        {"Which planet is the largest in our solar system?", {"Jupiter", "Saturn", "Earth", "Mars"}, 0, ""},
        {"What shape is this?", {"A circle", "A star", "A square"}, 1, examplePicture},
        {"How many legs does a spider have?", {"Six", "Eight", "Ten"}, 1, ""},
    };
    String text;
    for (const sQuestionSource& example : examples) {
        String line;
        if (ComposeQuestionLine(example, &line)) continue;   // the tests see that all three are there
        text += line;
    }
    return text;
}

int CommandNew(const std::vector<String>& args)
{
    if (args.size() != 2) return Fail("new: usage: zubpack new DIR \"Category name\"");
    const fs::path folder = PlatPath(args[0]);
    const String& folderName = args[0];
    const String& name = args[1];
    if (name.empty()) return Fail("new: the category name is empty");
    if (name.find_first_of("\r\n") != String::npos) return Fail("new: the category name must be one line");

    std::error_code error;
    const bool existed = fs::exists(folder, error);
    if (existed && !fs::is_directory(folder, error)) return Fail("new: " + folderName + " exists and is not a folder");
    if (existed && !fs::is_empty(folder, error))
        return Fail("new: " + folderName + " exists and is not empty; zubpack new makes a new category "
                    "folder: name one that does not exist yet");
    if (!existed && !fs::create_directories(folder, error))
        return Fail("new: cannot make the folder " + folderName + ": " + error.message());

    DemoFillGlyphTable();
    const String theme = ThemeName(folder);
    const std::vector<String> made = {"info.txt", "question.txt", "info.jpg", "gameinfo.jpg", examplePicture};
    try {
        GenerateCategoryArt(folder, theme, name);
        GenerateStarPicture(folder, theme, examplePicture);
        WriteText(folder / "info.txt", name + "\n");
        WriteText(folder / "question.txt", ExampleQuestions());
    } catch (const std::exception& failure) {
        // Leave nothing half made behind: the folder held nothing before.
        for (const String& file : made) fs::remove(folder / file, error);
        if (!existed) fs::remove(folder, error);
        return Fail("new: " + String(failure.what()));
    }
    WarnAboutName(name);
    const String shownFolder = PlatShownName(folderName);
    const String shownQuestions = PlatShownName(PlatPathName(PlatPath(folderName) / "question.txt"));
    std::printf("zubpack: new: made %s for \"%s\": info.txt, question.txt with 3 example questions, info.jpg, "
                "gameinfo.jpg and %s\n"
                "Next: write your questions into %s, or import them with\n"
                "  zubpack import QUESTIONS.csv -o %s\n"
                "then pack the category with\n"
                "  zubpack create %s.zbk %s\n",
                shownFolder.c_str(), name.c_str(), examplePicture, shownQuestions.c_str(), shownQuestions.c_str(),
                theme.c_str(), shownFolder.c_str());
    return 0;
}
