// zubpack create ARCHIVE FILE...: packs the files, named by their base
// names, into a new archive.
#include <climits>
#include <cstdio>
#include <filesystem>

#include "files/archive_write.h"
#include "files/pack.h"
#include "zubpack.h"

namespace {

// Inputs of at least this many bytes in all show a progress line.
constexpr size_t progressThreshold = 1u << 20;

struct sProgress {
    const String* name;
    size_t doneBefore;
    size_t total;
};

void PrintProgress(size_t done, size_t /*size*/, void* context)
{
    const sProgress* progress = static_cast<const sProgress*>(context);
    unsigned percent = unsigned(100.0 * double(progress->doneBefore + done) / double(progress->total));
    std::fprintf(stderr, "\rzubpack: packing %-40.40s %3u%%", progress->name->c_str(), percent);
    std::fflush(stderr);
}

} // namespace

int CommandCreate(const std::vector<String>& args)
{
    if (args.size() < 1) return Fail("create: usage: zubpack create ARCHIVE FILE...");
    const String& archive = args[0];
    std::vector<String> paths(args.begin() + 1, args.end());
    std::vector<String> names;
    for (const String& path : paths) names.push_back(std::filesystem::path(path).filename().string());
    String problem = VD_CheckEntryNames(names);
    if (!problem.empty()) return Fail("create: " + problem);

    std::vector<std::vector<uint8_t>> contents(paths.size());
    size_t total = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        String error;
        if (!ReadWholeFile(paths[i], &contents[i], &error)) return Fail("create: " + error);
        if (contents[i].size() > size_t(INT32_MAX)) return Fail("create: " + paths[i] + ": too large");
        total += contents[i].size();
    }

    bool progress = ShowProgress() && total >= progressThreshold;
    std::vector<sLibSource> entries(paths.size());
    size_t done = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        sProgress state{&names[i], done, total};
        entries[i].name = names[i];
        entries[i].size = uint32_t(contents[i].size());
        sPackOptions options;
        if (progress) options.progress = PrintProgress, options.context = &state;
        entries[i].packed = VD_Pack(contents[i], options);
        done += contents[i].size();
        std::vector<uint8_t>().swap(contents[i]);
    }
    if (progress) std::fprintf(stderr, "\r%*s\r", 60, "");

    std::vector<uint8_t> bytes = VD_BuildLib(entries);
    if (bytes.empty()) return Fail("create: " + archive + ": the archive would exceed 4 GB");
    String error;
    if (!WriteWholeFile(archive, bytes, &error)) return Fail("create: " + error);
    return 0;
}
