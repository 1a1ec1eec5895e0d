// zubpack's entry: the subcommand table and the help.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/demo_sys.h"
#include "check.h"
#include "platform/platform_files.h"
#include "zubpack.h"

namespace {

struct sCommand {
    const char* name;
    const char* alias;
    int (*run)(const std::vector<String>& args);
    const char* help;   // what `zubpack NAME --help` prints
};

const sCommand commands[] = {
    {"new", nullptr, CommandNew,
     "usage: zubpack new DIR \"Category name\"\n"
     "\n"
     "Makes the folder DIR for a new category: info.txt with the name, question.txt\n"
     "with three example questions (one of them a picture question, with its picture\n"
     "star.png), and the category's pictures info.jpg (500 x 100) and gameinfo.jpg\n"
     "(128 x 128), drawn in the style of the stock categories with the name on them.\n"
     "DIR must not exist or be empty. The letters need the DejaVu fonts\n"
     "(fonts-dejavu-core).\n"},
    {"import", nullptr, CommandImport,
     "usage: zubpack import FILE [--sheet NAME] [-o QUESTION_FILE] [--append]\n"
     "\n"
     "Turns questions from FILE into lines of the game's question file. FILE is\n"
     "  .xlsx, .ods  a spreadsheet: its first shown sheet with a header row (hidden\n"
     "        sheets are passed), or the one --sheet names; each cell as the sheet\n"
     "        shows it. An .xlsx file keeps numbers and their number format: they\n"
     "        are written by it, with en-US separators (#,##0.00 [$EUR] gives\n"
     "        1,234.50 EUR), dates as the format's code spells them (d mmmm yyyy\n"
     "        gives 20 July 1969), the system's short date as YYYY-MM-DD, a General\n"
     "        number without a needless .0. An .ods file keeps the text its program\n"
     "        showed, so the two agree for a sheet saved in an en-US locale.\n"
     "        Formatted text becomes plain text, the paragraphs of a cell its lines;\n"
     "        a merged area's value counts in its top-left cell only\n"
     "  CSV   a comma, semicolon or tab between the fields (the header row tells\n"
     "        which); fields in double quotes may hold it, line breaks and \"\" for a\n"
     "        quote; UTF-8 (with or without a byte order mark), UTF-16 (with or\n"
     "        without one), or else Windows-1252\n"
     "  JSON  as the Open Trivia Database gives it: \"results\" with multiple-choice\n"
     "        and true/false questions; HTML entities are decoded\n"
     "A sheet or CSV file holds a question a row under its header row: the first row\n"
     "that names a question and two answers (or a correct and a wrong answer); the\n"
     "rows above it (a title, notes) are skipped, and empty rows anywhere. Three\n"
     "layouts are read:\n"
     "  question, answer1 to answer8, correct: correct is the number of the right\n"
     "        answer, from 1, or the right answer's own text\n"
     "  question, option A to option H (or A to H), correct: correct is the letter of\n"
     "        the right option (B, c, Option B), or its text\n"
     "  question, correct answer, wrong answer 1, wrong answer 2, ...: the right\n"
     "        answer is written first; the game deals the answers in an order of its\n"
     "        own each time it asks (also incorrect answer 1, wrong 1, distractor 1)\n"
     "and, if you like, picture (a file name). Names match loosely: case, spaces,\n"
     "punctuation and an explanation after a dash or in brackets do not count, so\n"
     "\"Question - max 120 characters\", \"Answer 1\", \"answer_1\" and \"Correct\n"
     "answer(s)\" do; a lone number in brackets counts: \"Answer (3)\" is answer3.\n"
     "Other columns are named and left aside. A row that names several right answers\n"
     "(\"1,3\"), or has more than eight answers, is left out, as the game takes one\n"
     "right answer of 2 to 8.\n"
     "\n"
     "Line breaks are placed by the game's own measure so that a question fits the\n"
     "three lines of its box and every answer its line; letters the font lacks are\n"
     "transliterated where a plain form exists (e with an accent to e, sharp s to ss,\n"
     "curly quotes to straight ones). A question that cannot be shown is reported\n"
     "with its line or row and left out; a summary ends the report.\n"
     "\n"
     "  --sheet NAME      the sheet of an .xlsx or .ods file to read, hidden or not,\n"
     "                    its name in any case (default: the first shown sheet with\n"
     "                    a header row)\n"
     "  -o QUESTION_FILE  where to write (default: question.txt)\n"
     "  --append          add to QUESTION_FILE if it exists; without it an existing\n"
     "                    file is left alone (unless it holds only the examples of\n"
     "                    zubpack new, which are replaced)\n"},
    {"create", "c", CommandCreate,
     "usage: zubpack create ARCHIVE FILE|DIR... [--no-check]\n"
     "\n"
     "Packs the files into a new archive; entries are named by the files' base names.\n"
     "A folder gives its regular files (not its subfolders, which are named as left\n"
     "out). When the archive holds a question.txt, zubpack check runs on it before\n"
     "it is put in place: on an error the exit status is 1 and no archive is written\n"
     "(an existing one of that name stays as it was).\n"
     "\n"
     "  --no-check  do not check the new archive\n"},
    {"list", "t", CommandList,
     "usage: zubpack list ARCHIVE\n"
     "\n"
     "Lists the entries: name, unpacked size, packed size, ratio.\n"},
    {"extract", "x", CommandExtract,
     "usage: zubpack extract ARCHIVE [NAME...] [-C DIR]\n"
     "\n"
     "Unpacks all entries, or the named ones, into DIR (default: the current folder).\n"},
    {"check", "k", CommandCheck,
     "usage: zubpack check [--strict] ARCHIVE...\n"
     "\n"
     "Reports every problem the game would meet in category archives: lines it\n"
     "rejects, pictures missing or of the wrong size, characters without a glyph,\n"
     "texts that do not fit the screen. Warns, too, where a question gives its\n"
     "answer away or has two right ones: a closing \"a?\" or \"an?\" that not every\n"
     "answer takes, two answers of one text (case and spaces ignored), the right\n"
     "answer standing in the question, and two questions asked alike of pictures\n"
     "that look alike while their right answers differ. Exits with 1 on any error.\n"
     "\n"
     "  --strict  exit with 1 on a warning too\n"},
    {"preview", nullptr, CommandPreview,
     "usage: zubpack preview ARCHIVE [-o DIR] [--interface FILE] [QUESTION...]\n"
     "\n"
     "Draws the category with the game's own screen code: category.png (the category\n"
     "choice with info.jpg), question-NNN.png for every question or the ones named by\n"
     "number (NNN: the question's line in question.txt), as the game shows it with\n"
     "the answers in file order and the timer bar full, and contact-sheet.png with\n"
     "the questions at half size and their numbers.\n"
     "\n"
     "  -o DIR            where the pictures go (default: ARCHIVE's name and -preview)\n"
     "  --interface FILE  the interface archive with the backgrounds and the font;\n"
     "                    by default interface.zub next to ARCHIVE, in the current\n"
     "                    folder, in the game's folder or among the installed\n"
     "                    stock archives\n"},
};

const char* helpText =
    "usage: zubpack COMMAND ARGUMENTS\n"
    "\n"
    "Making a category:\n"
    "  zubpack new DIR \"Category name\"        a category folder with example questions\n"
    "                                          and its two pictures\n"
    "  zubpack import FILE [--sheet NAME] [-o QUESTION_FILE] [--append]\n"
    "                                          questions from a spreadsheet (.xlsx, .ods,\n"
    "                                          CSV) or Open Trivia JSON into the game's\n"
    "                                          question file\n"
    "  zubpack create ARCHIVE FILE|DIR... [--no-check]\n"
    "                                          (c) pack files, and the regular files of\n"
    "                                          folders, into a new archive; checks a\n"
    "                                          category archive at the end\n"
    "  zubpack check [--strict] ARCHIVE...\n"
    "                                          (k) report every problem the game would meet in\n"
    "                                          category archives: lines it rejects, pictures\n"
    "                                          missing or of the wrong size, characters\n"
    "                                          without a glyph, texts that do not fit the\n"
    "                                          screen, answers given away, look-alike\n"
    "                                          pictures; exits with 1 on any error, with\n"
    "                                          --strict on any warning too\n"
    "  zubpack preview ARCHIVE [-o DIR] [--interface FILE] [QUESTION...]\n"
    "                                          PNG pictures of the category choice and the\n"
    "                                          question screens, drawn by the game's code\n"
    "Archives:\n"
    "  zubpack list ARCHIVE                    (t) name, unpacked size, packed size, ratio\n"
    "  zubpack extract ARCHIVE [NAME...] [-C DIR]\n"
    "                                          (x) unpack all entries, or the named ones,\n"
    "                                          into DIR (default: the current folder)\n"
    "  zubpack --help                          this text; zubpack COMMAND --help tells more\n"
    "  zubpack --version                       the version\n"
    "\n"
    "Archives hold up to 512 entries with names of up to 127 bytes; names are\n"
    "compared without regard to case.\n";

// The reader's fatal errors end the tool with the message, not a window.
[[noreturn]] void PrintFatal(const char* message)
{
    std::fprintf(stderr, "zubpack: %s\n", message);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    demoFatalHook = PrintFatal;
    const std::vector<String> arguments = PlatProgramArguments(argc, argv);
    if (arguments.size() < 2) {
        std::fputs(helpText, stderr);
        return 2;
    }
    const String& name = arguments[1];
    if (name == "--help" || name == "-h" || name == "help") {
        std::fputs(helpText, stdout);
        return 0;
    }
    if (name == "--version") {
        std::printf("zubpack %s\n", ZUB_VERSION);
        return 0;
    }
    const std::vector<String> args(arguments.begin() + 2, arguments.end());
    for (const sCommand& command : commands) {
        if (name != command.name && !(command.alias && name == command.alias)) continue;
        if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
            std::fputs(command.help, stdout);
            return 0;
        }
        return command.run(args);
    }
    std::fprintf(stderr, "zubpack: unknown command '%s'\n\n%s", name.c_str(), helpText);
    return 2;
}
