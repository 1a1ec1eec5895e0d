// Frames per second of the game's screens against a bare SDL loop that only
// locks, copies and presents a 640 x 480 texture, in one process on the same
// display (run it under Xvfb or on a desktop).
//
// The game is started as the start screen does it, without waiting for
// Enter, in a temporary folder holding copies of the stock archives (the
// game reads and writes its working directory). Then N frames of GameFrame
// on the main menu, and N frames of a running question, entered as the menu
// enters it.
//
//   screens_bench [FRAMES] [PLAY_DIR]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/demo_sys.h"
#include "game/game_context.h"
#include "game/game_frame.h"
#include "game/game_startup.h"
#include "game/game_turn.h"
#include "gfx/font.h"
#include "shell/demo_init.h"
#include "shell/keyboard.h"
#include "shell/message_pump.h"
#include "video/video.h"

#include "bench_support.h"

namespace {

using namespace bench;

double GameFrames(sGameContext* context, int frames)
{
    auto start = Clock::now();
    for (int i = 0; i < frames; ++i) GameFrame(context);
    return frames / Seconds(start);
}

double PresentOnly(int frames)
{
    auto start = Clock::now();
    for (int i = 0; i < frames; ++i) DemoPumpAndPresent();
    return frames / Seconds(start);
}

void PrintRow(const char* what, double fps, double bare)
{
    std::printf("%-40s %10.1f %10.2fx\n", what, fps, fps / bare);
}

} // namespace

int main(int argc, char** argv)
{
    int frames = argc > 1 ? std::atoi(argv[1]) : 2000;
    fs::path stock = argc > 2 ? fs::path(argv[2]) : fs::path(ZUB_PLAY_DIR);
    if (frames <= 0) frames = 2000;

    sPlayFolder folder;
    if (!fs::is_directory(stock) || !PreparePlayFolder(folder, stock)) {
        std::fprintf(stderr, "no stock archives in %s (build zub_content first)\n", stock.string().c_str());
        return 1;
    }

    SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return 1;
    }
    double bare = BareSdlLoop(frames, true);

    DemoInitSystem(1, 0, "", 10, "zub", "screens bench", nullptr, 102, false);
    SetResolution(screenWidth, screenHeight, true);
    // The game's own start-up, without its wait for Enter.
    GameLoad();

    GameFrames(gameContext, 50);   // the menu's first frame draws it; let the window settle
    double menu = GameFrames(gameContext, frames);

    // As Enter on the menu's first entry does.
    gameContext->game->startNewGame = true;
    gameContext->game->redraw = true;
    gameContext->redraw = true;
    gameContext->screenState = ScreenPlaying;
    double playing = GameFrames(gameContext, frames);
    bool stillPlaying = gameContext->screenState == ScreenPlaying;
    int questions = gameContext->game->questionNumber;

    double present = PresentOnly(frames);

    std::printf("%d frames each, 640 x 480\n", frames);
    std::printf("%-40s %10s %10s\n", "loop", "frames/s", "vs bare");
    PrintRow("main menu (GameFrame)", menu, bare);
    PrintRow("running question (GameFrame)", playing, bare);
    PrintRow("DemoPumpAndPresent alone", present, bare);
    PrintRow("bare SDL lock, copy, present", bare, bare);
    std::printf("questions drawn during the game frames: %d%s\n", questions,
                stillPlaying ? "" : " (the game ended before the frames did)");
    return 0;
}
