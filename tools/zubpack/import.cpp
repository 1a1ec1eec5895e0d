// zubpack import FILE [-o FILE] [--append]: questions from a spreadsheet
// (CSV) or from the Open Trivia Database (JSON) into the game's question
// file. Every text goes through the font's glyph table and the printer's
// measure; what cannot be shown is reported with its source line and left
// out, and nothing already written is lost.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "check.h"
#include "csv_reader.h"
#include "game_text.h"
#include "gfx/font.h"
#include "platform/platform_files.h"
#include "zubpack.h"

namespace {

namespace fs = std::filesystem;

const char* importUsage = "usage: zubpack import FILE [-o QUESTION_FILE] [--append]";

// One question as the source gives it, before it is made game text.
struct sRawQuestion {
    int line = 0;
    String text;
    std::vector<String> answers;
    int correct = 0;
    String picture;
    std::optional<String> problem;   // found while reading the source
};

// A whole-file problem: nothing is imported.
struct sSourceFault {
    String message;
};

String Lower(String text)
{
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

String Trim(const String& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == String::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

int LineOf(std::string_view text, size_t offset)
{
    return 1 + int(std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n'));
}

// ---- CSV ---------------------------------------------------------------------

const char* csvColumns = "question, answer1 to answer8 (at least answer1 and answer2), correct (the number of "
                         "the right answer, from 1) and, if you like, picture";

std::vector<sRawQuestion> ReadCsvQuestions(const String& source, std::string_view text, std::vector<String>* notes)
{
    std::vector<sCsvRecord> records;
    if (auto error = ReadCsv(text, &records))
        throw sSourceFault{source + ":" + std::to_string(error->line) + ": " + error->message};
    const auto blank = [](const sCsvRecord& record) {
        return std::all_of(record.fields.begin(), record.fields.end(),
                           [](const String& f) { return Trim(f).empty(); });
    };
    auto header = std::find_if(records.begin(), records.end(), [&](const sCsvRecord& r) { return !blank(r); });
    if (header == records.end()) throw sSourceFault{source + ": holds no questions"};

    std::map<String, size_t> columns;
    for (size_t i = 0; i < header->fields.size(); ++i) {
        const String name = Lower(Trim(header->fields[i]));
        if (name.empty()) continue;
        if (columns.count(name))
            throw sSourceFault{source + ":" + std::to_string(header->line) + ": the column '" + name +
                               "' is named twice"};
        columns[name] = i;
        const bool answer = name.size() == 7 && name.starts_with("answer") && name[6] >= '1' && name[6] <= '8';
        if (!answer && name != "question" && name != "correct" && name != "picture")
            notes->push_back(source + ":" + std::to_string(header->line) + ": the column '" + name +
                             "' is not used");
    }
    for (const char* needed : {"question", "answer1", "answer2", "correct"}) {
        if (columns.count(needed)) continue;
        String message = source + ":" + std::to_string(header->line) + ": the header row has no column '" +
                         needed + "'; the columns are " + csvColumns;
        if (header->fields.size() == 1 && header->fields[0].find_first_of(";\t") != String::npos)
            message += " (the header has no commas: save the sheet as CSV with commas between the fields)";
        throw sSourceFault{message};
    }

    std::vector<sRawQuestion> questions;
    const auto cell = [&](const sCsvRecord& record, const String& column) -> String {
        auto found = columns.find(column);
        if (found == columns.end() || found->second >= record.fields.size()) return "";
        return record.fields[found->second];
    };
    for (auto record = header + 1; record != records.end(); ++record) {
        if (blank(*record)) continue;
        sRawQuestion question;
        question.line = record->line;
        question.text = cell(*record, "question");
        question.picture = Trim(cell(*record, "picture"));
        if (record->fields.size() > header->fields.size())
            for (size_t i = header->fields.size(); i < record->fields.size(); ++i)
                if (!Trim(record->fields[i]).empty())
                    question.problem = "it has " + std::to_string(record->fields.size()) +
                                       " fields; the header row names " + std::to_string(header->fields.size());
        int gap = 0;
        for (int k = 1; k <= 8; ++k) {
            const String answer = cell(*record, "answer" + std::to_string(k));
            if (Trim(answer).empty()) {
                if (!gap) gap = k;
                continue;
            }
            if (gap && !question.problem)
                question.problem = "answer" + std::to_string(gap) + " is empty, but answer" + std::to_string(k) +
                                   " is not";
            question.answers.push_back(answer);
        }
        const String correct = Trim(cell(*record, "correct"));
        const bool digits = !correct.empty() && correct.size() <= 2 &&
                            std::all_of(correct.begin(), correct.end(), [](char c) { return c >= '0' && c <= '9'; });
        const int number = digits ? std::stoi(correct) : 0;
        if (!question.problem && (number < 1 || size_t(number) > question.answers.size()))
            question.problem = "correct is '" + correct + "': it must be the number of the right answer, 1 to " +
                               std::to_string(question.answers.size());
        question.correct = number - 1;
        questions.push_back(std::move(question));
    }
    return questions;
}

// ---- Open Trivia JSON ----------------------------------------------------------

// Reads a text for the JSON parser and remembers where it read last, so the
// parser's callback knows the line of each question.
struct sTrackingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;
    const char* at;
    const char** lastRead;
    const char& operator*() const { return *(*lastRead = at); }
    sTrackingIterator& operator++() { ++at; return *this; }
    sTrackingIterator operator++(int) { sTrackingIterator before = *this; ++at; return before; }
    bool operator==(const sTrackingIterator& other) const { return at == other.at; }
    bool operator!=(const sTrackingIterator& other) const { return at != other.at; }
};

std::vector<sRawQuestion> ReadTriviaQuestions(const String& source, std::string_view text)
{
    using nlohmann::json;
    const char* lastRead = text.data();
    String topKey;
    std::vector<int> lines;   // of the objects of "results", in order
    json document;
    try {
        document = json::parse(
            sTrackingIterator{text.data(), &lastRead}, sTrackingIterator{text.data() + text.size(), &lastRead},
            [&](int depth, json::parse_event_t event, json& value) {
                if (event == json::parse_event_t::key && depth == 1) topKey = value.get<String>();
                if (event == json::parse_event_t::object_start && depth == 2 && topKey == "results")
                    lines.push_back(LineOf(text, size_t(lastRead - text.data())));
                return true;
            });
    } catch (const json::exception& error) {
        throw sSourceFault{source + ": not valid JSON: " + error.what()};
    }
    if (!document.is_object() || !document.contains("results") || !document["results"].is_array())
        throw sSourceFault{source + ": not the JSON of the Open Trivia Database: it has no \"results\" list"};
    const json& results = document["results"];
    if (results.empty()) {
        String message = source + ": the \"results\" list is empty";
        if (document.contains("response_code") && document["response_code"] != 0)
            message += " (the database answered with response_code " + document["response_code"].dump() + ")";
        throw sSourceFault{message};
    }

    std::vector<sRawQuestion> questions;
    for (size_t i = 0; i < results.size(); ++i) {
        const json& item = results[i];
        sRawQuestion question;
        question.line = i < lines.size() ? lines[i] : LineOf(text, 0);
        const auto field = [&](const char* key) -> std::optional<String> {
            if (!item.is_object() || !item.contains(key) || !item[key].is_string()) return std::nullopt;
            return DecodeHtmlEntities(item[key].get<String>());
        };
        const std::optional<String> type = field("type"), asked = field("question"), right = field("correct_answer");
        const bool wrongList = item.is_object() && item.contains("incorrect_answers") &&
                               item["incorrect_answers"].is_array() &&
                               std::all_of(item["incorrect_answers"].begin(), item["incorrect_answers"].end(),
                                           [](const json& a) { return a.is_string(); });
        if (!type || !asked || !right || !wrongList) {
            question.problem = "not a question of the Open Trivia Database: it needs the texts type, question "
                               "and correct_answer and the list incorrect_answers";
        } else if (*type != "multiple" && *type != "boolean") {
            question.problem = "its type is '" + *type + "'; only multiple and boolean are known";
        } else {
            question.text = *asked;
            std::vector<String> wrong;
            for (const json& answer : item["incorrect_answers"]) wrong.push_back(DecodeHtmlEntities(answer.get<String>()));
            // True before False, as the quiz platforms show them; otherwise
            // the right answer first (the game shuffles them anyway).
            if (*type == "boolean" && wrong.size() == 1 && *right == "False") {
                question.answers = {wrong[0], *right};
                question.correct = 1;
            } else {
                question.answers = {*right};
                question.answers.insert(question.answers.end(), wrong.begin(), wrong.end());
                question.correct = 0;
            }
        }
        questions.push_back(std::move(question));
    }
    return questions;
}

bool LooksLikeJson(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
}

// ---- Making the question lines -----------------------------------------------

struct sImportResult {
    String lines;                 // question file lines
    int written = 0;
    std::vector<int> leftOut;     // source lines
    int transliterated = 0;
    String glyphless;             // kept characters that print as nothing
};

void AddTransliterations(const sGameText& text, std::vector<String>* changes)
{
    for (const String& change : text.transliterated)
        if (std::find(changes->begin(), changes->end(), change) == changes->end()) changes->push_back(change);
}

sImportResult MakeQuestionLines(const String& source, const std::vector<sRawQuestion>& questions,
                                const fs::path& pictureFolder)
{
    sImportResult result;
    for (const sRawQuestion& raw : questions) {
        const String where = source + ":" + std::to_string(raw.line) + ": ";
        std::optional<String> problem = raw.problem;
        std::vector<String> changes;
        sQuestionSource question;
        question.correct = raw.correct;
        question.picture = raw.picture;
        if (!problem) {
            const sGameText text = ToGameText(raw.text);
            AddTransliterations(text, &changes);
            if (text.problem) problem = "the question: " + *text.problem;
            question.text = text.text;
        }
        for (size_t i = 0; i < raw.answers.size() && !problem; ++i) {
            const sGameText answer = ToGameText(raw.answers[i]);
            AddTransliterations(answer, &changes);
            if (answer.problem) problem = "answer " + std::to_string(i + 1) + ": " + *answer.problem;
            question.answers.push_back(answer.text);
        }
        String line;
        if (!problem) problem = ComposeQuestionLine(question, &line);
        if (problem) {
            std::printf("%sleft out: %s\n", where.c_str(), problem->c_str());
            result.leftOut.push_back(raw.line);
            continue;
        }
        if (!changes.empty()) {
            String list;
            for (const String& change : changes) list += (list.empty() ? "" : ", ") + change;
            std::printf("%stransliterated %s\n", where.c_str(), list.c_str());
            ++result.transliterated;
        }
        std::error_code error;
        if (!question.picture.empty() && !fs::exists(pictureFolder / PlatPath(question.picture), error))
            std::printf("%snote: the picture %s is not in %s yet\n", where.c_str(), question.picture.c_str(),
                        pictureFolder.empty() ? "the current folder" : PlatPathName(pictureFolder).c_str());
        String shown = question.text;
        std::replace(shown.begin(), shown.end(), '\n', '/');
        CollectGlyphless(shown, &result.glyphless);
        for (const String& answer : question.answers) CollectGlyphless(answer, &result.glyphless);
        result.lines += line;
        ++result.written;
    }
    return result;
}

String LineList(const std::vector<int>& lines)
{
    String list;
    for (size_t i = 0; i < lines.size() && i < 20; ++i) list += (i ? ", " : "") + std::to_string(lines[i]);
    if (lines.size() > 20) list += ", ...";
    return list;
}

} // namespace

int CommandImport(const std::vector<String>& args)
{
    String input, output = "question.txt";
    bool append = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--append") {
            append = true;
        } else if (args[i] == "-o" || args[i] == "--output") {
            if (++i == args.size()) return Fail(String("import: -o needs a file name\n") + importUsage);
            output = args[i];
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            return Fail("import: unknown option " + args[i] + "\n" + importUsage);
        } else if (input.empty()) {
            input = args[i];
        } else {
            return Fail("import: one source file at a time\n" + String(importUsage));
        }
    }
    if (input.empty()) return Fail(String("import: ") + importUsage);

