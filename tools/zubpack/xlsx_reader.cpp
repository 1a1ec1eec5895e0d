// .xlsx: the package's relationships lead from _rels/.rels to the workbook,
// from the workbook to its sheets, shared strings and styles; a sheet's
// cells carry their references (r="C5"), so that missing cells and rows
// leave their gaps.
#include <algorithm>
#include <charconv>
#include <map>

#include "game_text.h"
#include "sheet_reader.h"
#include "sheet_xml.h"
#include "sheet_zip.h"

namespace {

struct sRelationship {
    String type;     // its last segment: "worksheet", "sharedStrings", ...
    String target;   // a part name from the container's root
};

// A relationship's target resolved against the folder of the part that
// names it; "/" starts from the root.
String ResolvePart(const String& folder, std::string_view target)
{
    String path = target.starts_with("/") ? String(target.substr(1)) : folder + String(target);
    String resolved;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == String::npos) end = path.size();
        const std::string_view segment(path.data() + start, end - start);
        if (segment == "..") {
            const size_t slash = resolved.rfind('/');
            resolved.erase(slash == String::npos ? 0 : slash);
        } else if (!segment.empty() && segment != ".") {
            if (!resolved.empty()) resolved += '/';
            resolved += segment;
        }
        start = end + 1;
    }
    return resolved;
}

String FolderOf(const String& part)
{
    const size_t slash = part.rfind('/');
    return slash == String::npos ? "" : part.substr(0, slash + 1);
}

// The relationships of `part` from its .rels part; none when it has none.
std::optional<String> ReadRelationships(const sSheetZip& zip, const String& part,
                                        std::map<String, sRelationship>* relationships)
{
    const String folder = FolderOf(part);
    const String relsPart = folder + "_rels/" + part.substr(folder.size()) + ".rels";
    if (!HasSheetPart(zip, relsPart)) return std::nullopt;
    String xml;
    if (auto fault = ReadSheetPart(zip, relsPart, &xml)) return fault;
    pugi::xml_document document;
    if (auto fault = ParseSheetXml(xml, relsPart, &document)) return fault;
    for (pugi::xml_node node : ChildNamed(document, "Relationships").children()) {
        if (LocalName(node) != "Relationship" || String(AttributeNamed(node, "TargetMode").value()) == "External")
            continue;
        const std::string_view type = AttributeNamed(node, "Type").value();
        const size_t slash = type.rfind('/');
        (*relationships)[AttributeNamed(node, "Id").value()] = {
            String(slash == std::string_view::npos ? type : type.substr(slash + 1)),
            ResolvePart(folder, AttributeNamed(node, "Target").value())};
    }
    return std::nullopt;
}

// "_x000D_" and the like: characters XML cannot carry, written as their
// UTF-16 code in hexadecimal ("_x005F_" is a plain '_').
String DecodeEscapes(std::string_view text)
{
    String out;
    for (size_t at = 0; at < text.size(); ++at) {
        unsigned code = 0;
        if (text[at] == '_' && at + 6 < text.size() && text[at + 1] == 'x' && text[at + 6] == '_') {
            const char* digits = text.data() + at + 2;
            const auto [end, error] = std::from_chars(digits, digits + 4, code, 16);
            if (error == std::errc() && end == digits + 4 && (code < 0xD800 || code > 0xDFFF)) {
                if (code < 0x80) {
                    out.push_back(char(code));
                } else if (code < 0x800) {
                    out.push_back(char(0xC0 | (code >> 6)));
                    out.push_back(char(0x80 | (code & 0x3F)));
                } else {
                    out.push_back(char(0xE0 | (code >> 12)));
                    out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
                    out.push_back(char(0x80 | (code & 0x3F)));
                }
                at += 6;
                continue;
            }
        }
        out.push_back(text[at]);
    }
    return out;
}

// The plain text of a shared or inline string: its <t>, or the <t> of
// each of its runs; phonetic guides (<rPh>) are not part of it.
String RichText(const pugi::xml_node& item)
{
    String text;
    for (pugi::xml_node child : item.children()) {
        if (LocalName(child) == "t") text += child.text().get();
        if (LocalName(child) == "r") text += ChildNamed(child, "t").text().get();
    }
    return DecodeEscapes(text);
}

// "C5" to column 2 and row 5; false when it is not a cell reference.
bool ParseReference(std::string_view reference, int* column, int* row)
{
    size_t at = 0;
    long long letters = 0;
    for (; at < reference.size() && reference[at] >= 'A' && reference[at] <= 'Z' && at < 4; ++at)
        letters = letters * 26 + (reference[at] - 'A' + 1);
    if (at == 0) return false;
    int number = 0;
    const auto [end, error] = std::from_chars(reference.data() + at, reference.data() + reference.size(), number);
    if (error != std::errc() || end != reference.data() + reference.size()) return false;
    *column = int(letters - 1);
    *row = number;
    return true;
}

String Damaged(const String& what) { return "its sheet is damaged: " + what + damagedFileAdvice; }

