// Test controls of the null backend: tests push events, set the clock,
// choose which display depths and devices work, and read back what the
// program presented, showed and played.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

struct NullMessageBox {
    std::string text;
    std::string caption;
    bool afterShutdown = false;   // shown while the platform was shut down
};

struct NullTextWindow {
    bool open = false;
    std::string title;
    PlatRect rect;
    std::string text;
    int opened = 0;     // how many times it was opened
    int textSets = 0;   // how many times its text was set
    // The monitor window paints its lines over the last picture without
    // erasing it: row by row, what is on the window now.
    std::vector<std::string> canvas;
};

struct NullPlatform {
    // Events waiting for the pump, oldest first.
    std::vector<PlatEvent> events;
    uint32_t ticks = 0;
    bool shiftDown = false;

    bool initFails = false;
    bool displayMissing = false;    // only drivers that draw nowhere
    int shutdowns = 0;              // PlatShutdown calls
    std::vector<uint32_t> icon;     // the main window's icon, ARGB
    int iconWidth = 0, iconHeight = 0;
    bool windowFails = false;
    bool windowExists = false;
    bool windowShown = false;
    bool withMenu = false;
    PlatRect windowRect{100, 100, 740, 580};
    bool topmost = false;
    bool pointerVisible = true;

    // Presentation: every frame's picture is kept as the last one.
    int presentCount = 0;
    std::vector<uint32_t> lastFrame;   // bottom-up, as presented
    int frameWidth = 0, frameHeight = 0;
    int destWidth = 0, destHeight = 0;
    std::vector<PlatOverlayLine> lastOverlay;

    // Fullscreen: which depths the display accepts and what it reports.
    bool fullscreenAvailable = true;
    bool refuseDepth32 = false, refuseDepth24 = false, refuseDepth16 = false;
    int reportedDepth16 = 16;      // 15 for a 5-5-5 display
    bool fullscreenActive = false;
    int fullscreenDepth = 0;

    std::vector<NullMessageBox> messageBoxes;

    // Sound.
    bool defaultAudioFails = false;
    bool silentAudioFails = false;
    int audioOpen = 0;               // 0 closed, 1 default device, 2 no-sound device
    int audioCloses = 0;
    bool refuseSamples = false;
    bool refuseModules = false;
    std::vector<std::vector<uint8_t>> samples;   // bytes of every loaded sample
    std::vector<uintptr_t> playedSamples;        // handles in play order
    std::vector<uintptr_t> playedModules;
    int modulesLoaded = 0;

    NullTextWindow textWindows[2];
    bool refuseTextWindows = false;  // opening a text window fails
    int closedByUser = 0;            // bits handed out by the next service

    std::vector<PlatMenuItem> menu;
};
extern NullPlatform nullPlatform;

// Back to a fresh machine.
void NullReset();
void NullPushEvent(PlatMessage message, uint32_t wParam = 0, int32_t lParam = 0);
void NullPushKey(int virtualKey);
// The user clicks the close box of a text window (seen at the next service).
void NullCloseTextWindowByUser(PlatWindowKind kind);
// The pixel at column x of screen line y (0 at the top) of the last frame.
uint32_t NullFramePixel(int x, int y);
