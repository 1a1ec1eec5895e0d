// "main.xm": the background tune, a driving piece in A minor at 125 BPM with
// synthesized Instruments (kick, snare, hi-hats, a filtered bass, a chip
// arpeggio, a vibrato lead with its echo, and a three-voice pad).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio.h"
#include "generators.h"
#include "image_io.h"
#include "xm_writer.h"

namespace {

constexpr double middleC = 261.6255653005986;  // what note C-4 sounds as

enum Instrument : uint8_t { Kick = 1, Snare, ClosedHat, OpenHat, Bass, Arp, Lead, Pad };
enum Channel { ChKick, ChSnare, ChHat, ChBass, ChArp, ChLead, ChEcho, ChPad1, ChPad2, ChPad3, channelCount };

std::vector<int16_t> ToPcm(const std::vector<float>& s, float peak = 0.9f) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) out[i] = int16_t(std::lround(m > 0 ? s[i] / m * peak * 32767.0f : 0.0f));
    return out;
}

// A periodic waveform built from harmonics: `cycles` cycles of `period` samples;
// amplitude(cycle, harmonic) may change from cycle to cycle (a filter sweep).
std::vector<float> AdditiveCycles(int period, int cycles, int maxHarmonic,
                                  const std::function<double(int, int)>& amplitude) {
    std::vector<float> s(size_t(period) * cycles);
    for (int c = 0; c < cycles; ++c)
        for (int h = 1; h <= std::min(maxHarmonic, period / 2 - 1); ++h) {
            double a = amplitude(c, h);
            if (a == 0) continue;
            for (int i = 0; i < period; ++i) s[size_t(c) * period + i] += float(a * std::sin(2 * std::numbers::pi * h * i / period));
        }
    return s;
}

XmInstrument Tonal(const char* name, std::vector<float> wave, int period, uint32_t loopStart, uint32_t loopLength,
                   uint8_t volume) {
    XmInstrument ins;
    ins.name = name;
    ins.sample.data = ToPcm(wave);
    ins.sample.loopStart = loopStart;
    ins.sample.loopLength = loopLength;
    ins.sample.volume = volume;
    auto [rel, fine] = XmTuningForRate(middleC * period);
    ins.sample.relativeNote = rel;
    ins.sample.finetune = fine;
    return ins;
}

XmInstrument Drum(const char* name, const std::vector<float>& wave, uint8_t volume, uint8_t panning = 128) {
    XmInstrument ins;
    ins.name = name;
    ins.sample.data = ToPcm(wave);
    ins.sample.volume = volume;
    ins.sample.panning = panning;
    auto [rel, fine] = XmTuningForRate(sampleRate);  // C-4 plays the drum at its own rate
    ins.sample.relativeNote = rel;
    ins.sample.finetune = fine;
    return ins;
}

