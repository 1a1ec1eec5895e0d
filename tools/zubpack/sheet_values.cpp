#include "sheet_values.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

sNumberFormat BuiltInFormat(int id)
{
    switch (id) {
    case 1: return {"0"};
    case 2: return {"0.00"};
    case 3: return {"#,##0"};
    case 4: return {"#,##0.00"};
    case 5: return {"$#,##0_);($#,##0)"};
    case 6: return {"$#,##0_);[Red]($#,##0)"};
    case 7: return {"$#,##0.00_);($#,##0.00)"};
    case 8: return {"$#,##0.00_);[Red]($#,##0.00)"};
    case 9: return {"0%"};
    case 10: return {"0.00%"};
    case 11: return {"0.00E+00"};
    case 12: return {"# ?/?"};
    case 13: return {"# ?\?/?\?"};
    case 14: return {"yyyy-mm-dd"};
    case 15: return {"d-mmm-yy"};
    case 16: return {"d-mmm"};
    case 17: return {"mmm-yy"};
    case 18: return {"h:mm AM/PM"};
    case 19: return {"h:mm:ss AM/PM"};
    case 20: return {"h:mm"};
    case 21: return {"h:mm:ss"};
    case 22: return {"yyyy-mm-dd h:mm"};
    case 37: return {"#,##0 ;(#,##0)"};
    case 38: return {"#,##0 ;[Red](#,##0)"};
    case 39: return {"#,##0.00;(#,##0.00)"};
    case 40: return {"#,##0.00;[Red](#,##0.00)"};
    case 41: return {"_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)"};
    case 42: return {"_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)"};
    case 43: return {"_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)"};
    case 44: return {"_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)"};
    case 45: return {"mm:ss"};
    case 46: return {"[h]:mm:ss"};
    case 47: return {"mm:ss.0"};
    case 48: return {"##0.0E+0"};
    case 49: return {"@"};
    default: return {};
    }
}

namespace {

String Chars(double value, std::chars_format form, int precision)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value, form, precision).ptr;
    return String(text, end);
}

