// zubpack import: the CSV reader, the making of game text (transliteration,
// entities, line breaks by the printer's measure) and the command as an
// author runs it on CSV and Open Trivia JSON files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "csv_reader.h"
#include "game/question_file.h"
#include "game/screen_layout.h"
#include "game_text.h"
#include "gfx/font.h"
#include "support/picture_files.h"
#include "sheet_files.h"
#include "tool_run.h"
#include "zubpack.h"

namespace {

namespace fs = std::filesystem;




// ---- The CSV reader -------------------------------------------------------------

TEST(CsvReader, ReadsRecordsAsTheStandardWritesThem)
{
    struct Case {
        std::string text;
        std::vector<sCsvRecord> records;
    };
    const Case cases[] = {
        {"a,b\r\nc,d\r\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"\xEF\xBB\xBFquestion,x\n", {{1, {"question", "x"}}}},
        {"\"x, y\",\"say \"\"hi\"\"\"\n", {{1, {"x, y", "say \"hi\""}}}},
        {"\"two\r\nlines\",z\nnext\n", {{1, {"two\r\nlines", "z"}}, {3, {"next"}}}},
        {"a,\n,\n", {{1, {"a", ""}}, {2, {"", ""}}}},
        {"last", {{1, {"last"}}}},
        {"a\rb\r", {{1, {"a"}}, {2, {"b"}}}},
        {"\n\nx\n", {{1, {""}}, {2, {""}}, {3, {"x"}}}},
        {"un\"quoted\n", {{1, {"un\"quoted"}}}},
    };
    for (const Case& c : cases) {
        std::vector<sCsvRecord> records;
        ASSERT_FALSE(ReadCsv(c.text, &records)) << c.text;
        ASSERT_EQ(records.size(), c.records.size()) << c.text;
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].line, c.records[i].line) << c.text;
            EXPECT_EQ(records[i].fields, c.records[i].fields) << c.text;
        }
    }
}

TEST(CsvReader, ReportsAQuoteThatNeverClosesOrTextAfterIt)
{
    std::vector<sCsvRecord> records;
    auto error = ReadCsv("a,b\n\"open\nand on\n", &records);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, 2);
    EXPECT_TRUE(Contains(error->message, "never ends")) << error->message;

    error = ReadCsv("ok\n\n\"x\"y,z\n", &records);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, 3);
    EXPECT_TRUE(Contains(error->message, "after its closing quote")) << error->message;
}

// ---- Game text ---------------------------------------------------------------------

class GameTextTest : public ::testing::Test {
protected:
    void SetUp() override { DemoFillGlyphTable(); }
};

TEST_F(GameTextTest, LettersWithoutAGlyphBecomePlainOnesAndAreReported)
{
    struct Case {
        std::string source, text;
        std::vector<std::string> changes;
    };
    const Case cases[] = {
        {"Caf\u00e9 au lait", "Cafe au lait", {"\u00e9 to e"}},
        {"Stra\u00dfe, \u00c5ngstr\u00f6m", "Strasse, Angstrom", {"\u00df to ss", "\u00c5 to A", "\u00f6 to o"}},
        {"\u201cHi\u201d, it\u2019s \u2018me\u2019", "\"Hi\", it's 'me'", {"\u201c to \"", "\u201d to \"", "\u2019 to '", "\u2018 to '"}},
        {"\u0141\u00f3d\u017a and \u0152uvre", "Lodz and OEuvre", {"\u0141 to L", "\u00f3 to o", "\u017a to z", "\u0152 to OE"}},
        {"e\u0301 2\u20133\u2026", "e 2-3...", {"\u0301 to nothing", "\u2013 to -", "\u2026 to ..."}},
        {"[Bonus] {x}", "(Bonus) (x)", {"[ to (", "] to )", "{ to (", "} to )"}},
        {"  lots \u00a0 of\tspace  ", "lots of space", {}},
        {"one\r\ntwo\n\nthree", "one\ntwo\nthree", {}},
        {"Colon: kept", "Colon: kept", {}},
    };
    for (const Case& c : cases) {
        const sGameText text = ToGameText(c.source);
        EXPECT_FALSE(text.problem) << c.source << ": " << *text.problem;
        EXPECT_EQ(text.text, c.text) << c.source;
        EXPECT_EQ(text.transliterated, c.changes) << c.source;
    }
}

