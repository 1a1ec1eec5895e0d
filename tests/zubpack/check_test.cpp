// zubpack check over category archives made here: each kind of problem is
// reported against its file and line, all of them in one run, and its
// verdicts on question lines are the game's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "check.h"
#include "files/archive.h"
#include "files/archive_write.h"
#include "files/pack.h"
#include "game/category.h"
#include "support/picture_files.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

// The bytes are taken as they stand, so a '\r', a letter of several bytes or a missing line end
// reaches the archive exactly as a test wrote it, with no terminating zero added.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// One colour over the whole picture, since the tests that use it care about size and format only.
// The cast to size_t comes before the multiplication, so the product is not worked out in int.
Bytes Png(int width, int height) { return RgbPng(width, height, std::vector<Rgb>(size_t(width) * height, Rgb{40, 90, 160})); }
Bytes Jpeg(int width, int height) { return JpegBytes(width, height, Solid(width, height, {160, 90, 40})); }

// The files of a category archive by name; a test changes or removes some.
using Files = std::map<std::string, Bytes>;

// Built afresh on each call and returned by value, so a test can change or erase entries without
// touching another test's files. The other tests count on this set giving no problem at all:
// whatever they find comes from their own change.
Files GoodCategory()
{
    // A question line is text|answer count|answers|right index|, with the index counted from 0: in
    // the first line index 1 picks Jupiter. The three lines end in a line feed, in carriage return
    // and line feed, and in nothing, so all three endings are covered by the clean case. The
    // second line needs car.png at 128 x 128; without it the set would no longer be free of
    // problems.
    return {
        {"info.jpg", Jpeg(500, 100)},
        {"gameinfo.jpg", Jpeg(128, 128)},
        {"info.txt", Text("Quiz Night\nwritten for the tests\n")},
        {"question.txt", Text("Which planet is largest?|4|Mars|Jupiter|Venus|Earth|1|\n"
                              "[xxcar.png]What is this?|2|A car|A boat|0|\r\n"
                              "How many legs/has a spider?|3|6|8|10|1|")},
        {"car.png", Png(128, 128)},
    };
}

void WriteArchive(const std::string& name, const Files& files)
{
    // Each entry carries its packed bytes together with the size before packing. The two have to
    // agree: ADamagedArchiveOrEntryIsAnError makes its fault by changing the size alone. Entries
    // go in sorted by name, as the map yields them.
    std::vector<sLibSource> entries;
    for (const auto& [entry, bytes] : files) entries.push_back({entry, VD_Pack(bytes), uint32_t(bytes.size())});
    WriteFile(name, VD_BuildLib(entries));
}

// Every problem on its own line in the tool's wording. Most tests stream it into a failed
// expectation to show what was found; EveryProblemIsReportedInOneRun compares it whole, which pins
// the order of the problems too.
std::string Listing(const sCheckReport& report)
{
    std::string text;
    for (const sCheckProblem& problem : report.problems) text += FormatProblem(report, problem) + "\n";
    return text;
}

class CheckTest : public PictureFolderTest {
protected:
    // Writes over the same quiz.zbk each time. GameLoads opens that name as well, so it judges the
    // files given to the latest Check, and expected messages can start with "quiz.zbk: ".
    sCheckReport Check(const Files& files)
    {
        WriteArchive("quiz.zbk", files);
        return CheckCategoryArchive("quiz.zbk");
    }
    // The archive with one more line after the good first one.
    sCheckReport CheckLine(const std::string& line, Files files = GoodCategory())
    {
        files["question.txt"] = Text("Which planet is largest?|4|Mars|Jupiter|Venus|Earth|1|\n" + line);
        return Check(files);
    }
    // What the game makes of the archive written last: true when it loads.
    bool GameLoads()
    {
        // Only FatalError counts as the game refusing the category; another exception passes
        // through and fails the test.
        try {
            LoadCategory(new sCategory, "quiz.zbk");
            // The current archive is global state, so it is reset on both ways out. Otherwise a
            // load that succeeded or stopped halfway could leave quiz.zbk current for the next
            // case.
            VD_MakeArchiveCurrent(nullptr);
            return true;
        } catch (const FatalError&) {
            VD_MakeArchiveCurrent(nullptr);
            return false;
        }
    }
};

TEST_F(CheckTest, AGoodCategoryHasNoProblem)
{
    const sCheckReport report = Check(GoodCategory());
    EXPECT_TRUE(report.problems.empty()) << Listing(report);
    EXPECT_EQ(report.questions, 3);
    EXPECT_EQ(FormatSummary(report), "quiz.zbk: 3 questions, 0 errors, 0 warnings");
    // The check has to leave no archive current behind it, since that pointer is shared with the
    // game's own loading code.
    EXPECT_EQ(currentArchive, nullptr);
}

// One problem on line 2 of question.txt; `gameRejects` when the game stops
// loading the category on it.
struct LineCase {
    // Shown by SCOPED_TRACE when the case fails; it takes no part in the check.
    const char* what;
    std::string line;
    bool warning;
    // Looked for as a part of the reported message, so a case may leave out the words around it.
    std::string message;
    // Broken line syntax stops the load, while a bad picture or text that does not fit is an error
    // of the check that the game still loads. This is therefore kept apart from `warning`.
    bool gameRejects;
};

