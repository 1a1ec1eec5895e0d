#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "game/category.h"
#include "game/questions.h"
#include "shell/demo_sys.h"

namespace {

[[noreturn]] void RejectQuestion(const String& line)
{
    DemoFatalError("could not process the question: %s", line.c_str());
}

// Read like the standard decimal conversion: leading white space, an
// optional sign, the digits up to the first non-digit; none give 0.
int32_t FieldNumber(const String& field)
{
    const long value = std::strtol(field.c_str(), nullptr, 10);
    return int32_t(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

} // namespace

size_t PictureReferenceEnd(const String& text)
{
    constexpr size_t nameStart = 3;
    if (text.size() <= nameStart) return String::npos;
    return text.find(']', nameStart);
}

String QuestionField(const String& line, int n)
{
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const size_t bar = line.find('|', start);
        if (bar == String::npos) RejectQuestion(line);
        start = bar + 1;
    }
    const size_t end = line.find('|', start);
    if (end == String::npos || end - start > maxFieldLength) RejectQuestion(line);
    return line.substr(start, end - start);
}

void AddQuestion(sCategory* category, const String& line)
{
    sQuestion question;
    question.text = QuestionField(line, 0);
    question.answerCount = FieldNumber(QuestionField(line, 1));
    if (question.answerCount < 2 || question.answerCount > maxAnswers)
        DemoFatalError("Goddam you are unable to count the number of anwsers 2,3,4,5,6,7,8 are valid, "
                       "you you you ........ thing :) \n %s",
                       line.c_str());
    for (int j = 0; j < question.answerCount; ++j) question.answers[j] = QuestionField(line, 2 + j);
    question.correctAnswer = FieldNumber(QuestionField(line, question.answerCount + 2));
    if (question.correctAnswer < 0 || question.correctAnswer >= question.answerCount) RejectQuestion(line);
    if (IsPictureQuestion(question.text)) {
        const size_t end = PictureReferenceEnd(question.text);
        if (end == String::npos || end - 3 > maxPictureNameLength) RejectQuestion(line);
    }
    question.used = false;
    category->questions.push_back(question);
    category->questionCount = int32_t(category->questions.size());
}

void LoadQuestions(sCategory* category)
{
    sMemFile file = VD_GetFile("question.txt");
    // Released on a fatal error too, which a test or fuzz hook turns into
    // an exception.
    struct Closer {
        sMemFile* file;
        ~Closer() { VD_CloseFile(file); }
    } closer{&file};
    std::vector<char> buffer(questionLineBufferSize);
    while (file.position < file.size) {
        const int32_t lineStart = file.position;
        if (!VD_ReadLine(&file, buffer.data(), buffer.size())) RejectQuestion(String(buffer.data()));
        // The line with its line feed: as many bytes as the reader moved on,
        // so a NUL inside the line is kept.
        const size_t length = std::min<size_t>(size_t(file.position - lineStart), buffer.size() - 1);
        AddQuestion(category, String(buffer.data(), length));
    }
    if (category->questionCount == 0)
        DemoFatalError("The category %s holds no question in question.txt",
                       category->archive ? category->archive->fileName.c_str() : "");
}
