// The folder the game plays in. The game plays the archives of its working
// directory and writes its rank files there; which folder that is depends on
// how it was installed:
//
// - Linux: the folder it is started in. Installed, the launcher starts it in
//   the user's folder, with the stock archives linked in (tools/launcher).
// - Windows, installed (the installer puts "installed.txt" beside zub.exe):
//   the user's folder %APPDATA%\ZUB, made on the first start. The stock
//   archives stay in the program's folder; every start copies those that
//   are new or updated into the user's folder, and remembers what it copied
//   in ".stock-archives" there. A copy the user has replaced with a file of
//   their own is theirs and stays as it is; a copy of an archive that is no
//   longer installed goes. High scores and the user's own categories live
//   beside them and are never touched.
// - Windows, portable (no marker): the program's own folder, wherever it
//   was started from.
#pragma once

#include <string>
#include <vector>

using String = std::string;

// The installer's marker beside the program.
constexpr const char* installedMarkerName = "installed.txt";
// What the start copied into the user's folder: one line per archive, its
// bytes' checksum in hex, a blank, its name.
constexpr const char* stockRecordName = ".stock-archives";
// The one argument of the installer's "ZUB folder" entry: open the user's
// folder in the file manager instead of playing.
constexpr const char* openUserFolderArgument = "--open-user-folder";

// True when the program runs as installed by the Windows installer.
bool RunsInstalled();

// Brings the stock archives of stockFolder (interface.zub and every *.zbk)
// into userFolder as the rules above say, making userFolder when it is
// missing. False, with `error` set, only when the folder cannot be made;
// an archive that cannot be copied is logged and the others go on.
bool PrepareUserFolder(const String& stockFolder, const String& userFolder, String* error);

// Makes the play folder the working directory, preparing it first when the
// program runs installed. A folder that cannot be made or entered is a fatal
// error.
void EnterPlayFolder();

// The installer's "ZUB folder" entry: makes the user's folder when it is
// missing and shows it. The program's exit status: 0 when it is shown.
int OpenUserFolder();