TEST_F(CheckTest, EachProblemOfALineIsReportedWithItsLine)
{
    // These pictures stay in the archive for every case, also where no line names them. As each
    // case expects exactly one problem, this also shows that a picture no question uses is not
    // reported. wide.jpg has the right width and only a wrong height, and pic.gif holds sound PNG
    // bytes, so there only the name can be at fault.
    Files files = GoodCategory();
    files["small.png"] = Png(64, 64);
    files["wide.jpg"] = Jpeg(128, 100);
    files["bad.png"] = Text("not a picture at all");
    files["bad.jpg"] = Text("not a picture either");
    files["pic.gif"] = Png(128, 128);

    const std::string reject = "could not process the question: ";
    const std::string m20(20, 'm');   // 460 pixels
    // Fields count from 1: the text is field 1, the answer count field 2, and the answers start at
    // field 3, so with two answers the index is field 5. Lengths sit just past their limits: 800
    // bytes against 799, a name of 200 against 199, and 10 + 7990 = 8000 bytes against 7998. The
    // answer that is too wide starts at 30, so 20 'm' of 23 pixels end at 490, the 'i' of 10 at
    // 500 and the '.' of 6 at 506.
    const std::vector<LineCase> cases = {
        {"empty line", "\n", false, reject + "the line is empty", true},
        {"index not closed", "Q|2|a|b|1", false, reject + "the right-answer index (field 5) is not closed by '|'", true},
        {"answer not closed", "Q|3|a|b\n", false, reject + "answer 2 (field 4) is not closed by '|'", true},
        {"text not closed", "no bars at all\n", false, reject + "the question text (field 1) is not closed by '|'", true},
        {"field too long", "Q|2|" + std::string(800, 'a') + "|b|0|\n", false,
         reject + "answer 1 (field 3) is longer than 799 bytes", true},
        {"line too long", "Q|2|a|b|0|" + std::string(7990, 'x') + "\n", false,
         reject + "the line is longer than 7998 bytes", true},
        {"count 9", "Q|9|a|b|0|\n", false,
         "Goddam you are unable to count the number of anwsers 2,3,4,5,6,7,8 are valid, you you you ........ "
         "thing :) (the answer count reads as 9)",
         true},
        {"count 1", "Q|1|a|0|\n", false, "(the answer count reads as 1)", true},
        {"index past the answers", "Q|3|a|b|c|3|\n", false,
         reject + "the right-answer index 3 is outside the answers 0 to 2", true},
        {"negative index", "Q|2|a|b|-1|\n", false, reject + "the right-answer index -1 is outside the answers 0 to 1",
         true},
        {"reference without ]", "[xxcar.png What?|2|a|b|0|\n", false,
         reject + "the picture reference has no ']' after its name", true},
        {"picture name too long", "[xx" + std::string(200, 'n') + "]What?|2|a|b|0|\n", false,
         reject + "the picture name is longer than 199 bytes", true},
        {"picture missing", "[xxnope.png]What?|2|a|b|0|\n", false,
         "the picture nope.png is missing from the archive (the game would look for a loose nope.png in its "
         "working directory)",
         false},
        {"no picture named", "[xx]What?|2|a|b|0|\n", false, "the picture reference names no picture", false},
        {"picture too small", "[xxsmall.png]What?|2|a|b|0|\n", false,
         "the picture small.png is 64 x 64 pixels; a question picture must be 128 x 128", false},
        {"picture too low", "[xxwide.jpg]What?|2|a|b|0|\n", false,
         "the picture wide.jpg is 128 x 100 pixels; a question picture must be 128 x 128", false},
        {"png does not decode", "[xxbad.png]What?|2|a|b|0|\n", false, "the picture bad.png: DemoLoadPng24to32", false},
        {"jpeg does not decode", "[xxbad.jpg]What?|2|a|b|0|\n", false, "the picture bad.jpg: load_jpg", false},
        {"unknown picture type", "[xxpic.gif]What?|2|a|b|0|\n", false,
         "the picture pic.gif: !!![VDEMOGFX] Could not determine which picture this is: pic.gif", false},
        {"glyphs", "Is it 50% or \"60\"?|2|yes: both|no|0|\n", true,
         "characters without a glyph, which print as nothing: '%' '\"' ':'", false},
        {"carriage return inside a field", "Q|2|a\r|b|0|\r\n", true,
         "characters without a glyph, which print as nothing: 0x0D", false},
        // Letters of several bytes are named as letters, once each, not as their bytes.
        {"letters of several bytes", "F\xc3\xbcr Zo\xc3\xab?|2|Zo\xc3\xab|f\xc3\xbcr|0|\n", true,
         "characters without a glyph, which print as nothing: '\xc3\xbc' (U+00FC) '\xc3\xab' (U+00EB)", false},
        {"a byte that is not UTF-8", "Caf\xe9?|2|a|b|0|\n", true,
         "characters without a glyph, which print as nothing: 0xE9", false},
        {"four lines of text", "one/two/three/four|2|a|b|0|\n", false,
         "the question text takes 4 lines; its box shows 3", false},
        {"text wrapping to four lines", std::string(88, 'a') + "|2|a|b|0|\n", false,
         "the question text takes 4 lines; its box shows 3", false},
        {"answer past the line", "Q|2|a|" + m20 + "i.|0|\n", false,
         "answer 2 does not fit its line: it ends at column 506 of 500", false},
        {"answer broken by /", "Q|2|a/b|c|0|\n", false, "answer 1 does not fit its line: '/' breaks it", false},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        const sCheckReport report = CheckLine(c.line, files);
        // EXPECT with a `continue` below rather than ASSERT: a case with no problem must not reach
        // problems[0], yet the cases after it should still run.
        EXPECT_EQ(report.problems.size(), 1u) << Listing(report);
        if (report.problems.empty()) continue;
        const sCheckProblem& problem = report.problems[0];
        EXPECT_EQ(problem.file, "question.txt");
        EXPECT_EQ(problem.line, 2);
        EXPECT_EQ(problem.warning, c.warning);
        EXPECT_NE(problem.message.find(c.message), std::string::npos) << problem.message;
        // The good first line always counts. The tested line adds one only when the game would
        // take it, so a missing picture still gives 2 questions while an unclosed field gives 1.
        EXPECT_EQ(report.questions, c.gameRejects ? 1 : 2);
        // The game's own loader reads the same archive, so the column in the table is tested
        // against the game and not just against the check.
        EXPECT_EQ(GameLoads(), !c.gameRejects);
    }

    // Two pictures of the same bytes that do not decode: each fault names
    // its own picture.
    files["copy.jpg"] = files["bad.jpg"];
    // The lines become 2 and 3 of question.txt. The bytes of the two pictures are equal, so a
    // verdict that went by bytes alone would give the second fault the first picture's name.
    const sCheckReport report = CheckLine("[xxbad.jpg]What?|2|a|b|0|\n[xxcopy.jpg]Who?|2|a|b|0|\n", files);
    // ASSERT, because problems[1] is read next.
    ASSERT_EQ(report.problems.size(), 2u) << Listing(report);
    EXPECT_NE(report.problems[1].message.find("the picture copy.jpg: load_jpg: Could not find copy.jpg"),
              std::string::npos)
        << report.problems[1].message;
}

