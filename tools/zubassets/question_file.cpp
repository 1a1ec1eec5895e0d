#include "question_file.h"

#include <algorithm>
#include <cstdlib>

#include "glyph_table.h"

namespace {

constexpr int kAnswerWidth = 470;  // answers print from column 30 of a 500-pixel target
constexpr int kQuestionLines = 3;  // the question text shows 500 x 75 pixels

// Splits at '|'; the part after the last '|' is not a field.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
        out.push_back(line.substr(start, bar - start));
    return out;
}

// Lines the game's printer needs for a text in a 500-pixel target (glyph-by-glyph wrap).
int printedLines(const std::string& text) {
    int lines = 1, x = 0;
    for (char c : text) {
        if (c == ' ') x += kSpaceAdvance;
        else if (c == '/') x = 0, ++lines;
        else if (const FontGlyph* g = findGlyph(c)) {
            int w = g->right - g->left;
            if (x + w > 500) x = 0, ++lines;
            x += w;
        }
    }
    return lines;
}

bool printable(char c) { return c == ' ' || c == '/' || findGlyph(c) != nullptr; }

}  // namespace

QuestionFile parseQuestionFile(const std::string& bytes) {
    QuestionFile file;
    size_t pos = 0;
    int number = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        std::string line = bytes.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? bytes.size() : end + 1;
        ++number;
        auto where = "line " + std::to_string(number) + ": ";
        std::vector<std::string> f = fields(line);
        if (f.size() < 2) {
            file.errors.push_back(where + "needs a text and an answer count, each ended by '|'");
            continue;
        }
        int count = std::atoi(f[1].c_str());
        if (count < 2 || count > 8) {
            file.errors.push_back(where + "answer count must be 2 to 8");
            continue;
        }
        if (int(f.size()) < count + 3) {
            file.errors.push_back(where + "fewer answer fields than the count, or no answer index");
            continue;
        }
        QuestionLine q;
        q.lineNumber = number;
        q.text = f[0];
        q.answers.assign(f.begin() + 2, f.begin() + 2 + count);
        q.correct = std::atoi(f[count + 2].c_str());
        if (q.correct < 0 || q.correct >= count) {
            file.errors.push_back(where + "answer index out of range");
            continue;
        }
        std::string shown = q.text;
        if (!q.text.empty() && q.text[0] == '[') {
            size_t close = q.text.size() > 3 ? q.text.find(']', 3) : std::string::npos;
            if (close == std::string::npos || q.text[1] == ']' || q.text[2] == ']') {
                file.errors.push_back(where + "picture reference needs '[', two characters, a name and ']'");
                continue;
            }
            q.picture = q.text.substr(3, close - 3);
            shown = q.text.substr(close + 1);
        }
        for (char c : shown)
            if (!printable(c)) {
                file.warnings.push_back(where + "question uses a character the font cannot print: '" +
                                        std::string(1, c) + "'");
                break;
            }
        if (printedLines(shown) > kQuestionLines)
            file.warnings.push_back(where + "question text needs more than three lines");
        for (size_t start = 0; start <= shown.size();) {
            size_t end = std::min(shown.find('/', start), shown.size());
            if (textWidth(shown.substr(start, end - start)) > 500) {
                file.warnings.push_back(where + "question line wider than 500 pixels: the game splits a word; break it with '/'");
                break;
            }
            start = end + 1;
        }
        for (const std::string& a : q.answers) {
            for (char c : a)
                if (!printable(c) || c == '/') {
                    file.warnings.push_back(where + "answer '" + a + "' uses a character the font cannot print");
                    break;
                }
            if (textWidth(a) > kAnswerWidth)
                file.warnings.push_back(where + "answer '" + a + "' is wider than " + std::to_string(kAnswerWidth) +
                                        " pixels");
        }
        file.questions.push_back(std::move(q));
    }
    return file;
}
