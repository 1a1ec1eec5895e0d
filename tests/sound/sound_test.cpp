// The sound layer over the null backend: indices, device fallback, the
// module loaded once, and the fatal errors.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/archive.h"
#include "platform/platform_null.h"
#include "sound/sound.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// The search resumes one character past each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A fresh sound layer with no archive, working in an empty folder of its own
// so that every file is read from disk.
class SoundTest : public ScratchFolderTest {
protected:
    // The name is joined to the fixture's scratch folder, which is also the working directory, so
    // the sound layer finds the file by its bare name. Binary mode keeps bytes such as 10 from
    // being translated on the way out.
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

// A name's position here is the index its load must return: "correct.wav" gives 0 and
// "msgback.wav" gives 5.
const std::vector<std::string> startupSamples = {"correct.wav", "wrong.wav",   "move.wav",
                                                 "select.wav",  "msgtype.wav", "msgback.wav"};

TEST_F(SoundTest, SixLoadsGiveIndicesInLoadOrderAndTheFirstStartsTheMixer)
{
    // The third byte is the load position, so no two files are alike and a swapped or repeated
    // load shows up in the comparison below.
    for (size_t i = 0; i < startupSamples.size(); ++i)
        WriteFile(startupSamples[i], {uint8_t('R'), uint8_t('I'), uint8_t(i)});

    for (size_t i = 0; i < startupSamples.size(); ++i)
        EXPECT_EQ(DemoSoundLoadSample(startupSamples[i]), static_cast<int>(i));

    EXPECT_TRUE(soundReady);
    EXPECT_EQ(sampleCount, 6);
    EXPECT_EQ(nullPlatform.audioOpen, 1);
    std::string log = LogText();
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the log begins with the line.
    EXPECT_EQ(log.rfind("   [DEMOSOUND] Initializing\r\n", 0), 0u) << log;
    EXPECT_EQ(Count(log, "[DEMOSOUND] Initializing"), 1);
    EXPECT_EQ(log.find("nosound"), std::string::npos);

    // The mixer got each file's bytes, in order, and each index plays its own.
    ASSERT_EQ(nullPlatform.samples.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(nullPlatform.samples[i], (std::vector<uint8_t>{'R', 'I', uint8_t(i)}));
    DemoSoundPlaySample(4);
    DemoSoundPlaySample(0);
    // The mixer records handles, not indices, so the expected values come from the layer's own
    // table. The check that the two handles differ keeps this one from passing when both indices
    // lead to the same sample.
    EXPECT_EQ(nullPlatform.playedSamples, (std::vector<uintptr_t>{samples[4], samples[0]}));
    EXPECT_NE(samples[4], samples[0]);
}

TEST_F(SoundTest, WithoutADefaultDeviceTheNoSoundDeviceCarriesOn)
{
    nullPlatform.defaultAudioFails = true;
    WriteFile("move.wav", {1, 2, 3});
    WriteFile("main.xm", {4, 5, 6});

    EXPECT_EQ(DemoSoundLoadSample("move.wav"), 0);
    DemoSoundPlayModule("main.xm");
    DemoSoundPlaySample(0);

    EXPECT_TRUE(soundReady);
    EXPECT_TRUE(moduleLoaded);
    // The value tells the devices apart: 1 when the default device opens, 2 for the fallback here,
    // and 0 once the layer has been freed.
    EXPECT_EQ(nullPlatform.audioOpen, 2);
    EXPECT_EQ(nullPlatform.playedSamples.size(), 1u);
    EXPECT_EQ(nullPlatform.playedModules.size(), 1u);
    EXPECT_EQ(LogText().rfind("   [DEMOSOUND] Initializing\r\n"
                              "   [DEMOSOUND] Initializing nosound\r\n", 0),
              0u)
        << LogText();
}

TEST_F(SoundTest, WithNeitherDeviceItIsFatal)
{
    nullPlatform.defaultAudioFails = true;
    // Both flags are needed, since a failing default device alone only leads to the silent one.
    nullPlatform.silentAudioFails = true;
    WriteFile("move.wav", {1});
    EXPECT_FATAL(DemoSoundLoadSample("move.wav"), "BASS: Can't initialize sounddevice");
    EXPECT_FALSE(soundReady);
    EXPECT_EQ(sampleCount, 0);
    // The log line shows that the fallback was tried before the load gave up.
    EXPECT_NE(LogText().find("   [DEMOSOUND] Initializing nosound\r\n"), std::string::npos);
}

TEST_F(SoundTest, ASecondPlayRestartsTheFirstModuleAndOnlyLogsTheNewName)
{
    WriteFile("main.xm", {7, 7, 7});
    DemoSoundPlayModule("main.xm");
    DemoSoundPlayModule("other.xm");   // not on disk: it is never fetched

    // A missing file is a fatal error in this layer, so getting here already shows that "other.xm"
    // was not opened. The counters add that one module was loaded and played twice through the
    // same handle.
    EXPECT_EQ(nullPlatform.modulesLoaded, 1);
    ASSERT_EQ(nullPlatform.playedModules.size(), 2u);
    EXPECT_EQ(nullPlatform.playedModules[0], music);
    EXPECT_EQ(nullPlatform.playedModules[1], music);
    // The whole log is compared, so an extra loading or file line for the second name would fail
    // the test. Only the "Playing module" line may appear twice.
    EXPECT_EQ(LogText(), "   [DEMOSOUND] Initializing\r\n"
                         "   [DEMOSOUND] Loading Module: main.xm\r\n"
                         "   [DEMOFILES] OpenDosFile: main.xm\r\n"
                         "   [DEMOSOUND] Playing module main.xm\r\n"
                         "   [DEMOSOUND] Playing module other.xm\r\n");
}

TEST_F(SoundTest, AModuleTheMixerRefusesIsFatal)
{
    nullPlatform.refuseModules = true;
    WriteFile("main.xm", {0});
    EXPECT_FATAL(DemoSoundPlayModule("main.xm"), "BASS: Can't load module: main.xm");
    // The failed load must leave no trace: the flag stays false and no play request reaches the
    // mixer.
    EXPECT_FALSE(moduleLoaded);
    EXPECT_TRUE(nullPlatform.playedModules.empty());
}

TEST_F(SoundTest, AMissingSoundFileIsTheFileLayersFatalError)
{
    // The fatal hook throws instead of ending the process, so a second failing call can follow in
    // the same test. Neither failure may use up a sample index.
    EXPECT_FATAL(DemoSoundLoadSample("gone.wav"), "File not found: gone.wav");
    EXPECT_FATAL(DemoSoundLoadModule("gone.xm"), "File not found: gone.xm");
    EXPECT_EQ(sampleCount, 0);
}

TEST_F(SoundTest, ARejectedSampleKeepsItsIndexAndPlaysSilently)
{
    WriteFile("bad.wav", {9});
    WriteFile("good.wav", {8});
    nullPlatform.refuseSamples = true;
    EXPECT_EQ(DemoSoundLoadSample("bad.wav"), 0);
    // Only the first load is refused. The next one getting index 1 rather than 0 shows that the
    // refused sample still holds its place, so the indices of later samples do not shift.
    nullPlatform.refuseSamples = false;
    EXPECT_EQ(DemoSoundLoadSample("good.wav"), 1);

    DemoSoundPlaySample(0);
    EXPECT_TRUE(nullPlatform.playedSamples.empty());
    DemoSoundPlaySample(1);
    EXPECT_EQ(nullPlatform.playedSamples, std::vector<uintptr_t>{samples[1]});
    // A refused sample is not reported the way a full table is, whose log line starts with "!!!".
    EXPECT_EQ(LogText().find("!!!"), std::string::npos);
}

TEST_F(SoundTest, PastTheTableASampleIsRefusedAndNothingIsWrittenBeyondIt)
{
    WriteFile("tick.wav", {1});
    // The same file is loaded each time and still gets a new index, so loads are not merged by
    // name. The assertion stops the test at the first wrong index, before the checks on a full
    // table.
    for (int i = 0; i < maxSamples; ++i) ASSERT_EQ(DemoSoundLoadSample("tick.wav"), i);
    // Kept to show that the refused load below leaves the last entry as it was.
    const uintptr_t last = samples[maxSamples - 1];

    EXPECT_EQ(DemoSoundLoadSample("tick.wav"), -1);
    EXPECT_EQ(sampleCount, maxSamples);
    EXPECT_EQ(samples[maxSamples - 1], last);
    // The mixer holds no more samples than the table, so it did not keep one for the refused load.
    EXPECT_EQ(nullPlatform.samples.size(), static_cast<size_t>(maxSamples));
    EXPECT_NE(LogText().find("!!![DEMOSOUND] Too many samples: tick.wav\r\n"), std::string::npos);

    // -1 is what the refused load returned, so a caller that passes it straight on must get
    // silence. maxSamples is the first index past the end of the table.
    DemoSoundPlaySample(-1);
    DemoSoundPlaySample(maxSamples);
    EXPECT_TRUE(nullPlatform.playedSamples.empty());
}

TEST_F(SoundTest, IndicesThatHoldNoSampleDoNothing)
{
    // Nothing is loaded yet, so even index 0 is empty. The others lie below the table, inside it,
    // just past it and far beyond it.
    for (int index : {0, -1, 5, maxSamples, 1 << 20}) DemoSoundPlaySample(index);
    WriteFile("tick.wav", {1});
    DemoSoundLoadSample("tick.wav");
    // With one sample loaded only index 0 is valid. Index 1 equals the sample count, which catches
    // a bounds check that is off by one.
    for (int index : {-1, 1, 2, maxSamples}) DemoSoundPlaySample(index);
    EXPECT_TRUE(nullPlatform.playedSamples.empty());
}

TEST_F(SoundTest, FreeBeforeAnyLoadDoesNothingAndLogsNothing)
{
    DemoSoundFree();
    EXPECT_EQ(LogText(), "");
    // No device was opened, so none may be closed.
    EXPECT_EQ(nullPlatform.audioCloses, 0);
}

TEST_F(SoundTest, FreeClosesTheDeviceOnceAndLogsIt)
{
    WriteFile("tick.wav", {1});
    DemoSoundLoadSample("tick.wav");
    DemoSoundFree();
    // The second call must neither close the device again nor log another line, as the counts
    // below check.
    DemoSoundFree();
    DemoSoundPlaySample(0);   // after the end: nothing reaches a closed mixer
    EXPECT_EQ(nullPlatform.audioCloses, 1);
    EXPECT_EQ(nullPlatform.audioOpen, 0);
    EXPECT_TRUE(nullPlatform.playedSamples.empty());
    EXPECT_EQ(Count(LogText(), "   [DEMOSOUND] Freeing moduleplayer\r\n"), 1);
}

} // namespace
