#include "game/play_folder.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

#include "base/demo_sys.h"
#include "diag/log.h"
#include "game/category.h"
#include "platform/platform_files.h"

namespace {

using Checksum = uint64_t;
using FileHandle = std::unique_ptr<FILE, int (*)(FILE*)>;

String InFolder(const String& folder, const String& name) { return folder + "/" + name; }

std::optional<std::vector<uint8_t>> ReadWhole(const String& name)
{
    FileHandle file(PlatOpenFile(name, "rb"), std::fclose);
    const long long length = file ? PlatRegularFileLength(file.get()) : -1;
    if (length < 0) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return std::nullopt;
    return bytes;
}

// FNV-1a: tells one version of an archive from another, nothing more.
Checksum ChecksumOf(const std::vector<uint8_t>& bytes)
{
    Checksum hash = 14695981039346656037ull;
    for (uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

std::optional<Checksum> ChecksumOfFile(const String& name)
{
    const auto bytes = ReadWhole(name);
    if (!bytes) return std::nullopt;
    return ChecksumOf(*bytes);
}

// Writes the bytes beside `target` and puts them in its place in one step:
// a failure leaves the target as it was.
bool ReplaceWith(const String& target, const std::vector<uint8_t>& bytes, String* reason)
{
    const String temporary = target + ".copying";
    FILE* file = PlatOpenFile(temporary, "wb");
    if (!file) {
        *reason = std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && PlatFlushToDisk(file) && written;
    written = std::fclose(file) == 0 && written;
    if (!written) *reason = "the copy could not be written out (is the disk full?)";
    if (written && PlatReplaceFile(temporary, target, reason)) return true;
    PlatRemoveFile(temporary);
    return false;
}

using Record = std::map<String, Checksum>;

Record ReadRecord(const String& userFolder)
{
    Record record;
    const auto bytes = ReadWhole(InFolder(userFolder, stockRecordName));
    if (!bytes) return record;
    const String text(bytes->begin(), bytes->end());
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == String::npos) end = text.size();
        const String line = text.substr(start, end - start);
        start = end + 1;
        const size_t blank = line.find(' ');
        if (blank == String::npos || blank == 0 || blank + 1 == line.size()) continue;
        char* parsedEnd = nullptr;
        const Checksum checksum = std::strtoull(line.c_str(), &parsedEnd, 16);
        if (parsedEnd != line.c_str() + blank) continue;
        const String name = line.substr(blank + 1);
        // Only plain names: the record never reaches outside the folder.
        if (VD_IsPlainFileName(name)) record[name] = checksum;
    }
    return record;
}

void WriteRecord(const String& userFolder, const Record& record)
{
    String text;
    for (const auto& [name, checksum] : record) {
        char hex[20];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(checksum));
        text += String(hex) + " " + name + "\n";
    }
    String reason;
    const String name = InFolder(userFolder, stockRecordName);
    if (!ReplaceWith(name, std::vector<uint8_t>(text.begin(), text.end()), &reason))
        LogPrint("!!![ZUBMENU] Cannot write %s in %s: %s", stockRecordName, userFolder.c_str(), reason.c_str());
    // The player's folder shows the player's files.
    PlatHideFile(name);
}

std::vector<String> StockArchives(const String& stockFolder)
{
    std::vector<String> names;
    for (const String& name : PlatListFiles(stockFolder))
        if (name == "interface.zub" || IsCategoryArchiveName(name)) names.push_back(name);
    return names;
}

} // namespace

bool RunsInstalled()
{
    const String programFolder = PlatProgramFolder();
    return !programFolder.empty() && PlatIsRegularFile(InFolder(programFolder, installedMarkerName));
}

bool PrepareUserFolder(const String& stockFolder, const String& userFolder, String* error)
{
    if (!PlatMakeFolders(userFolder)) {
        *error = "cannot make the folder " + userFolder;
        return false;
    }
    const Record before = ReadRecord(userFolder);
    Record record = before;
    const std::vector<String> stock = StockArchives(stockFolder);
    for (const String& name : stock) {
        const auto bytes = ReadWhole(InFolder(stockFolder, name));
        if (!bytes) {
            LogPrint("!!![ZUBMENU] Cannot read the stock archive %s", InFolder(stockFolder, name).c_str());
            continue;
        }
        const Checksum stockChecksum = ChecksumOf(*bytes);
        const String copy = InFolder(userFolder, name);
        const bool exists = PlatIsRegularFile(copy);
        const std::optional<Checksum> present = exists ? ChecksumOfFile(copy) : std::nullopt;
        if (exists && !present) {
            LogPrint("!!![ZUBMENU] Cannot read %s: it stays as it is", copy.c_str());
            continue;
        }
        if (present == stockChecksum) {
            record[name] = stockChecksum;
            continue;
        }
        const auto recorded = record.find(name);
        const bool ours = !present || (recorded != record.end() && recorded->second == *present);
        if (!ours) {
            // A file of the user's own under a stock archive's name wins.
            if (recorded != record.end()) {
                LogPrint("   [ZUBMENU] %s in %s is your own: the stock one stays out", name.c_str(), userFolder.c_str());
                record.erase(recorded);
            }
            continue;
        }
        String reason;
        if (ReplaceWith(copy, *bytes, &reason)) {
            LogPrint("   [ZUBMENU] %s stock archive %s", present ? "Updated" : "Copied", name.c_str());
            record[name] = stockChecksum;
        } else {
            LogPrint("!!![ZUBMENU] Cannot copy %s into %s: %s", name.c_str(), userFolder.c_str(), reason.c_str());
        }
    }
    // The copies of stock archives that are no longer installed go, unless
    // the user made them their own.
    for (auto it = record.begin(); it != record.end();) {
        bool stillStock = false;
        for (const String& name : stock) stillStock = stillStock || name == it->first;
        if (stillStock) {
            ++it;
            continue;
        }
        const String copy = InFolder(userFolder, it->first);
        if (ChecksumOfFile(copy) == it->second && PlatRemoveFile(copy))
            LogPrint("   [ZUBMENU] Removed %s: it is no longer installed", it->first.c_str());
        it = record.erase(it);
    }
    if (record != before) WriteRecord(userFolder, record);
    return true;
}

void EnterPlayFolder()
{
    const String programFolder = PlatProgramFolder();
    String folder;
    if (RunsInstalled()) {
        folder = PlatUserGameFolder();
        if (folder.empty()) DemoFatalError("The system names no folder for your files (%%APPDATA%%)");
        String error;
        if (!PrepareUserFolder(programFolder, folder, &error)) DemoFatalError("%s", error.c_str());
    } else if (platPlaysInProgramFolder) {
        folder = programFolder;
    }
    if (folder.empty()) return;
    if (!PlatSetWorkingFolder(folder)) DemoFatalError("Cannot enter the folder %s", folder.c_str());
    LogPrint("   [ZUBMENU] Playing in %s", folder.c_str());
}

int OpenUserFolder()
{
    const String folder = PlatUserGameFolder();
    if (folder.empty() || !PlatMakeFolders(folder)) return 1;
    return PlatShowFolder(folder) ? 0 : 1;
}
