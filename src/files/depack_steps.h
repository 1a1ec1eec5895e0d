// The table of the unpacker's fast path: for each state of its bit reader,
// what one step of tokens does (the literals and near bytes it writes, the
// data bytes it takes, the next state), made at compile time.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace depack_steps {

// The fast path decodes a step of tokens at a time from a table indexed by
// the reader's state, so telling literals from near bytes costs no branch:
// in sound and pictures they follow each other almost at random, and a
// branch per token would mispredict on every other one. A step ends at a
// short match (rare enough to branch on) or before a long match.
//
// A state is one of
//   below 256:  the low byte of the bit reader's tag (depack.cpp), unread
//               bits above a marker;
//   256 + tag:  a tag byte just read, none of its bits taken;
//   512 + 256 * prefix + tag: a tag byte just read, after the first bits of
//               a token that began in the tag byte before (`tokenPrefixes`).
constexpr uint32_t freshTagState = 256;
constexpr uint32_t carriedTagState = 512;

struct sTokenPrefix {
    uint8_t bits;
    uint8_t value;
};

// Every way a token's tag bits can be cut by the end of a tag byte: "1",
// "11", then a near byte's "111" and up to three of its distance bits.
constexpr sTokenPrefix tokenPrefixes[] = {
    {1, 1}, {2, 3}, {3, 7}, {4, 14}, {4, 15}, {5, 28}, {5, 29}, {5, 30}, {5, 31},
    {6, 56}, {6, 57}, {6, 58}, {6, 59}, {6, 60}, {6, 61}, {6, 62}, {6, 63},
};
constexpr size_t prefixCount = sizeof tokenPrefixes / sizeof tokenPrefixes[0];
constexpr size_t stateCount = carriedTagState + 256 * prefixCount;

// The reader's tag with `count` unread bits `value`.
constexpr uint8_t ReaderTag(int count, uint32_t value)
{
    return uint8_t(((2 * value + 1) << (7 - count)) & 0xFF);
}

// What one table step does. The one-byte tokens are written as up to three
// runs of literals with a near byte between them, each run an 8-byte copy
// that may run past its end: the next writes overwrite what is too much.
struct sStep {
    uint8_t length;          // bytes the literals and near bytes write
    uint8_t literals;        // data bytes they take; a short match's byte follows
    uint8_t nearAt[2];       // where the near bytes go (past the step when absent)
    int8_t nearFrom[2];      // where they come from: before the step's output,
                             // or a literal of this step (`nearFromInput`)
    uint8_t nearFromInput;   // bit i: near byte i repeats one of the literals
    uint8_t nearKeep[2];     // 0 for a zero byte
    uint8_t shortMask;       // 0xFF when a short match ends the step
    uint8_t tagAt;           // data bytes before the next tag byte
    uint8_t tagMask;         // 0xFF when the step reads the next tag byte
    int8_t inputStep;        // input bytes the step takes
    uint8_t longMatch;       // a long match starts at `next`, in reader's form
    uint16_t next;           // the next state, before the tag byte is added
};

