// zubpack import FILE [--sheet NAME] [-o FILE] [--append]: questions from
// a spreadsheet (.xlsx, .ods or CSV) or from the Open Trivia Database (JSON)
// into the game's question file. Every text goes through the font's glyph
// table and the printer's measure; what cannot be shown is reported with
// its source line and left out, and nothing already written is lost.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "check.h"
#include "game_text.h"
#include "gfx/font.h"
#include "platform/platform_files.h"
#include "question_source.h"
#include "zubpack.h"

namespace {

namespace fs = std::filesystem;

const char* importUsage = "usage: zubpack import FILE [--sheet NAME] [-o QUESTION_FILE] [--append]";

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
        if (raw.note) std::printf("%snote: %s\n", where.c_str(), raw.note->c_str());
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
    String input, output = "question.txt", sheet;
    bool append = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--append") {
            append = true;
        } else if (args[i] == "-o" || args[i] == "--output") {
            if (++i == args.size()) return Fail(String("import: -o needs a file name\n") + importUsage);
            output = args[i];
        } else if (args[i] == "--sheet") {
            if (++i == args.size() || args[i].empty())
                return Fail(String("import: --sheet needs the name of a sheet\n") + importUsage);
            sheet = args[i];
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
    DemoFillGlyphTable();
    sSourceQuestions source;
    if (auto fault = ReadQuestionSource(input, bytes, sheet, &source)) return Fail("import: " + *fault);
    for (const String& note : source.notes) std::printf("%s\n", note.c_str());

    const sImportResult result = MakeQuestionLines(input, source.questions, PlatPath(output).parent_path());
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
    const char* lines = source.sheetRows ? (result.leftOut.size() == 1 ? "row " : "rows ")
                                         : (result.leftOut.size() == 1 ? "line " : "lines ");
    if (!result.leftOut.empty()) summary += " (" + String(lines) + LineList(result.leftOut) + ")";
    summary += ", " + std::to_string(result.transliterated) + " transliterated";
    std::printf("zubpack: import: %s\n", summary.c_str());
    const String reach = DealReachWarning(int(std::count(existing.begin(), existing.end(), '\n')));
    if (!reach.empty()) std::printf("zubpack: import: warning: %s %s\n", output.c_str(), reach.c_str());
    return 0;
}
