#include "files/pack.h"

#include <algorithm>
#include <array>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>

#include "files/pack_tokens.h"

namespace {

// Matches at least this long are taken whole without weighing shorter ones,
// which keeps long runs linear.
constexpr uint32_t niceLength = 256;
// Nodes visited per position in the match finder's tree.
constexpr int treeDepth = 64;
// Bytes parsed together; the parse restarts at each block end with the last
// distance carried over.
constexpr size_t blockSize = size_t(1) << 16;
// The match finder looks back over the whole of an entry below 1 MiB; over
// a share of a larger one, up to 3 MiB. Its tree takes 8 bytes a position
// of its window, so memory grows by under 2.5 bytes a byte of a large
// entry, and time per byte stops growing with the entry at 10 MiB, while
// the far matches of a long text stay in reach.
constexpr size_t fullWindow = size_t(1) << 20;
constexpr double windowShare = 0.3;
constexpr size_t largestWindow = size_t(3) << 20;

// A long match of 2 bytes saves at most 4 bits over two literals, while the
// unpacker spends on a long match several times what a literal costs it:
// in sound, music and pictures, where such matches are common, leaving them
// out unpacks an entry 1.5 to 1.9 times as fast for under 1 % of its size.
constexpr uint32_t shortestLongMatch = 3;

constexpr uint32_t noCost = UINT32_MAX;
constexpr int32_t none = -1;

struct sMatch {
    uint32_t length;
    uint32_t distance;
};

[[gnu::always_inline]] inline uint32_t MatchLength(const uint8_t* data, size_t limit, size_t at, size_t distance)
{
    const uint8_t* a = data + at;
    const uint8_t* b = a - distance;
    size_t length = 0;
    while (length + 8 <= limit) {
        uint64_t x, y;
        std::memcpy(&x, a + length, 8);
        std::memcpy(&y, b + length, 8);
        if (x != y) return uint32_t(length + size_t(__builtin_ctzll(x ^ y) >> 3));
        length += 8;
    }
    while (length < limit && a[length] == b[length]) ++length;
    return uint32_t(length);
}

size_t WindowFor(size_t size)
{
    if (size < fullWindow) return std::max<size_t>(size, 1);
    return std::min(largestWindow, size_t(windowShare * double(size)));
}

// The match finder's trees are keyed by a position's first 10 bytes, so
// each holds few positions and a descent is short; the nearest earlier
// positions sharing 3, 4, 6 and 8 bytes come from head tables, one load
// each, and the nearest sharing 2 from the pair finder. A head table has an
// entry for every `share` positions of the window up to its largest size:
// few three-byte strings recur, while a lost longer head costs size.
constexpr size_t treeKeyBytes = 10;
struct sHeadTable {
    size_t length;
    size_t share;
    int mostBits;
};
constexpr sHeadTable headTables[] = {{3, 16, 15}, {4, 4, 17}, {6, 2, 18}, {8, 2, 18}};
// A tree root for every 16 positions of the window: more roots shorten the
// descents little and cost memory.
constexpr size_t rootShare = 16;
constexpr int rootMostBits = 20;
constexpr size_t headCount = std::size(headTables);
// How many positions ahead the finder asks for the tables it will read: the
// roots and heads, then the first node of the descent.
constexpr size_t tablesAhead = 24;
constexpr size_t firstNodeAhead = 8;

// The first `bytes` (at most 8) bytes at `at` as a number; `at + bytes`
// within `size`.
uint64_t KeyOf(const uint8_t* data, size_t size, size_t at, size_t bytes)
{
    uint64_t value = 0;
    if (at + 8 <= size) std::memcpy(&value, data + at, 8);
    else std::memcpy(&value, data + at, size - at);
    return bytes == 8 ? value : value & ((uint64_t(1) << (8 * bytes)) - 1);
}

uint32_t HashBits(uint64_t key, int bits) { return uint32_t((key * 0x9E3779B97F4A7C15ull) >> (64 - bits)); }

// Table sizes grow with the window, from 1 K entries to `most` bits, a
// table entry for every `share` positions.
int TableBitsFor(size_t window, size_t share, int most)
{
    int bits = 10;
    while (bits < most && (size_t(1) << bits) * share < window) ++bits;
    return bits;
}

// Binary trees of the positions of a window behind the current one, one per
// hash of their first 10 bytes, ordered by the bytes that follow. Searching
// and inserting are one descent. The matches come out with growing lengths
// and, for each, the nearest position seen at that length: first those of
// the heads, then those of the tree. A position's two children sit side by
// side, in a ring of slots a little longer than the window.
//
// The trees fall into `treeCount` sets by their root, and the heads with
// the pair finder make one more part: each part reads and writes only what
// is its own, so each can run on a thread of its own, in order over the
// positions, up to `ringLag` positions ahead of another.
constexpr size_t treeCount = 2;
constexpr size_t chunkPositions = 8192;   // handed on together
constexpr size_t chunkRing = 3;           // chunks the parts may be apart
constexpr size_t ringLag = chunkRing * chunkPositions;

struct sMatchFinder {
    const uint8_t* data;
    size_t size;
    size_t window;
    size_t sets;    // of trees: one, or `treeCount` when the parts run on threads
    size_t slots;   // of the ring: a slot is reused only when no part still looks at it
    int rootBits;
    int headBits[headCount];
    size_t headStart[headCount + 1];   // of each head table in `heads`
    std::vector<int32_t> roots;
    std::vector<int32_t> heads;      // the last position per hash, a table per head length
    std::vector<int32_t> children;   // smaller, larger per ring slot

