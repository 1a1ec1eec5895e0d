// The packer: writes streams in the format VD_Depack reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Called now and then while packing with the bytes done so far.
using PackProgress = void (*)(size_t done, size_t total, void* context);

// Packs data into one stream ending in the end marker.
std::vector<uint8_t> VD_Pack(std::span<const uint8_t> data, PackProgress progress = nullptr,
                             void* context = nullptr);
