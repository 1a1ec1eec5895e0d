/*
 * Turns the rows of a CSV file or a sheet into raw questions. ReadTableQuestions drives it:
 * FindHeaderRow picks the header row, ReadHeader maps its cells to column numbers by way of
 * RoleOfColumn, and then each row below that is not blank becomes one question, its right answer
 * settled by ReadRightAnswer. A fault in the header ends the import with a message; a fault in a
 * single row is stored in that question's problem and reading goes on. All name matching goes
 * through ColumnKey, so headers and lettered answers are simplified alike.
 */
#include "question_table.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "game/question_file.h"
#include "game_text.h"

// ReadHeader and ReadTableQuestions put this text into their faults. It describes by hand what
// RoleOfKey accepts, so a name added there has to be added here too.
const char* const acceptedColumns =
    "question, answer1 to answer8 (at least two), correct (the number of the right answer, from 1, or the "
    "answer itself) and, if you like, picture; or options A to H with correct as a letter; or correct "
    "answer beside wrong answer 1, 2, ...; names match loosely: Question, ANSWER 1, answer_1, Answer (1), "
    "Option A, Correct answer(s), Incorrect answer 1, Distractor 1, Question - max 120 characters";

namespace {

// Tests for a plain hyphen, an en dash or an em dash at `at`. The last two take three bytes each
// in UTF-8, which is why the length is handed back; it is set only when a dash is found.
bool IsDash(std::string_view text, size_t at, size_t* length)
{
    for (std::string_view dash : {"-", "\u2013", "\u2014"})
        if (text.substr(at, dash.size()) == dash) {
            *length = dash.size();
            return true;
        }
    return false;
}

// The letters and digits of a header before any explanation, lower case:
// "Answer 1 - max 75 characters" is "answer1". With `bracketNumber`, a
// lone number in brackets is part of the name: "Answer (3)" and
// "Answer [3]" are "answer3".
String ColumnKey(std::string_view header, bool bracketNumber = false)
{
    String number;
    const size_t bracket = header.find_first_of("([");
    if (bracket != std::string_view::npos) {
        // Either kind of closing bracket ends the text, and without one it runs to the end of the
        // header.
        const size_t close = header.find_first_of(")]", bracket);
        const String inside = TrimSpace(header.substr(bracket + 1, close == std::string_view::npos
                                                                        ? std::string_view::npos
                                                                        : close - bracket - 1));
        if (bracketNumber && !inside.empty() && inside.size() <= 3 &&
            inside.find_first_not_of("0123456789") == String::npos)
            number = inside;
        // The name ends at the bracket whatever stands in it, so "Answer (1) - max 75 characters"
        // leaves "Answer " here and gets its 1 back from `number` at the end.
        header = header.substr(0, bracket);
    }
    for (size_t at = 0, length = 0; at < header.size(); ++at) {
        if (!IsDash(header, at, &length)) continue;
        // A dash ends the name only with a blank on at least one side. In "Wrong-answer 1" it
        // belongs to the name and is dropped below like other punctuation, giving "wronganswer1".
        const bool spaced = (at > 0 && header[at - 1] == ' ') ||
                            (at + length < header.size() && header[at + length] == ' ');
        if (spaced) {
            header = header.substr(0, at);
            break;
        }
    }
    String key;
    // Bytes outside ASCII are dropped as well, so a header written wholly in another script has an
    // empty key and no role.
    for (char c : header)
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) key.push_back(c);
        else if (c >= 'A' && c <= 'Z') key.push_back(char(c - 'A' + 'a'));
    return key + number;
}

// "3" in "answer3" after `prefix`, or 0.
int NumberAfter(const String& key, std::string_view prefix)
{
    // At most two digits are taken, so stoi cannot overflow. "answer12" gives 12, while "answer0"
    // gives 0, which callers treat as no number.
    if (!key.starts_with(prefix) || key.size() == prefix.size() || key.size() > prefix.size() + 2 ||
        key.find_first_not_of("0123456789", prefix.size()) != String::npos)
        return 0;
    return std::stoi(key.substr(prefix.size()));
}

