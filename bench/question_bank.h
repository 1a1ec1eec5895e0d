// A large question bank for the benchmarks, the same on every run: lines of
// the question file made from a vocabulary and numbers by a seeded
// generator, about 100 bytes a line, as a quiz maker's bank of trivia reads
// (repeated phrasing, names and numbers that differ).
#pragma once

#include <cstdint>
#include <string>

namespace bench {

inline std::string QuestionBank(int questions, uint32_t seed = 1)
{
    static const char* const starts[] = {
        "Which", "What", "In which year did", "Who", "How many", "Where is", "Which of these", "What is the name of",
    };
    static const char* const words[] = {
        "planet", "river", "composer", "painter", "country", "capital", "language", "element", "ocean", "mountain",
        "island", "computer", "program", "album", "band", "film", "novel", "poet", "king", "queen", "city", "bridge",
        "tower", "desert", "forest", "lake", "machine", "engine", "game", "player", "team", "record", "song", "tune",
        "chip", "screen", "colour", "number", "letter", "word", "year", "century", "empire", "war", "treaty", "prize",
        "demo", "party", "tracker", "module", "sample", "pixel", "sprite", "effect", "scroller", "raster", "plasma",
        "star", "moon", "comet", "galaxy", "orbit", "rocket", "satellite", "telescope", "atom", "molecule", "cell",
    };
    static const char* const verbs[] = {
        "first", "largest", "smallest", "oldest", "newest", "fastest", "longest", "best known", "most famous",
        "northernmost", "brightest", "heaviest",
    };
    uint32_t state = seed;
    auto next = [&](uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    auto word = [&] { return std::string(words[next(sizeof words / sizeof *words)]); };
    std::string bank;
    bank.reserve(size_t(questions) * 110);
    for (int q = 0; q < questions; ++q) {
        const int answers = 2 + int(next(3)) * 1 + int(next(2));   // 2 to 5
        std::string line = starts[next(sizeof starts / sizeof *starts)];
        line += " " + std::string(verbs[next(sizeof verbs / sizeof *verbs)]) + " " + word();
        if (next(2)) line += " of the " + word();
        if (next(3) == 0) line += "/in " + std::to_string(1900 + next(125));
        line += "?|" + std::to_string(answers) + "|";
        for (int a = 0; a < answers; ++a) {
            switch (next(3)) {
            case 0: line += "The " + word() + " " + std::to_string(next(1000)); break;
            case 1: line += word() + " " + word(); break;
            default: line += std::to_string(next(100000)); break;
            }
            line += "|";
        }
        line += std::to_string(next(uint32_t(answers))) + "|\n";
        bank += line;
    }
    return bank;
}

} // namespace bench