    sMatchFinder(const uint8_t* bytes, size_t count, bool threaded)
        : data(bytes), size(count), window(WindowFor(count)), sets(threaded ? treeCount : 1),
          slots(window + (threaded ? ringLag : 0)),
          rootBits(TableBitsFor(window, rootShare, rootMostBits)), roots(size_t(1) << rootBits, none),
          children(2 * slots)
    {
        headStart[0] = 0;
        for (size_t h = 0; h < headCount; ++h) {
            headBits[h] = TableBitsFor(window, headTables[h].share, headTables[h].mostBits);
            headStart[h + 1] = headStart[h] + (size_t(1) << headBits[h]);
        }
        heads.assign(headStart[headCount], none);
    }

    // The ring slot of a position `distance` before the one in slot `from`.
    size_t SlotBefore(size_t from, size_t distance) const
    {
        return from >= distance ? from - distance : from + slots - distance;
    }

    // The tree of position `at`, which has the key's bytes after it.
    size_t RootIndex(size_t at) const
    {
        static_assert(treeKeyBytes > 8 && treeKeyBytes <= 16);
        const uint64_t rest = KeyOf(data, size, at + 8, treeKeyBytes - 8);
        return HashBits(KeyOf(data, size, at, 8) ^ (rest * 0xC2B2AE3D27D4EB4Full), rootBits);
    }
    // A set holds a run of roots, so that no two threads write one cache line.
    size_t TreeSet(size_t rootIndex) const { return (rootIndex * sets) >> rootBits; }
    bool HasTree(size_t at) const { return at + treeKeyBytes <= size; }
    size_t TreeSetOf(size_t at) const { return TreeSet(RootIndex(at)); }

    int32_t* Head(size_t h, size_t at)
    {
        return &heads[headStart[h] + HashBits(KeyOf(data, size, at, headTables[h].length), headBits[h])];
    }

    // Asks for what the next step down from a node may read: the child's
    // bytes at the length compared so far and its two children. A large
    // entry's tree and window do not fit the caches, and the step after
    // this one is known only once its comparison is made.
    void PrefetchChild(int32_t child, size_t at, size_t slot, size_t length) const
    {
        if (child == none) return;
        const size_t distance = at - size_t(child);
        __builtin_prefetch(data + size_t(child) + length);
        // A child beyond the window is never stepped to; any slot will do.
        __builtin_prefetch(&children[2 * SlotBefore(slot, distance < window ? distance : 0)]);
    }

    // Writes the match at `earlier` when it is longer than the best so far.
    void OfferHead(int32_t earlier, size_t at, size_t limit, size_t& best, sMatch* matches, int& count) const
    {
        if (earlier == none) return;
        const size_t distance = at - size_t(earlier);
        const size_t length = MatchLength(data, limit, at, distance);
        if (length > best) {
            best = length;
            matches[count++] = {uint32_t(length), uint32_t(distance)};
        }
    }