// The option a letter names, from 1: "b" and "optionb" are 2; 0 for
// anything else.
int OptionLetter(const String& key)
{
    // The empty prefix lets a bare letter count. The letters end at maxAnswers, so a later letter
    // is not an option and is left to the other ways of reading it.
    for (std::string_view prefix : {"", "option", "answer", "choice"})
        if (key.size() == prefix.size() + 1 && key.starts_with(prefix) && key.back() >= 'a' &&
            key.back() < char('a' + maxAnswers))
            return key.back() - 'a' + 1;
    return 0;
}

// "answer 3", or "option C" in a lettered layout.
String AnswerName(int number, bool lettered)
{
    if (lettered && number >= 1 && number <= 26) return "option " + String(1, char('A' + number - 1));
    return "answer " + std::to_string(number);
}

// A row without cells is blank too, since all_of holds for an empty range.
bool IsBlank(const sTableRow& row)
{
    return std::all_of(row.cells.begin(), row.cells.end(),
                       [](const sTableCell& cell) { return TrimSpace(cell.text).empty(); });
}

// A text as it is compared with an answer: its ends trimmed and every run
// of white space one blank.
String Compared(std::string_view text)
{
    // Case is kept here; AnswersWritten folds it when it has to. "New\n  York" becomes "New York".
    String out;
    for (char c : TrimSpace(text)) {
        const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (space && !out.empty() && out.back() == ' ') continue;
        out.push_back(space ? ' ' : c);
    }
    return out;
}

// "2", and "2.0" or "2,00" as a sheet with decimals writes it.
std::optional<int> WholeNumber(std::string_view text)
{
    // For "2,00" the whole part is "2" and the fraction ",00". "2.5" and "2." give nothing, and
    // neither does ".5", whose whole part is empty. The limit of six digits keeps from_chars
    // within an int.
    const size_t digits = text.find_first_not_of("0123456789");
    const std::string_view whole = text.substr(0, digits);
    if (whole.empty() || whole.size() > 6) return std::nullopt;
    if (digits != std::string_view::npos) {
        const std::string_view fraction = text.substr(digits);
        if (fraction.size() < 2 || (fraction[0] != '.' && fraction[0] != ',') ||
            fraction.find_first_not_of('0', 1) != std::string_view::npos)
            return std::nullopt;
    }
    int number = 0;
    std::from_chars(whole.data(), whole.data() + whole.size(), number);
    return number;
}

// "1,3", "1; 3", "1 and 3": several numbers, as a quiz made for more than
// one right answer writes them. Nothing when the text is not such a list.
std::optional<std::vector<int>> SeveralNumbers(std::string_view text)
{
    // Each pass takes a run of digits, the word "and" or one separator, so `at` moves on every
    // time. Separators may repeat: "1, and 3" gives 1 and 3. Any other character means the text is
    // not a list.
    std::vector<int> numbers;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        if (at > start) {
            if (at - start > 6) return std::nullopt;
            numbers.push_back(0);
            std::from_chars(text.data() + start, text.data() + at, numbers.back());
            continue;
        }
        if (text.substr(at, 3) == "and") at += 3;
        else if (std::string_view(" ,;/&+").find(text[at]) != std::string_view::npos) ++at;
        else return std::nullopt;
    }
    // A single number is not a list, and neither is text made of separators alone.
    if (numbers.size() < 2) return std::nullopt;
    return numbers;
}

