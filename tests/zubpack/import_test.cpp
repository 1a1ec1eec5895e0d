// zubpack import: the CSV reader, the making of game text (transliteration,
// entities, line breaks by the printer's measure) and the command as an
// author runs it on CSV and Open Trivia JSON files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "csv_reader.h"
#include "game/category.h"
#include "game/question_file.h"
#include "game/question_pool.h"
#include "game/screen_layout.h"
#include "game_text.h"
#include "gfx/font.h"
#include "support/picture_files.h"
#include "sheet_files.h"
#include "sheet_table.h"
#include "tool_run.h"
#include "zubpack.h"

namespace {

namespace fs = std::filesystem;




// ---- The CSV reader -------------------------------------------------------------

TEST(CsvReader, ReadsRecordsAsTheStandardWritesThem)
{
    // Each case pairs a file's bytes with the records expected from it, a record being the line on
    // which it starts and its fields in order.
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
        // ReadCsv gives back an error or nothing, so a false result means success and the records
        // are in the vector.
        ASSERT_FALSE(ReadCsv(c.text, &records)) << c.text;
        // The counts must agree before the loop, which indexes both vectors by the same i; an
        // ASSERT ends the test here instead of reading past the shorter one.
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
    // Runs before each test of this fixture, so that the glyphs are there before text is checked
    // for them or measured; the CSV and entity tests are plain TESTs and do without.
    void SetUp() override { DemoFillGlyphTable(); }
};

TEST_F(GameTextTest, LettersWithoutAGlyphBecomePlainOnesAndAreReported)
{
    // The changes are listed as "character to replacement", in the order the characters appear in
    // the source.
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
        // The streamed message dereferences the problem, which holds something only when this
        // expectation has failed; gtest evaluates the message in no other case.
        EXPECT_FALSE(text.problem) << c.source << ": " << *text.problem;
        EXPECT_EQ(text.text, c.text) << c.source;
        EXPECT_EQ(text.transliterated, c.changes) << c.source;
    }
}

TEST_F(GameTextTest, CharactersWithoutAGlyphOrPlainFormAreProblems)
{
    // The bar and the slash are refused because a question line uses them itself, the bar between
    // its fields and the slash as a line break. A character that cannot be shown is named by its
    // code point alone, and a byte outside UTF-8 by its value.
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
        // An ASSERT, since the next line dereferences the problem.
        ASSERT_TRUE(text.problem) << source;
        EXPECT_TRUE(Contains(*text.problem, problem)) << source << ": " << *text.problem;
    }
}

TEST(HtmlEntities, NamedDecimalAndHexadecimalAreDecodedOnce)
{
    // Decoding once means that "&amp;quot;" becomes the text "&quot;" and is not decoded again to
    // a quote. Hexadecimal E9 and decimal 233 are the same letter, and the x may be in either
    // case. What is no valid entity stays as written: an unknown name, a lone ampersand, a number
    // without digits, zero, and a value beyond 10FFFF, the last code point of Unicode.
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
    // The space goes before each word but the first, so the text has none at its ends and is 4 *
    // count - 1 characters long: 39 for ten words.
    for (int i = 0; i < count; ++i) text += (i ? " abc" : "abc");
    return text;
}

TEST_F(GameTextTest, LineBreaksGoBetweenWordsWhereThePrinterWouldWrap)
{
    // The table below rests on these widths; if the font's measures change, the test stops here
    // with the cause and not with a row of wrong break counts.
    ASSERT_EQ(DemoMeasureText(Words(8), gameTextWidth).endX, 472);
    struct Case {
        int words;
        int breaks;   // -1: does not fit the box
    };
    // With eight words to a line, 9 to 16 words need one break and 17 to 24 need two. The 25th
    // word would open a fourth line, one more than the box shows, so 24 is the most that fits.
    for (const Case c : {Case{1, 0}, {8, 0}, {9, 1}, {16, 1}, {17, 2}, {24, 2}, {25, -1}}) {
        std::string placed;
        const auto problem = PlaceQuestionLineBreaks(Words(c.words), &placed);
        // A question that does not fit has no placed text to check, so the case ends after its
        // message.
        if (c.breaks < 0) {
            ASSERT_TRUE(problem) << c.words;
            EXPECT_EQ(*problem, "the question takes 4 lines; its box shows 3");
            continue;
        }
        ASSERT_FALSE(problem) << c.words << ": " << *problem;
        EXPECT_EQ(std::count(placed.begin(), placed.end(), '/'), c.breaks) << placed;
        // Every line is whole words and fits; nothing else changed.
        std::string joined = placed;
        // A break takes the place of the space between two words, so turning slashes back into
        // spaces must give the source again; a break inside a word, or one added beside a space,
        // would show up here.
        std::replace(joined.begin(), joined.end(), '/', ' ');
        EXPECT_EQ(joined, Words(c.words));
        // The measure must count the same lines as the placement: were one of them too wide, the
        // printer would wrap it and the count would be higher than the breaks plus one.
        EXPECT_EQ(DemoMeasureText(placed, gameTextWidth).lines, c.breaks + 1) << placed;
        // Walks the pieces between slashes. For 16 words, 63 characters, the pieces are 0 to 31
        // and 32 to 63; find then gives npos, min turns that into the text's length, and start
        // becomes 64, which ends the loop.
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
    // The source's own break comes first and the nine words after it are wrapped afresh from the
    // start of a line, which makes exactly the three lines the box shows.
    EXPECT_FALSE(PlaceQuestionLineBreaks("abc\n" + Words(9), &placed));
    EXPECT_EQ(placed, "abc/" + Words(8) + "/abc");
    // Each of these lines is short, but four of them are more than the box shows, so the source's
    // breaks count toward the limit too.
    EXPECT_TRUE(PlaceQuestionLineBreaks("a\nb\nc\nd", &placed));
}

TEST_F(GameTextTest, AnAnswerMustFitItsLineAfterItsNumber)
{
    // Answers start at column 30: seven words end at 442, eight at 502.
    EXPECT_FALSE(AnswerLineProblem(Words(7)));
    // The start at column 30 is what makes the difference: eight words are 472 pixels and fit a
    // question line, but as an answer they end at 502.
    const auto problem = AnswerLineProblem(Words(8));
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem, "it ends at column 502 of 500");
    // An answer has a single line, so a line break in it is a problem however short the text is.
    EXPECT_TRUE(AnswerLineProblem("two\nlines"));
}

