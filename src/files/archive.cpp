#include "files/archive.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/demo_sys.h"
#include "diag/log.h"
#include "files/depack.h"
#include "files/little_endian.h"
#include "platform/platform_files.h"

sDemoLib* currentArchive = nullptr;

void VD_MakeArchiveCurrent(sDemoLib* lib)
{
    currentArchive = lib;
}

namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

struct FreeDeleter {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
};
using Buffer = std::unique_ptr<uint8_t, FreeDeleter>;

// At least one byte, so a zero-length file still has a buffer.
Buffer Allocate(size_t size)
{
    Buffer buffer(static_cast<uint8_t*>(std::malloc(size ? size : 1)));
    if (!buffer) DemoFatalError("Out of memory: %zu bytes", size);
    return buffer;
}

// Opens a regular file for reading and gives its length; a directory or a
// device counts as not there.
FileHandle OpenRegularFile(const String& name, long long* length)
{
    FileHandle file(PlatOpenFile(name, "rb"));
    if (!file) return nullptr;
    *length = PlatRegularFileLength(file.get());
    if (*length < 0) return nullptr;
    return file;
}

bool ReadAt(FILE* file, long long offset, void* destination, size_t count)
{
    if (!PlatSeekFile(file, offset)) return false;
    return std::fread(destination, 1, count, file) == count;
}

// The first entry whose block starts where entry `index`'s does.
int FirstEntryOfBlock(const sLibEntry* directory, int index)
{
    int first = 0;
    while (directory[first].offset != directory[index].offset) ++first;
    return first;
}

// Entries may share a block (a writer may store one file once for two
// names), but a block that overlaps another without being the same one is
// damage: entries could then claim the same bytes over and over.
void CheckBlocksApart(const char* name, const sLibEntry* directory, const std::vector<uint32_t>& lengths)
{
    std::vector<int> order(lengths.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [directory](int a, int b) { return directory[a].offset < directory[b].offset; });
    for (size_t k = 1; k < order.size(); ++k) {
        const sLibEntry& before = directory[order[k - 1]];
        const sLibEntry& entry = directory[order[k]];
        if (entry.offset == before.offset) continue;
        const long long beforeEnd = (long long)before.offset + 4 + lengths[size_t(order[k - 1])];
        if (entry.offset < beforeEnd)
            DemoFatalError("!!![DEMOLIB] VD_OpenLib: %s is damaged: entry %s: its block at %u overlaps "
                           "the block of entry %s", name, entry.name, entry.offset, before.name);
    }
}

} // namespace

bool VD_SameNameIgnoringCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a);
        unsigned char y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z') x = x - 'A' + 'a';
        if (y >= 'A' && y <= 'Z') y = y - 'A' + 'a';
        if (x != y) return false;
        if (x == 0) return true;
    }
}

