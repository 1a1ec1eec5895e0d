#include "files/pack.h"

#include <algorithm>
#include <climits>

#include "files/pack_tokens.h"

namespace {

// Matches at least this long are taken whole without weighing shorter ones,
// which keeps long runs linear.
constexpr uint32_t niceLength = 256;
// Nodes visited per position in the match finder's tree.
constexpr int treeDepth = 128;
// Bytes parsed together; the parse restarts at each block end with the last
// distance carried over.
constexpr size_t blockSize = size_t(1) << 18;
// Paths kept per position, each with a different last distance.
constexpr int pathsPerPosition = 4;

constexpr uint32_t noCost = UINT32_MAX;

struct sMatch {
    uint32_t length;
    uint32_t distance;
};

uint32_t MatchLength(const uint8_t* data, size_t limit, size_t at, size_t distance)
{
    const uint8_t* a = data + at;
    const uint8_t* b = a - distance;
    size_t length = 0;
    while (length < limit && a[length] == b[length]) ++length;
    return uint32_t(length);
}

// A binary tree of all earlier positions per two-byte prefix, ordered by
// the bytes that follow. Searching and inserting are one descent; the
// matches come out with growing lengths and, for each, the nearest
// position seen at that length.
struct sMatchFinder {
    const uint8_t* data;
    size_t size;
    std::vector<int32_t> roots = std::vector<int32_t>(65536, -1);
    std::vector<int32_t> smaller, larger;

    sMatchFinder(const uint8_t* bytes, size_t count)
        : data(bytes), size(count), smaller(count), larger(count) {}

    // Inserts position `at` and returns how many matches it wrote.
    int Find(size_t at, sMatch* matches)
    {
        if (at + 2 > size) return 0;
        const size_t limit = std::min<size_t>(niceLength, size - at);
        const uint8_t* current = data + at;
        int32_t* root = &roots[current[0] | current[1] << 8];
        int32_t node = *root;
        *root = int32_t(at);
        int32_t* smallerSlot = &smaller[at];
        int32_t* largerSlot = &larger[at];
        size_t smallerLength = 2, largerLength = 2;   // the whole tree shares two bytes
        size_t best = 1;
        int count = 0;
        for (int depth = treeDepth; node >= 0 && depth > 0; --depth) {
            const uint8_t* earlier = data + node;
            size_t length = std::min(smallerLength, largerLength);
            while (length < limit && earlier[length] == current[length]) ++length;
            if (length > best) {
                best = length;
                matches[count++] = {uint32_t(length), uint32_t(at - size_t(node))};
            }
            if (length == limit) {
                // Equal as far as we look: the new node takes the old one's place.
                *smallerSlot = smaller[node];
                *largerSlot = larger[node];
                return count;
            }
            if (earlier[length] < current[length]) {
                *smallerSlot = node;
                smallerSlot = &larger[node];
                node = larger[node];
                smallerLength = length;
            } else {
                *largerSlot = node;
                largerSlot = &smaller[node];
                node = smaller[node];
                largerLength = length;
            }
        }
        *smallerSlot = -1;
        *largerSlot = -1;
        return count;
    }
};

// One way of reaching a position: its cost from the block start and the
// token that arrives there.
struct sPath {
    uint32_t cost = noCost;
    uint32_t lastDistance = 0;   // 0 before any long match
    uint32_t from = 0;           // block-relative start of the token
    uint32_t distance = 0;
    uint8_t fromSlot = 0;
    TokenKind kind = TokenKind::literal;
};

// The paths of every position of a block, cheapest first, one per last
// distance.
struct sPathTable {
    std::vector<sPath> paths;

    sPath* At(size_t position) { return &paths[position * pathsPerPosition]; }