TEST_F(GameTextTest, CharactersWithoutAGlyphOrPlainFormAreProblems)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Chinese \u5b57", "'\u5b57' (U+5B57)"},
        {"pi is \u03c0", "'\u03c0' (U+03C0)"},
        {"a|b", "'|'"},
        {"AC/DC", "'/'"},
        {"bell\x07", "U+0007"},
        {"Latin-1 \xe9t\xe9", "0xE9 is not UTF-8"},
    };
    for (const auto& [source, problem] : cases) {
        const sGameText text = ToGameText(source);
        ASSERT_TRUE(text.problem) << source;
        EXPECT_TRUE(Contains(*text.problem, problem)) << source << ": " << *text.problem;
    }
}

TEST(HtmlEntities, NamedDecimalAndHexadecimalAreDecodedOnce)
{
    const std::pair<std::string, std::string> cases[] = {
        {"&quot;Back in Black&quot;", "\"Back in Black\""},
        {"It&#039;s &amp; &lt;b&gt;", "It's & <b>"},
        {"Pok&eacute;mon &Ouml; &#xE9;&#XE9;&#233;", "Pok\u00e9mon \u00d6 \u00e9\u00e9\u00e9"},
        {"&hellip;&rsquo;&ldquo;&shy;", "\u2026\u2019\u201c\u00ad"},
        {"&amp;quot; stays &quot;", "&quot; stays \""},
        {"&unknown; & alone &#; &#x110000; &#0;", "&unknown; & alone &#; &#x110000; &#0;"},
    };
    for (const auto& [source, decoded] : cases) EXPECT_EQ(DecodeHtmlEntities(source), decoded) << source;
}

// "abc" is 17 + 16 + 19 = 52 pixels and a space 8: eight words take 472 of
// the 500 pixels of a line, a ninth would end at 532.
std::string Words(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? " abc" : "abc");
    return text;
}

TEST_F(GameTextTest, LineBreaksGoBetweenWordsWhereThePrinterWouldWrap)
{
    ASSERT_EQ(DemoMeasureText(Words(8), gameTextWidth).endX, 472);
    struct Case {
        int words;
        int breaks;   // -1: does not fit the box
    };
    for (const Case c : {Case{1, 0}, {8, 0}, {9, 1}, {16, 1}, {17, 2}, {24, 2}, {25, -1}}) {
        std::string placed;
        const auto problem = PlaceQuestionLineBreaks(Words(c.words), &placed);
        if (c.breaks < 0) {
            ASSERT_TRUE(problem) << c.words;
            EXPECT_EQ(*problem, "the question takes 4 lines; its box shows 3");
            continue;
        }
        ASSERT_FALSE(problem) << c.words << ": " << *problem;
        EXPECT_EQ(std::count(placed.begin(), placed.end(), '/'), c.breaks) << placed;
        // Every line is whole words and fits; nothing else changed.
        std::string joined = placed;
        std::replace(joined.begin(), joined.end(), '/', ' ');
        EXPECT_EQ(joined, Words(c.words));
        EXPECT_EQ(DemoMeasureText(placed, gameTextWidth).lines, c.breaks + 1) << placed;
        for (size_t start = 0; start <= placed.size();) {
            const size_t end = std::min(placed.find('/', start), placed.size());
            EXPECT_EQ(DemoMeasureText(std::string_view(placed).substr(start, end - start), gameTextWidth).lines, 1);
            start = end + 1;
        }
    }
}

TEST_F(GameTextTest, TheSourcesLineBreaksAreKept)
{
    std::string placed;
    EXPECT_FALSE(PlaceQuestionLineBreaks("abc\n" + Words(9), &placed));
    EXPECT_EQ(placed, "abc/" + Words(8) + "/abc");
    EXPECT_TRUE(PlaceQuestionLineBreaks("a\nb\nc\nd", &placed));
}

TEST_F(GameTextTest, AnAnswerMustFitItsLineAfterItsNumber)
{
    // Answers start at column 30: seven words end at 442, eight at 502.
    EXPECT_FALSE(AnswerLineProblem(Words(7)));
    const auto problem = AnswerLineProblem(Words(8));
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem, "it ends at column 502 of 500");
    EXPECT_TRUE(AnswerLineProblem("two\nlines"));
}

