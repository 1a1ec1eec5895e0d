// The sheets of spreadsheet files as rows of cells: .xlsx (Office Open XML)
// and .ods (OpenDocument), their zip container read with libzip and their
// XML with pugixml. Every cell is plain text: rich text runs and
// paragraphs joined, numbers as the sheet shows them. A merged area's value
// stays in its top-left cell, as a CSV export of the sheet shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sheet_table.h"
#include "sheet_values.h"

// What a sheet can hold, as the spreadsheets count; what lies beyond is a
// damaged file. The cells with something in them are counted too: a file
// that claims more is not a sheet of questions.
constexpr int maxSheetRows = 1 << 20;
constexpr int maxSheetColumns = 1 << 14;
constexpr size_t maxSheetCells = 1000000;

struct sSheet {
    String format;               // "xlsx" or "ods"
    String name;                 // of the sheet read
    std::vector<String> names;   // of all its sheets, in order
    std::vector<bool> hidden;    // by sheet: hidden, which is not read unless wanted
    std::vector<sTableRow> rows; // the rows with something in them
};

// True when the bytes start as a zip container does.
bool LooksLikeZip(std::span<const uint8_t> bytes);
// For an OLE compound file (an encrypted .xlsx, or an old .xls), why it
// cannot be read; nothing for other files.
std::optional<String> CompoundFileFault(std::span<const uint8_t> bytes);

// The sheet named `wanted` (matched without regard to case when no name
// matches exactly), or the first one that is not hidden, of an .xlsx or
// .ods file; or why it cannot be read.
std::optional<String> ReadSpreadsheet(std::span<const uint8_t> bytes, const String& wanted, sSheet* sheet);

// The XML parts by themselves, as the readers above take them.
struct sXlsxStyles {
    std::vector<sNumberFormat> formats;   // by cell style, the s of a cell
    bool date1904 = false;
};
std::optional<String> ReadXlsxSharedStrings(std::string_view xml, std::vector<String>* strings);
std::optional<String> ReadXlsxStyles(std::string_view xml, sXlsxStyles* styles);
std::optional<String> ReadXlsxWorksheet(std::string_view xml, const std::vector<String>& sharedStrings,
                                        const sXlsxStyles& styles, std::vector<sTableRow>* rows);
std::optional<String> ReadOdsContent(std::string_view xml, const String& wanted, sSheet* sheet);
