// Start-up at scale: startup_bench run on folders made here, beside the
// stock folder in the same run: the interface archive with one category of
// 100, 10,000 and 100,000 questions (a generated question bank), and with
// 5, 50 and 500 categories of 100 questions each (the game loads the first
// 255). Each folder is started several times, each start a process of its
// own; min and median of the time from start to the "Press enter" prompt
// and of the game's loading alone, and the median against the stock game's.
// Run it under Xvfb or on a desktop.
//
//   startup_scale_bench [RUNS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "files/archive.h"
#include "files/archive_write.h"
#include "files/pack.h"
#include "bench_files.h"
#include "question_bank.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// An entry of a stock archive, unpacked.
Bytes StockEntry(const fs::path& archive, const char* name)
{
    sDemoLib* lib = VD_OpenLib(new sDemoLib, archive.string());
    VD_MakeArchiveCurrent(nullptr);
    for (int i = 0; i < lib->entryCount; ++i)
        if (VD_SameNameIgnoringCase(lib->directory[i].name, name)) {
            sMemFile file = VD_UnpackEntry(lib, i);
            Bytes bytes(file.data, file.data + file.size);
            VD_CloseFile(&file);
            return bytes;
        }
    std::fprintf(stderr, "%s has no %s\n", archive.string().c_str(), name);
    std::exit(1);
}

Bytes Category(const fs::path& stock, int questions)
{
    const std::string bank = bench::QuestionBank(questions);
    const std::string info = "A bank of " + std::to_string(questions) + "\n";
    std::vector<sLibSource> entries;
    auto add = [&](const char* name, const Bytes& bytes) { entries.push_back({name, VD_Pack(bytes), uint32_t(bytes.size())}); };
    add("info.jpg", StockEntry(stock / "computers.zbk", "info.jpg"));
    add("gameinfo.jpg", StockEntry(stock / "computers.zbk", "gameinfo.jpg"));
    add("info.txt", Bytes(info.begin(), info.end()));
    add("question.txt", Bytes(bank.begin(), bank.end()));
    return VD_BuildLib(entries);
}

struct sFigures {
    std::vector<double> total, loading;
};

// The number after `label` on the line that starts with it, in ms.
double Figure(const std::string& output, const std::string& label)
{
    const size_t at = output.find(label);
    return at == std::string::npos ? -1 : std::atof(output.c_str() + at + label.size());
}

sFigures Run(const fs::path& folder, int runs)
{
    sFigures figures;
    const std::string command = "'" STARTUP_BENCH "' '" + folder.string() + "' 2>/dev/null";
    for (int r = 0; r < runs; ++r) {
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
            pclose(pipe);
        }
        const double total = Figure(output, "start to the \"Press enter\" prompt");
        if (total < 0) {
            std::printf("startup_bench gave no figure for %s:\n%s\n", folder.string().c_str(), output.c_str());
            std::exit(1);
        }
        figures.total.push_back(total);
        figures.loading.push_back(Figure(output, "GameLoad, to the prompt"));
    }
    for (auto* values : {&figures.total, &figures.loading}) std::sort(values->begin(), values->end());
    return figures;
}

double Median(const std::vector<double>& sorted) { return sorted[sorted.size() / 2]; }

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const fs::path stock = ZUB_PLAY_DIR;
    if (!fs::exists(stock / "interface.zub")) {
        std::fprintf(stderr, "no stock archives in %s (build zub_content first)\n", stock.string().c_str());
        return 1;
    }
    const fs::path scratch = fs::temp_directory_path() / ("zub_scale_bench_" + std::to_string(::getpid()));
    struct sFolder {
        std::string name;
        fs::path path;
    };
    size_t stockCategories = 0;
    for (const auto& entry : fs::directory_iterator(stock))
        if (entry.path().extension() == ".zbk") ++stockCategories;
    std::vector<sFolder> folders = {
        {"stock game (" + std::to_string(stockCategories) + " categories)", stock}};
    for (const int questions : {100, 10000, 100000}) {
        const fs::path folder = scratch / ("questions" + std::to_string(questions));
        fs::create_directories(folder);
        fs::copy_file(stock / "interface.zub", folder / "interface.zub");
        bench::WriteWholeFile(folder / "bank.zbk", Category(stock, questions));
        folders.push_back({"1 category of " + std::to_string(questions) + " questions", folder});
    }
    const Bytes small = Category(stock, 100);
    for (const int categories : {5, 50, 500}) {
        const fs::path folder = scratch / ("categories" + std::to_string(categories));
        fs::create_directories(folder);
        fs::copy_file(stock / "interface.zub", folder / "interface.zub");
        for (int c = 0; c < categories; ++c) {
            char name[32];
            std::snprintf(name, sizeof name, "c%03d.zbk", c);
            bench::WriteWholeFile(folder / name, small);
        }
        folders.push_back({std::to_string(categories) + " categories of 100 questions", folder});
    }

    std::printf("start to the \"Press enter\" prompt and the game's loading alone (GameLoad), in ms;\n"
                "%d starts of each folder, min and median; ratio = median start / median start of the stock game\n\n",
                runs);
    std::printf("%-40s %9s %9s %9s %9s %7s\n", "folder", "start min", "median", "load min", "median", "ratio");
    double stockMedian = 0;
    for (const sFolder& folder : folders) {
        const sFigures figures = Run(folder.path, runs);
        if (stockMedian == 0) stockMedian = Median(figures.total);
        std::printf("%-40s %9.1f %9.1f %9.1f %9.1f %7.2f\n", folder.name.c_str(), figures.total.front(),
                    Median(figures.total), figures.loading.front(), Median(figures.loading),
                    Median(figures.total) / stockMedian);
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return 0;
}
