// The null backend: no window, no sound; everything the program asks for is
// recorded in nullPlatform for tests to read.
#include "platform/platform_null.h"

#include <cstdio>

NullPlatform nullPlatform;

void NullReset() { nullPlatform = NullPlatform(); }

void NullPushEvent(PlatMessage message, uint32_t wParam, int32_t lParam)
{
    nullPlatform.events.push_back({message, wParam, lParam});
}

void NullPushKey(int virtualKey) { NullPushEvent(MsgKeyDown, static_cast<uint32_t>(virtualKey)); }

uint32_t NullFramePixel(int x, int y)
{
    const NullPlatform& p = nullPlatform;
    return p.lastFrame[static_cast<size_t>(p.frameHeight - 1 - y) * p.frameWidth + x];
}

bool PlatInit() { return !nullPlatform.initFails && !nullPlatform.displayMissing; }
bool PlatHasDisplay() { return !nullPlatform.displayMissing; }

void PlatShutdown()
{
    NullPlatform& p = nullPlatform;
    ++p.shutdowns;
    p.fullscreenActive = false;
    p.audioOpen = 0;
}
int PlatFrameWidth() { return 0; }
int PlatFrameHeight() { return 0; }
int PlatMenuBarHeight() { return 20; }

bool PlatCreateMainWindow(const char*, int outerWidth, int outerHeight, bool withMenu)
{
    if (nullPlatform.windowFails) return false;
    NullPlatform& p = nullPlatform;
    p.windowExists = true;
    p.withMenu = withMenu;
    p.windowRect.right = p.windowRect.left + outerWidth;
    p.windowRect.bottom = p.windowRect.top + outerHeight;
    return true;
}

void PlatShowMainWindow() { nullPlatform.windowShown = true; }
bool PlatHasMainWindow() { return nullPlatform.windowExists; }

void PlatSetWindowIcon(const uint32_t* argb, int width, int height)
{
    nullPlatform.icon.assign(argb, argb + static_cast<size_t>(width) * height);
    nullPlatform.iconWidth = width;
    nullPlatform.iconHeight = height;
}
PlatRect PlatGetWindowRect() { return nullPlatform.windowRect; }

void PlatMoveWindow(int left, int top, int outerWidth, int outerHeight)
{
    nullPlatform.windowRect = {left, top, left + outerWidth, top + outerHeight};
}

void PlatSetTopmost(bool topmost) { nullPlatform.topmost = topmost; }

bool PlatPeekEvent() { return !nullPlatform.events.empty(); }

bool PlatGetEvent(PlatEvent& event)
{
    if (nullPlatform.events.empty()) return false;
    event = nullPlatform.events.front();
    nullPlatform.events.erase(nullPlatform.events.begin());
    return true;
}

void PlatPresent(const uint32_t* bottomUpPixels, int width, int height,
                 int destWidth, int destHeight, const std::vector<PlatOverlayLine>& overlay)
{
    NullPlatform& p = nullPlatform;
    ++p.presentCount;
    p.lastFrame.assign(bottomUpPixels, bottomUpPixels + static_cast<size_t>(width) * height);
    p.frameWidth = width;
    p.frameHeight = height;
    p.destWidth = destWidth;
    p.destHeight = destHeight;
    p.lastOverlay = overlay;
}

bool PlatFullscreenAvailable() { return nullPlatform.fullscreenAvailable; }

bool PlatEnterFullscreen(int, int, int depth, int& reportedDepth)
{
    NullPlatform& p = nullPlatform;
    if ((depth == 32 && p.refuseDepth32) || (depth == 24 && p.refuseDepth24) ||
        (depth == 16 && p.refuseDepth16))
        return false;
    reportedDepth = depth == 16 ? p.reportedDepth16 : depth;
    p.fullscreenActive = true;
    p.fullscreenDepth = reportedDepth;
    return true;
}

