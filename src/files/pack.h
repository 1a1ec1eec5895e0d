// The packer: writes streams in the format VD_Depack reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// How many tokens of each kind a stream holds.
struct sPackStats {
    size_t literals = 0;
    size_t nearBytes = 0;      // copies of one byte from up to 15 back, and zero bytes
    size_t shortMatches = 0;
    size_t longMatches = 0;
    size_t repeats = 0;
};

struct sPackOptions {
    // Called now and then with the bytes done so far.
    void (*progress)(size_t done, size_t total, void* context) = nullptr;
    void* context = nullptr;
    sPackStats* stats = nullptr;   // filled when given
    // A large entry's matches are found on threads of their own; false
    // keeps all the work on the calling thread. The stream is the same.
    bool threads = true;
};

// Packs data into one stream ending in the end marker. The parse is
// optimal over the matches found: it prices every token in bits and keeps
// the cheapest way to each position. Time grows linearly with the data;
// memory beyond the data, the packed stream included, is about ten
// megabytes of tables plus under 4 bytes a byte of data.
std::vector<uint8_t> VD_Pack(std::span<const uint8_t> data, const sPackOptions& options = {});
