// The JSON of the Open Trivia Database: its "results", multiple-choice and
// true/false questions with HTML entities in their texts, each reported at
// its line.
#include "trivia_json.h"

#include <algorithm>
#include <iterator>

#include <nlohmann/json.hpp>

#include "game_text.h"

namespace {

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

} // namespace

std::optional<String> ReadTriviaQuestions(const String& source, std::string_view text,
                                          std::vector<sRawQuestion>* questions)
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
        return source + ": not valid JSON: " + error.what();
    }
    if (!document.is_object() || !document.contains("results") || !document["results"].is_array())
        return source + ": not the JSON of the Open Trivia Database: it has no \"results\" list";
    const json& results = document["results"];
    if (results.empty()) {
        String message = source + ": the \"results\" list is empty";
        if (document.contains("response_code") && document["response_code"] != 0)
            message += " (the database answered with response_code " + document["response_code"].dump() + ")";
        return message;
    }

    questions->clear();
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
        questions->push_back(std::move(question));
    }
    return std::nullopt;
}

bool LooksLikeJson(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
}

