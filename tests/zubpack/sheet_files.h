// Spreadsheet files as the tests write them: a zip container made with
// libzip around XML parts the test spells out, so a test shows the very
// cells it hands to zubpack import.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct ZipPart {
    std::string name, bytes;
    bool encrypted = false;   // AES-256 with a password
};
using ZipParts = std::vector<ZipPart>;

// The container's bytes; the first part is stored, the others deflated.
std::string ZipBytes(const ZipParts& parts);

// The parts of an .xlsx file around its worksheets (named Sheet1, ... unless
// `names` says otherwise), its shared strings (the <si> items) and, if given,
// its styles part.
ZipParts XlsxParts(const std::vector<std::string>& sheetsXml, const std::string& sharedItems = "",
                   const std::vector<std::string>& names = {}, const std::string& stylesXml = "");
// A worksheet part with these <row> elements.
std::string Worksheet(const std::string& rows, const std::string& extra = "");

// The parts of an .ods file with these tables (table:table elements).
ZipParts OdsParts(const std::string& tables);

// A simple sheet of text rows as a spreadsheet saves it: texts as shared
// strings, whole numbers as numbers, empty texts as no cell.
std::string XlsxOfRows(const std::vector<std::vector<std::string>>& rows);
