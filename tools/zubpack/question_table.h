// Rows of a CSV file or a sheet into questions. The header row is found,
// not assumed: the first row that names a question column and two answer
// columns (answer1, answer2, ... or options A, B, ...), or a question, a
// correct answer and a wrong answer. Column names match loosely (case,
// spaces, punctuation and a trailing explanation after a dash or in
// brackets do not count; a lone number in brackets does), and the right
// answer is its number, from 1, its letter in a lettered layout, or the
// answer's own text; beside wrong answers it is the right answer's text.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "question_source.h"
#include "sheet_table.h"

enum class ColumnRole { Unused, Question, Answer, Correct, Picture, Wrong };

struct sColumnRole {
    ColumnRole role = ColumnRole::Unused;
    int answer = 0;         // of an Answer or Wrong column: its number as written, from 1 (B is 2)
    bool lettered = false;  // an Answer column named by its letter
};

// What a header cell names: "Question - max 120 characters" the question,
// "Answer 1", "answer_1", "Answer (1)" and "Option A" the first answer,
// "Correct answer(s)" the right answer, "Wrong answer 2" and "Distractor 2"
// the second wrong one.
sColumnRole RoleOfColumn(std::string_view header);

// The index of the header row in `rows`, or nothing.
std::optional<size_t> FindHeaderRow(const std::vector<sTableRow>& rows);

// "the first row, 3, holds 'How to use', 'Notes'": what the first row with
// something in it holds, for a message; "" when every row is blank.
String FirstRowHolds(const std::vector<sTableRow>& rows, bool csv);

// The accepted columns, for messages and the help.
extern const char* const acceptedColumns;

struct sRightAnswer {
    int index = -1;                  // into the answers
    std::optional<String> problem;   // why there is none
    std::optional<String> note;      // how an ambiguous one was taken
};

// The right answer that a `correct` cell names among `answers`; `lettered`:
// the answers are options A, B, ..., which one letter names.
sRightAnswer ReadRightAnswer(std::string_view correct, const std::vector<String>& answers, bool lettered = false);

// The questions of the rows below the header row. `csv`: the rows are the
// lines of a CSV file, whose fields beyond the header's make a row wrong;
// otherwise a sheet's, whose cells outside the named columns are left
// aside. The notes tell what was skipped and left aside; the fault, why
// nothing can be read.
std::optional<String> ReadTableQuestions(const String& source, bool csv, const std::vector<sTableRow>& rows,
                                         std::vector<sRawQuestion>* questions, std::vector<String>* notes);
