#include "files/depack.h"

#include <cstring>

namespace {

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

} // namespace

sDepackResult VD_Depack(const uint8_t* source, size_t sourceLength,
                        uint8_t* destination, size_t destinationSize)
{
    sBitReader bits{source, source + sourceLength};
    uint8_t* out = destination;
    uint8_t* const outEnd = destination + destinationSize;
    uint64_t lastDistance = 0;   // 0: no long match yet
    DepackStatus status = DepackStatus::ok;

    // Every copy goes through here: the distance must lie inside what is
    // written, the length inside what is left.
    auto copy = [&](uint64_t distance, uint64_t length) {
        if (distance == 0) return DepackStatus::zeroDistance;
        if (distance > uint64_t(out - destination)) return DepackStatus::beforeStart;
        if (length > uint64_t(outEnd - out)) return DepackStatus::outputFull;
        out = CopyMatch(out, outEnd, size_t(distance), size_t(length));
        return DepackStatus::ok;
    };

    for (;;) {
        if (!bits.Bit()) {
            // Past the end every token would read as a zero literal: stop here.
            if (bits.in == bits.end) { bits.ended = true; break; }
            if (out == outEnd) { status = DepackStatus::outputFull; break; }
            *out++ = *bits.in++;
            continue;
        }
        if (!bits.Bit()) {
            // Long match: a new distance, or the last one again.
            uint64_t high = bits.Number();
            uint64_t distance, length;
            if (high == 2) {
                length = bits.Number();
                if (lastDistance == 0) { status = DepackStatus::noLastDistance; break; }
                distance = lastDistance;
            } else {
                distance = (high - 3) * 256 + bits.Byte();
                length = bits.Number();
                if (distance <= 127) length += 2;
                if (distance == 0) { status = DepackStatus::zeroDistance; break; }
                lastDistance = distance;
            }
            status = copy(distance, length);
            if (status != DepackStatus::ok) break;
            continue;
        }
        if (!bits.Bit()) {
            // Short match, or the end marker when the distance is 0.
            uint8_t code = bits.Byte();
            if ((code >> 1) == 0) break;
            status = copy(code >> 1, 2 + (code & 1));
            if (status != DepackStatus::ok) break;
            continue;
        }
        // Near byte: a zero, or one byte from up to 15 back.
        uint32_t near = bits.Bit() << 3;
        near |= bits.Bit() << 2;
        near |= bits.Bit() << 1;
        near |= bits.Bit();
        if (near == 0) {
            if (out == outEnd) { status = DepackStatus::outputFull; break; }
            *out++ = 0;
            continue;
        }
        status = copy(near, 1);
        if (status != DepackStatus::ok) break;
    }

    // Past the end the reader gives zeros: a token cut off there may still
    // have made a bounded copy, but whatever stopped the loop, the input ran out.
    if (bits.ended) status = DepackStatus::inputEnded;

    sDepackResult result;
    result.status = status;
    result.written = size_t(out - destination);
    result.consumed = size_t(bits.in - source);
    return result;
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