std::vector<XmInstrument> Instruments() {
    std::vector<XmInstrument> list;
    {  // Kick: a sine falling from 160 to 45 Hz with a click on top.
        std::vector<float> s(size_t(0.38 * sampleRate));
        double phase = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            double t = double(i) / sampleRate;
            phase += (45 + 115 * std::exp(-t / 0.035)) / sampleRate;
            s[i] = float(std::sin(2 * std::numbers::pi * phase) * std::exp(-t / 0.16) + 0.35 * std::exp(-t / 0.002));
        }
        FadeEnds(s, 0, 600);
        list.push_back(Drum("kick", s, 64));
    }
    {  // Snare: band-limited noise and a short body tone.
        Rng rng(0x5A4E);
        std::vector<float> noise(size_t(0.26 * sampleRate)), s(noise.size());
        for (float& v : noise) v = rng.signedUnit();
        HighPass(noise, 900);
        LowPass(noise, 9000);
        double phase = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            double t = double(i) / sampleRate;
            phase += (185 + 60 * std::exp(-t / 0.01)) / sampleRate;
            s[i] = float(noise[i] * 1.1 * std::exp(-t / 0.07) + 0.7 * std::sin(2 * std::numbers::pi * phase) * std::exp(-t / 0.035));
        }
        FadeEnds(s, 0, 800);
        list.push_back(Drum("snare", s, 54));
    }
    for (int open = 0; open < 2; ++open) {  // Hi-hats: bright noise, short and long.
        Rng rng(open ? 0x0BE1 : 0xC105);
        std::vector<float> s(size_t((open ? 0.32 : 0.07) * sampleRate));
        for (float& v : s) v = rng.signedUnit();
        HighPass(s, 7000);
        HighPass(s, 5000);
        double decay = open ? 0.09 : 0.014;
        for (size_t i = 0; i < s.size(); ++i) s[i] *= float(std::exp(-double(i) / sampleRate / decay));
        FadeEnds(s, 0, 300);
        list.push_back(Drum(open ? "open hat" : "closed hat", s, open ? 30 : 34, 160));
    }
    {  // Bass: a saw whose resonant filter closes over the first cycles; the last four repeat.
        const int period = 256, cycles = 40, sweep = 14;
        auto s = AdditiveCycles(period, cycles, 100, [&](int c, int h) {
            double k = std::min(1.0, double(c) / sweep);
            double cutoff = 28.0 * (1 - k) + 5.0 * k;
            double low = 1.0 / std::sqrt(1 + std::pow(h / cutoff, 8));
            double res = 1 + 1.4 * std::exp(-std::pow((h - cutoff) / (0.18 * cutoff + 0.8), 2));
            return low * res / h;
        });
        XmInstrument ins = Tonal("bass", s, period, uint32_t(period * (cycles - 4)), uint32_t(period * 4), 50);
        ins.volumeEnvelope.points = {{0, 64}, {6, 50}, {24, 38}};
        ins.volumeEnvelope.sustain = 2;
        ins.fadeout = 3000;
        list.push_back(ins);
    }
    {  // Chip arpeggio: a narrow pulse that decays quickly.
        const int period = 64;
        auto s = AdditiveCycles(period, 1, 24, [](int, int h) {
            return std::sin(std::numbers::pi * h * 0.125) / h / std::sqrt(1 + std::pow(h / 16.0, 4));
        });
        XmInstrument ins = Tonal("chip arp", s, period, 0, uint32_t(period), 40);
        ins.sample.panning = 88;
        ins.volumeEnvelope.points = {{0, 64}, {5, 34}, {20, 18}, {48, 0}};
        list.push_back(ins);
    }
    {  // Lead: a pulse mixed with a saw, with a slow auto-vibrato.
        const int period = 128;
        auto s = AdditiveCycles(period, 1, 40, [](int, int h) {
            double pulse = std::sin(std::numbers::pi * h * 0.3) / h, sawPart = 0.6 / h;
            return (pulse + sawPart) / std::sqrt(1 + std::pow(h / 14.0, 4));
        });
        XmInstrument ins = Tonal("lead", s, period, 0, uint32_t(period), 40);
        ins.volumeEnvelope.points = {{0, 10}, {2, 64}, {12, 52}, {40, 44}};
        ins.volumeEnvelope.sustain = 3;
        ins.fadeout = 900;
        ins.vibratoType = 0;
        ins.vibratoSweep = 48;
        ins.vibratoDepth = 5;
        ins.vibratoRate = 12;
        list.push_back(ins);
    }
    {  // Pad: three detuned soft saws looped over 128 cycles, slow attack and release.
        const int period = 128, cycles = 128, n = period * cycles;
        std::vector<float> s(n);
        const int oscCycles[] = {cycles, cycles + 1, cycles - 1};
        for (int o = 0; o < 3; ++o)
            for (int h = 1; h <= 28; ++h) {
                double a = (1.0 / h) / std::sqrt(1 + std::pow(h / 7.0, 4));
                double phase0 = 0.37 * o * h;
                for (int i = 0; i < n; ++i)
                    s[i] += float(a * std::sin(2 * std::numbers::pi * h * oscCycles[o] * double(i) / n + phase0));
            }
        XmInstrument ins = Tonal("pad", s, period, 0, uint32_t(n), 24);
        ins.volumeEnvelope.points = {{0, 0}, {36, 52}, {80, 44}};
        ins.volumeEnvelope.sustain = 2;
        ins.fadeout = 260;
        list.push_back(ins);
    }
    return list;
}

// ---- The score -------------------------------------------------------------

int MidiOf(const std::string& name) {
    static const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    std::string pitch = name.substr(0, name.size() - 1);
    int octave = name.back() - '0';
    for (int i = 0; i < 12; ++i)
        if (pitch == names[i]) return 12 * (octave + 1) + i;
    throw std::runtime_error("bad note name " + name);
}

uint8_t XmNote(int midi) { return uint8_t(midi - 11); }  // MIDI 60 is C-4, XM note 49