TEST_F(GameTextTest, AComposedLineIsOneTheGameTakes)
{
    std::string line;
    // The source holds the question, its answers, the index of the right answer counted from 0,
    // and the picture's file name, which may be empty.
    ASSERT_FALSE(ComposeQuestionLine({Words(9), {"yes", "no"}, 1, "car.png"}, &line));
    // The line is made of the picture tag directly before the question, the number of answers, the
    // answers, the index of the right one, a closing bar and a line feed. The tag takes no width
    // from the question: the break still comes after eight words.
    EXPECT_EQ(line, "[..car.png]" + Words(8) + "/abc|2|yes|no|1|\n");
    sQuestion question;
    // The game's own parser reads the line back, so writer and reader are held to the same format.
    ASSERT_FALSE(ParseQuestionLine(line, &question));
    // The tag stays part of the parsed question text, and the name is taken from there.
    EXPECT_EQ(QuestionPictureName(question.text), "car.png");
    EXPECT_EQ(question.correctAnswer, 1);

    // The index of the right answer counts from 0, so 2 is out of range for two answers. A picture
    // name with a folder in it is refused with either kind of slash, and a closing bracket would
    // end the tag early. For the excess lengths: the first 30 characters of the words end at 30 +
    // 7 * 52 + 7 * 8 + 17 + 16 = 483 and one more c would end at 502, so the 31 characters of
    // eight words are 1 too many and the 39 of ten words 9.
    const std::pair<sQuestionSource, std::string> refused[] = {
        {{"Q", {"a"}, 0, ""}, "it has 1 answers"},
        {{"Q", {"a", "b"}, 2, ""}, "not one of its answers"},
        {{"", {"a", "b"}, 0, ""}, "the question is empty"},
        {{"Q", {"a", ""}, 0, ""}, "answer 2 is empty"},
        {{"Q", {"a", "b"}, 0, "../secret.png"}, "not a plain file name"},
        {{"Q", {"a", "b"}, 0, "dir\\x.png"}, "not a plain file name"},
        {{"Q", {"a", "b"}, 0, "a]b.png"}, "holds ']'"},
        {{"Q", {"a", "b"}, 0, std::string(200, 'p')}, "longer than 199 bytes"},
        // Eight words end at 502 of 500, ten at 622: the first 30 of their 39 characters fit.
        {{"Q", {"a", Words(8)}, 0, ""}, "answer 2 is about 1 character too long for its line"},
        {{"Q", {Words(10), "b"}, 0, ""}, "answer 1 is about 9 characters too long for its line"},
    };
    for (const auto& [source, problem] : refused) {
        const auto found = ComposeQuestionLine(source, &line);
        // Streams the expected problem, as there is no found one to show when this fails.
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
    // The path is relative, as are the output paths the callers give, so the command and the
    // checks here must work in the same folder.
    const ToolRun run = Zubpack("import " + arguments);
    EXPECT_EQ(run.status, 0) << run.output;
    // Compares the whole file, so a question too many, a wrong order or a missing line feed fails
    // as well as a wrong text.
    EXPECT_EQ(ReadText(output), questions);
    for (const char* expected : report)
        EXPECT_TRUE(Contains(run.output, expected)) << expected << "\n" << run.output;
    // Handed back so that a caller can also check that something was not printed.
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
    // The bytes are no picture and the import must still end well, with the name in the question
    // line.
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
    // The picture lies beside the table, so the warning about a missing one must not appear.
    EXPECT_FALSE(Contains(output, "car.png is not in")) << output;
}

TEST_F(ImportTest, AFileWithoutTheNeededColumnsImportsNothing)
{
    // The file's name, its bytes, and a part of the message the command must print for it.
    struct Case {
        std::string file, text, message;
    };
    // A sound workbook, used twice below: cut short as a damaged file, and whole under a name with
    // another ending.
    const std::string xlsx = XlsxOfRows({{"question", "answer1", "answer2", "correct"}, {"Q", "a", "b", "1"}});
    // The first sheet starts at row 2 and has nothing in column B, so the message must give the
    // row's real number and list the two filled cells without the gap. The second sheet has no
    // rows at all.
    const std::string notesOnly = ZipBytes(XlsxParts(
        {Worksheet("<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>How to use this workbook</t></is></c>"
                   "<c r=\"C2\" t=\"inlineStr\"><is><t>v2</t></is></c></row>"),
         Worksheet("")},
        "", {"How to use", "Notes"}));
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
        {"quiz.csv", "question,Answer 1,Answer 2,Option A,correct\nQ?,one,two,alpha,1\n",
         "quiz.csv:1: the columns 'Answer 1' and 'Option A' both name option A"},
        {"quiz.xlsx", XlsxOfRows({}), "quiz.xlsx: holds no questions"},
        {"quiz.xlsx", xlsx.substr(0, xlsx.size() - 30),
         "quiz.xlsx: the file is damaged or cut short: its zip container has no directory at the end; save it "
         "again from the spreadsheet, or use a backup"},
        {"quiz.xlsx", XlsxOfRows({{"How to use this workbook"}, {"Write one question a row"}}),
         "quiz.xlsx: the sheet 'Sheet1': no row is a header row that names a question column and two answer "
         "columns; the columns are question, answer1 to answer8"},
        {"quiz.xlsx", notesOnly,
         "quiz.xlsx: no sheet has a header row that names a question column and two answer columns (the sheet "
         "'How to use': the first row, 2, holds 'How to use this workbook', 'v2'; the sheet 'Notes' is empty); the "
         "columns are question"},
        {"quiz.xlsx", "question,answer1,answer2,correct\n", "quiz.xlsx: not a spreadsheet file"},
        {"quiz.ods", xlsx, "quiz.ods: the sheet 'Sheet1'"},   // by its bytes, not its name: it imports
    };
    for (const Case& c : cases) {
        WriteText(c.file, c.text);
        const ToolRun run = Zubpack("import " + c.file);
        // One case is a success among the failures: workbook bytes named .ods are still read as
        // the workbook they are.
        const bool imports = c.file == "quiz.ods";
        EXPECT_EQ(run.status, imports ? 0 : 1) << c.text << run.output;
        EXPECT_TRUE(Contains(run.output, c.message)) << c.message << "\n" << run.output;
        // The case that imports must stay last, as the question.txt it leaves is not removed and
        // would fail this check for a failing case after it.
        EXPECT_EQ(fs::exists("question.txt"), imports) << c.text;
        // Removes the input so that the next case starts without it.
        fs::remove(c.file);
    }
    EXPECT_EQ(Zubpack("import missing.csv").status, 1);
    WriteText("quiz.csv", "question,answer1,answer2,correct\nQ,a,b,1\n");
    // Writes to another name because question.txt is still there from the last case; the refusal
    // must be about --sheet and not about an existing file.
    EXPECT_TRUE(Contains(Zubpack("import quiz.csv --sheet Quiz -o other.txt").output,
                         "--sheet names a sheet of an .xlsx or .ods file"));
    EXPECT_TRUE(Contains(Zubpack("import quiz.csv --sheet").output, "--sheet needs the name of a sheet"));
    // Wrong use of an option must stop the command before it writes anything.
    EXPECT_FALSE(fs::exists("other.txt"));
}

