// Category output: pictures, copied texts, question pictures, the tool's
// refusals, determinism, and the project's own question files.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "content_support.h"
#include "game/question_file.h"
#include "game/screen_layout.h"
#include "gfx/font.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A line of a question file (without its line feed) read by the game's rules.
sQuestion Parse(const std::string& line) {
    sQuestion question;
    const std::optional<sQuestionFault> fault = ParseQuestionLine(line + "\n", &question);
    EXPECT_FALSE(fault) << line << ": " << DescribeQuestionFault(*fault);
    return question;
}

std::array<double, 3> MeanColour(const Picture& p) {
    std::array<double, 3> sum{};
    for (size_t i = 0; i < p.rgb.size(); ++i) sum[i % 3] += p.rgb[i];
    for (double& s : sum) s /= double(p.width) * p.height;
    return sum;
}

TEST(CategoryOutput, EachCategoryGetsItsPicturesTextsAndQuestionPictures) {
    const fs::path& out = TestOutput();
    for (const char* folder : {"alpha", "beta"}) {
        SCOPED_TRACE(folder);
        Picture info = LoadPicture(out / folder / "info.jpg");
        EXPECT_EQ(info.width, 500);
        EXPECT_EQ(info.height, 100);
        Picture emblem = LoadPicture(out / folder / "gameinfo.jpg");
        EXPECT_EQ(emblem.width, 128);
        EXPECT_EQ(emblem.height, 128);
        for (const char* text : {"info.txt", "question.txt"})
            EXPECT_EQ(ReadBytes(out / folder / text), ReadBytes(TestContent() / folder / text)) << text;
    }
    Picture flag = LoadPicture(out / "alpha" / "flag_jp.png");
    EXPECT_EQ(flag.width, 128);
    EXPECT_EQ(flag.height, 128);
    EXPECT_EQ(ListFiles(out / "alpha").size(), 5u);
    EXPECT_EQ(ListFiles(out / "beta").size(), 4u);
    EXPECT_FALSE(fs::exists(out / "not a category"));
}

TEST(CategoryOutput, CategoriesHaveTheirOwnColours) {
    auto a = MeanColour(LoadPicture(TestOutput() / "alpha" / "info.jpg"));
    auto b = MeanColour(LoadPicture(TestOutput() / "beta" / "info.jpg"));
    double distance = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    EXPECT_GT(distance, 8.0);
}

TEST(CategoryOutput, TwoRunsWriteTheSameBytes) {
    fs::path second = ScratchFolder("second");
    ToolRun run = RunZubassets(second, TestContent());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<fs::path> files = ListFiles(TestOutput());
    ASSERT_EQ(files, ListFiles(second));
    EXPECT_GE(files.size(), 14u + 9u);
    for (const fs::path& f : files) EXPECT_EQ(ReadBytes(TestOutput() / f), ReadBytes(second / f)) << f;
}

TEST(CategoryOutput, APictureLyingInTheFolderIsCopied) {
    fs::path content = ScratchFolder("own_picture");
    fs::create_directories(content / "own");
    WriteBytes(content / "own" / "info.txt", "Own Pictures\n");
    WriteBytes(content / "own" / "question.txt", "[..mine.png]What is this?|2|A cursor|A cat|0|\n");
    const std::string picture = ReadBytes(TestOutput() / "interface" / "cursor.png");
    WriteBytes(content / "own" / "mine.png", picture);
    fs::path out = ScratchFolder("own_picture_out");
    ToolRun run = RunZubassets(out, content);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadBytes(out / "own" / "mine.png"), picture);
}

struct Refusal {
    const char* questions;
    const char* message;
};