    // Inserts position `at` in the head tables and returns how many matches
    // it wrote. `samePair` is the nearest earlier position with the same
    // two bytes.
    int FindHeads(size_t at, int32_t samePair, sMatch* matches)
    {
        if (at + 2 > size) return 0;
        // The tables of a position a little ahead, so that they have
        // arrived when its turn comes.
        if (at + tablesAhead + 8 <= size)
            for (size_t h = 0; h < headCount; ++h) __builtin_prefetch(Head(h, at + tablesAhead));
        const size_t limit = std::min<size_t>(niceLength, size - at);
        size_t best = 1;
        int count = 0;
        OfferHead(samePair, at, limit, best, matches, count);
        for (size_t h = 0; h < headCount && at + headTables[h].length <= size; ++h) {
            int32_t* head = Head(h, at);
            OfferHead(*head, at, limit, best, matches, count);
            *head = int32_t(at);
        }
        return count;
    }

    // The root and first node of the set's positions a little ahead. A root
    // read early may be replaced before then; the prefetch is then wasted,
    // nothing more.
    void PrefetchTreeAhead(size_t at, size_t slot, size_t set)
    {
        if (at + tablesAhead + treeKeyBytes > size) return;
        const size_t ahead = RootIndex(at + tablesAhead);
        if (TreeSet(ahead) == set) __builtin_prefetch(&roots[ahead]);
        const size_t near = RootIndex(at + firstNodeAhead);
        if (TreeSet(near) != set) return;
        const int32_t first = roots[near];
        if (first != none && at + firstNodeAhead - size_t(first) < window) {
            __builtin_prefetch(data + first);
            __builtin_prefetch(&children[2 * SlotBefore(slot, at - size_t(first))]);
        }
    }

    // Inserts position `at`, in ring slot `slot`, in the tree of `rootIndex`
    // and returns how many matches it wrote: each one longer than those
    // before it, from `best` + 1 bytes on.
    int FindInTree(size_t at, size_t slot, size_t rootIndex, size_t best, sMatch* matches)
    {
        PrefetchTreeAhead(at, slot, TreeSet(rootIndex));
        const size_t limit = std::min<size_t>(niceLength, size - at);
        const uint8_t* current = data + at;
        int count = 0;
        int32_t* root = &roots[rootIndex];
        int32_t node = *root;
        *root = int32_t(at);
        int32_t* own = &children[2 * slot];
        int32_t* smallerSlot = own;
        int32_t* largerSlot = own + 1;
        size_t smallerLength = 0, largerLength = 0;   // keys of one tree may differ anywhere
        for (int depth = treeDepth; node != none && depth > 0; --depth) {
            const size_t distance = at - size_t(node);
            if (distance >= window) break;
            const uint8_t* earlier = data + node;
            int32_t* nodeChildren = &children[2 * SlotBefore(slot, distance)];
            size_t length = std::min(smallerLength, largerLength);
            PrefetchChild(nodeChildren[0], at, slot, length);
            PrefetchChild(nodeChildren[1], at, slot, length);
            if (length < limit && earlier[length] == current[length])
                length += MatchLength(data, limit - length, at + length, distance);
            if (length > best) {
                best = length;
                matches[count++] = {uint32_t(length), uint32_t(distance)};
            }
            if (length == limit) {
                // Equal as far as we look: the new node takes the old one's place.
                *smallerSlot = nodeChildren[0];
                *largerSlot = nodeChildren[1];
                return count;
            }
            if (earlier[length] < current[length]) {
                *smallerSlot = node;
                smallerSlot = nodeChildren + 1;
                node = nodeChildren[1];
                smallerLength = length;
            } else {
                *largerSlot = node;
                largerSlot = nodeChildren;
                node = nodeChildren[0];
                largerLength = length;
            }
        }
        *smallerSlot = none;
        *largerSlot = none;
        return count;
    }
};

// The cheapest way found to reach a position from the block start, and the
// token that arrives there.
struct sPath {
    uint32_t cost = noCost;
    uint32_t lastDistance = 0;   // 0 before any long match
    uint32_t from = 0;           // block-relative start of the token
    uint32_t distance = 0;
    TokenKind kind = TokenKind::literal;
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

// The nearest earlier positions with the same two bytes, for the short
// matches: the last position of each pair, and for each position of a ring
// of 128 the one before it with its pair.
struct sPairFinder {
    std::vector<int32_t> last = std::vector<int32_t>(65536, none);
    int32_t previous[shortMatchMaxDistance + 1];

