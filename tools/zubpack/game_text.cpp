// Source texts into game texts: UTF-8 decoding, HTML entities, the
// transliteration table and line breaks by the printer's measure.
#include "game_text.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "files/archive_write.h"
#include "game/question_file.h"
#include "game/screen_layout.h"
#include "gfx/font.h"

namespace {

struct sEntity {
    std::string_view name;
    char32_t codePoint;
};

// The named character references of HTML 4 and &apos;, sorted by name.
constexpr sEntity htmlEntities[] = {
    {"AElig", 0xC6}, {"Aacute", 0xC1}, {"Acirc", 0xC2}, {"Agrave", 0xC0}, {"Alpha", 0x391}, {"Aring", 0xC5},
    {"Atilde", 0xC3}, {"Auml", 0xC4}, {"Beta", 0x392}, {"Ccedil", 0xC7}, {"Chi", 0x3A7}, {"Dagger", 0x2021},
    {"Delta", 0x394}, {"ETH", 0xD0}, {"Eacute", 0xC9}, {"Ecirc", 0xCA}, {"Egrave", 0xC8}, {"Epsilon", 0x395},
    {"Eta", 0x397}, {"Euml", 0xCB}, {"Gamma", 0x393}, {"Iacute", 0xCD}, {"Icirc", 0xCE}, {"Igrave", 0xCC},
    {"Iota", 0x399}, {"Iuml", 0xCF}, {"Kappa", 0x39A}, {"Lambda", 0x39B}, {"Mu", 0x39C}, {"Ntilde", 0xD1},
    {"Nu", 0x39D}, {"OElig", 0x152}, {"Oacute", 0xD3}, {"Ocirc", 0xD4}, {"Ograve", 0xD2}, {"Omega", 0x3A9},
    {"Omicron", 0x39F}, {"Oslash", 0xD8}, {"Otilde", 0xD5}, {"Ouml", 0xD6}, {"Phi", 0x3A6}, {"Pi", 0x3A0},
    {"Prime", 0x2033}, {"Psi", 0x3A8}, {"Rho", 0x3A1}, {"Scaron", 0x160}, {"Sigma", 0x3A3}, {"THORN", 0xDE},
    {"Tau", 0x3A4}, {"Theta", 0x398}, {"Uacute", 0xDA}, {"Ucirc", 0xDB}, {"Ugrave", 0xD9}, {"Upsilon", 0x3A5},
    {"Uuml", 0xDC}, {"Xi", 0x39E}, {"Yacute", 0xDD}, {"Yuml", 0x178}, {"Zeta", 0x396}, {"aacute", 0xE1},
    {"acirc", 0xE2}, {"acute", 0xB4}, {"aelig", 0xE6}, {"agrave", 0xE0}, {"alefsym", 0x2135}, {"alpha", 0x3B1},
    {"amp", 0x26}, {"and", 0x2227}, {"ang", 0x2220}, {"apos", 0x27}, {"aring", 0xE5}, {"asymp", 0x2248},
    {"atilde", 0xE3}, {"auml", 0xE4}, {"bdquo", 0x201E}, {"beta", 0x3B2}, {"brvbar", 0xA6}, {"bull", 0x2022},
    {"cap", 0x2229}, {"ccedil", 0xE7}, {"cedil", 0xB8}, {"cent", 0xA2}, {"chi", 0x3C7}, {"circ", 0x2C6},
    {"clubs", 0x2663}, {"cong", 0x2245}, {"copy", 0xA9}, {"crarr", 0x21B5}, {"cup", 0x222A}, {"curren", 0xA4},
    {"dArr", 0x21D3}, {"dagger", 0x2020}, {"darr", 0x2193}, {"deg", 0xB0}, {"delta", 0x3B4}, {"diams", 0x2666},
    {"divide", 0xF7}, {"eacute", 0xE9}, {"ecirc", 0xEA}, {"egrave", 0xE8}, {"empty", 0x2205}, {"emsp", 0x2003},
    {"ensp", 0x2002}, {"epsilon", 0x3B5}, {"equiv", 0x2261}, {"eta", 0x3B7}, {"eth", 0xF0}, {"euml", 0xEB},
    {"euro", 0x20AC}, {"exist", 0x2203}, {"fnof", 0x192}, {"forall", 0x2200}, {"frac12", 0xBD}, {"frac14", 0xBC},
    {"frac34", 0xBE}, {"frasl", 0x2044}, {"gamma", 0x3B3}, {"ge", 0x2265}, {"gt", 0x3E}, {"hArr", 0x21D4},
    {"harr", 0x2194}, {"hearts", 0x2665}, {"hellip", 0x2026}, {"iacute", 0xED}, {"icirc", 0xEE}, {"iexcl", 0xA1},
    {"igrave", 0xEC}, {"image", 0x2111}, {"infin", 0x221E}, {"int", 0x222B}, {"iota", 0x3B9}, {"iquest", 0xBF},
    {"isin", 0x2208}, {"iuml", 0xEF}, {"kappa", 0x3BA}, {"lArr", 0x21D0}, {"lambda", 0x3BB}, {"lang", 0x2329},
    {"laquo", 0xAB}, {"larr", 0x2190}, {"lceil", 0x2308}, {"ldquo", 0x201C}, {"le", 0x2264}, {"lfloor", 0x230A},
    {"lowast", 0x2217}, {"loz", 0x25CA}, {"lrm", 0x200E}, {"lsaquo", 0x2039}, {"lsquo", 0x2018}, {"lt", 0x3C},
    {"macr", 0xAF}, {"mdash", 0x2014}, {"micro", 0xB5}, {"middot", 0xB7}, {"minus", 0x2212}, {"mu", 0x3BC},
    {"nabla", 0x2207}, {"nbsp", 0xA0}, {"ndash", 0x2013}, {"ne", 0x2260}, {"ni", 0x220B}, {"not", 0xAC},
    {"notin", 0x2209}, {"nsub", 0x2284}, {"ntilde", 0xF1}, {"nu", 0x3BD}, {"oacute", 0xF3}, {"ocirc", 0xF4},
    {"oelig", 0x153}, {"ograve", 0xF2}, {"oline", 0x203E}, {"omega", 0x3C9}, {"omicron", 0x3BF}, {"oplus", 0x2295},
    {"or", 0x2228}, {"ordf", 0xAA}, {"ordm", 0xBA}, {"oslash", 0xF8}, {"otilde", 0xF5}, {"otimes", 0x2297},
    {"ouml", 0xF6}, {"para", 0xB6}, {"part", 0x2202}, {"permil", 0x2030}, {"perp", 0x22A5}, {"phi", 0x3C6},
    {"pi", 0x3C0}, {"piv", 0x3D6}, {"plusmn", 0xB1}, {"pound", 0xA3}, {"prime", 0x2032}, {"prod", 0x220F},
    {"prop", 0x221D}, {"psi", 0x3C8}, {"quot", 0x22}, {"rArr", 0x21D2}, {"radic", 0x221A}, {"rang", 0x232A},
    {"raquo", 0xBB}, {"rarr", 0x2192}, {"rceil", 0x2309}, {"rdquo", 0x201D}, {"real", 0x211C}, {"reg", 0xAE},
    {"rfloor", 0x230B}, {"rho", 0x3C1}, {"rlm", 0x200F}, {"rsaquo", 0x203A}, {"rsquo", 0x2019}, {"sbquo", 0x201A},
    {"scaron", 0x161}, {"sdot", 0x22C5}, {"sect", 0xA7}, {"shy", 0xAD}, {"sigma", 0x3C3}, {"sigmaf", 0x3C2},
    {"sim", 0x223C}, {"spades", 0x2660}, {"sub", 0x2282}, {"sube", 0x2286}, {"sum", 0x2211}, {"sup", 0x2283},
    {"sup1", 0xB9}, {"sup2", 0xB2}, {"sup3", 0xB3}, {"supe", 0x2287}, {"szlig", 0xDF}, {"tau", 0x3C4},
    {"there4", 0x2234}, {"theta", 0x3B8}, {"thetasym", 0x3D1}, {"thinsp", 0x2009}, {"thorn", 0xFE},
    {"tilde", 0x2DC}, {"times", 0xD7}, {"trade", 0x2122}, {"uArr", 0x21D1}, {"uacute", 0xFA}, {"uarr", 0x2191},
    {"ucirc", 0xFB}, {"ugrave", 0xF9}, {"uml", 0xA8}, {"upsih", 0x3D2}, {"upsilon", 0x3C5}, {"uuml", 0xFC},
    {"weierp", 0x2118}, {"xi", 0x3BE}, {"yacute", 0xFD}, {"yen", 0xA5}, {"yuml", 0xFF}, {"zeta", 0x3B6},
    {"zwj", 0x200D}, {"zwnj", 0x200C},
};

// Plain forms of letters and signs the font lacks. Latin-1 from U+00A0 and
// Latin Extended-A, one entry a code point; "" drops the character, null
// means there is no plain form.
constexpr const char* latin1[96] = {
    " ", "!", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "(c)", nullptr, "\"", nullptr, "",
    "(r)", nullptr, nullptr, "+-", nullptr, nullptr, "'", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "\"", nullptr, nullptr, nullptr, "?",
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", "x", "O", "U", "U", "U", "U", "Y", "TH", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", "th", "y",
};
constexpr const char* latinExtendedA[128] = {
    "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d",
    "D", "d", "E", "e", "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g",
    "G", "g", "G", "g", "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i",
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L",
    "l", "L", "l", "N", "n", "N", "n", "N", "n", "n", "N", "n", "O", "o", "O", "o",
    "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s",
    "S", "s", "T", "t", "T", "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u",
    "U", "u", "U", "u", "W", "w", "Y", "y", "Y", "Z", "z", "Z", "z", "Z", "z", "s",
};

const char* PlainForm(char32_t c)
{
    if (c >= 0xA0 && c <= 0xFF) return latin1[c - 0xA0];
    if (c >= 0x100 && c <= 0x17F) return latinExtendedA[c - 0x100];
    if (c >= 0x300 && c <= 0x36F) return "";   // combining accents
    switch (c) {
    case '[': case '{': return "(";
    case ']': case '}': return ")";
    case 0x192: return "f";
    case 0x218: return "S";
    case 0x219: return "s";
    case 0x21A: return "T";
    case 0x21B: return "t";
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212: return "-";
    case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: case 0x2039: case 0x203A: return "'";
    case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033: return "\"";
    case 0x2026: return "...";
    case 0x2122: return "TM";
    case 0x20AC: return "EUR";
    case 0x200B: case 0x200C: case 0x200D: case 0x200E: case 0x200F: case 0x2060: case 0xFEFF: return "";
    default: break;
    }
    if ((c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000) return " ";
    return nullptr;
}

void AppendUtf8(char32_t c, String* out)
{
    if (c < 0x80) {
        out->push_back(char(c));
    } else if (c < 0x800) {
        out->push_back(char(0xC0 | (c >> 6)));
        out->push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->push_back(char(0xE0 | (c >> 12)));
        out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(char(0x80 | (c & 0x3F)));
    } else {
        out->push_back(char(0xF0 | (c >> 18)));
        out->push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(char(0x80 | (c & 0x3F)));
    }
}

// The code point at `at` and its length in bytes; length 0 when the bytes
// there are not UTF-8 (overlong forms and surrogates included).
std::pair<char32_t, size_t> DecodeUtf8(std::string_view text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (lead >= 0xF5) length = 0;
    if (length == 0 || at + length > text.size()) return {0, 0};
    char32_t c = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {0, 0};
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
    return {c, length};
}

String CharacterName(std::string_view utf8, char32_t c)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return code;
    return "'" + String(utf8) + "' (" + code + ")";
}

bool HasGlyph(unsigned char c) { return glyphTable[c].Width() > 0; }

bool FitsOneLine(std::string_view text, int startX)
{
    return DemoMeasureText(text, gameTextWidth, startX).lines <= 1;
}

// What Windows-1252 puts at 0x80 to 0x9F; 0 where it has nothing.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

} // namespace

