// The sound layer over the real mixer, heard through SDL's disk audio
// driver: the output device writes what it plays into a file of raw 16-bit
// stereo frames at 44100 Hz, as fast as the mixer makes them.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/demo_sys.h"
#include "diag/log.h"
#include "files/archive.h"
#include "sound/sound.h"
#include "support/test_support.h"
#include "support/test_system.h"

namespace fs = std::filesystem;

namespace {

constexpr int outputRate = 44100;
constexpr int outputFrameBytes = 4;   // 16-bit stereo

} // namespace

namespace {

// A mono 16-bit PCM WAV file with the given samples.
std::vector<uint8_t> MakeWav(const std::vector<int16_t>& pcm, uint32_t rate)
{
    std::vector<uint8_t> out;
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(t[i])); };
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    tag("RIFF"); put32(36 + dataBytes); tag("WAVE");
    tag("fmt "); put32(16); put16(1); put16(1); put32(rate); put32(rate * 2); put16(2); put16(16);
    tag("data"); put32(dataBytes);
    for (int16_t s : pcm) put16(static_cast<uint16_t>(s));
    return out;
}

// A tiny XM module: two channels, one pattern of eight rows (just under a
// second at tempo 6, 125 BPM) with a single note on its first row, played
// by a fifth of a second of 8-bit square wave that does not loop itself.
// Played once, the module falls silent after that note.
std::vector<uint8_t> MakeTinyModule()
{
    std::vector<uint8_t> out;
    auto put8 = [&](int v) { out.push_back(uint8_t(v)); };
    auto put16 = [&](uint16_t v) { put8(v & 0xFF); put8(v >> 8); };
    auto put32 = [&](uint32_t v) { put16(uint16_t(v)); put16(uint16_t(v >> 16)); };
    auto text = [&](const char* t, size_t width) {
        const size_t n = std::strlen(t);
        for (size_t i = 0; i < width; ++i) put8(i < n ? t[i] : 0);
    };
    text("Extended Module: ", 17);
    text("tiny", 20);
    put8(0x1A);
    text("zub sound test", 20);
    put16(0x0104);
    put32(276);               // header size, counted from this field
    put16(1); put16(0);       // song length, restart position
    put16(2); put16(1); put16(1);
    put16(1);                 // linear frequencies
    put16(6); put16(125);     // tempo, BPM
    for (int i = 0; i < 256; ++i) put8(0);   // order table: pattern 0

    std::vector<uint8_t> rows = {49, 1, 0, 0, 0, 0x80};   // C-4, instrument 1
    for (int row = 1; row < 8; ++row) rows.insert(rows.end(), {0x80, 0x80});
    put32(9); put8(0); put16(8); put16(uint16_t(rows.size()));
    out.insert(out.end(), rows.begin(), rows.end());

    constexpr uint32_t length = 1672;
    const size_t instrument = out.size();
    put32(263);
    text("square", 22);
    put8(0); put16(1);
    put32(40);                             // sample header size
    while (out.size() < instrument + 263) put8(0);   // keymap, envelopes: none
    put32(length); put32(0); put32(0);     // no loop
    put8(64); put8(0); put8(0); put8(128); put8(0); put8(0);
    text("square", 22);
    int8_t previous = 0;
    for (uint32_t i = 0; i < length; ++i) {
        const int8_t value = (i / 16) % 2 ? -100 : 100;
        put8(uint8_t(value - previous));   // stored as deltas
        previous = value;
    }
    return out;
}

class SoundDiskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixtures of the shared support live on the null backend; this
        // suite takes only its free functions.
        InstallFatalHook();
        LogInit();
        ResetSoundLayer();
        VD_MakeArchiveCurrent(nullptr);
        folder = MakeScratchFolder("sound_disk");
        previousFolder = fs::current_path();
        fs::current_path(folder);
        // SDL for Windows hands out its environment's values in one buffer,
        // and the disk driver reads the delay after the file's name: the name
        // it opens is the delay's value. There the file is named as the
        // delay is, "0".
        output = folder / (testOnWindows ? "0" : "output.raw");
        SetEnvironment("SDL_AUDIODRIVER", "disk");
        SetEnvironment("SDL_DISKAUDIOFILE", output.string());
        SetEnvironment("SDL_DISKAUDIODELAY", "0");
        // Let a stuck test die of a plain kill instead of becoming a quit event.
        SetEnvironment("SDL_NO_SIGNAL_HANDLERS", "1");
    }
    void TearDown() override
    {
        DemoSoundFree();
        fs::current_path(previousFolder);
        fs::remove_all(folder);
    }
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Closes the device, then reads the first `seconds` of its output as
    // signed 16-bit values, both channels interleaved. The device writes as
    // fast as it mixes, so the file is read only once it stands still.
    std::vector<int16_t> StopAndRead(double seconds)
    {
        DemoSoundFree();
        std::ifstream in(output, std::ios::binary);
        std::vector<int16_t> values(static_cast<size_t>(seconds * outputRate) * 2);
        in.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(values.size() * 2));
        values.resize(static_cast<size_t>(in.gcount()) / 2);
        return values;
    }
    // The device mixes as fast as it can from its opening on, so seconds of
    // silence can come before a module starts (on a slow or busy machine,
    // and always under Wine); all of it was written before the module was
    // played, that is before this is called. Waits for `seconds` more than
    // the output holds now, with a second of slack for the mixer's buffers,
    // then reads `seconds` from the first audible value on. (The file
    // cannot be read while the device writes it on Windows.)
    std::vector<int16_t> WaitStopAndReadSound(double seconds)
    {
        std::error_code error;
        const uintmax_t written = fs::file_size(output, error);
        const double silence = error ? 0 : double(written) / outputFrameBytes / outputRate;
        const double total = silence + seconds + 1;
        if (!WaitForOutput(total)) return {};
        const std::vector<int16_t> all = StopAndRead(total);
        const auto audible = std::find_if(all.begin(), all.end(), [](int16_t v) { return v != 0; });
        const size_t start = size_t(audible - all.begin());
        const size_t count = std::min(all.size() - start, static_cast<size_t>(seconds * outputRate) * 2);
        return std::vector<int16_t>(audible, audible + std::ptrdiff_t(count));
    }
    // Waits until the device has written at least `seconds` of output in all.
    bool WaitForOutput(double seconds)
    {
        const auto wanted = static_cast<uintmax_t>(seconds * outputRate) * outputFrameBytes;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::error_code error;
        while (std::chrono::steady_clock::now() < deadline) {
            if (fs::file_size(output, error) >= wanted && !error) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    fs::path folder, previousFolder, output;
};

TEST_F(SoundDiskTest, APlayedSampleSoundsOnceAtItsLengthAndLevel)
{
    // A quarter second of a 441 Hz tone at 22050 Hz, mono: the mixer
    // converts it to the device's rate and channels.
    constexpr int rate = 22050, amplitude = 12000;
    std::vector<int16_t> beep(rate / 4);
    for (size_t i = 0; i < beep.size(); ++i)
        beep[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * 441 * i / rate)));
    WriteFile("beep.wav", MakeWav(beep, rate));

    ASSERT_EQ(DemoSoundLoadSample("beep.wav"), 0);
    EXPECT_EQ(LogText().find("nosound"), std::string::npos) << LogText();
    ASSERT_NE(samples[0], 0u) << "the mixer refused the sample";
    ASSERT_TRUE(WaitForOutput(0.5));
    // Everything in the file now was mixed before the sample was played.
    const size_t before = fs::file_size(output) / 2;
    DemoSoundPlaySample(0);
    const double total = double(before) / 2 / outputRate + 1.5;
    ASSERT_TRUE(WaitForOutput(total));

    const std::vector<int16_t> out = StopAndRead(total);
    ASSERT_GE(out.size(), before);
    EXPECT_TRUE(std::all_of(out.begin(), out.begin() + before, [](int16_t v) { return v == 0; }))
        << "sound before the sample was played";
    auto loud = [](int16_t v) { return std::abs(v) > 1000; };
    auto first = std::find_if(out.begin(), out.end(), loud);
    ASSERT_NE(first, out.end()) << "the sample is not in the output";
    auto last = std::find_if(out.rbegin(), out.rend(), loud).base();
    const double seconds = double(last - first) / 2 / outputRate;
    EXPECT_NEAR(seconds, 0.25, 0.01) << "played once, for the sample's length";
    const int peak = std::abs(*std::max_element(first, last, [](int16_t a, int16_t b) {
        return std::abs(a) < std::abs(b);
    }));
    EXPECT_NEAR(peak, amplitude, amplitude / 5);
}

TEST_F(SoundDiskTest, DamagedSamplesKeepTheirIndexAndPlaySilently)
{
    std::vector<uint8_t> wav = MakeWav(std::vector<int16_t>(2000, 9000), 22050);
    const std::vector<std::vector<uint8_t>> damaged = {
        {},                                               // empty file
        {'R', 'I', 'F', 'F'},                             // header cut short
        std::vector<uint8_t>(wav.begin(), wav.begin() + 30),
        std::vector<uint8_t>(500, 0xA5),                  // not a WAV at all
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        const std::string name = "bad" + std::to_string(i) + ".wav";
        WriteFile(name, damaged[i]);
        EXPECT_EQ(DemoSoundLoadSample(name), static_cast<int>(i));
        EXPECT_EQ(samples[i], 0u) << name << " was taken";
        DemoSoundPlaySample(static_cast<int>(i));
    }
    ASSERT_TRUE(WaitForOutput(1));
    const std::vector<int16_t> out = StopAndRead(1);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t v) { return v == 0; }));
    EXPECT_EQ(LogText().find("!!!"), std::string::npos);
}