String NumberList(const std::vector<int>& numbers)
{
    // {1, 3, 4} becomes "1, 3 and 4".
    String list;
    for (size_t i = 0; i < numbers.size(); ++i)
        list += (i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ") + std::to_string(numbers[i]);
    return list;
}

// The answers whose text is `text`: exactly, or else without regard to case.
std::vector<int> AnswersWritten(const String& text, const std::vector<String>& answers)
{
    // `text` must already have gone through Compared, because only the answers are normalized
    // here. The indices found count from 0.
    std::vector<int> found;
    // Case is ignored only when no answer matches exactly. With the answers "US" and "us", the
    // text "us" finds just the second, but "Us" finds both and is ambiguous.
    for (bool exact : {true, false}) {
        for (size_t i = 0; i < answers.size(); ++i) {
            const String answer = Compared(answers[i]);
            if (exact ? answer == text : FoldCase(answer) == FoldCase(text)) found.push_back(int(i));
        }
        if (!found.empty()) break;
    }
    return found;
}

// A right answer without a problem; the caller has checked that the index lies within the answers.
sRightAnswer Taken(int index)
{
    sRightAnswer right;
    right.index = index;
    return right;
}

// The index stays at -1, so callers must look at the problem before they use it.
sRightAnswer Refused(String problem)
{
    sRightAnswer right;
    right.problem = std::move(problem);
    return right;
}

// Where the columns of each role stand, as ReadHeader found them. A column of -1 is absent, and
// CellText gives "" for it, so rows can be read without testing for that. The maps are ordered by
// number, so answers come in the order of their numbers even when the sheet has its columns in
// another order.
struct sHeader {
    // A position in the vector of rows, not the line number that messages show.
    size_t index = 0;
    int questionColumn = -1, correctColumn = -1, pictureColumn = -1;
    std::map<int, int> answerColumns;   // by answer number
    std::map<int, int> wrongColumns;    // by wrong answer number, beside a correct answer's text
    bool lettered = false;              // the answers are options A, B, ...
    int width = 0;                      // of a CSV header row: its fields, empty ones at the end too
};

// "quiz.csv" and 3 give "quiz.csv:3: ".
String Located(const String& source, int line) { return source + ":" + std::to_string(line) + ": "; }

// Fills `header` from the header row, or returns why the row cannot be used. Headers without a
// role go to `leftAside`. A missing question column is not tested for, as FindHeaderRow accepts no
// row without one.
std::optional<String> ReadHeader(const String& source, const sTableRow& row, sHeader* header,
                                 std::vector<String>* leftAside)
{
    std::map<String, String> named;   // role to the first header that named it
    for (const sTableCell& cell : row.cells) {
        const String name = TrimSpace(cell.text);
        if (name.empty()) continue;
        const sColumnRole role = RoleOfColumn(name);
        String key;
        // Stays null for an unused role, which is how such a header is told apart after the
        // switch.
        int* column = nullptr;
        switch (role.role) {
        case ColumnRole::Question: key = "the question"; column = &header->questionColumn; break;
        case ColumnRole::Correct: key = "the right answer"; column = &header->correctColumn; break;
        case ColumnRole::Picture: key = "the picture"; column = &header->pictureColumn; break;
        case ColumnRole::Answer:
            // Keyed by number: "Answer 1" and "Option A" are the same column.
            key = "answer " + std::to_string(role.answer);
            column = &header->answerColumns[role.answer];
            // One lettered column makes the whole layout lettered, which changes both the messages
            // and the way ReadRightAnswer takes a single letter.
            header->lettered = header->lettered || role.lettered;
            break;
        case ColumnRole::Wrong:
            key = "wrong answer " + std::to_string(role.answer);
            column = &header->wrongColumns[role.answer];
            break;
        case ColumnRole::Unused: break;
        }
        if (!column) {
            leftAside->push_back("'" + name + "'");
            continue;
        }
        // Tested before the column is stored, so `named` still holds the earlier header for the
        // message. "Answer 1" beside "Option A" ends here, as both have the key "answer 1".
        if (named.count(key))
            return Located(source, row.line) + "the columns '" + named[key] + "' and '" + name + "' both name " +
                   (role.role == ColumnRole::Answer ? AnswerName(role.answer, role.lettered) : key) +
                   "; the header row must name each column once";
        named[key] = name;
        *column = cell.column;
    }
    // FindHeaderRow accepts a question and two answers without a right answer column, so that the
    // lack of one is reported here by name instead of as a missing header row.
    if (header->correctColumn < 0)
        return Located(source, row.line) +
               "the header row has no column for the right answer (correct, or Correct answer); the columns are " +
               acceptedColumns;
    // Beside numbered or lettered answers, a "Wrong" column is something
    // else (a count of wrong answers, say): the answers are the columns.
    if (!header->answerColumns.empty() && !header->wrongColumns.empty()) {
        // wrongColumns holds only column numbers, so the header cells are gone through again to
        // get their names for the note.
        for (const sTableCell& cell : row.cells)
            if (RoleOfColumn(TrimSpace(cell.text)).role == ColumnRole::Wrong)
                leftAside->push_back("'" + TrimSpace(cell.text) + "' (the answers are in the answer columns)");
        // ReadTableQuestions takes any entry left here as the layout of one right answer beside
        // wrong ones, and would then stop reading the correct cell as a number or letter.
        header->wrongColumns.clear();
    }
    return std::nullopt;
}

} // namespace

