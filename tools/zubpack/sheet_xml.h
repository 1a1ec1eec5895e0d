// Small helpers over pugixml for the spreadsheet readers: elements and
// attributes found by their local name, whatever namespace prefix the
// writer chose, and a document parsed from a part with its fault named.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

using String = std::string;

// Bounds the readers' walks into nested elements, which a hostile file
// could make deep enough to exhaust the stack.
constexpr int maxXmlDepth = 64;

inline std::string_view LocalName(const char* name)
{
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}
inline std::string_view LocalName(const pugi::xml_node& node) { return LocalName(node.name()); }

inline pugi::xml_node ChildNamed(const pugi::xml_node& node, std::string_view name)
{
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element && LocalName(child) == name) return child;
    return {};
}

inline pugi::xml_attribute AttributeNamed(const pugi::xml_node& node, std::string_view name)
{
    for (pugi::xml_attribute attribute : node.attributes())
        if (LocalName(attribute.name()) == name) return attribute;
    return {};
}

// What a message on a damaged file ends with.
inline constexpr const char* damagedFileAdvice = "; save it again from the spreadsheet, or use a backup";

// Parses `xml` (white space in text kept), or says what is wrong with it.
inline std::optional<String> ParseSheetXml(std::string_view xml, const String& part, pugi::xml_document* document)
{
    const pugi::xml_parse_result result =
        document->load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (result) return std::nullopt;
    return "its part " + part + " is not well-formed XML (" + result.description() + " at byte " +
           std::to_string(result.offset) + ")" + damagedFileAdvice;
}