TEST_F(GameTextTest, AComposedLineIsOneTheGameTakes)
{
    std::string line;
    ASSERT_FALSE(ComposeQuestionLine({Words(9), {"yes", "no"}, 1, "car.png"}, &line));
    EXPECT_EQ(line, "[..car.png]" + Words(8) + "/abc|2|yes|no|1|\n");
    sQuestion question;
    ASSERT_FALSE(ParseQuestionLine(line, &question));
    EXPECT_EQ(QuestionPictureName(question.text), "car.png");
    EXPECT_EQ(question.correctAnswer, 1);

    const std::pair<sQuestionSource, std::string> refused[] = {
        {{"Q", {"a"}, 0, ""}, "it has 1 answers"},
        {{"Q", {"a", "b"}, 2, ""}, "not one of its answers"},
        {{"", {"a", "b"}, 0, ""}, "the question is empty"},
        {{"Q", {"a", ""}, 0, ""}, "answer 2 is empty"},
        {{"Q", {"a", "b"}, 0, "../secret.png"}, "not a plain file name"},
        {{"Q", {"a", "b"}, 0, "dir\\x.png"}, "not a plain file name"},
        {{"Q", {"a", "b"}, 0, "a]b.png"}, "holds ']'"},
        {{"Q", {"a", "b"}, 0, std::string(200, 'p')}, "longer than 199 bytes"},
    };
    for (const auto& [source, problem] : refused) {
        const auto found = ComposeQuestionLine(source, &line);
        ASSERT_TRUE(found) << problem;
        EXPECT_TRUE(Contains(*found, problem)) << *found;
    }
}

// ---- The command -------------------------------------------------------------------

using ImportTest = ScratchFolderTest;

// Runs zubpack import with `arguments`; it must end well, with `questions`
// in `output`, and every one of `report` in what it prints. Gives what it
// printed.
std::string ExpectImport(const std::string& arguments, const std::string& output, const std::string& questions,
                         std::initializer_list<const char*> report)
{
    const ToolRun run = Zubpack("import " + arguments);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadText(output), questions);
    for (const char* expected : report)
        EXPECT_TRUE(Contains(run.output, expected)) << expected << "\n" << run.output;
    return run.output;
}

const std::string csvFixture =
    "\xEF\xBB\xBFQuestion,answer1,answer2,answer3,correct,picture,difficulty\r\n"
    "\"Which city, in France, is the capital?\",Paris,Lyon,Nice,1,,easy\r\n"
    "\"A question with a line\r\nbreak in it\",\"yes, sure\",\"no \"\"never\"\"\",,2,,\r\n"
    "Caf\u00e9 or Stra\u00dfe?,Caf\u00e9,Stra\u00dfe,,2,,\r\n"
    ",,,,,,\r\n"
    "Bad correct,a,b,,3,,\r\n"
    "Gap,a,,c,1,,\r\n"
    "Chinese \u5b57,a,b,,1,,\r\n" +
    Words(25) + ",a,b,,1,,\r\n"
    "What is this?,A car,A boat,,1,car.png,\r\n"
    "Escape,a,b,,1,../car.png,\r\n";

TEST_F(ImportTest, ACsvFileBecomesQuestionLinesWithAReport)
{
    WriteText("quiz.csv", csvFixture);
    WriteText("car.png", "not looked at");
    const std::string output = ExpectImport("quiz.csv", "question.txt",
        "Which city, in France, is the/capital?|3|Paris|Lyon|Nice|0|\n"
        "A question with a line/break in it|2|yes, sure|no \"never\"|1|\n"
        "Cafe or Strasse?|2|Cafe|Strasse|1|\n"
        "[..car.png]What is this?|2|A car|A boat|0|\n",
        {"quiz.csv:1: left aside, as the game has no use for them: 'difficulty'\n",
         "quiz.csv:5: transliterated \u00e9 to e, \u00df to ss\n",
         "quiz.csv:7: left out: correct is '3': it must be the number of the right answer, 1 to 2, or the "
         "answer itself\n",
         "quiz.csv:8: left out: answer 2 is empty, but answer 3 is not\n",
         "quiz.csv:9: left out: the question: the font has no glyph for '\u5b57' (U+5B57)",
         "quiz.csv:10: left out: the question takes 4 lines; its box shows 3\n",
         "quiz.csv:12: left out: the picture '../car.png' is not a plain file name\n",
         "quiz.csv: note: the font has no glyph for '\"', which the game prints as nothing\n",
         "zubpack: import: 4 questions written to question.txt, 5 left out (lines 7, 8, 9, 10, 12), "
         "1 transliterated\n"});
    EXPECT_FALSE(Contains(output, "car.png is not in")) << output;
}