String General(double value)
{
    if (!std::isfinite(value)) return "#NUM!";
    if (value == 0) return "0";
    if (std::fabs(value) < 1e15 && value == std::floor(value)) return std::to_string((long long)value);
    String text = Chars(value, std::chars_format::general, 15);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

// ---- The parts of a format code ------------------------------------------------

enum class Part { Literal, Digit, Point, Comma, Percent, Exponent, General, Text, Date, Fraction };

struct sPart {
    Part kind = Part::Literal;
    String text;          // Literal: what it shows; Digit: 0, # or ?; Exponent: E+ or E-; Date: its letters
    bool minute = false;  // a Date part m or mm that stands for minutes
};

struct sSection {
    std::vector<sPart> parts;
    bool date = false;
    String condition;     // "<", "<=", ">", ">=", "=", "<>"; empty: none
    double bound = 0;
};

bool IsLetter(char c, char lower) { return c == lower || c == char(lower - 'a' + 'A'); }

bool StartsWithFolded(std::string_view text, std::string_view lower)
{
    if (text.size() < lower.size()) return false;
    for (size_t i = 0; i < lower.size(); ++i)
        if (text[i] != lower[i] && !(lower[i] >= 'a' && lower[i] <= 'z' && text[i] == lower[i] - 'a' + 'A'))
            return false;
    return true;
}

// The length of the UTF-8 character that starts at `at`.
size_t CharacterLength(std::string_view code, size_t at)
{
    size_t length = 1;
    while (at + length < code.size() && (static_cast<unsigned char>(code[at + length]) & 0xC0) == 0x80) ++length;
    return length;
}

void AddLiteral(std::vector<sPart>* parts, std::string_view text)
{
    if (!parts->empty() && parts->back().kind == Part::Literal) parts->back().text += text;
    else parts->push_back({Part::Literal, String(text)});
}

// A bracketed part: a currency or locale tag, elapsed time, a condition or a
// colour (which shows nothing).
void AddBracket(std::string_view inside, sSection* section)
{
    if (inside.starts_with("$")) {
        const size_t dash = inside.find('-');
        AddLiteral(&section->parts, inside.substr(1, dash == std::string_view::npos ? inside.size() - 1 : dash - 1));
        return;
    }
    if (!inside.empty() && inside.find_first_not_of(inside[0]) == std::string_view::npos &&
        (IsLetter(inside[0], 'h') || IsLetter(inside[0], 'm') || IsLetter(inside[0], 's'))) {
        section->parts.push_back({Part::Date, "[" + String(std::min<size_t>(inside.size(), 2), char(inside[0] | 0x20)) + "]"});
        return;
    }
    if (!inside.empty() && (inside[0] == '<' || inside[0] == '>' || inside[0] == '=')) {
        const size_t digits = inside.find_first_not_of("<>=");
        section->condition = String(inside.substr(0, digits));
        double bound = 0;
        if (digits != std::string_view::npos && ParseStoredNumber(inside.substr(digits), &bound)) section->bound = bound;
        else section->condition.clear();
    }
}

// One section of a code into its parts.
sSection ParseSection(std::string_view code)
{
    sSection section;
    std::vector<sPart>& parts = section.parts;
    for (size_t at = 0; at < code.size();) {
        const char c = code[at];
        const std::string_view rest = code.substr(at);
        if (c == '"') {
            const size_t end = code.find('"', at + 1);
            AddLiteral(&parts, code.substr(at + 1, (end == std::string_view::npos ? code.size() : end) - at - 1));
            at = end == std::string_view::npos ? code.size() : end + 1;
        } else if (c == '\\' || c == '_' || c == '*') {
            // An escaped character shows itself; _x leaves the width of x (a
            // space); *x fills the cell's width with x, which a text has not.
            const size_t length = at + 1 < code.size() ? CharacterLength(code, at + 1) : 0;
            if (c == '\\') AddLiteral(&parts, code.substr(at + 1, length));
            if (c == '_') AddLiteral(&parts, " ");
            at += 1 + length;
        } else if (c == '[') {
            const size_t end = code.find(']', at + 1);
            if (end == std::string_view::npos) break;
            AddBracket(code.substr(at + 1, end - at - 1), &section);
            at = end + 1;
        } else if (c == '0' || c == '#' || c == '?') {
            parts.push_back({Part::Digit, String(1, c)});
            ++at;
        } else if (c == '.') {
            parts.push_back({Part::Point, "."});
            ++at;
        } else if (c == ',') {
            parts.push_back({Part::Comma, ","});
            ++at;
        } else if (c == '%') {
            parts.push_back({Part::Percent, "%"});
            ++at;
        } else if (c == '/' && !parts.empty() && parts.back().kind == Part::Digit && !section.date) {
            parts.push_back({Part::Fraction, "/"});
            ++at;
        } else if ((c == 'E' || c == 'e') && at + 1 < code.size() && (code[at + 1] == '+' || code[at + 1] == '-')) {
            parts.push_back({Part::Exponent, String(code.substr(at, 2))});
            at += 2;
        } else if (StartsWithFolded(rest, "general")) {
            parts.push_back({Part::General, ""});
            at += 7;
        } else if (c == '@') {
            parts.push_back({Part::Text, ""});
            ++at;
        } else if (StartsWithFolded(rest, "am/pm") || StartsWithFolded(rest, "a/p")) {
            const size_t length = StartsWithFolded(rest, "am/pm") ? 5 : 3;
            parts.push_back({Part::Date, String(rest.substr(0, length))});
            section.date = true;
            at += length;
        } else if (IsLetter(c, 'y') || IsLetter(c, 'm') || IsLetter(c, 'd') || IsLetter(c, 'h') || IsLetter(c, 's')) {
            const char lower = char(c | 0x20);
            size_t end = at;
            while (end < code.size() && (code[end] | 0x20) == lower) ++end;
            parts.push_back({Part::Date, String(end - at, lower)});
            section.date = true;
            at = end;
        } else {
            const size_t length = CharacterLength(code, at);
            AddLiteral(&parts, code.substr(at, length));
            at += length;
        }
    }
    for (const sPart& part : parts)
        if (part.kind == Part::Date) section.date = true;
    if (!section.date) return section;

    // In a date: m after hours or before seconds is minutes; digits after
    // the seconds' point are their fraction; other number signs show
    // themselves.
    std::vector<sPart> dated;
    for (size_t i = 0; i < parts.size(); ++i) {
        sPart part = parts[i];
        if (part.kind == Part::Point && i + 1 < parts.size() && parts[i + 1].kind == Part::Digit &&
            parts[i + 1].text == "0") {
            String fraction = ".";
            while (i + 1 < parts.size() && parts[i + 1].kind == Part::Digit && parts[i + 1].text == "0") {
                fraction += '0';
                ++i;
            }
            dated.push_back({Part::Date, fraction});
            continue;
        }
        if (part.kind != Part::Date && part.kind != Part::Literal) part.kind = Part::Literal;
        if (part.kind == Part::Literal && !dated.empty() && dated.back().kind == Part::Literal) {
            dated.back().text += part.text;
            continue;
        }
        dated.push_back(part);
    }
    const auto isDate = [](const sPart& part, char letter) {
        return part.kind == Part::Date && (part.text[0] == letter || (part.text[0] == '[' && part.text[1] == letter));
    };
    for (size_t i = 0; i < dated.size(); ++i) {
        if (!isDate(dated[i], 'm') || dated[i].text.size() > 2 || dated[i].text[0] == '[') continue;
        for (size_t j = i; j-- > 0;)
            if (dated[j].kind == Part::Date) {
                dated[i].minute = isDate(dated[j], 'h');
                break;
            }
        for (size_t j = i + 1; j < dated.size() && !dated[i].minute; ++j)
            if (dated[j].kind == Part::Date) {
                dated[i].minute = isDate(dated[j], 's');
                break;
            }
    }
    section.parts = std::move(dated);
    return section;
}

// The code's sections, split at the semicolons outside quotes, escapes and
// brackets.
std::vector<sSection> ParseCode(std::string_view code)
{
    std::vector<sSection> sections;
    size_t start = 0;
    for (size_t at = 0; at <= code.size(); ++at) {
        if (at < code.size()) {
            const char c = code[at];
            if (c == '"') {
                const size_t end = code.find('"', at + 1);
                at = end == std::string_view::npos ? code.size() - 1 : end;
                continue;
            }
            if (c == '\\' || c == '_' || c == '*') {
                at = std::min(at + 1, code.size() - 1);
                continue;
            }
            if (c == '[') {
                const size_t end = code.find(']', at + 1);
                at = end == std::string_view::npos ? code.size() - 1 : end;
                continue;
            }
            if (c != ';') continue;
        }
        sections.push_back(ParseSection(code.substr(start, std::min(at, code.size()) - start)));
        start = at + 1;
    }
    return sections;
}

// ---- Numbers ---------------------------------------------------------------------

// `value` (not negative) rounded half away from zero to `decimals` places,
// after the 15 significant digits a sheet keeps: the digits before the
// point (none for a value below 1) and exactly `decimals` after it.
void RoundedDigits(double value, int decimals, String* whole, String* fraction)
{
    const String scientific = Chars(std::isfinite(value) ? value : 0.0, std::chars_format::scientific, 14);
    // d.dddddddddddddde+XX
    String digits = scientific.substr(0, 1) + scientific.substr(2, 14);
    int point = std::atoi(scientific.c_str() + 17) + 1;   // digits before the point
    if (value == 0) digits = "0", point = 1;
    const long long keep = (long long)point + decimals;
    if (keep < 0) {
        digits.clear();
    } else if (keep < (long long)digits.size()) {
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (up) {
            size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                ++point;
            } else {
                ++digits[i - 1];
            }
        }
    }
    // Digits from the point on: left of it padded with zeros when the
    // value is below 1, right of it to `decimals`.
    if (point < 0) {
        digits.insert(0, size_t(-point), '0');
        point = 0;
    }
    if (digits.size() < size_t(point) + size_t(decimals)) digits.resize(size_t(point) + size_t(decimals), '0');
    *whole = digits.substr(0, size_t(point));
    *fraction = digits.substr(size_t(point), size_t(decimals));
    whole->erase(0, std::min(whole->find_first_not_of('0'), whole->size()));
}

