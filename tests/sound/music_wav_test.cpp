// Patches, songs and tracks as heard: the host driver writes 44100 Hz into a
// WAV file, sox decodes it, and the test measures tones, envelopes and onsets
// in 10 ms windows (one engine tick).
#include <gtest/gtest.h>

#include <cmath>

#include "raster/cpuclass.h"
#include "sound/banks.h"
#include "sound/sequence.h"
#include "sound/track.h"
#include "support/sound_banks.h"
#include "support/support.h"
#include "support/wav_reader.h"

namespace {

constexpr int32_t kTick = 441; // frames of one engine tick at 44100 Hz
constexpr double kFull = 16000.0 / 32768.0;

class MusicWav : public ::testing::Test {
protected:
    void SetUp() override
    {
        RAST_mmx = 0;
        dir = support::make_temp_dir("sound_music");
        path = dir / "out.wav";
        rig = std::make_unique<support::SoundRig>(0x2008, ("wav:" + path.string()).c_str());
        ASSERT_EQ(rig->startResult(), 0);
    }
    void TearDown() override
    {
        rig.reset();
        std::filesystem::remove_all(dir);
    }
    // Stops the output and decodes the left channel.
    std::vector<double> heard()
    {
        rig.reset();
        auto channels = support::sound_soxdecode(path);
        EXPECT_EQ(channels.size(), 2u) << "sox decodes the file";
        return channels.empty() ? std::vector<double>{} : channels[0];
    }