// A quiz tool's template saved as .xlsx: a merged title and instructions
// above the header, its long column names, numbers, shared and inline
// strings, rich text, an empty row, the right answer as a number, as
// several and as text.
std::string TemplateXlsx()
{
    // Cells refer to these strings by position, from 0 for the title to 8 for Jupiter, so a string
    // added anywhere but at the end changes what the cells say.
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
    // Makes a cell whose value is an index into the shared strings.
    const auto s = [](const std::string& ref, int index) {
        return "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(index) + "</v></c>";
    };
    // Makes a cell that carries its own text. The text goes into the XML as it is, so it must hold
    // no ampersand or less-than sign.
    const auto t = [](const std::string& ref, const std::string& text) {
        return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
    };
    // Makes a number cell; without a type attribute the value is a number.
    const auto n = [](const std::string& ref, const std::string& value) {
        return "<c r=\"" + ref + "\"><v>" + value + "</v></c>";
    };
    // Row 2 mentions "Correct answer(s)" but is no header. Row 3 has no cells and row 6 a cell
    // with empty text; neither may count as a question left out. H11 lies beyond the last named
    // column. B12 holds the digits a spreadsheet stores for 3.14, and in row 13 the right answer 3
    // is both a number of an answer and the text of another one.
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
    // Only rows 1 and 2 count as skipped above the header in row 4, as row 3 is empty. "saturn"
    // finds its answer in spite of the case, and 1.0 is read as 1. In row 13 the number wins over
    // the text: 3 means the third answer, '2', so the index is 2, and a note tells the author so.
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
    // A text cell as the sheet shows it; the text goes into the XML unescaped.
    const auto cell = [](const std::string& text) {
        return "<table:table-cell office:value-type=\"string\"><text:p>" + text + "</text:p></table:table-cell>";
    };
    // A number cell keeps the stored value and the shown text apart, as the file format does.
    const auto number = [](const std::string& value, const std::string& shown) {
        return "<table:table-cell office:value-type=\"float\" office:value=\"" + value + "\"><text:p>" + shown +
               "</text:p></table:table-cell>";
    };
    // Row numbers must take the repeats into account: the blank row repeated three times covers
    // rows 4 to 6, which puts the planets in row 7 and the moons in row 8. The filler at the end
    // stands for over a million blank rows and must give no records. The first question has two
    // paragraphs, which become two lines, and a double space, which becomes one.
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
    // The planets' right answer is 8; there are three answers, so it cannot be a number of one and
    // is taken as the text of the second, index 1. "Mercury" is found by its text as well, while
    // "1;3" names two answers and leaves its row out.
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

// One workbook in both kinds: a hidden first sheet with an old question, a
// sheet of notes, and the questions, whose numbers, dates, currencies and
// percentages an .xlsx file keeps as numbers with their formats and an .ods
// file as the texts the sheet shows (saved in an en-US locale).
struct WorkbookCell {
    std::string value;    // the stored number; empty for a text
    std::string format;   // of a number: its format code, or a built-in id
    std::string shown;    // as the sheet shows it
};
using WorkbookRow = std::vector<WorkbookCell>;

// The same stored number can be different answers: 4.99 is shown in dollars and in euros, so an
// import that took the stored values would give two equal answers. Day 25404 is 20 July 1969 and
// 25405 the day after; the fraction .875 is 21 of 24 hours. The share 0.125 is shown as 13%,
// rounded from 12.5, and -5 takes the format's second part, which has parentheses.
const std::vector<WorkbookRow> workbookQuestions = {
    {{"", "", "Question"}, {"", "", "Answer 1"}, {"", "", "Answer 2"}, {"", "", "Answer 3"}, {"", "", "Correct"}},
    {{"", "", "What did the single cost?"}, {"4.99", "\"$\"#,##0.00", "$4.99"},
     {"4.99", "#,##0.00 [$\u20ac-407]", "4.99 \u20ac"}, {"12", "\"$\"#,##0.00", "$12.00"}, {"1", "", "1"}},
    {{"", "", "When did Apollo 11 land?"}, {"25404", "d mmmm yyyy", "20 July 1969"}, {"25405", "14", "1969-07-21"},
     {"25404.875", "h:mm", "21:00"}, {"1", "", "1"}},
    {{"", "", "How many people live in Munich?"}, {"1234567", "3", "1,234,567"}, {"2.5", "0.00", "2.50"},
     {"0.125", "9", "13%"}, {"1", "", "1"}},
    {{"", "", "How big is a mole?"}, {"6.02214076E+23", "0.00E+00", "6.02E+23"}, {"-5", "0.00;(0.00)", "(5.00)"},
     {"0.5", "[Red]0.0%", "50.0%"}, {"1", "", "1"}},
};
// A complete question on the hidden sheet: if the import took the first sheet with a header row
// without looking at its visibility, this one would come out.
const std::vector<WorkbookRow> workbookOld = {
    {{"", "", "question"}, {"", "", "answer1"}, {"", "", "answer2"}, {"", "", "correct"}},
    {{"", "", "Nobody sees this?"}, {"", "", "yes"}, {"", "", "no"}, {"1", "", "1"}},
};
const std::vector<WorkbookRow> workbookNotes = {{{"", "", "How to use this workbook"}}};
// In the order of the sheets; both builders below pair names and rows by this order. The last name
// has a letter outside ASCII, which tries the comparison of names without regard to case.
const std::vector<std::string> workbookSheets = {"Old", "How to use", "Fragen \u00dc"};

std::string XmlText(const std::string& text)
{
    std::string out;
    // The quote is escaped too because the result is also used inside attributes, such as a format
    // code with "$" in quotes. Bytes of UTF-8 sequences pass through one by one.
    for (char c : text) out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '"' ? "&quot;" : std::string(1, c);
    return out;
}

std::string WorkbookXlsx()
{
    // Style 0 is the plain one, for cells without a style attribute, so the styles made for
    // formats start at 1.
    std::string formats, styles = "<xf numFmtId=\"0\"/>";
    // Numbers below 164 are kept for built-in formats in this file type; a file's own formats are
    // numbered from there.
    int nextFormat = 164, nextStyle = 1;
    // From a format code to its position in the style list, so that a format used by several
    // cells, such as the dollars, is written once.
    std::map<std::string, int> styleOf;
    // Adds to the formats and styles outside it while it writes the cells, so it must have run for
    // each sheet before the style sheet is put together.
    const auto sheetXml = [&](const std::vector<WorkbookRow>& rows) {
        std::string xml;
        for (size_t r = 0; r < rows.size(); ++r) {
            xml += "<row r=\"" + std::to_string(r + 1) + "\">";
            for (size_t c = 0; c < rows[r].size(); ++c) {
                const WorkbookCell& cell = rows[r][c];
                const std::string ref = ColumnLetters(int(c)) + std::to_string(r + 1);
                // An empty stored value marks a text; what the sheet shows is then all there is to
                // write.
                if (cell.value.empty()) {
                    xml += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + XmlText(cell.shown) + "</t></is></c>";
                    continue;
                }
                if (!cell.format.empty() && !styleOf.count(cell.format)) {
                    int id = std::atoi(cell.format.c_str());
                    // A format of digits alone is a built-in id and needs no definition; a code
                    // gets the next free id and an entry of its own, in place of what atoi made of
                    // it.
                    if (cell.format.find_first_not_of("0123456789") != std::string::npos) {
                        id = nextFormat++;
                        formats += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" +
                                   XmlText(cell.format) + "\"/>";
                    }
                    styles += "<xf numFmtId=\"" + std::to_string(id) + "\" applyNumberFormat=\"1\"/>";
                    // The number must match the position of the entry just added to the styles, so
                    // the two lines belong together.
                    styleOf[cell.format] = nextStyle++;
                }
                // The format has been entered above by now; looking up an unknown one here would
                // add it with style 0 and the cell would lose its format.
                const std::string style = cell.format.empty() ? "" : " s=\"" + std::to_string(styleOf[cell.format]) + "\"";
                xml += "<c r=\"" + ref + "\"" + style + "><v>" + cell.value + "</v></c>";
            }
            xml += "</row>";
        }
        return Worksheet(xml);
    };
    // Builds the sheets first, in the order of their names; only then are the formats and styles
    // complete for the style sheet below.
    const std::vector<std::string> sheets = {sheetXml(workbookOld), sheetXml(workbookNotes),
                                             sheetXml(workbookQuestions)};
    ZipParts parts = XlsxParts(sheets, "", workbookSheets,
                               "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                               "<numFmts>" + formats + "</numFmts><cellXfs>" + styles + "</cellXfs></styleSheet>");
    // Relies on the order in which XlsxParts lists its parts: the third must be the one that names
    // the sheets. Were the name not found in it, replace would throw.
    std::string& workbook = parts[2].bytes;
    const std::string old = "<sheet name=\"Old\"";
    workbook.replace(workbook.find(old), old.size(), old + " state=\"hidden\"");
    return ZipBytes(parts);
}

std::string WorkbookOds()
{
    // Writes a table with the stored number in an attribute and the shown text in the paragraph;
    // the import has to take the text.
    const auto table = [](const std::string& name, const std::vector<WorkbookRow>& rows, bool hidden) {
        std::string xml = "<table:table table:name=\"" + XmlText(name) + "\"" +
                          (hidden ? " table:style-name=\"hidden\"" : "") + ">";
        for (const WorkbookRow& row : rows) {
            xml += "<table:table-row>";
            for (const WorkbookCell& cell : row) {
                // A percentage has a value type of its own in this format; the shown text tells
                // which cells need it.
                const bool percent = cell.shown.ends_with("%");
                const std::string type = cell.value.empty() ? "string" : percent ? "percentage" : "float";
                xml += "<table:table-cell office:value-type=\"" + type + "\"" +
                       (cell.value.empty() ? "" : " office:value=\"" + cell.value + "\"") + "><text:p>" +
                       XmlText(cell.shown) + "</text:p></table:table-cell>";
            }
            xml += "</table:table-row>";
        }
        return xml + "</table:table>";
    };
    // The old sheet alone is hidden, to match the state set in the .xlsx file.
    ZipParts parts = OdsParts(table(workbookSheets[0], workbookOld, true) + table(workbookSheets[1], workbookNotes, false) +
                              table(workbookSheets[2], workbookQuestions, false));
    std::string& content = parts[1].bytes;
    // A table has no hidden attribute of its own: it names a style, and the style says that it is
    // not displayed. The styles must stand before the body in the document.
    content.insert(content.find("<office:body>"),
                   "<office:automatic-styles xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\">"
                   "<style:style style:name=\"hidden\" style:family=\"table\"><style:table-properties "
                   "table:display=\"false\"/></style:style></office:automatic-styles>");
    return ZipBytes(parts);
}

TEST_F(ImportTest, AnXlsxAndAnOdsOfOneWorkbookImportTheSameQuestions)
{
    WriteText("quiz.xlsx", WorkbookXlsx());
    WriteText("quiz.ods", WorkbookOds());
    // One expected text for both files: whatever the .xlsx reader makes of numbers and formats
    // must equal the shown texts in the .ods file. The euro sign has no glyph and becomes EUR.
    const std::string questions =
        "What did the single cost?|3|$4.99|4.99 EUR|$12.00|0|\n"
        "When did Apollo 11 land?|3|20 July 1969|1969-07-21|21:00|0|\n"
        "How many people live in Munich?|3|1,234,567|2.50|13%|0|\n"
        "How big is a mole?|3|6.02E+23|(5.00)|50.0%|0|\n";
    for (const std::string file : {"quiz.xlsx", "quiz.ods"}) {
        // Each run writes to a file of its own, as an import refuses an output that already holds
        // questions. The report must also say why the sheets before the chosen one were passed
        // over.
        ExpectImport(file + " -o " + file + ".txt", file + ".txt", questions,
                     {": the sheet 'Fragen \u00dc' (3 of 3; 'Old' is hidden; 'How to use' has no header row)\n",
                      ":2: transliterated \u20ac to EUR\n"});
        // A sheet named by --sheet is read, hidden or not, its name in any case.
        ExpectImport(file + " --sheet \"fragen \u00fc\" -o named-" + file + ".txt", "named-" + file + ".txt",
                     questions, {": the sheet 'Fragen \u00dc' (3 of 3)\n"});
        // Hidden sheets are skipped when the command chooses, but one asked for by name is read.
        ExpectImport(file + " --sheet Old -o old-" + file + ".txt", "old-" + file + ".txt",
                     "Nobody sees this?|2|yes|no|0|\n", {": the sheet 'Old' (1 of 3)\n"});
    }
}

// The layouts other quiz tools write: each imports, packs into a category
// that checks clean, and its first question is dealt by the game with the
// right answer where the turn says it is.
TEST_F(ImportTest, TheLayoutsOfOtherQuizToolsImportAndPlay)
{
    // The last field is the text of the first question's right answer, to be compared with what
    // the game deals.
    struct Case {
        std::string name, csv, questions;
        std::vector<std::string> report;
        std::string right;   // of the first question
    };
    // In the lettered layout an A means option A even where option B is written 'A', and a note
    // says so; a letter beyond the row's options is refused. With a column for the right answer,
    // that answer comes first, index 0, and an empty wrong answer is passed over where a gap
    // between numbered ones is an error. The last row has 1 right and 8 wrong answers, 9 in all,
    // over the limit of 8.
    const Case cases[] = {
        {"lettered",
         "Question,Option A,Option B,Option C,Option D,Correct\n"
         "Which planet is largest?,Mars,Jupiter,Venus,Earth,B\n"
         "Which gas do plants take in?,Oxygen,Nitrogen,Carbon dioxide,,c\n"
         "How many legs has a spider?,6,8,10,,Option B\n"
         "Which letter is a vowel?,B,A,C,,A\n"
         "Which ocean is largest?,Atlantic,Pacific,,,Pacific\n"
         "A gap?,a,,c,,A\n"
         "Beyond the options?,a,b,,,D\n",
         "Which planet is largest?|4|Mars|Jupiter|Venus|Earth|1|\n"
         "Which gas do plants take in?|3|Oxygen|Nitrogen|Carbon dioxide|2|\n"
         "How many legs has a spider?|3|6|8|10|1|\n"
         "Which letter is a vowel?|3|B|A|C|0|\n"
         "Which ocean is largest?|2|Atlantic|Pacific|1|\n",
         {"quiz.csv:5: note: the right answer A is taken as option A ('B'), not as option B, which is written 'A'\n",
          "quiz.csv:7: left out: option B is empty, but option C is not\n",
          "quiz.csv:8: left out: correct is 'D', but the row has options A to B\n",
          "5 questions written to cat/question.txt (in place of the example questions of zubpack new), 2 left out "
          "(lines 7, 8)"},
         "Jupiter"},
        {"correct and wrong answers",
         "Question,Correct answer,Wrong answer 1,Wrong answer 2,Wrong answer 3\n"
         "Which planet is largest?,Jupiter,Mars,Venus,Earth\n"
         "Which is the smallest prime?,2,1,,9\n"
         "Which is right?,,a,b,c\n",
         "Which planet is largest?|4|Jupiter|Mars|Venus|Earth|0|\n"
         "Which is the smallest prime?|3|2|1|9|0|\n",
         {"quiz.csv:4: left out: it names no right answer: its correct answer cell is empty\n",
          "2 questions written to cat/question.txt"},
         "Jupiter"},
        {"numbered answers beside a count of wrong answers",
         "Question,Answer 1,Answer 2,Correct,Wrong\n"
         "Which planet is largest?,Jupiter,Mars,1,12\n",
         "Which planet is largest?|2|Jupiter|Mars|0|\n",
         {"quiz.csv:1: left aside, as the game has no use for them: 'Wrong' (the answers are in the answer columns)\n"},
         "Jupiter"},
        {"distractors, more than eight answers",
         "Question,Correct,Distractor 1,Distractor 2,Distractor 3,Distractor 4,Distractor 5,Distractor 6,"
         "Distractor 7,Distractor 8\n"
         "Which is the capital of France?,Paris,Lyon,Nice\n"
         "Which number is the largest?,9,1,2,3,4,5,6,7,8\n",
         "Which is the capital of France?|3|Paris|Lyon|Nice|0|\n",
         {"quiz.csv:3: left out: it has 9 answers; a question has 2 to 8\n", "1 question written to cat/question.txt"},
         "Paris"},
    };
    fs::create_directory("cat");
    // The info text and the two pictures go beside the questions because the packed category must
    // come out with 0 errors and 0 warnings.
    WriteText("cat/info.txt", "Layouts\n");
    WriteFile("cat/info.jpg", JpegBytes(500, 100, Solid(500, 100, {160, 90, 40})));
    WriteFile("cat/gameinfo.jpg", JpegBytes(128, 128, Solid(128, 128, {40, 90, 160})));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the example questions back in each round: these may be replaced, while the
        // questions imported by the round before would make the command refuse.
        WriteText("cat/question.txt", ExampleQuestions());
        WriteText("quiz.csv", c.csv);
        const ToolRun run = Zubpack("import quiz.csv -o cat/question.txt");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(ReadText("cat/question.txt"), c.questions);
        for (const std::string& expected : c.report)
            EXPECT_TRUE(Contains(run.output, expected)) << expected << "\n" << run.output;

        const ToolRun create = Zubpack("create cat.zbk cat");
        // Each question line ends in one line feed, so the line feeds give the number the create
        // command must report.
        const int count = int(std::count(c.questions.begin(), c.questions.end(), '\n'));
        EXPECT_EQ(create.status, 0) << create.output;
        EXPECT_TRUE(Contains(create.output, "cat.zbk: " + std::to_string(count) + (count == 1 ? " question" : " questions") +
                                                ", 0 errors, 0 warnings"))
            << create.output;

        sCategory* category = LoadCategory(new sCategory, "cat.zbk");
        category->hiddenMode = true;   // questions in file order: the first is dealt first
        const sRetrivedQuestion shown = PrepareQuestion(category);
        VD_MakeArchiveCurrent(nullptr);
        // The question's text runs up to the first bar. This works for the first questions here as
        // they are short enough to have no line breaks and have no picture tag.
        const std::string firstLine = c.questions.substr(0, c.questions.find('|'));
        EXPECT_EQ(shown.text, firstLine);
        ASSERT_GE(shown.answerCount, 2);
        // Checked before the slot is used as an index in the next expectation.
        ASSERT_LT(shown.correctSlot, shown.answerCount);
        // Looks in the slot the turn names and not at the index in the file, so it holds wherever
        // the game has put the right answer.
        EXPECT_EQ(shown.answers[size_t(shown.correctSlot)], c.right);
        delete category;
        // The next round packs a file of the same name and must not meet the old one.
        fs::remove("cat.zbk");
    }
}

// UTF-16, little-endian with its byte order mark unless told otherwise,
// from ASCII and Latin-1 letters written in UTF-8.
std::string Utf16(const std::string& utf8, bool mark = true, bool bigEndian = false)
{
    // The mark is the little-endian one, so a call for big-endian text passes false for it, as the
    // one below does.
    std::string out = mark ? "\xFF\xFE" : "";
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xC0) c = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
        // The codes fit in one 16-bit unit, so two bytes a character are enough and no surrogates
        // are needed.
        if (bigEndian) out += {char(c >> 8), char(c & 0xFF)};
        else out += {char(c & 0xFF), char(c >> 8)};
    }
    return out;
}

