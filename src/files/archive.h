// Archive files (a directory of packed entries) and files in memory: every
// data file is fetched by name from the current archive, or from disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

using String = std::string;

// A whole file in memory; the buffer belongs to the caller.
struct sMemFile {
    uint8_t* data = nullptr;
    int32_t size = 0;      // -1 after release
    int32_t valid = 0;     // 1 while the record holds a buffer
    int32_t position = 0;
};

constexpr int libNameSize = 128;
constexpr int libMaxEntries = 512;
constexpr int libEntrySize = 140;

struct sLibEntry {
    char name[libNameSize] = {};
    uint32_t offset = 0;        // of the entry's data block in the archive file
    uint32_t size = 0;          // unpacked size
    uint8_t* packed = nullptr;  // the packed bytes, loaded at open
    uint32_t packedLength = 0;
};

struct sDemoLib {
    String fileName;
    int16_t entryCount = 0;
    sLibEntry directory[libMaxEntries];
};

// The archive lookups search; null until the first archive is opened.
// Outside the file layer it changes only through the two below.
extern sDemoLib* currentArchive;

// Makes an archive the current one for good (null: lookups read the disk
// only). The game makes its interface archive current again with it once
// the categories are loaded.
void VD_MakeArchiveCurrent(sDemoLib* lib);

// Makes an archive current for a while: `lib` from construction on, and the
// one current before it again when the scope ends, however it ends (a fatal
// error that a test or fuzz hook turns into an exception too).
class sCurrentArchiveScope {
public:
    explicit sCurrentArchiveScope(sDemoLib* lib) : previous(currentArchive) { currentArchive = lib; }
    ~sCurrentArchiveScope() { currentArchive = previous; }
    sCurrentArchiveScope(const sCurrentArchiveScope&) = delete;
    sCurrentArchiveScope& operator=(const sCurrentArchiveScope&) = delete;

private:
    sDemoLib* previous;
};

// Opens and preloads an archive, makes it current and returns it. A file
// that cannot be opened or is damaged is a fatal error.
sDemoLib* VD_OpenLib(sDemoLib* lib, const String& fileName);
// The named file, unpacked from the current archive or else read from disk.
sMemFile VD_GetFile(const String& name);
// The whole loose file from the working directory.
sMemFile OpenDosFile(const String& name);
void VD_CloseFile(sMemFile* file);
// Closes a file of the file layer when its scope ends, also when a fatal
// error that a test or fuzz hook turns into an exception leaves it.
struct sMemFileCloser {
    sMemFile* file;
    ~sMemFileCloser() { VD_CloseFile(file); }
};
// Copies up to count bytes from the read position; returns how many.
int32_t VD_ReadFile(sMemFile* file, void* destination, int32_t count);
// Reads one line from the read position into buffer, followed by a line feed
// and a NUL (a line of k bytes takes k + 2). A line that does not fit is cut
// to bufferSize - 2 bytes and false is returned; the position always moves
// past the whole line (one past the size when the data ends without '\n').
bool VD_ReadLine(sMemFile* file, char* buffer, size_t bufferSize);

// Entry `index` of an archive unpacked into a new buffer, without the log
// line of VD_GetFile; a damaged entry is a fatal error naming archive and entry.
sMemFile VD_UnpackEntry(const sDemoLib* lib, int index);
// Names as the archive compares them: whole, the ASCII letters A to Z equal
// to a to z, every other byte as it is.
bool VD_SameNameIgnoringCase(const char* a, const char* b);
// True for a name that stays in the working directory: not empty, not "."
// or "..", and no '/', '\\' or NUL in it.
bool VD_IsPlainFileName(const String& name);
