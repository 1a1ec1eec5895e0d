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

// A small content folder of two made-up categories ("alpha" with a picture
// question, "beta" without) and zubassets' output for it, made once per process.
const fs::path& TestContent();
const fs::path& TestOutput();

// zubassets' output for the project's own content folder, as the build made it.
const fs::path& StockOutput();
fs::path StockContent();

// Every file below root, as paths relative to it, sorted.
std::vector<fs::path> ListFiles(const fs::path& root);
