// Files and folders by their UTF-8 names: the part of the platform layer
// that every program uses, the game, the tools and the tests alike. Each
// system implements it once (platform_posix_files.cpp, platform_win32_files.cpp),
// and both backends link that one: the null backend touches real files too.
//
// Names are UTF-8 everywhere above this layer. On Linux that is what the
// system takes; on Windows these calls turn them into the system's wide
// characters at the edge, so a user named "Zoë" or a category "Ärger.zbk"
// opens, lists and writes like any other.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Opens a file with an fopen mode ("rb", "wb", ...); null when it cannot.
FILE* PlatOpenFile(const std::string& name, const char* mode);
// Why a file could not be opened for reading.
enum class PlatReadProblem {
    none,
    missing,   // there is no such file (or no such folder above it)
    busy,      // another program holds it for the moment (Windows' sharing and lock violations)
    refused,   // it is there but cannot be read: no right to it, a folder, a failing disk, ...
};
// Opens a file for reading as raw bytes, sharing it with other programs as
// they like; null when it cannot, with why in `problem` and, in words for
// the user, in `reason`.
FILE* PlatOpenFileToRead(const std::string& name, PlatReadProblem* problem, std::string* reason);
// Makes a new file for writing; null when a file (or a link) of that name
// is there already, so nothing is ever written through a link left in place.
FILE* PlatCreateNewFile(const std::string& name);
// The length of an open file that is a regular file; -1 for a folder, a
// device or a pipe.
long long PlatRegularFileLength(FILE* file);
// Moves an open file's position to `offset` bytes from its start.
bool PlatSeekFile(FILE* file, long long offset);
// Writes what the system holds of the file's data to the disk itself
// (after fflush). A file system that cannot do this for any file (some
// network and host-shared ones) counts as done: the data went out all the
// same.
bool PlatFlushToDisk(FILE* file);

// Puts the file `source` in the place of `target` in one step, replacing a
// target that exists: whoever opens `target` finds either the old file
// whole or the new one whole. When it fails both stay as they were, and
// `reason` (if given) says why in words for the user.
bool PlatReplaceFile(const std::string& source, const std::string& target, std::string* reason = nullptr);
// Keeps a file of the program's own out of the user's sight in the file
// manager: on Windows its hidden attribute; on Linux a name that starts
// with a dot is hidden already, and this does nothing.
void PlatHideFile(const std::string& name);
// Removes a file; false when there was none or it could not be removed.
bool PlatRemoveFile(const std::string& name);

// The names of the regular files of a folder, in the order the system
// lists them; empty when the folder cannot be read.
std::vector<std::string> PlatListFiles(const std::string& folder);
// True when `name` is a regular file (links followed).
bool PlatIsRegularFile(const std::string& name);
// Makes a folder and the folders above it that are missing; true when it
// is there afterwards.
bool PlatMakeFolders(const std::string& folder);
// Makes `folder` the working directory.
bool PlatSetWorkingFolder(const std::string& folder);

// The folder of the running program; empty when the system does not say.
std::string PlatProgramFolder();
// Where a program plays that nobody installed: false on Linux, where it
// works in the folder it is started in; true on Windows, where a portable
// program keeps to its own folder wherever it is started from.
extern const bool platPlaysInProgramFolder;
// Opens the folder in the system's file manager; false where the system
// offers none to this program (Linux: the launcher's folder is the user's
// to open).
bool PlatShowFolder(const std::string& folder);
// The TrueType file for one of the DejaVu faces the programs draw text with
// ("DejaVuSansMono.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono-Bold.ttf"):
// on Linux the system's DejaVu (fonts-dejavu-core); on Windows DejaVu where
// it is installed, else the nearest face the system has, in its fonts
// folder or listed among its installed fonts (as Wine lists the fonts of
// its machine, its fonts folder being empty). Empty when there is none.
std::string PlatFontFile(const std::string& dejaVuName);
// The folder the game keeps a user's files in: on Linux
// $XDG_DATA_HOME/zub (by default ~/.local/share/zub), on Windows
// %APPDATA%\ZUB. Empty when the system names no place for it.
std::string PlatUserGameFolder();

// The program's arguments, the program's name first, as UTF-8 (on Windows
// taken from the system's wide-character command line).
std::vector<std::string> PlatProgramArguments(int argc, char** argv);
// True when the stream goes to a terminal (a console window on Windows).
bool PlatIsTerminal(FILE* stream);
// Called at a program's start, before it writes: the UTF-8 it writes to
// its standard output and error shows as such where they are a console.
// On Windows the console is written in its own wide characters, whatever
// its code page (which stays as it is), and a pipe or a file gets the UTF-8;
// on Linux the terminal takes UTF-8 as it is.
void PlatStartConsoleText();
// A file name as the system's users write names: on Windows with `\`
// between the folders ("planets\question.txt"), on Linux as it is.
std::string PlatShownName(const std::string& name);

// A UTF-8 name as a std::filesystem path, and a path back as UTF-8: on
// Windows a path made straight from a std::string reads it in the
// machine's code page, not as UTF-8.
std::filesystem::path PlatPath(const std::string& name);
std::string PlatPathName(const std::filesystem::path& path);
