#include "files/pack.h"

#include <algorithm>

#include "files/pack_tokens.h"

namespace {

uint32_t MatchLength(const uint8_t* data, size_t size, size_t at, size_t from)
{
    size_t length = 0;
    while (at + length < size && data[from + length] == data[at + length]) ++length;
    return uint32_t(std::min<size_t>(length, 1u << 30));
}

// The cheapest token for the byte at `at`: a near copy or zero, else a literal.
sPackToken OneByte(const uint8_t* data, size_t at)
{
    if (data[at] == 0) return {TokenKind::nearByte, 1, 0};
    for (uint32_t d = 1; d <= nearByteMaxDistance && d <= at; ++d)
        if (data[at - d] == data[at]) return {TokenKind::nearByte, 1, d};
    return {TokenKind::literal, 1, 0};
}

uint32_t TokenBits(const sPackToken& token)
{
    switch (token.kind) {
    case TokenKind::literal: return literalBits;
    case TokenKind::nearByte: return nearByteBits;
    case TokenKind::shortMatch: return shortMatchBits;
    case TokenKind::longMatch: return LongMatchBits(token.distance, token.length);
    case TokenKind::repeat: return RepeatBits(token.length);
    }
    return 0;
}

} // namespace

std::vector<uint8_t> VD_Pack(std::span<const uint8_t> input, PackProgress progress, void* context)
{
    const uint8_t* data = input.data();
    const size_t size = input.size();
    constexpr int hashBits = 16;
    constexpr int chainDepth = 64;
    std::vector<int64_t> head(size_t(1) << hashBits, -1);
    std::vector<int64_t> previous(size, -1);
    auto hashAt = [&](size_t at) {
        uint32_t v = uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16;
        return (v * 2654435761u) >> (32 - hashBits);
    };
    auto insert = [&](size_t at) {
        if (at + 3 > size) return;
        uint32_t h = hashAt(at);
        previous[at] = head[h];
        head[h] = int64_t(at);
    };

    sStreamWriter writer;
    uint32_t lastDistance = 0;
    size_t at = 0;
    size_t reported = 0;
    while (at < size) {
        sPackToken best = OneByte(data, at);
        int64_t bestGain = int64_t(literalBits) - TokenBits(best);   // bits saved against literals
        auto consider = [&](const sPackToken& token) {
            int64_t gain = int64_t(token.length) * literalBits - TokenBits(token);
            if (gain > bestGain) bestGain = gain, best = token;
        };
        if (lastDistance && lastDistance <= at) {
            uint32_t length = MatchLength(data, size, at, at - lastDistance);
            if (length >= 2) consider({TokenKind::repeat, length, lastDistance});
        }
        for (uint32_t d = 1; d <= shortMatchMaxDistance && d <= at; ++d) {
            uint32_t length = std::min<uint32_t>(MatchLength(data, std::min(size, at + 3), at, at - d), 3);
            if (length >= 2) consider({TokenKind::shortMatch, length, d});
            if (length == 3) break;
        }
        if (at + 3 <= size) {
            int64_t candidate = head[hashAt(at)];
            for (int depth = 0; candidate >= 0 && depth < chainDepth; ++depth) {
                uint32_t distance = uint32_t(at - size_t(candidate));
                uint32_t length = MatchLength(data, size, at, size_t(candidate));
                if (length >= LongMatchMinLength(distance))
                    consider({TokenKind::longMatch, length, distance});
                candidate = previous[size_t(candidate)];
            }
        }

        writer.Token(best, data, at);
        if (best.kind == TokenKind::longMatch) lastDistance = best.distance;
        for (uint32_t i = 0; i < best.length; ++i) insert(at + i);
        at += best.length;
        if (progress && at - reported >= (1u << 16)) {
            progress(at, size, context);
            reported = at;
        }
    }
    writer.End();
    return std::move(writer.out);
}