TEST_F(CheckTest, TextsThatJustFitPass)
{
    const std::string m20(20, 'm');
    // Each line sits right at a limit that a case of the test above oversteps. 87 letters fill
    // three lines of 29, 493 pixels each, and the 88th there starts a fourth. The 'i' brings the
    // answer to exactly 500, where the added '.' goes over. Index 7 is the last one for eight
    // answers, as indexes start at 0.
    const std::vector<std::string> lines = {
        "one/two/three|2|a|b|0|\n",                          // three lines exactly
        std::string(87, 'a') + "|2|a|b|0|\n",                // 29 of 17 pixels a line, three lines
        "Q|2|" + m20 + "i|b|0|\n",                           // 30 + 470 ends on the edge
        "Q|8|a|b|c|d|e|f|g|h|7|\n",                          // eight answers, the last one right
        "Q|2|a|b|1|   \r\n",                                 // what follows the last field is ignored
        "Q: 3 or 4?|2|3|4|0|",                               // no line feed at the end; ':' warns
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const sCheckReport report = CheckLine(line);
        // Only errors are ruled out and not all problems, because the ':' in the last line rightly
        // brings a warning.
        EXPECT_EQ(report.Errors(), 0) << Listing(report);
        // Without this a line that was skipped in silence would pass too; 2 means that the tested
        // line was accepted next to the good one.
        EXPECT_EQ(report.questions, 2);
    }
}

// A warning about a question's own words on line 2, or none; the line plays
// either way.
struct GiveawayCase {
    // Names the case in the trace of a failure.
    const char* what;
    std::string line;
    std::string warning;   // a part of the message; empty: no warning
};

TEST_F(CheckTest, AnswersGivenAwayAreWarnedAndStillPlay)
{
    // Articles go by sound and not by spelling. 8, 11 and 18,000 start with a vowel when read
    // aloud, while 1, 110 and 1800 start with "one"; Unix and European start with a consonant
    // sound, and Hour with a vowel. For words in common, the right answer must be alone in having
    // the word: "tracker" stands in every answer and passes, "impulse" in one and warns. Plural
    // endings are matched, so "classes" meets "Class", but "brightest" does not meet "Bright".
    // "bus" is too short to count, and "after" is a function word.
    const std::vector<GiveawayCase> cases = {
        // The closing article.
        {"an? before consonants", "Code run line by line is fed to an?|4|Assembler|Interpreter|Compiler|Linker|1|\n",
         "the question ends in \"an?\", which answers 3 and 4 (\"Compiler\", \"Linker\") do not take"},
        {"a? before a vowel", "The Great Red Spot is a?|4|Storm|Crater|Volcano|Ocean|0|\n",
         "the question ends in \"a?\", which answer 4 (\"Ocean\") does not take"},
        {"a number read with a vowel", "After seven/comes a?|2|8|Nine|1|\n", "answer 1 (\"8\") does not take"},
        {"every answer takes an", "A loop one time too long has an?|2|Off-by-one error|Overrun|0|\n", ""},
        {"numbers read aloud", "A value that fits in/eight bits is an?|3|8-bit value|11-bit value|18,000|0|\n", ""},
        {"numbers read with a consonant", "The answer is a?|3|1|110|1800|0|\n", ""},
        {"vowel letters with other sounds", "Bash is a?|3|Unix shell|European one|One-liner|0|\n", ""},
        {"a silent h", "Sixty minutes make an?|2|Hour|Honest guess|0|\n", ""},
        {"letters by their names", "The top grade is an?|3|A|F|X|0|\n", ""},
        {"capitals and symbols either way", "Which is a?|4|FTP server|NASA probe|$FF|#FF8000|0|\n", ""},
        {"a only as a whole word", "What is Vega?|2|A star|A planet|0|\n", ""},
        // Two answers of one text.
        {"case and spaces ignored", "Which sort splits around a pivot?|3|Quicksort|Heapsort|Quick Sort|0|\n",
         "answers 1 and 3 are the same text once case and spaces are ignored (\"Quicksort\", \"Quick Sort\")"},
        {"different texts", "Which sort splits around a pivot?|3|Quicksort|Quicksorts|Heapsort|0|\n", ""},
        // The right answer in the question.
        {"right answer in the question", "Which company built/the Commodore 64?|4|Commodore|Sinclair|Atari|Acorn|0|\n",
         "the right answer (\"Commodore\") stands word for word in the question"},
        {"a one-letter answer named", "Which key is marked A/on the pad?|2|A|B|0|\n",
         "the right answer (\"A\") stands word for word"},
        {"inside another word", "Which alloy is in/bronzework?|2|Bronze|Iron|0|\n", ""},
        {"a wrong answer in the question", "What is 1 shifted left/by 4 bits?|3|16|4|8|0|\n", ""},
        {"inside a number", "What is 0.3 times 10?|2|3|30|0|\n", ""},
        {"the article, not the letter", "A grade above B is?|2|A|C|0|\n", ""},
        {"the question names the choices", "Is 0.1 + 0.2 exactly 0.3?/True or false?|2|True|False|1|\n", ""},
        // A word of the right answer in the question that no other answer has
        // points at the answer as plainly as the whole answer would.
        {"one word of the answer", "Where was the Xerox Alto/built?|4|Xerox PARC|Bell Labs|SRI|MIT|0|\n",
         "the right answer (\"Xerox PARC\") alone shares the word \"xerox\" with the question"},
        {"case ignored", "BASIC was created at/which college?|3|Dartmouth College|MIT|Stanford|0|\n",
         "alone shares the word \"college\""},
        {"a plural s", "Live coding battles of/shaders are called?|3|Shader Showdown|Code Wars|Pixel Duel|0|\n",
         "alone shares the word \"shader\""},
        {"a plural es", "Which tool finds bugs/in classes?|3|Class checker|Linter|Profiler|0|\n",
         "alone shares the word \"class\""},
        {"split at a hyphen", "Which balanced tree colours/its nodes red and black?|4|AVL tree|B-tree|Splay tree|"
                              "Red-black tree|3|\n",
         "alone shares the word \"black\""},
        {"two words", "Which Haskell is the/logician Curry?|3|Haskell Curry|Alonzo Church|Kurt Goedel|0|\n",
         "alone shares the words \"haskell\", \"curry\""},
        {"a word the others have left out", "Which tracker plays/impulse files?|3|Impulse Tracker|Fast Tracker|"
                                            "Protracker|0|\n",
         "alone shares the word \"impulse\""},
        {"a word every answer shares", "Which tracker came/first?|3|Impulse Tracker|Fast Tracker|Scream Tracker|0|\n",
         ""},
        {"a wrong answer has the word too", "The Python language is/named after?|3|Monty Python|The python snake|"
                                            "A Dutch town|0|\n",
         ""},
        {"words of three letters or fewer", "Which bus of the PC/is oldest?|3|ISA bus|PCI|AGP|0|\n", ""},
        {"function words", "What came after/the first film?|3|After Hours|Taxi Driver|Mean Streets|0|\n", ""},
        {"another answer named whole", "Say true or false,/fire is hot.|2|Quite true|False|0|\n", ""},
        {"inside another word", "Which film is/a screenplay?|2|Play Time|Jaws|0|\n", ""},
        {"another ending than a plural", "Which lamp is/brightest?|3|Bright light|Dim bulb|Neon tube|0|\n", ""},
    };
    for (const GiveawayCase& c : cases) {
        SCOPED_TRACE(c.what);
        const sCheckReport report = CheckLine(c.line);
        // A giveaway is never an error: the question is counted and the category stays playable,
        // whether or not a warning is expected.
        EXPECT_EQ(report.Errors(), 0) << Listing(report);
        EXPECT_EQ(report.questions, 2);
        // An empty text asks for no problem of any kind, not just for no giveaway. The answers in
        // these lines must therefore also fit and use only characters that have a glyph.
        if (c.warning.empty()) {
            EXPECT_TRUE(report.problems.empty()) << Listing(report);
            continue;
        }
        // Exactly one, so a line that trips one giveaway rule must not trip a second one as well;
        // it also guards the reads of problems[0].
        ASSERT_EQ(report.problems.size(), 1u) << Listing(report);
        EXPECT_EQ(report.problems[0].line, 2);
        EXPECT_TRUE(report.problems[0].warning);
        EXPECT_NE(report.problems[0].message.find(c.warning), std::string::npos) << report.problems[0].message;
        EXPECT_TRUE(GameLoads());
    }
}