// The integer digits placed in the placeholders: where there are fewer
// digits, 0 shows a zero, ? a space and # nothing; where there are more,
// the first placeholder takes them. `grouped` puts a comma between every
// three digits.
String PlacedWhole(const String& whole, const std::vector<char>& slots, bool grouped)
{
    String placed;
    const size_t missing = slots.size() > whole.size() ? slots.size() - whole.size() : 0;
    for (size_t i = 0; i < missing; ++i)
        if (slots[i] != '#') placed.push_back(slots[i] == '0' ? '0' : ' ');
    placed += whole;
    if (!grouped) return placed;
    const size_t first = placed.find_first_not_of(' ');
    if (first == String::npos) return placed;
    String out = placed.substr(0, first);
    const size_t count = placed.size() - first;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0) out.push_back(',');
        out.push_back(placed[first + i]);
    }
    return out;
}

// A fraction "# ?/?": the whole part, and the fraction whose denominator
// has at most as many digits as the code has placeholders for it (or the
// denominator the code writes, "# ?/8").
String FormatFraction(double value, const sSection& section)
{
    // Beyond the digits a sheet keeps there is no fraction to show.
    if (value >= 1e15) return General(value);
    const std::vector<sPart>& parts = section.parts;
    size_t slash = 0;
    while (parts[slash].kind != Part::Fraction) ++slash;
    size_t numeratorStart = slash, firstDigit = parts.size();
    while (numeratorStart > 0 && parts[numeratorStart - 1].kind == Part::Digit) --numeratorStart;
    bool hasWhole = false;
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].kind == Part::Digit) {
            firstDigit = std::min(firstDigit, i);
            hasWhole = hasWhole || i < numeratorStart;
        }
    int denominatorDigits = 0;
    size_t end = slash + 1;
    for (; end < parts.size() && parts[end].kind == Part::Digit; ++end) ++denominatorDigits;
    String fixed, trailing;
    if (denominatorDigits == 0 && end < parts.size() && parts[end].kind == Part::Literal) {
        fixed = parts[end].text.substr(0, std::min<size_t>(parts[end].text.find_first_not_of("0123456789"), 9));
        trailing = parts[end].text.substr(fixed.size());
        ++end;
    }
    for (size_t i = end; i < parts.size(); ++i)
        if (parts[i].kind == Part::Literal || parts[i].kind == Part::Percent) trailing += parts[i].text;

    const double whole = hasWhole ? std::floor(value) : 0;
    const double rest = value - whole;
    long long numerator = 0, denominator = 1;
    if (!fixed.empty()) {
        denominator = std::max(1LL, std::stoll(fixed));
        numerator = std::llround(rest * double(denominator));
    } else {
        const long long largest = denominatorDigits >= 3 ? 999 : denominatorDigits == 2 ? 99 : 9;
        double best = 2;
        for (long long d = 1; d <= largest; ++d) {
            const long long n = std::llround(rest * double(d));
            const double error = std::fabs(rest - double(n) / double(d));
            if (error < best - 1e-12) {
                best = error;
                numerator = n;
                denominator = d;
            }
        }
    }
    long long wholeNumber = (long long)whole;
    if (hasWhole && numerator == denominator) {
        ++wholeNumber;
        numerator = 0;
    }
    String out;
    for (size_t i = 0; i < firstDigit && i < parts.size(); ++i)
        if (parts[i].kind == Part::Literal) out += parts[i].text;
    if (hasWhole && (wholeNumber != 0 || numerator == 0)) out += std::to_string(wholeNumber);
    if (numerator != 0 || !hasWhole) {
        if (hasWhole && wholeNumber != 0) out += ' ';
        out += std::to_string(numerator) + "/" + std::to_string(denominator);
    }
    return out + trailing;
}