    void Offer(size_t position, const sPath& path)
    {
        sPath* slots = At(position);
        int slot = pathsPerPosition - 1;
        for (int k = 0; k < pathsPerPosition; ++k) {
            if (slots[k].cost == noCost) {
                slot = k;
                break;
            }
            if (slots[k].lastDistance == path.lastDistance) {
                if (path.cost >= slots[k].cost) return;
                slot = k;
                break;
            }
        }
        if (path.cost >= slots[slot].cost && slots[slot].cost != noCost &&
            slots[slot].lastDistance != path.lastDistance)
            return;
        while (slot > 0 && slots[slot - 1].cost > path.cost) {
            slots[slot] = slots[slot - 1];
            --slot;
        }
        slots[slot] = path;
    }
};

struct sOneByte {
    TokenKind kind;
    uint32_t distance;
    uint32_t bits;
};

sOneByte OneByte(const uint8_t* data, size_t at)
{
    if (data[at] == 0) return {TokenKind::nearByte, 0, nearByteBits};
    for (uint32_t d = 1; d <= nearByteMaxDistance && d <= at; ++d)
        if (data[at - d] == data[at]) return {TokenKind::nearByte, d, nearByteBits};
    return {TokenKind::literal, 0, literalBits};
}

// The nearest distances up to 127 with 2 and with 3 equal bytes (0: none).
void ShortMatches(const uint8_t* data, size_t at, size_t left, uint32_t* two, uint32_t* three)
{
    *two = *three = 0;
    if (left < 2) return;
    const uint32_t most = uint32_t(std::min<size_t>(shortMatchMaxDistance, at));
    for (uint32_t d = 1; d <= most; ++d) {
        const uint8_t* a = data + at;
        const uint8_t* b = a - d;
        if (a[0] != b[0] || a[1] != b[1]) continue;
        if (!*two) *two = d;
        if (left >= 3 && a[2] == b[2]) {
            *three = d;
            return;
        }
    }
}

struct sPacker {
    const uint8_t* data;
    size_t size;
    sMatchFinder finder;
    sPathTable table;
    std::vector<sPackToken> tokens;   // of one block, in reverse
    sStreamWriter writer;
    sPackStats stats;
    uint32_t lastDistance = 0;
    sMatch matches[niceLength + 1];

    sPacker(const uint8_t* bytes, size_t count) : data(bytes), size(count), finder(bytes, count) {}

