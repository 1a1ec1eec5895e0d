#include <algorithm>
#include <climits>
#include <cstdlib>

#include "base/demo_sys.h"
#include "game/category.h"
#include "game/question_file.h"

namespace {

[[noreturn]] void RejectLine(const sQuestionFault& fault, const String& line)
{
    if (fault.answerCount) DemoFatalError("%s \n %s", answerCountMessage, line.c_str());
    DemoFatalError("%s: %s", rejectedQuestionMessage, line.c_str());
}

// Read like the standard decimal conversion: leading white space, an
// optional sign, the digits up to the first non-digit; none give 0.
int32_t FieldNumber(const String& field)
{
    const long value = std::strtol(field.c_str(), nullptr, 10);
    return int32_t(std::clamp<long>(value, INT32_MIN, INT32_MAX));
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

// In the order the game has always checked a line: the text, the answer
// count, the answers, the right answer's index, the picture reference.
std::optional<sQuestionFault> ParseQuestionLine(const String& line, sQuestion* question)
{
    if (line == "\n") return sQuestionFault{false, "the line is empty"};
    sQuestion parsed;
    if (auto fault = ReadField(line, 0, "the question text " + FieldName(0), &parsed.text)) return fault;
    String field;
    if (auto fault = ReadField(line, 1, "the answer count " + FieldName(1), &field)) return fault;
    parsed.answerCount = FieldNumber(field);
    if (parsed.answerCount < 2 || parsed.answerCount > maxAnswers)
        return sQuestionFault{true, "the answer count reads as " + std::to_string(parsed.answerCount)};
    for (int j = 0; j < parsed.answerCount; ++j) {
        const String what = "answer " + std::to_string(j + 1) + " " + FieldName(2 + j);
        if (auto fault = ReadField(line, 2 + j, what, &parsed.answers[j])) return fault;
    }
    const int indexField = parsed.answerCount + 2;
    if (auto fault = ReadField(line, indexField, "the right-answer index " + FieldName(indexField), &field))
        return fault;
    parsed.correctAnswer = FieldNumber(field);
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
    category->questions.push_back(question);
    category->questionCount = int32_t(category->questions.size());
}

void LoadQuestions(sCategory* category)
{
    sMemFile file = VD_GetFile("question.txt");
    const sMemFileCloser closer{&file};
    String line;
    while (file.position < file.size) {
        if (const auto fault = ReadQuestionLine(&file, &line)) RejectLine(*fault, line);
        AddQuestion(category, line);
    }
    if (category->questionCount == 0)
        DemoFatalError("The category %s holds no question in question.txt",
                       category->archive ? category->archive->fileName.c_str() : "");
}