String FormatNumber(double value, const sSection& section)
{
    const std::vector<sPart>& parts = section.parts;
    if (std::any_of(parts.begin(), parts.end(), [](const sPart& p) { return p.kind == Part::Fraction; }))
        return FormatFraction(value, section);
    const auto isKind = [&](size_t i, Part kind) { return i < parts.size() && parts[i].kind == kind; };
    size_t point = parts.size(), exponent = parts.size();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].kind == Part::Point && point == parts.size() && exponent == parts.size()) point = i;
        if (parts[i].kind == Part::Exponent && exponent == parts.size()) exponent = i;
    }
    const size_t numberEnd = std::min(point, exponent);
    std::vector<char> wholeSlots;
    int decimals = 0, exponentDigits = 0, percents = 0, scaling = 0;
    bool grouped = false, interleaved = false;
    size_t firstSlot = parts.size(), lastSlot = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const sPart& part = parts[i];
        if (part.kind == Part::Percent) ++percents;
        if (part.kind == Part::Digit) {
            if (i < numberEnd) {
                wholeSlots.push_back(part.text[0]);
                firstSlot = std::min(firstSlot, i);
                lastSlot = i;
            } else if (i < exponent) {
                ++decimals;
            } else {
                ++exponentDigits;
            }
        }
    }
    // A comma between the whole part's placeholders groups the thousands;
    // commas right after the last placeholder of a part divide by a
    // thousand each.
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].kind != Part::Comma) continue;
        const size_t partEnd = i < numberEnd ? numberEnd : i < exponent ? exponent : parts.size();
        bool digitBefore = false, digitAfter = false;
        for (size_t j = (i < numberEnd ? 0 : i < exponent ? point : exponent); j < i; ++j)
            digitBefore = digitBefore || isKind(j, Part::Digit);
        for (size_t j = i + 1; j < partEnd; ++j) digitAfter = digitAfter || isKind(j, Part::Digit);
        if (digitBefore && digitAfter && i < numberEnd) grouped = true;
        else if (digitBefore && !digitAfter && i < exponent) ++scaling;
    }
    for (size_t i = firstSlot; i < lastSlot && firstSlot < parts.size(); ++i)
        if (parts[i].kind == Part::Literal) interleaved = true;

    double scaled = value * std::pow(100.0, std::min(percents, 10)) / std::pow(1000.0, std::min(scaling, 10));
    if (!std::isfinite(scaled)) return General(value);
    int power = 0;
    const bool scientific = exponent < parts.size();
    String whole, fraction;
    if (scientific && scaled != 0) {
        const int slots = int(wholeSlots.size());
        const bool zerosOnly = slots > 0 && std::all_of(wholeSlots.begin(), wholeSlots.end(), [](char s) { return s == '0'; });
        const int magnitude = int(std::floor(std::log10(scaled)));
        const auto powerFor = [&](int m) {
            if (slots == 0) return m + 1;
            if (zerosOnly) return m - (slots - 1);
            return int(std::floor(double(m) / slots)) * slots;
        };
        power = powerFor(magnitude);
        // A power of ten beyond a double's range (a tiny value shown with
        // many whole digits) has no mantissa to show.
        if (!std::isfinite(scaled / std::pow(10.0, power)) || !std::isfinite(scaled / std::pow(10.0, powerFor(magnitude + 1))))
            return General(value);
        RoundedDigits(scaled / std::pow(10.0, power), decimals, &whole, &fraction);
        // 9.99 to one decimal is 10.0: the exponent moves on.
        if (int(whole.size()) > slots) {
            power = powerFor(magnitude + 1);
            RoundedDigits(scaled / std::pow(10.0, power), decimals, &whole, &fraction);
        }
    } else {
        RoundedDigits(scaled, decimals, &whole, &fraction);
    }

    // Trailing zeros of the fraction: # drops them, ? makes them spaces.
    std::vector<const sPart*> fractionSlots;
    for (size_t i = point; i < exponent && i < parts.size(); ++i)
        if (parts[i].kind == Part::Digit) fractionSlots.push_back(&parts[i]);
    String shownFraction = fraction;
    for (size_t i = fractionSlots.size(); i-- > 0;) {
        if (fractionSlots[i]->text == "0" || shownFraction[i] != '0') break;
        shownFraction[i] = fractionSlots[i]->text == "#" ? '\x01' : ' ';
    }

    String out;
    size_t wholeSlot = 0, fractionDigit = 0, exponentSlot = 0;
    const String placedWhole = interleaved ? String() : PlacedWhole(whole, wholeSlots, grouped);
    const String spreadWhole = interleaved ? PlacedWhole(whole, wholeSlots, false) : String();
    const size_t extra = spreadWhole.size() > wholeSlots.size() ? spreadWhole.size() - wholeSlots.size() : 0;
    String exponentText = std::to_string(std::abs(power));
    int exponentZeros = 0;
    for (size_t i = exponent + 1; i < parts.size(); ++i)
        if (parts[i].kind == Part::Digit && parts[i].text == "0") ++exponentZeros;
    if (int(exponentText.size()) < exponentZeros) exponentText.insert(0, size_t(exponentZeros) - exponentText.size(), '0');
    for (size_t i = 0; i < parts.size(); ++i) {
        const sPart& part = parts[i];
        switch (part.kind) {
        case Part::Literal: out += part.text; break;
        case Part::Percent: out += '%'; break;
        case Part::Point: if (i == point) out += '.'; break;
        case Part::Comma: break;
        case Part::General: case Part::Text: out += General(value); break;
        case Part::Exponent:
            out += part.text[0];
            if (power < 0) out += '-';
            else if (part.text[1] == '+') out += '+';
            break;
        case Part::Digit:
            if (i < numberEnd) {
                if (!interleaved) {
                    if (wholeSlot == 0) out += placedWhole;
                } else {
                    // Literals between the placeholders (000-00-0000): a
                    // digit a placeholder, the first one taking the extra.
                    const size_t from = wholeSlot == 0 ? 0 : wholeSlot + extra;
                    const size_t count = wholeSlot == 0 ? extra + 1 : 1;
                    out += spreadWhole.substr(std::min(from, spreadWhole.size()), count);
                }
                ++wholeSlot;
            } else if (i < exponent) {
                if (fractionDigit < shownFraction.size() && shownFraction[fractionDigit] != '\x01')
                    out += shownFraction[fractionDigit];
                ++fractionDigit;
            } else {
                if (exponentSlot == 0) out += exponentText;
                ++exponentSlot;
            }
            break;
        case Part::Date: case Part::Fraction: break;
        }
    }
    return out;
}

