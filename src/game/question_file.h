// The question file of a category: every line of "question.txt" is one
// question, its text, its answers and the index of the right one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "files/archive.h"

using String = std::string;

struct sCategory;

constexpr int maxAnswers = 8;
// A line is read into a buffer of this size (the line, its line feed and a
// NUL), so it may hold 7998 bytes.
constexpr int questionLineBufferSize = 8000;
constexpr size_t maxFieldLength = 799;
constexpr size_t maxPictureNameLength = 199;
// A picture question's text starts with '[' and two characters that are
// skipped; the picture's file name follows.
constexpr size_t pictureNameStart = 3;

// The game's messages for a line it refuses.
inline constexpr const char* rejectedQuestionMessage = "could not process the question";
inline constexpr const char* answerCountMessage =
    "Goddam you are unable to count the number of anwsers 2,3,4,5,6,7,8 are valid, you you you ........ thing :)";

struct sQuestion {
    String text;                  // field 0, a leading picture reference included
    int32_t answerCount = 0;      // 2 to 8
    std::array<String, maxAnswers> answers;
    int32_t correctAnswer = 0;    // index into answers
    bool used = false;
};

// What is wrong with a line of the question file.
struct sQuestionFault {
    bool answerCount = false;   // the answer count is not 2 to 8: the game's count message
    String reason;              // the field and what is wrong with it, for an author
};

// Reads one line (ending in its line feed) by the game's rules into
// `question`. What is wrong with it, or nothing when the game takes it.
std::optional<sQuestionFault> ParseQuestionLine(const String& line, sQuestion* question);
// Reads the next line of a question file into `line`, its line feed
// included, as the loader does; a line longer than the loader's buffer is a
// fault (and `line` holds what fits).
std::optional<sQuestionFault> ReadQuestionLine(sMemFile* file, String* line);
// The game's message for a fault with its reason, as an author reads it.
String DescribeQuestionFault(const sQuestionFault& fault);

// Parses "question.txt" of the current archive into the category's pool.
void LoadQuestions(sCategory* category);
// Parses one line (ending in its line feed) and appends the question; a
// line the game refuses is a fatal error.
void AddQuestion(sCategory* category, const String& line);
// Field n of a line, counted from 0; a field not closed by '|' or longer
// than maxFieldLength is a fatal error.
String QuestionField(const String& line, int n);

// A picture question's text is '[', two skipped characters, the picture's
// file name and ']'. The position of that ']' (the first from
// pictureNameStart on), or npos when the text has none.
size_t PictureReferenceEnd(const String& text);
inline bool IsPictureQuestion(const String& text) { return !text.empty() && text[0] == '['; }
// What is wrong with a picture question's reference ('[', two skipped
// characters, the name, ']'), or nothing when the game can load it.
std::optional<sQuestionFault> CheckPictureReference(const String& text);
// The file name a picture question's text names (the text is checked).
String QuestionPictureName(const String& text);
// What a question's text shows: without its picture reference.
String QuestionShownText(const String& text);