    std::filesystem::path dir, path;
    std::unique_ptr<support::SoundRig> rig;
    support::SoundBanks banks;
};

// The first window whose RMS crosses limit (upwards or downwards) from window from on.
int32_t crossing(const std::vector<double>& rms, size_t from, double limit, bool up)
{
    for (size_t w = from; w < rms.size(); ++w)
        if (up ? rms[w] >= limit : rms[w] < limit) return static_cast<int32_t>(w);
    return -1;
}

TEST_F(MusicWav, APatchIsHeardAtItsNoteWithItsEnvelope)
{
    devdata::SoundLayer layer = support::sound_loopedlayer(0, 127, {{28, 0}, {8, 2}});
    layer.envelope = {{10, 127}, {-1, 127}, {20, 0}};
    int32_t bank;
    ASSERT_EQ(banks.link({{false, false, {layer}}}, &bank), SND_LINKFIXED);
    SoundRequest r = support::sound_request(bank, 0, 72);
    VoiceHandle h = SND_playpatch(&r);
    ASSERT_GE(h, 0);
    support::sound_ticks(40);
    ASSERT_EQ(SND_voicerelease(h), 0);
    support::sound_ticks(40);
    std::vector<double> left = heard();
    ASSERT_EQ(left.size(), 80u * kTick);

    std::vector<double> rms = support::sound_rms(left, kTick);
    double plateau = rms[30];
    EXPECT_NEAR(plateau, kFull / std::sqrt(2.0), kFull * 0.02);
    // It rises over the first 10 ticks and dies 20 ticks after the release.
    EXPECT_NEAR(crossing(rms, 0, plateau * 0.97, true), 10, 1);
    EXPECT_LT(rms[4], plateau * 0.6);
    EXPECT_NEAR(crossing(rms, 40, plateau * 0.03, false), 60, 1);
    EXPECT_GT(rms[50], plateau * 0.3);
    for (size_t w = 62; w < rms.size(); ++w)
        EXPECT_EQ(rms[w], 0) << w;
    // Note 72 on a sample rooted at 60: an octave up.
    double at882 = support::sound_tone(left, 15 * kTick, 20 * kTick, 882);
    EXPECT_NEAR(at882, kFull, kFull * 0.02);
    EXPECT_LT(support::sound_tone(left, 15 * kTick, 20 * kTick, 441), kFull * 0.01);
}

TEST_F(MusicWav, ASongsNotesStartOnTheirTicksAtTheirPitches)
{
    int32_t bank;
    ASSERT_EQ(banks.link({{false, false, {support::sound_loopedlayer()}}}, &bank), SND_LINKFIXED);
    const int32_t notes[] = {60, 64, 67, 72};
    devdata::SoundSeq s;
    s.program(0, 0, 0);
    for (int32_t note : notes)
        s.noteon(20, 0, note, 127).noteoff(5, 0, note);
    s.endsong();
    ASSERT_EQ(SEQ_start(), 0);
    int32_t sequence = SEQ_register(bank, -1, s.bytes.data(), static_cast<uint32_t>(s.bytes.size()));
    ASSERT_GE(SEQ_play(sequence, 64, 127, 64), 0);
    support::sound_ticks(110);
    std::vector<double> left = heard(); // the engine's stop ends the sequence player too
    ASSERT_EQ(left.size(), 110u * kTick);

    std::vector<size_t> onsets;
    bool sounding = false;
    for (size_t i = 0; i < left.size(); ++i) {
        bool loud = std::fabs(left[i]) > 0.01;
        if (loud && !sounding) {
            // A new note after at least 2 ms of silence.
            bool quiet = onsets.empty() || i >= onsets.back() + 4410;
            if (quiet) onsets.push_back(i);
        }
        if (loud) sounding = true;
        if (i >= 88 && sounding) {
            bool silent = true;
            for (size_t k = i - 88; k <= i && silent; ++k)
                silent = std::fabs(left[k]) <= 0.01;
            if (silent) sounding = false;
        }
    }
    ASSERT_EQ(onsets.size(), 4u);
    for (size_t n = 1; n < 4; ++n)
        EXPECT_NEAR(static_cast<double>(onsets[n] - onsets[n - 1]), 11025, 88) << n;
    for (size_t n = 0; n < 4; ++n) {
        double freq = 441 * std::pow(2.0, (notes[n] - 60) / 12.0);
        EXPECT_NEAR(support::sound_tone(left, onsets[n] + 2 * kTick, 15 * kTick, freq), kFull, kFull * 0.05)
            << notes[n];
        if (n > 0) {
            double before = 441 * std::pow(2.0, (notes[n - 1] - 60) / 12.0);
            EXPECT_LT(support::sound_tone(left, onsets[n] + 2 * kTick, 15 * kTick, before), kFull * 0.1) << notes[n];
        }
    }
}

TEST_F(MusicWav, ATrackPartFollowsTheLevelFourUnitsATick)
{
    int32_t bank;
    ASSERT_EQ(banks.link({{false, false, {support::sound_loopedlayer()}}}, &bank), SND_LINKFIXED);
    devdata::SoundTrackDesc d;
    d.weight = 100;
    d.patches[0] = 0;
    d.volume[0].resize(512);
    for (int32_t k = 0; k < 512; ++k)
        d.volume[0][static_cast<size_t>(k)] = static_cast<int8_t>(k / 4);
    std::vector<uint8_t> image = devdata::sound_track(d);
    ASSERT_EQ(TRK_open(bank, image.data(), static_cast<uint32_t>(image.size())), 0);
    ASSERT_EQ(TRK_play(127), 0);
    ASSERT_EQ(TRK_level(400), 0);
    support::sound_ticks(130);
    std::vector<double> left = heard();
    ASSERT_EQ(left.size(), 130u * kTick);
    // The part's volume is index / 4 of 127: four index units a tick move it by
    // one unit, so the heard index (the tone's amplitude over whole periods of
    // each tick) rises by at most 4 a tick.
    double unit = kFull / 127;
    auto heardindex = [&](size_t w) { return 4 * support::sound_tone(left, w * kTick, 400, 441) / unit; };
    double last = 0;
    for (size_t w = 1; w < 130; ++w) {
        double index = heardindex(w);
        EXPECT_LE(index - last, 4 + 0.5) << w;
        last = index;
    }
    EXPECT_NEAR(heardindex(125), 400, 6);
    EXPECT_NEAR(heardindex(50), 200, 6);
}

} // namespace
