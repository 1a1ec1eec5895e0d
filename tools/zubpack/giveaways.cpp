// Giveaways a program can see in a question's words. The article rule is an
// approximation of English sound by spelling, tuned to stay quiet where it
// cannot tell: a warning should mean a question a player would see through.
#include "giveaways.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

namespace {

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }
char Lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

String Lowered(String text)
{
    std::transform(text.begin(), text.end(), text.begin(), Lower);
    return text;
}

// '/' (the game's line break) read as a space, white space collapsed, trimmed.
String Spaced(std::string_view text)
{
    String out;
    for (char c : text) {
        const bool space = c == '/' || std::isspace(static_cast<unsigned char>(c));
        if (!space) out.push_back(c);
        else if (!out.empty() && out.back() != ' ') out.push_back(' ');
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The article a number takes as it is read aloud: "an" before eight, eighty,
// eight hundred..., and before eleven and eighteen (also as eleven thousand,
// eighteen million: a leading group of two digits).
Article NumberArticle(std::string_view text)
{
    String digits;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsDigit(text[i])) digits.push_back(text[i]);
        else if (text[i] != ',' || i + 1 >= text.size() || !IsDigit(text[i + 1])) break;
    }
    if (digits[0] == '8') return Article::An;
    const bool elevenOrEighteen = digits.starts_with("11") || digits.starts_with("18");
    return elevenOrEighteen && digits.size() % 3 == 2 ? Article::An : Article::A;
}

// The letters whose names start with a vowel sound: an A, an F, an X.
bool LetterNameTakesAn(char c) { return String("AEFHILMNORSX").find(c) != String::npos; }

// How a question ends: in "a?", in "an?", or in neither (Either).
Article ClosingArticle(const String& shown)
{
    String text = Spaced(shown);
    if (text.empty() || text.back() != '?') return Article::Either;
    text.pop_back();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    size_t start = text.size();
    while (start > 0 && IsLetter(text[start - 1])) --start;
    if (start > 0 && text[start - 1] != ' ') return Article::Either;
    const String word = Lowered(text.substr(start));
    return word == "a" ? Article::A : word == "an" ? Article::An : Article::Either;
}

// "1", "1 and 3", "1, 2 and 4": answer numbers for a message, from 0-based indices.
String AnswerNumbers(const std::vector<int>& indices)
{
    String text;
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i > 0) text += i + 1 == indices.size() ? " and " : ", ";
        text += std::to_string(indices[i] + 1);
    }
    return text;
}

String QuotedAnswers(const sQuestion& question, const std::vector<int>& indices)
{
    String text;
    for (int i : indices) text += (text.empty() ? "\"" : ", \"") + question.answers[size_t(i)] + "\"";
    return text;
}

String Plural(const std::vector<int>& indices, const char* one, const char* more)
{
    return indices.size() == 1 ? one : more;
}

// Part of the same word or number as its neighbour `inside` of the match:
// letters, digits, '$', '#' and '_' join, and so do '.' and ',' between digits.
bool Joins(char neighbour, char beyond, char inside)
{
    if (IsLetter(neighbour) || IsDigit(neighbour) || neighbour == '$' || neighbour == '#' || neighbour == '_')
        return true;
    return (neighbour == '.' || neighbour == ',') && IsDigit(beyond) && IsDigit(inside);
}

// Where a sentence starts: there a one-letter "A" is the article, "I" the pronoun.
bool StartsSentence(const String& text, size_t at)
{
    return at == 0 || (at >= 2 && text[at - 1] == ' ' && String(".?!:").find(text[at - 2]) != String::npos);
}

