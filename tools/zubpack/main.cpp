// zubpack's entry: the subcommand table and the help.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "check.h"
#include "shell/demo_sys.h"
#include "zubpack.h"

namespace {

struct sCommand {
    const char* name;
    const char* alias;
    int (*run)(const std::vector<String>& args);
};

const sCommand commands[] = {
    {"create", "c", CommandCreate},
    {"list", "t", CommandList},
    {"extract", "x", CommandExtract},
    {"check", "k", CommandCheck},
};

const char* helpText =
    "usage: zubpack COMMAND ARGUMENTS\n"
    "\n"
    "  zubpack create ARCHIVE FILE...          (c) pack the files into a new archive;\n"
    "                                          entries are named by the files' base names\n"
    "  zubpack list ARCHIVE                    (t) name, unpacked size, packed size, ratio\n"
    "  zubpack extract ARCHIVE [NAME...] [-C DIR]\n"
    "                                          (x) unpack all entries, or the named ones,\n"
    "                                          into DIR (default: the current folder)\n"
    "  zubpack check ARCHIVE...                (k) report every problem the game would meet in\n"
    "                                          category archives: lines it rejects, pictures\n"
    "                                          missing or of the wrong size, characters\n"
    "                                          without a glyph, texts that do not fit the\n"
    "                                          screen; exits with 1 on any error\n"
    "  zubpack --help                          this text\n"
    "  zubpack --version                       the version\n"
    "\n"
    "Archives hold up to 512 entries with names of up to 127 bytes; names are\n"
    "compared without regard to case.\n";

// The reader's fatal errors end the tool with the message, not a window.
[[noreturn]] void PrintFatal(const char* message)
{
    std::fprintf(stderr, "zubpack: %s\n", message);
    std::exit(1);
}

} // namespace

int Fail(const String& message)
{
    std::fprintf(stderr, "zubpack: %s\n", message.c_str());
    return 1;
}

int main(int argc, char** argv)
{
    demoFatalHook = PrintFatal;
    if (argc < 2) {
        std::fputs(helpText, stderr);
        return 2;
    }
    String name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        std::fputs(helpText, stdout);
        return 0;
    }
    if (name == "--version") {
        std::printf("zubpack %s\n", ZUB_VERSION);
        return 0;
    }
    std::vector<String> args(argv + 2, argv + argc);
    for (const sCommand& command : commands)
        if (name == command.name || name == command.alias) return command.run(args);
    std::fprintf(stderr, "zubpack: unknown command '%s'\n\n%s", name.c_str(), helpText);
    return 2;
}