void PlatLeaveFullscreen() { nullPlatform.fullscreenActive = false; }
void PlatShowPointer(bool visible) { nullPlatform.pointerVisible = visible; }

bool PlatShiftDown() { return nullPlatform.shiftDown; }
uint32_t PlatTicks() { return nullPlatform.ticks; }

void PlatMessageBox(const char* text, const char* caption)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
    nullPlatform.messageBoxes.push_back({text, caption, nullPlatform.shutdowns > 0});
}

bool PlatAudioOpenDefault()
{
    if (nullPlatform.defaultAudioFails) return false;
    nullPlatform.audioOpen = 1;
    return true;
}

bool PlatAudioOpenSilent()
{
    if (nullPlatform.silentAudioFails) return false;
    nullPlatform.audioOpen = 2;
    return true;
}

void PlatAudioClose()
{
    nullPlatform.audioOpen = 0;
    ++nullPlatform.audioCloses;
}

uintptr_t PlatAudioLoadSample(const void* data, int size)
{
    NullPlatform& p = nullPlatform;
    if (p.refuseSamples) return 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    p.samples.emplace_back(bytes, bytes + size);
    return p.samples.size();
}

void PlatAudioPlaySample(uintptr_t sample)
{
    if (sample) nullPlatform.playedSamples.push_back(sample);
}

uintptr_t PlatAudioLoadModule(const void*, int)
{
    NullPlatform& p = nullPlatform;
    if (p.refuseModules) return 0;
    return static_cast<uintptr_t>(++p.modulesLoaded);
}

void PlatAudioPlayModule(uintptr_t module) { nullPlatform.playedModules.push_back(module); }

bool PlatOpenTextWindow(PlatWindowKind kind, const char* title, PlatRect rect)
{
    if (nullPlatform.refuseTextWindows) return false;
    NullTextWindow& w = nullPlatform.textWindows[kind];
    w.open = true;
    w.title = title;
    w.rect = rect;
    w.text.clear();
    w.canvas.clear();
    ++w.opened;
    return true;
}

void PlatCloseTextWindow(PlatWindowKind kind) { nullPlatform.textWindows[kind].open = false; }
bool PlatTextWindowOpen(PlatWindowKind kind) { return nullPlatform.textWindows[kind].open; }

void PlatSetWindowText(PlatWindowKind kind, const char* text)
{
    NullTextWindow& w = nullPlatform.textWindows[kind];
    if (!w.open) return;
    w.text = text;
    ++w.textSets;
    if (kind != PlatMonitorWindow) return;
    // Each line renews its row; rows below the last line keep what they had.
    std::string all = text;
    size_t row = 0;
    for (size_t start = 0; start < all.size(); ++row) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        if (w.canvas.size() <= row) w.canvas.resize(row + 1);
        w.canvas[row] = all.substr(start, end - start);
        start = end + 1;
    }
}

void PlatClearTextWindow(PlatWindowKind kind)
{
    NullTextWindow& w = nullPlatform.textWindows[kind];
    w.text.clear();
    w.canvas.clear();
}

void NullCloseTextWindowByUser(PlatWindowKind kind) { nullPlatform.closedByUser |= 1 << kind; }

int PlatServiceWindows()
{
    int closed = nullPlatform.closedByUser;
    nullPlatform.closedByUser = 0;
    for (int kind = 0; kind < 2; ++kind)
        if (closed & (1 << kind)) nullPlatform.textWindows[kind].open = false;
    return closed;
}

void PlatSetMenu(const std::vector<PlatMenuItem>& items) { nullPlatform.menu = items; }

void PlatCheckMenuItem(int command, bool checked)
{
    for (PlatMenuItem& item : nullPlatform.menu)
        if (item.command == command) item.checked = checked;
}

bool PlatMenuItemChecked(int command)
{
    for (const PlatMenuItem& item : nullPlatform.menu)
        if (item.command == command) return item.checked;
    return false;
}
