// What kind of file a source is, told by its bytes: a zip container is a
// spreadsheet, text starting with '{' or '[' is JSON, other text is CSV.
// Text is decoded to UTF-8 first; a CSV file's delimiter is the one that
// makes a header row of its lines.
#include "question_source.h"

#include <algorithm>
#include <array>

#include "csv_reader.h"
#include "game_text.h"
#include "question_table.h"
#include "sheet_reader.h"
#include "sheet_zip.h"
#include "trivia_json.h"

namespace {

String HexByte(unsigned char byte)
{
    const char* digits = "0123456789ABCDEF";
    return String("0x") + digits[byte >> 4] + digits[byte & 15];
}

// The file's text in UTF-8: as it is, from UTF-16 with a byte order mark
// or without one,
// or from Windows-1252 when it is not UTF-8 and holds no UTF-8 character
// of several bytes at all (a UTF-8 file with one bad byte is damaged, not
// Windows-1252, and is reported at that byte).
std::optional<String> DecodeText(const String& source, std::string_view bytes, String* text, String* encoding)
{
    encoding->clear();
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        const bool bigEndian = bytes[0] == '\xFE';
        size_t invalid = 0;
        auto decoded = Utf16ToUtf8(bytes.substr(2), bigEndian, &invalid);
        if (!decoded)
            return source + ": not UTF-16 text, though it starts as such (at byte " + std::to_string(invalid + 2) +
                   ")";
        *encoding = bigEndian ? "UTF-16 text (big-endian)" : "UTF-16 text";
        *text = std::move(*decoded);
        return std::nullopt;
    }
    // UTF-16 without a byte order mark, as some programs save "UTF-16LE":
    // text that starts with an ASCII character beside its zero byte, and
    // decodes whole, without a NUL character.
    if (bytes.size() >= 2 && bytes.size() % 2 == 0 && (bytes[0] == '\0') != (bytes[1] == '\0') &&
        static_cast<unsigned char>(bytes[0] == '\0' ? bytes[1] : bytes[0]) < 0x80) {
        const bool bigEndian = bytes[0] == '\0';
        size_t invalid = 0;
        auto decoded = Utf16ToUtf8(bytes, bigEndian, &invalid);
        if (decoded && decoded->find('\0') == String::npos) {
            *encoding = bigEndian ? "UTF-16 text (big-endian, without a byte order mark)"
                                  : "UTF-16 text (without a byte order mark)";
            *text = std::move(*decoded);
            return std::nullopt;
        }
    }
    const size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos)
        return source + ": not a text file (byte " + std::to_string(nul) +
               " is 0x00); import reads CSV and JSON text, .xlsx and .ods files";
    const size_t invalid = FindInvalidUtf8(bytes);
    if (invalid == String::npos) {
        *text = String(bytes);
        return std::nullopt;
    }
    const String at = source + ":" + std::to_string(LineOf(bytes, invalid)) + ": ";
    if (HasMultiByteUtf8(bytes))
        return at + "the byte " + HexByte(static_cast<unsigned char>(bytes[invalid])) +
               " is not UTF-8, though the rest of the file is: it is damaged there";
    size_t undefined = 0;
    auto decoded = Windows1252ToUtf8(bytes, &undefined);
    if (!decoded)
        return source + ":" + std::to_string(LineOf(bytes, undefined)) + ": neither UTF-8 nor Windows-1252 text (the byte " +
               HexByte(static_cast<unsigned char>(bytes[undefined])) + "): save the file with the encoding UTF-8";
    *encoding = "Windows-1252 text, as it is not UTF-8";
    *text = std::move(*decoded);
    return std::nullopt;
}

std::vector<sTableRow> RowsOf(const std::vector<sCsvRecord>& records)
{
    std::vector<sTableRow> rows;
    for (const sCsvRecord& record : records) {
        sTableRow row{record.line, {}};
        // Each field gets its index as column, empty fields included, so the columns of a CSV row
        // run from 0 without a gap. ReadTableQuestions counts on this when it takes the last
        // column plus one as the number of fields.
        for (size_t i = 0; i < record.fields.size(); ++i) row.cells.push_back({int(i), record.fields[i]});
        rows.push_back(std::move(row));
    }
    return rows;
}

