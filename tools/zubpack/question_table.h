// Rows of a CSV file or a sheet into questions. The header row is found,
// not assumed: the first row that names a question column and two answer
// columns. Column names match loosely (case, spaces, punctuation and a
// trailing explanation after a dash or in brackets do not count), and the
// right answer is its number, from 1, or the answer's own text.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "question_source.h"
#include "sheet_table.h"

enum class ColumnRole { Unused, Question, Answer, Correct, Picture };

struct sColumnRole {
    ColumnRole role = ColumnRole::Unused;
    int answer = 0;   // of an Answer column: its number as written, from 1
};

// What a header cell names: "Question - max 120 characters" the question,
// "Answer 1" and "answer_1" the first answer, "Correct answer(s)" the right
// answer.
sColumnRole RoleOfColumn(std::string_view header);

// The index of the header row in `rows`, or nothing.
std::optional<size_t> FindHeaderRow(const std::vector<sTableRow>& rows);

// The accepted columns, for messages and the help.
extern const char* const acceptedColumns;

struct sRightAnswer {
    int index = -1;                  // into the answers
    std::optional<String> problem;   // why there is none
    std::optional<String> note;      // how an ambiguous one was taken
};

// The right answer that a `correct` cell names among `answers`.
sRightAnswer ReadRightAnswer(std::string_view correct, const std::vector<String>& answers);

// The questions of the rows below the header row. `csv`: the rows are the
// lines of a CSV file, whose fields beyond the header's make a row wrong;
// otherwise a sheet's, whose cells outside the named columns are left
// aside. The notes tell what was skipped and left aside; the fault, why
// nothing can be read.
std::optional<String> ReadTableQuestions(const String& source, bool csv, const std::vector<sTableRow>& rows,
                                         std::vector<sRawQuestion>* questions, std::vector<String>* notes);