std::optional<String> CellValue(const pugi::xml_node& cell, const String& reference,
                               const std::vector<String>& sharedStrings, const sXlsxStyles& styles, String* text)
{
    const std::string_view type = AttributeNamed(cell, "t").value();
    const String stored = ChildNamed(cell, "v").text().get();
    if (type == "s") {
        if (stored.empty()) return std::nullopt;
        size_t index = 0;
        const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), index);
        if (error != std::errc() || end != stored.data() + stored.size() || index >= sharedStrings.size())
            return Damaged("the cell " + reference + " names the shared string " + PrintableName(stored) +
                           ", but there are " + std::to_string(sharedStrings.size()));
        *text = sharedStrings[index];
    } else if (type == "inlineStr") {
        *text = RichText(ChildNamed(cell, "is"));
    } else if (type == "str" || type == "e") {
        *text = DecodeEscapes(stored);
    } else if (type == "b") {
        *text = stored.empty() ? "" : stored == "0" ? "FALSE" : "TRUE";
    } else if (type == "d") {
        *text = stored;
        std::replace(text->begin(), text->end(), 'T', ' ');
    } else {
        double value = 0;
        const size_t style = AttributeNamed(cell, "s").as_uint();
        static const sNumberFormat general;
        const sNumberFormat& format = style < styles.formats.size() ? styles.formats[style] : general;
        *text = ParseStoredNumber(stored, &value) ? ShownNumber(value, format, styles.date1904) : stored;
    }
    return std::nullopt;
}

// A merged area shows its top-left cell's value over all of it; what the
// other cells keep is not shown, and is dropped. The work is bounded, as a
// file could name many areas over the whole sheet.
std::optional<String> ClearMergedCells(const pugi::xml_node& worksheet, std::vector<sTableRow>* rows)
{
    size_t budget = 4 * maxSheetCells;
    for (pugi::xml_node merge : ChildNamed(worksheet, "mergeCells").children()) {
        if (LocalName(merge) != "mergeCell") continue;
        const std::string_view area = AttributeNamed(merge, "ref").value();
        const size_t colon = area.find(':');
        int left = 0, top = 0, right = 0, bottom = 0;
        if (colon == std::string_view::npos || !ParseReference(area.substr(0, colon), &left, &top) ||
            !ParseReference(area.substr(colon + 1), &right, &bottom))
            continue;
        auto row = std::lower_bound(rows->begin(), rows->end(), top,
                                    [](const sTableRow& r, int line) { return r.line < line; });
        for (; row != rows->end() && row->line <= bottom; ++row) {
            if (budget < row->cells.size() + 1) return Damaged("it names too many merged areas");
            budget -= row->cells.size() + 1;
            std::erase_if(row->cells, [&](const sTableCell& cell) {
                return cell.column >= left && cell.column <= right && !(cell.column == left && row->line == top);
            });
        }
    }
    std::erase_if(*rows, [](const sTableRow& row) { return row.cells.empty(); });
    return std::nullopt;
}

} // namespace

std::optional<String> ReadXlsxSharedStrings(std::string_view xml, std::vector<String>* strings)
{
    strings->clear();
    pugi::xml_document document;
    if (auto fault = ParseSheetXml(xml, "sharedStrings", &document)) return fault;
    for (pugi::xml_node item : ChildNamed(document, "sst").children())
        if (LocalName(item) == "si") strings->push_back(RichText(item));
    return std::nullopt;
}

std::optional<String> ReadXlsxStyles(std::string_view xml, sXlsxStyles* styles)
{
    styles->formats.clear();
    pugi::xml_document document;
    if (auto fault = ParseSheetXml(xml, "styles", &document)) return fault;
    const pugi::xml_node sheet = ChildNamed(document, "styleSheet");
    std::map<unsigned, sNumberFormat> custom;
    for (pugi::xml_node format : ChildNamed(sheet, "numFmts").children())
        if (LocalName(format) == "numFmt")
            custom[AttributeNamed(format, "numFmtId").as_uint()] = {AttributeNamed(format, "formatCode").value()};
    for (pugi::xml_node style : ChildNamed(sheet, "cellXfs").children()) {
        if (LocalName(style) != "xf") continue;
        const unsigned id = AttributeNamed(style, "numFmtId").as_uint();
        const auto found = custom.find(id);
        styles->formats.push_back(found != custom.end() ? found->second : BuiltInFormat(int(std::min(id, 1000u))));
    }
    return std::nullopt;
}