TEST_F(CheckTest, AWordOverlapFailsTheStrictCheck)
{
    Files files = GoodCategory();
    // Only "Memory leak" has a word of the question, which gives the one warning. All four answers
    // start with a consonant sound, so the closing "a?" adds none of its own.
    files["question.txt"] = Text("Which planet is largest?|4|Mars|Jupiter|Venus|Earth|1|\n"
                                 "Memory that is allocated/but never freed is a?|4|Memory leak|Dangling pointer|"
                                 "Stack overflow|Double free|0|\n");
    WriteArchive("overlap.zbk", files);
    const ToolRun run = Zubpack("check --strict overlap.zbk");
    // There is no error in this archive; the warning alone makes the status 1 under --strict.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("overlap.zbk: question.txt:2: warning: the right answer (\"Memory leak\") alone shares "
                              "the word \"memory\" with the question"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("overlap.zbk: 2 questions, 0 errors, 1 warning"), std::string::npos) << run.output;
}

// A 128 x 128 question picture on a dark ground with a 3:2 flag of three
// vertical bands, or of the colour `paint` gives for each pixel.
Bytes Picture(const std::function<Rgb(int x, int y)>& paint)
{
    // Filled row by row, y outside and x inside, as RgbPng is given it: 128 x 128 makes 16384
    // pixels.
    std::vector<Rgb> pixels;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) pixels.push_back(paint(x, y));
    return RgbPng(128, 128, pixels);
}
Bytes Tricolour(Rgb left, Rgb middle, Rgb right)
{
    // The flag covers x from 6 to 121 and y from 25 to 102, which is 116 x 78 pixels or about 3:2.
    // The bands start at 6, 45 and 84 and are 39, 39 and 38 wide. Everything outside is the same
    // dark ground in every picture made here, so two flags differ only in their bands.
    return Picture([=](int x, int y) {
        if (x < 6 || x >= 122 || y < 25 || y >= 103) return Rgb{10, 12, 30};
        return x < 45 ? left : x < 84 ? middle : right;
    });
}
// Grey steps from black to white across the picture.
Bytes Ramp(int steps)
{
    // The integer division turns x into a step number from 0 to steps - 1, and the rest spreads
    // the steps over 0 to 255. With 8 steps x = 16 is step 1 and grey 36, and x = 127 is step 7
    // and grey 255. `steps` must be at least 2, or the divisor is zero.
    return Picture([=](int x, int) {
        const uint8_t grey = uint8_t(255 * (x * steps / 128) / (steps - 1));
        return Rgb{grey, grey, grey};
    });
}