uint8_t VolumeColumn(int v) { return uint8_t(0x10 + std::clamp(v, 0, 64)); }

struct Chord {
    const char* name;
    int root;        // MIDI, for the bass (octave 2)
    int arpRoot;     // MIDI, for the arpeggio
    uint8_t arp;     // arpeggio effect parameter: 0x37 minor, 0x47 major
    int pad[3];      // MIDI, pad voicing
};

const Chord chords[] = {
    {"Am", 45, 69, 0x37, {57, 60, 64}}, {"F", 41, 65, 0x47, {57, 60, 65}}, {"C", 48, 72, 0x47, {55, 60, 64}},
    {"G", 43, 67, 0x47, {55, 59, 62}},  {"Em", 40, 64, 0x37, {55, 59, 64}}, {"Dm", 38, 74, 0x37, {57, 62, 65}},
    {"E", 40, 64, 0x47, {56, 59, 64}},
};

const Chord& FindChord(const char* name) {
    for (const Chord& c : chords)
        if (std::strcmp(c.name, name) == 0) return c;
    throw std::runtime_error(std::string("unknown chord ") + name);
}

struct Part {
    bool pad = true, arp = false, bass = false, kick = false, snare = false, hats = false;
    bool busyBass = false, fill = false, halfKick = false;
    const char* lead = nullptr;  // 64 tokens: note names, "." nothing, "-" key off
    int leadVolume = 48;
};

void PlaceLead(XmPattern& p, const char* tokens, int volume) {
    std::vector<std::string> t;
    for (const char* s = tokens; *s;) {
        while (*s == ' ') ++s;
        const char* e = s;
        while (*e && *e != ' ') ++e;
        if (e > s) t.emplace_back(s, e);
        s = e;
    }
    if (t.size() != 64) throw std::runtime_error("a lead line needs 64 rows, got " + std::to_string(t.size()));
    for (int row = 0; row < 64; ++row) {
        if (t[row] == ".") continue;
        XmCell cell;
        if (t[row] == "-") {
            cell.note = xmKeyOff;
        } else {
            cell.note = XmNote(MidiOf(t[row]));
            cell.instrument = Lead;
            cell.volume = VolumeColumn(volume);
        }
        if (cell.instrument) cell.effect = 8, cell.param = 0x70;  // lead a little left
        p.at(row, ChLead) = cell;
        // The echo: the same line three rows later, softer, on the right.
        if (row + 3 < 64) {
            XmCell echo = cell;
            if (echo.volume) echo.volume = VolumeColumn(volume * 2 / 5), echo.param = 0xC0;
            p.at(row + 3, ChEcho) = echo;
        }
    }
}

XmPattern Pattern(const std::vector<const char*>& progression, const Part& part) {
    XmPattern p(64, channelCount);
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = FindChord(progression[bar]);
        const int r0 = bar * 16;
        if (part.pad)
            for (int v = 0; v < 3; ++v) {
                // Volume-column panning: left, centre, right (a new note resets the pan).
                const uint8_t pan[] = {0xC4, 0xC8, 0xCB};
                p.at(r0, ChPad1 + v) = {XmNote(c.pad[v]), Pad, pan[v], 0, 0};
            }
        if (part.arp)
            for (int r = 0; r < 16; ++r) {
                XmCell& cell = p.at(r0 + r, ChArp);
                if (r % 2 == 0) cell.note = XmNote(c.arpRoot + (r % 8 == 6 ? 12 : 0)), cell.instrument = Arp;
                cell.effect = 0, cell.param = c.arp;  // effect 0xy: arpeggio
            }
        if (part.bass) {
            for (int r = 0; r < 16; r += 2) {
                int note = c.root + ((r / 2) % 2 ? 12 : 0);
                if (part.busyBass && r == 14) note = c.root + 7;
                p.at(r0 + r, ChBass) = {XmNote(note), Bass, 0, 0, 0};
            }
            if (part.busyBass) p.at(r0 + 11, ChBass) = {XmNote(c.root + 12), Bass, VolumeColumn(40), 0, 0};
        }
        const bool lastBar = bar == 3;
        for (int r = 0; r < 16; ++r) {
            const int row = r0 + r;
            bool kick = part.kick && (part.halfKick ? (r == 0 || r == 8) : r % 4 == 0);
            if (kick) p.at(row, ChKick) = {XmNote(60), Kick, 0, 0, 0};
            if (part.snare && (r == 4 || r == 12)) p.at(row, ChSnare) = {XmNote(60), Snare, 0, 0, 0};
            if (part.hats) {
                if (r % 4 == 2) p.at(row, ChHat) = {XmNote(60), (lastBar && r == 14) ? OpenHat : ClosedHat, 0, 0, 0};
                else if (r % 2 == 1) p.at(row, ChHat) = {XmNote(60), ClosedHat, VolumeColumn(18), 0, 0};
            }
            if (part.fill && lastBar && r >= 8) {
                // A snare roll rising in volume into the next pattern.
                if (r % 2 == 0 || r >= 12)
                    p.at(row, ChSnare) = {XmNote(r >= 12 ? 62 : 60), Snare, VolumeColumn(30 + (r - 8) * 4), 0, 0};
            }
        }
    }
    if (part.lead) PlaceLead(p, part.lead, part.leadVolume);
    return p;
}