namespace {

// Matches a key from ColumnKey against the known names. A key that fits none gets the default
// role, Unused.
sColumnRole RoleOfKey(const String& key)
{
    if (key == "question" || key == "questiontext") return {ColumnRole::Question};
    if (key == "correct" || key == "correctanswer" || key == "correctanswers" || key == "rightanswer")
        return {ColumnRole::Correct};
    if (key == "picture") return {ColumnRole::Picture};
    // The number is not checked against maxAnswers here; a row that fills too many answers is
    // refused later, when its answers are counted.
    for (std::string_view prefix : {"answer", "option", "choice"})
        if (const int number = NumberAfter(key, prefix); number >= 1) return {ColumnRole::Answer, number};
    if (const int letter = OptionLetter(key)) return {ColumnRole::Answer, letter, true};
    for (std::string_view prefix : {"wronganswer", "incorrectanswer", "wrong", "incorrect", "distractor"}) {
        // Without a number the name means the first wrong answer, so "Wrong" and "Wrong 1" in one
        // header row are a duplicate. A bare "answer" has no such meaning and stays unused.
        if (key == prefix) return {ColumnRole::Wrong, 1};
        if (const int number = NumberAfter(key, prefix); number >= 1) return {ColumnRole::Wrong, number};
    }
    return {};
}

} // namespace

sColumnRole RoleOfColumn(std::string_view header)
{
    // "Answer (3)" is answer 3, but "Question (1)" still the question.
    const sColumnRole numbered = RoleOfKey(ColumnKey(header, true));
    // With its bracket number "Question (1)" has the key "question1", which has no role, so the
    // second try without the number finds "question".
    return numbered.role != ColumnRole::Unused ? numbered : RoleOfKey(ColumnKey(header));
}

// Titles and instructions above the table are passed over, since they do not name enough columns
// in one row. The first row that fits wins, even if ReadHeader then finds a fault in it.
std::optional<size_t> FindHeaderRow(const std::vector<sTableRow>& rows)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        bool question = false, correct = false;
        int answers = 0, wrongs = 0;
        for (const sTableCell& cell : rows[i].cells) {
            const sColumnRole role = RoleOfColumn(cell.text);
            question = question || role.role == ColumnRole::Question;
            correct = correct || role.role == ColumnRole::Correct;
            if (role.role == ColumnRole::Answer) ++answers;
            if (role.role == ColumnRole::Wrong) ++wrongs;
        }
        // Columns are counted, not different numbers: "Answer 1" twice is enough here, and
        // ReadHeader then reports the duplicate.
        if (question && (answers >= 2 || (correct && wrongs >= 1))) return i;
    }
    return std::nullopt;
}