TEST_F(ImportTest, AFileWithoutTheNeededColumnsImportsNothing)
{
    struct Case {
        std::string file, text, message;
    };
    const std::string xlsx = XlsxOfRows({{"question", "answer1", "answer2", "correct"}, {"Q", "a", "b", "1"}});
    const Case cases[] = {
        {"quiz.csv", "question,answer1,answer2\nQ,a,b\n", "quiz.csv:1: the header row has no column for the right answer"},
        {"quiz.csv", "Title\nquestion,answer1,answer2,correct,Answer1\n",
         "quiz.csv:2: the columns 'answer1' and 'Answer1' both name answer 1"},
        {"quiz.csv", "Name,Score\nAda,3\n",
         "quiz.csv: no row is a header row that names a question column and two answer columns; the columns are "
         "question, answer1 to answer8"},
        {"quiz.csv", "question,answer1,answer2,correct\n\"Q,a,b,1\n", "quiz.csv:2: the quoted field that starts on this line never ends"},
        {"quiz.csv", "question;answer1;answer2;correct\n\"Q\";a;\"b\"x;1\n", "quiz.csv:2: a field goes on after its closing quote"},
        {"quiz.csv", "question,answer1,answer2,correct\nCaf\u00e9,\xe9t\xe9,b,1\n",
         "quiz.csv:2: the byte 0xE9 is not UTF-8, though the rest of the file is"},
        {"quiz.csv", "question,answer1,answer2,correct\nQ,\x81,b,1\n", "quiz.csv:2: neither UTF-8 nor Windows-1252"},
        {"quiz.csv", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "quiz.csv: not a text file (byte 8 is 0x00)"},
        {"quiz.csv", "question,answer1,answer2,correct\nQ,a|b,c,1\n", "no question could be imported"},
        {"quiz.csv", "", "quiz.csv: the file is empty"},
        {"quiz.csv", "\n,,\n", "quiz.csv: holds no questions"},
        {"quiz.xlsx", xlsx.substr(0, xlsx.size() - 30), "quiz.xlsx: the file is damaged or cut short"},
        {"quiz.xlsx", "question,answer1,answer2,correct\n", "quiz.xlsx: not a spreadsheet file"},
        {"quiz.ods", xlsx, "quiz.ods: the sheet 'Sheet1'"},   // by its bytes, not its name: it imports
    };
    for (const Case& c : cases) {
        WriteText(c.file, c.text);
        const ToolRun run = Zubpack("import " + c.file);
        const bool imports = c.file == "quiz.ods";
        EXPECT_EQ(run.status, imports ? 0 : 1) << c.text << run.output;
        EXPECT_TRUE(Contains(run.output, c.message)) << c.message << "\n" << run.output;
        EXPECT_EQ(fs::exists("question.txt"), imports) << c.text;
        fs::remove(c.file);
    }
    EXPECT_EQ(Zubpack("import missing.csv").status, 1);
    WriteText("quiz.csv", "question,answer1,answer2,correct\nQ,a,b,1\n");
    EXPECT_TRUE(Contains(Zubpack("import quiz.csv --sheet Quiz -o other.txt").output,
                         "--sheet names a sheet of an .xlsx or .ods file"));
    EXPECT_TRUE(Contains(Zubpack("import quiz.csv --sheet").output, "--sheet needs the name of a sheet"));
    EXPECT_FALSE(fs::exists("other.txt"));
}