constexpr sStep MakeStep(uint32_t state)
{
    sStep step{};
    // The bits to decode: a carried token start, then the tag's unread bits.
    uint8_t bits[16]{};
    int carried = 0, tagBits, total = 0;
    uint32_t tagValue;
    bool tagJustRead = state >= freshTagState;
    if (state < freshTagState) {
        if (state == 0) return step;   // no reader tag looks like this
        tagBits = 7 - std::countr_zero(state);
        tagValue = state >> (8 - tagBits);
    } else {
        tagBits = 8;
        tagValue = state & 0xFF;
        if (state >= carriedTagState) {
            const sTokenPrefix prefix = tokenPrefixes[(state - carriedTagState) >> 8];
            carried = prefix.bits;
            for (int i = carried - 1; i >= 0; --i) bits[total++] = (prefix.value >> i) & 1;
        }
    }
    for (int i = tagBits - 1; i >= 0; --i) bits[total++] = (tagValue >> i) & 1;

    // Where each byte of the step comes from: a literal (>= 0), a byte
    // before the step (< 0, as an offset), or a zero.
    enum Kind { fromLiteral, fromBefore, zero };
    Kind kinds[8]{};
    int values[8]{};
    int nears = 0;
    auto refill = [&](int prefix, int dataBytes) {
        step.next = uint16_t(prefix < 0 ? freshTagState : carriedTagState + 256 * uint32_t(prefix));
        step.tagMask = 0xFF;
        step.tagAt = uint8_t(dataBytes);
        step.inputStep = int8_t(dataBytes + 1);
    };
    // The bits from `from` on, when they are the start of a token, go on
    // with the next tag byte, read after `dataBytes` data bytes.
    auto carry = [&](int from, int dataBytes) {
        uint32_t value = 0;
        for (int i = from; i < total; ++i) value = 2 * value + bits[i];
        for (size_t p = 0; p < prefixCount; ++p)
            if (tokenPrefixes[p].bits == total - from && tokenPrefixes[p].value == value) {
                refill(int(p), dataBytes);
                return true;
            }
        return false;
    };
    int at = 0;
    for (;;) {
        if (at == total) { refill(-1, step.literals); break; }
        if (bits[at] == 0) {
            kinds[step.length] = fromLiteral;
            values[step.length++] = step.literals++;
            ++at;
            continue;
        }
        if (at + 1 == total) { carry(at, step.literals); break; }
        if (bits[at + 1] == 0) {
            // A long match: the step ends before it, in the reader's form.
            step.longMatch = 1;
            int unread = 0;
            if (at < carried) {
                step.next = ReaderTag(carried - at, tokenPrefixes[(state - carriedTagState) >> 8].value);
                unread = 1;
            } else if (tagJustRead && at == carried) {
                step.next = ReaderTag(0, 0);
                unread = 1;
            } else {
                int left = total - at;
                step.next = ReaderTag(left, tagValue & ((1u << left) - 1));
            }
            step.inputStep = int8_t(step.literals - unread);
            break;
        }
        if (at + 2 == total) { carry(at, step.literals); break; }
        if (bits[at + 2] == 0) {
            step.shortMask = 0xFF;
            at += 3;
            if (at == total) {
                refill(-1, step.literals + 1);
            } else if (!carry(at, step.literals + 1)) {
                // What follows is left to the next step, or, when it is a
                // long match, to the long-match path straight away.
                int left = total - at;
                step.next = ReaderTag(left, tagValue & ((1u << left) - 1));
                step.inputStep = int8_t(step.literals + 1);
                if (left >= 2 && bits[at] == 1 && bits[at + 1] == 0) step.longMatch = 1;
            }
            break;
        }
        if (at + 7 > total) { carry(at, step.literals); break; }
        int distance = bits[at + 3] << 3 | bits[at + 4] << 2 | bits[at + 5] << 1 | bits[at + 6];
        at += 7;
        int i = step.length++;
        if (distance == 0) {
            kinds[i] = zero;
        } else if (i - distance < 0) {
            kinds[i] = fromBefore;
            values[i] = i - distance;
        } else {
            kinds[i] = kinds[i - distance];
            values[i] = values[i - distance];
        }
        if (nears == 2) throw "a step holds at most two near bytes";
        step.nearAt[nears] = uint8_t(i);
        step.nearKeep[nears] = kinds[i] == zero ? 0 : 0xFF;
        step.nearFrom[nears] = int8_t(kinds[i] == zero ? 0 : values[i]);
        if (kinds[i] != fromBefore) step.nearFromInput |= uint8_t(1 << nears);
        ++nears;
    }
    // Absent near bytes go past the step, where writing does no harm; the
    // second at least at 1, so its run never reads before the input.
    if (nears < 1) step.nearAt[0] = step.length, step.nearFromInput |= 1;
    if (nears < 2) {
        step.nearAt[1] = uint8_t(step.length > 1 ? step.length : 1);
        step.nearFromInput |= 2;
    }
    return step;
}

// The fields the next step depends on, packed in 32 bits so that their
// table stays in the first-level cache: the loop's speed is the latency of
// one look-up in it plus the load of the next tag byte.
//   bits 0-12 next state, 13 reads a tag byte, 14-17 tagAt, 18-21 inputStep + 1,
//   22-25 length, 26-29 literals, 30 short match, 31 long match
constexpr uint32_t PackMoves(const sStep& step)
{
    return uint32_t(step.next) | uint32_t(step.tagMask & 1) << 13 | uint32_t(step.tagAt) << 14 |
           uint32_t(step.inputStep + 1) << 18 | uint32_t(step.length) << 22 |
           uint32_t(step.literals) << 26 | uint32_t(step.shortMask & 1) << 30 |
           uint32_t(step.longMatch) << 31;
}

// Where the near bytes of a step go and come from.
struct sStepNears {
    uint8_t at[2];
    int8_t from[2];
    uint8_t fromInput;
    uint8_t keep[2];
    uint8_t unused;
};

struct sStepTables {
    std::array<uint32_t, stateCount> moves{};
    std::array<sStepNears, stateCount> nears{};
};

constexpr sStepTables MakeStepTables()
{
    sStepTables tables;
    for (uint32_t state = 0; state < stateCount; ++state) {
        sStep step = MakeStep(state);
        tables.moves[state] = PackMoves(step);
        tables.nears[state] = {{step.nearAt[0], step.nearAt[1]}, {step.nearFrom[0], step.nearFrom[1]},
                               step.nearFromInput, {step.nearKeep[0], step.nearKeep[1]}, 0};
    }
    return tables;
}

constexpr sStepTables stepTables = MakeStepTables();

} // namespace depack_steps