// Tries the readings in a fixed order: option letter, number, answer text, and last a list of
// numbers, which only serves a clearer refusal. `answers` must not be empty, as the messages name
// its last number or letter.
sRightAnswer ReadRightAnswer(std::string_view correct, const std::vector<String>& answers, bool lettered)
{
    const String text = Compared(correct);
    const String range = "1 to " + std::to_string(answers.size());
    if (text.empty()) return Refused("it names no right answer: its correct cell is empty");
    // Looked up before the letter and the number are tried, because both need it to notice that
    // the same text is also written as another answer.
    const std::vector<int> written = AnswersWritten(text, answers);
    // In a lettered layout one letter ("b", "Option B") names its option;
    // only a longer text is matched against the options' texts.
    if (const int letter = lettered ? OptionLetter(ColumnKey(text)) : 0) {
        const String last(1, char('A' + answers.size() - 1));
        // This is refused even when some option's text is that very letter: with options A to C, a
        // "D" is taken as a mistaken letter.
        if (size_t(letter) > answers.size())
            return Refused("correct is '" + text + "', but the row has options A to " + last);
        sRightAnswer right = Taken(letter - 1);
        // With option A written "B" and option B written "C", a correct cell of "B" means option
        // B. The note tells that option A was not meant.
        for (int other : written)
            if (other != right.index)
                right.note = "the right answer " + text + " is taken as option " + String(1, char('A' + letter - 1)) +
                             " ('" + Compared(answers[size_t(right.index)]) + "'), not as option " +
                             String(1, char('A' + other)) + ", which is written '" + text + "'";
        return right;
    }
    if (const auto number = WholeNumber(text)) {
        if (*number >= 1 && size_t(*number) <= answers.size()) {
            // The position wins over the text. With the answers 3, 4 and 5, a correct cell of "3"
            // takes the third answer, 5, and the note names answer 1, which is written "3".
            sRightAnswer right = Taken(*number - 1);
            for (int other : written)
                if (other != right.index)
                    right.note = "the right answer " + text + " is taken as answer " + std::to_string(*number) + " ('" +
                                 Compared(answers[size_t(right.index)]) + "'), not as answer " +
                                 std::to_string(other + 1) + ", which is written '" + text + "'";
            return right;
        }
        // A number outside the range may still be an answer's text: among "1969" and "1971", a
        // correct cell of "1969" takes the first.
        if (written.size() == 1) return Taken(written[0]);
        return Refused("correct is '" + text + "': it must be the number of the right answer, " + range +
                       ", or the answer itself");
    }
    if (written.size() == 1) return Taken(written[0]);
    if (written.size() > 1) {
        std::vector<int> numbers;
        for (int i : written) numbers.push_back(i + 1);
        return Refused("correct is '" + text + "', which is answer " + NumberList(numbers) +
                       ": write the number of the right one");
    }
    // Comes after the text match, so an answer that itself reads "1, 3" is found before its text
    // is taken for a list.
    if (const auto numbers = SeveralNumbers(text))
        return Refused("correct names several right answers (" + NumberList(*numbers) +
                       "); the game takes one right answer a question");
    return Refused("correct is '" + text + "': neither the number of an answer (" + range +
                   ") nor one of the answers");
}

String FirstRowHolds(const std::vector<sTableRow>& rows, bool csv)
{
    const auto first = std::find_if(rows.begin(), rows.end(), [](const sTableRow& row) { return !IsBlank(row); });
    if (first == rows.end()) return "";
    String cells;
    for (const sTableCell& cell : first->cells)
        if (!TrimSpace(cell.text).empty() && cells.size() < 200)
            cells += (cells.empty() ? "'" : ", '") + TrimSpace(cell.text) + "'";
    return String("the first ") + (csv ? "line" : "row") + ", " + std::to_string(first->line) + ", holds " + cells;
}

