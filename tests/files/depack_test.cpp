#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "files/depack.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Unpacked {
    sDepackResult result;
    Bytes data;
};

Unpacked Unpack(const Bytes& packed, size_t size)
{
    Unpacked out;
    // A byte counted as written but never stored keeps 0xEE and shows up in the comparison.
    out.data.assign(size, 0xEE);
    out.result = VD_Depack(packed.data(), packed.size(), out.data.data(), size);
    out.data.resize(out.result.written);
    return out;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

struct KnownStream {
    const char* what;
    Bytes packed;
    Bytes unpacked;
};

class KnownStreams : public ::testing::TestWithParam<KnownStream> {};

TEST_P(KnownStreams, UnpackToTheirBytes)
{
    const KnownStream& known = GetParam();
    Unpacked out = Unpack(known.packed, known.unpacked.size());
    EXPECT_EQ(out.result.status, DepackStatus::ok);
    EXPECT_EQ(out.data, known.unpacked);
    // Each stream ends with its end marker, so a decoder that stops early or reads on gives
    // another count.
    EXPECT_EQ(out.result.consumed, known.packed.size());
}

// Tag bits are read from the top. In the first stream 0x13 is 0001 0011: three literals, 1 0 for a
// long match, 0 1 for the number 3 (high part of the distance 0), and a last 1 that starts the
// length, which goes on in 0xB8.
INSTANTIATE_TEST_SUITE_P(
    Depack, KnownStreams,
    ::testing::Values(
        // Literals, a long match to distance 3 with N = 7 + 2, the end.
        KnownStream{"abc_four_times", {0x13, 0x61, 0x62, 0x63, 0x03, 0xB8, 0x00},
                    Text("abcabcabcabc")},
        // A long match to distance 1 that overlaps itself.
        KnownStream{"overlapping_run", {0x4C, 0x61, 0x01, 0xE0, 0x00}, Text("aaaaaaaa")},
        // Every token: literals, near bytes, short match, long match, repeat.
        KnownStream{"every_token", {0x39, 0x61, 0x62, 0x70, 0xD2, 0x09, 0x02, 0x43, 0x80, 0x00},
                    {0x61, 0x62, 0x61, 0x00, 0x61, 0x62, 0x61, 0x62, 0x61, 0x62, 0x61, 0x62,
                     0x61, 0x62}},
        // A short-match byte of 01 is an end marker too.
        KnownStream{"end_marker_01", {0x60, 0x7A, 0x01}, Text("z")},
        KnownStream{"empty", {0xC0, 0x00}, {}}),
    [](const auto& info) { return std::string(info.param.what); });

// Builds streams bit by bit, in the order the decoder consumes them.
struct StreamWriter {
    Bytes bytes;
    size_t tagAt = 0;
    int bitsLeft = 0;

    void Bit(int bit)
    {
        if (bitsLeft == 0) {
            tagAt = bytes.size();
            bytes.push_back(0);
            bitsLeft = 8;
        }
        --bitsLeft;
        if (bit) bytes[tagAt] |= uint8_t(1 << bitsLeft);
    }
    void Byte(uint8_t byte) { bytes.push_back(byte); }
    // The top set bit is not written. Each bit below it goes out as a pair: a flag that says
    // whether more pairs follow, then the bit. 5 is 101 in binary and becomes 1 0, 0 1. The value
    // must be at least 2, since 1 gives no pair at all and 0 has no set bit to find.
    void Number(uint32_t value)
    {
        int top = 31;
        while (!(value >> top)) --top;
        for (int i = top - 1; i >= 0; --i) {
            Bit(i > 0);
            Bit((value >> i) & 1);
        }
    }
    void Literal(uint8_t byte) { Bit(0); Byte(byte); }
    // The first number is the high part of the distance plus 3, because a 2 there means a repeat.
    // Distance 300 gives 300 / 256 + 3 = 4 and the low byte 44. The decoder adds 2 to the length
    // for distances up to 127.
    void LongMatch(uint32_t distance, uint32_t number)
    {
        Bit(1); Bit(0);
        Number(distance / 256 + 3);
        Byte(uint8_t(distance));
        Number(number);
    }
    void Repeat(uint32_t number) { Bit(1); Bit(0); Number(2); Number(number); }
    // The lowest bit of the code is the length minus 2, the bits above it are the distance. Codes
    // 0 and 1 have distance 0 and end the stream.
    void ShortMatch(uint8_t code) { Bit(1); Bit(1); Bit(0); Byte(code); }
    // The distance has four bits, so value runs from 0 to 15. 0 copies nothing and writes a zero
    // byte.
    void Near(int value) { Bit(1); Bit(1); Bit(1); for (int i = 3; i >= 0; --i) Bit((value >> i) & 1); }
    void End() { ShortMatch(0); }
};

Bytes Literals(StreamWriter& writer, size_t count)
{
    Bytes written;
    for (size_t i = 0; i < count; ++i) {
        // 7 is odd, so any 256 bytes in a row differ and a copy from a slightly wrong distance
        // shows.
        uint8_t byte = uint8_t(i * 7 + 1);
        writer.Literal(byte);
        written.push_back(byte);
    }
    return written;
}

TEST(Depack, LongMatchLengthDependsOnDistance)
{
    for (uint32_t distance : {127u, 128u, 300u}) {
        SCOPED_TRACE(distance);
        StreamWriter writer;
        // As many literals as the distance, so the match starts at the very first byte.
        Bytes expected = Literals(writer, distance);
        writer.LongMatch(distance, 5);
        writer.End();
        size_t copied = distance <= 127 ? 7 : 5;
        for (size_t i = 0; i < copied; ++i) expected.push_back(expected[expected.size() - distance]);
        Unpacked out = Unpack(writer.bytes, expected.size());
        EXPECT_EQ(out.result.status, DepackStatus::ok);
        EXPECT_EQ(out.data, expected);
    }
}

TEST(Depack, RepeatUsesTheLastLongDistance)
{
    StreamWriter writer;
    Bytes expected = Literals(writer, 20);
    auto copyFrom = [&](size_t distance, size_t length) {
        for (size_t i = 0; i < length; ++i) expected.push_back(expected[expected.size() - distance]);
    };
    writer.LongMatch(10, 2);   // distance 10, 4 bytes
    copyFrom(10, 4);
    // Neither this short match nor the near byte below may replace the remembered distance 10.
    writer.ShortMatch(3 << 1 | 1);   // distance 3, 3 bytes
    copyFrom(3, 3);
    writer.Near(5);
    copyFrom(5, 1);
    writer.Near(0);
    expected.push_back(0);
    // A repeat gets no extra 2, although its distance is below 128.
    writer.Repeat(3);   // distance 10 again
    copyFrom(10, 3);
    writer.End();

    Unpacked out = Unpack(writer.bytes, expected.size());
    EXPECT_EQ(out.result.status, DepackStatus::ok);
    EXPECT_EQ(out.data, expected);
}

TEST(Depack, LongDistancesAndLengths)
{
    StreamWriter writer;
    Bytes expected;
    for (int i = 0; i < 70000; ++i) {
        uint8_t byte = uint8_t((i * 2654435761u) >> 13);
        writer.Literal(byte);
        expected.push_back(byte);
    }
    // 65537 needs 17 bits; cut to 16 it would be 1. The high part goes out as 256 + 3 = 259.
    writer.LongMatch(65537, 40000);
    for (int i = 0; i < 40000; ++i) expected.push_back(expected[expected.size() - 65537]);
    writer.End();
    Unpacked out = Unpack(writer.bytes, expected.size());
    EXPECT_EQ(out.result.status, DepackStatus::ok);
    EXPECT_EQ(out.data, expected);
}

// Distances whose numbers have 8 to 16 pairs, each with a mix of bits,
// after more bytes than the farthest of them reaches (about 17 MB), so that
// a wrong bit of any pair copies other bytes.
TEST(Depack, FarDistancesOfEveryPairCount)
{
    std::vector<uint32_t> distances;
    for (uint32_t pairs = 8; pairs <= 16; ++pairs) {
        const uint32_t number = 1u << pairs | ((pairs < 16 ? 0x5A5Au : 0x25u) & ((1u << pairs) - 1));
        distances.push_back((number - 3) * 256 + 0xA5);
    }
    StreamWriter writer;
    Bytes expected;
    uint32_t seed = 1;
    for (size_t i = 0; i < distances.back() + 1000; ++i) {
        seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
        writer.Literal(uint8_t(seed));
        expected.push_back(uint8_t(seed));
    }
    for (uint32_t distance : distances) {
        writer.LongMatch(distance, 3);
        for (int i = 0; i < 3; ++i) expected.push_back(expected[expected.size() - distance]);
        writer.Literal(0x42);
        expected.push_back(0x42);
    }
    // Far from the ends, where the unpacker takes its fast way.
    for (int i = 0; i < 200; ++i) {
        writer.Literal(uint8_t(i));
        expected.push_back(uint8_t(i));
    }
    writer.End();
    Unpacked out = Unpack(writer.bytes, expected.size());
    EXPECT_EQ(out.result.status, DepackStatus::ok);
    EXPECT_TRUE(out.data == expected);
}

// A long stream of every kind of token in a fixed pseudo-random mix, so
// tokens start at every bit of a tag byte and numbers cross tag bytes; with
// the bytes each token writes and where each token ends.
struct MixedStream {
    Bytes packed;
    Bytes expected;
    std::vector<size_t> tokenEnds;    // output size after each token
    std::vector<size_t> packedEnds;   // packed size after each token
};

// `last` writes one more token before the end marker. With
// `shortsComeAndGo`, every other run of 2,000 tokens is half short matches.
MixedStream MakeMixedStream(size_t tokens, const std::function<void(StreamWriter&)>& last = {},
                            bool shortsComeAndGo = false)
{
    MixedStream mixed;
    StreamWriter writer;
    Bytes& out = mixed.expected;
    uint32_t seed = 12345;
    auto next = [&](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    auto copyFrom = [&](size_t distance, size_t length) {
        for (size_t i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
    };
    bool haveDistance = false;
    size_t lastDistance = 0;
    for (size_t i = 0; i < tokens; ++i) {
        uint32_t kind = out.size() < 300 ? 0 : next(100);
        if (shortsComeAndGo && out.size() >= 300 && i / 2000 % 2 == 1 && next(2) == 0) kind = 70;
        if (kind < 45) {
            uint8_t byte = uint8_t(next(256));
            writer.Literal(byte);
            out.push_back(byte);
        } else if (kind < 65) {
            int distance = int(next(16));
            writer.Near(distance);
            if (distance == 0) out.push_back(0);
            else copyFrom(size_t(distance), 1);
        } else if (kind < 75) {
            uint8_t code = uint8_t((1 + next(127)) << 1 | next(2));
            writer.ShortMatch(code);
            copyFrom(code >> 1, 2 + (code & 1));
        } else if (kind < 90 || !haveDistance) {
            // Near and far, short and long numbers.
            uint32_t distance = 1 + (next(4) == 0 ? next(uint32_t(out.size())) : next(300));
            uint32_t number = 2 + (next(8) == 0 ? next(600) : next(12));
            writer.LongMatch(distance, number);
            copyFrom(distance, distance <= 127 ? number + 2 : number);
            haveDistance = true;
            lastDistance = distance;
        } else {
            uint32_t number = 2 + next(20);
            writer.Repeat(number);
            copyFrom(lastDistance, number);
        }
        mixed.tokenEnds.push_back(out.size());
        mixed.packedEnds.push_back(writer.bytes.size());
    }
    if (last) last(writer);
    writer.End();
    mixed.packed = writer.bytes;
    return mixed;
}

TEST(Depack, MixedTokensAtEveryBitPosition)
{
    MixedStream mixed = MakeMixedStream(30000);
    Unpacked out = Unpack(mixed.packed, mixed.expected.size());
    EXPECT_EQ(out.result.status, DepackStatus::ok);
    EXPECT_EQ(out.result.consumed, mixed.packed.size());
    EXPECT_TRUE(out.data == mixed.expected);
}

// The unpacker makes short matches another way where they are common; the
// stream goes from one way to the other and back.
TEST(Depack, MixedTokensWhereShortMatchesComeAndGo)
{
    MixedStream mixed = MakeMixedStream(30000, {}, true);
    Unpacked out = Unpack(mixed.packed, mixed.expected.size());
    EXPECT_EQ(out.result.status, DepackStatus::ok);
    EXPECT_EQ(out.result.consumed, mixed.packed.size());
    EXPECT_TRUE(out.data == mixed.expected);
}

// Numbers of up to 31 pairs after thousands of bytes, where one may fill
// all the tag bits read ahead at once: the same stops as anywhere else.
struct HugeNumber {
    const char* what;
    uint32_t distanceNumber;   // (distance >> 8) + 3, or 2 for a repeat
    uint32_t lengthNumber;
    DepackStatus status;
};

class HugeNumbers : public ::testing::TestWithParam<HugeNumber> {};

TEST_P(HugeNumbers, StopLongStreamsWithTheirStatus)
{
    const HugeNumber& huge = GetParam();
    for (size_t tokens = 2000; tokens < 2008; ++tokens) {
        SCOPED_TRACE(tokens);
        // Each time the long match starts at another bit of a tag byte.
        MixedStream mixed = MakeMixedStream(tokens, [&](StreamWriter& writer) {
            writer.Bit(1);
            writer.Bit(0);
            writer.Number(huge.distanceNumber);
            if (huge.distanceNumber != 2) writer.Byte(1);
            writer.Number(huge.lengthNumber);
        });
        // Bytes after the stream, so the token is not near the input's end.
        mixed.packed.insert(mixed.packed.end(), 64, 0);
        std::vector<uint8_t> output(mixed.expected.size() + 100);
        sDepackResult result =
            VD_Depack(mixed.packed.data(), mixed.packed.size(), output.data(), output.size());
        EXPECT_EQ(result.status, huge.status);
        EXPECT_EQ(result.written, mixed.expected.size());
        EXPECT_TRUE(std::equal(mixed.expected.begin(), mixed.expected.end(), output.begin()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Depack, HugeNumbers,
    ::testing::Values(HugeNumber{"distance_of_30_pairs", 0x40000000u, 2, DepackStatus::beforeStart},
                      HugeNumber{"distance_of_31_pairs", 0x80000000u, 2, DepackStatus::beforeStart},
                      HugeNumber{"distance_of_31_pairs_all_ones", 0xFFFFFFFFu, 2, DepackStatus::beforeStart},
                      HugeNumber{"length_of_30_pairs", 3, 0x40000000u, DepackStatus::outputFull},
                      HugeNumber{"length_of_31_pairs", 3, 0xFFFFFFFFu, DepackStatus::outputFull},
                      HugeNumber{"repeat_length_of_31_pairs", 2, 0x80000000u, DepackStatus::outputFull}),
    [](const auto& info) { return std::string(info.param.what); });

// Valid long matches whose numbers take most of the tag bits read ahead at
// once, each starting at every bit of a tag byte, and what follows them.
struct LongNumbers {
    const char* what;
    uint32_t distance;
    uint32_t number;
    uint32_t repeatNumber;   // a repeat after the match, 0 for none
};

class LongNumberMatches : public ::testing::TestWithParam<LongNumbers> {};

TEST_P(LongNumberMatches, CopyAndGoOn)
{
    const LongNumbers& match = GetParam();
    for (size_t shift = 0; shift < 8; ++shift) {
        SCOPED_TRACE(shift);
        StreamWriter writer;
        Bytes expected;
        for (size_t i = 0; i < match.distance + shift; ++i) {
            uint8_t byte = uint8_t((i * 2654435761u) >> 13);
            writer.Literal(byte);
            expected.push_back(byte);
        }
        auto copyFrom = [&](size_t distance, size_t length) {
            for (size_t i = 0; i < length; ++i) expected.push_back(expected[expected.size() - distance]);
        };
        writer.LongMatch(match.distance, match.number);
        copyFrom(match.distance, match.distance <= 127 ? match.number + 2 : match.number);
        if (match.repeatNumber) {
            writer.Repeat(match.repeatNumber);
            copyFrom(match.distance, match.repeatNumber);
        }
        for (int i = 0; i < 40; ++i) {
            writer.Literal(uint8_t(i));
            expected.push_back(uint8_t(i));
            writer.Near(3);
            copyFrom(3, 1);
        }
        writer.End();
        Unpacked out = Unpack(writer.bytes, expected.size());
        EXPECT_EQ(out.result.status, DepackStatus::ok);
        EXPECT_EQ(out.result.consumed, writer.bytes.size());
        EXPECT_TRUE(out.data == expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Depack, LongNumberMatches,
    ::testing::Values(LongNumbers{"far_distance_and_long_length", 1u << 20, 37762, 0},
                      LongNumbers{"then_a_long_repeat", (1u << 20) + 5, 37762, 65543},
                      LongNumbers{"near_distance_and_huge_length", 3, 1u << 20, 0}),
    [](const auto& info) { return std::string(info.param.what); });

// A stream that stops near the end of its input or its output stops the
// same way wherever the last tokens fall: the output holds the tokens that
// fit, each byte as packed.
struct StreamEnd {
    const char* what;
    size_t inputCut;    // packed bytes left off the end
    size_t outputCut;   // bytes of room left off the unpacked size
    DepackStatus status;
};

class StreamEnds : public ::testing::TestWithParam<StreamEnd> {};

TEST_P(StreamEnds, StopAtTheEndWithWhatFits)
{
    const StreamEnd& end = GetParam();
    // The same tokens, ending each time at another token and bit.
    for (size_t tokens = 3000; tokens < 3024; ++tokens) {
        SCOPED_TRACE(tokens);
        // Exact-size buffers, so a sanitizer build sees any stray access.
        MixedStream shorter = MakeMixedStream(tokens);
        Bytes packed(shorter.packed.begin(), shorter.packed.end() - ptrdiff_t(end.inputCut));
        size_t size = shorter.expected.size() - end.outputCut;
        std::vector<uint8_t> output(size);
        sDepackResult result = VD_Depack(packed.data(), packed.size(), output.data(), output.size());
        EXPECT_EQ(result.status, end.status);
        EXPECT_LE(result.consumed, packed.size());
        // The tokens that fit in the room and whose bits are all in the
        // input come out as packed; a cut-off token may read zeros after them.
        size_t fits = 0;
        for (size_t i = 0; i < tokens; ++i)
            if (shorter.tokenEnds[i] <= size && shorter.packedEnds[i] <= packed.size())
                fits = shorter.tokenEnds[i];
        if (end.status == DepackStatus::ok) {
            EXPECT_EQ(result.written, size);
            EXPECT_EQ(result.consumed, packed.size());
        } else if (end.status == DepackStatus::outputFull) {
            EXPECT_EQ(result.written, fits);
        }
        ASSERT_GE(result.written, fits);
        EXPECT_TRUE(std::equal(output.begin(), output.begin() + ptrdiff_t(fits), shorter.expected.begin()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Depack, StreamEnds,
    ::testing::Values(StreamEnd{"whole", 0, 0, DepackStatus::ok},
                      StreamEnd{"one_byte_short_of_room", 0, 1, DepackStatus::outputFull},
                      StreamEnd{"some_bytes_short_of_room", 0, 17, DepackStatus::outputFull},
                      StreamEnd{"many_bytes_short_of_room", 0, 200, DepackStatus::outputFull},
                      StreamEnd{"without_its_end_marker", 1, 0, DepackStatus::inputEnded},
                      StreamEnd{"cut_a_few_tokens_before", 9, 0, DepackStatus::inputEnded},
                      StreamEnd{"cut_many_tokens_before", 60, 0, DepackStatus::inputEnded}),
    [](const auto& info) { return std::string(info.param.what); });

struct DamagedStream {
    const char* what;
    Bytes packed;
    size_t size;
    DepackStatus status;
};

class DamagedStreams : public ::testing::TestWithParam<DamagedStream> {};

TEST_P(DamagedStreams, StopWithTheirStatus)
{
    const DamagedStream& damaged = GetParam();
    // Exact-size buffers, so a sanitizer build sees any stray access.
    Bytes packed = damaged.packed;
    std::vector<uint8_t> output(damaged.size);
    sDepackResult result = VD_Depack(packed.data(), packed.size(), output.data(), output.size());
    EXPECT_EQ(result.status, damaged.status);
    EXPECT_LE(result.written, damaged.size);
    EXPECT_LE(result.consumed, packed.size());
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
Bytes Packed(void (*build)(StreamWriter&))
{
    StreamWriter writer;
    build(writer);
    return writer.bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Depack, DamagedStreams,
    ::testing::Values(
        DamagedStream{"no_input", {}, 4, DepackStatus::inputEnded},
        DamagedStream{"cut_before_end_marker", {0x13, 0x61, 0x62, 0x63, 0x03, 0xB8}, 12,
                      DepackStatus::inputEnded},
        DamagedStream{"cut_inside_a_literal", {0x00}, 4, DepackStatus::inputEnded},
        DamagedStream{"output_too_small", {0x13, 0x61, 0x62, 0x63, 0x03, 0xB8, 0x00}, 11,
                      DepackStatus::outputFull},
        DamagedStream{"literal_beyond_size", {0x60, 0x7A, 0x01}, 0, DepackStatus::outputFull},
        DamagedStream{"long_match_before_start", Packed([](StreamWriter& w) {
                          w.Literal(1); w.LongMatch(2, 2); w.End(); }), 100,
                      DepackStatus::beforeStart},
        DamagedStream{"short_match_before_start", Packed([](StreamWriter& w) {
                          w.ShortMatch(1 << 1); w.End(); }), 100, DepackStatus::beforeStart},
        DamagedStream{"near_byte_before_start", Packed([](StreamWriter& w) {
                          w.Literal(1); w.Near(2); w.End(); }), 100, DepackStatus::beforeStart},
        DamagedStream{"repeat_before_long_match", Packed([](StreamWriter& w) {
                          // The short match sets no last distance, so the repeat has none to use.
                          w.Literal(1); w.Literal(2); w.ShortMatch(1 << 1); w.Repeat(2); w.End(); }),
                      100, DepackStatus::noLastDistance},
        DamagedStream{"distance_zero", Packed([](StreamWriter& w) {
                          w.Literal(1); w.LongMatch(0, 2); w.End(); }), 100,
                      DepackStatus::zeroDistance},
        DamagedStream{"huge_length", Packed([](StreamWriter& w) {
                          // With the 2 added for distance 1 the length is 2147483649, more than a
                          // signed 32-bit number holds.
                          w.Literal(1); w.LongMatch(1, 0x7FFFFFFF); w.End(); }), 100,
                      DepackStatus::outputFull},
        // A number whose flag bits never end: the input runs out first.
        DamagedStream{"endless_number", {0xBF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 100,
                      DepackStatus::inputEnded}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
