#include "sound/sound.h"

#include <cstdio>

#include "base/demo_sys.h"
#include "diag/log.h"
#include "files/archive.h"
#include "platform/platform.h"

bool soundReady = false;
bool moduleLoaded = false;
uintptr_t music = 0;
int32_t sampleCount = 0;
uintptr_t samples[maxSamples] = {};

void DemoSoundInit()
{
    LogPrint("   [DEMOSOUND] Initializing");
    if (!PlatAudioOpenDefault()) {
        LogPrint("   [DEMOSOUND] Initializing nosound");
        std::fprintf(stderr, "No sound device found: playing without sound.\n");
        if (!PlatAudioOpenSilent()) DemoFatalError("BASS: Can't initialize sounddevice");
    }
    soundReady = true;
}

int DemoSoundLoadSample(const String& name)
{
    if (!soundReady) DemoSoundInit();
    if (sampleCount >= maxSamples) {
        LogPrint("!!![DEMOSOUND] Too many samples: %s", name.c_str());
        return -1;
    }
    // The mixer reads the bytes in place: the buffer is kept for the run.
    sMemFile file = VD_GetFile(name);
    samples[sampleCount] = PlatAudioLoadSample(file.data, file.size);
    return sampleCount++;
}

void DemoSoundPlaySample(int index)
{
    if (!soundReady || index < 0 || index >= sampleCount) return;
    PlatAudioPlaySample(samples[index]);
}

void DemoSoundLoadModule(const String& name)
{
    if (!soundReady) DemoSoundInit();
    LogPrint("   [DEMOSOUND] Loading Module: %s", name.c_str());
    // Kept for the run like the samples: the module player streams from it.
    sMemFile file = VD_GetFile(name);
    music = PlatAudioLoadModule(file.data, file.size);
    if (!music) DemoFatalError("BASS: Can't load module: %s", name.c_str());
    moduleLoaded = true;
}

void DemoSoundPlayModule(const String& name)
{
    if (!moduleLoaded) DemoSoundLoadModule(name);
    LogPrint("   [DEMOSOUND] Playing module %s", name.c_str());
    PlatAudioPlayModule(music);
}

void DemoSoundFree()
{
    if (!soundReady) return;
    PlatAudioClose();
    soundReady = false;
    LogPrint("   [DEMOSOUND] Freeing moduleplayer");
}
