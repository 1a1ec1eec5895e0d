// Look-alike question pictures: sketches compared cell by cell, each pair
// of pictures once, for the pairs of questions that ask alike.
#include "look_alike.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>

#include "giveaways.h"

namespace {

int ChannelStep(const std::array<uint8_t, 3>& a, const std::array<uint8_t, 3>& b)
{
    int step = 0;
    for (size_t c = 0; c < 3; ++c) step = std::max(step, std::abs(int(a[c]) - int(b[c])));
    return step;
}

// A question's texts in the form they are compared in.
struct sComparable {
    String shown, right;
    std::vector<String> answers;
};

sComparable Comparable(const sPictureQuestion& question)
{
    sComparable comparable{ComparableText(question.shown), ComparableText(question.answers[size_t(question.right)]), {}};
    for (const String& answer : question.answers) comparable.answers.push_back(ComparableText(answer));
    return comparable;
}

bool Offers(const sComparable& question, const String& answer)
{
    return std::find(question.answers.begin(), question.answers.end(), answer) != question.answers.end();
}

bool AskAlike(const sComparable& a, const sComparable& b)
{
    return a.shown == b.shown || Offers(a, b.right) || Offers(b, a.right);
}

} // namespace

sPictureSketch SketchPicture(const Pixel* pixels)
{
    sPictureSketch sketch{};
    for (int cy = 0; cy < sketchSide; ++cy)
        for (int cx = 0; cx < sketchSide; ++cx) {
            int sum[3] = {0, 0, 0};
            for (int y = cy * sketchCell; y < (cy + 1) * sketchCell; ++y)
                for (int x = cx * sketchCell; x < (cx + 1) * sketchCell; ++x) {
                    const Pixel p = pixels[y * questionPictureSize + x];
                    sum[0] += int(p >> 16 & 0xFF), sum[1] += int(p >> 8 & 0xFF), sum[2] += int(p & 0xFF);
                }
            for (size_t c = 0; c < 3; ++c)
                sketch.cells[size_t(cy * sketchSide + cx)][c] = uint8_t(sum[c] / (sketchCell * sketchCell));
        }
    for (int cy = 0; cy < sketchSide; ++cy)
        for (int cx = 0; cx < sketchSide; ++cx) {
            const size_t at = size_t(cy * sketchSide + cx);
            uint8_t edges = 0;
            if (cx + 1 < sketchSide && ChannelStep(sketch.cells[at], sketch.cells[at + 1]) > lookAlikeEdgeStep)
                edges |= 1;
            if (cy + 1 < sketchSide && ChannelStep(sketch.cells[at], sketch.cells[at + sketchSide]) > lookAlikeEdgeStep)
                edges |= 2;
            sketch.edges[at] = edges;
        }
    return sketch;
}

double SketchDifference(const sPictureSketch& a, const sPictureSketch& b)
{
    int differing = 0;
    for (size_t i = 0; i < a.cells.size(); ++i)
        differing += a.edges[i] != b.edges[i] || ChannelStep(a.cells[i], b.cells[i]) > lookAlikeTolerance;
    return double(differing) / double(a.cells.size());
}

std::vector<sLookAlike> FindLookAlikes(const std::vector<sPictureQuestion>& questions)
{
    std::map<std::pair<int, int>, double> differences;   // by the pair of entries
    auto difference = [&](const sPictureQuestion& a, const sPictureQuestion& b) {
        if (a.picture == b.picture) return 0.0;
        const std::pair<int, int> key = std::minmax(a.picture, b.picture);
        auto known = differences.find(key);
        if (known == differences.end()) known = differences.emplace(key, SketchDifference(*a.sketch, *b.sketch)).first;
        return known->second;
    };
    std::vector<sComparable> comparable;
    for (const sPictureQuestion& question : questions) comparable.push_back(Comparable(question));
    std::vector<sLookAlike> found;
    for (size_t i = 0; i < questions.size(); ++i)
        for (size_t j = i + 1; j < questions.size(); ++j) {
            const sPictureQuestion& a = questions[i];
            const sPictureQuestion& b = questions[j];
            if (!a.sketch || !b.sketch) continue;
            if (comparable[i].right == comparable[j].right || !AskAlike(comparable[i], comparable[j])) continue;
            const double share = difference(a, b);
            if (share >= lookAlikeShare) continue;
            if (a.line < b.line) found.push_back({&b, &a, share});
            else found.push_back({&a, &b, share});
        }
    std::sort(found.begin(), found.end(), [](const sLookAlike& x, const sLookAlike& y) {
        return std::tie(x.later->line, x.earlier->line) < std::tie(y.later->line, y.earlier->line);
    });
    return found;
}
