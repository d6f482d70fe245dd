// The DirectSound mixer: a voice written into its table is heard in the
// recording, the shutdown fades over 16 blocks and frees everything, and a
// refused secondary buffer is reported and leaves nothing behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/dsound.h"
#include "host/handover.h"
#include "host/log.h"
#include "host/sounddrv.h"
#include "platform/heap.h"
#include "sound/dsmixer.h"
#include "support/heap_fixture.h"
#include "support/sound_heard.h"
#include "support/sound_rig.h"
#include "support/support.h"

namespace {

// Runs the DirectSound mixer into a WAV file in a temporary folder and judges it by the recording,
// the heap and the host's object counts. A test starts the mixer, hands it a voice, lets blocks
// pass and shuts it down before reading the file. The fixture notes the largest free heap block
// before the mixer exists, and every test ends up comparing against it to show that nothing stayed
// allocated.
class DsMixer : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::heap_start(1 << 20, 256);
        free0 = MEM_largest(0);
        dir = support::make_temp_dir("dsmixer");
        HOST_sounddrvsetoutput(("wav:" + (dir / "ds.wav").string()).c_str());
    }
    void TearDown() override
    {
        HOST_sounddrvsetoutput(nullptr);
        // The refusal is a switch in the host, so it is cleared here or the next test's mixer
        // could not start.
        HOST_dsrefusesecondary(false);
        support::heap_stop(true);
        std::filesystem::remove_all(dir);
    }
    static void waitblocks(uint32_t n)
    {
        // The target is static because the wait takes a plain function pointer, so the lambda
        // cannot capture it. The limit of 10000 makes a stalled mixer fail the test instead of
        // hanging it.
        static uint32_t target;
        target = DSMIX_blocksmixed() + n;
        ASSERT_TRUE(HOST_yielduntil([](void*) { return DSMIX_blocksmixed() >= target; }, nullptr, 10000));
    }
    uint32_t free0 = 0;
    std::filesystem::path dir;
};

TEST_F(DsMixer, AVoiceInTheTableIsHeardAndTheShutdownFadesAndFreesAll)
{
    const int32_t rate = 22050;
    ASSERT_EQ(SND_dsmixerinit(rate), 0);
    EXPECT_TRUE(DSMIX_running());
    EXPECT_EQ(DSMIX_blockframes(), 1104); // 22050 / 20 rounded up to 16 frames
    EXPECT_EQ(HOST_dsinfo().buffers, 2);
    // 441 frames hold ten periods of 1 kHz: looped, a steady tone.
    std::vector<int16_t> tone = support::sound_sine(441, 1000, rate, 12000);
    // A step of DSMIX_POSITIONSCALE moves one source frame per output frame, so the tone keeps its
    // pitch.
    DSMIX_voicestart(3, tone.data(), 441, DSMIX_POSITIONSCALE, 127, true);
    // Twenty blocks are 22080 frames, about a second, which leaves the 4410-frame measurement
    // clear of the fade.
    waitblocks(20);
    DSMIX_shutdown();
    EXPECT_FALSE(DSMIX_running());
    EXPECT_EQ(HOST_dsinfo().objects, 0);
    EXPECT_EQ(HOST_dsinfo().buffers, 0);
    EXPECT_EQ(MEM_largest(0), free0);

    support::WavData wav =
        support::sox_available() ? support::sox_decode(dir / "ds.wav") : support::wav_read(dir / "ds.wav");
    ASSERT_TRUE(wav.valid);
    EXPECT_EQ(wav.rate, rate);
    EXPECT_EQ(wav.channels, 2);
    std::vector<int16_t> left = support::wav_channel(wav, 0);
    support::Sounding s = support::wav_sounding(left, 100);
    ASSERT_GE(s.first, 0);
    support::WavData mono{true, rate, 1, 16, 0, left};
    int32_t at = static_cast<int32_t>(s.first) + 2 * 1104;
    EXPECT_GT(support::wav_toneamplitude(mono, 0, at, 4410, 1000), 11000);
    // Next to no 2 kHz shows the tone was neither played at double speed nor badly distorted.
    EXPECT_LT(support::wav_toneamplitude(mono, 0, at, 4410, 2000), 500);
    // The fade: 16 blocks, each quieter than the one before, then silence.
    int64_t fadeStart = s.last + 1 - 16 * 1104;
    ASSERT_GT(fadeStart, at);
    double previous = 1e9;
    int32_t steps = 0;
    // Measures 18 blocks, two ahead of the fade and its 16. The first always counts as a step
    // because previous starts at 1e9, and a drop under 100 does not count.
    for (int64_t b = fadeStart - 2 * 1104; b + 1104 <= s.last + 1; b += 1104) {
        double level = support::wav_toneamplitude(mono, 0, static_cast<int32_t>(b), 1104, 1000);
        if (level < previous - 100) steps++;
        previous = level;
    }
    EXPECT_GE(steps, 14);
    EXPECT_LE(steps, 16);
}

TEST_F(DsMixer, VoiceReset)
{
    ASSERT_EQ(SND_dsmixerinit(11025), 0);
    std::vector<int16_t> tone = support::sound_constant(100, 1000);
    // Starts with a doubled step so that the reset has something to undo.
    DSMIX_voicestart(0, tone.data(), 100, 2 * DSMIX_POSITIONSCALE, 100, false);
    DSMIX_voicereset(0);
    DsMixVoice v = DSMIX_voice(0);
    EXPECT_EQ(v.active, 0);
    EXPECT_EQ(v.position, 0u);
    EXPECT_EQ(v.step, DSMIX_RESETSTEP);
    DSMIX_shutdown();
    EXPECT_EQ(MEM_largest(0), free0);
}

TEST_F(DsMixer, ARefusedSecondaryBufferIsReportedAndFreesTheAllocations)
{
    HOST_logcapture(true);
    HOST_logtaken();
    HOST_dsrefusesecondary(true);
    // No DSMIX_shutdown follows, so the failing start itself has to give back its heap blocks and
    // DirectSound objects.
    EXPECT_EQ(SND_dsmixerinit(22050), -1);
    EXPECT_FALSE(DSMIX_running());
    bool said = false;
    for (const std::string& line : HOST_logtaken())
        said = said || line == "mixer: Unable to create secondary buffer\n";
    EXPECT_TRUE(said);
    EXPECT_EQ(MEM_largest(0), free0);
    EXPECT_EQ(HOST_dsinfo().objects, 0);
    EXPECT_EQ(HOST_dsinfo().buffers, 0);
    HOST_logcapture(false);
}

} // namespace