String TrimSpace(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return "";
    return String(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

String LowerAscii(std::string_view text)
{
    String lower(text);
    for (char& c : lower) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}

namespace {

// The small letter of a capital one: ASCII, Latin-1, Latin Extended-A, and
// the Greek and Cyrillic capitals; any other character is itself.
char32_t SmallLetter(char32_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    if (c == 0x178) return 0xFF;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

} // namespace

String FoldCase(std::string_view text)
{
    String folded;
    for (size_t at = 0; at < text.size();) {
        const auto [c, length] = DecodeUtf8(text, at);
        if (length == 0) {
            folded.push_back(text[at++]);
            continue;
        }
        AppendUtf8(SmallLetter(c), &folded);
        at += length;
    }
    return folded;
}

int LineOf(std::string_view text, size_t offset)
{
    return 1 + int(std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n'));
}

size_t FindInvalidUtf8(std::string_view text)
{
    for (size_t at = 0; at < text.size();) {
        const size_t length = DecodeUtf8(text, at).second;
        if (length == 0) return at;
        at += length;
    }
    return String::npos;
}

bool HasMultiByteUtf8(std::string_view text)
{
    for (size_t at = 0; at < text.size(); ++at)
        if (static_cast<unsigned char>(text[at]) >= 0xC2 && DecodeUtf8(text, at).second > 1) return true;
    return false;
}

std::optional<String> Windows1252ToUtf8(std::string_view text, size_t* undefinedAt)
{
    String out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t at = 0; at < text.size(); ++at) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        char32_t c = byte;
        if (byte >= 0x80 && byte < 0xA0) c = windows1252High[byte - 0x80];
        if (c == 0 && byte != 0) {
            *undefinedAt = at;
            return std::nullopt;
        }
        AppendUtf8(c, &out);
    }
    return out;
}

std::optional<String> Utf16ToUtf8(std::string_view bytes, bool bigEndian, size_t* invalidAt)
{
    const auto unit = [&](size_t at) -> char32_t {
        const auto byte = [&](size_t i) { return char32_t(static_cast<unsigned char>(bytes[i])); };
        return bigEndian ? byte(at) << 8 | byte(at + 1) : byte(at + 1) << 8 | byte(at);
    };
    String out;
    out.reserve(bytes.size() / 2);
    size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        char32_t c = unit(at);
        if (c >= 0xDC00 && c <= 0xDFFF) break;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (at + 3 >= bytes.size()) break;
            const char32_t low = unit(at + 2);
            if (low < 0xDC00 || low > 0xDFFF) break;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            at += 2;
        }
        AppendUtf8(c, &out);
    }
    if (at < bytes.size()) {
        *invalidAt = at;
        return std::nullopt;
    }
    return out;
}