    // Inserts `at` (which has a byte after it) and gives the nearest
    // distances up to 127 with 2 and with 3 equal bytes (0: none) that fit
    // in the `left` bytes of the block. Returns the nearest earlier position
    // with the same two bytes at any distance.
    int32_t Find(const uint8_t* data, size_t at, size_t left, uint32_t* two, uint32_t* three)
    {
        *two = *three = 0;
        int32_t& head = last[data[at] | data[at + 1] << 8];
        const int32_t nearest = head;
        int32_t earlier = nearest;
        previous[at % (shortMatchMaxDistance + 1)] = earlier;
        head = int32_t(at);
        if (left < 2) return nearest;
        while (earlier != none && at - size_t(earlier) <= shortMatchMaxDistance) {
            const uint32_t distance = uint32_t(at - size_t(earlier));
            if (!*two) *two = distance;
            if (left < 3) return nearest;
            if (data[earlier + 2] == data[at + 2]) {
                *three = distance;
                return nearest;
            }
            earlier = previous[size_t(earlier) % (shortMatchMaxDistance + 1)];
        }
        return nearest;
    }
};

// What a position of the parse offered, for the next one's: its cost, its
// repeat, and its long matches as offered (growing lengths, each with the
// farthest distance among it and the ones before it).
struct sOffered {
    size_t at = SIZE_MAX;
    uint32_t cost = 0;
    uint32_t last = 0;
    uint32_t repeatLength = 0;
    int count = 0;
    uint32_t lengths[niceLength + 1];
    uint32_t reach[niceLength + 1];

    void Add(uint32_t length, uint32_t distance)
    {
        reach[count] = count ? std::max(reach[count - 1], distance) : distance;
        lengths[count++] = length;
    }
};

// Offers those of the lengths from `least` to `most` at `distance` after
// which one more byte costs 2 bits more.
template <typename Offer>
void OfferSteps(uint32_t least, uint32_t most, uint32_t distance, Offer& offer)
{
    const uint32_t stored = distance <= 127 ? 2 : 0;   // a near match's length is stored less 2
    for (uint32_t power = 2; power - 1 + stored <= most; power *= 2) {
        const uint32_t length = power - 1 + stored;
        if (length >= least) offer(length, LongMatchBits(distance, length), TokenKind::longMatch, distance, distance);
    }
}

// What the heads and the pair finder give the parse for one position: the
// nearest short matches of 2 and 3 bytes (0: none), and where its head
// matches end in the chunk's list.
struct sHeadsFound {
    uint32_t matchesEnd;
    uint8_t two, three;
};

// What each part of the finders wrote for a chunk of positions: a part
// writes only its own fields.
struct sTreeFound {
    std::vector<uint32_t> matchesEnd;   // one per position of the set
    std::vector<sMatch> matches;
};
struct sFinderChunk {
    std::vector<sHeadsFound> heads;   // one per position
    std::vector<sMatch> headMatches;
    std::array<sTreeFound, treeCount> trees;
};

// The matches of one position as the parse sees them.
struct sFoundAt {
    uint32_t two, three;
    const sMatch* matches;
    int count;
};

// Entries this large have their matches found on threads of their own, the
// heads on one and each set of trees on another, while the parse runs
// behind them: the parse then waits for the slowest part alone. The output
// is the same either way.
constexpr size_t threadedMinSize = size_t(256) << 10;
constexpr size_t partCount = 1 + treeCount;

// The finders' results position by position, from a ring of chunks that
// the parts fill ahead of the parse on their threads, or in turn on this one.
class sFoundStream {
public:
    sFoundStream(const uint8_t* bytes, size_t count, bool threaded)
        : chunkCount((count + chunkPositions - 1) / chunkPositions),
          finder(bytes, count, threaded && ThreadsToBeHad())
    {
        if (finder.sets > 1) StartParts();
    }
    ~sFoundStream() { StopParts(); }
    sFoundStream(const sFoundStream&) = delete;
    sFoundStream& operator=(const sFoundStream&) = delete;