// A quiz tool's template saved as .xlsx: a merged title and instructions
// above the header, its long column names, numbers, shared and inline
// strings, rich text, an empty row, the right answer as a number, as
// several and as text.
std::string TemplateXlsx()
{
    const std::string shared =
        "<si><t>Quiz template</t></si>"
        "<si><t>Question - max 120 characters</t></si>"
        "<si><t>Answer 1 - max 75 characters</t></si>"
        "<si><t>Answer 2 - max 75 characters</t></si>"
        "<si><t>Answer 3 - max 75 characters</t></si>"
        "<si><t>Answer 4 - max 75 characters</t></si>"
        "<si><t>Time limit (sec) \u2013 5, 10, 20, 30, 60, 90, 120, or 240 secs</t></si>"
        "<si><t>Correct answer(s) - choose at least one</t></si>"
        "<si><t>Jupiter</t></si>";                                   // 8
    const auto s = [](const std::string& ref, int index) {
        return "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(index) + "</v></c>";
    };
    const auto t = [](const std::string& ref, const std::string& text) {
        return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
    };
    const auto n = [](const std::string& ref, const std::string& value) {
        return "<c r=\"" + ref + "\"><v>" + value + "</v></c>";
    };
    const std::string rows =
        "<row r=\"1\">" + s("A1", 0) + "</row>" +
        "<row r=\"2\">" + t("A2", "Write one question a row. Correct answer(s): the answer's number.") + "</row>" +
        "<row r=\"3\"/>" +
        "<row r=\"4\">" + s("A4", 1) + s("B4", 2) + s("C4", 3) + s("D4", 4) + s("E4", 5) + s("F4", 6) + s("G4", 7) +
        "</row>" +
        "<row r=\"5\">" + t("A5", "Which planet is largest?") + t("B5", "Mars") + s("C5", 8) + t("D5", "Venus") +
        t("E5", "Earth") + n("F5", "20") + n("G5", "2") + "</row>" +
        "<row r=\"6\"><c r=\"A6\" t=\"inlineStr\"><is><t></t></is></c></row>" +
        "<row r=\"7\">" + t("A7", "How many moons has Mars?") + n("B7", "0") + n("C7", "1") + n("D7", "2") +
        n("E7", "4") + n("F7", "20") + n("G7", "3") + "</row>" +
        "<row r=\"8\">" + t("A8", "Which are gas giants?") + s("B8", 8) + t("C8", "Mars") + t("D8", "Saturn") +
        n("F8", "20") + t("G8", "1,3") + "</row>" +
        "<row r=\"9\">" + t("A9", "Which planet has rings?") + t("B9", "Mercury") +
        t("C9", "Saturn") + n("F9", "30") + t("G9", "saturn") + "</row>" +
        "<row r=\"10\">" + t("B10", "an answer") + t("C10", "without a question") + n("G10", "1") + "</row>" +
        "<row r=\"11\"><c r=\"A11\" t=\"inlineStr\"><is><r><rPr><b/></rPr><t>Bold</t></r><r><t xml:space=\"preserve\">"
        " words, plain ones?</t></r></is></c>" + t("B11", "Yes") + t("C11", "No") + n("G11", "1.0") +
        t("H11", "a note beside") + "</row>" +
        "<row r=\"12\">" + t("A12", "Pi to two places?") + n("B12", "3.1400000000000001") + n("C12", "3.41") +
        n("G12", "1") + "</row>" +
        "<row r=\"13\">" + t("A13", "Which number is even?") + n("B13", "1") + n("C13", "3") + n("D13", "2") +
        n("G13", "3") + "</row>";
    return ZipBytes(XlsxParts({Worksheet(rows, "<mergeCells><mergeCell ref=\"A1:G1\"/></mergeCells>")}, shared,
                              {"Questions"}));
}

TEST_F(ImportTest, AQuizTemplateSavedAsXlsxImportsFromItsHeaderRowOn)
{
    WriteText("template.xlsx", TemplateXlsx());
    ExpectImport("template.xlsx", "question.txt",
        "Which planet is largest?|4|Mars|Jupiter|Venus|Earth|1|\n"
        "How many moons has Mars?|4|0|1|2|4|2|\n"
        "Which planet has rings?|2|Mercury|Saturn|1|\n"
        "Bold words, plain ones?|2|Yes|No|0|\n"
        "Pi to two places?|2|3.14|3.41|0|\n"
        "Which number is even?|3|1|3|2|2|\n",
        {"template.xlsx: the sheet 'Questions'\n",
         "template.xlsx:4: the header row; the 2 rows above it are skipped\n",
         "template.xlsx:4: left aside, as the game has no use for them: 'Time limit (sec) \u2013 5, 10, 20, 30, "
         "60, 90, 120, or 240 secs', column H (no name in the header row)\n",
         "template.xlsx:8: left out: correct names several right answers (1 and 3); the game takes one right "
         "answer a question\n",
         "template.xlsx:10: left out: it has no question\n",
         "template.xlsx:13: note: the right answer 3 is taken as answer 3 ('2'), not as answer 2, which is "
         "written '3'\n",
         "zubpack: import: 6 questions written to question.txt, 2 left out (rows 8, 10), 0 transliterated\n"});
}

