// Whole channel chains (source, resampler, mixer, output stage) of both
// kernel sets on the same material.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "sound/kernels.h"
#include "support/sound_fixtures.h"

namespace {

using support::SoundChannel;

// Renders `frames` of one channel to 16-bit stereo with one set.
std::vector<int16_t> render(int set, int group, const std::vector<uint8_t>& data, int32_t count, int32_t step,
                            int32_t left, int32_t right, int32_t frames, int quality = 50)
{
    auto t = std::make_unique<MixKernelTables>();
    KERN_installset(t.get(), set);
    KERN_selectoutput(t.get(), KERN_FMT_16STEREO);
    t->clearMix(t->mixBuffer, 2 * KERN_BLOCKFRAMES);
    SoundChannel ch;
    EXPECT_TRUE(support::sound_start(*t, ch, 0, group, KERN_MODE_ONESHOT, data.data(), count, 0, 0, step, quality, left,
                                     right));
    std::vector<int16_t> out(2 * static_cast<size_t>(frames));
    support::sound_render(*t, &ch, 1, frames, reinterpret_cast<uint8_t*>(out.data()));
    return out;
}

std::vector<uint8_t> noise16(int32_t frames, int32_t amplitude, uint32_t seed)
{
    support::SoundNoise noise(seed);
    std::vector<uint8_t> out;
    for (int32_t i = 0; i < frames; ++i) {
        int16_t v = static_cast<int16_t>(noise.range(-amplitude, amplitude));
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    return out;
}

// The integer set applies a level as level * 256 / 65536 into a half-scale
// buffer that its output stage doubles: level / 128.  The floating-point set
// applies level / 127.  With that stated ratio taken out, each stage agrees
// within 2 LSB (see the stage tests); through a whole chain the resampler's
// and the mixer's differences add up, and the integer set keeps 8-bit sources
// at 8 bits through its resampler.
TEST(SoundChain, IntegerAndFloatSetsAgree)
{
    struct Case {
        int group;
        int32_t step, left, right;
        double tolerance;
    };
    const Case cases[] = {
        {KERN_GROUP_PCM16MONO, 0x10000, 127, 127, 2.0},     {KERN_GROUP_PCM16MONO, 0x10000, 90, -45, 2.5},
        {KERN_GROUP_PCM16MONO, 0x8000, 127, 127, 4.5},      {KERN_GROUP_PCM16MONO, 0x8000, 64, 100, 4.5},
        {KERN_GROUP_PCM16MONO, 0x1C000, 127, 30, 4.5},      {KERN_GROUP_PCM8MONO, 0x10000, 127, 127, 2.0},
        {KERN_GROUP_PCM8MONO, 0x8000, 127, 127, 256 + 4.5}, {KERN_GROUP_PCM8STEREO, 0x10000, 127, -127, 2.0},
    };
    for (const Case& c : cases) {
        bool eight = c.group <= KERN_GROUP_PCM8STEREO;
        std::vector<uint8_t> data;
        if (eight) {
            support::SoundNoise noise(77);
            for (int i = 0; i < 8000; ++i)
                data.push_back(static_cast<uint8_t>(noise.range(-24, 24)));
        } else {
            data = noise16(4000, 6000, 78);
        }
        int32_t count = c.group == KERN_GROUP_PCM8STEREO ? 4000 : eight ? 8000 : 4000;
        std::vector<int16_t> i = render(0, c.group, data, count, c.step, c.left, c.right, 1500);
        std::vector<int16_t> f = render(1, c.group, data, count, c.step, c.left, c.right, 1500);
        double worst = 0;
        for (size_t k = 0; k < i.size(); ++k)
            worst = std::max(worst, std::abs(i[k] - f[k] * 127.0 / 128.0));
        EXPECT_LE(worst, c.tolerance) << "group " << c.group << " step " << c.step << " levels " << c.left << ","
                                      << c.right;
    }
}

TEST(SoundChain, LevelMinus127InvertsPhaseInBothSets)
{
    std::vector<uint8_t> data = noise16(2000, 12000, 5);
    for (int set = 0; set < 2; ++set) {
        for (int32_t step : {0x8000, 0x10000, 0x15555}) {
            std::vector<int16_t> plus = render(set, KERN_GROUP_PCM16MONO, data, 2000, step, 127, 127, 600);
            std::vector<int16_t> minus = render(set, KERN_GROUP_PCM16MONO, data, 2000, step, -127, -127, 600);
            std::vector<int16_t> mixed = render(set, KERN_GROUP_PCM16MONO, data, 2000, step, 127, -127, 600);
            for (size_t k = 0; k < plus.size(); ++k) {
                // The integer set's high-half multiply floors, 2 LSB after doubling.
                ASSERT_NEAR(minus[k], -plus[k], set ? 0 : 2) << set << " " << step << " " << k;
                ASSERT_EQ(mixed[k], k % 2 ? minus[k] : plus[k]);
            }
        }
    }
}

TEST(SoundChain, OneShotChannelEndsAndTheRestIsSilence)
{
    std::vector<uint8_t> data = noise16(300, 8000, 6);
    for (int set = 0; set < 2; ++set) {
        std::vector<int16_t> out = render(set, KERN_GROUP_PCM16MONO, data, 300, 0x8000, 127, 127, 1024, 10);
        // 300 source frames at 0.5 last 600 output frames.
        bool sound = false;
        for (size_t k = 0; k < 2 * 590; ++k)
            sound |= out[k] != 0;
        EXPECT_TRUE(sound);
        for (size_t k = 2 * 602; k < out.size(); ++k)
            ASSERT_EQ(out[k], 0) << set << " " << k;
    }
}

TEST(SoundChain, CompressedSourcesRunThroughTheChain)
{
    // Block ADPCM through both sets: the chains agree up to the integer
    // decoder's floors and the stated level ratio.
    std::vector<uint8_t> adpcm = support::sound_randomadpcm(60, 1, 8);
    std::vector<int16_t> i = render(0, KERN_GROUP_ADPCMMONO, adpcm, 60 * 28, 0x8000, 127, 127, 3000);
    std::vector<int16_t> f = render(1, KERN_GROUP_ADPCMMONO, adpcm, 60 * 28, 0x8000, 127, 127, 3000);
    double energy = 0, diff = 0;
    for (size_t k = 0; k < i.size(); ++k) {
        energy += static_cast<double>(f[k]) * f[k];
        double d = i[k] - f[k] * 127.0 / 128.0;
        diff += d * d;
    }
    EXPECT_GT(energy, 0);
    EXPECT_LT(diff, energy * 1e-3);
}

} // namespace
