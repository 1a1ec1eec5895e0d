// zubpack list ARCHIVE: the directory with sizes and ratios.
#include <algorithm>
#include <cstdio>

#include "files/archive.h"
#include "zubpack.h"

int CommandList(const std::vector<String>& args)
{
    if (args.size() != 1) return Fail("list: usage: zubpack list ARCHIVE");
    sDemoLib* lib = VD_OpenLib(new sDemoLib, args[0]);

    int width = 4;
    for (int i = 0; i < lib->entryCount; ++i)
        width = std::max(width, int(String(lib->directory[i].name).size()));
    auto ratio = [](uint64_t packed, uint64_t size) { return size ? 100.0 * double(packed) / double(size) : 0.0; };

    std::printf("%-*s %12s %12s %7s\n", width, "name", "unpacked", "packed", "ratio");
    uint64_t totalSize = 0, totalPacked = 0;
    for (int i = 0; i < lib->entryCount; ++i) {
        const sLibEntry& entry = lib->directory[i];
        std::printf("%-*s %12u %12u %6.1f%%\n", width, entry.name, entry.size, entry.packedLength,
                    ratio(entry.packedLength, entry.size));
        totalSize += entry.size;
        totalPacked += entry.packedLength;
    }
    std::printf("%-*s %12llu %12llu %6.1f%%\n", width,
                (std::to_string(lib->entryCount) + (lib->entryCount == 1 ? " entry" : " entries")).c_str(),
                (unsigned long long)totalSize, (unsigned long long)totalPacked,
                ratio(totalPacked, totalSize));
    return 0;
}
