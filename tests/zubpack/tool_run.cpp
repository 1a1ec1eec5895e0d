#include "tool_run.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "files/archive.h"
#include "gfx/picture.h"

const char* ZubpackPath() { return ZUBPACK_PATH; }

ToolRun Zubpack(const std::string& arguments) { return RunProgram(ZUBPACK_PATH, arguments); }

ToolRun RunProgram(const std::string& program, const std::string& arguments)
{
    ToolRun run;
    FILE* pipe = popen(("'" + program + "' " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<Pixel> LoadPictureFile(const std::filesystem::path& file, int width, int height)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    sDemoLib* remembered = currentArchive;
    currentArchive = nullptr;
    struct Restore {
        std::filesystem::path folder;
        sDemoLib* archive;
        ~Restore()
        {
            std::filesystem::current_path(folder);
            currentArchive = archive;
        }
    } restore{previous, remembered};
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
