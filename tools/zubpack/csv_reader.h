// Delimiter-separated values as RFC 4180 writes them, with a comma, a
// semicolon or a tab between the fields: fields in double quotes may hold the
// delimiter, line breaks and doubled quotes (""); records end in CR LF or LF;
// a UTF-8 byte order mark at the start is skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using String = std::string;

struct sCsvRecord {
    int line = 0;                 // the line the record starts on, from 1
    std::vector<String> fields;   // line breaks inside quotes as they stand
};

struct sCsvError {
    int line = 0;
    String message;
};

// Every record of the text, or the first syntax error. A quote inside an
// unquoted field is taken as it stands.
std::optional<sCsvError> ReadCsv(std::string_view text, std::vector<sCsvRecord>* records, char delimiter = ',');