sDemoLib* VD_OpenLib(sDemoLib* lib, const String& fileName)
{
    const char* name = fileName.c_str();
    long long fileSize = 0;
    FileHandle file = OpenRegularFile(fileName, &fileSize);
    if (!file) DemoFatalError("!!![DEMOLIB] VD_OpenLib: Could not open %s!", name);

    uint8_t header[4];
    if (!ReadAt(file.get(), 0, header, sizeof header))
        DemoFatalError("!!![DEMOLIB] VD_OpenLib: %s is damaged: the header is cut short", name);
    int16_t count = int16_t(ReadLe16(header + 2));
    LogPrint("   [DEMOLIB] Opened libfile: %s", name);

    if (count < 0 || count > libMaxEntries)
        DemoFatalError("!!![DEMOLIB] VD_OpenLib: %s is damaged: entry count %d is outside 0 to %d",
                       name, count, libMaxEntries);
    long long directoryStart = fileSize - (long long)libEntrySize * count;
    if (directoryStart < (long long)sizeof header)
        DemoFatalError("!!![DEMOLIB] VD_OpenLib: %s is damaged: a directory of %d entries does "
                       "not fit in its %lld bytes", name, count, fileSize);

    // Everything is read into local records first, so a damaged archive
    // leaves the caller's record and buffers untouched.
    auto directory = std::make_unique<sLibEntry[]>(size_t(count));
    for (int i = 0; i < count; ++i) {
        uint8_t raw[libEntrySize];
        if (!ReadAt(file.get(), directoryStart + (long long)libEntrySize * i, raw, sizeof raw))
            DemoFatalError("!!![DEMOLIB] VD_OpenLib: %s is damaged: entry %d of the directory "
                           "cannot be read", name, i);
        sLibEntry& entry = directory[i];
        if (!std::memchr(raw, 0, libNameSize))
            DemoFatalError("!!![DEMOLIB] VD_OpenLib: %s is damaged: the name of entry %d has "
                           "no end", name, i);
        std::memcpy(entry.name, raw, libNameSize);
        entry.offset = ReadLe32(raw + 128);
        entry.size = ReadLe32(raw + 132);
        LogPrint("   [DEMOLIB] Found: %s", entry.name);
    }

    // A block is its 4-byte length and the packed bytes after it.
    std::vector<uint32_t> lengths(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        sLibEntry& entry = directory[i];
        if (entry.size > uint32_t(INT32_MAX))
            DemoFatalError("!!![DEMOLIB] VD_OpenLib: %s is damaged: entry %s: unpacked size %u "
                           "is too large", name, entry.name, entry.size);
        uint8_t prefix[4];
        if ((long long)entry.offset + 4 > fileSize || !ReadAt(file.get(), entry.offset, prefix, 4))
            DemoFatalError("!!![DEMOLIB] VD_OpenLib: %s is damaged: entry %s: block offset %u "
                           "is beyond the end of the file", name, entry.name, entry.offset);
        lengths[i] = ReadLe32(prefix);
        if ((long long)entry.offset + 4 + lengths[i] > fileSize)
            DemoFatalError("!!![DEMOLIB] VD_OpenLib: %s is damaged: entry %s: packed length %u "
                           "runs past the end of the file", name, entry.name, lengths[i]);
    }
    CheckBlocksApart(name, directory.get(), lengths);

    // Entries of one block share one copy of it, so what an archive takes
    // in memory stays within its size.
    std::vector<Buffer> blocks;
    std::vector<uint8_t*> packed(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        sLibEntry& entry = directory[i];
        const uint32_t length = lengths[i];
        LogPrint("   [DEMOLIB] Loading: %s, %d bytes", entry.name, int(length));
        entry.packedLength = length;
        const int first = FirstEntryOfBlock(directory.get(), i);
        if (first < i) {
            packed[i] = packed[first];
            continue;
        }
        blocks.push_back(Allocate(length));
        packed[i] = blocks.back().get();
        if (!ReadAt(file.get(), (long long)entry.offset + 4, packed[i], length))
            DemoFatalError("!!![DEMOLIB] VD_OpenLib: %s: entry %s: reading %u bytes failed",
                           name, entry.name, length);
    }

    lib->fileName = fileName;
    lib->entryCount = count;
    for (int i = 0; i < count; ++i) {
        lib->directory[i] = directory[i];
        lib->directory[i].packed = packed[i];
    }
    for (Buffer& block : blocks) block.release();   // the archive owns them now
    currentArchive = lib;
    return lib;
}

sMemFile VD_GetFile(const String& name)
{
    sDemoLib* lib = currentArchive;
    if (!lib) return OpenDosFile(name);

    int found = -1;
    if (name.find('\0') == String::npos) {
        int count = std::clamp<int>(lib->entryCount, 0, libMaxEntries);
        for (int i = 0; i < count; ++i)
            if (VD_SameNameIgnoringCase(lib->directory[i].name, name.c_str())) found = i;
    }
    if (found < 0) return OpenDosFile(name);

    LogPrint("   [DEMOLIB] Depacked and ret pointer: %s", lib->directory[found].name);
    return VD_UnpackEntry(lib, found);
}