TEST(CategoryOutput, QuestionFilesTheGameWouldStopOnAreRefused) {
    const Refusal cases[] = {
        {"No bars at all\n", "question.txt:1: could not process the question: the question text"},
        {"Fine?|2|a|b|0|\nCount?|9|a|b|0|\n", "question.txt:2: Goddam"},
        {"Short?|3|a|b|\n", "answer 3 (field 5) is not closed"},
        {"Index?|2|a|b|5|\n", "the right-answer index 5 is outside the answers"},
        {"Fine?|2|a|b|0|\n\nAfter a blank line?|2|a|b|0|\n", "question.txt:2: could not process the question: the line is empty"},
        {"[xxno_such_picture.png]What?|2|a|b|0|\n", "no_such_picture.png"},
        {"[xx../escape.png]What?|2|a|b|0|\n", "not a plain file name"},
        {"[xxunclosed.png What?|2|a|b|0|\n", "picture reference"},
        {"", "holds no question"},
        // Picture names of a drawn kind that its writer does not know: a star
        // the figure lacks, a note that is none, notes beyond two octaves, a
        // colour that is not hex.
        {"[xxsky_orion_vega.png]What?|2|a|b|0|\n", "sky_orion_vega.png"},
        {"[xxkeys_c-h.png]What?|2|a|b|0|\n", "keys_c-h.png"},
        {"[xxkeys_c-c-c.png]What?|2|a|b|0|\n", "keys_c-c-c.png"},
        {"[xxpix_hex_ffa50g.png]What?|2|a|b|0|\n", "pix_hex_ffa50g.png"},
    };
    for (const Refusal& r : cases) {
        SCOPED_TRACE(r.questions);
        fs::path content = ScratchFolder("refused");
        fs::create_directories(content / "bad");
        WriteBytes(content / "bad" / "info.txt", "Bad\n");
        WriteBytes(content / "bad" / "question.txt", r.questions);
        ToolRun run = RunZubassets(ScratchFolder("refused_out"), content);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(r.message), std::string::npos) << run.output;
    }
}

// ---- The project's own content ----------------------------------------------

std::vector<fs::path> StockCategories() {
    std::vector<fs::path> folders;
    for (const auto& e : fs::directory_iterator(StockContent()))
        if (e.is_directory() && fs::exists(e.path() / "info.txt")) folders.push_back(e.path());
    std::sort(folders.begin(), folders.end());
    return folders;
}

// The width of a text on one line, as the game's printer lays it out.
int TextWidth(const std::string& text) {
    DemoFillGlyphTable();
    return DemoMeasureText(text, INT_MAX).endX;
}

bool Printable(char c) {
    DemoFillGlyphTable();
    return c == ' ' || glyphTable[static_cast<unsigned char>(c)].Width() > 0;
}

TEST(StockContent, EveryCategoryIsGeneratedWithItsQuestionPictures) {
    const fs::path& out = StockOutput();
    ASSERT_FALSE(StockCategories().empty());
    for (const fs::path& folder : StockCategories()) {
        const std::string name = folder.filename().string();
        SCOPED_TRACE(name);
        Picture info = LoadPicture(out / name / "info.jpg");
        EXPECT_EQ(info.width * 1000 + info.height, 500 * 1000 + 100);
        Picture emblem = LoadPicture(out / name / "gameinfo.jpg");
        EXPECT_EQ(emblem.width * 1000 + emblem.height, 128 * 1000 + 128);
        for (const std::string& line : Lines(ReadBytes(folder / "question.txt"))) {
            if (line.empty() || line[0] != '[') continue;
            ASSERT_NE(PictureReferenceEnd(line), std::string::npos) << line;
            fs::path picture = out / name / QuestionPictureName(line);
            ASSERT_TRUE(fs::exists(picture)) << picture;
            Picture p = LoadPicture(picture);
            EXPECT_EQ(p.width * 1000 + p.height, 128 * 1000 + 128) << picture;
        }
    }
}

TEST(StockContent, QuestionsLoadAndPrintWithinTheirBoxes) {
    for (const fs::path& folder : StockCategories()) {
        const std::string name = folder.filename().string();
        const std::vector<std::string> lines = Lines(ReadBytes(folder / "question.txt"));
        EXPECT_GE(lines.size(), 11u) << name << ": a game draws eleven questions";
        for (size_t n = 0; n < lines.size(); ++n) {
            SCOPED_TRACE(name + "/question.txt line " + std::to_string(n + 1));
            std::string line = lines[n];
            if (!line.empty() && line.back() == '\r') line.pop_back();
            sQuestion question;
            const std::optional<sQuestionFault> fault = ParseQuestionLine(line + "\n", &question);
            ASSERT_FALSE(fault) << DescribeQuestionFault(*fault);
            const std::string text = QuestionShownText(question.text);
            EXPECT_FALSE(text.empty());
            EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return Printable(c) || c == '/'; })) << text;
            EXPECT_LE(DemoMeasureText(text, questionTextBox.width).lines, questionTextLines)
                << text;
            // The printer breaks wherever a line runs out, even inside a word:
            // every line between '/' breaks must fit the box's width.
            for (size_t start = 0; start <= text.size();) {
                size_t end = std::min(text.find('/', start), text.size());
                EXPECT_LE(TextWidth(text.substr(start, end - start)), questionTextBox.width)
                    << "a word is split: " << text;
                start = end + 1;
            }
            std::set<std::string> distinct;
            for (int i = 0; i < question.answerCount; ++i) {
                const std::string& a = question.answers[i];
                EXPECT_FALSE(a.empty());
                EXPECT_TRUE(std::all_of(a.begin(), a.end(), Printable)) << a;
                EXPECT_LE(TextWidth(a), answersBox.width - answerTextX) << a;
                EXPECT_TRUE(distinct.insert(a).second) << "answer given twice: " << a;
            }
        }
    }
}

