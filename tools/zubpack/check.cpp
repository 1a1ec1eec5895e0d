// zubpack check ARCHIVE...: what the game would refuse or show badly in a
// category archive. Lines go through the game's own question-line check, so
// the verdicts are the game's; archives and pictures are opened by the
// game's own code with the fatal-error hook turned into an exception; texts
// are measured with the printer's own wrap rule against the game's layout.
// What gives an answer away is read from each question's own words
// (giveaways.h); look-alike pictures are compared once the whole file is
// read (look_alike.h).
#include "check.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "base/demo_sys.h"
#include "files/archive.h"
#include "game/game_random.h"
#include "game/question_file.h"
#include "game/screen_layout.h"
#include "base/fatal_throw.h"
#include "game_text.h"
#include "gfx/font.h"
#include "gfx/picture.h"
#include "giveaways.h"
#include "look_alike.h"

namespace {

// What the printer prints of a text: DemoPrintf("%s") stops at a NUL.
std::string_view Printed(const String& text) { return std::string_view(text.c_str()); }

// The entry the game's lookup finds for a name (the last of equal names, case
// ignored), or -1.
int FindEntry(const sDemoLib& lib, const String& name)
{
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); };
    int found = -1;
    if (name.find('\0') != String::npos) return found;
    for (int i = 0; i < std::clamp<int>(lib.entryCount, 0, libMaxEntries); ++i) {
        const String entry = lib.directory[i].name;
        if (entry.size() == name.size() &&
            std::equal(entry.begin(), entry.end(), name.begin(),
                       [&](char a, char b) { return lower(a) == lower(b); }))
            found = i;
    }
    return found;
}

String MissingFromArchive(const String& name)
{
    return "missing from the archive (the game would look for a loose " + name +
           " in its working directory)";
}

// The width of a text on one line from `startX`, as if nothing wrapped.
int UnwrappedEnd(std::string_view text, int startX) { return DemoMeasureText(text, INT_MAX, startX).endX; }

struct sPictureVerdict {
    std::optional<String> problem;
    int width = 0, height = 0;
    std::optional<sPictureSketch> sketch;   // of a question picture's size
    int distinct = -1;                      // a question picture's number: equal pixels, one number
};

// One archive being checked.
struct sArchiveCheck {
    const sDemoLib& lib;
    sCheckReport& report;
    std::map<int, sPictureVerdict> pictures;   // by entry
    // Entries of equal bytes (and type) decode once; equal pixels are one picture.
    std::map<std::pair<PictureType, String>, int> entryByBytes;
    std::map<String, int> distinctByPixels;
    std::vector<sPictureQuestion> pictureQuestions;
};

void Error(sArchiveCheck& check, const String& file, int line, const String& message)
{
    check.report.problems.push_back({file, line, false, message});
}

void Warning(sArchiveCheck& check, const String& file, int line, const String& message)
{
    check.report.problems.push_back({file, line, true, message});
}

// An entry unpacked, or nothing with the damage reported against it.
std::optional<sMemFile> Unpack(sArchiveCheck& check, int index, const String& name)
{
    sMemFile file;
    if (auto damaged = FatalOf([&] { file = VD_UnpackEntry(&check.lib, index); })) {
        Error(check, name, 0, *damaged);
        return std::nullopt;
    }
    return file;
}

// A picture of the archive as the game loads it, by the type its name gives;
// decoded once however many questions name it.
const sPictureVerdict& CheckPicture(sArchiveCheck& check, int index, const String& name)
{
    auto known = check.pictures.find(index);
    if (known != check.pictures.end()) return known->second;
    sPictureVerdict& verdict = check.pictures[index];
    sMemFile file;
    verdict.problem = FatalOf([&] { file = VD_UnpackEntry(&check.lib, index); });
    if (verdict.problem) return verdict;
    const PictureType type = DemoPictureType(name);
    const auto bytesKey = std::make_pair(type, String(reinterpret_cast<const char*>(file.data), size_t(file.size)));
    // A picture of the same bytes shares its verdict; a fault is found
    // again, so that its message names this entry.
    if (auto same = check.entryByBytes.find(bytesKey);
        same != check.entryByBytes.end() && !check.pictures[same->second].problem) {
        VD_CloseFile(&file);
        verdict = check.pictures[same->second];
        return verdict;
    }
    check.entryByBytes.emplace(bytesKey, index);
    verdict.problem = FatalOf([&] {
        std::unique_ptr<Pixel[]> pixels(DemoDecodePicture(name, type, &file, verdict.width, verdict.height));
        if (verdict.width == questionPictureSize && verdict.height == questionPictureSize) {
            verdict.sketch = SketchPicture(pixels.get());
            const String pixelBytes(reinterpret_cast<const char*>(pixels.get()),
                                    sizeof(Pixel) * questionPictureSize * questionPictureSize);
            verdict.distinct = check.distinctByPixels.emplace(pixelBytes, int(check.distinctByPixels.size())).first->second;
        }
        if (type != PictureType::Jpg) return;
        // The game keeps what a JPEG gave before the library stopped; an
        // author wants to know that it stopped.
        file.position = 0;
        if (!DemoJpegDecode(&file, name.c_str(), pixels.get(), false, verdict.width, verdict.height))
            DemoFatalError("%s does not decode to its end", name.c_str());
    });
    VD_CloseFile(&file);
    return verdict;
}

String SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// A fixed category picture: present, decoding, exactly its size.
void CheckCategoryPicture(sArchiveCheck& check, const String& name, int width, int height, const char* use)
{
    const int index = FindEntry(check.lib, name);
    if (index < 0) return Error(check, name, 0, MissingFromArchive(name));
    const sPictureVerdict& verdict = CheckPicture(check, index, name);
    if (verdict.problem) return Error(check, name, 0, *verdict.problem);
    if (verdict.width != width || verdict.height != height)
        Error(check, name, 0, SizeText(verdict.width, verdict.height) + " pixels; " + use + " must be " +
                                  SizeText(width, height));
}

void CheckQuestionPicture(sArchiveCheck& check, const sQuestion& question, const String& file, int line)
{
    const String name = QuestionPictureName(question.text);
    if (name.empty()) return Error(check, file, line, "the picture reference names no picture");
    const int index = FindEntry(check.lib, name);
    if (index < 0) return Error(check, file, line, "the picture " + name + " is " + MissingFromArchive(name));
    const sPictureVerdict& verdict = CheckPicture(check, index, name);
    if (verdict.problem) return Error(check, file, line, "the picture " + name + ": " + *verdict.problem);
    if (!verdict.sketch)
        return Error(check, file, line, "the picture " + name + " is " + SizeText(verdict.width, verdict.height) +
                                            " pixels; a question picture must be " +
                                            SizeText(questionPictureSize, questionPictureSize));
    check.pictureQuestions.push_back({line, verdict.distinct, name, &*verdict.sketch, QuestionShownText(question.text),
                                      {question.answers.begin(), question.answers.begin() + question.answerCount},
                                      question.correctAnswer});
}

// A question the game accepts: its picture, its glyphs and its layout.
void CheckQuestion(sArchiveCheck& check, const sQuestion& question, const String& file, int line)
{
    if (IsPictureQuestion(question.text)) CheckQuestionPicture(check, question, file, line);
    const String shown = QuestionShownText(question.text);

    String missing;
    CollectGlyphless(shown, &missing);
    for (int j = 0; j < question.answerCount; ++j) CollectGlyphless(question.answers[j], &missing);
    if (!missing.empty())
        Warning(check, file, line, "characters without a glyph, which print as nothing: " + NameCharacters(missing));
    for (const String& giveaway : FindGiveaways(String(Printed(shown)), question)) Warning(check, file, line, giveaway);

    const TextMeasure text = DemoMeasureText(Printed(shown), gameTextWidth);
    if (text.lines > questionTextLines)
        Error(check, file, line, "the question text takes " + std::to_string(text.lines) +
                                     " lines; its box shows " + std::to_string(questionTextLines));

    for (int j = 0; j < question.answerCount; ++j) {
        const String answer(Printed(question.answers[j]));
        const std::optional<String> problem = AnswerLineProblem(answer);
        if (!problem) continue;
        const String what = "answer " + std::to_string(j + 1) + " does not fit its line: ";
        Error(check, file, line, what + (answer.find('/') != String::npos ? "'/' breaks it" : *problem));
    }
}

const String& RightAnswer(const sPictureQuestion& question) { return question.answers[size_t(question.right)]; }

// "("Chad", "Romania")": the right answers of a pair, the later first or
// in line order.
String RightAnswers(const sLookAlikePair& pair, bool laterFirst = true)
{
    const sPictureQuestion* first = laterFirst ? pair.later : pair.earlier;
    const sPictureQuestion* second = laterFirst ? pair.earlier : pair.later;
    return "(\"" + RightAnswer(*first) + "\", \"" + RightAnswer(*second) + "\")";
}

