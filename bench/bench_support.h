// What the benchmarks share: the clock, the bare SDL presentation loop they
// are measured against, and a scratch folder with copies of the stock
// archives (the game reads and writes its working directory).
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double Milliseconds(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The reference: a window of its own, its texture locked, filled row by row
// in reverse order (as the game's bottom-up screen is), unlocked and
// presented. Frames per second.
inline double BareSdlLoop(int frames, bool describe = false)
{
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 640, 480, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                             SDL_TEXTUREACCESS_STREAMING, 640, 480);
    if (describe) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        std::printf("renderer: %s, video driver: %s\n", info.name, SDL_GetCurrentVideoDriver());
    }
    std::vector<uint32_t> picture(640 * 480, 0x204080);
    for (int i = 0; i < 50; ++i) SDL_RenderPresent(renderer);   // let the window settle
    auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        picture[i % picture.size()] = i;
        void* pixels;
        int pitch;
        SDL_LockTexture(texture, nullptr, &pixels, &pitch);
        for (int row = 0; row < 480; ++row)
            std::memcpy(static_cast<uint8_t*>(pixels) + row * pitch, &picture[(479 - row) * 640], 640 * 4);
        SDL_UnlockTexture(texture);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        SDL_PumpEvents();
    }
    double fps = frames / Seconds(start);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return fps;
}

// A folder of its own with copies of the stock archives, made the working
// directory; removed at the end.
struct sPlayFolder {
    fs::path path;
    ~sPlayFolder()
    {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
};

inline bool PreparePlayFolder(sPlayFolder& folder, const fs::path& stock)
{
    const std::string base = (fs::temp_directory_path() / "zub_bench_XXXXXX").string();
    std::vector<char> name(base.begin(), base.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) return false;
    folder.path = name.data();
    int archives = 0;
    for (const auto& entry : fs::directory_iterator(stock)) {
        const fs::path& file = entry.path();
        if (file.extension() == ".zbk" || file.filename() == "interface.zub") {
            fs::copy_file(file, folder.path / file.filename());
            ++archives;
        }
    }
    fs::current_path(folder.path);
    return archives > 1;
}

} // namespace bench
