// The game's rules for the shell tests of the real game and the soak run,
// from the game's own code, so that no script computes them again:
//
//   game_rules rules
//       shell assignments of the numbers a played game follows:
//       questions_per_game, shown_answers, most_points (a right answer at
//       once), rank_count and lowest_default_score (the last entry of a new
//       category's table).
//   game_rules deal ARCHIVE...
//       loads the categories as the game does, then reads one category
//       number a line from standard input (0 for the first ARCHIVE) and
//       deals that category's next question as a game started afresh deals
//       it (all categories draw from the game's one random source); prints
//       "RIGHT SHOWN" for each: the key that answers it right and how many
//       answers it shows. The answer comes as soon as the line is read, so
//       a script can keep the program running beside the game.
//   game_rules questions ARCHIVE
//       how many questions the category holds.
//   game_rules ranks RANK_FILE
//       the table the game reads from a rank file: one "NAME<TAB>SCORE" line
//       a rank, best first; a missing file gives a new category's table. A
//       file that does not hold all the entries gives what the game makes of
//       it, a message on standard error and status 1.
//
// Errors: a message on standard error and status 1 (2 for a wrong call).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/demo_sys.h"
#include "files/archive.h"
#include "game/category.h"
#include "game/game_turn.h"
#include "game/rank_file.h"
#include "game/timer_bar.h"
#include "platform/platform_files.h"

namespace {

void PrintFatal(const char* message)
{
    std::fprintf(stderr, "game_rules: %s\n", message);
    std::exit(1);
}

int Usage()
{
    std::fputs("usage: game_rules rules | deal ARCHIVE... | questions ARCHIVE | ranks RANK_FILE\n", stderr);
    return 2;
}

int PrintRules()
{
    std::printf("questions_per_game=%d\n", questionsPerGame);
    std::printf("shown_answers=%d\n", shownAnswers);
    std::printf("most_points=%d\n", TimerBarPoints(0));
    std::printf("rank_count=%d\n", rankCount);
    std::printf("lowest_default_score=%d\n", int(defaultRanks.back().score));
    return 0;
}

int Deal(const std::vector<String>& archives)
{
    std::vector<sCategory*> categories;
    for (const String& archive : archives) categories.push_back(LoadCategory(new sCategory, archive));
    sGame game;
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        char* end = nullptr;
        const long number = std::strtol(line, &end, 10);
        if (end == line || number < 0 || number >= long(categories.size())) {
            std::fprintf(stderr, "game_rules: deal: no category %s", line);
            return 1;
        }
        // The turn's own step: the category's archive current while the
        // question and its picture are prepared.
        game.category = categories[size_t(number)];
        NextQuestion(&game);
        std::printf("%d %d\n", game.question.correctSlot + 1, game.question.answerCount);
        std::fflush(stdout);
    }
    return 0;
}

int CountQuestions(const String& archive)
{
    std::printf("%d\n", int(LoadCategory(new sCategory, archive)->questionCount));
    return 0;
}

int PrintRanks(const String& rankFile)
{
    sCategory category;
    category.ranks = defaultRanks;
    category.rankFileName = rankFile;
    ReadRankFile(&category);
    if (category.rankFileUnreadable) {
        std::fprintf(stderr, "game_rules: %s cannot be read: %s\n", rankFile.c_str(),
                     category.rankFileProblem.c_str());
        return 1;
    }
    for (const sRank& rank : category.ranks) std::printf("%s\t%d\n", rank.name.c_str(), int(rank.score));

    // Whether the file held every entry, read again entry by entry.
    FILE* file = PlatOpenFile(rankFile, "rb");
    if (!file) return 0;
    sRank entry;
    int whole = 0;
    while (whole < rankCount && ReadRankEntry(file, &entry)) ++whole;
    std::fclose(file);
    if (whole == rankCount) return 0;
    std::fprintf(stderr, "game_rules: %s ends in entry %d of %d\n", rankFile.c_str(), whole + 1, rankCount);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    demoFatalHook = PrintFatal;
    const std::vector<String> arguments = PlatProgramArguments(argc, argv);
    if (arguments.size() < 2) return Usage();
    const String& command = arguments[1];
    const std::vector<String> args(arguments.begin() + 2, arguments.end());
    if (command == "rules" && args.empty()) return PrintRules();
    if (command == "deal" && !args.empty()) return Deal(args);
    if (command == "questions" && args.size() == 1) return CountQuestions(args[0]);
    if (command == "ranks" && args.size() == 1) return PrintRanks(args[0]);
    return Usage();
}