String DecodeHtmlEntities(std::string_view text)
{
    String out;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text[at] == '&' ? text.find(';', at) : String::npos;
        if (end == String::npos || end - at > 12) {
            out.push_back(text[at++]);
            continue;
        }
        const std::string_view name = text.substr(at + 1, end - at - 1);
        char32_t c = 0;
        if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            bool valid = !digits.empty();
            for (char d : digits) {
                const int value = d >= '0' && d <= '9'                 ? d - '0'
                                  : hex && d >= 'a' && d <= 'f'        ? d - 'a' + 10
                                  : hex && d >= 'A' && d <= 'F'        ? d - 'A' + 10
                                                                       : -1;
                if (value < 0 || c > 0x10FFFF) valid = false;
                else c = c * (hex ? 16 : 10) + char32_t(value);
            }
            if (!valid || c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0;
        } else {
            const auto found = std::lower_bound(std::begin(htmlEntities), std::end(htmlEntities), name,
                                                [](const sEntity& e, std::string_view n) { return e.name < n; });
            if (found != std::end(htmlEntities) && found->name == name) c = found->codePoint;
        }
        if (c == 0) {
            out.push_back(text[at++]);
            continue;
        }
        AppendUtf8(c, &out);
        at = end + 1;
    }
    return out;
}