    // The next position's matches: the heads', then the tree's longer ones.
    // They stay valid until the next call.
    sFoundAt Next()
    {
        if (!chunk || index == chunkEnd - chunkStart) NextChunk();
        const size_t at = chunkStart + index;
        const sHeadsFound& heads = chunk->heads[index];
        const uint32_t headsBegin = index ? chunk->heads[index - 1].matchesEnd : 0;
        ++index;
        if (threads.empty())
            return {heads.two, heads.three, chunk->headMatches.data() + headsBegin, int(heads.matchesEnd - headsBegin)};
        int count = 0;
        uint32_t best = 1;
        for (uint32_t m = headsBegin; m < heads.matchesEnd; ++m) {
            merged[count++] = chunk->headMatches[m];
            best = merged[count - 1].length;
        }
        if (finder.HasTree(at)) {
            const size_t set = finder.TreeSetOf(at);
            const sTreeFound& tree = chunk->trees[set];
            const size_t position = treeIndex[set]++;
            const uint32_t treeBegin = position ? tree.matchesEnd[position - 1] : 0;
            for (uint32_t m = treeBegin; m < tree.matchesEnd[position]; ++m)
                if (tree.matches[m].length > best) {
                    merged[count++] = tree.matches[m];
                    best = tree.matches[m].length;
                }
        }
        return {heads.two, heads.three, merged, count};
    }

private:
    static bool ThreadsToBeHad()
    {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        return false;
#else
        return std::thread::hardware_concurrency() != 1;
#endif
    }

    void NextChunk()
    {
        index = 0;
        treeIndex.fill(0);
        const size_t number = taken++;
        chunkStart = number * chunkPositions;
        chunkEnd = std::min(finder.size, chunkStart + chunkPositions);
        if (threads.empty()) {
            FillHeads(ring[0], number, true);
            chunk = &ring[0];
            return;
        }
        std::unique_lock<std::mutex> lock(mutex);
        if (chunk) ++released;
        changed.notify_all();
        changed.wait(lock, [&] { return failure || *std::min_element(done.begin(), done.end()) > number; });
        if (failure) std::rethrow_exception(failure);
        chunk = &ring[number % chunkRing];
    }

    // The short matches and the head matches of `at`, then with `withTree`
    // the tree's longer ones, all in the chunk's head list.
    void FindHeadsAt(sFinderChunk& target, size_t at, bool withTree)
    {
        sMatch found[niceLength + 1];
        // Short matches stay inside the parse's block.
        const size_t blockEnd = std::min(finder.size, (at / blockSize + 1) * blockSize);
        uint32_t two = 0, three = 0;
        int32_t samePair = none;
        if (at + 2 <= finder.size) samePair = pairs.Find(finder.data, at, blockEnd - at, &two, &three);
        int count = finder.FindHeads(at, samePair, found);
        if (withTree && finder.HasTree(at))
            count += finder.FindInTree(at, at % finder.slots, finder.RootIndex(at), count ? found[count - 1].length : 1,
                                       found + count);
        target.headMatches.insert(target.headMatches.end(), found, found + count);
        target.heads.push_back({uint32_t(target.headMatches.size()), uint8_t(two), uint8_t(three)});
    }

    // The heads' part of the chunk with the given number, and with
    // `withTree` (on one thread) the trees' too, position by position.
    void FillHeads(sFinderChunk& target, size_t number, bool withTree)
    {
        const size_t start = number * chunkPositions;
        const size_t end = std::min(finder.size, start + chunkPositions);
        target.heads.clear();
        target.headMatches.clear();
        for (size_t at = start; at < end; ++at) FindHeadsAt(target, at, withTree);
    }

    // Fills a part's fields of the chunk with the given number.
    void FillPart(sFinderChunk& target, size_t number, size_t part)
    {
        if (part == 0) {
            FillHeads(target, number, false);
            return;
        }
        const size_t start = number * chunkPositions;
        const size_t end = std::min(finder.size, start + chunkPositions);
        sMatch found[niceLength + 1];
        const size_t set = part - 1;
        sTreeFound& tree = target.trees[set];
        tree.matchesEnd.clear();
        tree.matches.clear();
        size_t slot = start % finder.slots;
        for (size_t at = start; at < end && finder.HasTree(at); ++at, slot = slot + 1 == finder.slots ? 0 : slot + 1) {
            const size_t rootIndex = finder.RootIndex(at);
            if (finder.TreeSet(rootIndex) != set) continue;
            const int count = finder.FindInTree(at, slot, rootIndex, 1, found);
            tree.matches.insert(tree.matches.end(), found, found + count);
            tree.matchesEnd.push_back(uint32_t(tree.matches.size()));
        }
    }

