// Look-alike question pictures: sketches compared cell by cell, each pair
// of distinct pictures once, then the questions of the pairs that look
// alike compared by numbers standing for their texts.
#include "look_alike.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "giveaways.h"

namespace {

int ChannelStep(const std::array<uint8_t, 3>& a, const std::array<uint8_t, 3>& b)
{
    int step = 0;
    for (size_t c = 0; c < 3; ++c) step = std::max(step, std::abs(int(a[c]) - int(b[c])));
    return step;
}

// A question's texts as numbers, one per distinct AskedText, so that
// questions compare without touching their strings.
struct sComparable {
    int shown = 0, right = 0;
    std::vector<int> answers;
};

bool Offers(const sComparable& question, int answer)
{
    return std::find(question.answers.begin(), question.answers.end(), answer) != question.answers.end();
}

bool AskAlike(const sComparable& a, const sComparable& b)
{
    return a.shown == b.shown || Offers(a, b.right) || Offers(b, a.right);
}

// The share of cells, 0 to 1, that differ (in colour by more than
// lookAlikeTolerance in a channel, or an edge in one picture and none in
// the other), or a value at or above `limit` as soon as it is clear the
// share reaches it.
double SketchDifferenceBelow(const sPictureSketch& a, const sPictureSketch& b, double limit)
{
    const int cells = int(a.cells.size());
    const int enough = int(limit * cells) + 1;
    int differing = 0;
    for (int i = 0; i < cells; ++i) {
        differing += a.edges[size_t(i)] != b.edges[size_t(i)] ||
                     ChannelStep(a.cells[size_t(i)], b.cells[size_t(i)]) > lookAlikeTolerance;
        if (differing >= enough) return 1.0;
    }
    return double(differing) / double(cells);
}

// Keeps the first few pairs of a pair of pictures by their lines, and counts all.
void AddPair(sLookAlike* found, const sPictureQuestion* a, const sPictureQuestion* b)
{
    sLookAlikePair pair = a->line < b->line ? sLookAlikePair{b, a} : sLookAlikePair{a, b};
    ++found->pairCount;
    auto byLines = [](const sLookAlikePair& x, const sLookAlikePair& y) {
        return std::tie(x.later->line, x.earlier->line) < std::tie(y.later->line, y.earlier->line);
    };
    auto& pairs = found->pairs;
    if (pairs.size() == lookAlikeNamedPairs && !byLines(pair, pairs.back())) return;
    pairs.insert(std::upper_bound(pairs.begin(), pairs.end(), pair, byLines), pair);
    if (pairs.size() > lookAlikeNamedPairs) pairs.pop_back();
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

String AskedText(const String& text)
{
    String spaced = text;
    std::replace(spaced.begin(), spaced.end(), '/', ' ');
    return ComparableText(spaced);
}

std::vector<sLookAlike> FindLookAlikes(const std::vector<sPictureQuestion>& questions)
{
    std::unordered_map<String, int> textNumbers;
    auto number = [&](const String& text) { return textNumbers.emplace(AskedText(text), int(textNumbers.size())).first->second; };

    // The questions of each distinct picture, in line order.
    std::map<int, std::vector<size_t>> byPicture;
    std::vector<sComparable> comparable(questions.size());
    for (size_t i = 0; i < questions.size(); ++i) {
        const sPictureQuestion& question = questions[i];
        if (!question.sketch) continue;
        byPicture[question.picture].push_back(i);
        comparable[i].shown = number(question.shown);
        for (const String& answer : question.answers) comparable[i].answers.push_back(number(answer));
        comparable[i].right = comparable[i].answers[size_t(question.right)];
    }
    for (auto& [picture, members] : byPicture)
        std::sort(members.begin(), members.end(),
                  [&](size_t a, size_t b) { return questions[a].line < questions[b].line; });

    auto differ = [&](size_t a, size_t b) {
        return comparable[a].right != comparable[b].right && AskAlike(comparable[a], comparable[b]);
    };
    std::vector<sLookAlike> found;
    for (auto first = byPicture.begin(); first != byPicture.end(); ++first) {
        const std::vector<size_t>& mine = first->second;
        sLookAlike same;
        same.samePicture = true;
        for (size_t j = 1; j < mine.size(); ++j)
            for (size_t i = 0; i < j; ++i)
                if (differ(mine[i], mine[j])) AddPair(&same, &questions[mine[i]], &questions[mine[j]]);
        if (same.pairCount) found.push_back(std::move(same));

        for (auto second = std::next(first); second != byPicture.end(); ++second) {
            const std::vector<size_t>& theirs = second->second;
            const double share = SketchDifferenceBelow(*questions[mine[0]].sketch, *questions[theirs[0]].sketch,
                                                       lookAlikeShare);
            if (share >= lookAlikeShare) continue;
            sLookAlike pair;
            pair.difference = share;
            for (size_t a : mine)
                for (size_t b : theirs)
                    if (differ(a, b)) AddPair(&pair, &questions[a], &questions[b]);
            if (pair.pairCount) found.push_back(std::move(pair));
        }
    }
    std::sort(found.begin(), found.end(), [](const sLookAlike& x, const sLookAlike& y) {
        const sLookAlikePair& a = x.pairs.front();
        const sLookAlikePair& b = y.pairs.front();
        return std::tie(a.later->line, a.earlier->line) < std::tie(b.later->line, b.earlier->line);
    });
    return found;
}