    // Never write over questions: the output is new, appended to, or only
    // the examples zubpack new wrote.
    std::vector<uint8_t> existing;
    std::error_code error;
    bool replacingExamples = false;
    if (fs::exists(PlatPath(output), error)) {
        String readError;
        if (!ReadWholeFile(output, &existing, &readError)) return Fail("import: " + readError);
        replacingExamples = !append && String(existing.begin(), existing.end()) == ExampleQuestions();
        if (!append && !replacingExamples)
            return Fail("import: " + output + " exists: use --append to add the questions to it, or -o to "
                                              "write another file");
        if (replacingExamples) existing.clear();
    }

    std::vector<uint8_t> bytes;
    String readError;
    if (!ReadWholeFile(input, &bytes, &readError)) return Fail("import: " + readError);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const size_t invalid = FindInvalidUtf8(text);
    if (invalid != String::npos)
        return Fail("import: " + input + ":" + std::to_string(LineOf(text, invalid)) +
                    ": not UTF-8 text: save the file with the encoding UTF-8");

    DemoFillGlyphTable();
    std::vector<sRawQuestion> questions;
    std::vector<String> notes;
    try {
        questions = LooksLikeJson(text) ? ReadTriviaQuestions(input, text) : ReadCsvQuestions(input, text, &notes);
    } catch (const sSourceFault& fault) {
        return Fail("import: " + fault.message);
    }
    for (const String& note : notes) std::printf("%s\n", note.c_str());

