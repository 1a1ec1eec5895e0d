// .ods: content.xml holds every sheet (table:table) with its rows and
// cells; runs of equal rows and cells are written once with a repeat count,
// which for the empty rest of a sheet reaches the last row and column: those
// are counted, never made.
#include <algorithm>
#include <cstdint>
#include <set>

#include "game_text.h"
#include "sheet_reader.h"
#include "sheet_xml.h"
#include "sheet_zip.h"

namespace {

// Within a paragraph: text, spans and links, spaces (text:s), tabs and line
// breaks; notes and annotations are not part of what the cell shows.
void AppendParagraph(const pugi::xml_node& node, int depth, String* text)
{
    if (depth > maxXmlDepth) return;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            *text += child.value();
            continue;
        }
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = LocalName(child);
        if (name == "s") {
            // Spaces collapse when the text is made game text: a few stand for any number.
            text->append(std::clamp(AttributeNamed(child, "c").as_uint(1), 1u, 8u), ' ');
        } else if (name == "tab") {
            text->push_back('\t');
        } else if (name == "line-break") {
            text->push_back('\n');
        } else if (name != "note" && name != "annotation" && name != "ruby-text" && name != "tracked-changes") {
            AppendParagraph(child, depth + 1, text);
        }
    }
}

// What the cell shows: its paragraphs, one a line; without any, the value
// its attributes carry.
String OdsCellText(const pugi::xml_node& cell)
{
    String text;
    bool first = true;
    for (pugi::xml_node child : cell.children()) {
        if (child.type() != pugi::node_element || (LocalName(child) != "p" && LocalName(child) != "h")) continue;
        if (!first) text.push_back('\n');
        first = false;
        AppendParagraph(child, 0, &text);
    }
    if (!first) return text;
    const std::string_view type = AttributeNamed(cell, "value-type").value();
    double value = 0;
    if (type == "string") return AttributeNamed(cell, "string-value").value();
    if (type == "boolean") return AttributeNamed(cell, "boolean-value").as_bool() ? "TRUE" : "FALSE";
    if (type == "date") return AttributeNamed(cell, "date-value").value();
    if (type == "time") return AttributeNamed(cell, "time-value").value();
    if (!type.empty() && ParseStoredNumber(AttributeNamed(cell, "value").value(), &value))
        return ShownNumber(value, {type == "percentage" ? "0.00%" : "General"});
    return "";
}

struct sOdsWalk {
    std::vector<sTableRow>* rows;
    int64_t nextRow = 1;
    size_t cells = 0;
};

String TooManyCells()
{
    return "the sheet holds more than " + std::to_string(maxSheetCells) +
           " filled cells, far more than a sheet of questions";
}

String Beyond(const char* what)
{
    return String("its sheet is damaged: it has filled cells beyond the last ") + what + " a sheet can have" +
           damagedFileAdvice;
}

int64_t Repeats(const pugi::xml_node& node, const char* name)
{
    return std::clamp<int64_t>(AttributeNamed(node, name).as_llong(1), 1, int64_t(maxSheetRows) * 4);
}

std::optional<String> ReadRow(const pugi::xml_node& rowNode, sOdsWalk* walk)
{
    sTableRow row;
    int64_t column = 0;
    for (pugi::xml_node cell : rowNode.children()) {
        const std::string_view name = LocalName(cell);
        if (name != "table-cell" && name != "covered-table-cell") continue;
        const int64_t repeats = Repeats(cell, "number-columns-repeated");
        // A cell under a merged area shows nothing, whatever it keeps.
        String text = name == "table-cell" ? OdsCellText(cell) : "";
        if (text.empty()) {
            column += repeats;
            continue;
        }
        for (int64_t k = 0; k < repeats; ++k, ++column) {
            if (column >= maxSheetColumns) return Beyond("column");
            if (++walk->cells > maxSheetCells) return TooManyCells();
            row.cells.push_back({int(column), text});
        }
    }
    const int64_t repeats = Repeats(rowNode, "number-rows-repeated");
    if (row.cells.empty()) {
        walk->nextRow += repeats;
        return std::nullopt;
    }
    for (int64_t k = 0; k < repeats; ++k, ++walk->nextRow) {
        if (walk->nextRow > maxSheetRows) return Beyond("row");
        if (k > 0 && (walk->cells += row.cells.size()) > maxSheetCells) return TooManyCells();
        row.line = int(walk->nextRow);
        walk->rows->push_back(row);
    }
    return std::nullopt;
}