// Melodies, one token per row (four bars of sixteen rows).
const char* phraseA =
    "E5 . . . A5 . . . C6 . B5 . A5 . . . "
    "C6 . . . . . A5 . F5 . . . A5 . C6 . "
    "E6 . . . . . D6 . C6 . . . G5 . . . "
    "B5 . . . D6 . . . B5 . G5 . . . - .";
const char* phraseB =
    "A5 . C6 . E6 . . . D6 . C6 . E6 . . . "
    "F6 . . . E6 . . . C6 . . . A5 . . . "
    "G5 . . . C6 . . . E6 . . . G6 . . . "
    "F6 . E6 . D6 . . . B5 . . . . . - .";
const char* phraseBreak =
    "D6 . . . . . . . F6 . . . . . . . "
    "E6 . . . . . . . C6 . . . . . . . "
    "D6 . . . . . . . A5 . . . . . . . "
    "G#5 . . . . . . . B5 . . . . . D6 .";
const char* phraseC =
    "A5 . C6 . F6 . . . E6 . C6 . A5 . C6 . "
    "D6 . . . B5 . . . G5 . B5 . D6 . . . "
    "E6 . . . G6 . . . E6 . D6 . B5 . . . "
    "C6 . . . B5 . . . A5 . . . . . - .";

XmModule Song() {
    XmModule m;
    m.name = "zub main theme";
    m.channels = channelCount;
    m.tempo = 6;
    m.bpm = 125;
    m.instruments = Instruments();

    const std::vector<const char*> verse = {"Am", "F", "C", "G"};
    const std::vector<const char*> breakdown = {"Dm", "Am", "Dm", "E"};
    const std::vector<const char*> chorus = {"F", "G", "Em", "Am"};

    Part intro;
    intro.arp = true;
    Part intro2 = intro;
    intro2.kick = intro2.hats = intro2.bass = true;
    intro2.fill = true;
    Part groove = intro2;
    groove.snare = true;
    groove.fill = false;
    groove.busyBass = true;
    Part verseA = groove;
    verseA.arp = false;
    verseA.lead = phraseA;
    Part verseB = verseA;
    verseB.lead = phraseB;
    verseB.fill = true;
    Part breakPart;
    breakPart.arp = true;
    breakPart.kick = breakPart.halfKick = true;
    breakPart.hats = true;
    breakPart.fill = true;
    breakPart.lead = phraseBreak;
    breakPart.leadVolume = 40;
    Part chorusPart = groove;
    chorusPart.lead = phraseC;
    Part turnaround = groove;
    turnaround.fill = true;

    m.patterns.push_back(Pattern(verse, intro));          // 0
    m.patterns.push_back(Pattern(verse, intro2));         // 1
    m.patterns.push_back(Pattern(verse, groove));         // 2
    m.patterns.push_back(Pattern(verse, verseA));         // 3
    m.patterns.push_back(Pattern(verse, verseB));         // 4
    m.patterns.push_back(Pattern(breakdown, breakPart));  // 5
    m.patterns.push_back(Pattern(chorus, chorusPart));    // 6
    m.patterns.push_back(Pattern(verse, turnaround));     // 7

    m.order = {0, 1, 2, 3, 4, 5, 6, 3, 4, 6, 7};
    m.restart = 2;
    return m;
}

}  // namespace

void GenerateMusic(const std::filesystem::path& outDir) {
    std::vector<uint8_t> bytes = WriteXm(Song());
    WriteBytes(outDir / "main.xm", bytes);
}
