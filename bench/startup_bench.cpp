// Time from start to the "Press enter" prompt against decoding the same
// pictures alone, in one process on the real backend (run it under Xvfb or
// on a desktop).
//
// The start-up is timed as the game runs it, in a temporary folder holding
// copies of the stock archives: the main window and the virtual screen, the
// sound device, then the game's own loading (GameLoad: the interface
// archive, the font, the start picture with "Loading...", the game context
// with every category, the screens' pictures, the samples and the music, and
// the prompt), and the prompt's presentation. The reference decodes the
// pictures start-up decodes, the same files taken from the opened archives
// afterwards, from memory with the picture decoders alone.
//
//   startup_bench [PLAY_DIR]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "base/demo_sys.h"
#include "files/archive.h"
#include "game/category.h"
#include "game/game_context.h"
#include "game/game_startup.h"
#include "gfx/font.h"
#include "gfx/picture.h"
#include "shell/demo_init.h"
#include "shell/keyboard.h"
#include "shell/message_pump.h"
#include "sound/sound.h"
#include "video/video.h"

#include "bench_support.h"

namespace {

using namespace bench;

struct sStep {
    const char* name;
    double ms;
    bool loading;   // reads and decodes files (the rest is window, display and sound device)
};

// One picture's bytes, unpacked from its archive.
struct sPictureFile {
    String name;
    std::vector<uint8_t> bytes;
};

sPictureFile FromArchive(const sDemoLib* lib, const char* name)
{
    for (int i = 0; i < lib->entryCount; ++i) {
        if (std::strcmp(lib->directory[i].name, name) != 0) continue;
        sMemFile file = VD_UnpackEntry(lib, i);
        sPictureFile picture{name, std::vector<uint8_t>(file.data, file.data + file.size)};
        VD_CloseFile(&file);
        return picture;
    }
    std::fprintf(stderr, "%s has no %s\n", lib->fileName.c_str(), name);
    std::exit(1);
}

// Decodes every picture once from memory; returns milliseconds and the
// number of pixels decoded.
double DecodeAll(const std::vector<sPictureFile>& pictures, int64_t* pixels)
{
    *pixels = 0;
    auto start = Clock::now();
    for (const sPictureFile& picture : pictures) {
        sMemFile file{const_cast<uint8_t*>(picture.bytes.data()), int32_t(picture.bytes.size()), 1, 0};
        int width = 0, height = 0;
        std::unique_ptr<Pixel[]> decoded(
            DemoDecodePicture(picture.name, DemoPictureType(picture.name), &file, width, height));
        *pixels += int64_t(width) * height;
    }
    return Milliseconds(start);
}

} // namespace

int main(int argc, char** argv)
{
    fs::path stock = argc > 1 ? fs::path(argv[1]) : fs::path(ZUB_PLAY_DIR);
    sPlayFolder folder;
    if (!fs::is_directory(stock) || !PreparePlayFolder(folder, stock)) {
        std::fprintf(stderr, "no stock archives in %s (build zub_content first)\n", stock.string().c_str());
        return 1;
    }

    std::vector<sStep> steps;
    const auto begin = Clock::now();
    auto start = begin;
    auto step = [&](const char* name, bool loading) {
        steps.push_back({name, Milliseconds(start), loading});
        start = Clock::now();
    };

    DemoInitSystem(1, 0, "", 10, "zub", "startup bench", nullptr, 102, false);
    SetResolution(screenWidth, screenHeight, true);
    step("main window and virtual screen", false);
    // The game opens the sound device at its first sample, inside its
    // loading; opened here first, the same work is timed on its own.
    DemoSoundInit();
    step("sound device", false);
    GameLoad();
    step("GameLoad, to the prompt", true);
    DemoPumpAndPresent();
    step("the prompt on screen", false);
    const double total = Milliseconds(begin);

    // The reference: the pictures start-up decoded, in its order.
    std::vector<sPictureFile> pictures;
    pictures.push_back(FromArchive(interfaceArchive, "font.jpg"));
    pictures.push_back(FromArchive(interfaceArchive, "start.jpg"));
    for (int i = 0; i < gameContext->categoryCount; ++i) {
        pictures.push_back(FromArchive(gameContext->categories[i]->archive, "info.jpg"));
        pictures.push_back(FromArchive(gameContext->categories[i]->archive, "gameinfo.jpg"));
    }
    for (const char* name : {"game.jpg", "main.jpg", "cursor.png", "high.jpg", "cat.jpg"})
        pictures.push_back(FromArchive(interfaceArchive, name));
    int64_t pixels = 0;
    const double firstDecode = DecodeAll(pictures, &pixels);
    double bestDecode = firstDecode;
    for (int i = 0; i < 9; ++i) bestDecode = std::min(bestDecode, DecodeAll(pictures, &pixels));

    std::printf("start-up, %d categories\n", gameContext->categoryCount);
    for (const sStep& s : steps) std::printf("  %-36s %9.1f ms%s\n", s.name, s.ms, s.loading ? "  (loading)" : "");
    std::printf("%-38s %9.1f ms\n", "start to the \"Press enter\" prompt", total);
    double loading = 0;
    for (const sStep& s : steps)
        if (s.loading) loading += s.ms;
    std::printf("%-38s %9.1f ms\n", "  the loading steps alone", loading);
    std::printf("decoding the same %zu pictures (%.2f Mpixels) from memory alone:\n", pictures.size(),
                double(pixels) / 1e6);
    std::printf("  %-36s %9.1f ms\n", "first pass", firstDecode);
    std::printf("  %-36s %9.1f ms\n", "best of 10", bestDecode);
    std::printf("start to prompt against the best decode: %.2fx; the loading steps alone: %.2fx\n",
                total / bestDecode, loading / bestDecode);
    return 0;
}