sGameText ToGameText(std::string_view utf8)
{
    sGameText result;
    String& out = result.text;
    const auto space = [&] {
        if (!out.empty() && out.back() != ' ' && out.back() != '\n') out.push_back(' ');
    };
    for (size_t at = 0; at < utf8.size();) {
        const auto [c, length] = DecodeUtf8(utf8, at);
        if (length == 0) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(utf8[at]));
            result.problem = String("the byte ") + byte + " is not UTF-8 text";
            return result;
        }
        const std::string_view source = utf8.substr(at, length);
        at += length;
        if (c == '\r' && at < utf8.size() && utf8[at] == '\n') continue;
        if (c == '\n' || c == '\r') {
            while (!out.empty() && out.back() == ' ') out.pop_back();
            if (!out.empty() && out.back() != '\n') out.push_back('\n');
            continue;
        }
        if (c == ' ' || c == '\t') {
            space();
            continue;
        }
        if (c == '|') {
            result.problem = "'|' cannot stand in a question file, where it ends a field";
            return result;
        }
        if (c == '/') {
            result.problem = "the font has no '/': the game breaks the line there (write it another way; "
                             "a line break in the source breaks the line)";
            return result;
        }
        if (c >= 0x20 && c < 0x7F && (HasGlyph(static_cast<unsigned char>(c)) || !PlainForm(c))) {
            // What the font has, and the signs it has no glyph for and no
            // plain form of either: those print as nothing, as zubpack check says.
            out.push_back(char(c));
            continue;
        }
        const char* plain = PlainForm(c);
        if (!plain) {
            result.problem = "the font has no glyph for " + CharacterName(source, c) + " and there is no plain form";
            return result;
        }
        if (String(plain) == " ") {
            space();
            continue;
        }
        out += plain;
        String change = String(source) + " to " + (*plain ? plain : "nothing");
        if (std::find(result.transliterated.begin(), result.transliterated.end(), change) ==
            result.transliterated.end())
            result.transliterated.push_back(change);
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
    return result;
}