// Rows stand in the table itself or in groups of header rows and rows.
std::optional<String> ReadRows(const pugi::xml_node& parent, int depth, sOdsWalk* walk)
{
    if (depth > maxXmlDepth) return String("its sheet is damaged: its row groups nest too deep") + damagedFileAdvice;
    for (pugi::xml_node child : parent.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = LocalName(child);
        std::optional<String> fault;
        if (name == "table-row") fault = ReadRow(child, walk);
        else if (name == "table-header-rows" || name == "table-rows" || name == "table-row-group")
            fault = ReadRows(child, depth + 1, walk);
        if (fault) return fault;
    }
    return std::nullopt;
}

} // namespace

std::optional<String> ReadOdsContent(std::string_view xml, const String& wanted, sSheet* sheet)
{
    sheet->format = "ods";
    sheet->names.clear();
    sheet->rows.clear();
    pugi::xml_document document;
    if (auto fault = ParseSheetXml(xml, "content.xml", &document)) return fault;
    const pugi::xml_node spreadsheet =
        ChildNamed(ChildNamed(ChildNamed(document, "document-content"), "body"), "spreadsheet");
    if (!spreadsheet) return String("it is an OpenDocument file, but not a spreadsheet");
    // A hidden sheet's table style says it is not displayed.
    std::set<String> hiddenStyles;
    for (pugi::xml_node style : ChildNamed(ChildNamed(document, "document-content"), "automatic-styles").children())
        if (LocalName(style) == "style" && String(AttributeNamed(style, "family").value()) == "table" &&
            String(AttributeNamed(ChildNamed(style, "table-properties"), "display").value()) == "false")
            hiddenStyles.insert(AttributeNamed(style, "name").value());
    sheet->hidden.clear();
    pugi::xml_node chosen;
    for (pugi::xml_node table : spreadsheet.children()) {
        if (LocalName(table) != "table") continue;
        const String name = AttributeNamed(table, "name").value();
        const bool hidden = hiddenStyles.count(AttributeNamed(table, "style-name").value()) > 0;
        sheet->names.push_back(name);
        sheet->hidden.push_back(hidden);
        if (!chosen && (wanted.empty() ? !hidden : name == wanted)) chosen = table;
    }
    for (pugi::xml_node table : spreadsheet.children())
        if (!chosen && !wanted.empty() && LocalName(table) == "table" &&
            FoldCase(AttributeNamed(table, "name").value()) == FoldCase(wanted))
            chosen = table;
    if (!chosen) {
        if (wanted.empty()) return String(sheet->names.empty() ? "it has no sheet" : "all its sheets are hidden");
        String list;
        for (const String& name : sheet->names) list += (list.empty() ? "'" : ", '") + PrintableName(name) + "'";
        return "it has no sheet '" + wanted + "'; its sheets are " + list;
    }
    sheet->name = AttributeNamed(chosen, "name").value();
    sOdsWalk walk{&sheet->rows};
    return ReadRows(chosen, 0, &walk);
}

std::optional<String> ReadOds(const sSheetZip& zip, const String& wanted, sSheet* sheet)
{
    sheet->format = "ods";
    const String manifestPart = "META-INF/manifest.xml";
    if (HasSheetPart(zip, manifestPart)) {
        String xml;
        if (auto fault = ReadSheetPart(zip, manifestPart, &xml)) return fault;
        pugi::xml_document manifest;
        if (auto fault = ParseSheetXml(xml, manifestPart, &manifest)) return fault;
        for (pugi::xml_node entry : ChildNamed(manifest, "manifest").children())
            if (ChildNamed(entry, "encryption-data"))
                return String("it is encrypted (saved with a password): save it again without one");
    }
    String xml;
    if (auto fault = ReadSheetPart(zip, "content.xml", &xml)) return fault;
    return ReadOdsContent(xml, wanted, sheet);
}