TEST_F(ImportTest, AnOdsSheetImportsAsItShowsItsCells)
{
    const auto cell = [](const std::string& text) {
        return "<table:table-cell office:value-type=\"string\"><text:p>" + text + "</text:p></table:table-cell>";
    };
    const auto number = [](const std::string& value, const std::string& shown) {
        return "<table:table-cell office:value-type=\"float\" office:value=\"" + value + "\"><text:p>" + shown +
               "</text:p></table:table-cell>";
    };
    const std::string rows =
        "<table:table-row><table:table-cell table:number-columns-spanned=\"4\" office:value-type=\"string\">"
        "<text:p>Space quiz</text:p></table:table-cell><table:covered-table-cell "
        "table:number-columns-repeated=\"3\"/></table:table-row>"
        "<table:table-header-rows><table:table-row>" + cell("QUESTION") + cell("answer_1") + cell("Answer-2") +
        cell("Answer 3") + cell("Correct answer") + cell("Notes") +
        "<table:table-cell table:number-columns-repeated=\"16378\"/></table:table-row></table:table-header-rows>"
        "<table:table-row>"
        "<table:table-cell office:value-type=\"string\"><text:p>First <text:span text:style-name=\"T1\">man</text:span>"
        " on<text:s text:c=\"2\"/>the moon?</text:p><text:p>(in 1969)</text:p></table:table-cell>" +
        cell("Neil Armstrong") + cell("Buzz Aldrin") + cell("Yuri Gagarin") + number("1", "1") + cell("easy") +
        "</table:table-row>"
        "<table:table-row table:number-rows-repeated=\"3\"><table:table-cell table:number-columns-repeated=\"6\"/>"
        "</table:table-row>"
        "<table:table-row>" + cell("Planets in the solar system?") + number("7", "7") + number("8", "8") +
        number("9", "9") + number("8", "8") + "</table:table-row>"
        "<table:table-row>" + cell("Which are moons?") + cell("Io") + cell("Ceres") + cell("Titan") + cell("1;3") +
        "</table:table-row>"
        "<table:table-row>" + cell("Closest to the sun?") + cell("Venus") + cell("Mercury") +
        "<table:table-cell table:number-columns-repeated=\"1\"/>" + cell("Mercury") + "</table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1048568\"><table:table-cell "
        "table:number-columns-repeated=\"16384\"/></table:table-row>";
    WriteText("space.ods", ZipBytes(OdsParts("<table:table table:name=\"Space\">" + rows + "</table:table>")));
    ExpectImport("space.ods -o space.txt", "space.txt",
        "First man on the moon?/(in 1969)|3|Neil Armstrong|Buzz Aldrin|Yuri Gagarin|0|\n"
        "Planets in the solar system?|3|7|8|9|1|\n"
        "Closest to the sun?|2|Venus|Mercury|1|\n",
        {"space.ods: the sheet 'Space'\n",
         "space.ods:2: the header row; the row above it is skipped\n",
         "space.ods:2: left aside, as the game has no use for them: 'Notes'\n",
         "space.ods:8: left out: correct names several right answers (1 and 3)",
         "zubpack: import: 3 questions written to space.txt, 1 left out (row 8), 0 transliterated\n"});
}

// UTF-16 little-endian with its byte order mark, from ASCII and Latin-1
// letters written in UTF-8.
std::string Utf16(const std::string& utf8)
{
    std::string out = "\xFF\xFE";
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xC0) c = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
        out += {char(c & 0xFF), char(c >> 8)};
    }
    return out;
}

