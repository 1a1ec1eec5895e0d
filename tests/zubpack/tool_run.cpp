#include "tool_run.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "files/archive.h"
#include "gfx/picture.h"
#include "platform/platform_files.h"
#include "support/test_system.h"

namespace {

// The words of a command line as a shell splits them: blanks between words,
// single or double quotes around a word with blanks.
std::vector<std::string> SplitArguments(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (char c : line) {
        if (quote) {
            if (c == quote) quote = 0;
            else word += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (c == ' ') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

} // namespace

const char* ZubpackPath() { return ZUBPACK_PATH; }

ToolRun Zubpack(const std::string& arguments) { return RunProgram(ZUBPACK_PATH, arguments); }

ToolRun RunProgram(const std::string& program, const std::string& arguments)
{
    return ::RunProgram(program, SplitArguments(arguments));
}

const char* WhyNoLetteringFonts()
{
    for (const char* face : {"DejaVuSans-Bold.ttf", "DejaVuSansMono-Bold.ttf"})
        if (PlatFontFile(face).empty())
            return "zubpack new letters its pictures with the system's fonts, and this system's fonts folder "
                   "has no face for them (a fresh Wine prefix has none)";
    return nullptr;
}

std::vector<Pixel> LoadPictureFile(const std::filesystem::path& file, int width, int height)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    // The picture is read from the disk, whatever archive is current.
    const sCurrentArchiveScope fromDisk(nullptr);
    struct Restore {
        std::filesystem::path folder;
        ~Restore() { std::filesystem::current_path(folder); }
    } restore{previous};
    if (file.has_parent_path()) std::filesystem::current_path(file.parent_path());
    std::unique_ptr<Pixel[]> pixels(DemoLoadPicture(file.filename().string(), width, height));
    return std::vector<Pixel>(pixels.get(), pixels.get() + size_t(width) * height);
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string ReadText(const std::filesystem::path& name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::filesystem::path& name, const std::string& text)
{
    std::ofstream out(name, std::ios::binary);
    out << text;
}