struct LookAlikeCase {
    const char* what;
    std::string questions;   // two lines
    std::string warning;     // a part of the message on line 2; empty: no warning
};

TEST_F(CheckTest, LookAlikePicturesAskedAlikeWithDifferentAnswersAreWarned)
{
    // The two flags differ by up to 27 in a colour channel, as blue 127 against 100, and are still
    // meant to count as the same picture, with 0.0% differing.
    const Rgb blue{0, 43, 127}, darkerBlue{0, 38, 100}, yellow{252, 209, 22}, red{206, 17, 38};
    Files files = GoodCategory();
    files["romania.png"] = Tricolour(blue, yellow, red);
    files["chad.png"] = Tricolour(darkerBlue, {254, 203, 0}, {198, 12, 48});
    // The same three colours over nearly the same areas with the outer bands swapped. It must not
    // count as a look-alike, so the place of a colour matters and not just how much of it there
    // is.
    files["mirrored.png"] = Tricolour(red, yellow, blue);
    // The two ramps are never more than 17 grey levels apart, which is less than the gap between
    // the two blues. They must still be told apart, so a tolerance per pixel would not be enough:
    // it is the number of steps that differs.
    files["ramp8.png"] = Ramp(8);
    files["ramp16.png"] = Ramp(16);

    const std::vector<LookAlikeCase> cases = {
        {"near-same pictures asked alike", "[xxromania.png]Whose flag?|3|Romania|Chad|Mali|0|\n"
                                           "[xxchad.png]Whose flag?|3|Romania|Chad|Mali|1|\n",
         "the picture chad.png looks like romania.png of line 1 (they differ in 0.0% of the picture) while the "
         "right answers differ (\"Chad\", \"Romania\")"},
        {"other words, the other's right answer offered", "[xxromania.png]Whose flag is this?|3|Romania|Peru|Mali|0|\n"
                                                          "[xxchad.png]Which country?|3|Niger|Chad|Romania|1|\n",
         "looks like romania.png of line 1"},
        {"one picture asked alike twice", "[xxromania.png]Whose flag?|2|Romania|Chad|0|\n"
                                          "[xxromania.png]Whose flag?|2|Romania|Chad|1|\n",
         "the picture romania.png is asked alike on line 1 with another right answer (\"Chad\", \"Romania\")"},
        {"different pictures", "[xxromania.png]Whose flag?|3|Romania|Chad|Mali|0|\n"
                               "[xxmirrored.png]Whose flag?|3|Romania|Chad|Mali|1|\n",
         ""},
        {"close greys, other steps", "[xxramp8.png]How many steps?|3|8|16|4|0|\n"
                                     "[xxramp16.png]How many steps?|3|8|16|4|1|\n",
         ""},
        {"a line break read as a space", "[xxromania.png]Which country flies this flag?|2|Romania|Peru|0|\n"
                                         "[xxchad.png]Which country flies/this  FLAG?|2|Peru|Chad|1|\n",
         "looks like romania.png of line 1"},
        {"near-same pictures asked differently", "[xxromania.png]Whose flag?|2|Romania|Chad|0|\n"
                                                 "[xxchad.png]How many bands?|2|Two|Three|1|\n",
         ""},
        {"near-same pictures, one right answer", "[xxromania.png]Whose flag?|2|Romania|Chad|0|\n"
                                                 "[xxchad.png]Whose flag?|2|Chad|Romania|1|\n",
         ""},
    };
    for (const LookAlikeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Only question.txt changes from case to case; the pictures made above stay in `files`. It
        // is set here and not through CheckLine, whose good first line would shift the line
        // numbers in the expected messages.
        files["question.txt"] = Text(c.questions);
        const sCheckReport report = Check(files);
        EXPECT_EQ(report.Errors(), 0) << Listing(report);
        if (c.warning.empty()) {
            EXPECT_TRUE(report.problems.empty()) << Listing(report);
            continue;
        }
        ASSERT_EQ(report.problems.size(), 1u) << Listing(report);
        // The warning stands on the later question of the pair and names the earlier one by its
        // line.
        EXPECT_EQ(report.problems[0].line, 2);
        EXPECT_TRUE(report.problems[0].warning);
        EXPECT_NE(report.problems[0].message.find(c.warning), std::string::npos) << report.problems[0].message;
    }
}

// Many clashing pairs of questions over the same two pictures must come out as one warning and not
// as one for each pair.
TEST_F(CheckTest, LookAlikesAreWarnedOncePerPairOfPicturesNamingTheFirstQuestions)
{
    const Rgb blue{0, 43, 127}, yellow{252, 209, 22}, red{206, 17, 38};
    Files files = GoodCategory();
    files["romania.png"] = Tricolour(blue, yellow, red);
    files["chad.png"] = Tricolour({0, 38, 100}, {254, 203, 0}, {198, 12, 48});
    files["copy.png"] = files["romania.png"];   // the same bytes under another name: one picture
    files["mirrored.png"] = Tricolour(red, yellow, blue);
    // Lines 1 to 10: Romania's flag on the odd lines, Chad's on the even
    // ones, each with its own right answer; 5 x 5 pairs of questions.
    std::string lines;
    for (int k = 1; k <= 10; ++k)
        lines += k % 2 ? "[xxromania.png]Whose flag?|3|Romania|Chad|Mali|0|\n" : "[xxchad.png]Whose flag?|3|Romania|Chad|Mali|1|\n";
    lines += "[xxcopy.png]Whose flag?|3|Romania|Chad|Mali|1|\n";      // line 11: Romania's picture asked as Chad
    lines += "[xxmirrored.png]Whose flag?|3|Romania|Chad|Mali|2|\n";  // a picture unlike the others
    files["question.txt"] = Text(lines);
    const sCheckReport report = Check(files);
    EXPECT_EQ(report.Errors(), 0) << Listing(report);
    // 25 pairs between the two flags and 5 with the copy, 30 in all, come down to two warnings,
    // one for each pair of pictures.
    ASSERT_EQ(report.problems.size(), 2u) << Listing(report);
    // Reported at the later line of the first pair, which is 1 and 2. The next pairs follow by
    // their later line: 2 and 3, then 1 and 4. Three of the 25 are named, which leaves 22.
    EXPECT_EQ(report.problems[0].line, 2);
    EXPECT_EQ(report.problems[0].message,
              "the picture chad.png looks like romania.png of line 1 (they differ in 0.0% of the picture) while the "
              "right answers differ (\"Chad\", \"Romania\"); so do lines 2 and 3 (\"Chad\", \"Romania\"), 1 and 4 "
              "(\"Romania\", \"Chad\") and 22 more pairs of questions");
    EXPECT_EQ(report.problems[1].line, 11);
    EXPECT_EQ(report.problems[1].message,
              "the picture copy.png is the picture romania.png of line 1, asked alike with another right answer "
              "(\"Chad\", \"Romania\"); so are lines 3 and 11 (\"Romania\", \"Chad\"), 5 and 11 (\"Romania\", "
              "\"Chad\") and 2 more pairs of questions");
}

