// Sound helpers shared by the samples and the music instruments.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "raster.h"

constexpr int sampleRate = 44100;

// Mono PCM WAV, 16 bits, 44100 Hz.
void WriteWav(const std::filesystem::path& path, const std::vector<float>& samples);

// Scales so the loudest sample reaches peak (0..1).
void Normalise(std::vector<float>& s, float peak);
// One-pole filters in place.
void LowPass(std::vector<float>& s, float cutoffHz);
void HighPass(std::vector<float>& s, float cutoffHz);
// Short fade at both ends so no sample starts or stops with a click.
void FadeEnds(std::vector<float>& s, int fadeIn, int fadeOut);

float NoteFrequency(float midiNote);  // 69 = A 440 Hz

// Band-limited-ish oscillators by phase (cycles).
float Saw(float phase);
float Square(float phase, float duty = 0.5f);
float Triangle(float phase);