std::optional<String> ReadXlsxWorksheet(std::string_view xml, const std::vector<String>& sharedStrings,
                                        const sXlsxStyles& styles, std::vector<sTableRow>* rows)
{
    rows->clear();
    pugi::xml_document document;
    if (auto fault = ParseSheetXml(xml, "worksheet", &document)) return fault;
    const pugi::xml_node worksheet = ChildNamed(document, "worksheet");
    if (!worksheet) return String("its sheet is not a worksheet of cells");
    size_t cells = 0;
    int rowNumber = 0;
    for (pugi::xml_node rowNode : ChildNamed(worksheet, "sheetData").children()) {
        if (LocalName(rowNode) != "row") continue;
        const pugi::xml_attribute r = AttributeNamed(rowNode, "r");
        const int number = r ? r.as_int() : rowNumber + 1;
        if (number <= rowNumber || number > maxSheetRows)
            return Damaged("the row " + PrintableName(r.value()) + " is out of order or beyond the last row");
        rowNumber = number;
        sTableRow row;
        row.line = number;
        int column = -1;
        for (pugi::xml_node cell : rowNode.children()) {
            if (LocalName(cell) != "c") continue;
            const pugi::xml_attribute reference = AttributeNamed(cell, "r");
            int next = column + 1, referencedRow = number;
            if (reference && !ParseReference(reference.value(), &next, &referencedRow))
                return Damaged("a cell of row " + std::to_string(number) + " has the reference '" +
                               PrintableName(reference.value()) + "'");
            const String where = ColumnLetters(std::min(next, maxSheetColumns)) + std::to_string(number);
            if (next <= column || next >= maxSheetColumns || referencedRow != number)
                return Damaged("the cell " + PrintableName(reference.value()) + " is out of order in row " +
                               std::to_string(number) + " or beyond the last column");
            column = next;
            String text;
            if (auto fault = CellValue(cell, where, sharedStrings, styles, &text)) return fault;
            if (text.empty()) continue;
            if (++cells > maxSheetCells)
                return "the sheet holds more than " + std::to_string(maxSheetCells) +
                       " filled cells, far more than a sheet of questions";
            row.cells.push_back({column, std::move(text)});
        }
        if (!row.cells.empty()) rows->push_back(std::move(row));
    }
    return ClearMergedCells(worksheet, rows);
}

std::optional<String> ReadXlsx(const sSheetZip& zip, const String& wanted, sSheet* sheet)
{
    sheet->format = "xlsx";
    std::map<String, sRelationship> package;
    if (auto fault = ReadRelationships(zip, "", &package)) return fault;
    String workbookPart = "xl/workbook.xml";
    for (const auto& [id, relationship] : package)
        if (relationship.type == "officeDocument") workbookPart = relationship.target;
    if (workbookPart.ends_with(".bin"))
        return String("it is a binary Excel workbook (.xlsb): save it as .xlsx, .ods or CSV");

    String xml;
    if (auto fault = ReadSheetPart(zip, workbookPart, &xml)) return fault;
    pugi::xml_document document;
    if (auto fault = ParseSheetXml(xml, PrintableName(workbookPart), &document)) return fault;
    const pugi::xml_node workbook = ChildNamed(document, "workbook");
    if (!workbook)
        return "it is a zip file of another kind, not a spreadsheet (its main part is " +
               PrintableName(workbookPart) + ")";
    std::map<String, sRelationship> parts;
    if (auto fault = ReadRelationships(zip, workbookPart, &parts)) return fault;

    sXlsxStyles styles;
    const std::string_view date1904 = AttributeNamed(ChildNamed(workbook, "workbookPr"), "date1904").value();
    std::vector<String> sharedStrings;
    for (const auto& [id, relationship] : parts) {
        if (relationship.type != "sharedStrings" && relationship.type != "styles") continue;
        String partXml;
        if (auto fault = ReadSheetPart(zip, relationship.target, &partXml)) return fault;
        if (auto fault = relationship.type == "styles" ? ReadXlsxStyles(partXml, &styles)
                                                       : ReadXlsxSharedStrings(partXml, &sharedStrings))
            return fault;
    }
    styles.date1904 = date1904 == "1" || date1904 == "true";

    // The sheet wanted, or the first one that is shown and holds cells.
    const sRelationship* chosen = nullptr;
    for (int exact = 1; exact >= 0 && !chosen; --exact) {
        sheet->names.clear();
        sheet->hidden.clear();
        for (pugi::xml_node node : ChildNamed(workbook, "sheets").children()) {
            if (LocalName(node) != "sheet") continue;
            const String name = node.attribute("name").value();
            const auto found = parts.find(AttributeNamed(node, "id").value());
            const sRelationship* part = found == parts.end() ? nullptr : &found->second;
            const String state = node.attribute("state").value();
            const bool shown = part && part->type == "worksheet" && state != "hidden" && state != "veryHidden";
            sheet->names.push_back(name);
            sheet->hidden.push_back(state == "hidden" || state == "veryHidden");
            bool take = false;
            if (!wanted.empty()) {
                take = exact ? name == wanted : FoldCase(name) == FoldCase(wanted);
                if (take && (!part || part->type != "worksheet"))
                    return "its sheet '" + PrintableName(name) + "' is a chart or dialog, not a sheet of cells";
            } else {
                take = shown;
            }
            if (take && !chosen) {
                chosen = part;
                sheet->name = name;
            }
        }
        if (wanted.empty()) break;
    }
    if (!chosen) {
        if (wanted.empty()) return String("it has no sheet of cells");
        String list;
        for (const String& name : sheet->names) list += (list.empty() ? "'" : ", '") + PrintableName(name) + "'";
        return "it has no sheet '" + wanted + "'; its sheets are " + list;
    }
    if (auto fault = ReadSheetPart(zip, chosen->target, &xml)) return fault;
    return ReadXlsxWorksheet(xml, sharedStrings, styles, &sheet->rows);
}