TEST_F(CheckTest, EveryProblemIsReportedInOneRun)
{
    Files files = GoodCategory();
    // Errors and a warning alternate with good lines, so a check that stopped at its first fault,
    // or lost count of the lines after an empty one, would give another listing.
    files["question.txt"] = Text("Good?|2|yes|no|0|\n"
                                 "Bad|2|a|b|5|\n"
                                 "Colon: here|2|a|b|0|\n"
                                 "\n"
                                 "[xxmissing.png]Where?|2|a|b|0|\n"
                                 "Good again|2|a|b|1|\n");
    const sCheckReport report = Check(files);
    // Compared as a whole, so an extra problem or another order fails too. A warning is marked
    // with the word "warning:", while an error carries no mark.
    EXPECT_EQ(Listing(report),
              "quiz.zbk: question.txt:2: could not process the question: the right-answer index 5 is outside the "
              "answers 0 to 1\n"
              "quiz.zbk: question.txt:3: warning: characters without a glyph, which print as nothing: ':'\n"
              "quiz.zbk: question.txt:4: could not process the question: the line is empty\n"
              "quiz.zbk: question.txt:5: the picture missing.png is missing from the archive (the game would look "
              "for a loose missing.png in its working directory)\n");
    EXPECT_EQ(FormatSummary(report), "quiz.zbk: 4 questions, 3 errors, 1 warning");
}

TEST_F(CheckTest, TheCategoryFilesMustBeInTheArchive)
{
    // Loose files in the working directory do not count: the archive is what ships.
    for (const auto& [name, bytes] : GoodCategory()) WriteFile(name, bytes);
    // The loop takes out one file at a time and expects one problem. For question.txt this means
    // that the missing file is reported alone, without a second complaint that there are no
    // questions.
    for (const char* name : {"info.jpg", "gameinfo.jpg", "info.txt", "question.txt"}) {
        SCOPED_TRACE(name);
        Files files = GoodCategory();
        files.erase(name);
        const sCheckReport report = Check(files);
        EXPECT_EQ(report.problems.size(), 1u) << Listing(report);
        if (report.problems.empty()) continue;
        // A problem of a whole file has no line, so the message follows the file name directly,
        // without ":1" or ":0".
        EXPECT_EQ(FormatProblem(report, report.problems[0]),
                  "quiz.zbk: " + std::string(name) + ": missing from the archive (the game would look for a loose " +
                      name + " in its working directory)");
    }
}

TEST_F(CheckTest, TheCategoryPicturesMustDecodeAtTheirSizes)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::string message;
    };
    // The sizes are wrong altogether, off by a single row (101 against 100), or right for the
    // other of the two pictures, so each name has to be held to its own size.
    const std::vector<Case> cases = {
        {"info.jpg", Jpeg(128, 128), "128 x 128 pixels; the category menu's picture must be 500 x 100"},
        {"info.jpg", Jpeg(500, 101), "500 x 101 pixels; the category menu's picture must be 500 x 100"},
        {"gameinfo.jpg", Jpeg(500, 100), "500 x 100 pixels; the question screen's picture must be 128 x 128"},
        {"gameinfo.jpg", Text("garbage"), "load_jpg: Could not find gameinfo.jpg"},
        // The game picks the decoder by the name, whatever the bytes are.
        {"info.jpg", Png(500, 100), "load_jpg: Could not find info.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Files files = GoodCategory();
        files[c.name] = c.bytes;
        const sCheckReport report = Check(files);
        EXPECT_EQ(report.problems.size(), 1u) << Listing(report);
        if (report.problems.empty()) continue;
        EXPECT_EQ(report.problems[0].file, c.name);
        EXPECT_EQ(report.problems[0].line, 0);
        EXPECT_FALSE(report.problems[0].warning);
        EXPECT_NE(report.problems[0].message.find(c.message), std::string::npos) << report.problems[0].message;
        // Unlike a faulty question picture, a faulty category picture stops the game from loading
        // the category, even when only its size is wrong.
        EXPECT_FALSE(GameLoads());
    }
}

TEST_F(CheckTest, AnEmptyQuestionFileIsAnError)
{
    Files files = GoodCategory();
    // The entry is still in the archive with no bytes, which is not the same as a missing file and
    // gets a message of its own.
    files["question.txt"] = {};
    const sCheckReport report = Check(files);
    ASSERT_EQ(report.problems.size(), 1u) << Listing(report);
    EXPECT_EQ(FormatProblem(report, report.problems[0]),
              "quiz.zbk: question.txt: holds no question: the game refuses a category without questions");
    EXPECT_FALSE(GameLoads());
}

