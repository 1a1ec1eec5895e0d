#include "files/depack.h"

#include <cstring>

namespace {

// Numbers saturate here: anything this large is beyond any buffer and fails
// the bounds checks, while the stream is still read to its end.
constexpr uint64_t numberCeiling = uint64_t(1) << 40;

// Tag bits and data bytes come from one byte sequence. Reading past the end
// yields zeros and sets `ended`; callers check it before acting on a token.
struct sBitReader {
    const uint8_t* in;
    const uint8_t* end;
    uint32_t tag = 0;
    int bitsLeft = 0;
    bool ended = false;

    uint8_t Byte()
    {
        if (in == end) {
            ended = true;
            return 0;
        }
        return *in++;
    }

    uint32_t Bit()
    {
        if (bitsLeft == 0) {
            tag = Byte();
            bitsLeft = 8;
        }
        --bitsLeft;
        return (tag >> bitsLeft) & 1;
    }

    // Pairs of (more, data) bits after an implicit leading 1.
    uint64_t Number()
    {
        uint64_t value = 1;
        uint32_t more;
        do {
            more = Bit();
            value = 2 * value + Bit();
            if (value > numberCeiling) value = numberCeiling;
        } while (more && !ended);
        return value;
    }
};

// Copies byte by byte in increasing order, so a distance below the length
// repeats the last `distance` bytes. Wider steps only where they cannot
// overlap.
inline uint8_t* CopyMatch(uint8_t* out, size_t distance, size_t length)
{
    const uint8_t* from = out - distance;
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
        out = CopyMatch(out, size_t(distance), size_t(length));
        return DepackStatus::ok;
    };

    for (;;) {
        if (!bits.Bit()) {
            uint8_t literal = bits.Byte();
            if (bits.ended) { status = DepackStatus::inputEnded; break; }
            if (out == outEnd) { status = DepackStatus::outputFull; break; }
            *out++ = literal;
            continue;
        }
        if (!bits.Bit()) {
            // Long match: a new distance, or the last one again.
            uint64_t high = bits.Number();
            uint64_t distance, length;
            if (high == 2) {
                length = bits.Number();
                if (bits.ended) { status = DepackStatus::inputEnded; break; }
                if (lastDistance == 0) { status = DepackStatus::noLastDistance; break; }
                distance = lastDistance;
            } else {
                distance = (high - 3) * 256 + bits.Byte();
                length = bits.Number();
                if (bits.ended) { status = DepackStatus::inputEnded; break; }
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
            if (bits.ended) { status = DepackStatus::inputEnded; break; }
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
        if (bits.ended) { status = DepackStatus::inputEnded; break; }
        if (near == 0) {
            if (out == outEnd) { status = DepackStatus::outputFull; break; }
            *out++ = 0;
            continue;
        }
        status = copy(near, 1);
        if (status != DepackStatus::ok) break;
    }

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
