// The entry point: hidden-mode check, framework start-up, the start screen,
// the frame loop and the orderly end.
#include <string>

#include "diag/log.h"
#include "game/game_context.h"
#include "program_icon.h"
#include "shell/demo_sys.h"
#include "shell/game_startup.h"
#include "sound/sound.h"
#include "video/video.h"

namespace {

// The command line as one text: the arguments joined by single blanks.
String JoinArguments(int argc, char** argv)
{
    String line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

} // namespace

int main(int argc, char** argv)
{
    constexpr int showCommand = 10;   // show the window normally
    demoIcons = programIcons;
    DemoCheckHiddenMode(JoinArguments(argc, argv));

    DemoInitSystem(1, 0, commandLine, showCommand, "zub", "ZUB the ultimate scene game 0.1uc",
                   nullptr, 102, !hiddenMode);
    SetResolution(640, 480, true);
    LogPrint("(%d)<%s>", showCommand, commandLine.c_str());
    GameStartup();

    while (!quitRequested) GameFrame(gameContext);

    DemoSoundFree();
    return 0;
}