TEST_F(CheckTest, TheCategoryNameIsPrintedToo)
{
    struct Case {
        std::string text;
        bool warning;
        std::string message;
    };
    // Only the first line is the name, so "more" is not looked at, but the '\r' before the line
    // feed belongs to the name and is reported. A character without a glyph or an empty name is a
    // warning; a name that does not fit is an error. 30 'w' of 25 pixels make the 750, and a '/'
    // breaks the line however short the name is.
    const std::vector<Case> cases = {
        {"Quiz\r\nmore", true, "the category name has characters without a glyph, which print as nothing: 0x0D"},
        {"Die Planeten f\xc3\xbcr Zo\xc3\xab", true,
         "the category name has characters without a glyph, which print as nothing: '\xc3\xbc' (U+00FC) '\xc3\xab' (U+00EB)"},
        {"\nQuiz", true, "the category name (the first line) is empty"},
        {std::string(30, 'w'), false, "the category name does not fit on one line of the high-score screen (750 of 500 pixels)"},
        {"Two/lines", false, "does not fit on one line of the high-score screen: '/' breaks it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Files files = GoodCategory();
        files["info.txt"] = Text(c.text);
        const sCheckReport report = Check(files);
        EXPECT_EQ(report.problems.size(), 1u) << Listing(report);
        if (report.problems.empty()) continue;
        EXPECT_EQ(report.problems[0].file, "info.txt");
        EXPECT_EQ(report.problems[0].line, 1);
        EXPECT_EQ(report.problems[0].warning, c.warning);
        EXPECT_NE(report.problems[0].message.find(c.message), std::string::npos) << report.problems[0].message;
    }
}

TEST_F(CheckTest, ADamagedArchiveOrEntryIsAnError)
{
    // Two bytes are too few for an archive. No entry can be blamed, so the problem's file name
    // stays empty.
    WriteFile("short.zbk", Text("ZB"));
    sCheckReport report = CheckCategoryArchive("short.zbk");
    ASSERT_EQ(report.problems.size(), 1u) << Listing(report);
    EXPECT_NE(report.problems[0].message.find("short.zbk is damaged"), std::string::npos) << Listing(report);
    EXPECT_EQ(report.problems[0].file, "");

    // Packed bytes that do not unpack to the entry's size.
    std::vector<sLibSource> entries;
    for (const auto& [name, bytes] : GoodCategory()) entries.push_back({name, VD_Pack(bytes), uint32_t(bytes.size())});
    // The packed bytes stay whole and only the stated size is wrong, so the archive still opens
    // and the fault shows when this one entry is unpacked. The problem can then name question.txt.
    for (sLibSource& entry : entries)
        if (entry.name == "question.txt") entry.size += 10;
    WriteFile("quiz.zbk", VD_BuildLib(entries));
    report = CheckCategoryArchive("quiz.zbk");
    ASSERT_EQ(report.problems.size(), 1u) << Listing(report);
    EXPECT_EQ(report.problems[0].file, "question.txt");
    EXPECT_NE(report.problems[0].message.find("quiz.zbk is damaged: entry question.txt"), std::string::npos)
        << Listing(report);
}

TEST_F(CheckTest, TheToolPrintsEveryArchiveAndFailsOnlyOnErrors)
{
    Files warned = GoodCategory();
    warned["question.txt"] = Text("Colon: here|2|a|b|0|\n");
    WriteArchive("warned.zbk", warned);
    Files broken = GoodCategory();
    // With two answers the indexes are 0 and 1, so 2 is the first one outside. Together with the
    // erased info.txt this makes two errors. No question is left, but that adds no third error, as
    // the summary expected below shows.
    broken["question.txt"] = Text("Q|2|a|b|2|\n");
    broken.erase("info.txt");
    WriteArchive("broken.zbk", broken);

    // The same archive passes here and fails under --strict below, while a clean one passes even
    // then: only warnings are judged differently by the option.
    ToolRun run = Zubpack("check warned.zbk");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output,
              "warned.zbk: question.txt:1: warning: characters without a glyph, which print as nothing: ':'\n"
              "warned.zbk: 1 question, 0 errors, 1 warning\n");
    EXPECT_EQ(Zubpack("check --strict warned.zbk").status, 1);
    WriteArchive("clean.zbk", GoodCategory());
    EXPECT_EQ(Zubpack("check --strict clean.zbk").status, 0);

    // The archive with errors comes first and one that does not exist last. Each must get its own
    // summary, so neither an error nor a failed open may end the run early.
    run = Zubpack("check broken.zbk warned.zbk nowhere.zbk");
    EXPECT_EQ(run.status, 1) << run.output;
    for (const char* expected :
         {"broken.zbk: question.txt:1: could not process the question: the right-answer index 2 is outside",
          "broken.zbk: info.txt: missing from the archive", "broken.zbk: 0 questions, 2 errors, 0 warnings\n",
          "warned.zbk: 1 question, 0 errors, 1 warning\n",
          "nowhere.zbk: !!![DEMOLIB] VD_OpenLib: Could not open nowhere.zbk!",
          "nowhere.zbk: 0 questions, 1 error, 0 warnings\n"})
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;

    EXPECT_EQ(Zubpack("k warned.zbk").status, 0);
    // A check without an archive must fail rather than pass with nothing done.
    EXPECT_NE(Zubpack("check").status, 0);
    run = Zubpack("--help");
    EXPECT_NE(run.output.find("zubpack check [--strict] ARCHIVE..."), std::string::npos) << run.output;
}

