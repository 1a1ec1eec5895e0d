// The samples and the music module: their formats, and what SDL2_mixer makes
// of them when it plays through SDL's disk audio driver.
#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "content_support.h"

namespace {

const char* const kSamples[] = {"move.wav", "select.wav", "msgtype.wav", "msgback.wav", "correct.wav", "wrong.wav"};

uint32_t Le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

Wav ParseWav(const std::string& b) {
    Wav w;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
    EXPECT_EQ(Le32(b, 4), b.size() - 8) << "RIFF size";
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id = b.substr(at, 4);
        uint32_t size = Le32(b, at + 4);
        if (at + 8 + size > b.size()) break;
        if (id == "fmt ") {
            w.format = Le16(b, at + 8), w.channels = Le16(b, at + 10), w.rate = int(Le32(b, at + 12));
            w.bits = Le16(b, at + 22);
        } else if (id == "data") {
            w.samples.resize(size / 2);
            std::memcpy(w.samples.data(), b.data() + at + 8, size & ~1u);
        }
        at += 8 + size + (size & 1);
    }
    return w;
}

TEST(Samples, ArePcmSixteenBitAt44100HzShortAndAudible) {
    for (const char* name : kSamples) {
        SCOPED_TRACE(name);
        Wav w = ParseWav(ReadBytes(TestOutput() / "interface" / name));
        EXPECT_EQ(w.format, 1);
        EXPECT_TRUE(w.channels == 1 || w.channels == 2);
        EXPECT_EQ(w.rate, 44100);
        EXPECT_EQ(w.bits, 16);
        ASSERT_FALSE(w.samples.empty());
        double seconds = double(w.samples.size()) / std::max(1, w.channels) / 44100.0;
        EXPECT_GE(seconds, 0.02);
        EXPECT_LE(seconds, 1.5);
        int peak = 0;
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32767) << "clipped";
        // No click: the sound starts and ends near silence.
        EXPECT_LT(std::abs(int(w.samples.front())), 1500);
        EXPECT_LT(std::abs(int(w.samples.back())), 1500);
    }
}

TEST(Samples, AreSixDifferentSounds) {
    for (size_t i = 0; i < std::size(kSamples); ++i)
        for (size_t j = i + 1; j < std::size(kSamples); ++j)
            EXPECT_NE(ReadBytes(TestOutput() / "interface" / kSamples[i]),
                      ReadBytes(TestOutput() / "interface" / kSamples[j]))
                << kSamples[i] << " and " << kSamples[j];
}

TEST(Music, HasTheExtendedModuleHeader) {
    std::string xm = ReadBytes(TestOutput() / "interface" / "main.xm");
    ASSERT_GT(xm.size(), 336u);
    EXPECT_EQ(xm.substr(0, 17), "Extended Module: ");
    EXPECT_EQ(uint8_t(xm[37]), 0x1A);
    EXPECT_EQ(Le16(xm, 58), 0x0104);
    EXPECT_EQ(Le32(xm, 60), 276u);
    uint16_t length = Le16(xm, 64), restart = Le16(xm, 66), channels = Le16(xm, 68), patterns = Le16(xm, 70),
             instruments = Le16(xm, 72);
    EXPECT_GE(length, 1);
    EXPECT_LT(restart, length);
    EXPECT_GE(channels, 4);
    EXPECT_LE(channels, 32);
    EXPECT_GE(instruments, 4);
    for (int i = 0; i < length; ++i) EXPECT_LT(uint8_t(xm[80 + i]), patterns) << "order " << i;
}

// The mixer on SDL's disk driver: everything it plays lands in a raw file of
// 16-bit stereo frames at 44100 Hz, written as fast as the mixer runs.
class DiskMixer : public testing::Test {
protected:
    fs::path output;

    void SetUp() override {
        TestOutput();  // generate first: the disk driver records from the moment the device opens
        output = ScratchFolder("audio") / "mixer.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    void TearDown() override {
        Mix_CloseAudio();
        SDL_Quit();
    }
    std::vector<int16_t> Recorded() {
        std::string raw = ReadBytes(output);
        std::vector<int16_t> s(raw.size() / 2);
        std::memcpy(s.data(), raw.data(), s.size() * 2);
        return s;
    }
};

TEST_F(DiskMixer, TakesEverySample) {
    std::vector<std::string> bytes;
    for (const char* name : kSamples) bytes.push_back(ReadBytes(TestOutput() / "interface" / name));
    std::vector<Mix_Chunk*> chunks;
    for (size_t i = 0; i < bytes.size(); ++i) {
        Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes[i].data(), int(bytes[i].size())), 1);
        EXPECT_NE(c, nullptr) << kSamples[i] << ": " << Mix_GetError();
        if (c) chunks.push_back(c);
    }
    ASSERT_FALSE(chunks.empty());
    Mix_PlayChannel(-1, chunks.back(), 0);
    const auto start = std::chrono::steady_clock::now();
    while (Mix_Playing(-1) && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks) Mix_FreeChunk(c);
    int peak = 0;
    for (int16_t s : Recorded()) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 4000);
}

TEST_F(DiskMixer, PlaysTheModuleForOverAMinuteWithoutSilence) {
    std::string xm = ReadBytes(TestOutput() / "interface" / "main.xm");
    Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(xm.data(), int(xm.size())), 1);
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MOD);
    ASSERT_EQ(Mix_PlayMusic(music, 0), 0) << Mix_GetError();  // once, to its end
    const auto start = std::chrono::steady_clock::now();
    while (Mix_PlayingMusic() && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(Mix_PlayingMusic()) << "the module did not end within a minute of rendering";
    Mix_HaltMusic();
    Mix_FreeMusic(music);

    const std::vector<int16_t> out = Recorded();
    constexpr size_t second = 2 * 44100;
    size_t firstSound = out.size(), lastSound = 0;
    size_t clipped = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (std::abs(int(out[i])) > 200) firstSound = std::min(firstSound, i), lastSound = i;
        clipped += std::abs(int(out[i])) >= 32767;
    }
    ASSERT_LT(firstSound, out.size()) << "nothing but silence";
    // The device runs a moment before the music starts: count from its first sound.
    const size_t begin = firstSound - firstSound % 2;
    const double seconds = double(lastSound - begin) / second;
    EXPECT_GE(seconds, 60.0) << "the tune ends after " << seconds << " s";
    EXPECT_LT(seconds, 600.0);
    EXPECT_LT(clipped, out.size() / 10000) << "the mix clips";
    for (size_t s = 0; s < 60 && begin + (s + 1) * second <= out.size(); ++s) {
        double sum = 0;
        for (size_t i = begin + s * second; i < begin + (s + 1) * second; ++i) sum += double(out[i]) * out[i];
        EXPECT_GT(std::sqrt(sum / second), 300.0) << "silent in second " << s;
    }
}

}  // namespace