TEST_F(ImportTest, CsvFilesWithSemicolonsTabsOrAnotherEncodingImport)
{
    struct Case {
        std::string text, questions, note;
    };
    // A note with several lines is searched for as one text, so its lines must be printed in this
    // order with nothing between them. In the last case the right answer 1 is the first answer,
    // '2', though the second is written '1'.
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
        // What one program saves as "UTF-16LE", and its big-endian kin: no mark.
        {Utf16("question,answer1,answer2,correct\r\nS\u00e9same?,Oui,Non,2\r\n", false), "Sesame?|2|Oui|Non|1|\n",
         "quiz.csv: read as UTF-16 text (without a byte order mark)\n"},
        {Utf16("question,answer1,answer2,correct\r\nS\u00e9same?,Oui,Non,2\r\n", false, true),
         "Sesame?|2|Oui|Non|1|\n", "quiz.csv: read as UTF-16 text (big-endian, without a byte order mark)\n"},
        // A number in brackets names the answer; an explanation does not count.
        {"Question (max 120 characters),Answer (1),Answer (2),Answer [3],Correct answer(s)\n"
         "Which is the smallest prime?,2,1,3,1\n",
         "Which is the smallest prime?|3|2|1|3|0|\n", "zubpack: import: 1 question written to question.txt, 0 left out"},
    };
    for (const Case& c : cases) {
        WriteText("quiz.csv", c.text);
        const ToolRun run = Zubpack("import quiz.csv");
        EXPECT_EQ(run.status, 0) << c.text << "\n" << run.output;
        EXPECT_EQ(ReadText("question.txt"), c.questions) << c.text;
        EXPECT_TRUE(Contains(run.output, c.note)) << c.note << "\n" << run.output;
        // Without this the next case would find an output that holds questions, and the command
        // would refuse to overwrite it.
        fs::remove("question.txt");
    }
}