std::optional<String> PlaceQuestionLineBreaks(const String& text, String* placed)
{
    placed->clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == String::npos) end = text.size();
        // One line of the source, greedily filled word by word.
        String line;
        size_t word = start;
        while (word < end) {
            size_t wordEnd = text.find(' ', word);
            if (wordEnd == String::npos || wordEnd > end) wordEnd = end;
            const String next = text.substr(word, wordEnd - word);
            const String longer = line.empty() ? next : line + " " + next;
            if (line.empty() || FitsOneLine(longer, 0)) {
                line = longer;
            } else {
                *placed += line + "/";
                line = next;
            }
            word = wordEnd + 1;
        }
        *placed += line;
        if (end >= text.size()) break;
        *placed += "/";
        start = end + 1;
    }
    const int lines = DemoMeasureText(*placed, gameTextWidth).lines;
    if (lines > questionTextLines)
        return "the question takes " + std::to_string(lines) + " lines; its box shows " +
               std::to_string(questionTextLines);
    return std::nullopt;
}

std::optional<String> AnswerLineProblem(const String& answer)
{
    if (answer.find('\n') != String::npos) return String("an answer has one line; this one has a line break");
    if (FitsOneLine(answer, answerTextX)) return std::nullopt;
    return "it ends at column " + std::to_string(DemoMeasureText(answer, INT_MAX, answerTextX).endX) + " of " +
           std::to_string(gameTextWidth);
}

namespace {

// How many characters of a one-line answer go beyond its line: the
// characters after its longest beginning that fits.
size_t CharactersTooMany(std::string_view answer)
{
    size_t fits = 0, over = answer.size();
    while (fits + 1 < over) {
        const size_t middle = fits + (over - fits) / 2;
        if (DemoMeasureText(answer.substr(0, middle), INT_MAX, answerTextX).endX <= gameTextWidth) fits = middle;
        else over = middle;
    }
    return answer.size() - fits;
}

} // namespace

std::optional<String> ComposeQuestionLine(const sQuestionSource& question, String* line)
{
    if (question.text.empty()) return String("the question is empty");
    if (question.answers.size() < 2 || question.answers.size() > size_t(maxAnswers))
        return "it has " + std::to_string(question.answers.size()) + " answers; a question has 2 to " +
               std::to_string(maxAnswers);
    if (question.correct < 0 || size_t(question.correct) >= question.answers.size())
        return String("the right answer is not one of its answers");
    String text;
    if (auto problem = PlaceQuestionLineBreaks(question.text, &text)) return problem;
    for (size_t i = 0; i < question.answers.size(); ++i) {
        if (question.answers[i].empty()) return "answer " + std::to_string(i + 1) + " is empty";
        if (auto problem = AnswerLineProblem(question.answers[i]))
            return "answer " + std::to_string(i + 1) +
                   (question.answers[i].find('\n') == String::npos
                        ? " is about " + std::to_string(CharactersTooMany(question.answers[i])) +
                              (CharactersTooMany(question.answers[i]) == 1 ? " character" : " characters") +
                              " too long for its line"
                        : " does not fit its line: " + *problem);
    }
    String reference;
    if (!question.picture.empty()) {
        const String& name = question.picture;
        if (name.find_first_of("/\\") != String::npos || name == "." || name == "..")
            return "the picture '" + name + "' is not a plain file name";
        if (name.find_first_of("]|") != String::npos)
            return "the picture name '" + name + "' holds ']' or '|', which a question file cannot hold there";
        if (name.size() > maxPictureNameLength)
            return "the picture name is longer than " + std::to_string(maxPictureNameLength) + " bytes";
        const String entryProblem = VD_CheckEntryNames(std::vector<String>{name});
        if (!entryProblem.empty()) return "the picture: " + entryProblem;
        reference = "[.." + name + "]";
    }
    String composed = reference + text + "|" + std::to_string(question.answers.size()) + "|";
    for (const String& answer : question.answers) composed += answer + "|";
    composed += std::to_string(question.correct) + "|\n";
    sQuestion parsed;
    if (auto fault = ParseQuestionLine(composed, &parsed)) return DescribeQuestionFault(*fault);
    *line = composed;
    return std::nullopt;
}