// Once the whole file is read: pictures a player cannot tell apart, asked
// with different right answers; one warning per pair of pictures, at the
// later line of its first pair of questions.
void ReportLookAlikes(sArchiveCheck& check, const String& file)
{
    for (const sLookAlike& found : FindLookAlikes(check.pictureQuestions)) {
        const sLookAlikePair& first = found.pairs.front();
        const String earlierLine = std::to_string(first.earlier->line);
        String message;
        if (found.samePicture && first.later->pictureName == first.earlier->pictureName) {
            message = "the picture " + first.later->pictureName + " is asked alike on line " + earlierLine +
                      " with another right answer " + RightAnswers(first);
        } else if (found.samePicture) {
            message = "the picture " + first.later->pictureName + " is the picture " + first.earlier->pictureName +
                      " of line " + earlierLine + ", asked alike with another right answer " + RightAnswers(first);
        } else {
            char share[16];
            std::snprintf(share, sizeof share, "%.1f%%", 100 * found.difference);
            message = "the picture " + first.later->pictureName + " looks like " + first.earlier->pictureName +
                      " of line " + earlierLine + " (they differ in " + share +
                      " of the picture) while the right answers differ " + RightAnswers(first);
        }
        if (found.pairCount > 1) {
            message += found.samePicture ? "; so are lines " : "; so do lines ";
            for (size_t k = 1; k < found.pairs.size(); ++k) {
                const sLookAlikePair& pair = found.pairs[k];
                message += (k > 1 ? ", " : "") + std::to_string(pair.earlier->line) + " and " +
                           std::to_string(pair.later->line) + " " + RightAnswers(pair, false);
            }
            const size_t more = found.pairCount - found.pairs.size();
            if (more) message += " and " + std::to_string(more) + " more pair" + (more == 1 ? "" : "s") + " of questions";
        }
        Warning(check, file, first.later->line, message);
    }
}

void CheckQuestionFile(sArchiveCheck& check)
{
    const String name = "question.txt";
    const int index = FindEntry(check.lib, name);
    if (index < 0) return Error(check, name, 0, MissingFromArchive(name));
    std::optional<sMemFile> file = Unpack(check, index, name);
    if (!file) return;

    // Line by line as the game's loader reads them, by the game's rules.
    int lineNumber = 0;
    String line;
    while (file->position < file->size) {
        ++lineNumber;
        sQuestion question;
        std::optional<sQuestionFault> fault = ReadQuestionLine(&*file, &line);
        if (!fault) fault = ParseQuestionLine(line, &question);
        if (fault) {
            Error(check, name, lineNumber, DescribeQuestionFault(*fault));
            continue;
        }
        ++check.report.questions;
        CheckQuestion(check, question, name, lineNumber);
    }
    VD_CloseFile(&*file);
    if (lineNumber == 0) Error(check, name, 0, "holds no question: the game refuses a category without questions");
    const String reach = DealReachWarning(check.report.questions);
    if (!reach.empty()) Warning(check, name, 0, reach);
    ReportLookAlikes(check, name);
}

void CheckInfoText(sArchiveCheck& check)
{
    const String name = "info.txt";
    const int index = FindEntry(check.lib, name);
    if (index < 0) return Error(check, name, 0, MissingFromArchive(name));
    std::optional<sMemFile> file = Unpack(check, index, name);
    if (!file) return;
    // The display name is the first line, a carriage return included.
    const String text(reinterpret_cast<const char*>(file->data), size_t(std::max(file->size, 0)));
    VD_CloseFile(&*file);
    const String displayName = text.substr(0, text.find('\n'));
    if (displayName.empty()) return Warning(check, name, 1, "the category name (the first line) is empty");
    String missing;
    CollectGlyphless(displayName, &missing);
    if (!missing.empty())
        Warning(check, name, 1, "the category name has characters without a glyph, which print as nothing: " +
                                    NameCharacters(missing));
    // The high-score screens centre the name on one line of a 500-pixel target.
    const std::string_view printed = Printed(displayName);
    if (DemoMeasureText(printed, gameTextWidth).lines <= 1) return;
    const String what = "the category name does not fit on one line of the high-score screen";
    if (printed.find('/') != std::string_view::npos) return Error(check, name, 1, what + ": '/' breaks it");
    Error(check, name, 1, what + " (" + std::to_string(UnwrappedEnd(printed, 0)) + " of " +
                              std::to_string(gameTextWidth) + " pixels)");
}

String Plural(int count, const char* word)
{
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

} // namespace

void CollectGlyphless(const String& text, String* missing)
{
    // Whole characters: the font has a glyph a byte, and a letter of several
    // bytes in UTF-8 prints as nothing where one of them has none.
    std::vector<String> known = Utf8Characters(*missing);
    for (const String& character : Utf8Characters(text)) {
        const bool printable = std::all_of(character.begin(), character.end(), [](char c) {
            const auto code = static_cast<unsigned char>(c);
            return code == ' ' || code == '/' || glyphTable[code].Width() > 0;
        });
        if (printable || std::find(known.begin(), known.end(), character) != known.end()) continue;
        known.push_back(character);
        *missing += character;
    }
}