    const sImportResult result = MakeQuestionLines(input, questions, PlatPath(output).parent_path());
    if (!result.glyphless.empty())
        std::printf("%s: note: the font has no glyph for %s, which the game prints as nothing\n", input.c_str(),
                    NameCharacters(result.glyphless).c_str());
    String summary = std::to_string(result.written) + (result.written == 1 ? " question" : " questions");
    if (result.written == 0) {
        std::fflush(stdout);
        return Fail("import: " + input + ": no question could be imported; " + output + " is left as it was");
    }

    if (!existing.empty() && existing.back() != '\n') existing.push_back('\n');
    existing.insert(existing.end(), result.lines.begin(), result.lines.end());
    String writeError;
    if (!WriteWholeFile(output, existing, &writeError)) return Fail("import: " + writeError);

    summary += (append && !replacingExamples ? " added to " : " written to ") + output;
    if (replacingExamples) summary += " (in place of the example questions of zubpack new)";
    summary += ", " + std::to_string(result.leftOut.size()) + " left out";
    if (!result.leftOut.empty()) summary += " (" + String(result.leftOut.size() == 1 ? "line " : "lines ") +
                                            LineList(result.leftOut) + ")";
    summary += ", " + std::to_string(result.transliterated) + " transliterated";
    std::printf("zubpack: import: %s\n", summary.c_str());
    return 0;
}
