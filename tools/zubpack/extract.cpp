// zubpack extract ARCHIVE [NAME...] [-C DIR]: unpacks entries into a folder,
// never outside it.
#include <cerrno>
#include <cstring>

#include "files/archive.h"
#include "platform/platform_files.h"
#include "zubpack.h"

namespace {

bool SameName(const String& a, const String& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

} // namespace

int CommandExtract(const std::vector<String>& args)
{
    String archive, folder = ".";
    std::vector<String> wanted;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-C") {
            if (i + 1 == args.size()) return Fail("extract: -C needs a folder");
            folder = args[++i];
        } else if (archive.empty()) {
            archive = args[i];
        } else {
            wanted.push_back(args[i]);
        }
    }
    if (archive.empty()) return Fail("extract: usage: zubpack extract ARCHIVE [NAME...] [-C DIR]");
    sDemoLib* lib = VD_OpenLib(new sDemoLib, archive);

    // Which entry each output name comes from: as in the game, the last
    // entry of a name wins.
    std::vector<int> chosen;
    if (wanted.empty()) {
        for (int i = 0; i < lib->entryCount; ++i) {
            bool later = false;
            for (int j = i + 1; j < lib->entryCount; ++j)
                later = later || SameName(lib->directory[i].name, lib->directory[j].name);
            if (!later) chosen.push_back(i);
        }
    } else {
        for (const String& name : wanted) {
            int found = -1;
            for (int i = 0; i < lib->entryCount; ++i)
                if (SameName(lib->directory[i].name, name)) found = i;
            if (found < 0) return Fail("extract: " + archive + ": no entry " + name);
            chosen.push_back(found);
        }
    }

    if (!PlatMakeFolders(folder)) return Fail("extract: " + folder + ": not a folder");
    int status = 0;
    for (int index : chosen) {
        const String name = lib->directory[index].name;
        if (!VD_IsPlainFileName(name)) {
            status = Fail("extract: " + archive + ": skipping entry '" + name +
                          "': not a plain file name");
            continue;
        }
        sMemFile file = VD_UnpackEntry(lib, index);
        std::vector<uint8_t> bytes(file.data, file.data + file.size);
        VD_CloseFile(&file);
        String error;
        if (!WriteWholeFile(folder + "/" + name, bytes, &error)) status = Fail("extract: " + error);
    }
    return status;
}
