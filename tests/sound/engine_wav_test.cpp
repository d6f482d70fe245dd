// The whole chain: a sample voice through the engine, the mixer and the
// driver into a WAV file, read back and measured.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/app.h"
#include "raster/cpuclass.h"
#include "sound/driver.h"
#include "support/sound_rig.h"
#include "support/support.h"
#include "support/wav_reader.h"

namespace {

// Each case runs twice, and the parameter picks the mixing kernels: the test body writes it to
// RAST_mmx before the rig starts the engine, 1 for the integer set and 0 for the floating-point
// one.
class SoundWav : public ::testing::TestWithParam<int> {};

TEST_P(SoundWav, AThousandHertzSampleAt1200CentsIsATwoThousandHertzTone)
{
    RAST_mmx = GetParam() ? 1 : 0;
    std::filesystem::path dir = support::make_temp_dir("sound_wav");
    std::filesystem::path path = dir / "out.wav";
    const double amplitude = 16000;
    {
        support::SoundRig rig(0x2008, ("wav:" + path.string()).c_str()); // 44100 Hz 16-bit stereo
        // A period is 44.1 frames, so 441 frames are the shortest loop that holds whole periods.
        // With loopEnd 440 as the last frame played, the wave runs on across the seam without a
        // jump.
        ASSERT_EQ(rig.startResult(), 0);
        // Ten periods of 1 kHz at 44100 Hz, looped.
        auto sample = support::sound_sample({.rate = 44100, .loopStart = 0, .loopEnd = 440},
                                            support::sound_sine(441, 1000, 44100, amplitude));
        VoiceHandle h = support::sound_play(sample, support::SoundPlay{.cents = 1200});
        ASSERT_GE(h, 0);
        // Each tick is 441 frames at this rate, so 25 ticks give 11025 frames, enough for the
        // measured window, which ends at frame 9820.
        HOST_sounddrvpumpticks(25);
        EXPECT_EQ(SND_voicestop(h), 0);
        // The silence check starts at frame 26 * 441, so the first tick after the stop is left
        // unchecked and only the second must be all zeros.
        HOST_sounddrvpumpticks(2);
        EXPECT_EQ(rig.stop(), 0);
    }
    support::WavData wav = support::wav_read(path);
    ASSERT_TRUE(wav.valid);
    EXPECT_EQ(wav.rate, 44100);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_EQ(wav.dataBytes, 27u * 441 * 4);
    ASSERT_EQ(wav.samples.size(), 27u * 441 * 2);
    // Levels 127 / 127: the integer set scales by 127/128, the floating-point set by 127/127.
    double expected = amplitude * (GetParam() ? 127.0 / 128.0 : 1.0);
    for (int32_t c = 0; c < 2; ++c) {
        // 400 periods of 2 kHz (200 of 1 kHz) from frame 1000 on.
        double two = support::wav_toneamplitude(wav, c, 1000, 8820, 2000);
        // What is left at 1 kHz would be the unshifted pitch, and 4 kHz the tone's second
        // harmonic. The window holds whole periods of all three, so the strong tone does not leak
        // into these readings.
        double one = support::wav_toneamplitude(wav, c, 1000, 8820, 1000);
        double four = support::wav_toneamplitude(wav, c, 1000, 8820, 4000);
        EXPECT_NEAR(two, expected, expected * 0.005) << "channel " << c;
        EXPECT_LT(one, expected * 0.001);
        EXPECT_LT(four, expected * 0.001);
    }
    // After the stop: silence.
    for (size_t i = 2 * 26 * 441; i < wav.samples.size(); ++i)
        ASSERT_EQ(wav.samples[i], 0) << i;
    std::filesystem::remove_all(dir);
}

// Sixteen loud voices in phase add up to far beyond full scale: the sum holds
// at the rails where it overflows and never wraps to the other sign.
TEST_P(SoundWav, SixteenLoudVoicesSaturateWithoutWrapping)
{
    RAST_mmx = GetParam() ? 1 : 0;
    std::filesystem::path dir = support::make_temp_dir("sound_wavsum");
    std::filesystem::path path = dir / "out.wav";
    const double amplitude = 30000;
    {
        support::SoundRig rig(0x2008, ("wav:" + path.string()).c_str());
        ASSERT_EQ(rig.startResult(), 0);
        auto sample = support::sound_sample({.rate = 44100, .loopStart = 0, .loopEnd = 440},
                                            support::sound_sine(441, 1000, 44100, amplitude));
        // All sixteen start before any output is pumped, so they stay in phase and the ideal sum
        // peaks at 480000.
        for (int32_t v = 0; v < 16; ++v)
            ASSERT_GE(support::sound_play(sample), 0) << v;
        HOST_sounddrvpumpticks(5);
        EXPECT_EQ(rig.stop(), 0);
    }
    support::WavData wav = support::wav_read(path);
    ASSERT_TRUE(wav.valid);
    ASSERT_EQ(wav.samples.size(), 5u * 441 * 2);
    int32_t railed = 0;
    for (size_t i = 0; i < wav.samples.size(); ++i) {
        // Left and right samples alternate, so i / 2 is the frame number and both sides expect the
        // same value.
        double want = 16 * amplitude * std::sin(2 * M_PI * 1000 * static_cast<double>(i / 2) / 44100);
        int16_t got = wav.samples[i];
        // The margin above 32767 allows for the integer set's lower level: 40000 * 127 / 128 is
        // still about 39687. Between 2000 and 40000 only the sign is checked, and nearer the zero
        // crossings nothing is.
        if (std::abs(want) > 40000) {
            ASSERT_EQ(got, want > 0 ? 32767 : -32768) << "sample " << i;
            ++railed;
        } else if (std::abs(want) > 2000) {
            ASSERT_EQ(got > 0, want > 0) << "sample " << i << ": " << got << " for " << want;
        }
    }
    // About 95 percent of a sine this large lies beyond 40000.
    EXPECT_GT(railed, static_cast<int32_t>(wav.samples.size() / 2));
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(BothKernelSets, SoundWav, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "integer" : "float"; });

TEST(SoundWavOutput, ARestartInTheSameFormatKeepsOneRecording)
{
    RAST_mmx = 0;
    std::filesystem::path dir = support::make_temp_dir("sound_wavpause");
    std::filesystem::path path = dir / "pause.wav";
    {
        support::SoundRig rig(0x804, ("wav:" + path.string()).c_str()); // 22050 Hz 16-bit mono
        ASSERT_EQ(rig.startResult(), 0);
        HOST_sounddrvpump(1000);
        // The hook is set only while the output is started, so both calls belong inside the rig's
        // block.
        APP_pausehook.load()(0);
        APP_pausehook.load()(1);
        HOST_sounddrvpump(500);
    }
    support::WavData wav = support::wav_read(path);
    ASSERT_TRUE(wav.valid);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.rate, 22050);
    // 1000 frames before the pause and 500 after it, one sample each in mono; a file begun anew at
    // the restart would hold only 500.
    EXPECT_EQ(wav.samples.size(), 1500u);
    std::filesystem::remove_all(dir);
}

} // namespace
