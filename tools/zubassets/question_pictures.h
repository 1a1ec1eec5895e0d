// Question pictures drawn from data, one kind per file, each known by a file
// name prefix (as flags are by "flag_", see flags.h). Every writer draws a
// 128x128 PNG named prefix + key + ".png" into outDir and returns false when
// it does not know the key.
#pragma once

#include <filesystem>
#include <string>

// "sky_<constellation>.png": the constellation's main stars and stick
// figure; "sky_<constellation>_<star>.png" rings one star of it.
bool writeConstellation(const std::filesystem::path& outDir, const std::string& key);

// "wave_<shape>.png": one waveform on an oscilloscope screen.
bool writeWaveform(const std::filesystem::path& outDir, const std::string& key);

// "keys_<notes>.png": a two-octave keyboard with the notes pressed, the key
// a dash-separated list of note names rising from the lowest C ("c-e-g",
// "a-cs-e": 's' marks a sharp).
bool writeKeyboard(const std::filesystem::path& outDir, const std::string& key);

// "pix_<name>.png": dithering patterns, classic palettes, bit-depth
// gradients and colour swatches ("pix_hex_rrggbb").
bool writePixelPicture(const std::filesystem::path& outDir, const std::string& key);
