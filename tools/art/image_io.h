// Writers for the generated files. Every writer produces the same bytes for
// the same input: no time stamps, fixed encoder settings. Failures throw.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "raster.h"

void writeBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);
void writeText(const std::filesystem::path& path, std::string_view text);

// Baseline JPEG, 4:4:4 (no chroma subsampling) so coloured edges stay sharp.
void writeJpeg(const std::filesystem::path& path, const Image& img, int quality = 95);

// PNG, colour type 2 (RGB), 8 bits per channel, no alpha. Stored, not
// deflated: every such file goes into a packed archive, and the packer does
// better on the raw rows than on deflated ones.
void writePng(const std::filesystem::path& path, const Image& img);
// The same from ready 8-bit RGB triplets (width * height * 3 bytes), with a
// zlib compression level for pictures that stay loose (9: the smallest).
void writePngRgb(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> rgb,
                 int compression = 0);
