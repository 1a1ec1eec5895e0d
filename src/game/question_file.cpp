#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/demo_sys.h"
#include "game/category.h"
#include "game/question_file.h"

namespace {

[[noreturn]] void RejectLine(const sQuestionFault& fault, const String& line)
{
    if (fault.answerCount) DemoFatalError("%s \n %s", answerCountMessage, line.c_str());
    DemoFatalError("%s: %s", rejectedQuestionMessage, line.c_str());
}

// Field n of a line into `field`, or what is wrong with it; `what` names the
// field for an author.
std::optional<sQuestionFault> ReadField(const String& line, int n, const String& what, String* field)
{
    size_t start = 0;
    for (int i = 0; i <= n; ++i) {
        const size_t bar = line.find('|', start);
        if (bar == String::npos) return sQuestionFault{false, what + " is not closed by '|'"};
        if (i == n) {
            if (bar - start > maxFieldLength)
                return sQuestionFault{false, what + " is longer than " + std::to_string(maxFieldLength) + " bytes"};
            *field = line.substr(start, bar - start);
        }
        start = bar + 1;
    }
    return std::nullopt;
}

String FieldName(int n) { return "(field " + std::to_string(n + 1) + ")"; }

} // namespace

size_t PictureReferenceEnd(const String& text)
{
    if (text.size() <= pictureNameStart) return String::npos;
    return text.find(']', pictureNameStart);
}

std::optional<sQuestionFault> CheckPictureReference(const String& text)
{
    const size_t end = PictureReferenceEnd(text);
    if (end == String::npos) return sQuestionFault{false, "the picture reference has no ']' after its name"};
    if (end - pictureNameStart > maxPictureNameLength)
        return sQuestionFault{false, "the picture name is longer than " + std::to_string(maxPictureNameLength) +
                                         " bytes"};
    return std::nullopt;
}

String QuestionPictureName(const String& text)
{
    return text.substr(pictureNameStart, PictureReferenceEnd(text) - pictureNameStart);
}

String QuestionShownText(const String& text)
{
    return IsPictureQuestion(text) ? text.substr(PictureReferenceEnd(text) + 1) : text;
}

String QuestionField(const String& line, int n)
{
    String field;
    if (ReadField(line, n, "", &field)) DemoFatalError("%s: %s", rejectedQuestionMessage, line.c_str());
    return field;
}

namespace {

// A line has at most this many fields the game reads: the text, the count,
// eight answers and the index.
constexpr int maxLineFields = maxAnswers + 3;

// Where the fields of a line end: its first bars, found in one pass.
struct sFieldBars {
    size_t at[maxLineFields];
    int count = 0;

