// Files in the browser: the page preloads the stock archives into a folder
// of the program's own in memory, and keeps the player's folder (high
// scores, added categories) in the browser's storage, loaded before the
// program starts. Every replace of a file is saved there at once, in the
// background: the page writes one save at a time, each in one transaction,
// so a page closed in the middle keeps the files of the save before or of
// the save after, each whole.
#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/platform_files.h"

namespace {

EM_JS(int, WebCopySetting, (const char* name, char* buffer, int size), {
    const value = String((Module.zubPage && Module.zubPage.settings[UTF8ToString(name)]) || "");
    if (size > 0) stringToUTF8(value, buffer, size);
    return lengthBytesUTF8(value);
});

EM_JS(void, WebSaveUserFolder, (), {
    if (Module.zubPage) Module.zubPage.saveUserFolder();
});

// The page's setting of that name (packaging/web/zub-page.js); empty when it has none.
std::string WebPageSetting(const char* name)
{
    const int length = WebCopySetting(name, nullptr, 0);
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    WebCopySetting(name, buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data(), static_cast<size_t>(length));
}

} // namespace

// The browser's storage is written by the page's saves alone, one at a
// time, after each replace: a flush of its own (emscripten's fsync saves
// the whole folder, awaited, beside a save of the page's) would write the
// half-done state between and could run two saves at once.
bool PlatFlushToDisk(FILE*) { return true; }

bool PlatReplaceFile(const std::string& source, const std::string& target, std::string* reason)
{
    if (std::rename(source.c_str(), target.c_str()) != 0) {
        if (reason) *reason = std::strerror(errno);
        return false;
    }
    WebSaveUserFolder();
    return true;
}

// The stock archives' folder, with the marker that makes the game play in
// the player's folder, as an installed game does.
std::string PlatProgramFolder() { return WebPageSetting("stockFolder"); }

const bool platPlaysInProgramFolder = false;

bool PlatShowFolder(const std::string&) { return false; }

std::string PlatUserGameFolder() { return WebPageSetting("userFolder"); }
