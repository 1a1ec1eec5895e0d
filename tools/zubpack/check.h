// zubpack check: a category archive read the way the game reads it, with
// every problem reported instead of the first one ending the game.
#pragma once

#include <string>
#include <vector>

using String = std::string;

struct sCheckProblem {
    String file;          // the archive entry, or empty for the archive itself
    int line = 0;         // 1 for the first line; 0 when no line applies
    bool warning = false;
    String message;
};

struct sCheckReport {
    String archive;       // as it was named on the command line
    int questions = 0;    // lines the game accepts as questions
    std::vector<sCheckProblem> problems;   // in the order the game meets them
    int Errors() const;
    int Warnings() const;
};

// Checks one category archive: its four files, every line of its question
// file, the pictures the questions name, the glyphs and the layout of every
// text on the game screen, what gives an answer away, and look-alike
// pictures asked with different right answers. The report names the
// archive `shownAs` when given (create checks a temporary file).
sCheckReport CheckCategoryArchive(const String& archivePath, const String& shownAs = {});

// The warning for a category of more than gameRandomRange questions, whose
// later questions the deal rarely reaches; empty when there is none.
String DealReachWarning(int questions);

// "ARCHIVE: FILE:LINE: message", "... warning: message" without a line or a
// file where none applies.
String FormatProblem(const sCheckReport& report, const sCheckProblem& problem);
// "ARCHIVE: 12 questions, 0 errors, 1 warning".
String FormatSummary(const sCheckReport& report);

// The characters of `text` the font cannot print, in order of first
// appearance, added to `missing` ('/' breaks the line, a space advances).
// The glyph table must be filled.
void CollectGlyphless(const String& text, String* missing);
// "'x' 0xE9 ...": characters named for a message.
String NameCharacters(const String& characters);

// zubpack check [--strict] ARCHIVE...: prints the problems and a summary per
// archive; 1 when any archive has an error (or, with --strict, a warning),
// 0 otherwise.
int CommandCheck(const std::vector<String>& args);
// Checks one archive and prints its problems and summary, naming it
// `shownAs`; true when it fails (an error, or with `strict` a warning).
bool CheckAndPrint(const String& archivePath, const String& shownAs, bool strict);