TEST_F(SoundDiskTest, AnEmptyModuleIsFatal)
{
    WriteFile("main.xm", {});
    EXPECT_FATAL(DemoSoundPlayModule("main.xm"), "BASS: Can't load module: main.xm");
    EXPECT_FALSE(moduleLoaded);
}

// Loudest value in each whole window of the output.
std::vector<int> WindowPeaks(const std::vector<int16_t>& out, double seconds)
{
    const size_t window = static_cast<size_t>(seconds * outputRate) * 2;
    std::vector<int> peaks;
    for (size_t start = 0; start + window <= out.size(); start += window) {
        int peak = 0;
        for (size_t i = start; i < start + window; ++i) peak = std::max(peak, std::abs(int(out[i])));
        peaks.push_back(peak);
    }
    return peaks;
}

TEST_F(SoundDiskTest, TheModuleStartsAgainAtItsEnd)
{
    WriteFile("tiny.xm", MakeTinyModule());
    DemoSoundPlayModule("tiny.xm");
    ASSERT_TRUE(moduleLoaded);
    // The note comes back every 0.96 seconds: no second-long stretch of the
    // first six is silent.
    const std::vector<int> peaks = WindowPeaks(WaitStopAndReadSound(6), 1.0);
    ASSERT_GE(peaks.size(), 6u);
    for (size_t s = 0; s < 6; ++s) EXPECT_GT(peaks[s], 1000) << "silent in second " << s;
}

#ifdef ZUB_STOCK_INTERFACE
const fs::path stockFolder = ZUB_STOCK_INTERFACE;

TEST_F(SoundDiskTest, TheStockModulePlaysAndKeepsPlaying)
{
    ASSERT_TRUE(fs::exists(stockFolder / "main.xm")) << "the content generator wrote no main.xm";
    fs::copy_file(stockFolder / "main.xm", folder / "main.xm");
    DemoSoundPlayModule("main.xm");
    ASSERT_TRUE(moduleLoaded);
    // Long enough to run past the end of the tune and into its repeat.
    constexpr int seconds = 100;
    const std::vector<int16_t> out = WaitStopAndReadSound(seconds);
    ASSERT_EQ(out.size(), size_t(seconds) * 2 * outputRate);
    constexpr size_t second = 2 * outputRate;
    for (size_t s = 0; s < seconds; ++s) {
        double sum = 0;
        for (size_t i = s * second; i < (s + 1) * second; ++i) sum += double(out[i]) * out[i];
        EXPECT_GT(std::sqrt(sum / second), 300.0) << "silent in second " << s;
    }
}

TEST_F(SoundDiskTest, TheMixerTakesEveryStockSample)
{
    for (const char* name : {"correct.wav", "wrong.wav", "move.wav", "select.wav", "msgtype.wav", "msgback.wav"}) {
        ASSERT_TRUE(fs::exists(stockFolder / name)) << "the content generator wrote no " << name;
        fs::copy_file(stockFolder / name, folder / name);
        const int index = DemoSoundLoadSample(name);
        ASSERT_GE(index, 0);
        EXPECT_NE(samples[index], 0u) << "the mixer refused " << name;
    }
    // The device mixes as fast as it can from its opening on: on a slow
    // machine seconds of silence can come before the sample is played, so
    // the sample is looked for only in what was mixed after that.
    ASSERT_TRUE(WaitForOutput(0.1));
    const size_t before = fs::file_size(output) / 2;
    DemoSoundPlaySample(0);
    const double total = double(before) / 2 / outputRate + 2;
    ASSERT_TRUE(WaitForOutput(total));
    const std::vector<int16_t> out = StopAndRead(total);
    ASSERT_GT(out.size(), before);
    const std::vector<int16_t> after(out.begin() + static_cast<std::ptrdiff_t>(before), out.end());
    EXPECT_GT(WindowPeaks(after, double(after.size()) / 2 / outputRate).at(0), 1000) << "correct.wav is silent";
}
#else
TEST_F(SoundDiskTest, TheStockModulePlaysAndKeepsPlaying)
{
    GTEST_SKIP() << "built without the stock content generator";
}
#endif

TEST_F(SoundDiskTest, WithoutAnySoundDeviceTheLayerRunsSilently)
{
    SetEnvironment("SDL_AUDIODRIVER", "nonexistent");
    std::vector<int16_t> click(2205, 8000);
    WriteFile("click.wav", MakeWav(click, 22050));

    ASSERT_EQ(DemoSoundLoadSample("click.wav"), 0);
    DemoSoundPlaySample(0);
    EXPECT_TRUE(soundReady);
    EXPECT_EQ(LogText().rfind("   [DEMOSOUND] Initializing\r\n"
                              "   [DEMOSOUND] Initializing nosound\r\n", 0),
              0u)
        << LogText();
    DemoSoundFree();
    EXPECT_FALSE(fs::exists(output));
}

} // namespace
