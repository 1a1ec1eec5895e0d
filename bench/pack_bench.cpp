// The packer's time, packed size and memory beside `zip -9` on the same
// files (zlib's compress2 at level 9 where there is no zip command), in one
// run (zip is timed on files written to a scratch folder beforehand):
//   - the stock content (build/assets), each file one entry, as zubpack
//     create packs a category folder;
//   - a question bank of 100,000 questions, as one entry and cut into ten;
//   - a 10,000-question bank, to show the time per byte does not grow with
//     the entry.
// Memory is the packer's largest allocation total beyond its input, counted
// by this program's own operator new, per byte of the largest entry.
//
//   pack_bench [ASSETS_DIR] [RUNS]
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include "files/pack.h"
#include "bench_files.h"
#include "question_bank.h"

namespace {

std::atomic<size_t> liveBytes{0}, peakBytes{0};

} // namespace

// Every allocation is counted with its size in front of it. Not inlined:
// inlined into a container's code, the read of the size in front of the
// block looks to gcc like a read before the container's array, and warns.
[[gnu::noinline]] void* operator new(size_t size)
{
    void* block = std::malloc(size + 16);
    if (!block) throw std::bad_alloc();
    *static_cast<size_t*>(block) = size;
    const size_t live = liveBytes += size;
    size_t peak = peakBytes.load();
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {}
    return static_cast<char*>(block) + 16;
}
[[gnu::noinline]] void operator delete(void* pointer) noexcept
{
    if (!pointer) return;
    void* block = static_cast<char*>(pointer) - 16;
    liveBytes -= *static_cast<size_t*>(block);
    std::free(block);
}
void operator delete(void* pointer, size_t) noexcept { operator delete(pointer); }

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct sEntry {
    std::string name;
    Bytes data;
};

struct sFigures {
    double seconds = 0;
    double cpuSeconds = 0;   // of all the packer's threads
    size_t packed = 0;
    size_t peak = 0;   // bytes beyond the input, at most
};

sFigures PackAll(const std::vector<sEntry>& entries)
{
    sFigures figures;
    const size_t before = liveBytes;
    peakBytes = before;
    const auto start = Clock::now();
    const std::clock_t cpuStart = std::clock();
    for (const sEntry& entry : entries) figures.packed += VD_Pack(entry.data).size();
    figures.seconds = Since(start);
    figures.cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    figures.peak = peakBytes - before;
    return figures;
}

bool haveZip = false;

// zip -9 over the entries written as files of a folder, or zlib at level 9.
sFigures ZipAll(const std::vector<sEntry>& entries, const fs::path& scratch)
{
    sFigures figures;
    if (!haveZip) {
        const auto start = Clock::now();
        for (const sEntry& entry : entries) {
            uLongf size = compressBound(uLong(entry.data.size()));
            Bytes out(size);
            compress2(out.data(), &size, entry.data.data(), uLong(entry.data.size()), 9);
            figures.packed += size;
        }
        figures.seconds = Since(start);
        return figures;
    }
    const fs::path folder = scratch / "files";
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (size_t i = 0; i < entries.size(); ++i) bench::WriteWholeFile(folder / (std::to_string(i) + "_" + fs::path(entries[i].name).filename().string()), entries[i].data);
    const fs::path archive = scratch / "out.zip";
    fs::remove(archive);
    const std::string command = "cd '" + folder.string() + "' && zip -9 -q -r '" + archive.string() + "' .";
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) std::printf("(zip failed)\n");
    figures.seconds = Since(start);
    figures.packed = size_t(fs::file_size(archive));
    return figures;
}

size_t Total(const std::vector<sEntry>& entries)
{
    size_t total = 0;
    for (const sEntry& entry : entries) total += entry.data.size();
    return total;
}

size_t Largest(const std::vector<sEntry>& entries)
{
    size_t largest = 1;
    for (const sEntry& entry : entries) largest = std::max(largest, entry.data.size());
    return largest;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Measure(const char* what, const std::vector<sEntry>& entries, const fs::path& scratch, int runs)
{
    std::vector<double> ours, theirs, ratios, cpuRatios;
    sFigures packed, zipped;
    for (int r = 0; r < runs; ++r) {
        packed = PackAll(entries);
        zipped = ZipAll(entries, scratch);
        ours.push_back(packed.seconds);
        theirs.push_back(zipped.seconds);
        ratios.push_back(packed.seconds / zipped.seconds);
        cpuRatios.push_back(packed.cpuSeconds / zipped.seconds);
    }
    const double mb = double(Total(entries)) / 1e6;
    std::printf("%-34s %9.2f MB %3zu  %7.3f s %9zu  %7.3f s %9zu   x%.2f (min x%.2f)  %5.2f B/B   x%.2f\n", what,
                mb, entries.size(), Median(ours), packed.packed, Median(theirs), zipped.packed, Median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), double(packed.peak) / double(Largest(entries)),
                Median(cpuRatios));
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path assets = argc > 1 ? fs::path(argv[1]) : fs::path(ZUB_ASSETS_DIR);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    haveZip = std::system("zip -v > /dev/null 2>&1") == 0;
    const fs::path scratch = fs::temp_directory_path() / ("zub_pack_bench_" + std::to_string(::getpid()));
    fs::create_directories(scratch);

    std::printf("VD_Pack beside %s, medians of %d runs; ratio = VD_Pack time / reference time in the same run;\n"
                "B/B = the packer's largest allocations beyond its input per byte of the largest entry;\n"
                "cpu = the processor time of all VD_Pack's threads / the reference's time (one thread)\n\n",
                haveZip ? "zip -9 on the same files, written to a folder first" : "zlib compress2 level 9",
                runs);
    std::printf("%-34s %12s %3s  %19s  %19s   %-22s %-9s %s\n", "input", "size", "n", "VD_Pack time, bytes",
                haveZip ? "zip -9 time, bytes" : "zlib -9 time, bytes", "ratio", "memory", "cpu");

    std::vector<sEntry> stock;
    if (fs::is_directory(assets)) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(assets))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) stock.push_back({fs::relative(file, assets).string(), bench::ReadWholeFile(file)});
    }
    if (stock.empty()) std::printf("stock content: none under %s (build with ZUB_CONTENT=ON)\n", assets.string().c_str());
    else Measure("stock content, a file an entry", stock, scratch, runs);

    for (const int questions : {10000, 100000}) {
        const std::string bank = bench::QuestionBank(questions);
        std::vector<sEntry> one = {{"question.txt", Bytes(bank.begin(), bank.end())}};
        Measure((std::to_string(questions) + " questions, one entry").c_str(), one, scratch, runs);
        if (questions < 100000) continue;
        std::vector<sEntry> ten;
        size_t from = 0;
        for (int part = 1; part <= 10; ++part) {
            size_t to = part == 10 ? bank.size() : bank.find('\n', bank.size() * size_t(part) / 10) + 1;
            ten.push_back({"question" + std::to_string(part) + ".txt", Bytes(bank.begin() + ptrdiff_t(from), bank.begin() + ptrdiff_t(to))});
            from = to;
        }
        Measure("100000 questions, ten entries", ten, scratch, runs);
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return 0;
}