TEST(StockContent, FlagsAskAboutThirtyOrMoreDifferentFlags) {
    const fs::path folder = StockContent() / "flags";
    EXPECT_EQ(ReadBytes(folder / "info.txt"), "Flags of the World\n");
    std::set<std::string> pictures, countries;
    for (const std::string& line : Lines(ReadBytes(folder / "question.txt"))) {
        ASSERT_EQ(line.rfind("[fl", 0), 0u) << "every flag question shows its flag: " << line;
        const sQuestion question = Parse(line);
        ASSERT_GE(question.answerCount, 4);
        pictures.insert(QuestionPictureName(question.text));
        countries.insert(question.answers[question.correctAnswer]);
    }
    EXPECT_GE(pictures.size(), 30u);
    EXPECT_EQ(countries.size(), pictures.size()) << "two flags with the same right answer";
}

// A question as a player meets it: its picture (or none) and its text.
std::pair<std::string, std::string> Asked(const std::string& line) {
    const sQuestion question = Parse(line);
    const std::string picture = IsPictureQuestion(question.text) ? QuestionPictureName(question.text) : "";
    return {picture, QuestionShownText(question.text)};
}

TEST(StockContent, NoQuestionIsAskedTwice) {
    std::set<std::pair<std::string, std::string>> seen;
    for (const fs::path& folder : StockCategories())
        for (const std::string& line : Lines(ReadBytes(folder / "question.txt")))
            EXPECT_TRUE(seen.insert(Asked(line)).second) << folder.filename().string() << ": " << line;
}

TEST(StockContent, PictureQuestionsComeInSeveralKinds) {
    std::map<std::string, int> kinds;  // picture name prefix: questions
    int pictureQuestions = 0;
    for (const fs::path& folder : StockCategories())
        for (const std::string& line : Lines(ReadBytes(folder / "question.txt"))) {
            const std::string picture = Asked(line).first;
            if (picture.empty()) continue;
            ++pictureQuestions;
            ++kinds[picture.substr(0, picture.find('_') + 1)];
        }
    EXPECT_GE(pictureQuestions, 200);
    EXPECT_GE(kinds.size(), 4u);
    for (const char* kind : {"flag_", "sky_", "wave_", "keys_", "pix_"}) EXPECT_GE(kinds[kind], 10) << kind;
}

struct CategoryShare {
    const char* folder;
    const char* name;
    std::vector<const char*> kinds;  // prefixes of its drawn pictures
    int pictureQuestions;            // of those kinds, at least
};

TEST(StockContent, TheNewerCategoriesHoldAHundredQuestionsAndTheirPictures) {
    const CategoryShare shares[] = {
        {"space", "Space and Astronomy\n", {"sky_"}, 40},
        {"pixels", "Pixels and Colours\n", {"pix_"}, 40},
        {"music", "Music\n", {"wave_", "keys_"}, 30},
    };
    for (const CategoryShare& c : shares) {
        SCOPED_TRACE(c.folder);
        const fs::path folder = StockContent() / c.folder;
        EXPECT_EQ(ReadBytes(folder / "info.txt"), c.name);
        const std::vector<std::string> lines = Lines(ReadBytes(folder / "question.txt"));
        EXPECT_GE(lines.size(), 100u);
        int pictured = 0;
        for (const std::string& line : lines) {
            const std::string picture = Asked(line).first;
            for (const char* kind : c.kinds) pictured += picture.rfind(kind, 0) == 0;
        }
        EXPECT_GE(pictured, c.pictureQuestions);
    }
}

}  // namespace