    void StartParts()
    {
        try {
            for (size_t part = 0; part < partCount; ++part)
                threads.emplace_back([this, part] { RunPart(part); });
        } catch (const std::system_error&) {
            // Not enough threads to be had: the parts that started have
            // touched nothing yet, and all run on this thread instead.
            StopParts();
            return;
        }
        std::lock_guard<std::mutex> lock(mutex);
        started = true;
        changed.notify_all();
    }

    void StopParts()
    {
        if (threads.empty()) return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        for (std::thread& thread : threads) thread.join();
        threads.clear();
    }

    // On a part's thread: fills the part of each chunk in turn, once the
    // parse has given back the chunk that was in its place in the ring.
    void RunPart(size_t part)
    {
        try {
            for (size_t number = 0; number < chunkCount; ++number) {
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    changed.wait(lock, [&] { return stopping || (started && number < released + chunkRing); });
                    if (stopping) return;
                }
                FillPart(ring[number % chunkRing], number, part);
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    done[part] = number + 1;
                }
                changed.notify_all();
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex);
            failure = std::current_exception();
            changed.notify_all();
        }
    }

    size_t chunkCount;
    // Its tree sets say whether threads were asked for and to be had;
    // `threads`, whether they started.
    sMatchFinder finder;
    sPairFinder pairs;
    std::array<sFinderChunk, chunkRing> ring;
    // The parse's place: the chunk it reads, its positions, the next of them
    // and of each tree set's.
    const sFinderChunk* chunk = nullptr;
    size_t chunkStart = 0, chunkEnd = 0, index = 0, taken = 0;
    std::array<size_t, treeCount> treeIndex{};
    sMatch merged[niceLength + 1];

    std::vector<std::thread> threads;
    std::mutex mutex;
    std::condition_variable changed;
    std::array<size_t, partCount> done{};   // chunks each part has filled
    size_t released = 0;                      // chunks the parse has given back
    bool started = false, stopping = false;
    std::exception_ptr failure;
};

struct sPacker {
    const uint8_t* data;
    size_t size;
    sFoundStream stream;
    std::vector<sPath> paths;
    std::vector<sPackToken> tokens;   // of one block, in reverse
    sStreamWriter writer;
    sPackStats stats;
    uint32_t lastDistance = 0;

    sPacker(const uint8_t* bytes, size_t count, bool threaded)
        : data(bytes), size(count), stream(bytes, count, threaded)
    {
        writer.out.reserve(std::min(count, blockSize) + 64);
        paths.resize(std::min(count, blockSize) + 1);
    }

    // Room for the whole stream as the blocks so far foretell it, and an
    // eighth more: grown once or twice, not doubled as it fills, it holds
    // under half the memory a doubling buffer would at the end.
    void ReserveOutput(size_t done)
    {
        const size_t expected = size_t(double(writer.out.size()) * double(size) / double(done)) + 64;
        if (writer.out.capacity() < expected) writer.out.reserve(expected + expected / 8);
    }

    void ParseBlock(size_t start, size_t end);
    void EmitBlock(size_t start, size_t end);
};