    void ParseBlock(size_t start, size_t end);
    void EmitBlock(size_t start, size_t end);
};

void sPacker::ParseBlock(size_t start, size_t end)
{
    const size_t span = end - start;
    table.paths.assign((span + 1) * pathsPerPosition, sPath());
    sPath first;
    first.cost = 0;
    first.lastDistance = lastDistance;
    table.At(0)[0] = first;

    size_t skipTo = start;
    for (size_t at = start; at < end; ++at) {
        int matchCount = finder.Find(at, matches);
        if (at < skipTo) continue;
        const size_t here = at - start;
        const sPath* paths = table.At(here);
        if (paths[0].cost == noCost) continue;
        const size_t left = end - at;

        auto offer = [&](size_t length, int slot, uint32_t bits, TokenKind kind, uint32_t distance,
                         uint32_t newLast) {
            sPath path;
            path.cost = paths[slot].cost + bits;
            path.lastDistance = newLast;
            path.from = uint32_t(here);
            path.fromSlot = uint8_t(slot);
            path.kind = kind;
            path.distance = distance;
            table.Offer(here + length, path);
        };

        // A match reaching the nice length is taken whole: the longest of
        // them, the cheapest way.
        uint32_t longest = matchCount ? matches[matchCount - 1].length : 0;
        uint32_t repeatLength[pathsPerPosition] = {};
        for (int k = 0; k < pathsPerPosition && paths[k].cost != noCost; ++k) {
            uint32_t last = paths[k].lastDistance;
            if (last && last <= at)
                repeatLength[k] = MatchLength(data, std::min<size_t>(left, niceLength), at, last);
        }
        bool anyNice = longest >= niceLength;
        for (uint32_t length : repeatLength) anyNice = anyNice || length >= niceLength;
        if (anyNice) {
            size_t best = 0;
            uint32_t bestCost = noCost;
            int bestSlot = 0;
            TokenKind bestKind = TokenKind::longMatch;
            uint32_t bestDistance = 0;
            auto weigh = [&](uint32_t distance, int slot, TokenKind kind) {
                uint32_t length = MatchLength(data, left, at, distance);
                if (length < 2) return;
                uint32_t bits = kind == TokenKind::repeat ? RepeatBits(length) : LongMatchBits(distance, length);
                uint32_t cost = paths[slot].cost + bits;
                if (length > best || (length == best && cost < bestCost))
                    best = length, bestCost = cost, bestSlot = slot, bestKind = kind, bestDistance = distance;
            };
            if (longest >= niceLength) weigh(matches[matchCount - 1].distance, 0, TokenKind::longMatch);
            for (int k = 0; k < pathsPerPosition; ++k)
                if (repeatLength[k] >= niceLength) weigh(paths[k].lastDistance, k, TokenKind::repeat);
            uint32_t bits = bestCost - paths[bestSlot].cost;
            offer(best, bestSlot, bits, bestKind, bestDistance, bestDistance);
            skipTo = at + best;
            continue;
        }

        const sOneByte one = OneByte(data, at);
        uint32_t two, three;
        ShortMatches(data, at, left, &two, &three);
        for (int k = 0; k < pathsPerPosition && paths[k].cost != noCost; ++k) {
            uint32_t last = paths[k].lastDistance;
            offer(1, k, one.bits, one.kind, one.distance, last);
            if (two) offer(2, k, shortMatchBits, TokenKind::shortMatch, two, last);
            if (three) offer(3, k, shortMatchBits, TokenKind::shortMatch, three, last);
            for (uint32_t length = 2; length <= repeatLength[k]; ++length)
                offer(length, k, RepeatBits(length), TokenKind::repeat, last, last);
        }

        // New distances only from the cheapest path: a new distance replaces
        // the last one, so no other path can arrive cheaper.
        uint32_t shorter = 1;
        for (int m = 0; m < matchCount; ++m) {
            const uint32_t distance = matches[m].distance;
            const uint32_t most = uint32_t(std::min<size_t>(matches[m].length, left));
            for (uint32_t length = std::max(shorter + 1, LongMatchMinLength(distance)); length <= most; ++length)
                offer(length, 0, LongMatchBits(distance, length), TokenKind::longMatch, distance, distance);
            shorter = std::max(shorter, most);
        }
    }
}

void sPacker::EmitBlock(size_t start, size_t end)
{
    tokens.clear();
    size_t here = end - start;
    int slot = 0;
    lastDistance = table.At(here)[0].lastDistance;
    while (here > 0) {
        const sPath& path = table.At(here)[slot];
        tokens.push_back({path.kind, uint32_t(here - path.from), path.distance});
        here = path.from;
        slot = path.fromSlot;
    }
    size_t at = start;
    for (auto token = tokens.rbegin(); token != tokens.rend(); ++token) {
        writer.Token(*token, data, at);
        at += token->length;
        switch (token->kind) {
        case TokenKind::literal: ++stats.literals; break;
        case TokenKind::nearByte: ++stats.nearBytes; break;
        case TokenKind::shortMatch: ++stats.shortMatches; break;
        case TokenKind::longMatch: ++stats.longMatches; break;
        case TokenKind::repeat: ++stats.repeats; break;
        }
    }
}

} // namespace

std::vector<uint8_t> VD_Pack(std::span<const uint8_t> input, const sPackOptions& options)
{
    sPacker packer(input.data(), input.size());
    for (size_t start = 0; start < input.size(); start += blockSize) {
        size_t end = std::min(input.size(), start + blockSize);
        packer.ParseBlock(start, end);
        packer.EmitBlock(start, end);
        if (options.progress) options.progress(end, input.size(), options.context);
    }
    packer.writer.End();
    if (options.stats) *options.stats = packer.stats;
    return std::move(packer.writer.out);
}
