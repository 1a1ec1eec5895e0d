// A plasma drawn into the virtual screen, with the framework's window menu:
// File switches to fullscreen and exits, VuveVodiro opens the log window and
// the monitor window (frame count, rate, time, palette shift and the effect's
// name are watched) and switches the rate display. Esc quits, Space changes
// the palette and logs it; the rate goes to the log once a second.
#include <cmath>
#include <cstdint>
#include <string>

#include "base/demo_sys.h"
#include "diag/log.h"
#include "diag/monitor.h"
#include "shell/demo_init.h"
#include "shell/demo_time.h"
#include "shell/keyboard.h"
#include "shell/message_pump.h"
#include "video/video.h"

namespace {

constexpr int screenWidth = 640;
constexpr int screenHeight = 480;

struct sPlasma {
    int32_t sine[256];
    uint32_t palette[256];
};
sPlasma plasma;

// Watched by the monitor: the variables themselves, not copies.
int frameCount = 0;
float frameRate = 0.0f;
float seconds = 0.0f;
unsigned char paletteShift = 0;
std::string effectName = "plasma";

void MakeTables(int style)
{
    constexpr double pi = 3.14159265358979323846;
    for (int i = 0; i < 256; ++i) {
        plasma.sine[i] = static_cast<int32_t>(std::lround(63.5 + 63.5 * std::sin(i * 2.0 * pi / 256.0)));
        double a = i * 2.0 * pi / 256.0;
        int r = static_cast<int>(127.5 + 127.5 * std::sin(a + style));
        int g = static_cast<int>(127.5 + 127.5 * std::sin(a * 2.0 + 2.0 + style));
        int b = static_cast<int>(127.5 + 127.5 * std::sin(a * 3.0 + 4.0 - style));
        plasma.palette[i] = static_cast<uint32_t>((r << 16) | (g << 8) | b);
    }
}

// Four sine waves summed into a palette index. The virtual screen's rows
// run bottom-up, so screen line y is row height - 1 - y.
void DrawPlasma(uint32_t* screen, int time)
{
    const int32_t* sine = plasma.sine;
    int t1 = time, t2 = time * 3 / 2, t3 = time / 2;
    for (int y = 0; y < screenHeight; ++y) {
        uint32_t* row = screen + static_cast<size_t>(screenHeight - 1 - y) * screenWidth;
        int32_t wy = sine[(y + t2) & 255] + sine[(y / 2 - t3) & 255];
        for (int x = 0; x < screenWidth; ++x) {
            int32_t v = sine[(x + t1) & 255] + sine[(x / 3 + y / 2 + t3) & 255] + wy;
            row[x] = plasma.palette[(v + paletteShift) & 255];
        }
    }
}

} // namespace

int main()
{
    if (!DemoInitSystem(1, 0, "", 10, "vuvedemo", "VUVEVODIRO demo", "101", 102, false))
        DemoFatalError("No window could be made");
    SetResolution(screenWidth, screenHeight, true);

    MonitorAddInt("frame", &frameCount);
    MonitorAddFloat("fps", &frameRate);
    MonitorAddFloat("time", &seconds);
    MonitorAddByte("palette", &paletteShift);
    MonitorAddText("effect", &effectName);

    int style = 0;
    MakeTables(style);
    uint32_t start = DemoTime();
    uint32_t rateStart = start;
    int rateFrames = 0;
    while (!quitRequested) {
        uint32_t now = DemoTime();
        seconds = static_cast<float>(now - start) / 1000.0f;
        paletteShift = static_cast<unsigned char>((now - start) / 25);
        DrawPlasma(demoVideo.vscreen, static_cast<int>((now - start) / 16));

        while (DemoKeyWaiting()) {
            int key = DemoGetKey();
            if (key == VK_ESCAPE) quitRequested = true;
            if (key == VK_SPACE) {
                MakeTables(++style);
                effectName = "plasma, palette " + std::to_string(style);
                LogPrint("   [VUVEDEMO] Palette %d", style);
            }
        }

        DemoPumpAndPresent();
        ++frameCount;
        ++rateFrames;
        if (now - rateStart >= 1000) {
            frameRate = rateFrames * 1000.0f / static_cast<float>(now - rateStart);
            LogPrint("   [VUVEDEMO] Frame %d, %.1f fps", frameCount, frameRate);
            rateStart = now;
            rateFrames = 0;
        }
    }
    return 0;
}