// The category's files as a folder, as an author packs them.
void WriteFolder(const std::string& folder, const Files& files)
{
    // Makes one level only, so the parent must exist. The files are written as they are: here it
    // is the tool that packs them.
    fs::create_directory(folder);
    for (const auto& [name, bytes] : files) WriteFile(folder + "/" + name, bytes);
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order, so the names are sorted to be compared with a
    // plain list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(CheckTest, ACreateWhoseCheckFindsAnErrorWritesNoArchive)
{
    Files bad = GoodCategory();
    bad["car.png"] = Png(640, 480);
    WriteFolder("bad", bad);
    // Starts out empty, so the listings of it below also show any partly written or temporary file
    // that a refused create leaves behind.
    fs::create_directory("out");

    ToolRun run = Zubpack("create out/quiz.zbk bad");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(Contains(run.output, "out/quiz.zbk: question.txt:2: the picture car.png is 640 x 480 pixels"))
        << run.output;
    EXPECT_TRUE(Contains(run.output, "out/quiz.zbk is not written: the check found errors")) << run.output;
    EXPECT_TRUE(FolderNames("out").empty()) << run.output;

    // An archive of that name stays as it was, byte for byte.
    WriteFolder("good", GoodCategory());
    ASSERT_EQ(Zubpack("create out/quiz.zbk good").status, 0);
    // Kept to show that the refused create changes nothing, and later that the one with warnings
    // alone really does replace the archive.
    const std::string before = ReadText("out/quiz.zbk");
    run = Zubpack("create out/quiz.zbk bad");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(Contains(run.output, "out/quiz.zbk is left as it was: the check found errors")) << run.output;
    EXPECT_EQ(ReadText("out/quiz.zbk"), before);
    // The refused create must not leave a second file next to the old archive.
    EXPECT_EQ(FolderNames("out"), std::vector<std::string>{"quiz.zbk"});

    // Warnings alone put the archive in place; so does --no-check.
    Files warned = GoodCategory();
    warned["question.txt"] = Text("Colon: here|2|a|b|0|\n");
    WriteFolder("warned", warned);
    run = Zubpack("create out/quiz.zbk warned");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(ReadText("out/quiz.zbk"), before);
    // The same folder that was refused twice above, so it is the option alone that lets it
    // through.
    EXPECT_EQ(Zubpack("create --no-check out/bad.zbk bad").status, 0);
    EXPECT_EQ(FolderNames("out"), (std::vector<std::string>{"bad.zbk", "quiz.zbk"}));
}

// Lines "Question number k?" with two answers, the first right.
std::string ManyQuestions(int count)
{
    // The number makes every question text different, so none repeats another, and the right
    // answer "Yes" is not among the words of the question. The only thing left to warn about is
    // the count.
    std::string lines;
    for (int k = 1; k <= count; ++k) lines += "Question number " + std::to_string(k) + "?|2|Yes|No|0|\n";
    return lines;
}

TEST_F(CheckTest, ACategoryBeyondTheDealsReachIsWarnedByCheckCreateAndImport)
{
    const std::string reach = "the game starts each deal at one of the first 32768, so the questions past line "
                              "32768 are rarely dealt; split the category";
    // The last count that is still within reach and the first one beyond it: 32768 must give no
    // warning and 32769 exactly one.
    for (const int count : {32768, 32769}) {
        SCOPED_TRACE(count);
        const bool warned = count > 32768;
        Files files = GoodCategory();
        files["question.txt"] = Text(ManyQuestions(count));
        const sCheckReport report = Check(files);
        // ASSERT, since the expectations after it mean nothing if some of the questions were not
        // read.
        ASSERT_EQ(report.questions, count);
        EXPECT_EQ(report.Errors(), 0) << Listing(report);
        EXPECT_EQ(report.Warnings(), warned ? 1 : 0) << Listing(report);
        if (warned) {
            EXPECT_EQ(report.problems[0].file, "question.txt");
            EXPECT_EQ(report.problems[0].line, 0);
            EXPECT_TRUE(Contains(report.problems[0].message, "holds 32769 questions: " + reach))
                << report.problems[0].message;
        }

        // The count goes into the name, so the second round does not find the folder, archive or
        // tables of the first.
        const std::string folder = "cat" + std::to_string(count);
        WriteFolder(folder, files);
        ToolRun run = Zubpack("create " + folder + ".zbk " + folder);
        // Too many questions is only a warning, so the tool still succeeds. The output is cut to
        // 2000 characters because a failure over so many lines could flood the log.
        EXPECT_EQ(run.status, 0) << run.output.substr(0, 2000);
        EXPECT_EQ(Contains(run.output, reach), warned) << run.output.substr(0, 2000);

        std::string csv = "question,answer1,answer2,correct\n";
        for (int k = 1; k <= count; ++k) csv += "Question number " + std::to_string(k) + "?,Yes,No,1\n";
        WriteText(folder + ".csv", csv);
        run = Zubpack("import " + folder + ".csv -o " + folder + "-questions.txt");
        EXPECT_EQ(run.status, 0) << run.output.substr(0, 2000);
        // Import words the warning with its own prefix and the name of the file it writes. The
        // 32769 stands in the text as it is, because only that round expects to find it.
        EXPECT_EQ(Contains(run.output, "zubpack: import: warning: " + folder + "-questions.txt holds 32769 questions: " +
                                           reach),
                  warned)
            << run.output.substr(0, 2000);
    }
}

TEST(CheckStockContent, EveryStockCategoryPasses)
{
    std::vector<std::string> archives;
    // With an error code a folder that does not exist gives an empty loop instead of an exception,
    // and the test is then skipped below rather than failed.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(ZUB_PLAY_DIR, error))
        if (entry.path().extension() == ".zbk") archives.push_back(entry.path().string());
    if (archives.empty()) GTEST_SKIP() << "no stock content built";
    std::sort(archives.begin(), archives.end());
    std::string arguments;
    // The quotes keep a path with spaces together as one argument.
    for (const std::string& archive : archives) arguments += " '" + archive + "'";
    const ToolRun run = Zubpack("check" + arguments);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const std::string& archive : archives) {
        // Checked again one by one, because the tool's status without --strict does not show
        // warnings, and the stock categories must have none.
        const sCheckReport report = CheckCategoryArchive(archive);
        EXPECT_EQ(report.Errors(), 0) << Listing(report);
        EXPECT_EQ(report.Warnings(), 0) << Listing(report);
        // Guards against an archive that passes only because it holds next to nothing.
        EXPECT_GE(report.questions, 100) << archive;
    }
}

} // namespace
