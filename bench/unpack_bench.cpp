// Packed size and unpack speed of the archive format beside the usual
// references, on the same bytes in one run:
//   size:  VD_Pack against `gzip -9 -n` and `xz -9` (the commands, on temp
//          files; zlib's compress2 at level 9 stands in when gzip is missing)
//   speed: VD_Depack against zlib's inflate and memcpy, in MB/s of output, on
//          every set and on each kind of stock file on its own
// Inputs: a text corpus collected from the repository's sources, question
// files and notes, and every file of the stock content (build/assets),
// each file packed on its own as in an archive.
//
//   unpack_bench [ASSETS_DIR]
#include <zlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "files/depack.h"
#include "files/pack.h"
#include "question_bank.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct sInput {
    std::string name;
    Bytes data;
};

// Repository text: sources, headers, question files, notes; sorted, so the
// corpus is the same on every run of the same tree.
sInput TextCorpus(const fs::path& root, size_t* fileCount)
{
    std::vector<fs::path> files;
    for (const char* folder : {"src", "tools", "tests", "content", "docs", "bench", "fuzz"}) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".txt" || ext == ".md"))
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    sInput corpus{"text corpus", {}};
    for (const fs::path& file : files) {
        Bytes bytes = ReadFile(file);
        corpus.data.insert(corpus.data.end(), bytes.begin(), bytes.end());
    }
    *fileCount = files.size();
    return corpus;
}

std::vector<sInput> StockContent(const fs::path& assets)
{
    std::vector<sInput> inputs;
    if (!fs::is_directory(assets)) return inputs;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(assets))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
        inputs.push_back({fs::relative(file, assets).string(), ReadFile(file)});
    return inputs;
}

// Bytes a shell command writes for one temp file, or -1 when it fails.
long CommandOutputSize(const std::string& command, const Bytes& data)
{
    char path[] = "/tmp/zub_bench_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return -1;
    bool written = write(fd, data.data(), data.size()) == ssize_t(data.size());
    close(fd);
    long size = -1;
    if (written) {
        std::string line = command + " < '" + path + "' 2>/dev/null";
        if (FILE* pipe = popen(line.c_str(), "r")) {
            char buffer[65536];
            size_t n;
            size = 0;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) size += long(n);
            if (pclose(pipe) != 0) size = -1;
        }
    }
    unlink(path);
    return size;
}

Bytes Deflate9(const Bytes& data)
{
    uLongf size = compressBound(uLong(data.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, data.data(), uLong(data.size()), 9) != Z_OK) return {};
    out.resize(size);
    return out;
}

// Best time of repeated runs of `run`, until `budget` seconds have passed.
template <typename Run>
double BestSeconds(Run run, double budget)
{
    double best = 1e30, total = 0;
    for (int i = 0; i < 1000 && (i < 3 || total < budget); ++i) {
        auto start = Clock::now();
        run();
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        best = std::min(best, seconds);
        total += seconds;
    }
    return best;
}

// The best times of the runs, taken in turns of a twentieth of a second
// each, a quarter second each in all: a neighbour's burst on a shared
// machine then slows a turn of each, not all of one.
template <typename... Runs>
std::array<double, sizeof...(Runs)> BestSecondsInTurns(Runs... runs)
{
    std::array<double, sizeof...(Runs)> best;
    best.fill(1e30);
    for (int turn = 0; turn < 5; ++turn) {
        size_t i = 0;
        ((best[i] = std::min(best[i], BestSeconds(runs, 0.05)), ++i), ...);
    }
    return best;
}

struct sPacked {
    Bytes packed;
    Bytes deflated;
    long gzip = -1, xz = -1;
};

bool haveGzip = false;

sPacked PackAll(const Bytes& data)
{
    sPacked result;
    result.packed = VD_Pack(data);
    result.deflated = Deflate9(data);
    result.gzip = haveGzip ? CommandOutputSize("gzip -9 -n -c", data) : long(result.deflated.size());
    result.xz = CommandOutputSize("xz -9 -c", data);
    return result;
}

std::string Size(long size) { return size < 0 ? std::string("n/a") : std::to_string(size); }

// The packed size against the best of the references: "-" where it is at
// or below gzip.
const char* Verdict(size_t packed, long gzip) { return gzip >= 0 && long(packed) > gzip ? "above gzip" : ""; }

struct sSpeed {
    double depack, inflate, copy;   // MB/s of output
};

// Unpacks every stream of a set, as the game does when it fetches them.
sSpeed MeasureSpeed(const std::vector<const Bytes*>& originals, const std::vector<sPacked>& packed)
{
    size_t total = 0;
    for (const Bytes* data : originals) total += data->size();
    std::vector<Bytes> outputs;
    for (const Bytes* data : originals) outputs.emplace_back(data->size());

    auto depack = [&] {
        for (size_t i = 0; i < originals.size(); ++i) {
            sDepackResult r = VD_Depack(packed[i].packed.data(), packed[i].packed.size(),
                                        outputs[i].data(), outputs[i].size());
            if (r.status != DepackStatus::ok || r.written != originals[i]->size()) std::abort();
        }
    };
    auto inflate = [&] {
        for (size_t i = 0; i < originals.size(); ++i) {
            uLongf size = uLongf(outputs[i].size());
            if (uncompress(outputs[i].data(), &size, packed[i].deflated.data(),
                           uLong(packed[i].deflated.size())) != Z_OK)
                std::abort();
        }
    };
    auto copy = [&] {
        for (size_t i = 0; i < originals.size(); ++i) {
            std::memcpy(outputs[i].data(), originals[i]->data(), originals[i]->size());
            asm volatile("" : : "r"(outputs[i].data()) : "memory");
        }
    };
    depack();
    for (size_t i = 0; i < originals.size(); ++i)
        if (outputs[i] != *originals[i]) std::abort();
    const auto [depackSeconds, inflateSeconds, copySeconds] = BestSecondsInTurns(depack, inflate, copy);
    double megabytes = double(total) / 1e6;
    return {megabytes / depackSeconds, megabytes / inflateSeconds, megabytes / copySeconds};
}