struct sDelimiter {
    char delimiter;
    const char* name;
};
// The order decides ties in ReadCsvRows: commas win over semicolons, and semicolons over tabs.
// ReadQuestionSource compares the name with "commas" to choose whether to add a note, so the two
// must change together.
constexpr std::array<sDelimiter, 3> delimiters = {{{',', "commas"}, {';', "semicolons"}, {'\t', "tabs"}}};

// The rows under the delimiter that makes a header row earliest (with the
// most columns when two do); without one, under the delimiter the first
// line holds most. A syntax error under the delimiter taken is the fault.
std::optional<String> ReadCsvRows(const String& source, std::string_view text, std::vector<sTableRow>* rows,
                                  const char** delimiterName)
{
    struct sParse {
        std::vector<sTableRow> rows;
        std::optional<sCsvError> error;
        std::optional<size_t> header;
    };
    std::array<sParse, delimiters.size()> parses;
    int best = -1;
    const auto headerLine = [&](const sParse& parse) { return parse.rows[*parse.header].line; };
    for (size_t i = 0; i < delimiters.size(); ++i) {
        std::vector<sCsvRecord> records;
        // An error does not end the search: it is kept with the rows of its delimiter, since
        // quotes that are wrong under one delimiter may be right under another. Only the error of
        // the parse taken at the end is reported.
        parses[i].error = ReadCsv(text, &records, delimiters[i].delimiter);
        parses[i].rows = RowsOf(records);
        parses[i].header = FindHeaderRow(parses[i].rows);
        if (!parses[i].header) continue;
        // Under commas the header question;answer1;answer2 is one cell whose key,
        // questionanswer1answer2, names no role, so that parse has already dropped out above. The
        // strict comparisons leave a full tie with the earlier delimiter.
        if (best < 0 || headerLine(parses[i]) < headerLine(parses[size_t(best)]) ||
            (headerLine(parses[i]) == headerLine(parses[size_t(best)]) &&
             parses[i].rows[*parses[i].header].cells.size() >
                 parses[size_t(best)].rows[*parses[size_t(best)].header].cells.size()))
            best = int(i);
    }
    if (best < 0) {
        std::string_view first = text.substr(0, text.find('\n'));
        size_t most = 0;
        for (size_t i = 0; i < delimiters.size(); ++i) {
            const size_t count = size_t(std::count(first.begin(), first.end(), delimiters[i].delimiter));
            if (count > most) {
                most = count;
                best = int(i);
            }
        }
        // A first line with none of the three delimiters leaves best at -1; it then falls to
        // commas, so that the index below is valid.
        best = std::max(best, 0);
    }
    sParse& taken = parses[size_t(best)];
    if (taken.error) return source + ":" + std::to_string(taken.error->line) + ": " + taken.error->message;
    *rows = std::move(taken.rows);
    *delimiterName = delimiters[size_t(best)].name;
    return std::nullopt;
}

bool HasSpreadsheetExtension(const String& source)
{
    const String lower = LowerAscii(source);
    for (const char* extension : {".xlsx", ".xlsm", ".xltx", ".xlsb", ".xls", ".ods", ".ots"})
        if (lower.ends_with(extension)) return true;
    return false;
}

String Quoted(const String& name) { return "'" + PrintableName(name) + "'"; }

