#include "sheet_files.h"

#include <cstdio>
#include <stdexcept>

#include <zip.h>

namespace {

const char* xmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* mainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* relationshipBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

void Require(bool condition, const char* what)
{
    if (!condition) throw std::runtime_error(std::string("writing the test's zip: ") + what);
}

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out.push_back(c);
    }
    return out;
}

std::string ColumnName(size_t column)
{
    std::string name;
    for (size_t n = column + 1; n > 0; n = (n - 1) / 26) name.insert(name.begin(), char('A' + (n - 1) % 26));
    return name;
}

} // namespace

std::string ZipBytes(const ZipParts& parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    Require(buffer, "the buffer");
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    Require(archive, "the archive");
    for (size_t i = 0; i < parts.size(); ++i) {
        zip_source_t* data = zip_source_buffer(archive, parts[i].bytes.data(), parts[i].bytes.size(), 0);
        Require(data, "a part");
        const zip_int64_t index = zip_file_add(archive, parts[i].name.c_str(), data, ZIP_FL_ENC_UTF_8);
        Require(index >= 0, "adding a part");
        Require(zip_set_file_compression(archive, zip_uint64_t(index), i == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) == 0,
                "the compression");
        if (parts[i].encrypted)
            Require(zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, "secret") == 0,
                    "the encryption");
    }
    Require(zip_close(archive) == 0, "closing the archive");
    Require(zip_source_open(buffer) == 0, "reading it back");
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    std::string bytes(size_t(size), '\0');
    Require(zip_source_read(buffer, bytes.data(), bytes.size()) == size, "reading it back");
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

std::string Worksheet(const std::string& rows, const std::string& extra)
{
    return std::string(xmlDeclaration) + "<worksheet xmlns=\"" + mainNamespace + "\"><sheetData>" + rows +
           "</sheetData>" + extra + "</worksheet>";
}

ZipParts XlsxParts(const std::vector<std::string>& sheetsXml, const std::string& sharedItems,
                   const std::vector<std::string>& names, const std::string& stylesXml)
{
    std::string types = std::string(xmlDeclaration) +
                        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                        "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    std::string sheets, relationships;
    ZipParts parts;
    for (size_t i = 0; i < sheetsXml.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        const std::string name = i < names.size() ? names[i] : "Sheet" + number;
        sheets += "<sheet name=\"" + Escaped(name) + "\" sheetId=\"" + number + "\" r:id=\"rId" + number + "\"/>";
        relationships += "<Relationship Id=\"rId" + number + "\" Type=\"" + relationshipBase +
                         "/worksheet\" Target=\"worksheets/sheet" + number + ".xml\"/>";
        types += "<Override PartName=\"/xl/worksheets/sheet" + number +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        parts.push_back({"xl/worksheets/sheet" + number + ".xml", sheetsXml[i]});
    }
    if (!sharedItems.empty()) {
        relationships += std::string("<Relationship Id=\"rIdS\" Type=\"") + relationshipBase +
                         "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        parts.push_back({"xl/sharedStrings.xml",
                         std::string(xmlDeclaration) + "<sst xmlns=\"" + mainNamespace + "\">" + sharedItems + "</sst>"});
    }
    if (!stylesXml.empty()) {
        relationships += std::string("<Relationship Id=\"rIdY\" Type=\"") + relationshipBase +
                         "/styles\" Target=\"/xl/styles.xml\"/>";
        parts.push_back({"xl/styles.xml", std::string(xmlDeclaration) + stylesXml});
    }
    types += "</Types>";
    const std::string packageRels = std::string(xmlDeclaration) +
                                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                    "<Relationship Id=\"rId1\" Type=\"" + relationshipBase +
                                    "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    const std::string workbook = std::string(xmlDeclaration) + "<workbook xmlns=\"" + mainNamespace +
                                 "\" xmlns:r=\"" + relationshipBase + "\"><sheets>" + sheets + "</sheets></workbook>";
    const std::string workbookRels =
        std::string(xmlDeclaration) +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + relationships +
        "</Relationships>";
    parts.insert(parts.begin(), {{"[Content_Types].xml", types},
                                 {"_rels/.rels", packageRels},
                                 {"xl/workbook.xml", workbook},
                                 {"xl/_rels/workbook.xml.rels", workbookRels}});
    return parts;
}

ZipParts OdsParts(const std::string& tables)
{
    const std::string content =
        std::string(xmlDeclaration) +
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.3\">"
        "<office:body><office:spreadsheet>" + tables + "</office:spreadsheet></office:body></office:document-content>";
    const std::string manifest =
        std::string(xmlDeclaration) +
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.3\">"
        "<manifest:file-entry manifest:full-path=\"/\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    return {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
            {"content.xml", content},
            {"META-INF/manifest.xml", manifest}};
}

std::string XlsxOfRows(const std::vector<std::vector<std::string>>& rows)
{
    std::string items, rowsXml;
    int shared = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string number = std::to_string(r + 1);
        rowsXml += "<row r=\"" + number + "\">";
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const std::string& text = rows[r][c];
            if (text.empty()) continue;
            const std::string reference = ColumnName(c) + number;
            if (text.find_first_not_of("0123456789") == std::string::npos) {
                rowsXml += "<c r=\"" + reference + "\"><v>" + text + "</v></c>";
            } else {
                items += "<si><t xml:space=\"preserve\">" + Escaped(text) + "</t></si>";
                rowsXml += "<c r=\"" + reference + "\" t=\"s\"><v>" + std::to_string(shared++) + "</v></c>";
            }
        }
        rowsXml += "</row>";
    }
    return ZipBytes(XlsxParts({Worksheet(rowsXml)}, items));
}
