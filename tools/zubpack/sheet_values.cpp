#include "sheet_values.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

sNumberFormat FormatOfCode(std::string_view code)
{
    // The letters and signs outside quotes, escapes and brackets of the
    // first section (the one for positive numbers).
    String plain;
    bool elapsedTime = false;
    for (size_t at = 0; at < code.size(); ++at) {
        const char c = code[at];
        if (c == ';') break;
        if (c == '"') {
            const size_t end = code.find('"', at + 1);
            at = end == std::string_view::npos ? code.size() : end;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++at;
        } else if (c == '[') {
            const size_t end = code.find(']', at + 1);
            const std::string_view inside = code.substr(at + 1, end == std::string_view::npos ? 0 : end - at - 1);
            if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos) elapsedTime = true;
            at = end == std::string_view::npos ? code.size() : end;
        } else {
            plain.push_back(char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
        }
    }
    if (plain == "general") return {};
    if (plain.find('%') != String::npos) {
        int decimals = 0;
        const size_t point = plain.find('.');
        if (point != String::npos)
            for (size_t at = point + 1; at < plain.size() && (plain[at] == '0' || plain[at] == '#'); ++at) ++decimals;
        return {NumberShown::Percent, decimals};
    }
    const bool date = plain.find_first_of("yd") != String::npos;
    const bool time = elapsedTime || plain.find_first_of("hs") != String::npos;
    if (date && time) return {NumberShown::DateTime};
    if (date) return {NumberShown::Date};
    if (time) return {NumberShown::Time};
    if (plain.find('m') != String::npos && plain.find_first_of("0#?") == String::npos) return {NumberShown::Date};
    return {};
}

sNumberFormat BuiltInFormat(int id)
{
    if (id == 9) return {NumberShown::Percent, 0};
    if (id == 10) return {NumberShown::Percent, 2};
    if (id >= 14 && id <= 17) return {NumberShown::Date};
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return {NumberShown::Time};
    if (id == 22) return {NumberShown::DateTime};
    return {};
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

// The whole days of a serial date as YYYY-MM-DD.
String DateOfSerial(long long serial, bool date1904)
{
    using namespace std::chrono;
    if (!date1904 && serial == 60) return "1900-02-29";   // a day that never was, but that sheets count
    if (!date1904 && serial < 60) ++serial;
    const sys_days epoch = date1904 ? sys_days{year{1904} / January / 1} : sys_days{year{1899} / December / 30};
    const year_month_day day{epoch + days{serial}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(day.year()), unsigned(day.month()), unsigned(day.day()));
    return text;
}

String TimeOfSeconds(long long seconds)
{
    char text[32];
    if (seconds % 60)
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld", seconds / 3600, seconds / 60 % 60);
    return text;
}

} // namespace

String ShownNumber(double value, sNumberFormat format, bool date1904)
{
    if (!std::isfinite(value)) return General(value);
    if (format.shown == NumberShown::Percent) {
        const int decimals = std::min(format.decimals, 15);
        const double scale = std::pow(10.0, decimals);
        const double percent = std::round(value * 100 * scale) / scale;
        if (std::fabs(percent) >= 1e15) return General(value * 100) + "%";
        return Chars(percent == 0 ? 0.0 : percent, std::chars_format::fixed, decimals) + "%";
    }
    // The last day a sheet has is 9999-12-31; beyond it, and before its
    // first, a date is shown as the number it is.
    const double lastDay = date1904 ? 2957003 : 2958465;
    if (format.shown == NumberShown::General || value < 0 || value >= lastDay + 1) return General(value);
    long long seconds = std::llround(value * 86400);
    const long long serial = seconds / 86400;
    seconds %= 86400;
    if (format.shown == NumberShown::Time) return TimeOfSeconds(seconds);
    if (format.shown == NumberShown::Date) return DateOfSerial(serial, date1904);
    return DateOfSerial(serial, date1904) + " " + TimeOfSeconds(seconds);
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