void PrintRow(const std::string& name, size_t size, size_t packed, long gzip, long xz)
{
    std::printf("%-28.28s %10zu %10zu %6.1f%% %10s %10s  %s\n", name.c_str(), size, packed,
                size ? 100.0 * double(packed) / double(size) : 0.0, Size(gzip).c_str(),
                Size(xz).c_str(), Verdict(packed, gzip));
}

void PrintHeader()
{
    std::printf("%-28s %10s %10s %7s %10s %10s\n", "file", "bytes", "packed", "ratio",
                haveGzip ? "gzip -9" : "zlib -9", "xz -9");
}

void PrintSpeed(const char* what, const sSpeed& speed)
{
    std::printf("unpack %-22s VD_Depack %8.1f MB/s   inflate %8.1f MB/s   memcpy %8.1f MB/s   VD_Depack/inflate %5.2f\n",
                what, speed.depack, speed.inflate, speed.copy, speed.depack / speed.inflate);
}

} // namespace

int main(int argc, char** argv)
{
    fs::path assets = argc > 1 ? fs::path(argv[1]) : fs::path(ZUB_ASSETS_DIR);
    haveGzip = CommandOutputSize("gzip -9 -n -c", Bytes{1}) > 0;
    if (!haveGzip) std::printf("(no gzip command: the gzip column is zlib's compress2 at level 9)\n");
    std::printf("Sizes in bytes; gzip and xz sizes include their headers (gzip 18 bytes, xz about 60).\n\n");

    size_t fileCount = 0;
    sInput text = TextCorpus(ZUB_SOURCE_DIR, &fileCount);
    sPacked textPacked = PackAll(text.data);
    PrintHeader();
    PrintRow(text.name + " (" + std::to_string(fileCount) + " files)", text.data.size(),
             textPacked.packed.size(), textPacked.gzip, textPacked.xz);
    std::printf("\n");

    std::vector<sInput> stock = StockContent(assets);
    std::vector<sPacked> stockPacked;
    if (stock.empty()) {
        std::printf("stock content: none under %s (build with ZUB_CONTENT=ON first)\n\n",
                    assets.string().c_str());
    } else {
        std::printf("stock content, %zu files, each packed on its own:\n", stock.size());
        PrintHeader();
        size_t size = 0, packed = 0;
        long gzip = 0, xz = 0;
        // Totals by kind of file, where the format wins or loses.
        std::map<std::string, std::array<long, 4>> kinds;
        for (const sInput& input : stock) {
            stockPacked.push_back(PackAll(input.data));
            const sPacked& p = stockPacked.back();
            PrintRow(input.name, input.data.size(), p.packed.size(), p.gzip, p.xz);
            size += input.data.size();
            packed += p.packed.size();
            gzip = gzip < 0 || p.gzip < 0 ? -1 : gzip + p.gzip;
            xz = xz < 0 || p.xz < 0 ? -1 : xz + p.xz;
            auto& kind = kinds[fs::path(input.name).extension().string()];
            kind[0] += long(input.data.size());
            kind[1] += long(p.packed.size());
            kind[2] += p.gzip;
            kind[3] += p.xz;
        }
        std::printf("\n");
        for (const auto& [ext, sums] : kinds)
            PrintRow("all " + (ext.empty() ? std::string("(no extension)") : ext), size_t(sums[0]),
                     size_t(sums[1]), sums[2], sums[3]);
        PrintRow("all stock content", size, packed, gzip, xz);
        std::printf("\n");
    }

    // A quiz maker's bank of 100,000 questions, the game's largest file at scale.
    const std::string bankText = bench::QuestionBank(100000);
    const Bytes bank(bankText.begin(), bankText.end());
    const sPacked bankPacked = PackAll(bank);
    std::printf("\n");
    PrintHeader();
    PrintRow("100000-question bank", bank.size(), bankPacked.packed.size(), bankPacked.gzip, bankPacked.xz);
    std::printf("\n");

    PrintSpeed("text corpus", MeasureSpeed({&text.data}, {textPacked}));
    PrintSpeed("100000-question bank", MeasureSpeed({&bank}, {bankPacked}));
    if (!stock.empty()) {
        std::vector<const Bytes*> originals;
        for (const sInput& input : stock) originals.push_back(&input.data);
        PrintSpeed("stock content", MeasureSpeed(originals, stockPacked));
        // Each kind of file on its own, as the game fetches them.
        std::map<std::string, std::pair<std::vector<const Bytes*>, std::vector<sPacked>>> byKind;
        for (size_t i = 0; i < stock.size(); ++i) {
            auto& kind = byKind["stock " + fs::path(stock[i].name).extension().string()];
            kind.first.push_back(&stock[i].data);
            kind.second.push_back(stockPacked[i]);
        }
        for (const auto& [kind, set] : byKind) PrintSpeed(kind.c_str(), MeasureSpeed(set.first, set.second));
    }
    return 0;
}
