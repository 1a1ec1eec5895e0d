// Files and folders on Windows. Names are UTF-8 above this layer; here they
// become UTF-16 for the system's wide-character calls, so names outside
// the machine's code page ("Zoë", "Ärger.zbk") work like any other. The
// file system compares names without regard to case: "MUSIC.ZBH" and
// "music.zbh" are one file, and these calls leave that to it.
#include <windows.h>
#include <shlobj.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cwctype>
#include <iterator>
#include <cstdlib>
#include <cstring>

#include "platform/platform_files.h"
#include "platform/platform_win32_text.h"

namespace {

bool HasZero(const std::string& name) { return name.find('\0') != std::string::npos; }

HANDLE HandleOf(FILE* file) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))); }

// Words for the user, for the failures a user can mend.
std::string ReasonOf(DWORD error, const std::string& target)
{
    switch (error) {
    case ERROR_ACCESS_DENIED: {
        const DWORD attributes = GetFileAttributesW(WideText(target).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            return "the file is read-only";
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return "a folder of that name is in the way";
        // What Windows says of a file another program holds open, too.
        return "another program has the file open, or you may not change it";
    }
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "another program has the file open";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "the disk is full";
    case ERROR_WRITE_PROTECT:
        return "the disk is write-protected";
    default:
        return SystemMessage(error);
    }
}

// A C stream over a handle of the system's; null, with the handle closed,
// when the C library has no room for one.
FILE* StreamOf(HANDLE handle, int flags, const char* mode)
{
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    FILE* file = _fdopen(fd, mode);
    if (!file) _close(fd);
    return file;
}

} // namespace

FILE* PlatOpenFile(const std::string& name, const char* mode)
{
    if (HasZero(name)) return nullptr;
    return _wfopen(WideText(name).c_str(), WideText(mode).c_str());
}

FILE* PlatOpenFileToRead(const std::string& name, PlatReadProblem* problem, std::string* reason)
{
    *problem = PlatReadProblem::none;
    reason->clear();
    HANDLE handle = HasZero(name) ? INVALID_HANDLE_VALUE
                                  : CreateFileW(WideText(name).c_str(), GENERIC_READ,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = HasZero(name) ? ERROR_INVALID_NAME : GetLastError();
        *problem = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PlatReadProblem::missing
                 : error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? PlatReadProblem::busy
                                                                                     : PlatReadProblem::refused;
        *reason = error == ERROR_ACCESS_DENIED ? "you may not read it" : ReasonOf(error, name);
        return nullptr;
    }
    FILE* file = StreamOf(handle, _O_RDONLY | _O_BINARY, "rb");
    if (!file) {
        *problem = PlatReadProblem::refused;
        *reason = "no file handle is left";
    }
    return file;
}

