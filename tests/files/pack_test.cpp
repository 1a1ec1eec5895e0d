#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "files/depack.h"
#include "files/pack.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes RoundTrip(const Bytes& data, Bytes* packedOut = nullptr, sPackStats* stats = nullptr)
{
    sPackOptions options;
    options.stats = stats;
    Bytes packed = VD_Pack(data, options);
    // Exactly the unpacked size, so any overrun shows.
    Bytes unpacked(data.size());
    sDepackResult result = VD_Depack(packed.data(), packed.size(), unpacked.data(), unpacked.size());
    EXPECT_EQ(result.status, DepackStatus::ok);
    EXPECT_EQ(result.written, data.size());
    EXPECT_EQ(result.consumed, packed.size());
    if (packedOut) *packedOut = packed;
    return unpacked;
}

Bytes RandomBytes(size_t size, uint32_t seed, int alphabet = 256)
{
    std::mt19937 random(seed);
    Bytes out(size);
    for (uint8_t& byte : out) byte = uint8_t(random() % alphabet);
    return out;
}

Bytes SomeText(size_t size)
{
    static const char* words[] = {"the ", "demo ", "scene ", "quiz ", "zub ", "pixel ", "tracker ",
                                  "module ", "party ", "\n", "copper ", "raster ", "1992 ", ", "};
    std::mt19937 random(7);
    Bytes out;
    while (out.size() < size) {
        const char* word = words[random() % std::size(words)];
        out.insert(out.end(), word, word + std::char_traits<char>::length(word));
    }
    out.resize(size);
    return out;
}

struct Sample {
    const char* what;
    Bytes data;
};

std::vector<Sample> Samples()
{
    std::vector<Sample> samples = {
        {"empty", {}},
        {"one_byte", {42}},
        {"one_zero", {0}},
        {"two_bytes", {1, 1}},
        {"random", RandomBytes(50000, 1)},
        {"few_symbols", RandomBytes(50000, 2, 3)},
        {"zeros", Bytes(100000, 0)},
        {"run", Bytes(70000, 0x55)},
        {"text", SomeText(120000)},
        // Runs over several of the packer's parse blocks (64 KiB each), a
        // short match due at every block's end.
        {"text_over_blocks", SomeText(3 * 65536 + 7)},
    };
    // Periods around the short, near and long-match limits, and a far copy.
    Bytes periods;
    for (int period : {2, 3, 15, 16, 127, 128, 255, 256, 257, 1000})
        for (int i = 0; i < 3000; ++i) periods.push_back(uint8_t((i % period) * 37 + period));
    samples.push_back({"periods", periods});
    Bytes far = RandomBytes(300000, 3);
    Bytes copy(far.begin(), far.begin() + 5000);
    far.insert(far.end(), copy.begin(), copy.end());
    samples.push_back({"far_copy", far});
    // Repeats of the last distance with changed bytes between.
    Bytes edited = SomeText(20000);
    Bytes again = edited;
    for (size_t i = 0; i < again.size(); i += 97) again[i] ^= 0x20;
    edited.insert(edited.end(), again.begin(), again.end());
    samples.push_back({"edited_copy", edited});
    return samples;
}

class PackRoundTrip : public ::testing::TestWithParam<Sample> {};

TEST_P(PackRoundTrip, UnpacksToTheSameBytes)
{
    const Bytes& data = GetParam().data;
    EXPECT_EQ(RoundTrip(data), data);
}

