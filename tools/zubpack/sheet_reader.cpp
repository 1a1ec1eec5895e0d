// Which spreadsheet a file is: a zip container with content.xml is an .ods
// file, one with a workbook an .xlsx file; an OLE compound file is an
// encrypted .xlsx or an old binary sheet, neither of which is read.
#include "sheet_reader.h"

#include <algorithm>

#include "sheet_zip.h"

bool LooksLikeZip(std::span<const uint8_t> bytes)
{
    return bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K' &&
           ((bytes[2] == 3 && bytes[3] == 4) || (bytes[2] == 5 && bytes[3] == 6));
}

std::optional<String> CompoundFileFault(std::span<const uint8_t> bytes)
{
    static const uint8_t signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (bytes.size() < sizeof signature || !std::equal(std::begin(signature), std::end(signature), bytes.begin()))
        return std::nullopt;
    // A password-protected .xlsx is such a file with the stream
    // "EncryptedPackage" in it, its name in UTF-16.
    static const char16_t streamName[] = u"EncryptedPackage";
    String name;
    for (const char16_t* c = streamName; *c; ++c) name += {char(*c), '\0'};
    const auto found = std::search(bytes.begin(), bytes.end(), name.begin(), name.end(),
                                   [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); });
    if (found != bytes.end())
        return String("it is encrypted (saved with a password): save it again without one");
    return String("it is an old binary Office file (such as .xls), not an .xlsx or .ods file: save it as .xlsx, "
                  ".ods or CSV");
}

std::optional<String> ReadSpreadsheet(std::span<const uint8_t> bytes, const String& wanted, sSheet* sheet)
{
    sheet->names.clear();
    sheet->rows.clear();
    if (auto fault = CompoundFileFault(bytes)) return fault;
    sSheetZip zip;
    if (auto fault = OpenSheetZip(bytes, &zip)) return fault;
    if (HasSheetPart(zip, "mimetype")) {
        String mimetype;
        if (auto fault = ReadSheetPart(zip, "mimetype", &mimetype)) return fault;
        const String open = "application/vnd.oasis.opendocument.";
        if (mimetype.starts_with(open) && !mimetype.starts_with(open + "spreadsheet"))
            return "it is an OpenDocument file of another kind (" + PrintableName(mimetype.substr(open.size())) +
                   "), not a spreadsheet";
    }
    if (HasSheetPart(zip, "content.xml")) return ReadOds(zip, wanted, sheet);
    if (HasSheetPart(zip, "_rels/.rels") || HasSheetPart(zip, "xl/workbook.xml")) return ReadXlsx(zip, wanted, sheet);
    return String("it is a zip file, but not a spreadsheet: it holds neither the workbook of an .xlsx file nor "
                  "the content of an .ods file");
}
