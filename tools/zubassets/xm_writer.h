// A writer for tracker modules in the XM layout: the 60-byte identification,
// the 276-byte song header with its order table, packed patterns, and
// instruments with one sample each (16-bit, delta-coded).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

constexpr uint8_t xmKeyOff = 97;

struct XmCell {
    uint8_t note = 0;        // 1..96 (1 = C-0), 97 key off, 0 none
    uint8_t instrument = 0;  // 1-based, 0 none
    uint8_t volume = 0;      // volume column: 0x10..0x50 sets 0..64, 0 none
    uint8_t effect = 0;
    uint8_t param = 0;
};

struct XmPattern {
    int rows = 64;
    int channels = 0;
    std::vector<XmCell> cells;
    XmPattern(int rowCount, int channelCount)
        : rows(rowCount), channels(channelCount), cells(size_t(rowCount) * channelCount) {}
    XmCell& at(int row, int channel) { return cells[size_t(row) * channels + channel]; }
};

struct XmEnvelope {
    std::vector<std::pair<uint16_t, uint16_t>> points;  // (tick, value 0..64), at most 12
    int sustain = -1;                                   // point index or -1
    int loopStart = -1, loopEnd = -1;
};

struct XmSample {
    std::vector<int16_t> data;
    uint32_t loopStart = 0, loopLength = 0;  // in samples; length 0 = no loop
    uint8_t volume = 64;
    int8_t finetune = 0;
    uint8_t panning = 128;
    int8_t relativeNote = 0;
};

struct XmInstrument {
    std::string name;
    XmSample sample;
    XmEnvelope volumeEnvelope;
    uint16_t fadeout = 0;
    uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
};

struct XmModule {
    std::string name;
    int channels = 8;
    int tempo = 6;  // ticks per row
    int bpm = 125;
    std::vector<uint8_t> order;
    int restart = 0;
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

std::vector<uint8_t> WriteXm(const XmModule& module);

// Relative note and finetune so that note C-4 plays a sample at `rate` samples per second.
std::pair<int8_t, int8_t> XmTuningForRate(double rate);
