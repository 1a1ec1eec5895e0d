// zubpack check on a large category of picture questions beside the same
// questions without their pictures, in one run: what the picture checks
// (decoding, the look-alike comparison) add to the check of the lines.
// Categories of 10,000 and 20,000 questions over 500 pictures, every
// question asked alike ("Which country flies this flag?"), one in seven
// with another right answer than its picture's, and 50 pairs of pictures
// drawn a few steps of colour apart.
//
//   check_bench [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench_files.h"
#include "check.h"
#include "files/archive_write.h"
#include "files/pack.h"
#include "image_io.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

constexpr int pictureCount = 500;

// A tricolour of colours from a seeded generator, as RGB bytes; picture
// 2k + 1 below 100 is picture 2k a few steps of colour apart.
std::vector<uint8_t> Flag(int index)
{
    const bool twin = index < 100 && index % 2;
    uint32_t seed = uint32_t(index - (twin ? 1 : 0)) * 2654435761u + 7;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return uint8_t(seed >> 16);
    };
    uint8_t bands[3][3];
    for (auto& band : bands)
        for (uint8_t& channel : band) channel = next();
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const uint8_t* band = bands[x * 3 / 128];
            rgb.push_back(uint8_t(std::min(255, band[0] + (twin ? 9 : 0))));
            rgb.push_back(band[1]);
            rgb.push_back(band[2]);
        }
    return rgb;
}

String CountryName(int index) { return "Country " + std::to_string(index + 1); }

// The archive of `questions` questions, with or without the pictures they name.
void WriteCategory(const fs::path& archive, const fs::path& scratch, int questions, bool pictures)
{
    std::vector<sLibSource> entries;
    auto add = [&](const String& name, const Bytes& bytes) {
        entries.push_back({name, VD_Pack(bytes), uint32_t(bytes.size())});
    };
    WriteJpeg(scratch / "info.jpg", Image(500, 100, {0.2f, 0.3f, 0.4f}));
    WriteJpeg(scratch / "gameinfo.jpg", Image(128, 128, {0.4f, 0.3f, 0.2f}));
    add("info.jpg", bench::ReadWholeFile(scratch / "info.jpg"));
    add("gameinfo.jpg", bench::ReadWholeFile(scratch / "gameinfo.jpg"));
    const String info = "Flags at scale\n";
    add("info.txt", Bytes(info.begin(), info.end()));
    String lines;
    for (int q = 0; q < questions; ++q) {
        const int picture = q % pictureCount;
        const int right = q % 7 == 0 ? (picture + 1) % pictureCount : picture;
        const String reference = pictures ? "[xxflag" + std::to_string(picture) + ".png]" : "";
        lines += reference + "Which country flies this flag?|3|" + CountryName(right) + "|" +
                 CountryName((picture + 2) % pictureCount) + "|" + CountryName((picture + 3) % pictureCount) + "|0|\n";
    }
    add("question.txt", Bytes(lines.begin(), lines.end()));
    if (pictures)
        for (int p = 0; p < pictureCount; ++p) {
            const fs::path file = scratch / ("flag" + std::to_string(p) + ".png");
            WritePngRgb(file, 128, 128, Flag(p));
            add(file.filename().string(), bench::ReadWholeFile(file));
        }
    const Bytes bytes = VD_BuildLib(entries);
    FILE* out = std::fopen(archive.string().c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) std::abort();
    std::fclose(out);
}

struct sRun {
    double seconds = 0;
    sCheckReport report;
};

sRun TimedCheck(const fs::path& archive)
{
    sRun run;
    const auto start = Clock::now();
    run.report = CheckCategoryArchive(archive.string());
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const fs::path scratch = fs::temp_directory_path() / ("zub_check_bench_" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    std::printf("zubpack check, best and median of %d runs (seconds)\n", runs);
    std::printf("%-40s %8s %8s %10s  %s\n", "category", "best", "median", "warnings", "without pictures best");
    for (const int questions : {10000, 20000}) {
        const fs::path withPictures = scratch / ("pictures" + std::to_string(questions) + ".zbk");
        const fs::path withoutPictures = scratch / ("text" + std::to_string(questions) + ".zbk");
        WriteCategory(withPictures, scratch, questions, true);
        WriteCategory(withoutPictures, scratch, questions, false);
        std::vector<double> times, references;
        int warnings = 0;
        for (int r = 0; r < runs; ++r) {
            const sRun run = TimedCheck(withPictures);
            if (run.report.Errors() > 0 || run.report.questions != questions) {
                std::printf("unexpected: %s\n", FormatSummary(run.report).c_str());
                return 1;
            }
            times.push_back(run.seconds);
            warnings = run.report.Warnings();
            references.push_back(TimedCheck(withoutPictures).seconds);
        }
        std::sort(times.begin(), times.end());
        std::sort(references.begin(), references.end());
        const String name = std::to_string(questions) + " questions over " + std::to_string(pictureCount) + " pictures";
        std::printf("%-40s %8.3f %8.3f %10d  %.3f (ratio %.2f)\n", name.c_str(), times.front(), times[times.size() / 2],
                    warnings, references.front(), times.front() / references.front());
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return 0;
}