void sPacker::ParseBlock(size_t start, size_t end)
{
    const size_t span = end - start;
    std::fill(paths.begin(), paths.begin() + ptrdiff_t(span + 1), sPath());
    paths[0].cost = 0;
    paths[0].lastDistance = lastDistance;

    size_t skipTo = start;
    sOffered offeredBy[2];   // by the position before, when it offered every length, and by this one
    int previousIndex = 0;
    for (size_t at = start; at < end; ++at) {
        const size_t left = end - at;
        const sFoundAt found = stream.Next();
        const uint32_t two = found.two, three = found.three;
        const sMatch* const matches = found.matches;
        const int matchCount = found.count;
        if (at < skipTo) continue;
        const size_t here = at - start;
        const sPath path = paths[here];
        if (path.cost == noCost) continue;

        auto offer = [&](size_t length, uint32_t bits, TokenKind kind, uint32_t distance, uint32_t newLast) {
            sPath& there = paths[here + length];
            const uint32_t cost = path.cost + bits;
            if (cost >= there.cost) return;
            there.cost = cost;
            there.lastDistance = newLast;
            there.from = uint32_t(here);
            there.kind = kind;
            there.distance = distance;
        };

        const uint32_t last = path.lastDistance;
        const uint32_t longest = matchCount ? matches[matchCount - 1].length : 0;
        const uint32_t repeatLength =
            last && last <= at ? MatchLength(data, std::min<size_t>(left, niceLength), at, last) : 0;
        // A match reaching the nice length is taken whole: the longest of
        // them, the cheapest way.
        if (longest >= niceLength || repeatLength >= niceLength) {
            const uint32_t distance = matchCount ? matches[matchCount - 1].distance : 0;
            const uint32_t matchLength = longest >= niceLength ? MatchLength(data, left, at, distance) : 0;
            const uint32_t repeatWhole = repeatLength >= niceLength ? MatchLength(data, left, at, last) : 0;
            if (repeatWhole >= matchLength) {
                offer(repeatWhole, RepeatBits(repeatWhole), TokenKind::repeat, last, last);
                skipTo = at + repeatWhole;
            } else {
                offer(matchLength, LongMatchBits(distance, matchLength), TokenKind::longMatch, distance, distance);
                skipTo = at + matchLength;
            }
            continue;
        }

        const sOneByte one = OneByte(data, at);
        offer(1, one.bits, one.kind, one.distance, last);
        if (two) offer(2, shortMatchBits, TokenKind::shortMatch, two, last);
        if (three) offer(3, shortMatchBits, TokenKind::shortMatch, three, last);
        // Inside a match most offers are beaten before they are made: the
        // position before offered each length one longer, from a distance
        // no larger, and one more byte costs at most 2 bits. Only where the
        // price steps by more than the cost between the two positions can an
        // offer from here still win, so only those lengths are offered (the
        // parse comes out the same).
        const sOffered& previous = offeredBy[previousIndex];   // when it is the position before
        sOffered& offered = offeredBy[1 - previousIndex];
        const bool follows = previous.at + 1 == at && path.cost >= previous.cost;
        const uint32_t costStep = follows ? path.cost - previous.cost : 0;
        offered.at = at;
        offered.cost = path.cost;
        offered.last = last;
        offered.repeatLength = repeatLength;
        offered.count = 0;
        if (follows && previous.last == last && previous.repeatLength > repeatLength) {
            if (costStep < 2)
                for (uint32_t length = 1; length <= repeatLength; length = 2 * length + 1)
                    if (length >= 2) offer(length, RepeatBits(length), TokenKind::repeat, last, last);
        } else {
            for (uint32_t length = 2; length <= repeatLength; ++length)
                offer(length, RepeatBits(length), TokenKind::repeat, last, last);
        }

        uint32_t shorter = 1;
        int below = 0;   // the first match of the position before longer than the current one
        for (int m = 0; m < matchCount; ++m) {
            const uint32_t distance = matches[m].distance;
            const uint32_t most = uint32_t(std::min<size_t>(matches[m].length, left));
            offered.Add(most, distance);
            const uint32_t least = std::max({shorter + 1, LongMatchMinLength(distance), shortestLongMatch});
            shorter = std::max(shorter, most);
            if (follows) {
                while (below < previous.count && previous.lengths[below] <= most) ++below;
                if (below < previous.count && previous.reach[below] <= distance) {
                    if (costStep < 2) OfferSteps(least, most, distance, offer);
                    continue;
                }
            }
            for (uint32_t length = least; length <= most; ++length)
                offer(length, LongMatchBits(distance, length), TokenKind::longMatch, distance, distance);
        }
        previousIndex = 1 - previousIndex;
    }
}

void sPacker::EmitBlock(size_t start, size_t end)
{
    tokens.clear();
    size_t here = end - start;
    lastDistance = paths[here].lastDistance;
    while (here > 0) {
        const sPath& path = paths[here];
        tokens.push_back({path.kind, uint32_t(here - path.from), path.distance});
        here = path.from;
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
    sPacker packer(input.data(), input.size(), options.threads && input.size() >= threadedMinSize);
    for (size_t start = 0; start < input.size(); start += blockSize) {
        size_t end = std::min(input.size(), start + blockSize);
        packer.ParseBlock(start, end);
        packer.EmitBlock(start, end);
        packer.ReserveOutput(end);
        if (options.progress) options.progress(end, input.size(), options.context);
    }
    packer.writer.End();
    if (options.stats) *options.stats = packer.stats;
    return std::move(packer.writer.out);
}