// A workbook as another program writes it: openpyxl, in the system's
// Python, with what its authors type: a merged title, floats, a date, a
// percentage, and a second sheet with the questions.
TEST_F(ImportTest, AWorkbookWrittenByAnotherProgramImports)
{
    // ZUB_SYSTEM_PYTHON must be a string literal: it is indexed here and joined to the script's
    // name by the preprocessor's neighbour rule for literals further down.
    if (ZUB_SYSTEM_PYTHON[0] == '\0')
        GTEST_SKIP() << "the build machine's Python, which writes the workbook, cannot be started from here";
    // Formats are set after the rows are appended, as B3 and row 4 name cells by where those rows
    // land: the title is row 1 and the header row 2. The third question holds 0.1 + 0.2, whose
    // stored value is slightly more than 0.3, and a right answer '4' given as text.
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
    // The empty cell leaves the first question two answers. The shares appear as their cells show
    // them, 0.125 as 12.5%, and the sum comes out as 0.3. The right answer '4' exceeds the three
    // answers, so it is taken as the text of the first, which the sheet stores as 4.0.
    EXPECT_EQ(ReadText("question.txt"),
              "When did the first CD go on sale?|2|1982-10-01|never|0|\n"
              "Share of vinyl in 1980?|3|50.0%|25.0%|12.5%|1|\n"
              "How many strings has a violin?|3|4|6|0.3|0|\n");
    EXPECT_TRUE(Contains(run.output, "music.xlsx: the sheet 'Quiz' (2 of 2)\n")) << run.output;
    EXPECT_TRUE(Contains(run.output, "music.xlsx:2: the header row; the row above it is skipped")) << run.output;

    // The first sheet holds no header row: the next that has one is read,
    // and the report says so.
    run = Zubpack("import music.xlsx -o other.txt");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "music.xlsx: the sheet 'Quiz' (2 of 2; 'Read me' has no header row)\n"))
        << run.output;
    // Choosing the sheet by name or letting the command find it must give the same questions.
    EXPECT_EQ(ReadText("other.txt"), ReadText("question.txt"));
    // Makes way for the next run, whose failure must come from the unknown sheet name and not from
    // an existing output.
    fs::remove("other.txt");
    run = Zubpack("import music.xlsx --sheet Answers -o other.txt");
    EXPECT_TRUE(Contains(run.output, "music.xlsx: it has no sheet 'Answers'; its sheets are 'Read me', 'Quiz'"))
        << run.output;
}

