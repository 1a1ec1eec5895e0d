// The entry point: hidden-mode check, framework start-up, the start screen,
// the frame loop and the orderly end.
#include <string>
#include <vector>

#include "base/demo_sys.h"
#include "diag/log.h"
#include "game/game_context.h"
#include "game/game_frame.h"
#include "game/game_startup.h"
#include "game/play_folder.h"
#include "gfx/pixels.h"
#include "platform/platform_files.h"
#include "program_icon.h"
#include "shell/demo_init.h"
#include "sound/sound.h"
#include "video/video.h"

namespace {

// The command line as one text: the arguments after the program's name
// joined by single blanks.
String JoinArguments(const std::vector<String>& arguments)
{
    String line;
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (i > 1) line += ' ';
        line += arguments[i];
    }
    return line;
}

} // namespace

int main(int argc, char** argv)
{
    constexpr int showCommand = 10;   // show the window normally
    const std::vector<String> arguments = PlatProgramArguments(argc, argv);
    // The installer's "ZUB folder" entry, only where there is one.
    if (arguments.size() == 2 && arguments[1] == openUserFolderArgument && RunsInstalled())
        return OpenUserFolder();
    demoIcons = programIcons;
    DemoCheckHiddenMode(JoinArguments(arguments));

    DemoInitSystem(1, 0, commandLine, showCommand, "zub", "ZUB the ultimate scene game " ZUB_VERSION_NAME,
                   nullptr, 102, !hiddenMode);
    SetResolution(screenWidth, screenHeight, true);
    LogPrint("(%d)<%s>", showCommand, commandLine.c_str());
    EnterPlayFolder();
    GameStartup();

    while (!quitRequested) GameFrame(gameContext);

    DemoSoundFree();
    return 0;
}