TEST_F(ImportTest, CsvFilesWithSemicolonsTabsOrAnotherEncodingImport)
{
    struct Case {
        std::string text, questions, note;
    };
    const Case cases[] = {
        // As a spreadsheet in a European locale saves it: semicolons, Windows-1252.
        {"Frage;Titel\r\nquestion;answer1;answer2;correct\r\n\"Caf\xe9 au lait; \x93noir\x94?\";Oui;\"Non; jamais\";1\r\n",
         "Cafe au lait; \"noir\"?|2|Oui|Non; jamais|0|\n",
         "quiz.csv: read as Windows-1252 text, as it is not UTF-8\nquiz.csv: fields separated by semicolons\n"
         "quiz.csv:2: the header row; the line above it is skipped\n"},
        {"Question\tAnswer 1\tAnswer 2\tCorrect\n\"Tabs\tinside\"\t\"x, y\"\tz\t2\n", "Tabs inside|2|x, y|z|1|\n",
         "quiz.csv: fields separated by tabs\n"},
        // Commas win where the header row has both.
        {"question,answer1,answer2,correct,notes;more\nA;b,c,d,1,x\n", "A;b|2|c|d|0|\n",
         "quiz.csv:1: left aside, as the game has no use for them: 'notes;more'\n"},
        // As a spreadsheet saves "Unicode text": UTF-16 and tabs.
        {Utf16("question\tanswer1\tanswer2\tcorrect\r\nS\u00e9same?\tOui\tNon\tOui\r\n"), "Sesame?|2|Oui|Non|0|\n",
         "quiz.csv: read as UTF-16 text\nquiz.csv: fields separated by tabs\n"},
    };
    for (const Case& c : cases) {
        WriteText("quiz.csv", c.text);
        const ToolRun run = Zubpack("import quiz.csv");
        EXPECT_EQ(run.status, 0) << c.text << "\n" << run.output;
        EXPECT_EQ(ReadText("question.txt"), c.questions) << c.text;
        EXPECT_TRUE(Contains(run.output, c.note)) << c.note << "\n" << run.output;
        fs::remove("question.txt");
    }
}

// A workbook as another program writes it: openpyxl, in the system's
// Python, with what its authors type: a merged title, floats, a date, a
// percentage, and a second sheet with the questions.
TEST_F(ImportTest, AWorkbookWrittenByAnotherProgramImports)
{
    if (ZUB_SYSTEM_PYTHON[0] == '\0')
        GTEST_SKIP() << "the build machine's Python, which writes the workbook, cannot be started from here";
    WriteText("make.py",
              "import datetime, openpyxl\n"
              "book = openpyxl.Workbook()\n"
              "notes = book.active\n"
              "notes.title = 'Read me'\n"
              "notes.append(['The questions are on the next sheet'])\n"
              "sheet = book.create_sheet('Quiz')\n"
              "sheet.append(['Music quiz'])\n"
              "sheet.merge_cells('A1:E1')\n"
              "sheet.append(['Question', 'Answer 1', 'Answer 2', 'Answer 3', 'Correct answer'])\n"
              "sheet.append(['When did the first CD go on sale?', datetime.date(1982, 10, 1), 'never', None, 1.0])\n"
              "sheet['B3'].number_format = 'yyyy-mm-dd'\n"
              "sheet.append(['Share of vinyl in 1980?', 0.5, 0.25, 0.125, 2.0])\n"
              "for cell in ('B4', 'C4', 'D4'): sheet[cell].number_format = '0.0%'\n"
              "sheet.append(['How many strings has a violin?', 4.0, 6, 0.1 + 0.2, '4'])\n"
              "book.save('music.xlsx')\n");
    ASSERT_EQ(std::system(ZUB_SYSTEM_PYTHON " make.py"), 0)
        << "openpyxl writes the workbook: scripts/setup.sh installs python3-openpyxl";
    ToolRun run = Zubpack("import music.xlsx --sheet quiz");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadText("question.txt"),
              "When did the first CD go on sale?|2|1982-10-01|never|0|\n"
              "Share of vinyl in 1980?|3|50.0%|25.0%|12.5%|1|\n"
              "How many strings has a violin?|3|4|6|0.3|0|\n");
    EXPECT_TRUE(Contains(run.output, "music.xlsx: the sheet 'Quiz' (2 of 2)\n")) << run.output;
    EXPECT_TRUE(Contains(run.output, "music.xlsx:2: the header row; the row above it is skipped")) << run.output;

    // The first sheet holds no header row: the report says which sheet it read.
    run = Zubpack("import music.xlsx -o other.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.output, "music.xlsx: no row is a header row")) << run.output;
    EXPECT_FALSE(fs::exists("other.txt"));
    run = Zubpack("import music.xlsx --sheet Answers -o other.txt");
    EXPECT_TRUE(Contains(run.output, "music.xlsx: it has no sheet 'Answers'; its sheets are 'Read me', 'Quiz'"))
        << run.output;
}