// ---- Dates and times -------------------------------------------------------------

struct sDay {
    int year = 0;
    unsigned month = 0, day = 0, weekday = 0;   // weekday 0 is Sunday
};

sDay DayOfSerial(long long serial, bool date1904)
{
    using namespace std::chrono;
    // The 1900 system counts a 29 February 1900 that never was.
    if (!date1904 && serial == 60) return {1900, 2, 29, 3};
    const long long real = !date1904 && serial < 60 ? serial + 1 : serial;
    const sys_days epoch = date1904 ? sys_days{year{1904} / January / 1} : sys_days{year{1899} / December / 30};
    const sys_days day = epoch + days{real};
    const year_month_day date{day};
    // Before March 1900 the 1900 system's weekdays follow its own count.
    const unsigned dayOfWeek = !date1904 && serial < 60 ? unsigned((serial + 6) % 7) : weekday{day}.c_encoding();
    return {int(date.year()), unsigned(date.month()), unsigned(date.day()), dayOfWeek};
}

const char* const monthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
const char* const dayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

String Padded(long long number, size_t width)
{
    String text = std::to_string(number);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

String FormatDate(double value, const sSection& section, bool date1904)
{
    int fractionDigits = 0;
    bool twelveHours = false;
    for (const sPart& part : section.parts) {
        if (part.kind != Part::Date) continue;
        if (part.text[0] == '.') fractionDigits = std::max(fractionDigits, std::min(int(part.text.size()) - 1, 3));
        if (IsLetter(part.text[0], 'a')) twelveHours = true;
    }
    long long unitsPerSecond = 1;
    for (int i = 0; i < fractionDigits; ++i) unitsPerSecond *= 10;
    const long long units = std::llround(value * 86400.0 * double(unitsPerSecond));
    const long long seconds = units / unitsPerSecond;
    const long long serial = seconds / 86400;
    const long long daySeconds = seconds % 86400;
    const sDay day = DayOfSerial(serial, date1904);
    const long long hour = daySeconds / 3600, minute = daySeconds / 60 % 60, second = daySeconds % 60;

    String out;
    for (const sPart& part : section.parts) {
        if (part.kind == Part::Literal) {
            out += part.text;
            continue;
        }
        if (part.kind != Part::Date) continue;
        const String& t = part.text;
        const size_t n = t.size();
        // Elapsed time: [h], or [hh] with at least two digits.
        if (t[0] == '[') out += Padded(t[1] == 'h' ? seconds / 3600 : t[1] == 'm' ? seconds / 60 : seconds, n - 2);
        else if (t[0] == '.') out += "." + Padded(units % unitsPerSecond, size_t(fractionDigits)).substr(0, n - 1);
        else if (IsLetter(t[0], 'a')) {
            const bool pm = hour >= 12;
            if (n == 5) out += t[0] == 'a' ? (pm ? "pm" : "am") : (pm ? "PM" : "AM");
            else out += pm ? (t[2] == 'p' ? 'p' : 'P') : (t[0] == 'a' ? 'a' : 'A');
        } else if (t[0] == 'y') out += n <= 2 ? Padded(day.year % 100, 2) : Padded(day.year, 4);
        else if (t[0] == 'm' && part.minute) out += Padded(minute, n);
        else if (t[0] == 'm') {
            const String name = monthNames[(day.month + 11) % 12];
            out += n <= 2 ? Padded(day.month, n) : n == 3 ? name.substr(0, 3) : n == 4 ? name : name.substr(0, 1);
        } else if (t[0] == 'd') {
            const String name = dayNames[day.weekday % 7];
            out += n <= 2 ? Padded(day.day, n) : n == 3 ? name.substr(0, 3) : name;
        } else if (t[0] == 'h') {
            const long long shown = twelveHours ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            out += Padded(shown, std::min<size_t>(n, 2));
        } else if (t[0] == 's') out += Padded(second, std::min<size_t>(n, 2));
    }
    return out;
}

bool Holds(const sSection& section, double value)
{
    const String& c = section.condition;
    if (c == "<") return value < section.bound;
    if (c == "<=" || c == "=<") return value <= section.bound;
    if (c == ">") return value > section.bound;
    if (c == ">=" || c == "=>") return value >= section.bound;
    if (c == "=") return value == section.bound;
    if (c == "<>") return value != section.bound;
    return true;
}

} // namespace