// The sheet wanted, or the first shown sheet with a header row: where the
// first has none (notes, instructions), the next that has one is read, and
// the report says which sheets it passed.
std::optional<String> ReadSheetQuestions(const String& source, std::span<const uint8_t> bytes, const String& wanted,
                                         sSourceQuestions* read)
{
    sSheet sheet;
    if (auto fault = ReadSpreadsheet(bytes, wanted, &sheet))
        return source + ": " + *fault;
    read->sheetRows = true;
    const auto numberOf = [&](const String& name) {
        return size_t(std::find(sheet.names.begin(), sheet.names.end(), name) - sheet.names.begin());
    };
    std::vector<String> passed;   // what each sheet before the one read is
    const size_t firstShown = numberOf(sheet.name);
    if (wanted.empty() && !FindHeaderRow(sheet.rows)) {
        std::vector<String> firstRows;   // of every shown sheet, for the message when none has a header row
        String onlyFirstRow;             // what the first sheet's first row holds
        const auto describe = [&](const sSheet& without) {
            const String first = FirstRowHolds(without.rows, false);
            if (firstRows.empty()) onlyFirstRow = first;
            firstRows.push_back("the sheet " + Quoted(without.name) + (first.empty() ? " is empty" : ": " + first));
            passed.push_back(Quoted(without.name) + " has no header row");
        };
        describe(sheet);
        bool found = false;
        for (size_t i = numberOf(sheet.name) + 1; i < sheet.names.size() && !found; ++i) {
            if (sheet.hidden[i]) {
                passed.push_back(Quoted(sheet.names[i]) + " is hidden");
                continue;
            }
            sSheet other;
            if (auto fault = ReadSpreadsheet(bytes, sheet.names[i], &other)) {
                passed.push_back(Quoted(sheet.names[i]) + " cannot be read (" + *fault + ")");
                continue;
            }
            if (FindHeaderRow(other.rows)) {
                sheet = std::move(other);
                found = true;
            } else {
                describe(other);
            }
        }
        if (!found) {
            if (firstRows.size() == 1 && onlyFirstRow.empty()) return source + ": holds no questions";
            if (firstRows.size() == 1)
                return source + ": the sheet " + Quoted(sheet.name) + ": no row is a header row that names a " +
                       "question column and two answer columns; the columns are " + acceptedColumns + " (" +
                       onlyFirstRow + ")";
            String list;
            for (const String& first : firstRows) list += (list.empty() ? "" : "; ") + first;
            return source + ": no sheet has a header row that names a question column and two answer columns (" +
                   list + "); the columns are " + acceptedColumns;
        }
    }
    std::vector<String> hiddenFirst;
    for (size_t i = 0; i < firstShown && wanted.empty(); ++i)
        if (sheet.hidden[i]) hiddenFirst.push_back(Quoted(sheet.names[i]) + " is hidden");
    passed.insert(passed.begin(), hiddenFirst.begin(), hiddenFirst.end());
    String which = source + ": the sheet " + Quoted(sheet.name);
    if (sheet.names.size() > 1) {
        String passedList;
        for (const String& item : passed) passedList += "; " + item;
        which += " (" + std::to_string(numberOf(sheet.name) + 1) + " of " + std::to_string(sheet.names.size()) +
                 passedList + (wanted.empty() && passed.empty() ? "; --sheet NAME reads another)" : ")");
    }
    read->notes.push_back(which);
    return ReadTableQuestions(source, false, sheet.rows, &read->questions, &read->notes);
}

} // namespace

std::optional<String> ReadQuestionSource(const String& source, std::span<const uint8_t> bytes, const String& sheet,
                                         sSourceQuestions* read)
{
    *read = {};
    if (bytes.empty()) return source + ": the file is empty";
    // The bytes decide before the name does: a zip container called quiz.csv is read as a
    // spreadsheet.
    if (LooksLikeZip(bytes) || CompoundFileFault(bytes)) return ReadSheetQuestions(source, bytes, sheet, read);
    // Only a file whose bytes are no container gets here, so a spreadsheet's name now contradicts
    // the content. Without this test the file would go on as text and get a fault about its bytes
    // or columns instead.
    if (HasSpreadsheetExtension(source))
        return source + ": not a spreadsheet file: an .xlsx or .ods file is a zip container, and this one does not "
                        "start as one (damaged, or another kind of file under that name)";
    if (!sheet.empty())
        return source + ": --sheet names a sheet of an .xlsx or .ods file, and this is a text file";

    String text, encoding;
    if (auto fault = DecodeText(source, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, &text, &encoding))
        return fault;
    if (!encoding.empty()) read->notes.push_back(source + ": read as " + encoding);
    // JSON is looked for in the decoded text, so a UTF-16 file can be JSON too.
    if (LooksLikeJson(text)) return ReadTriviaQuestions(source, text, &read->questions);

    std::vector<sTableRow> rows;
    const char* delimiter = nullptr;
    if (auto fault = ReadCsvRows(source, text, &rows, &delimiter)) return fault;
    if (String(delimiter) != "commas") read->notes.push_back(source + ": fields separated by " + delimiter);
    return ReadTableQuestions(source, true, rows, &read->questions, &read->notes);
}