INSTANTIATE_TEST_SUITE_P(Pack, PackRoundTrip, ::testing::ValuesIn(Samples()),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(Pack, PacksRedundantDataSmall)
{
    Bytes packed;
    RoundTrip(Bytes(100000, 0), &packed);
    EXPECT_LT(packed.size(), 32u);
    RoundTrip(SomeText(120000), &packed);
    EXPECT_LT(packed.size(), 120000u / 3);
    // Random bytes cost a ninth more as literals, and no worse.
    RoundTrip(RandomBytes(50000, 1), &packed);
    EXPECT_LE(packed.size(), 50000u * 9 / 8 + 8);
}

// The match finder reads keys of up to 10 bytes a position and keeps them
// inside the entry near its end; a repeated phrase still packs below its
// size once a few copies of it fit.
TEST(Pack, ShortEntriesOfEveryLengthComeBack)
{
    const Bytes text = SomeText(64);
    for (size_t size = 0; size <= 48; ++size) {
        SCOPED_TRACE(size);
        Bytes phrase(size);
        for (size_t i = 0; i < size; ++i) phrase[i] = uint8_t('0' + i % 10);
        Bytes packed;
        EXPECT_EQ(RoundTrip(phrase, &packed), phrase);
        if (size >= 30) {
            EXPECT_LT(packed.size(), size);
        }
        const Bytes start(text.begin(), text.begin() + ptrdiff_t(size));
        EXPECT_EQ(RoundTrip(start), start);
    }
}

// Text with zeros and short repeats between gives the parser a reason for
// every kind of token, each of which must come back byte for byte.
TEST(Pack, UsesEveryTokenKind)
{
    Bytes data = SomeText(30000);
    for (size_t i = 0; i < data.size(); i += 50) data[i] = 0;
    for (size_t i = 25; i + 1 < data.size(); i += 200) data[i] = data[i - 9];
    sPackStats stats;
    EXPECT_EQ(RoundTrip(data, nullptr, &stats), data);
    EXPECT_GT(stats.literals, 0u);
    EXPECT_GT(stats.nearBytes, 0u);
    EXPECT_GT(stats.shortMatches, 0u);
    EXPECT_GT(stats.longMatches, 0u);
    EXPECT_GT(stats.repeats, 0u);
}

// Blocks are parsed one after another; the last distance and far matches
// carry across their borders.
TEST(Pack, MatchesAcrossBlocks)
{
    Bytes data = RandomBytes(200000, 9);
    Bytes twice = data;
    twice.insert(twice.end(), data.begin(), data.end());
    twice.insert(twice.end(), data.begin(), data.end());
    Bytes packed;
    EXPECT_EQ(RoundTrip(twice, &packed), twice);
    EXPECT_LT(packed.size(), data.size() * 9 / 8 + 100);
}

// Every file of a folder and its subfolders, in name order.
std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file()) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

Bytes FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// What the packer meets in an archive: the stock content (pictures, samples,
// the module, question files) and the fuzz corpora, each file one entry.
TEST(Pack, EveryStockAndCorpusFileComesBackByteForByte)
{
    std::vector<std::filesystem::path> files = FilesUnder(ZUB_SOURCE_DIR "/fuzz/corpus");
    ASSERT_FALSE(files.empty());
    const std::vector<std::filesystem::path> stock = FilesUnder(ZUB_ASSETS_DIR);
    files.insert(files.end(), stock.begin(), stock.end());
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        const Bytes data = FileBytes(file);
        ASSERT_EQ(RoundTrip(data), data);
    }
    if (stock.empty()) GTEST_SKIP() << "no stock content built (the fuzz corpora passed)";
}

// An entry of 10 MB: its far repeats lie beyond what the match finder keeps
// of a small entry, and its blocks meet runs, text and noise.
TEST(Pack, ATenMegabyteEntryComesBackByteForByte)
{
    Bytes data;
    const Bytes text = SomeText(1 << 20);
    const Bytes noise = RandomBytes(1 << 19, 11);
    std::mt19937 random(5);
    while (data.size() < 10u << 20) {
        switch (data.empty() ? 0 : random() % 4) {
        case 0: data.insert(data.end(), text.begin() + random() % 4096, text.end() - random() % 4096); break;
        case 1: data.insert(data.end(), noise.begin(), noise.begin() + random() % noise.size()); break;
        case 2: data.insert(data.end(), 1000 + random() % 100000, uint8_t(random())); break;
        default: {
            // A copy of something far back, a few bytes changed.
            const size_t from = random() % data.size();
            const size_t length = std::min<size_t>(data.size() - from, 200000);
            Bytes copy(data.begin() + ptrdiff_t(from), data.begin() + ptrdiff_t(from + length));
            for (size_t i = 0; i < copy.size(); i += 1000) copy[i] ^= 1;
            data.insert(data.end(), copy.begin(), copy.end());
        }
        }
    }
    Bytes packed;
    EXPECT_EQ(RoundTrip(data, &packed), data);
    EXPECT_LT(packed.size(), data.size() / 2);
}

// A large entry's matches are found on threads of their own, the trees in
// sets apart from the heads, each part up to a few chunks ahead of another:
// the stream must be the one the calling thread alone writes. Text finds
// deep trees and far matches, noise and runs the limits of both.
TEST(Pack, ThreadsWriteTheSameStreamAsOneThread)
{
    Bytes data = SomeText(900000);
    const Bytes noise = RandomBytes(200000, 12);
    data.insert(data.begin() + 300000, noise.begin(), noise.end());
    data.insert(data.begin() + 700000, 150000, 0);
    const Bytes far(data.begin() + 100000, data.begin() + 400000);
    data.insert(data.end(), far.begin(), far.end());
    sPackOptions threaded, single;
    single.threads = false;
    const Bytes fromThreads = VD_Pack(data, threaded);
    const Bytes fromOne = VD_Pack(data, single);
    ASSERT_EQ(fromThreads.size(), fromOne.size());
    EXPECT_TRUE(fromThreads == fromOne) << "the threads' stream differs from the single thread's";
    EXPECT_EQ(RoundTrip(data), data);
}

} // namespace
