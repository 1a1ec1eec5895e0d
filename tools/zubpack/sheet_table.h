// Rows of cells as a CSV file or a spreadsheet's sheet gives them to the
// import: each row with the line (CSV) or row number (sheet) it stands on,
// each cell with its column, so that missing cells leave their gaps.
#pragma once

#include <string>
#include <vector>

using String = std::string;

struct sTableCell {
    int column = 0;   // from 0
    String text;      // as the sheet shows it; '\n' between paragraphs
};

struct sTableRow {
    int line = 0;                    // from 1
    std::vector<sTableCell> cells;   // ascending columns; a sheet's empty cells left out
};

// The text of the row's cell in `column`, or "" when it has none.
inline const String& CellText(const sTableRow& row, int column)
{
    static const String none;
    for (const sTableCell& cell : row.cells)
        if (cell.column == column) return cell.text;
    return none;
}

// A column as a spreadsheet names it: A to Z, AA, AB, ...
inline String ColumnLetters(int column)
{
    String letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), char('A' + (n - 1) % 26));
    return letters;
}
