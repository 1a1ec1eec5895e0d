#include "csv_reader.h"

std::optional<sCsvError> ReadCsv(std::string_view text, std::vector<sCsvRecord>* records, char delimiter)
{
    records->clear();
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    size_t at = 0;
    int line = 1;
    // Steps over a record's end (CR LF, LF or a lone CR) at `at`; false
    // when there is none.
    const auto recordEnd = [&] {
        if (at >= text.size() || (text[at] != '\r' && text[at] != '\n')) return false;
        at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
        ++line;
        return true;
    };
    while (at < text.size()) {
        sCsvRecord record;
        record.line = line;
        for (;;) {
            String field;
            if (at < text.size() && text[at] == '"') {
                const int opened = line;
                ++at;
                for (;;) {
                    if (at >= text.size())
                        return sCsvError{opened, "the quoted field that starts on this line never ends"};
                    const char c = text[at++];
                    if (c == '"') {
                        if (at < text.size() && text[at] == '"') {
                            field.push_back('"');
                            ++at;
                            continue;
                        }
                        break;
                    }
                    if (c == '\n' || (c == '\r' && (at >= text.size() || text[at] != '\n'))) ++line;
                    field.push_back(c);
                }
                if (at < text.size() && text[at] != delimiter && text[at] != '\r' && text[at] != '\n')
                    return sCsvError{line, "a field goes on after its closing quote (write a quote inside "
                                           "quotes as \"\")"};
            } else {
                while (at < text.size() && text[at] != delimiter && text[at] != '\r' && text[at] != '\n')
                    field.push_back(text[at++]);
            }
            record.fields.push_back(std::move(field));
            if (at < text.size() && text[at] == delimiter) {
                ++at;
                continue;
            }
            recordEnd();
            break;
        }
        records->push_back(std::move(record));
    }
    return std::nullopt;
}
