// Texts from elsewhere made into texts the game prints: UTF-8 turned into the
// font's characters (letters without a glyph transliterated where a plain
// form exists), and line breaks placed by the printer's own measure so that
// a question fits its box and an answer its line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using String = std::string;

// The outcome of turning one source text into game text.
struct sGameText {
    String text;                          // the font's bytes; '\n' where the source broke the line
    std::vector<String> transliterated;   // "é to e", in order of first appearance
    std::optional<String> problem;        // why the text cannot be shown; text is then incomplete
};

// Decodes UTF-8, transliterates, collapses white space (a line break of the
// source stays '\n') and trims. The glyph table must be filled.
sGameText ToGameText(std::string_view utf8);

// Decodes the HTML entities of a text: named ones (&eacute;), decimal
// (&#233;) and hexadecimal (&#xE9;); anything else stays as it is.
String DecodeHtmlEntities(std::string_view text);

// The text without white space (blanks, tabs, line breaks) at its ends.
String TrimSpace(std::string_view text);
// The text with A to Z made a to z.
String LowerAscii(std::string_view text);
// The text with its capitals made small letters, for comparing names
// without regard to case: ASCII, Latin-1 and Latin Extended-A ("Ü" and "ü",
// "Ł" and "ł"), Greek and Cyrillic.
String FoldCase(std::string_view text);

// The line, from 1, of the byte at `offset`.
int LineOf(std::string_view text, size_t offset);

// The first byte offset where `text` is not UTF-8, or npos.
size_t FindInvalidUtf8(std::string_view text);
// True when `text` holds a character of two or more bytes in UTF-8.
bool HasMultiByteUtf8(std::string_view text);

// Windows-1252 text in UTF-8, or the offset of the first byte that code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
std::optional<String> Windows1252ToUtf8(std::string_view text, size_t* undefinedAt);
// UTF-16 text (its byte order mark already taken off) in UTF-8, or the
// offset of the first unpaired surrogate or odd byte.
std::optional<String> Utf16ToUtf8(std::string_view bytes, bool bigEndian, size_t* invalidAt);

// A question text with '/' placed between words so that every line fits the
// game's text width; '\n' of the source becomes '/'. The question box
// problem (too many lines) or nothing.
std::optional<String> PlaceQuestionLineBreaks(const String& text, String* placed);
// Why an answer does not fit its line, or nothing.
std::optional<String> AnswerLineProblem(const String& answer);

// A question as its source gives it, in game text.
struct sQuestionSource {
    String text;
    std::vector<String> answers;
    int correct = 0;     // index into answers
    String picture;      // empty: none
};
// The question file line (with its line feed), or what keeps the question
// out: line breaks placed, picture reference made, checked by the game's
// own question-line check.
std::optional<String> ComposeQuestionLine(const sQuestionSource& question, String* line);
