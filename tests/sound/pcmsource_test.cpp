// The PCM source stage in its four modes, both kernel sets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "sound/kernels.h"
#include "support/sound_fixtures.h"

namespace {

using support::SoundScratch;

// 16-bit mono frames 1000 + i.
std::vector<uint8_t> ramp16(int32_t frames)
{
    std::vector<uint8_t> out;
    for (int32_t i = 0; i < frames; ++i) {
        int16_t v = static_cast<int16_t>(1000 + i);
        // Low byte first: frame 0 is 1000, or 0x03E8, and is stored as E8 03.
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    return out;
}

// One source stage together with the kernel tables it came from. The constructor picks the setup
// function, which prepares the state and hands back the fill and position functions; the tests
// then drive those directly, without a mixer.
struct PcmSource {
    std::unique_ptr<MixKernelTables> tables = std::make_unique<MixKernelTables>();
    SourceState state;
    KernelFill fill = nullptr;
    // Stays null for a looped source, so only call it in modes that supply it.
    KernelPosition position = nullptr;
    int set;

    PcmSource(int set, int group, int mode, const uint8_t* data, int32_t count, int32_t ls = 0, int32_t le = 0,
              int32_t channel = 0)
        : set(set)
    {
        KERN_installset(tables.get(), set);
        // The setup table holds four modes for each sample group, so the index is 4 * group +
        // mode.
        tables->sourceSetup[4 * group + mode](channel, &state, data, count, ls, le, &fill, &position);
    }

    // Fills n frames of 16-bit mono; returns the result and the samples.
    int32_t run(int32_t n, std::vector<int32_t>* samples, int32_t guard = 0x5A)
    {
        // Each run gets a new buffer filled with the guard byte, so frames the kernel did not
        // write can be told from silence.
        auto scratch = std::make_unique<SoundScratch>();
        std::memset(scratch->bytes, guard, sizeof scratch->bytes);
        int32_t r = fill(&state, n, scratch->data());
        samples->clear();
        for (int32_t i = 0; i < n; ++i) {
            if (set) {
                float f;
                std::memcpy(&f, static_cast<uint8_t*>(scratch->data()) + 4 * i, 4);
                // Frames a fill left alone hold the guard bytes, no sample.
                const bool sample = std::isfinite(f) && std::fabs(f) < 2147483648.0f;
                // The test for finite and in range must come before the cast, since converting
                // such a float to int32_t is undefined. The default guard 0x5A5A5A5A is about
                // 1.5e16 as a float and so becomes INT32_MIN.
                samples->push_back(sample ? static_cast<int32_t>(f) : INT32_MIN);
            } else {
                int16_t v;
                std::memcpy(&v, static_cast<uint8_t*>(scratch->data()) + 2 * i, 2);
                samples->push_back(v);
            }
        }
        return r;
    }
};

// Both ends are included: frames(0, 39) gives the 40 values 1000 to 1039, and matches what ramp16
// stores.
std::vector<int32_t> frames(int32_t from, int32_t to)
{
    std::vector<int32_t> out;
    for (int32_t i = from; i <= to; ++i)
        out.push_back(1000 + i);
    return out;
}

std::vector<int32_t> concat(std::initializer_list<std::vector<int32_t>> parts)
{
    std::vector<int32_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The parameter is the kernel set: 0 writes 16-bit integers for these mono sources, 1 writes
// floats.
class PcmSets : public ::testing::TestWithParam<int> {};

TEST_P(PcmSets, OneShotEndsAfterItsFrames)
{
    auto data = ramp16(100);
    PcmSource src(GetParam(), KERN_GROUP_PCM16MONO, KERN_MODE_ONESHOT, data.data(), 100);
    std::vector<int32_t> got;
    EXPECT_EQ(src.run(40, &got), 1);
    EXPECT_EQ(got, frames(0, 39));
    EXPECT_EQ(src.position(&src.state), 40);
    // Only 60 frames are left, so 196 zeros follow. The fill that runs past the end still returns
    // 1, and the position counts the silence too: 40 + 256 = 296. The end is reported by the next
    // fill.
    EXPECT_EQ(src.run(256, &got), 1);
    EXPECT_EQ(got, concat({frames(40, 99), std::vector<int32_t>(196, 0)}));
    EXPECT_EQ(src.position(&src.state), 296);
    EXPECT_EQ(src.run(10, &got), -1);

    PcmSource whole(GetParam(), KERN_GROUP_PCM16MONO, KERN_MODE_ONESHOT, data.data(), 100);
    EXPECT_EQ(whole.run(256, &got), 1);
    EXPECT_EQ(got, concat({frames(0, 99), std::vector<int32_t>(156, 0)}));
    EXPECT_EQ(whole.run(1, &got), -1);
}

TEST_P(PcmSets, LoopedRepeatsTheLoop)
{
    auto data = ramp16(40);
    // The loop end belongs to the loop: frames 10 to 19 are ten frames, and frame 10 follows frame
    // 19.
    PcmSource src(GetParam(), KERN_GROUP_PCM16MONO, KERN_MODE_LOOPED, data.data(), 40, 10, 19);
    std::vector<int32_t> got;
    EXPECT_EQ(src.run(15, &got), 1);
    EXPECT_EQ(got, frames(0, 14));
    EXPECT_EQ(src.position, nullptr);
    // 25 frames are 5 up to the loop end and two full rounds of 10. The fill stops exactly at the
    // wrap, so the next one must begin at frame 10.
    EXPECT_EQ(src.run(25, &got), 1);
    EXPECT_EQ(got, concat({frames(15, 19), frames(10, 19), frames(10, 19)}));
    EXPECT_EQ(src.run(3, &got), 1);
    EXPECT_EQ(got, frames(10, 12));
}

TEST_P(PcmSets, AFillEndingOnTheLoopEndResumesThere)
{
    // The first fill stops one frame short of the wrap: the loop end's own
    // frame comes first in the next fill.
    auto data = ramp16(40);
    PcmSource src(GetParam(), KERN_GROUP_PCM16MONO, KERN_MODE_LOOPED, data.data(), 40, 10, 19);
    std::vector<int32_t> got;
    EXPECT_EQ(src.run(19, &got), 1);
    EXPECT_EQ(got, frames(0, 18));
    EXPECT_EQ(src.run(3, &got), 1);
    EXPECT_EQ(got, concat({frames(19, 19), frames(10, 11)}));
    // Nine frames are the eight from 12 to 19 and one after the wrap.
    EXPECT_EQ(src.run(9, &got), 1);
    EXPECT_EQ(got, concat({frames(12, 19), frames(10, 10)}));
}

TEST_P(PcmSets, LoopOutsideTheSampleIsKeptInside)
{
    // A missing loop-start tag (negative) and a loop end past the data.
    auto data = ramp16(20);
    PcmSource src(GetParam(), KERN_GROUP_PCM16MONO, KERN_MODE_LOOPED, data.data(), 20, -1, 500);
    std::vector<int32_t> got;
    // The bounds are cut to 0 and 19, so the whole sample loops: 20 + 20 + 5 = 45 frames.
    EXPECT_EQ(src.run(45, &got), 1);
    EXPECT_EQ(got, concat({frames(0, 19), frames(0, 19), frames(0, 4)}));
    // A start after the end plays the last frame over and over.
    PcmSource back(GetParam(), KERN_GROUP_PCM16MONO, KERN_MODE_LOOPED, data.data(), 20, 15, 5);
    // The end stays at 5 and the start is pulled back to it: six frames up to the end, then frame
    // 5 twice more.
    EXPECT_EQ(back.run(8, &got), 1);
    EXPECT_EQ(got, concat({frames(0, 5), frames(5, 5), frames(5, 5)}));
}

TEST_P(PcmSets, FedTakesBuffersFromTheCallback)
{
    auto a = ramp16(30);
    auto b = ramp16(50);
    support::SoundFeed feeder;
    feeder.queue = {{&a, 30}, {&b, 50}};
    feeder.endWithNull = false;
    // Feeder and callback are globals and are set before the source is built, since the source has
    // no data of its own and depends on them.
    support::sound_feeding = &feeder;
    refillCallback = support::sound_feed;
    PcmSource src(GetParam(), KERN_GROUP_PCM16MONO, KERN_MODE_FED, nullptr, 0);
    std::vector<int32_t> got;
    // The first buffer gives 30 frames and the second the other 10, all within one fill, hence two
    // calls.
    EXPECT_EQ(src.run(40, &got), 1);
    EXPECT_EQ(got, concat({frames(0, 29), frames(0, 9)}));
    EXPECT_EQ(feeder.calls, 2);
    // The supplier has nothing now: the rest is silence, the next fill asks again.
    EXPECT_EQ(src.run(50, &got), 1);
    EXPECT_EQ(got, concat({frames(10, 49), std::vector<int32_t>(10, 0)}));
    EXPECT_EQ(src.run(5, &got), 1);
    EXPECT_EQ(got, std::vector<int32_t>(5, 0));
    EXPECT_EQ(feeder.calls, 4);
    // Once it leaves a null pointer the source ends.
    feeder.endWithNull = true;
    // The fill that meets the null pointer still delivers silence and returns 1; only the one
    // after it returns -1.
    EXPECT_EQ(src.run(5, &got), 1);
    EXPECT_EQ(got, std::vector<int32_t>(5, 0));
    EXPECT_EQ(src.run(5, &got), -1);
    // Puts the globals back, so that no later test reaches this feeder after it has gone out of
    // scope.
    refillCallback = nullptr;
    support::sound_feeding = nullptr;
}

TEST_P(PcmSets, FedWithoutAnswerIsSilence)
{
    refillCallback = nullptr;
    PcmSource src(GetParam(), KERN_GROUP_PCM16MONO, KERN_MODE_FED, nullptr, 0);
    std::vector<int32_t> got;
    // Without a callback the source stays alive and silent instead of ending.
    EXPECT_EQ(src.run(64, &got), 1);
    EXPECT_EQ(got, std::vector<int32_t>(64, 0));
}

TEST_P(PcmSets, StreamedReportsConsumptionOneFillLate)
{
    support::SoundStreamQueue stream;
    // The stream is found through its channel slot, the same 3 that goes to the constructor as its
    // last argument.
    KERN_streams[3] = &stream;
    PcmSource src(GetParam(), KERN_GROUP_PCM16MONO, KERN_MODE_STREAMED, nullptr, 0, 0, 0, 3);
    std::vector<int32_t> got;
    // Nothing queued: result 0 and the destination untouched.
    EXPECT_EQ(src.run(256, &got, 0x11), 0);
    // The guard 0x11 shows the buffer was not written: two bytes read as 0x1111, while four bytes
    // form a tiny float that truncates to 0.
    EXPECT_EQ(got[0], GetParam() ? 0 : 0x1111);

    auto a = ramp16(100);
    stream.queue = {{&a, static_cast<int32_t>(a.size()) / 2}};
    // Here the result is the number of frames delivered, not 1: 100 came from the queue and zeros
    // fill the rest.
    EXPECT_EQ(src.run(256, &got), 100);
    EXPECT_EQ(got, concat({frames(0, 99), std::vector<int32_t>(156, 0)}));
    EXPECT_TRUE(stream.consumedReports.empty());

    auto b = ramp16(60);
    stream.queue = {{&b, static_cast<int32_t>(b.size()) / 2}};
    // This fill reports the 100 frames of the previous one; its own 50 are reported by the next.
    EXPECT_EQ(src.run(50, &got), 50);
    EXPECT_EQ(got, frames(0, 49));
    EXPECT_EQ(stream.consumedReports, (std::vector<int32_t>{100}));
    EXPECT_EQ(src.run(10, &got), 10);
    EXPECT_EQ(stream.consumedReports, (std::vector<int32_t>{100, 50}));
    // The slot points to a local object and must be cleared before that object goes away.
    KERN_streams[3] = nullptr;
}

TEST_P(PcmSets, EightBitAndStereoForms)
{
    // 8-bit stereo frames (i, -i) through the one-shot source.
    std::vector<uint8_t> data;
    for (int i = 0; i < 10; ++i) {
        data.push_back(static_cast<uint8_t>(i));
        data.push_back(static_cast<uint8_t>(-i));
    }
    PcmSource src(GetParam(), KERN_GROUP_PCM8STEREO, KERN_MODE_ONESHOT, data.data(), 10);
    auto scratch = std::make_unique<SoundScratch>();
    // Calls the fill directly because run() reads mono frames only.
    EXPECT_EQ(src.fill(&src.state, 12, scratch->data()), 1);
    for (int i = 0; i < 12; ++i) {
        int32_t l, r;
        if (GetParam()) {
            float f[2];
            // A stereo frame is two floats here, already scaled to the 16-bit range: sample 3
            // arrives as 768. The integer set keeps 8-bit samples, so the other branch multiplies
            // by 256 to compare the same values.
            std::memcpy(f, static_cast<uint8_t*>(scratch->data()) + 8 * i, 8);
            l = static_cast<int32_t>(f[0]);
            r = static_cast<int32_t>(f[1]);
        } else {
            int8_t v[2];
            std::memcpy(v, static_cast<uint8_t*>(scratch->data()) + 2 * i, 2);
            l = v[0] * 256;
            r = v[1] * 256;
        }
        // Frames 10 and 11 lie past the end of the data and must be zero in both channels.
        EXPECT_EQ(l, i < 10 ? i * 256 : 0) << i;
        EXPECT_EQ(r, i < 10 ? -i * 256 : 0) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(BothSets, PcmSets, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "Float" : "Integer"; });

} // namespace
