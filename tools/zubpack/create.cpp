// zubpack create ARCHIVE FILE|DIR... [--no-check]: packs the files, named
// by their base names, into a new archive; a folder gives its regular files,
// as tar would, but not its subfolders. A category archive (one with a
// question.txt) is checked before it takes the archive's place.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "check.h"

#include "files/archive_write.h"
#include "files/pack.h"
#include "platform/platform_files.h"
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

namespace fs = std::filesystem;

// The files a folder gives, in name order; what is left out is said.
bool ListFolder(const String& folder, const String& archive, std::vector<String>* paths, String* error)
{
    std::vector<fs::path> entries;
    std::error_code failure;
    for (fs::directory_iterator it(PlatPath(folder), failure), end; !failure && it != end; it.increment(failure))
        entries.push_back(it->path());
    if (failure) {
        *error = folder + ": " + failure.message();
        return false;
    }
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        std::error_code typeError;
        // Named as the user named the folder, on every system.
        const String name = folder + (folder.ends_with('/') ? "" : "/") + PlatPathName(entry.filename());
        if (fs::exists(PlatPath(archive), typeError) && fs::equivalent(entry, PlatPath(archive), typeError)) {
            std::fprintf(stderr, "zubpack: create: left out %s: it is the archive being made\n", name.c_str());
        } else if (fs::is_directory(entry, typeError)) {
            std::fprintf(stderr, "zubpack: create: left out %s: a folder (subfolders are not packed)\n",
                         name.c_str());
        } else if (!fs::is_regular_file(entry, typeError)) {
            std::fprintf(stderr, "zubpack: create: left out %s: not a regular file\n", name.c_str());
        } else {
            paths->push_back(name);
        }
    }
    return true;
}

} // namespace

int CommandCreate(const std::vector<String>& args)
{
    const char* usage = "create: usage: zubpack create ARCHIVE FILE|DIR... [--no-check]";
    std::vector<String> operands;
    bool check = true, optionsEnd = false;
    for (const String& arg : args) {
        if (!optionsEnd && arg == "--") optionsEnd = true;
        else if (!optionsEnd && arg == "--no-check") check = false;
        else if (!optionsEnd && arg.size() > 1 && arg[0] == '-') return Fail("create: unknown option " + arg + "\n" + usage);
        else operands.push_back(arg);
    }
    if (operands.empty()) return Fail(usage);
    const String& archive = operands[0];
    std::vector<String> paths;
    for (size_t i = 1; i < operands.size(); ++i) {
        std::error_code failure;
        if (!fs::is_directory(PlatPath(operands[i]), failure)) {
            paths.push_back(operands[i]);
            continue;
        }
        String error;
        if (!ListFolder(operands[i], archive, &paths, &error)) return Fail("create: " + error);
    }
    std::vector<String> names;
    for (const String& path : paths) names.push_back(PlatPathName(PlatPath(path).filename()));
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
    // Written beside the archive and put in its place only once the check
    // finds no error: a failed create leaves an existing archive as it was.
    String error, temporary;
    if (!WriteTemporaryFile(archive, bytes, &temporary, &error)) return Fail("create: " + error);

    const bool category = std::any_of(names.begin(), names.end(), [](const String& name) {
        return name.size() == 12 && std::equal(name.begin(), name.end(), "question.txt",
                                               [](char a, char b) { return std::tolower((unsigned char)a) == b; });
    });
    if (check && category) {
        std::fflush(stdout);
        if (CheckAndPrint(temporary, archive, false)) {
            PlatRemoveFile(temporary);
            std::error_code ignored;
            return Fail("create: " + archive + (fs::exists(PlatPath(archive), ignored)
                                                    ? " is left as it was: the check found errors"
                                                    : " is not written: the check found errors"));
        }
    }
    if (!PlaceTemporaryFile(temporary, archive, &error)) return Fail("create: " + error);
    return 0;
}
