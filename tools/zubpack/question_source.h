// Where zubpack import's questions come from: a CSV file (a comma, semicolon
// or tab between the fields; UTF-8, UTF-16 with its byte order mark, or
// Windows-1252), a sheet of an .xlsx or .ods file, or the JSON of the Open
// Trivia Database. Each question comes as its source gives it, with its
// line, before it is made game text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

using String = std::string;

struct sRawQuestion {
    int line = 0;                   // of a text file, or the row of a sheet
    String text;
    std::vector<String> answers;
    int correct = 0;                // index into answers
    String picture;
    std::optional<String> problem;  // found while reading the source: the question is left out
    std::optional<String> note;     // to tell when the question is written
};

struct sSourceQuestions {
    std::vector<sRawQuestion> questions;
    std::vector<String> notes;      // report lines on the source as a whole, in order
    bool sheetRows = false;         // lines are a sheet's rows
};

// The questions of the file `source` holding `bytes`; `sheet` names the
// sheet of a spreadsheet ("" for the first). Or why nothing can be
// imported from it, the message starting with the file's name.
std::optional<String> ReadQuestionSource(const String& source, std::span<const uint8_t> bytes, const String& sheet,
                                         sSourceQuestions* read);