    explicit sFieldBars(const String& line)
    {
        const char* text = line.data();
        size_t from = 0;
        while (count < maxLineFields) {
            const void* bar = std::memchr(text + from, '|', line.size() - from);
            if (!bar) break;
            at[count] = size_t(static_cast<const char*>(bar) - text);
            from = at[count++] + 1;
        }
    }
    size_t Start(int n) const { return n == 0 ? 0 : at[n - 1] + 1; }
    size_t Length(int n) const { return at[n] - Start(n); }
};

// Field n closed by its bar and short enough, or what is wrong with it; the
// field's name for an author is made only then.
template <typename Name>
std::optional<sQuestionFault> FieldFault(const sFieldBars& bars, int n, Name name)
{
    if (n >= bars.count) return sQuestionFault{false, name() + " is not closed by '|'"};
    if (bars.Length(n) > maxFieldLength)
        return sQuestionFault{false, name() + " is longer than " + std::to_string(maxFieldLength) + " bytes"};
    return std::nullopt;
}

// Field n read like the standard decimal conversion: leading white space,
// an optional sign, the digits up to the first non-digit (its bar at the
// latest); none give 0.
int32_t NumberAt(const String& line, const sFieldBars& bars, int n)
{
    const long value = std::strtol(line.c_str() + bars.Start(n), nullptr, 10);
    return int32_t(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

} // namespace

// In the order the game has always checked a line: the text, the answer
// count, the answers, the right answer's index, the picture reference.
std::optional<sQuestionFault> ParseQuestionLine(const String& line, sQuestion* question)
{
    if (line == "\n") return sQuestionFault{false, "the line is empty"};
    const sFieldBars bars(line);
    sQuestion parsed;
    if (auto fault = FieldFault(bars, 0, [] { return "the question text " + FieldName(0); })) return fault;
    parsed.text.assign(line, 0, bars.Length(0));
    if (auto fault = FieldFault(bars, 1, [] { return "the answer count " + FieldName(1); })) return fault;
    parsed.answerCount = NumberAt(line, bars, 1);
    if (parsed.answerCount < 2 || parsed.answerCount > maxAnswers)
        return sQuestionFault{true, "the answer count reads as " + std::to_string(parsed.answerCount)};
    for (int j = 0; j < parsed.answerCount; ++j) {
        const int n = 2 + j;
        if (auto fault = FieldFault(bars, n, [&] { return "answer " + std::to_string(j + 1) + " " + FieldName(n); }))
            return fault;
        parsed.answers[size_t(j)].assign(line, bars.Start(n), bars.Length(n));
    }
    const int indexField = parsed.answerCount + 2;
    if (auto fault = FieldFault(bars, indexField, [&] { return "the right-answer index " + FieldName(indexField); }))
        return fault;
    parsed.correctAnswer = NumberAt(line, bars, indexField);
    if (parsed.correctAnswer < 0 || parsed.correctAnswer >= parsed.answerCount)
        return sQuestionFault{false, "the right-answer index " + std::to_string(parsed.correctAnswer) +
                                         " is outside the answers 0 to " + std::to_string(parsed.answerCount - 1)};
    if (IsPictureQuestion(parsed.text))
        if (auto fault = CheckPictureReference(parsed.text)) return fault;
    parsed.used = false;
    *question = std::move(parsed);
    return std::nullopt;
}

std::optional<sQuestionFault> ReadQuestionLine(sMemFile* file, String* line)
{
    char buffer[questionLineBufferSize];
    const int32_t lineStart = file->position;
    const bool fits = VD_ReadLine(file, buffer, sizeof buffer);
    // The line with its line feed: as many bytes as the reader moved on, so
    // a NUL inside the line is kept.
    const size_t length = std::min<size_t>(size_t(file->position - lineStart), sizeof buffer - 1);
    line->assign(buffer, length);
    if (fits) return std::nullopt;
    return sQuestionFault{false, "the line is longer than " + std::to_string(questionLineBufferSize - 2) + " bytes"};
}

String DescribeQuestionFault(const sQuestionFault& fault)
{
    if (fault.answerCount) return String(answerCountMessage) + " (" + fault.reason + ")";
    return String(rejectedQuestionMessage) + ": " + fault.reason;
}

void AddQuestion(sCategory* category, const String& line)
{
    sQuestion question;
    if (const auto fault = ParseQuestionLine(line, &question)) RejectLine(*fault, line);
    category->questions.push_back(std::move(question));
    category->questionCount = int32_t(category->questions.size());
}

void LoadQuestions(sCategory* category)
{
    sMemFile file = VD_GetFile("question.txt");
    const sMemFileCloser closer{&file};
    // A question a line: room for all of them at once.
    if (file.size > 0)
        category->questions.reserve(category->questions.size() + 1 +
                                    size_t(std::count(file.data, file.data + file.size, uint8_t('\n'))));
    String line;
    while (file.position < file.size) {
        if (const auto fault = ReadQuestionLine(&file, &line)) RejectLine(*fault, line);
        AddQuestion(category, line);
    }
    if (category->questionCount == 0)
        DemoFatalError("The category %s holds no question in question.txt",
                       category->archive ? category->archive->fileName.c_str() : "");
}