TEST_F(ImportTest, AnExistingQuestionFileIsNeverOverwritten)
{
    WriteText("quiz.csv", "question,answer1,answer2,correct\nNew one,a,b,2\n");
    WriteText("question.txt", "Old one|2|a|b|0|");   // no line feed at its end

    ToolRun run = Zubpack("import quiz.csv");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.output, "question.txt exists: use --append")) << run.output;
    EXPECT_EQ(ReadText("question.txt"), "Old one|2|a|b|0|");

    run = Zubpack("import quiz.csv --append");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadText("question.txt"), "Old one|2|a|b|0|\nNew one|2|a|b|1|\n");
    EXPECT_TRUE(Contains(run.output, "1 question added to question.txt")) << run.output;

    run = Zubpack("import quiz.csv -o other.txt");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadText("other.txt"), "New one|2|a|b|1|\n");

    // The examples of zubpack new hold nothing of the author's.
    WriteText("question.txt", ExampleQuestions());
    run = Zubpack("import quiz.csv");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadText("question.txt"), "New one|2|a|b|1|\n");
    EXPECT_TRUE(Contains(run.output, "in place of the example questions")) << run.output;
}

TEST_F(ImportTest, OpenTriviaJsonIsDecodedAndReportedByLine)
{
    WriteText("trivia.json",
              "{\"response_code\":0,\"results\":[\n"
              "{\"type\":\"multiple\",\"difficulty\":\"easy\",\"category\":\"Music\",\n"
              " \"question\":\"Who sang &quot;Smooth Criminal&quot;?\",\"correct_answer\":\"Michael Jackson\",\n"
              " \"incorrect_answers\":[\"Prince\",\"Madonna\",\"Mot&ouml;rhead\"]},\n"
              "{\"type\":\"boolean\",\"question\":\"Gold&#039;s symbol is Au.\",\"correct_answer\":\"True\","
              "\"incorrect_answers\":[\"False\"]},\n"
              "{\"type\":\"boolean\",\"question\":\"Pok&eacute;mon began in 1990 &amp; not later.\","
              "\"correct_answer\":\"False\",\"incorrect_answers\":[\"True\"]},\n"
              "{\"type\":\"multiple\",\"question\":\"Which band?\",\"correct_answer\":\"AC&#47;DC\","
              "\"incorrect_answers\":[\"Kiss\"]},\n"
              "{\"type\":\"essay\",\"question\":\"x\",\"correct_answer\":\"a\",\"incorrect_answers\":[]},\n"
              "{\"question\":\"no type\"}\n"
              "]}\n");
    const ToolRun run = Zubpack("import trivia.json -o q.txt");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadText("q.txt"),
              "Who sang \"Smooth Criminal\"?|4|Michael Jackson|Prince|Madonna|Motorhead|0|\n"
              "Gold's symbol is Au.|2|True|False|0|\n"
              "Pokemon began in 1990 & not later.|2|True|False|1|\n");
    for (const char* expected : {"trivia.json:2: transliterated \u00f6 to o\n",
                                 "trivia.json:6: transliterated \u00e9 to e\n",
                                 "trivia.json:7: left out: answer 1: the font has no '/'",
                                 "trivia.json:8: left out: its type is 'essay'",
                                 "trivia.json:9: left out: not a question of the Open Trivia Database",
                                 "3 questions written to q.txt, 3 left out (lines 7, 8, 9), 2 transliterated"})
        EXPECT_TRUE(Contains(run.output, expected)) << expected << "\n" << run.output;
}

TEST_F(ImportTest, JsonThatIsNotOpenTriviaImportsNothing)
{
    const std::pair<std::string, std::string> cases[] = {
        {"{\"results\": [\n{\"type\": }]}", "not valid JSON"},
        {"{\"questions\": []}", "it has no \"results\" list"},
        {"{\"response_code\": 1, \"results\": []}", "response_code 1"},
    };
    for (const auto& [text, message] : cases) {
        WriteText("t.json", text);
        const ToolRun run = Zubpack("import t.json");
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_TRUE(Contains(run.output, message)) << message << "\n" << run.output;
        EXPECT_FALSE(fs::exists("question.txt"));
    }
    WriteText("t.json", "{\"results\": [\n{\"type\": }]}");
    EXPECT_TRUE(Contains(Zubpack("import t.json").output, "line 2")) << "the parser's line";
}

} // namespace
