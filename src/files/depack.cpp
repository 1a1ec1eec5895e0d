#include "files/depack.h"

#include <array>
#include <bit>
#include <cstring>

#include "files/depack_steps.h"

namespace {

using namespace depack_steps;

// Numbers saturate here: anything this large is beyond any buffer and fails
// the bounds checks, while the stream is still read to its end.
constexpr uint64_t numberCeiling = uint64_t(1) << 40;

// Tag bits and data bytes come from one byte sequence. Reading past the end
// yields zeros and sets `ended`.
// The tag keeps a marker bit below its unread bits: when only the marker is
// left in the low byte, the next bit needs a new tag byte.
struct sBitReader {
    const uint8_t* in;
    const uint8_t* end;
    uint32_t tag = 0x80;
    bool ended = false;

    uint8_t Byte()
    {
        if (in == end) [[unlikely]] {
            ended = true;
            return 0;
        }
        return *in++;
    }

    uint32_t Bit()
    {
        tag <<= 1;
        if ((tag & 0xFF) == 0) [[unlikely]]
            tag = uint32_t(Byte()) << 1 | 1;
        return (tag >> 8) & 1;
    }

    // Pairs of (more, data) bits after an implicit leading 1.
    uint64_t Number()
    {
        uint64_t value = 1;
        uint32_t more;
        do {
            more = Bit();
            value = 2 * value + Bit();
            if (value > numberCeiling) [[unlikely]] value = numberCeiling;
        } while (more);
        return value;
    }
};

// Copies byte by byte in increasing order, so a distance below the length
// repeats the last `distance` bytes. Wider steps only where they cannot
// overlap; with room behind the copy, whole 16-byte steps that may run past
// its end into bytes the next tokens overwrite.
inline uint8_t* CopyMatch(uint8_t* out, uint8_t* outEnd, size_t distance, size_t length)
{
    const uint8_t* from = out - distance;
    if (distance >= 16 && size_t(outEnd - out) >= length + 16) {
        uint8_t* end = out + length;
        do {
            std::memcpy(out, from, 16);
            out += 16;
            from += 16;
        } while (out < end);
        return end;
    }
    if (distance == 1) {
        std::memset(out, *from, length);
        return out + length;
    }
    if (distance >= 8) {
        while (length >= 8) {
            std::memcpy(out, from, 8);
            out += 8;
            from += 8;
            length -= 8;
        }
    }
    while (length--) *out++ = *from++;
    return out;
}

// A short match of 2 or 3 bytes from `distance` back, read before any of it
// is written: distances 1 and 2 repeat their bytes by multiplication.
struct sShortPattern {
    uint32_t mask, repeat;
};
constexpr sShortPattern shortPatterns[4] = {
    {0xFFFFFF, 1}, {0xFF, 0x010101}, {0xFFFF, 0x010001}, {0xFFFFFF, 1}};

inline void Copy8(uint8_t* to, const uint8_t* from) { std::memcpy(to, from, 8); }

inline uint64_t LoadBigEndian64(const uint8_t* from)
{
    uint64_t value;
    std::memcpy(&value, from, 8);
    if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap64(value);
    return value;
}

// Bits 62, 60, ..., 0 of `bits`, in order, as bits 31 to 0.
inline uint32_t EvenBits(uint64_t bits)
{
    bits &= 0x5555555555555555;
    bits = (bits | bits >> 1) & 0x3333333333333333;
    bits = (bits | bits >> 2) & 0x0F0F0F0F0F0F0F0F;
    bits = (bits | bits >> 4) & 0x00FF00FF00FF00FF;
    bits = (bits | bits >> 8) & 0x0000FFFF0000FFFF;
    bits = (bits | bits >> 16) & 0x00000000FFFFFFFF;
    return uint32_t(bits);
}

// The data bits of four (flag, data) pairs.
constexpr std::array<uint8_t, 256> MakePairData()
{
    std::array<uint8_t, 256> data{};
    for (uint32_t bits = 0; bits < 256; ++bits)
        data[bits] = uint8_t((bits >> 3 & 8) | (bits >> 2 & 4) | (bits >> 1 & 2) | (bits & 1));
    return data;
}

constexpr std::array<uint8_t, 256> pairData = MakePairData();

// A number read at once from `window`, tag bits with the next one at the
// top, `used` of them taken: its pairs end at the first zero flag bit.
// False when they do not end inside the window before its last bit. Up to
// `lookedUp` pairs (8 or 16) their data bits come from a table, four
// pairs a look-up; more take longer. A distance's number, which in a large
// entry often has more than 8 pairs, looks up 16, so that the way it takes
// is the same for near and far matches; a length's, 8.
template <uint32_t lookedUp>
inline bool WindowNumber(uint64_t window, uint32_t& used, uint64_t& value)
{
    uint64_t bits = window << used;
    uint64_t ends = ~bits & 0xAAAAAAAAAAAAAAAA;
    if (ends == 0) return false;
    // Flag bits are at odd places, so the count of leading zeros is even.
    uint32_t pairBits = uint32_t(__builtin_clzll(ends)) + 2;
    uint32_t pairs = pairBits / 2;
    if (pairBits >= 64 - used) return false;   // and `used` stays a valid shift
    if (pairs <= lookedUp) [[likely]] {
        uint32_t data = uint32_t(pairData[bits >> 56]) << 4 | pairData[bits >> 48 & 0xFF];
        if constexpr (lookedUp == 16)
            data = data << 8 | uint32_t(pairData[bits >> 40 & 0xFF]) << 4 | pairData[bits >> 32 & 0xFF];
        value = uint64_t(1) << pairs | data >> (lookedUp - pairs);
    } else {
        value = uint64_t(1) << pairs | EvenBits(bits) >> (32 - pairs);
    }
    used += pairBits;
    return true;
}

// CopyMatch with room for 32 bytes more than `length` behind `out`: steps
// that may run past the end, and below 8 back the repeated bytes built in a
// register once, then copied from a whole number of periods back.
struct sRepeatPattern {
    uint64_t mask, times;
    uint32_t period;
};
constexpr std::array<sRepeatPattern, 8> MakeRepeatPatterns()
{
    std::array<sRepeatPattern, 8> patterns{};
    for (uint32_t distance = 1; distance < 8; ++distance) {
        patterns[distance].mask = ~uint64_t(0) >> (64 - 8 * distance);
        for (uint32_t at = 0; at < 64; at += 8 * distance) patterns[distance].times |= uint64_t(1) << at;
        patterns[distance].period = (8 + distance - 1) / distance * distance;
    }
    return patterns;
}
constexpr std::array<sRepeatPattern, 8> repeatPatterns = MakeRepeatPatterns();

inline uint8_t* CopyMatchWithRoom(uint8_t* out, size_t distance, size_t length)
{
    uint8_t* const end = out + length;
    const uint8_t* from = out - distance;
    if (distance >= 16) {
        // Most matches are short: their copy is two steps and no branch.
        std::memcpy(out, from, 16);
        std::memcpy(out + 16, from + 16, 16);
        for (out += 32, from += 32; out < end; out += 16, from += 16) std::memcpy(out, from, 16);
        return end;
    }
    if (distance < 8) {
        const sRepeatPattern& pattern = repeatPatterns[distance];
        uint64_t bytes;
        std::memcpy(&bytes, from, 8);
        bytes = (bytes & pattern.mask) * pattern.times;
        std::memcpy(out, &bytes, 8);
        out += 8;
        from = out - pattern.period;
        if (out >= end) return end;
    }
    do {
        Copy8(out, from);
        out += 8;
        from += 8;
    } while (out < end);
    return end;
}

// Every copy of the token-by-token path goes through here: the distance
// must lie inside what is written, the length inside what is left.
inline DepackStatus CheckedCopy(uint8_t*& out, uint8_t* destination, uint8_t* outEnd,
                                uint64_t distance, uint64_t length)
{
    if (distance == 0) return DepackStatus::zeroDistance;
    if (distance > uint64_t(out - destination)) return DepackStatus::beforeStart;
    if (length > uint64_t(outEnd - out)) return DepackStatus::outputFull;
    out = CopyMatch(out, outEnd, size_t(distance), size_t(length));
    return DepackStatus::ok;
}

// One token with every check; true when the stream stops. Always inlined:
// a call would keep the decoder's state in memory.
__attribute__((always_inline)) inline bool CarefulToken(sBitReader& bits, uint8_t*& out,
                                                        uint8_t* destination, uint8_t* outEnd,
                                                        uint64_t& lastDistance, DepackStatus& status)
{
    if (!bits.Bit()) {
        // Past the end every token would read as a zero literal: stop here.
        if (bits.in == bits.end) { bits.ended = true; return true; }
        if (out == outEnd) { status = DepackStatus::outputFull; return true; }
        *out++ = *bits.in++;
        return false;
    }
    if (!bits.Bit()) {
        // Long match: a new distance, or the last one again.
        uint64_t high = bits.Number();
        uint64_t distance, length;
        if (high == 2) {
            length = bits.Number();
            if (lastDistance == 0) { status = DepackStatus::noLastDistance; return true; }
            distance = lastDistance;
        } else {
            distance = (high - 3) * 256 + bits.Byte();
            length = bits.Number();
            if (distance <= 127) length += 2;
            if (distance == 0) { status = DepackStatus::zeroDistance; return true; }
            lastDistance = distance;
        }
        status = CheckedCopy(out, destination, outEnd, distance, length);
        return status != DepackStatus::ok;
    }
    if (!bits.Bit()) {
        // Short match, or the end marker when the distance is 0.
        uint8_t code = bits.Byte();
        if ((code >> 1) == 0) return true;
        status = CheckedCopy(out, destination, outEnd, code >> 1, 2 + (code & 1));
        return status != DepackStatus::ok;
    }
    // Near byte: a zero, or one byte from up to 15 back.
    uint32_t near = bits.Bit() << 3;
    near |= bits.Bit() << 2;
    near |= bits.Bit() << 1;
    near |= bits.Bit();
    if (near == 0) {
        if (out == outEnd) { status = DepackStatus::outputFull; return true; }
        *out++ = 0;
        return false;
    }
    status = CheckedCopy(out, destination, outEnd, near, 1);
    return status != DepackStatus::ok;
}

sDepackResult Result(const sBitReader& bits, DepackStatus status, const uint8_t* source,
                     const uint8_t* out, const uint8_t* destination)
{
    // Past the end the reader gives zeros: a token cut off there may still
    // have made a bounded copy, but whatever stopped the loop, the input ran out.
    sDepackResult result;
    result.status = bits.ended ? DepackStatus::inputEnded : status;
    result.written = size_t(out - destination);
    result.consumed = size_t(bits.in - source);
    return result;
}

// Small entries token by token: the fast path's tables would cost more
// cache misses than its steps save. A function of its own, so that its
// loop is laid out the same whatever the fast path becomes.
[[gnu::noinline]] sDepackResult DepackTokenByToken(const uint8_t* source, size_t sourceLength,
                                                   uint8_t* destination, size_t destinationSize)
{
    sBitReader bits{source, source + sourceLength};
    uint8_t* out = destination;
    uint64_t lastDistance = 0;   // 0: no long match yet
    DepackStatus status = DepackStatus::ok;
    while (!CarefulToken(bits, out, destination, destination + destinationSize, lastDistance, status)) {}
    return Result(bits, status, source, out, destination);
}

constexpr size_t fastPathMinSize = 4096;

} // namespace