sMemFile VD_UnpackEntry(const sDemoLib* lib, int index)
{
    const sLibEntry* found = &lib->directory[index];
    Buffer data = Allocate(found->size);
    sDepackResult result = VD_Depack(found->packed, found->packedLength, data.get(), found->size);
    if (result.status != DepackStatus::ok)
        DemoFatalError("!!![DEMOLIB] VD_GetFile: %s is damaged: entry %s: the packed data %s "
                       "(at byte %zu of %u)", lib->fileName.c_str(), found->name,
                       DepackStatusText(result.status), result.consumed, found->packedLength);
    if (result.written != found->size)
        DemoFatalError("!!![DEMOLIB] VD_GetFile: %s is damaged: entry %s: the packed data gives "
                       "%zu bytes of %u", lib->fileName.c_str(), found->name, result.written,
                       found->size);

    sMemFile file;
    file.data = data.release();
    file.size = int32_t(found->size);
    file.valid = 1;
    file.position = 0;
    return file;
}

bool VD_IsPlainFileName(const String& name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(String("/\\\0", 3)) == String::npos;
}

sMemFile OpenDosFile(const String& name)
{
    LogPrint("   [DEMOFILES] OpenDosFile: %s", name.c_str());
    long long length = 0;
    FileHandle file = VD_IsPlainFileName(name) ? OpenRegularFile(name, &length) : nullptr;
    if (!file) DemoFatalError("File not found: %s", name.c_str());
    if (length > INT32_MAX) DemoFatalError("File too large: %s", name.c_str());

    Buffer data = Allocate(size_t(length));
    if (length > 0 && !ReadAt(file.get(), 0, data.get(), size_t(length)))
        DemoFatalError("Could not read: %s", name.c_str());

    sMemFile memFile;
    memFile.data = data.release();
    memFile.size = int32_t(length);
    memFile.valid = 1;
    memFile.position = 0;
    return memFile;
}

void VD_CloseFile(sMemFile* file)
{
    std::free(file->data);
    file->data = nullptr;
    file->size = -1;
    file->valid = 0;
}

namespace {
// Bytes left from the read position; 0 when the record holds nothing or the
// position is outside the data.
int32_t Remaining(const sMemFile* file)
{
    if (!file->data || file->size <= 0 || file->position < 0 || file->position >= file->size)
        return 0;
    return file->size - file->position;
}
}

int32_t VD_ReadFile(sMemFile* file, void* destination, int32_t count)
{
    int32_t n = std::min(std::max(count, 0), Remaining(file));
    if (n == 0) return 0;
    std::memcpy(destination, file->data + file->position, size_t(n));
    file->position += n;
    return n;
}

bool VD_ReadLine(sMemFile* file, char* buffer, size_t bufferSize)
{
    int32_t left = Remaining(file);
    const uint8_t* start = left ? file->data + file->position : nullptr;
    const void* lineFeed = left ? std::memchr(start, '\n', size_t(left)) : nullptr;
    size_t length = lineFeed ? size_t(static_cast<const uint8_t*>(lineFeed) - start) : size_t(left);

    bool fits = length + 2 <= bufferSize;
    size_t kept = fits ? length : (bufferSize >= 2 ? bufferSize - 2 : 0);
    if (kept) std::memcpy(buffer, start, kept);
    if (bufferSize >= 2) buffer[kept++] = '\n';
    if (bufferSize >= 1) buffer[kept] = '\0';

    // Past the whole line and its '\n', or one beyond the size at the end;
    // at the end of an entry of the largest size that is past INT32_MAX, and
    // the position stops at the size instead, which reads as the end too.
    const int64_t next = int64_t(file->position) + int64_t(length) + 1;
    file->position = int32_t(std::min<int64_t>(next, INT32_MAX));
    return fits;
}
