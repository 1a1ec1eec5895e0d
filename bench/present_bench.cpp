// Frames per second of the framework's presentation against a bare SDL loop
// that only locks, copies and presents a 640 x 480 texture. Both run in one
// process on the same display (run it under Xvfb or on a desktop).
#include <SDL.h>

#include <cstdio>

#include "base/demo_sys.h"
#include "shell/demo_init.h"
#include "shell/keyboard.h"
#include "shell/message_pump.h"
#include "video/video.h"

#include "bench_support.h"

namespace {

using namespace bench;

double FrameworkLoop(int frames)
{
    for (int i = 0; i < 50; ++i) DemoPumpAndPresent();   // let the window settle
    auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        demoVideo.vscreen[i % (640 * 480)] = i;
        DemoPumpAndPresent();
    }
    return frames / Seconds(start);
}

} // namespace

int main(int argc, char** argv)
{
    int frames = argc > 1 ? std::atoi(argv[1]) : 2000;
    SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return 1;
    }
    double bare = BareSdlLoop(frames);

    DemoInitSystem(1, 0, "", 10, "bench", "present bench", nullptr, 102, false);
    SetResolution(640, 480, true);
    double framework = FrameworkLoop(frames);

    std::printf("%-34s %12s %12s\n", "presentation, 640 x 480", "frames/s", "vs bare");
    std::printf("%-34s %12.1f %11.2fx\n", "DemoPumpAndPresent", framework, framework / bare);
    std::printf("%-34s %12.1f %11.2fx\n", "bare SDL lock, copy, present", bare, 1.0);
    return 0;
}
