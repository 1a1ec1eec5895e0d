// Test pictures written by the tests themselves, and a fresh working folder
// to load them from as loose files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

using Bytes = std::vector<uint8_t>;

struct Rgb {
    uint8_t r, g, b;
};

// A PNG of the given colour type and bit depth; `rows` holds the raw bytes
// of each row as libpng expects them (top row first).
struct PngSpec {
    int width = 1, height = 1;
    int colourType = 2;   // PNG_COLOR_TYPE_RGB
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<Bytes> rows;
    std::vector<Rgb> palette;     // for colour type 3
    Bytes transparency;           // tRNS entries for colour type 3
};
Bytes PngBytes(const PngSpec& spec);
// An 8-bit RGB PNG of top-down pixels.
Bytes RgbPng(int width, int height, const std::vector<Rgb>& pixels);

// A baseline JPEG of top-down pixels (greyscale takes each pixel's red).
Bytes JpegBytes(int width, int height, const std::vector<Rgb>& pixels, int quality = 95, bool grey = false);
// The same colour everywhere.
std::vector<Rgb> Solid(int width, int height, Rgb colour);

// A PCX of the given header extremes, data bytes and (when `marker`) the
// palette marker and a palette.
Bytes PcxBytes(int minX, int minY, int maxX, int maxY, const Bytes& data, bool marker = true,
               size_t paletteBytes = 768);
// Palette entry i is (i, 255 - i, i / 2).
Bytes TestPalette();

void WriteFile(const std::string& name, const Bytes& bytes);

// Each test runs in a fresh working folder with no current archive.
using PictureFolderTest = ScratchFolderTest;
