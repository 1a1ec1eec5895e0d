// The tokens of a packed stream, their sizes in bits and their encoding;
// shared by the packer's parsers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class TokenKind : uint8_t { literal, nearByte, shortMatch, longMatch, repeat };

struct sPackToken {
    TokenKind kind = TokenKind::literal;
    uint32_t length = 1;     // bytes of output
    uint32_t distance = 0;   // 0 for a literal and for the near zero byte
};

// Bits of a number in the pair code: two per bit after the leading 1.
inline uint32_t NumberBits(uint32_t value)
{
    return 2 * uint32_t(31 - __builtin_clz(value));
}

// A long match to distance 127 or less must copy at least 4 bytes, as its
// length is stored less 2.
inline uint32_t LongMatchMinLength(uint32_t distance) { return distance <= 127 ? 4 : 2; }

constexpr uint32_t literalBits = 1 + 8;
constexpr uint32_t nearByteBits = 3 + 4;
constexpr uint32_t shortMatchBits = 3 + 8;
constexpr uint32_t endMarkerBits = 3 + 8;
constexpr uint32_t shortMatchMaxDistance = 127;
constexpr uint32_t nearByteMaxDistance = 15;

inline uint32_t LongMatchBits(uint32_t distance, uint32_t length)
{
    return 2 + NumberBits((distance >> 8) + 3) + 8 + NumberBits(distance <= 127 ? length - 2 : length);
}
inline uint32_t RepeatBits(uint32_t length) { return 2 + 2 + NumberBits(length); }

// Writes tag bits and data bytes interleaved in the order the unpacker reads
// them: a new tag byte is reserved in place when the current one is full.
struct sStreamWriter {
    std::vector<uint8_t> out;
    size_t tagAt = 0;
    int bitsLeft = 0;

    void Bit(uint32_t bit)
    {
        if (bitsLeft == 0) {
            tagAt = out.size();
            out.push_back(0);
            bitsLeft = 8;
        }
        --bitsLeft;
        out[tagAt] |= uint8_t(bit << bitsLeft);
    }
    void Byte(uint8_t byte) { out.push_back(byte); }
    void Number(uint32_t value)
    {
        for (int i = 30 - __builtin_clz(value); i >= 0; --i) {
            Bit(i > 0);
            Bit((value >> i) & 1);
        }
    }

    // `input` is the data being packed, `at` the token's position in it.
    void Token(const sPackToken& token, const uint8_t* input, size_t at)
    {
        switch (token.kind) {
        case TokenKind::literal:
            Bit(0);
            Byte(input[at]);
            break;
        case TokenKind::nearByte:
            Bit(1), Bit(1), Bit(1);
            for (int i = 3; i >= 0; --i) Bit((token.distance >> i) & 1);
            break;
        case TokenKind::shortMatch:
            Bit(1), Bit(1), Bit(0);
            Byte(uint8_t(token.distance << 1 | (token.length - 2)));
            break;
        case TokenKind::longMatch:
            Bit(1), Bit(0);
            Number((token.distance >> 8) + 3);
            Byte(uint8_t(token.distance));
            Number(token.distance <= 127 ? token.length - 2 : token.length);
            break;
        case TokenKind::repeat:
            Bit(1), Bit(0);
            Number(2);
            Number(token.length);
            break;
        }
    }
    void End()
    {
        Bit(1), Bit(1), Bit(0);
        Byte(0);
    }
};
