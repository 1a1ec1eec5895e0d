// Running zubassets into temporary folders and decoding what it writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    int colourType = -1, bitDepth = 0;  // PNG only
    std::vector<uint8_t> rgb;           // width * height * 3
    const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
    int brightest(int x, int y) const;  // largest channel of a pixel
};

// Decodes with libjpeg or libpng by the extension; fails the test when it cannot.
Picture LoadPicture(const fs::path& path);

std::string ReadBytes(const fs::path& path);
void WriteBytes(const fs::path& path, const std::string& bytes);

// A fresh folder under the system's temporary folder, removed at exit.
fs::path ScratchFolder(const std::string& name);

struct ToolRun {
    int status = -1;      // exit status, -1 when it did not exit normally
    std::string output;   // standard output and error together
};
ToolRun RunZubassets(const fs::path& out, const fs::path& content);

// A small content folder of three made-up categories ("alpha" with a flag
// question, "beta" without pictures, "gamma" with kPictureKindSamples) and
// zubassets' output for it, made once per process.
const fs::path& TestContent();
// Pictures of every kind zubassets draws besides flags, the ones the
// picture tests measure among them.
inline constexpr const char* kPictureKindSamples[] = {
    "sky_orion.png",    "sky_orion_betelgeuse.png", "sky_orion_rigel.png", "sky_ursaminor_polaris.png",
    "wave_sine.png",    "wave_pulse12.png",         "wave_pulse25.png",    "wave_pulse75.png",
    "wave_square.png",  "wave_octave.png",          "keys_c-e-g.png",      "keys_a-cs-e.png",
    "pix_bayer4.png",   "pix_floyd.png",            "pix_atkinson.png",    "pix_random.png",
    "pix_c64.png",      "pix_ega.png",              "pix_websafe.png",     "pix_rgb12.png",
    "pix_grey1.png",    "pix_grey2.png",            "pix_grey3.png",       "pix_grey4.png",
    "pix_hex_ffa500.png",
};
const fs::path& TestOutput();
// The sample output is made once for a whole test run: the fixture test runs
// `test_content --make-sample-output DIR`, which writes it and DIR.made, and
// the tests read it from the folder this variable names.
inline constexpr const char* kSampleOutputVariable = "ZUB_SAMPLE_OUTPUT";
int MakeSampleOutput(const fs::path& out);

// zubassets' output for the project's own content folder, as the build made it.
const fs::path& StockOutput();
fs::path StockContent();

// Every file below root, as paths relative to it, sorted.
std::vector<fs::path> ListFiles(const fs::path& root);