String NameCharacters(const String& characters)
{
    String names;
    for (const String& character : Utf8Characters(characters)) {
        const auto code = static_cast<unsigned char>(character[0]);
        char name[16];
        if (character.size() > 1)
            names += (names.empty() ? "" : " ") + CharacterName(character, DecodeUtf8(character, 0).first);
        else {
            // A byte that is not UTF-8 is named by its value, as a control character is.
            if (code > 0x20 && code < 0x7F)
                std::snprintf(name, sizeof name, "'%c'", character[0]);
            else
                std::snprintf(name, sizeof name, "0x%02X", code);
            names += (names.empty() ? "" : " ") + String(name);
        }
    }
    return names;
}

int sCheckReport::Errors() const
{
    return int(std::count_if(problems.begin(), problems.end(), [](const sCheckProblem& p) { return !p.warning; }));
}

int sCheckReport::Warnings() const { return int(problems.size()) - Errors(); }

String DealReachWarning(int questions)
{
    if (questions <= gameRandomRange) return {};
    return "holds " + std::to_string(questions) + " questions: the game starts each deal at one of the first " +
           std::to_string(gameRandomRange) + ", so the questions past line " + std::to_string(gameRandomRange) +
           " are rarely dealt; split the category into archives of at most " + std::to_string(gameRandomRange) +
           " questions";
}

sCheckReport CheckCategoryArchive(const String& archivePath, const String& shownAs)
{
    sCheckReport report;
    report.archive = shownAs.empty() ? archivePath : shownAs;
    ScopedFatalHook hook;
    DemoFillGlyphTable();

    // The game keeps every archive it opens for the whole run; so does the check.
    // Opening makes the archive current; the check reads it by its entries
    // and leaves the current archive as it was.
    sDemoLib* lib = new sDemoLib;
    std::optional<String> failed;
    {
        const sCurrentArchiveScope keep(currentArchive);
        failed = FatalOf([&] { VD_OpenLib(lib, archivePath); });
    }
    if (failed) {
        delete lib;
        report.problems.push_back({"", 0, false, *failed});
        return report;
    }
    lib->fileName = report.archive;   // as the messages name it

    if (!report.archive.ends_with(".zbk"))
        report.problems.push_back({"", 0, true, "the game loads only archives whose names end in .zbk"});
    sArchiveCheck check{*lib, report, {}, {}, {}, {}};
    // In the order the game loads a category.
    CheckCategoryPicture(check, "info.jpg", infoPictureWidth, infoPictureHeight, "the category menu's picture");
    CheckCategoryPicture(check, "gameinfo.jpg", questionPictureSize, questionPictureSize,
                         "the question screen's picture");
    CheckQuestionFile(check);
    CheckInfoText(check);
    return report;
}

String FormatProblem(const sCheckReport& report, const sCheckProblem& problem)
{
    String text = report.archive + ": ";
    if (!problem.file.empty()) text += problem.file + (problem.line > 0 ? ":" + std::to_string(problem.line) : "") + ": ";
    if (problem.warning) text += "warning: ";
    return text + problem.message;
}

String FormatSummary(const sCheckReport& report)
{
    return report.archive + ": " + Plural(report.questions, "question") + ", " + Plural(report.Errors(), "error") +
           ", " + Plural(report.Warnings(), "warning");
}

int CommandCheck(const std::vector<String>& args)
{
    std::vector<String> archives;
    bool strict = false;
    for (const String& arg : args) {
        if (arg == "--strict") strict = true;
        else archives.push_back(arg);
    }
    if (archives.empty()) {
        std::fputs("zubpack: check: usage: zubpack check [--strict] ARCHIVE...\n", stderr);
        return 1;
    }
    bool failed = false;
    for (const String& archive : archives) failed = CheckAndPrint(archive, archive, strict) || failed;
    return failed ? 1 : 0;
}

bool CheckAndPrint(const String& archivePath, const String& shownAs, bool strict)
{
    const sCheckReport report = CheckCategoryArchive(archivePath, shownAs);
    for (const sCheckProblem& problem : report.problems) std::printf("%s\n", FormatProblem(report, problem).c_str());
    std::printf("%s\n", FormatSummary(report).c_str());
    std::fflush(stdout);
    return report.Errors() > 0 || (strict && report.Warnings() > 0);
}
