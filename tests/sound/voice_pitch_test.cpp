// Pitch and volume of voices: cents to pitch factors, the fraction table, the
// power table, bend and vibrato, the effective volume with tremolo and
// curves, fades and envelopes on the tick.
#include <gtest/gtest.h>

#include <cmath>

#include "sound/driver.h"
#include "sound/mixer.h"
#include "support/sound_rig.h"

namespace {

using support::SoundPlay;
using support::SoundRig;

TEST(SoundPitch, CentsToPitchFactor)
{
    struct Case {
        int32_t cents, factor;
    };
    const Case cases[] = {
        {0, 4096},     {1200, 8192},  {2400, 16384},
        {-1200, 2048}, {-2400, 1024}, {-1, 4088}, // the lower half of the table, just below 1.0
        {1199, 8176},  {-1199, 2048},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SND_centsfactor(c.cents), c.factor) << c.cents;
    // Within about a table step of the true power: the index is truncated to
    // a whole step (0.27 %) and the table entry to a whole unit.
    for (int32_t cents = -3600; cents <= 3600; cents += 7) {
        double exact = 4096 * std::pow(2.0, cents / 1200.0);
        double got = SND_centsfactor(cents);
        EXPECT_LE(got, exact * 1.0055 + 1) << cents;
        EXPECT_GE(got, exact * 0.995 - 1) << cents;
    }
    EXPECT_LT(SND_centsfactor(-1), 4096);
    EXPECT_GT(SND_centsfactor(-1), 4096 * 0.997);
}

TEST(SoundPitch, TheFractionTableFollowsTwoToTheKOver256)
{
    const uint8_t first[8] = {0, 1, 2, 2, 3, 4, 4, 5};
    const uint8_t last[8] = {246, 247, 249, 250, 251, 253, 254, 255};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(SND_fractiontable[k], first[k]) << k;
        EXPECT_EQ(SND_fractiontable[248 + k], last[k]) << 248 + k;
    }
    for (int k = 0; k < 256; ++k) {
        double exact = 256 * (std::pow(2.0, k / 256.0) - 1);
        // The table takes each step's upper end: it never lies below the
        // power at k, and never above the power at k + 1.
        EXPECT_GE(SND_fractiontable[k], std::floor(exact)) << k;
        EXPECT_LE(SND_fractiontable[k], 256 * (std::pow(2.0, (k + 1) / 256.0) - 1)) << k;
        if (k > 0) {
            EXPECT_GE(SND_fractiontable[k], SND_fractiontable[k - 1]);
        }
    }
}

TEST(SoundPitch, PowerTableSteps)
{
    struct Case {
        int32_t rate, output, cents, step;
    };
    const Case cases[] = {
        {22050, 44100, 0, 0x8000},     {44100, 22050, 0, 0x20000},    {22050, 22050, 0, 0x10000},
        {11025, 22050, 1200, 0x10000}, {44100, 44100, -1200, 0x8000},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SND_stepfor(c.rate, c.output, c.cents), c.step, 8) << c.rate << " " << c.cents;
    for (int32_t cents : {1, 7, 100, 701, 1200, 4095, 8191, -5, -700, -8191}) {
        double exact = 65536 * std::pow(2.0, cents / 1200.0);
        EXPECT_NEAR(SND_centsfixed(cents), exact, exact * 2e-4 + 1) << cents;
    }
    EXPECT_EQ(SND_centsfixed(0), 65536);
    EXPECT_EQ(SND_stepfor(22050, 0, 0), 0);
}

class PitchVoiceTest : public ::testing::Test {
protected:
    support::SoundSample loop_ =
        support::sound_sample({.rate = 22050, .loopStart = 0, .loopEnd = 99}, support::sound_constant(100, 1000));
    SoundRig rig_{0x808}; // 22050 Hz out; made after the sample, so it stops the voices first
    static int32_t stepof(int32_t slot) { return MIX_channels[slot].k.resampler.step; }
};

