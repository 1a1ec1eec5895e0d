// A spreadsheet's stored numbers written as the sheet shows them, by the
// cell's number format: its sections (positive; negative; zero), digit
// placeholders (0 # ?), thousands separators and scaling commas, decimals,
// percentages, scientific notation, literal text ("kg", \x, currency tags
// such as [$€-407]), and dates and times by their letters (d m y h s,
// AM/PM, [h] for elapsed hours). The separators are always en-US ones (1,234.50)
// and names of months and days English; colours and locale tags show
// nothing. "General" writes whole numbers without a decimal point and other
// numbers to the 15 significant digits a spreadsheet keeps.
#pragma once

#include <string>
#include <string_view>

using String = std::string;

// A number format by its code, as an .xlsx styles part writes it.
struct sNumberFormat {
    String code = "General";
};

// The formats an .xlsx file numbers 0 to 49 without writing their codes, in
// their en-US forms, except the short date (14), the system's own, which is
// YYYY-MM-DD here: '/' cannot stand in a question file's text.
sNumberFormat BuiltInFormat(int id);

// The number `value` in `format`. A date counts days from the sheet's epoch:
// 1899-12-30 (with the 29 February 1900 that spreadsheets count), or
// 1904-01-01 for `date1904` sheets; a date before the first or after the
// last day a sheet has is shown as the number it is.
String ShownNumber(double value, const sNumberFormat& format, bool date1904 = false);

// A number as stored in the XML ("2", "0.1", "1.5E-3"); false when `text`
// is not one.
bool ParseStoredNumber(std::string_view text, double* value);
