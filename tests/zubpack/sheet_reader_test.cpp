// zubpack import's spreadsheet readers on files the tests write: .xlsx cells
// by their references, shared, inline and rich strings, numbers as the sheet
// shows them, merged areas; .ods repeats, paragraphs and spans; damaged,
// encrypted and other files refused with the reason; and the rules that
// make rows questions: loose column names, the right answer.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "question_table.h"
#include "sheet_files.h"
#include "sheet_reader.h"
#include "tool_run.h"

namespace {

std::span<const uint8_t> Bytes(const std::string& bytes)
{
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

// Each row as "line: A=text, C=text".
std::vector<std::string> Shown(const std::vector<sTableRow>& rows)
{
    std::vector<std::string> shown;
    for (const sTableRow& row : rows) {
        std::string line = std::to_string(row.line) + ":";
        for (const sTableCell& cell : row.cells)
            line += (line.back() == ':' ? " " : ", ") + ColumnLetters(cell.column) + "=" + cell.text;
        shown.push_back(line);
    }
    return shown;
}

sSheet ReadOk(const std::string& bytes, const std::string& wanted = "")
{
    sSheet sheet;
    const auto fault = ReadSpreadsheet(Bytes(bytes), wanted, &sheet);
    EXPECT_FALSE(fault) << *fault;
    return sheet;
}

// ---- Numbers as the sheet shows them ------------------------------------------------

TEST(SheetValues, NumbersAreWrittenAsTheSheetShowsThem)
{
    struct Case {
        double value;
        std::string code;
        std::string shown;
        bool date1904 = false;
    };
    const Case cases[] = {
        {2, "General", "2"},                    // a typed 2, stored "2" or "2.0"
        {0.1, "General", "0.1"},
        {0.1 + 0.2, "General", "0.3"},          // computed: 15 significant digits, as sheets keep
        {-42, "General", "-42"},
        {-0.0, "General", "0"},
        {123456.5, "General", "123456.5"},
        {1e20, "General", "1E+20"},
        {2.5, "0.00", "2.50"},
        {1.005, "0.00", "1.01"},                // halves round up, after 15 digits
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {-0.001, "0.00", "0.00"},               // rounds to nothing: no minus
        {0.5, "#.00", ".50"},
        {3, "#.##", "3."},
        {1.5, "0.0#", "1.5"},
        {1.5, "0.??", "1.5 "},
        {5, "000", "005"},
        {1234567, "#,##0", "1,234,567"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {999.9, "#,##0", "1,000"},
        {4.99, "\"$\"#,##0.00", "$4.99"},
        {12, "\"$\"#,##0.00", "$12.00"},
        {1234.5, "#,##0.00 [$\u20ac-407]", "1,234.50 \u20ac"},
        {4.99, "[$$-409]#,##0.00", "$4.99"},
        {4.99, "#,##0.00\\ \"EUR\"", "4.99 EUR"},
        {1234567, "#,##0,\"k\"", "1,235k"},     // a comma at the end: thousands
        {-5, "0.00;(0.00)", "(5.00)"},          // the negative section, without the minus
        {5, "0.00;(0.00)", "5.00"},
        {0, "0;-0;\"none\"", "none"},           // the zero section
        {-7, "[Red]0.0;[Blue]-0.0", "-7.0"},    // colours show nothing
        {7, "[Color10]0", "7"},
        {150, "[>100]\"big\";\"small\"", "big"},
        {50, "[>100]\"big\";\"small\"", "small"},
        {123456789, "000-00-0000", "123-45-6789"},
        {0.5, "0%", "50%"},
        {0.125, "0%", "13%"},                   // halves round up, as sheets round
        {0.1234, "0.00%", "12.34%"},
        {12345, "0.0E+00", "1.2E+04"},
        {0.000123, "0.00E+00", "1.23E-04"},
        {9.96, "0.0E+0", "1.0E+1"},
        {12345, "##0.0E+0", "12.3E+3"},
        {0, "0.00E+00", "0.00E+00"},
        {1e-300, std::string(120, '#') + "0.0E+0", "1E-300"},   // its power of ten beyond a double: General
        {2.5, "# ?/?", "2 1/2"},
        {0.75, "?/?", "3/4"},
        {3, "# ?/?", "3"},
        {6.02214076e23, "# ?/?", "6.02214076E+23"},   // beyond the digits kept: no fraction
        {-4.99, "$#,##0.00_);($#,##0.00)", "($4.99)"},
        {25404, "yyyy-mm-dd", "1969-07-20"},
        {25404, "d mmmm yyyy", "20 July 1969"},
        {25404, "dd/mm/yyyy", "20/07/1969"},
        {25404, "dddd, mmmm d, yyyy", "Sunday, July 20, 1969"},
        {25404, "[$-F800]dddd\\,\\ mmmm\\ dd\\,\\ yyyy", "Sunday, July 20, 1969"},
        {25404, "d-mmm-yy", "20-Jul-69"},
        {25404, "mmm", "Jul"},
        {25404, "mmmmm", "J"},
        {1, "yyyy-mm-dd", "1900-01-01"},
        {60, "yyyy-mm-dd", "1900-02-29"},       // the day the 1900 system counts that never was
        {61, "yyyy-mm-dd", "1900-03-01"},
        {0, "yyyy-mm-dd", "1904-01-01", true},
        {0.75, "h:mm", "18:00"},
        {0.75, "hh:mm AM/PM", "06:00 PM"},
        {0.25, "h:mm am/pm", "6:00 am"},
        {0.5 + 1.0 / 86400, "h:mm:ss", "12:00:01"},
        {1.5, "[h]:mm", "36:00"},
        {0.25, "[hh]:mm", "06:00"},
        {0.5, "[mm]:ss", "720:00"},
        {0.0006, "mm:ss.0", "00:51.8"},
        {25404.5, "yyyy-mm-dd h:mm", "1969-07-20 12:00"},
        {25404.5, "[$-409]d/m/yy h:mm;@", "20/7/69 12:00"},
        {-1, "yyyy-mm-dd", "-1"},               // no date: the number
        {1e9, "yyyy-mm-dd", "1000000000"},
        {42, "@", "42"},
        {42, "0;0;0;@", "42"},
        {3, "General\" kg\"", "3 kg"},
        {3, "\"day \"0", "day 3"},              // letters in quotes are text
        {3, "0\\", "3"},                        // an escape at the end escapes nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownNumber(c.value, {c.code}, c.date1904), c.shown) << c.value << " in " << c.code;
}

TEST(SheetValues, BuiltInFormatsAreTheirEnUsCodes)
{
    const std::tuple<int, double, std::string> cases[] = {
        {0, 2.5, "2.5"},          {1, 2.5, "3"},
        {2, 2.5, "2.50"},         {3, 1234567, "1,234,567"},
        {4, 1234.5, "1,234.50"},  {7, -4.5, "($4.50)"},
        {9, 0.5, "50%"},          {10, 0.1234, "12.34%"},
        {11, 12345, "1.23E+04"},  {14, 25404, "1969-07-20"},   // the short date: never with '/'
        {15, 25404, "20-Jul-69"}, {18, 0.75, "6:00 PM"},
        {20, 0.75, "18:00"},      {22, 25404.5, "1969-07-20 12:00"},
        {44, 4.5, "$4.50"},       {49, 7, "7"},
        {46, 1.5, "36:00:00"},    {200, 2.5, "2.5"},           // an id not built in: General
    };
    for (const auto& [id, value, shown] : cases) {
        std::string text = ShownNumber(value, BuiltInFormat(id));
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        EXPECT_EQ(text, shown) << id;
    }
}

// ---- .xlsx ---------------------------------------------------------------------------

const std::string styles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/></numFmts>"
    "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"9\"/></cellXfs></styleSheet>";

TEST(XlsxReader, CellsComeByTheirReferencesAsTheSheetShowsThem)
{
    const std::string shared =
        "<si><r><rPr><b/></rPr><t>Bold</t></r><r><t xml:space=\"preserve\"> and plain</t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>phonetic guide</t></rPh></si>"
        "<si><t>one_x000D_\ntwo _x005F_x0041_</t></si>"
        "<si><t>hidden under a merge</t></si>";
    const std::string rows =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>inline</t></is></c></row>"
        "<row r=\"3\"><c r=\"A3\"><v>2</v></c><c r=\"B3\"><v>0.1</v></c><c r=\"C3\"><v>3.0000000000000004</v></c>"
        "<c r=\"D3\" t=\"b\"><v>1</v></c><c r=\"E3\" t=\"str\"><f>A3&amp;\"x\"</f><v>2x</v></c>"
        "<c r=\"F3\" t=\"e\"><v>#N/A</v></c><c r=\"G3\" s=\"1\"><v>25404</v></c><c r=\"H3\" s=\"2\"><v>0.25</v></c>"
        "<c r=\"I3\"/><c r=\"J3\" t=\"s\"/></row>"
        "<row><c t=\"inlineStr\"><is><t>no references</t></is></c><c><v>7</v></c></row>"
        "<row r=\"6\"><c r=\"A6\" t=\"s\"><v>1</v></c></row>"
        "<row r=\"8\"><c r=\"A8\" t=\"inlineStr\"><is><t>Merged</t></is></c><c r=\"B8\" t=\"s\"><v>2</v></c></row>"
        "<row r=\"9\"><c r=\"A9\" t=\"s\"><v>2</v></c><c r=\"D9\" t=\"inlineStr\"><is><t>beside</t></is></c></row>";
    const sSheet sheet = ReadOk(ZipBytes(XlsxParts({Worksheet(rows, "<mergeCells count=\"1\"><mergeCell ref=\"A8:C9\"/>"
                                                                     "</mergeCells>")},
                                                   shared, {"Quiz"}, styles)));
    EXPECT_EQ(sheet.format, "xlsx");
    EXPECT_EQ(sheet.name, "Quiz");
    EXPECT_EQ(Shown(sheet.rows),
              (std::vector<std::string>{
                  "1: A=Bold and plain, C=inline",
                  "3: A=2, B=0.1, C=3, D=TRUE, E=2x, F=#N/A, G=20/07/1969, H=25%",
                  "4: A=no references, B=7",
                  "6: A=one\r\ntwo _x0041_",
                  "8: A=Merged",
                  "9: D=beside",
              }));
}

TEST(XlsxReader, TheFirstSheetIsReadOrTheOneNamed)
{
    const auto sheetWith = [](const std::string& text) {
        return Worksheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + text + "</t></is></c></row>");
    };
    const std::string file = ZipBytes(XlsxParts({sheetWith("first"), sheetWith("second")}, "", {"Intro", "Quiz"}));
    EXPECT_EQ(Shown(ReadOk(file).rows), (std::vector<std::string>{"1: A=first"}));
    EXPECT_EQ(ReadOk(file).names, (std::vector<std::string>{"Intro", "Quiz"}));
    EXPECT_EQ(Shown(ReadOk(file, "Quiz").rows), (std::vector<std::string>{"1: A=second"}));
    EXPECT_EQ(ReadOk(file, "QUIZ").name, "Quiz");
    sSheet sheet;
    const auto fault = ReadSpreadsheet(Bytes(file), "Answers", &sheet);
    ASSERT_TRUE(fault);
    EXPECT_EQ(*fault, "it has no sheet 'Answers'; its sheets are 'Intro', 'Quiz'");
}

// A workbook of three sheets, the first hidden, in both kinds: the first
// shown sheet is read unless --sheet names another, hidden or not; names
// match without regard to case, beyond ASCII too.
TEST(SheetFiles, HiddenSheetsAreSkippedUnlessNamed)
{
    const std::vector<std::string> names = {"Old", "Fragen Ü", "Łódź"};
    const auto sheetWith = [](const std::string& text) {
        return Worksheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + text + "</t></is></c></row>");
    };
    ZipParts xlsx = XlsxParts({sheetWith("old"), sheetWith("fragen"), sheetWith("lodz")}, "", names);
    std::string& workbook = xlsx[2].bytes;
    const std::string old = "<sheet name=\"Old\"";
    workbook.replace(workbook.find(old), old.size(), old + " state=\"hidden\"");
    ZipParts ods = OdsParts("<table:table table:name=\"Old\" table:style-name=\"ta2\"><table:table-row>"
                            "<table:table-cell><text:p>old</text:p></table:table-cell></table:table-row></table:table>"
                            "<table:table table:name=\"Fragen Ü\" table:style-name=\"ta1\"><table:table-row>"
                            "<table:table-cell><text:p>fragen</text:p></table:table-cell></table:table-row></table:table>"
                            "<table:table table:name=\"Łódź\"><table:table-row><table:table-cell>"
                            "<text:p>lodz</text:p></table:table-cell></table:table-row></table:table>");
    std::string& content = ods[1].bytes;
    content.insert(content.find("<office:body>"),
                   "<office:automatic-styles xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\">"
                   "<style:style style:name=\"ta1\" style:family=\"table\"><style:table-properties "
                   "table:display=\"true\"/></style:style><style:style style:name=\"ta2\" style:family=\"table\">"
                   "<style:table-properties table:display=\"false\"/></style:style></office:automatic-styles>");
    for (const std::string& file : {ZipBytes(xlsx), ZipBytes(ods)}) {
        const sSheet first = ReadOk(file);
        EXPECT_EQ(first.name, "Fragen Ü");
        EXPECT_EQ(first.hidden, (std::vector<bool>{true, false, false}));
        EXPECT_EQ(Shown(ReadOk(file, "Old").rows), (std::vector<std::string>{"1: A=old"}));
        EXPECT_EQ(ReadOk(file, "fragen ü").name, "Fragen Ü");
        EXPECT_EQ(ReadOk(file, "łÓDŹ").name, "Łódź");
    }
}

// ---- .ods ----------------------------------------------------------------------------

TEST(OdsReader, RepeatsParagraphsAndSpansAreReadAsTheSheetShowsThem)
{
    const std::string table =
        "<table:table table:name=\"Quiz\"><table:table-column table:number-columns-repeated=\"16384\"/>"
        "<table:table-row><table:table-cell table:number-columns-spanned=\"3\" office:value-type=\"string\">"
        "<text:p>Title</text:p></table:table-cell><table:covered-table-cell table:number-columns-repeated=\"2\">"
        "<text:p>under the merge</text:p></table:covered-table-cell>"
        "<table:table-cell table:number-columns-repeated=\"16379\"/></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell table:number-columns-repeated=\"16384\"/>"
        "</table:table-row>"
        "<table:table-header-rows><table:table-row><table:table-cell table:number-columns-repeated=\"2\">"
        "<text:p>x</text:p></table:table-cell><table:table-cell/><table:table-cell office:value-type=\"float\" "
        "office:value=\"2\"><text:p>2.00</text:p></table:table-cell></table:table-row></table:table-header-rows>"
        "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell><text:p>again</text:p>"
        "</table:table-cell></table:table-row>"
        "<table:table-row><table:table-cell><text:p>Two <text:span text:style-name=\"T1\">bold</text:span>"
        "<text:s text:c=\"3000000000\"/>words<office:annotation><text:p>a comment</text:p></office:annotation>"
        "</text:p><text:p>and<text:tab/>a<text:line-break/>line</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"percentage\" office:value=\"0.5\"/>"
        "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\"/></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1048568\"><table:table-cell "
        "table:number-columns-repeated=\"16384\"/></table:table-row></table:table>";
    const sSheet sheet = ReadOk(ZipBytes(OdsParts("<table:table table:name=\"Intro\"/>" + table)), "quiz");
    EXPECT_EQ(sheet.format, "ods");
    EXPECT_EQ(sheet.name, "Quiz");
    EXPECT_EQ(sheet.names, (std::vector<std::string>{"Intro", "Quiz"}));
    EXPECT_EQ(Shown(sheet.rows), (std::vector<std::string>{
                                     "1: A=Title",
                                     "4: A=x, B=x, D=2.00",
                                     "5: A=again",
                                     "6: A=again",
                                     "7: A=Two bold        words\nand\ta\nline, B=50.00%, C=TRUE",
                                 }));
}

// ---- Files that cannot be read --------------------------------------------------------

TEST(SheetFiles, DamagedEncryptedAndOtherFilesAreRefusedWithTheReason)
{
    const std::string xlsx = ZipBytes(XlsxParts({Worksheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>")}));
    std::string oleHeader = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(504, '\0');
    std::string encryptedPackage;
    for (char c : std::string("EncryptedPackage")) encryptedPackage += {c, '\0'};
    ZipParts encryptedOds = OdsParts("<table:table table:name=\"a\"/>");
    encryptedOds[2].bytes =
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
        "<manifest:file-entry manifest:full-path=\"content.xml\"><manifest:encryption-data/></manifest:file-entry>"
        "</manifest:manifest>";
    ZipParts encryptedXlsx = XlsxParts({Worksheet("")});
    encryptedXlsx.back().encrypted = true;
    ZipParts odt = OdsParts("");
    odt[0].bytes = "application/vnd.oasis.opendocument.text";
    const std::string packageRels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"TARGET\"/></Relationships>";
    const auto mainPart = [&](const std::string& target, const std::string& xml) {
        std::string rels = packageRels;
        rels.replace(rels.find("TARGET"), 6, target);
        return ZipParts{{"[Content_Types].xml", "<Types/>"}, {"_rels/.rels", rels}, {target, xml}};
    };
    const auto worksheet = [](const std::string& rows, const std::string& shared = "") {
        return ZipBytes(XlsxParts({Worksheet(rows)}, shared));
    };
    const auto odsTable = [](const std::string& row) {
        return ZipBytes(OdsParts("<table:table table:name=\"a\"><table:table-row>" + row +
                                 "</table:table-row></table:table>"));
    };

    const std::pair<std::string, std::string> cases[] = {
        {xlsx.substr(0, xlsx.size() / 2), "damaged or cut short"},
        {oleHeader + encryptedPackage, "it is encrypted (saved with a password): save it again without one"},
        {oleHeader, "an old binary Office file (such as .xls)"},
        {ZipBytes(encryptedOds), "it is encrypted (saved with a password)"},
        {ZipBytes(encryptedXlsx), "its part xl/worksheets/sheet1.xml is encrypted"},
        {ZipBytes({{"readme.txt", "hello"}}), "a zip file, but not a spreadsheet"},
        {ZipBytes(odt), "an OpenDocument file of another kind (text)"},
        {ZipBytes(mainPart("word/document.xml", "<w:document xmlns:w=\"w\"/>")),
         "not a spreadsheet (its main part is word/document.xml)"},
        {ZipBytes(mainPart("xl/workbook.bin", "")), "a binary Excel workbook (.xlsb)"},
        {ZipBytes(XlsxParts({std::string(size_t(33) << 20, ' ')})), "unpacks to more than 32 MiB"},
        {worksheet("<row r=\"1\"><c r=\"A1\"><v>1</v></row>"), "is not well-formed XML"},
        {worksheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row>", "<si><t>x</t></si>"),
         "the cell A1 names the shared string 5, but there are 1"},
        {worksheet("<row r=\"1048577\"><c><v>1</v></c></row>"), "beyond the last row"},
        {worksheet("<row r=\"2\"/><row r=\"1\"/>"), "out of order"},
        {worksheet("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"), "beyond the last column"},
        {worksheet("<row r=\"1\"><c r=\"B1\"><v>1</v></c><c r=\"A1\"><v>1</v></c></row>"), "out of order"},
        {odsTable("<table:table-cell table:number-columns-repeated=\"16384\"/><table:table-cell><text:p>x</text:p>"
                  "</table:table-cell>"),
         "beyond the last column"},
        {ZipBytes(OdsParts("<table:table table:name=\"a\"><table:table-row table:number-rows-repeated=\"1000\">"
                           "<table:table-cell table:number-columns-repeated=\"16384\"><text:p>x</text:p>"
                           "</table:table-cell></table:table-row></table:table>")),
         "more than 1000000 filled cells"},
    };
    for (const auto& [bytes, message] : cases) {
        sSheet sheet;
        const auto fault = ReadSpreadsheet(Bytes(bytes), "", &sheet);
        ASSERT_TRUE(fault) << message;
        EXPECT_TRUE(Contains(*fault, message)) << message << "\n" << *fault;
    }
}

// ---- Rows into questions ---------------------------------------------------------------

TEST(QuestionRows, ColumnNamesMatchLoosely)
{
    const std::pair<std::string, sColumnRole> cases[] = {
        {"question", {ColumnRole::Question}},
        {"QUESTION", {ColumnRole::Question}},
        {" Question - max 120 characters", {ColumnRole::Question}},
        {"Question text", {ColumnRole::Question}},
        {"Answer 1", {ColumnRole::Answer, 1}},
        {"answer_2", {ColumnRole::Answer, 2}},
        {"Answer-3", {ColumnRole::Answer, 3}},
        {"Answer 4 \u2013 max 75 characters", {ColumnRole::Answer, 4}},
        {"answer12", {ColumnRole::Answer, 12}},
        {"Correct answer(s) - choose at least one", {ColumnRole::Correct}},
        {"correct", {ColumnRole::Correct}},
        {"Right answer", {ColumnRole::Correct}},
        {"Picture [file name]", {ColumnRole::Picture}},
        {"Answer (3)", {ColumnRole::Answer, 3}},          // a lone number in brackets names the column
        {"Option (3)", {ColumnRole::Answer, 3}},
        {"Answer [3]", {ColumnRole::Answer, 3}},
        {"Choice 2", {ColumnRole::Answer, 2}},
        {"Question (max 120 characters)", {ColumnRole::Question}},
        {"Option A", {ColumnRole::Answer, 1, true}},
        {"answer_b", {ColumnRole::Answer, 2, true}},
        {"C", {ColumnRole::Answer, 3, true}},
        {"Choice H", {ColumnRole::Answer, 8, true}},
        {"Option I", {}},                                  // the game has eight answers, A to H
        {"Wrong answer 1", {ColumnRole::Wrong, 1}},
        {"Incorrect answer 2", {ColumnRole::Wrong, 2}},
        {"Wrong 3", {ColumnRole::Wrong, 3}},
        {"Distractor (2)", {ColumnRole::Wrong, 2}},
        {"Incorrect answer", {ColumnRole::Wrong, 1}},
        {"Question (1)", {ColumnRole::Question}},         // a number that names nothing is an explanation
        {"Correct answer (2)", {ColumnRole::Correct}},
        {"Time limit (sec)", {}},
        {"Answers", {}},
        {"answer", {}},
        {"Question 2", {}},
        {"", {}},
    };
    for (const auto& [header, role] : cases) {
        const sColumnRole found = RoleOfColumn(header);
        EXPECT_EQ(int(found.role), int(role.role)) << header;
        EXPECT_EQ(found.answer, role.answer) << header;
        EXPECT_EQ(found.lettered, role.lettered) << header;
    }
}

TEST(QuestionRows, TheRightAnswerIsItsNumberOrItsText)
{
    struct Case {
        std::string correct;
        std::vector<std::string> answers;
        int index;              // -1: none
        std::string message;    // part of the problem, or of the note
        bool lettered = false;  // the answers are options A, B, ...
    };
    const Case cases[] = {
        {"2", {"a", "b", "c"}, 1, ""},
        {" 3 ", {"a", "b", "c"}, 2, ""},
        {"2.0", {"a", "b"}, 1, ""},
        {"1,00", {"a", "b"}, 0, ""},
        {"b", {"a", " b ", "c"}, 1, ""},
        {"Paris  France", {"Lyon", "Paris France"}, 1, ""},
        {"PARIS", {"Lyon", "Paris"}, 1, ""},
        {"20", {"10", "20", "30"}, 1, ""},     // no answer 20: the answer written 20
        {"2", {"0", "1", "2", "4"}, 1, "taken as answer 2 ('1'), not as answer 3, which is written '2'"},
        {"1,3", {"a", "b", "c"}, -1, "several right answers (1 and 3); the game takes one"},
        {"1; 2 and 4", {"a", "b", "c", "d"}, -1, "several right answers (1, 2 and 4)"},
        {"3,5", {"3,5", "4"}, 0, ""},          // a decimal number as an answer's text
        {"4", {"a", "b", "c"}, -1, "must be the number of the right answer, 1 to 3, or the answer itself"},
        {"0", {"a", "b"}, -1, "1 to 2"},
        {"d", {"a", "b", "c"}, -1, "correct is 'd': neither the number of an answer (1 to 3) nor one of the answers"},
        {"a", {"a", "b", "A"}, 0, ""},         // the exact one before the one in another case
        {"x", {"x", "y", "x"}, -1, "which is answer 1 and 3"},
        {"", {"a", "b"}, -1, "names no right answer"},
        {"B", {"x", "y", "z"}, 1, "", true},
        {"c", {"x", "y", "z"}, 2, "", true},
        {"Option B", {"x", "y", "z"}, 1, "", true},
        {"E", {"w", "x", "y", "z"}, -1, "correct is 'E', but the row has options A to D", true},
        {"Paris", {"Lyon", "Paris"}, 1, "", true},      // longer than a letter: an option's text
        {"2", {"x", "y"}, 1, "", true},
        {"A", {"B", "A"}, 0, "taken as option A ('B'), not as option B, which is written 'A'", true},
        {"b", {"a", "b"}, 1, ""},                       // not lettered: the answer's text
        {"étÉ", {"a", "ÉTé"}, 1, ""},   // case folded beyond ASCII
    };
    for (const Case& c : cases) {
        const sRightAnswer right = ReadRightAnswer(c.correct, c.answers, c.lettered);
        EXPECT_EQ(right.index, c.index) << c.correct;
        const std::string said = right.problem ? *right.problem : right.note ? *right.note : "";
        EXPECT_EQ(right.problem.has_value(), c.index < 0) << c.correct;
        EXPECT_TRUE(Contains(said, c.message)) << c.correct << ": " << said;
        if (c.message.empty()) {
            EXPECT_EQ(said, "") << c.correct;
        }
    }
}

} // namespace