TEST_F(PitchVoiceTest, CentsReachTheChannelStep)
{
    ASSERT_EQ(rig_.startResult(), 0);
    struct Case {
        int32_t cents;
        int32_t step;
    };
    const Case cases[] = {{0, 0x10000}, {1200, 0x20000}, {-1200, 0x8000}, {-1, 4088 * 16}, {3600, 0x80000}};
    for (const Case& c : cases) {
        VoiceHandle h = support::sound_play(loop_, SoundPlay{.cents = c.cents});
        ASSERT_GE(h, 0);
        EXPECT_EQ(stepof(h & 15), c.step) << c.cents; // 8.0 is the most a channel steps
        SND_voicestop(h);
    }
}

TEST_F(PitchVoiceTest, BendAndVibratoMoveThePitchOnTheTick)
{
    ASSERT_EQ(rig_.startResult(), 0);
    VoiceHandle h = support::sound_play(loop_);
    int32_t slot = h & 15;
    SoundVoice& v = SND_voices[slot];
    SND_lock();
    v.bendRange = 1200; // cents per 64 steps
    SND_unlock();
    EXPECT_EQ(SND_voicebend(h, 127), 0);
    EXPECT_EQ(v.pitchFactor, 0); // marked; the tick computes it
    HOST_sounddrvpumpticks(1);
    EXPECT_EQ(v.pitchFactor, SND_centsfactor((127 - 64) * 1200 >> 6));
    EXPECT_EQ(stepof(slot), v.pitchFactor * 16);

    // A key-scale curve stands between the bend position and the cents.
    static uint8_t curve[128];
    for (int i = 0; i < 128; ++i)
        curve[i] = static_cast<uint8_t>(128 - i > 127 ? 127 : 128 - i);
    SND_lock();
    v.keyCurve = curve;
    SND_unlock();
    SND_voicebend(h, 0);
    HOST_sounddrvpumpticks(1);
    EXPECT_EQ(v.pitchFactor, SND_centsfactor((127 - 64) * 1200 >> 6));

    // Vibrato: one position a tick, wrapping at its length.
    static const uint8_t vibrato[4] = {64, 128, 64, 0};
    SND_lock();
    v.keyCurve = nullptr;
    v.bend = 64;
    v.vibrato = vibrato;
    v.vibratoLength = 4;
    v.vibratoPos = 0;
    v.vibratoDepth = 100;
    SND_unlock();
    const int32_t expected[5] = {100, 0, -100, 0, 100}; // positions 1, 2, 3, 0, 1
    for (int32_t cents : expected) {
        HOST_sounddrvpumpticks(1);
        EXPECT_EQ(v.pitchFactor, SND_centsfactor(cents)) << cents;
    }
}

TEST_F(PitchVoiceTest, EffectiveVolumeWithTremoloAndCurve)
{
    ASSERT_EQ(rig_.startResult(), 0);
    static uint8_t halve[128];
    for (int i = 0; i < 128; ++i)
        halve[i] = static_cast<uint8_t>(i / 2);
    struct Case {
        int32_t fade, volume, envelope, master;
        int8_t tremolo; // 0: no tremolo table
        bool curve;
        int32_t effective;
    };
    const Case cases[] = {
        {127, 127, 127, 127, 0, false, 127}, {127, 64, 127, 127, 0, false, 64},
        {64, 64, 127, 127, 0, false, 32},   // 64 * 64 * 127 * 127 / 127^3 = 32.25
        {100, 100, 100, 100, 0, false, 48}, // 10^8 / 2048383 = 48.8
        {127, 127, 127, 64, 0, false, 64},   {127, 127, 127, 127, 100, false, 100},
        {127, 100, 127, 127, 64, false, 50}, // 64 * 100 / 127
        {127, 127, 127, 127, -64, false, 0}, // a negative product is silence
        {127, 100, 127, 127, 0, true, 50},
    };
    VoiceHandle h = support::sound_play(loop_);
    int32_t slot = h & 15;
    SoundVoice& v = SND_voices[slot];
    for (const Case& c : cases) {
        static int8_t tremolo[1];
        tremolo[0] = c.tremolo;
        SND_lock();
        v.fadeLevel = c.fade << 16;
        v.volume = static_cast<uint8_t>(c.volume);
        v.envLevel = c.envelope << 16;
        SND_engine.master = static_cast<uint8_t>(c.master);
        v.tremolo = c.tremolo ? reinterpret_cast<const uint8_t*>(tremolo) : nullptr;
        v.tremoloLength = 1;
        v.volumeCurve = c.curve ? halve : nullptr;
        SND_voicevolumecalc(slot);
        SND_unlock();
        EXPECT_EQ(v.effective, c.effective)
            << c.fade << " " << c.volume << " " << c.envelope << " " << c.master << " " << int{c.tremolo};
        // Centred: both sides at the effective volume.
        EXPECT_EQ(MIX_channels[slot].targetLeft, c.effective);
        EXPECT_EQ(MIX_channels[slot].targetRight, c.effective);
    }
    SND_lock();
    v.tremolo = nullptr;
    v.volumeCurve = nullptr;
    v.volume = 127;
    SND_unlock();
    EXPECT_EQ(SND_setmaster(127), 0);
    EXPECT_EQ(SND_setmaster(128), SND_BADHANDLE);
    EXPECT_EQ(SND_voicevolume(h, 90), 0);
    EXPECT_EQ(v.effective, 90);
}