sDepackResult VD_Depack(const uint8_t* source, size_t sourceLength,
                        uint8_t* destination, size_t destinationSize)
{
    if (destinationSize < fastPathMinSize)
        return DepackTokenByToken(source, sourceLength, destination, destinationSize);

    sBitReader bits{source, source + sourceLength};
    uint8_t* out = destination;
    uint8_t* const outEnd = destination + destinationSize;
    uint64_t lastDistance = 0;   // 0: no long match yet
    DepackStatus status = DepackStatus::ok;

    auto carefulToken = [&]() __attribute__((always_inline)) {
        return CarefulToken(bits, out, destination, outEnd, lastDistance, status);
    };

    // The fast path runs where no step can reach an end of either buffer or
    // before the output's start: a step reads at most 16 input bytes and
    // writes at most 18 output bytes, a long match reads the 8 bytes from
    // where it starts, and copies reach 127 back.
    constexpr size_t inputMargin = 48, outputMargin = 32, history = 128;
    const uint8_t* const fastInEnd = sourceLength > inputMargin ? source + sourceLength - inputMargin : source;
    uint8_t* const fastOutEnd = destinationSize > outputMargin ? outEnd - outputMargin : destination;

    // Whether a step ends in a short match follows no pattern in text, where
    // about a quarter do, so a branch on it is often foretold wrong there;
    // in sound and pictures fewer do, and the branch costs less than making
    // the match on every step. Each run of steps counts them, for the way
    // the next run takes.
    constexpr uint32_t shortsCounted = 256, shortsCommonAbove = 48;
    bool shortsCommonNext = true;

    // The fast path's input and its reader's state (depack_steps.h).
    const uint8_t* in = source;
    uint32_t state = 0;

    // Steps until one is left to the careful path (false) or a run of
    // `shortsCounted` steps ends (true).
    auto fastRun = [&]<bool shortsCommon>() __attribute__((always_inline)) {
        uint32_t shortsSeen = 0;
        for (uint32_t step = 0; step < shortsCounted; ++step) {
            if (!(in < fastInEnd && out < fastOutEnd)) return false;
            const uint32_t moves = stepTables.moves[state];
            const sStepNears& nears = stepTables.nears[state];
            const uint8_t* nearBase0 = (nears.fromInput & 1) ? in : out;
            const uint8_t* nearBase1 = (nears.fromInput & 2) ? in : out;
            uint8_t near0 = nearBase0[nears.from[0]] & nears.keep[0];
            uint8_t near1 = nearBase1[nears.from[1]] & nears.keep[1];
            Copy8(out, in);
            out[nears.at[0]] = near0;
            Copy8(out + nears.at[0] + 1, in + nears.at[0]);
            out[nears.at[1]] = near1;
            Copy8(out + nears.at[1] + 1, in + nears.at[1] - 1);

            out += moves >> 22 & 15;
            const uint32_t isShort = moves >> 30 & 1;
            if (shortsCommon || isShort) {
                // A short match: 2 or 3 bytes from up to 127 back, read before
                // any is written; distances 1 and 2 repeat by multiplication.
                // Where short matches are common every step comes this way:
                // without one it writes 4 bytes past its output, which the
                // next writes overwrite, and the output does not move.
                shortsSeen += isShort;
                uint32_t code = in[moves >> 26 & 15];
                uint32_t distance = code >> 1;
                if (isShort && distance == 0) [[unlikely]] {   // the end marker
                    out -= moves >> 22 & 15;
                    return false;
                }
                const uint8_t* from = out - distance;
                uint32_t bytes = uint32_t(from[0]) | uint32_t(from[1]) << 8 | uint32_t(from[2]) << 16;
                const sShortPattern& pattern = shortPatterns[distance < 3 ? distance : 3];
                bytes = (bytes & pattern.mask) * pattern.repeat;
                std::memcpy(out, &bytes, 4);
                out += (2 + (code & 1)) & -isShort;
            }
            state = (moves & 0x1FFF) | (in[moves >> 14 & 15] & -(moves >> 13 & 1));
            in += int(moves >> 18 & 15) - 1;
            if (int32_t(moves) >= 0) continue;   // no long match next

            // Long matches, decoded from the 64 tag bits ahead, one after the
            // other while the next tag bits are "10" (in text most are);
            // anything out of the ordinary goes back to its start for the
            // careful path.
            bool leave = false;
            for (;;) {
                uint32_t left = 7 - uint32_t(std::countr_zero(state));
                // The unread bits on top (the state less its marker bit), then the bytes ahead.
                uint64_t window = uint64_t(state & (state - 1)) << 56 | LoadBigEndian64(in) >> left;
                uint32_t used = 2;   // the long match's "10"
                uint32_t valid = 64;   // bits of the window that are the stream's
                uint64_t high, distanceLong, length;
                if (!WindowNumber<16>(window, used, high)) { leave = true; break; }
                const uint8_t* at = in;
                if (high == 2) {
                    if (!WindowNumber<8>(window, used, length) || lastDistance == 0) { leave = true; break; }
                    distanceLong = lastDistance;
                } else {
                    // The distance byte follows the tag bytes the number took:
                    // in the window, after the unread bits of the last of them.
                    // Taken out, the length's bits follow on.
                    uint32_t extra = used > left ? used - left : 0;
                    at += ((extra + 7) >> 3) + 1;
                    left = (left - used) & 7;
                    if (used + left + 8 > 64) { leave = true; break; }
                    uint64_t rest = window << used;
                    distanceLong = (high - 3) * 256 + (rest >> (56 - left) & 0xFF);
                    valid = 56 - used;
                    window = (rest & ~(~uint64_t(0) >> left)) | (rest << (left + 8) >> left);
                    used = 0;
                    if (!WindowNumber<8>(window, used, length)) { leave = true; break; }
                    if (distanceLong <= 127) length += 2;
                    if (distanceLong == 0) { leave = true; break; }
                }
                // The unread bits of the tag byte the length ended in must be
                // in the window too.
                uint32_t unread = (left - used) & 7;
                if (used + unread > valid) { leave = true; break; }
                if (distanceLong > uint64_t(out - destination) || length > uint64_t(outEnd - out)) { leave = true; break; }
                lastDistance = distanceLong;
                out = size_t(outEnd - out) >= length + 32
                          ? CopyMatchWithRoom(out, size_t(distanceLong), size_t(length))
                          : CopyMatch(out, outEnd, size_t(distanceLong), size_t(length));
                uint32_t extra = used > left ? used - left : 0;
                in = at + ((extra + 7) >> 3);
                left = unread;
                state = (uint32_t(window << used >> 56) & (0xFF00u >> left) & 0xFF) | 0x80u >> left;
                bool anotherLong = used + 2 <= valid && (window << used >> 62) == 2;
                if (!anotherLong || in >= fastInEnd || out >= fastOutEnd) break;
            }
            if (leave) return false;
        }
        shortsCommonNext = shortsSeen > shortsCommonAbove;
        return true;
    };

    for (;;) {
        // At the start, near the ends and after anything the fast path leaves
        // to it: one token at least, with every check.
        bool stopped;
        do stopped = carefulToken();
        while (!stopped && !(bits.in < fastInEnd && out < fastOutEnd && out - destination >= ptrdiff_t(history)));
        if (stopped) break;

        in = bits.in;
        state = bits.tag & 0xFF;
        while (shortsCommonNext ? fastRun.template operator()<true>() : fastRun.template operator()<false>()) {}
        // Back to the reader's form at the start of the next token.
        if (state < freshTagState) {
            bits.tag = state;
        } else {
            bits.tag = state < carriedTagState
                           ? ReaderTag(0, 0)
                           : ReaderTag(tokenPrefixes[(state - carriedTagState) >> 8].bits,
                                       tokenPrefixes[(state - carriedTagState) >> 8].value);
            --in;
        }
        bits.in = in;
    }

    return Result(bits, status, source, out, destination);
}

const char* DepackStatusText(DepackStatus status)
{
    switch (status) {
    case DepackStatus::ok: return "ok";
    case DepackStatus::inputEnded: return "ends before its end marker";
    case DepackStatus::outputFull: return "writes beyond the unpacked size";
    case DepackStatus::beforeStart: return "copies from before the start of the file";
    case DepackStatus::noLastDistance: return "repeats a distance before any long match";
    case DepackStatus::zeroDistance: return "copies from distance 0";
    }
    return "is damaged";
}
