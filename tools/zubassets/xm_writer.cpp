#include "xm_writer.h"

#include <cmath>
#include <stdexcept>

namespace {

struct Out {
    std::vector<uint8_t> b;
    void u8(unsigned v) { b.push_back(uint8_t(v)); }
    void u16(unsigned v) { u8(v & 255), u8((v >> 8) & 255); }
    void u32(uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
    void text(const std::string& s, size_t width, char fill = 0) {
        for (size_t i = 0; i < width; ++i) u8(i < s.size() ? uint8_t(s[i]) : uint8_t(fill));
    }
    void zeros(size_t n) { b.insert(b.end(), n, 0); }
};

std::vector<uint8_t> PackPattern(const XmPattern& p) {
    std::vector<uint8_t> d;
    for (const XmCell& c : p.cells) {
        uint8_t mask = 0x80 | (c.note ? 1 : 0) | (c.instrument ? 2 : 0) | (c.volume ? 4 : 0) | (c.effect ? 8 : 0) |
                       (c.param ? 16 : 0);
        d.push_back(mask);
        if (c.note) d.push_back(c.note);
        if (c.instrument) d.push_back(c.instrument);
        if (c.volume) d.push_back(c.volume);
        if (c.effect) d.push_back(c.effect);
        if (c.param) d.push_back(c.param);
    }
    return d;
}

void Envelope(Out& o, const XmEnvelope& e) {
    if (e.points.size() > 12) throw std::runtime_error("XM envelope with more than 12 points");
    for (size_t i = 0; i < 12; ++i) {
        o.u16(i < e.points.size() ? e.points[i].first : 0);
        o.u16(i < e.points.size() ? e.points[i].second : 0);
    }
}

}  // namespace

std::pair<int8_t, int8_t> XmTuningForRate(double rate) {
    double semis = 12.0 * std::log2(rate / 8363.0);
    int rel = int(std::lround(semis));
    int fine = int(std::lround((semis - rel) * 128.0));
    if (fine > 127) fine = 127;
    if (fine < -128) fine = -128;
    return {int8_t(rel), int8_t(fine)};
}

std::vector<uint8_t> WriteXm(const XmModule& m) {
    if (m.order.empty() || m.order.size() > 256) throw std::runtime_error("XM order table must hold 1 to 256 entries");
    if (m.channels < 1 || m.channels > 32) throw std::runtime_error("XM modules have 1 to 32 channels");
    Out o;
    o.text("Extended Module: ", 17);
    o.text(m.name, 20, ' ');
    o.u8(0x1A);
    o.text("zubassets", 20, ' ');
    o.u16(0x0104);
    o.u32(276);
    o.u16(unsigned(m.order.size()));
    o.u16(unsigned(m.restart));
    o.u16(unsigned(m.channels));
    o.u16(unsigned(m.patterns.size()));
    o.u16(unsigned(m.instruments.size()));
    o.u16(1);  // linear frequency table
    o.u16(unsigned(m.tempo));
    o.u16(unsigned(m.bpm));
    for (size_t i = 0; i < 256; ++i) o.u8(i < m.order.size() ? m.order[i] : 0);

    for (const XmPattern& p : m.patterns) {
        if (p.channels != m.channels) throw std::runtime_error("XM pattern with the wrong channel count");
        std::vector<uint8_t> data = PackPattern(p);
        if (data.size() > 0xFFFF) throw std::runtime_error("XM pattern too large");
        o.u32(9);
        o.u8(0);
        o.u16(unsigned(p.rows));
        o.u16(unsigned(data.size()));
        o.b.insert(o.b.end(), data.begin(), data.end());
    }

    for (const XmInstrument& ins : m.instruments) {
        const XmSample& s = ins.sample;
        const XmEnvelope& v = ins.volumeEnvelope;
        o.u32(263);
        o.text(ins.name, 22);
        o.u8(0);
        o.u16(1);
        o.u32(40);      // sample header size
        o.zeros(96);    // every note plays sample 0
        Envelope(o, v);
        Envelope(o, {});
        o.u8(unsigned(v.points.size()));
        o.u8(0);
        o.u8(unsigned(std::max(v.sustain, 0)));
        o.u8(unsigned(std::max(v.loopStart, 0)));
        o.u8(unsigned(std::max(v.loopEnd, 0)));
        o.u8(0), o.u8(0), o.u8(0);
        o.u8((v.points.empty() ? 0 : 1) | (v.sustain >= 0 ? 2 : 0) | (v.loopStart >= 0 ? 4 : 0));
        o.u8(0);
        o.u8(ins.vibratoType), o.u8(ins.vibratoSweep), o.u8(ins.vibratoDepth), o.u8(ins.vibratoRate);
        o.u16(ins.fadeout);
        o.u16(0);
        o.zeros(20);

        o.u32(uint32_t(s.data.size() * 2));
        o.u32(s.loopStart * 2);
        o.u32(s.loopLength * 2);
        o.u8(s.volume);
        o.u8(uint8_t(s.finetune));
        o.u8((s.loopLength ? 1 : 0) | 0x10);  // forward loop, 16-bit
        o.u8(s.panning);
        o.u8(uint8_t(s.relativeNote));
        o.u8(0);
        o.text(ins.name, 22);
        int16_t previous = 0;
        for (int16_t v16 : s.data) {
            o.u16(uint16_t(v16 - previous));
            previous = v16;
        }
    }
    return o.b;
}
