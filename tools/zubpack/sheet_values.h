// A spreadsheet's stored numbers written as the sheet shows them: whole
// numbers without a decimal point, other numbers to the 15 significant
// digits a spreadsheet keeps, percentages with their sign, dates and times
// in ISO form. A number's format code only decides which of these it is.
#pragma once

#include <string>
#include <string_view>

using String = std::string;

enum class NumberShown { General, Percent, Date, Time, DateTime };

struct sNumberFormat {
    NumberShown shown = NumberShown::General;
    int decimals = 0;   // of a percentage
};

// What a format code shows: "0.0%" a percentage with one decimal,
// "dd/mm/yyyy" a date, "h:mm" a time; anything else, and the parts in
// quotes or brackets, counts as a plain number.
sNumberFormat FormatOfCode(std::string_view code);
// The formats an .xlsx file numbers 0 to 49 without writing their codes.
sNumberFormat BuiltInFormat(int id);

// The number `value` in `format`. A date counts days from the sheet's epoch:
// 1899-12-30 (with the 29 February 1900 that spreadsheets count), or
// 1904-01-01 for `date1904` sheets.
String ShownNumber(double value, sNumberFormat format, bool date1904 = false);

// A number as stored in the XML ("2", "0.1", "1.5E-3"); false when `text`
// is not one.
bool ParseStoredNumber(std::string_view text, double* value);