FILE* PlatCreateNewFile(const std::string& name)
{
    if (HasZero(name)) return nullptr;
    HANDLE handle = CreateFileW(WideText(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // The callers tell "there already" from other failures by errno, as on Linux.
        const DWORD error = GetLastError();
        errno = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? EEXIST
              : error == ERROR_ACCESS_DENIED                                 ? EACCES
              : error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND ? ENOENT
                                                                              : EIO;
        return nullptr;
    }
    return StreamOf(handle, _O_WRONLY | _O_BINARY, "wb");
}

long long PlatRegularFileLength(FILE* file)
{
    if (!file) return -1;
    HANDLE handle = HandleOf(file);
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) return -1;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    return (static_cast<long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

bool PlatSeekFile(FILE* file, long long offset)
{
    return offset >= 0 && _fseeki64(file, offset, SEEK_SET) == 0;
}

bool PlatFlushToDisk(FILE* file)
{
    if (FlushFileBuffers(HandleOf(file))) return true;
    // Some redirectors of network drives cannot flush at all.
    const DWORD error = GetLastError();
    return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED;
}

bool PlatReplaceFile(const std::string& source, const std::string& target, std::string* reason)
{
    // Windows keeps a read-only file from being replaced; said here before
    // the move, as not every file system says it the same way.
    const DWORD attributes = GetFileAttributesW(WideText(target).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        if (reason) *reason = "the file is read-only";
        return false;
    }
    // A rename within the folder: the target is the old file or the new one,
    // never a mixture, and the move is on the disk when the call returns.
    if (MoveFileExW(WideText(source).c_str(), WideText(target).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    const DWORD error = GetLastError();
    if (reason) *reason = ReasonOf(error, target);
    return false;
}

void PlatHideFile(const std::string& name)
{
    if (HasZero(name)) return;
    const std::wstring wide = WideText(name);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_HIDDEN))
        SetFileAttributesW(wide.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
}

bool PlatRemoveFile(const std::string& name)
{
    return !HasZero(name) && DeleteFileW(WideText(name).c_str());
}

std::vector<std::string> PlatListFiles(const std::string& folder)
{
    std::vector<std::string> names;
    if (HasZero(folder)) return names;
    const std::string base = folder.empty() ? std::string(".") : folder;
    const char last = base.back();
    const std::string pattern = base + (last == '/' || last == '\\' ? "*" : "\\*");
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(WideText(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string name = Utf8Text(found.cFileName);
        // A link is listed by its own attributes: what it leads to decides.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
            !PlatIsRegularFile(base + "\\" + name))
            continue;
        names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

bool PlatIsRegularFile(const std::string& name)
{
    if (HasZero(name)) return false;
    struct _stat64 info;
    return _wstat64(WideText(name).c_str(), &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFREG;
}

bool PlatMakeFolders(const std::string& folder)
{
    if (HasZero(folder)) return false;
    std::error_code error;
    const std::filesystem::path path = PlatPath(folder);
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

bool PlatSetWorkingFolder(const std::string& folder)
{
    return !HasZero(folder) && SetCurrentDirectoryW(WideText(folder).c_str());
}

std::string PlatProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0) return std::string();
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return PlatPathName(std::filesystem::path(path).parent_path());
}

const bool platPlaysInProgramFolder = true;

bool PlatShowFolder(const std::string& folder)
{
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"explore", WideText(folder).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

namespace {

// The fonts the system lists as installed, each as the file its entry
// names: a file of the fonts folder by its name alone, or a whole path (the
// fonts one user installed, and Wine's, which lists the fonts of the
// machine it runs on where its fonts folder holds none of them).
std::vector<std::wstring> ListedFontFiles()
{
    std::vector<std::wstring> files;
    const HKEY roots[] = {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER};
    for (HKEY root : roots) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0, KEY_READ, &key) !=
            ERROR_SUCCESS)
            continue;
        for (DWORD index = 0;; ++index) {
            wchar_t name[512];
            wchar_t data[1024];
            DWORD nameLength = DWORD(std::size(name)), dataSize = sizeof data - sizeof(wchar_t), type = 0;
            const LSTATUS status = RegEnumValueW(key, index, name, &nameLength, nullptr, &type,
                                                 reinterpret_cast<BYTE*>(data), &dataSize);
            if (status == ERROR_NO_MORE_ITEMS) break;
            if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) continue;
            data[dataSize / sizeof(wchar_t)] = L'\0';
            std::wstring file = data;
            if (type == REG_EXPAND_SZ) {
                wchar_t expanded[1024];
                const DWORD length = ExpandEnvironmentStringsW(data, expanded, DWORD(std::size(expanded)));
                if (length > 0 && length <= std::size(expanded)) file = expanded;
            }
            if (!file.empty()) files.push_back(file);
        }
        RegCloseKey(key);
    }
    return files;
}

std::wstring LowerCase(std::wstring text)
{
    for (wchar_t& c : text) c = wchar_t(std::towlower(c));
    return text;
}

} // namespace

std::string PlatFontFile(const std::string& dejaVuName)
{
    // DejaVu itself where the system has it (Wine lists the fonts of its
    // machine), else the nearest faces of Windows' own, in the order of
    // likeness.
    struct Stand {
        const char* dejaVu;
        std::vector<const char*> faces;
    };
    static const Stand stands[] = {
        {"DejaVuSansMono.ttf", {"consola.ttf", "cour.ttf", "lucon.ttf"}},
        {"DejaVuSansMono-Bold.ttf", {"consolab.ttf", "courbd.ttf", "lucon.ttf"}},
        {"DejaVuSans-Bold.ttf", {"verdanab.ttf", "arialbd.ttf", "tahomabd.ttf"}},
    };
    const Stand* stand = nullptr;
    for (const Stand& each : stands)
        if (dejaVuName == each.dejaVu) stand = &each;
    if (!stand) return std::string();
    std::vector<std::string> faces = {stand->dejaVu};
    faces.insert(faces.end(), stand->faces.begin(), stand->faces.end());

    wchar_t* fonts = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Fonts, 0, nullptr, &fonts))) folder = Utf8Text(fonts);
    CoTaskMemFree(fonts);
    const std::vector<std::wstring> listed = ListedFontFiles();
    for (const std::string& face : faces) {
        if (!folder.empty() && PlatIsRegularFile(folder + "\\" + face)) return folder + "\\" + face;
        const std::wstring wanted = LowerCase(WideText(face));
        for (const std::wstring& file : listed) {
            const size_t slash = file.find_last_of(L"\\/");
            if (LowerCase(slash == std::wstring::npos ? file : file.substr(slash + 1)) != wanted) continue;
            const std::string path = slash == std::wstring::npos ? folder + "\\" + Utf8Text(file) : Utf8Text(file);
            if (PlatIsRegularFile(path)) return path;
        }
    }
    return std::string();
}

std::string PlatUserGameFolder()
{
    PWSTR roaming = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &roaming)))
        folder = Utf8Text(roaming) + "\\ZUB";
    CoTaskMemFree(roaming);
    return folder;
}

std::filesystem::path PlatPath(const std::string& name) { return std::filesystem::path(WideText(name)); }
std::string PlatPathName(const std::filesystem::path& path) { return Utf8Text(path.wstring()); }

std::vector<std::string> PlatProgramArguments(int argc, char** argv)
{
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(Utf8Text(wide[i]));
    LocalFree(wide);
    return arguments;
}
