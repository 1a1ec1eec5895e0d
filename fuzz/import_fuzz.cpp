// Any bytes as a file for zubpack import, by every way it reads one: the
// whole source reader (text decoded from UTF-8, UTF-16 with or without its
// byte order mark or Windows-1252, the CSV delimiter found, a zip
// container's sheets), the bytes as each XML part of a spreadsheet by
// itself (an .xlsx worksheet, its shared strings and styles, an .ods
// content.xml), since a mutated zip rarely gets past its checksums, and the
// first line as a number format code, and every format code of the bytes
// as a styles part, showing numbers of every kind. Every question read is made game text (entities decoded,
// transliterated, line breaks placed) and composed into a question line.
// Nothing may read outside the input; what comes out must be rows in
// order, right answers among the answers, and text the font and the
// question file can hold.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/question_file.h"
#include "game_text.h"
#include "gfx/font.h"
#include "question_source.h"
#include "question_table.h"
#include "sheet_reader.h"
#include "sheet_values.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

void CheckText(const std::string& source)
{
    const bool utf8 = FindInvalidUtf8(source) == std::string::npos;
    const std::string decoded = DecodeHtmlEntities(source);
    if (utf8) Require(FindInvalidUtf8(decoded) == std::string::npos);
    const sGameText text = ToGameText(decoded);
    if (text.problem) return;
    for (char c : text.text) Require(static_cast<unsigned char>(c) < 0x80 && c != '|' && c != '/');
    std::string placed;
    if (!PlaceQuestionLineBreaks(text.text, &placed)) Require(DemoMeasureText(placed, 500).lines <= 3);
    AnswerLineProblem(text.text);
}

void CheckQuestions(const sSourceQuestions& read)
{
    for (const sRawQuestion& raw : read.questions) {
        Require(raw.line >= 1);
        if (raw.problem) continue;
        Require(raw.answers.size() >= 2 && raw.correct >= 0 && size_t(raw.correct) < raw.answers.size());
        CheckText(raw.text);
        sQuestionSource question{ToGameText(raw.text).text, {}, raw.correct, raw.picture};
        for (const std::string& answer : raw.answers) {
            CheckText(answer);
            question.answers.push_back(ToGameText(answer).text);
        }
        std::string line;
        if (!ComposeQuestionLine(question, &line)) {
            sQuestion parsed;
            Require(!ParseQuestionLine(line, &parsed));
        }
    }
}

// Numbers of every kind in the format: what comes out is UTF-8 where the
// code is, and bounded by the code's length.
void CheckFormat(const sNumberFormat& format)
{
    const bool utf8 = FindInvalidUtf8(format.code) == std::string::npos;
    for (double value : {0.0, -1.5, 0.125, 25404.875, 1234567.891, 6.02214076e23, -1e-300, 1e300, 2958465.9999999})
        for (bool date1904 : {false, true}) {
            const std::string shown = ShownNumber(value, format, date1904);
            if (utf8) Require(FindInvalidUtf8(shown) == std::string::npos);
            Require(shown.size() <= 16 * format.code.size() + 400);
        }
}

void CheckRows(const std::vector<sTableRow>& rows)
{
    int line = 0;
    for (const sTableRow& row : rows) {
        Require(row.line > line && row.line <= maxSheetRows && !row.cells.empty());
        line = row.line;
        int column = -1;
        for (const sTableCell& cell : row.cells) {
            Require(cell.column > column && cell.column < maxSheetColumns && !cell.text.empty());
            column = cell.column;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool filled = (DemoFillGlyphTable(), true);
    (void)filled;
    const std::span<const uint8_t> bytes(data, size);
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    sSourceQuestions read;
    if (!ReadQuestionSource("input", bytes, "", &read)) CheckQuestions(read);
    if (LooksLikeZip(bytes)) return 0;

    CheckFormat({std::string(input.substr(0, std::min<size_t>(input.find('\n'), 200)))});
    sXlsxStyles styles;
    if (!ReadXlsxStyles(input, &styles)) {
        Require(styles.formats.size() <= size);
        for (size_t i = 0; i < styles.formats.size() && i < 16; ++i) CheckFormat(styles.formats[i]);
    }
    styles.formats = {{}, {"dd mmmm yyyy"}, {"0.000%"}, {"yyyy-mm-dd h:mm:ss"}, {"#,##0.00 [$\xe2\x82\xac-407]"}};
    std::vector<std::string> shared;
    if (!ReadXlsxSharedStrings(input, &shared)) Require(shared.size() <= size);
    shared = {"question", "answer 1", "Answer 2", "correct", "Option A", "B", "Wrong answer 1", "Answer (3)"};
    sSheet sheet;
    for (bool ods : {false, true}) {
        const auto fault = ods ? ReadOdsContent(input, "", &sheet)
                               : ReadXlsxWorksheet(input, shared, styles, &sheet.rows);
        if (fault) continue;
        CheckRows(sheet.rows);
        sSourceQuestions questions;
        if (!ReadTableQuestions("input", false, sheet.rows, &questions.questions, &questions.notes))
            CheckQuestions(questions);
    }
    CheckText(std::string(input.substr(0, 2000)));
    return 0;
}