TEST_F(ImportTest, AnExistingQuestionFileIsNeverOverwritten)
{
    WriteText("quiz.csv", "question,answer1,answer2,correct\nNew one,a,b,2\n");
    WriteText("question.txt", "Old one|2|a|b|0|");   // no line feed at its end

    // The output is not named, so the command goes for question.txt, which holds a question of the
    // author's.
    ToolRun run = Zubpack("import quiz.csv");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.output, "question.txt exists: use --append")) << run.output;
    EXPECT_EQ(ReadText("question.txt"), "Old one|2|a|b|0|");

    run = Zubpack("import quiz.csv --append");
    EXPECT_EQ(run.status, 0) << run.output;
    // The old file lacks its last line feed; the command must add one, or the new question would
    // run on in the old one's line.
    EXPECT_EQ(ReadText("question.txt"), "Old one|2|a|b|0|\nNew one|2|a|b|1|\n");
    EXPECT_TRUE(Contains(run.output, "1 question added to question.txt")) << run.output;

    // Another output name needs no --append, as nothing is there yet.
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
    // A multiple question gets its right answer first, index 0. A boolean one keeps the order
    // True, False, so the right answer False gives index 1.
    EXPECT_EQ(ReadText("q.txt"),
              "Who sang \"Smooth Criminal\"?|4|Michael Jackson|Prince|Madonna|Motorhead|0|\n"
              "Gold's symbol is Au.|2|True|False|0|\n"
              "Pokemon began in 1990 & not later.|2|True|False|1|\n");
    // The slash in the band's name is written as an entity, so it is found only because the check
    // of the font comes after the decoding.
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
    // A broken file, a file without the list, and one whose response code reports a failure: each
    // ends the import with status 1 and its own message.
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
        // No case may leave an output behind, not even an empty one.
        EXPECT_FALSE(fs::exists("question.txt"));
    }
    // The value is missing on the second line of the text, and the message must point there so
    // that the author can find it.
    WriteText("t.json", "{\"results\": [\n{\"type\": }]}");
    EXPECT_TRUE(Contains(Zubpack("import t.json").output, "line 2")) << "the parser's line";
}

} // namespace