TEST_F(PitchVoiceTest, AFadeBelowZeroStopsTheVoiceWithinTheTick)
{
    ASSERT_EQ(rig_.startResult(), 0);
    VoiceHandle h = support::sound_play(loop_);
    int32_t slot = h & 15;
    SoundVoice& v = SND_voices[slot];
    SND_lock();
    v.fadeLevel = 30 << 16;
    v.fadeTarget = -(1 << 16);
    v.fadeStep = -(20 << 16);
    SND_unlock();
    HOST_sounddrvpumpticks(1);
    EXPECT_EQ(v.fadeLevel, 10 << 16);
    EXPECT_EQ(v.effective, 10);
    EXPECT_EQ(SND_voicealive(h), 0);
    HOST_sounddrvpumpticks(1); // 10 - 20 passes the target: clamped to it, below 0
    EXPECT_EQ(SND_voicealive(h), 1);
    EXPECT_FALSE(MIX_active(slot));

    // A fade that ends at 0 leaves the voice playing, silent.
    VoiceHandle g = support::sound_play(loop_);
    SoundVoice& w = SND_voices[g & 15];
    SND_lock();
    w.fadeTarget = 0;
    w.fadeStep = -(100 << 16);
    SND_unlock();
    HOST_sounddrvpumpticks(2);
    EXPECT_EQ(SND_voicealive(g), 0);
    EXPECT_EQ(w.fadeLevel, 0);
    EXPECT_EQ(w.fadeStep, 0);
    EXPECT_EQ(w.effective, 0);
}

TEST_F(PitchVoiceTest, EnvelopeSegmentsEndOnTheirLevelsAndStopPastTheLast)
{
    ASSERT_EQ(rig_.startResult(), 0);
    // 0 ticks to 20 (at once), 3 ticks to 80, 2 ticks to 0.
    static const uint8_t envelope[24] = {0, 0, 0, 0, 20, 0, 0, 0, 3, 0, 0, 0, 80, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    VoiceHandle h = support::sound_play(loop_);
    int32_t slot = h & 15;
    SoundVoice& v = SND_voices[slot];
    SND_lock();
    v.envelope = envelope;
    v.segments = 3;
    v.envLevel = 127 << 16;
    SND_voicesegment(slot, 0);
    SND_unlock();
    EXPECT_EQ(v.envLevel, 20 << 16);
    EXPECT_EQ(v.segment, 1); // the segment of no length is over at once
    const int32_t levels[] = {40, 60, 80, 40};
    for (int32_t level : levels) {
        HOST_sounddrvpumpticks(1);
        EXPECT_EQ(v.envLevel >> 16, level);
        EXPECT_EQ(v.effective, level);
    }
    EXPECT_EQ(SND_voicealive(h), 0);
    HOST_sounddrvpumpticks(1);
    EXPECT_EQ(SND_voicealive(h), 1);
}

} // namespace