// A returned fault means that no question was read. `questions` is emptied first, whereas notes
// are added to what the caller already has.
std::optional<String> ReadTableQuestions(const String& source, bool csv, const std::vector<sTableRow>& rows,
                                         std::vector<sRawQuestion>* questions, std::vector<String>* notes)
{
    questions->clear();
    const std::optional<size_t> headerIndex = FindHeaderRow(rows);
    const char* lines = csv ? "lines" : "rows";
    if (!headerIndex) {
        const String first = FirstRowHolds(rows, csv);
        if (first.empty()) return source + ": holds no questions";
        return source + ": no row is a header row that names a question column and two answer columns; the " +
               "columns are " + acceptedColumns + " (" + first + ")";
    }
    const sTableRow& headerRow = rows[*headerIndex];
    sHeader header;
    header.index = *headerIndex;
    std::vector<String> leftAside;
    if (auto fault = ReadHeader(source, headerRow, &header, &leftAside)) return fault;
    // The cells stand in ascending columns, so the last one gives the width.
    if (!headerRow.cells.empty()) header.width = headerRow.cells.back().column + 1;

    const long above = std::count_if(rows.begin(), rows.begin() + long(header.index),
                                     [](const sTableRow& row) { return !IsBlank(row); });
    if (above > 0)
        notes->push_back(Located(source, headerRow.line) + "the header row; the " +
                         (above == 1 ? String(csv ? "line" : "row") + " above it is"
                                     : std::to_string(above) + " " + lines + " above it are") +
                         " skipped");

    // The columns a sheet fills that the header leaves without a name.
    std::set<int> named, unnamed;
    // Headers without a role count as named too: ReadHeader has already put them on the list, and
    // their cells must not put them there again.
    for (const sTableCell& cell : headerRow.cells)
        if (!TrimSpace(cell.text).empty()) named.insert(cell.column);
    for (auto row = rows.begin() + long(header.index) + 1; row != rows.end(); ++row)
        for (const sTableCell& cell : row->cells)
            if (!named.count(cell.column) && (!csv || cell.column < header.width) && !TrimSpace(cell.text).empty())
                unnamed.insert(cell.column);
    for (int column : unnamed)
        leftAside.push_back((csv ? "field " + std::to_string(column + 1) : "column " + ColumnLetters(column)) +
                            " (no name in the header row)");
    if (!leftAside.empty()) {
        String list;
        for (const String& item : leftAside) list += (list.empty() ? "" : ", ") + item;
        notes->push_back(Located(source, headerRow.line) + "left aside, as the game has no use for them: " + list);
    }

    for (auto row = rows.begin() + long(header.index) + 1; row != rows.end(); ++row) {
        if (IsBlank(*row)) continue;
        sRawQuestion question;
        question.line = row->line;
        const auto cell = [&](int column) -> const String& { return CellText(*row, column); };
        // Kept as the source has it, blanks at the ends included; only the picture is trimmed.
        question.text = cell(header.questionColumn);
        question.picture = TrimSpace(cell(header.pictureColumn));
        // Extra fields count only when one has text, so commas at the end of a line do no harm.
        // With six header fields and text in a seventh, the message says 7 fields against 6.
        if (csv && !row->cells.empty() && row->cells.back().column >= header.width)
            for (const sTableCell& extra : row->cells)
                if (extra.column >= header.width && !TrimSpace(extra.text).empty() && !question.problem)
                    question.problem = "it has " + std::to_string(row->cells.back().column + 1) +
                                       " fields; the header row names " + std::to_string(header.width);
        const bool rightAndWrong = !header.wrongColumns.empty();
        if (rightAndWrong) {
            // The right answer first: the game deals the answers in an
            // order of its own each time it asks.
            const String& right = cell(header.correctColumn);
            if (TrimSpace(right).empty() && !question.problem)
                question.problem = "it names no right answer: its correct answer cell is empty";
            // Added even when blank, so that index 0, the default of `correct`, stays the right
            // answer's place. Blank wrong answers are just skipped, with no gap to report.
            question.answers.push_back(right);
            for (const auto& [number, column] : header.wrongColumns)
                if (!TrimSpace(cell(column)).empty()) question.answers.push_back(cell(column));
        }
        // The first empty answer's number, or 0. Empty answers at the end are fine, but dropping
        // one in the middle would move the later ones down: without answer 2, a correct cell of
        // "3" would no longer point at answer 3.
        int gap = 0;
        for (const auto& [number, column] : header.answerColumns) {
            const String& answer = cell(column);
            if (TrimSpace(answer).empty()) {
                if (!gap) gap = number;
                continue;
            }
            if (gap && !question.problem)
                question.problem = AnswerName(gap, header.lettered) + " is empty, but " +
                                   AnswerName(number, header.lettered) + " is not";
            question.answers.push_back(answer);
        }
        // From here on each check runs only while there is no problem, so the first one found is
        // the one reported.
        if (!question.problem && TrimSpace(question.text).empty()) question.problem = "it has no question";
        if (!question.problem && question.answers.size() < 2)
            question.problem = "it has " + String(question.answers.empty() ? "no answer" : "only one answer") +
                               "; a question needs 2 to " + std::to_string(maxAnswers);
        if (!question.problem && question.answers.size() > size_t(maxAnswers))
            question.problem = "it has " + std::to_string(question.answers.size()) +
                               " answers; a question has 2 to " + std::to_string(maxAnswers);
        if (!question.problem && !rightAndWrong) {
            const sRightAnswer right =
                ReadRightAnswer(cell(header.correctColumn), question.answers, header.lettered);
            // A refused answer puts -1 here, together with a problem, so `correct` may be used
            // only when there is no problem.
            question.correct = right.index;
            question.problem = right.problem;
            question.note = right.note;
        }
        // Questions with a problem are handed on too, so that the caller can tell which line is
        // left out and why.
        questions->push_back(std::move(question));
    }
    return std::nullopt;
}
