// The sound layer: one tracker module looping in the background and
// one-shot samples, fetched through the file layer and handed to the mixer
// as bytes in memory. The mixer starts on first use; without a sound device
// it runs on the no-sound device and the game stays silent.
#pragma once

#include <cstdint>
#include <string>

using String = std::string;

constexpr int maxSamples = 256;

extern bool soundReady;       // the mixer runs (real or no-sound device)
extern bool moduleLoaded;
extern uintptr_t music;       // the mixer's handle of the loaded module
extern int32_t sampleCount;
extern uintptr_t samples[maxSamples];   // mixer handles in load order; 0 plays nothing

// Opens the default device, else the no-sound device; neither is fatal.
void DemoSoundInit();
// Loads a WAV sample and returns its index. A sample the mixer rejects
// still takes an index and plays silently; past the table the sample is
// refused and -1 comes back, which plays nothing.
int DemoSoundLoadSample(const String& name);
// Plays a sample once; an index that holds no sample does nothing.
void DemoSoundPlaySample(int index);
void DemoSoundLoadModule(const String& name);
// Loads the module on first use and plays it from its start, looping. Later
// calls restart the module loaded first, whatever name they are given.
void DemoSoundPlayModule(const String& name);
// Shuts the mixer down if it was started.
void DemoSoundFree();