// The words of a text as the word rule compares them: split at everything
// but letters and digits, lowered.
std::vector<String> WordsOf(std::string_view text)
{
    std::vector<String> words;
    String word;
    for (char c : text) {
        if (IsLetter(c) || IsDigit(c)) word.push_back(Lower(c));
        else if (!word.empty()) words.push_back(std::move(word)), word.clear();
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// One word, or its plural by s or es.
bool SameWord(const String& a, const String& b)
{
    const String& shorter = a.size() <= b.size() ? a : b;
    const String& longer = a.size() <= b.size() ? b : a;
    if (!longer.starts_with(shorter)) return false;
    const std::string_view rest = std::string_view(longer).substr(shorter.size());
    return rest.empty() || rest == "s" || rest == "es";
}

bool HasWord(const std::vector<String>& words, const String& word)
{
    return std::any_of(words.begin(), words.end(), [&](const String& w) { return SameWord(w, word); });
}

// A word that can point at an answer: longer than three letters and not one
// of the words every question is made of.
bool TellingWord(const String& word)
{
    static const char* const functionWords[] = {
        "which", "what", "whose", "where", "when", "while", "this", "that", "these", "those", "there", "their",
        "they", "them", "then", "than", "from", "with", "into", "onto", "over", "under", "about", "after",
        "before", "does", "have", "were", "been", "being", "also", "each", "only", "some", "such", "very",
        "your", "will", "would", "could", "should"};
    if (word.size() <= 3) return false;
    return std::none_of(std::begin(functionWords), std::end(functionWords),
                        [&](const char* function) { return word == function; });
}

// The words of the right answer that stand in the question while no other
// answer has them: the question points at its answer ("Where was the Xerox
// Alto built?" of Xerox PARC). Quiet where another answer stands whole in the
// question too, for then the question names its choices ("True or false?").
std::vector<String> OverlappingWords(const String& shown, const sQuestion& question)
{
    const int count = std::clamp<int>(question.answerCount, 0, maxAnswers);
    const int right = question.correctAnswer;
    if (right < 0 || right >= count) return {};
    const std::vector<String> asked = WordsOf(shown);
    std::vector<String> overlap;
    for (const String& word : WordsOf(question.answers[size_t(right)]))
        if (TellingWord(word) && HasWord(asked, word) && !HasWord(overlap, word)) overlap.push_back(word);
    for (int j = 0; j < count && !overlap.empty(); ++j) {
        if (j == right) continue;
        if (ContainsWords(shown, question.answers[size_t(j)])) return {};
        const std::vector<String> other = WordsOf(question.answers[size_t(j)]);
        std::erase_if(overlap, [&](const String& word) { return HasWord(other, word); });
    }
    return overlap;
}

} // namespace

// A vowel letter first takes "an", any other letter "a": the spelling stands
// for the sound. Mended for what is common: "a" before the "you" of uni-,
// use-, usu-, uti-, eu- and the "w" of one and once; "an" before the silent
// h of hour, honest, honour and heir. A capital letter on its own (A, F1,
// X) is read by its name. A first word all in capitals (FTP, NASA) may be
// read letter by letter or as a word, and an answer that starts with
// neither letter nor digit ($FF, #336699) has no sound to judge: both take
// either article. Numbers are read aloud (NumberArticle).
Article ArticleOf(const String& answer)
{
    const String text = Spaced(answer);
    if (text.empty()) return Article::Either;
    if (IsDigit(text[0])) return NumberArticle(text);
    if (!IsLetter(text[0])) return Article::Either;
    size_t end = 0;
    int letters = 0, capitals = 0;
    for (; end < text.size() && (IsLetter(text[end]) || IsDigit(text[end])); ++end) {
        letters += IsLetter(text[end]);
        capitals += IsUpper(text[end]);
    }
    if (letters == 1 && IsUpper(text[0])) return LetterNameTakesAn(text[0]) ? Article::An : Article::A;
    if (letters >= 2 && capitals == letters) return Article::Either;
    const String word = Lowered(text.substr(0, end));
    for (const char* silentH : {"hour", "honest", "honour", "honor", "heir"})
        if (word.starts_with(silentH)) return Article::An;
    for (const char* you : {"uni", "use", "usu", "uti", "eu"})
        if (word.starts_with(you)) return Article::A;
    if (word == "one" || word == "once") return Article::A;
    return String("aeiou").find(word[0]) != String::npos ? Article::An : Article::A;
}

String ComparableText(const String& text)
{
    String out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) out.push_back(Lower(c));
    return out;
}

bool ContainsWords(const String& text, const String& phrase)
{
    String needle = Spaced(phrase);
    if (needle.empty()) return false;
    // A single letter is looked for as written: a letter a question names is a capital.
    const bool letter = needle.size() == 1 && IsLetter(needle[0]);
    String haystack = Spaced(text);
    if (!letter) haystack = Lowered(haystack), needle = Lowered(needle);
    for (size_t at = haystack.find(needle); at != String::npos; at = haystack.find(needle, at + 1)) {
        const size_t after = at + needle.size();
        if (at > 0 && Joins(haystack[at - 1], at > 1 ? haystack[at - 2] : ' ', needle.front())) continue;
        if (after < haystack.size() &&
            Joins(haystack[after], after + 1 < haystack.size() ? haystack[after + 1] : ' ', needle.back()))
            continue;
        if (letter && StartsSentence(haystack, at)) continue;
        return true;
    }
    return false;
}

std::vector<String> FindGiveaways(const String& shown, const sQuestion& question)
{
    std::vector<String> found;
    const int count = std::clamp<int>(question.answerCount, 0, maxAnswers);

    if (const Article closing = ClosingArticle(shown); closing != Article::Either) {
        std::vector<int> misfits;
        for (int j = 0; j < count; ++j) {
            const Article taken = ArticleOf(question.answers[size_t(j)]);
            if (taken != Article::Either && taken != closing) misfits.push_back(j);
        }
        if (!misfits.empty())
            found.push_back(String("the question ends in \"") + (closing == Article::A ? "a" : "an") + "?\", which " +
                            Plural(misfits, "answer ", "answers ") + AnswerNumbers(misfits) + " (" +
                            QuotedAnswers(question, misfits) + ") " + Plural(misfits, "does", "do") +
                            " not take: the article narrows the choice");
    }

    std::map<String, std::vector<int>> byText;
    for (int j = 0; j < count; ++j) byText[ComparableText(question.answers[size_t(j)])].push_back(j);
    std::vector<std::vector<int>> sameTexts;
    for (const auto& [text, indices] : byText)
        if (indices.size() > 1) sameTexts.push_back(indices);
    std::sort(sameTexts.begin(), sameTexts.end());
    for (const std::vector<int>& indices : sameTexts)
        found.push_back("answers " + AnswerNumbers(indices) + " are the same text once case and spaces are ignored (" +
                        QuotedAnswers(question, indices) + ")");

    // The right answer in the question gives it away, unless the question
    // names other answers too ("True or false?").
    const int right = question.correctAnswer;
    if (right >= 0 && right < count && ContainsWords(shown, question.answers[size_t(right)])) {
        bool othersNamed = false;
        for (int j = 0; j < count; ++j)
            if (j != right && ContainsWords(shown, question.answers[size_t(j)])) othersNamed = true;
        if (!othersNamed)
            found.push_back("the right answer (" + QuotedAnswers(question, {right}) +
                            ") stands word for word in the question");
        return found;
    }
    if (const std::vector<String> overlap = OverlappingWords(shown, question); !overlap.empty()) {
        String words;
        for (const String& word : overlap) words += (words.empty() ? "\"" : ", \"") + word + "\"";
        found.push_back("the right answer (" + QuotedAnswers(question, {right}) + ") alone shares the " +
                        (overlap.size() == 1 ? "word " : "words ") + words + " with the question");
    }
    return found;
}