String ShownNumber(double value, const sNumberFormat& format, bool date1904)
{
    if (!std::isfinite(value)) return General(value);
    std::vector<sSection> sections = ParseCode(format.code);
    // A fourth section is for texts, which are not numbers.
    if (sections.size() > 3) sections.resize(3);
    size_t chosen = 0;
    bool withSign = true;   // the section shows the minus of a negative number
    if (!sections[0].condition.empty() || (sections.size() > 1 && !sections[1].condition.empty())) {
        if (Holds(sections[0], value)) chosen = 0;
        else if (sections.size() > 1 && !sections[1].condition.empty() && Holds(sections[1], value)) chosen = 1;
        else chosen = sections.size() > 2 ? 2 : sections.size() - 1;
        withSign = chosen == 0 || sections[chosen].condition.empty();
    } else if (sections.size() >= 2 && value < 0) {
        chosen = 1;
        withSign = false;
    } else if (sections.size() >= 3 && value == 0) {
        chosen = 2;
    }
    const sSection& section = sections[chosen];
    if (section.parts.size() == 1 && section.parts[0].kind == Part::Text) return General(value);
    if (section.date) {
        // The last day a sheet has is 9999-12-31; beyond it, and before its
        // first, a date is shown as the number it is.
        const double lastDay = date1904 ? 2957003 : 2958465;
        if (value < 0 || value >= lastDay + 1) return General(value);
        return FormatDate(value, section, date1904);
    }
    String shown = FormatNumber(std::fabs(value), section);
    // A negative number that rounds to nothing shows no minus.
    if (value < 0 && withSign && shown.find_first_of("123456789") != String::npos) shown.insert(0, "-");
    return shown;
}

bool ParseStoredNumber(std::string_view text, double* value)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc() && end == text.data() + text.size();
}
