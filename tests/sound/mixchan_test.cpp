// The mixer channels: level ramps across blocks, stops and source ends that
// report the voice, block sizes by output format, and the software reverb's
// delay lines and tail.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "raster/cpuclass.h"
#include "sound/mixer.h"

namespace {

// Slots in the order they were reported ended. A slot reported twice would stand here twice, so
// comparing the whole vector also catches a repeated report.
std::vector<int32_t> g_ended;

void ended(int32_t slot)
{
    g_ended.push_back(slot);
}

// Writes the low byte first whatever the host's byte order: 8192 (0x2000) becomes the bytes 00 20.
std::vector<uint8_t> pcm16(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> out;
    for (int16_t s : samples) {
        out.push_back(static_cast<uint8_t>(s));
        out.push_back(static_cast<uint8_t>(s >> 8));
    }
    return out;
}

// The result is interleaved, frame k at 2k (left) and 2k + 1 (right). The buffer holds two 16-bit
// samples per frame, so this fits the 0x808 setup only; a test that changes the output word has to
// bring its own buffer.
std::vector<int16_t> render(int32_t frames)
{
    std::vector<int16_t> out(2 * static_cast<size_t>(frames));
    MIX_render(out.data(), frames);
    return out;
}

// Each test picks the kernel set and sets the mixer up for 22050 Hz 16-bit stereo.
class MixChannelTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        // The choice of kernel set is made before the mixer is set up, and g_ended is emptied
        // because, as a global, it outlives the test before.
        RAST_mmx = GetParam() ? 1 : 0;
        g_ended.clear();
        MIX_setup(0x808, ended);
    }
    // Setting up again without a callback keeps later mixing from adding to g_ended.
    void TearDown() override { MIX_setup(0x808, nullptr); }
    // A level from an output sample of a constant 8192 source: the integer
    // set scales by level / 128, the floating-point set by level / 127.
    int32_t levelof(int16_t sample) const
    {
        // At level 127 the integer set turns 8192 into 8128, and 8128 * 128 / 8192 is 127 again;
        // the floating-point set leaves 8192, and 8192 * 127 / 8192 is 127 too. Rounding absorbs
        // the fraction lost when the output was cut to 16 bits.
        return static_cast<int32_t>(std::lround(sample * (RAST_mmx ? 128.0 : 127.0) / 8192.0));
    }
    // With a constant source the output changes with the level alone. The loop from frame 0 to 99
    // keeps these 100 frames sounding for as long as a test renders.
    std::vector<uint8_t> dc_ = pcm16(std::vector<int16_t>(100, 8192));
};

TEST_P(MixChannelTest, ARampFrom127To127InvertedTakes254FramesAcrossTwoBlocks)
{
    ASSERT_EQ(MIX_start(0, KERN_FMT_16MONO, 0, 1, dc_.data(), 100, 0, 99, 127, 127, 0x10000, 50, 0), 0);
    std::vector<int16_t> before = render(200);
    EXPECT_EQ(levelof(before[398]), 127);
    // The level moves one step per frame, so going from 127 to -127 takes 254 frames, passing
    // through 0 on the way.
    MIX_levels(0, -127, -127);
    std::vector<int16_t> first = render(200);  // one block of 200 frames
    std::vector<int16_t> second = render(256); // the next block
    std::vector<int16_t> all = first;
    all.insert(all.end(), second.begin(), second.end());
    for (int32_t k = 0; k < 456; ++k) {
        // Frame 0 already carries the first step: 126 at k = 0, -73 at k = 199, -127 at k = 253,
        // and level from there on.
        int32_t expected = k < 254 ? 127 - (k + 1) : -127;
        ASSERT_EQ(levelof(all[2 * static_cast<size_t>(k)]), expected) << k;
        ASSERT_EQ(all[2 * static_cast<size_t>(k)], all[2 * static_cast<size_t>(k) + 1]);
    }
    EXPECT_EQ(MIX_channels[0].left, -127);
    EXPECT_EQ(levelof(first[2 * 199]), -73);  // 200 steps in the first block
    EXPECT_EQ(levelof(second[2 * 53]), -127); // the last 54 in the second
}

TEST_P(MixChannelTest, AChannelStoppedWhileSilentEndsWithinTheCall)
{
    ASSERT_EQ(MIX_start(3, KERN_FMT_16MONO, 0, 1, dc_.data(), 100, 0, 99, 0, 0, 0x10000, 50, 0), 0);
    render(256);
    // At level 0 there is nothing to fade, so the channel is already inactive when the call
    // returns, with no further render.
    MIX_stop(3);
    EXPECT_EQ(g_ended, std::vector<int32_t>{3});
    EXPECT_FALSE(MIX_active(3));
    MIX_stop(3); // once only
    EXPECT_EQ(g_ended.size(), 1u);
}

TEST_P(MixChannelTest, AStopRampsOutIntoTheNextBlock)
{
    ASSERT_EQ(MIX_start(5, KERN_FMT_16MONO, 0, 1, dc_.data(), 100, 0, 99, 127, 127, 0x10000, 50, 0), 0);
    render(256);
    MIX_stop(5);
    // The report comes from MIX_stop itself, before the fade has been rendered; an ended voice can
    // therefore still be heard in the next block.
    EXPECT_EQ(g_ended, std::vector<int32_t>{5});
    std::vector<int16_t> out = render(256);
    // The fade takes 127 frames: 126 at k = 0, 0 at k = 126, and silence after that.
    for (int32_t k = 0; k < 256; ++k)
        ASSERT_EQ(levelof(out[2 * static_cast<size_t>(k)]), k < 127 ? 126 - k : 0) << k;
}

TEST_P(MixChannelTest, ASourceThatEndsReportsTheVoiceEnded)
{
    std::vector<uint8_t> shortSound = pcm16(std::vector<int16_t>(300, 8192));
    // The -1, -1 in place of loop points lets the source run out instead of repeating.
    ASSERT_EQ(MIX_start(2, KERN_FMT_16MONO, 0, 1, shortSound.data(), 300, -1, -1, 127, 127, 0x10000, 50, 0), 0);
    render(256);
    render(256); // the last 44 frames and silence
    EXPECT_TRUE(g_ended.empty());
    // The position counts frames rendered, not frames of source: it stands at 512 although the
    // sound has 300. The end is reported by the block after the one in which the source ran out.
    EXPECT_EQ(MIX_position(2), 512);
    render(256);
    EXPECT_EQ(g_ended, std::vector<int32_t>{2});
    EXPECT_FALSE(MIX_active(2));
    EXPECT_EQ(MIX_position(2), -1);
}

TEST_P(MixChannelTest, StartsWithoutASourceRoutineAreRefused)
{
    // The third argument, the format and the fourth argument are each spoilt in turn and give -15;
    // slot 16 gives -8. A refused start must leave the channel inactive.
    EXPECT_EQ(MIX_start(0, KERN_FMT_16MONO, 9, 1, dc_.data(), 100, 0, 50, 127, 127, 0x10000, 50, 0), -15);
    EXPECT_EQ(MIX_start(0, 3, 0, 1, dc_.data(), 100, 0, 50, 127, 127, 0x10000, 50, 0), -15);
    EXPECT_EQ(MIX_start(0, KERN_FMT_16MONO, 0, 7, dc_.data(), 100, 0, 50, 127, 127, 0x10000, 50, 0), -15);
    EXPECT_EQ(MIX_start(16, KERN_FMT_16MONO, 0, 1, dc_.data(), 100, 0, 50, 127, 127, 0x10000, 50, 0), -8);
    EXPECT_FALSE(MIX_active(0));
}

TEST_P(MixChannelTest, BlocksFollowTheOutputFormat)
{
    struct Case {
        uint32_t word;
        int32_t bytesPerFrame;
        uint8_t silence;
    };
    const Case cases[] = {{0x808, 4, 0}, {0x802, 2, 0x80}, {0x804, 2, 0}, {0x801, 1, 0x80}};
    for (const Case& c : cases) {
        MIX_setup(c.word, ended);
        EXPECT_EQ(MIX_tables.outputBytes, 256 * c.bytesPerFrame);
        // The 16 extra bytes of 0x5A show a write past the end. 300 frames are more than one
        // 256-frame block, so the output is also checked across a block boundary, at the frame
        // size of each format.
        std::vector<uint8_t> out(300 * static_cast<size_t>(c.bytesPerFrame) + 16, 0x5A);
        MIX_render(out.data(), 300);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], i < 300 * static_cast<size_t>(c.bytesPerFrame) ? c.silence : 0x5A) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(BothKernelSets, MixChannelTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "integer" : "float"; });

bool isprime(int32_t n)
{
    if (n < 2) return false;
    for (int32_t d = 2; d * d <= n; ++d)
        if (n % d == 0) return false;
    return true;
}

TEST(MixReverb, DelayLinesArePrimesLaidEndToEnd)
{
    struct Case {
        int32_t rate;
        int32_t lengths[4];
    };
    // The smallest primes not below trunc(rate * 0.1 * 0.7^k).
    const Case cases[] = {
        {11025, {1103, 773, 541, 379}}, {22050, {2207, 1543, 1087, 757}}, {44100, {4421, 3089, 2161, 1523}}};
    for (const Case& c : cases) {
        MIX_reverbdelays(c.rate);
        // The factors 0.1 * 0.7^k times 10000, kept as integers so that the truncation is exact:
        // 22050 * 700 / 10000 is 1543.5, cut to 1543, which is itself prime and so is the length.
        const int64_t scaled[4] = {c.rate * 1000LL, c.rate * 700LL, c.rate * 490LL, c.rate * 343LL}; // / 10000
        int32_t start = 0;
        for (int32_t k = 0; k < 4; ++k) {
            int32_t at, length;
            MIX_reverbline(k, &at, &length);
            int32_t floor = static_cast<int32_t>(scaled[k] / 10000);
            int32_t prime = floor;
            while (!isprime(prime))
                prime++;
            EXPECT_EQ(length, prime) << c.rate << " line " << k;
            EXPECT_EQ(length, c.lengths[k]);
            // Each line begins where the one before it ended: at 22050 Hz the starts are 0, 2207,
            // 3750 and 4837, and the total of 5594 must fit the shared buffer.
            EXPECT_EQ(at, start);
            start += length;
        }
        EXPECT_LE(start, MIX_REVERBFLOATS);
    }
    // The search includes its argument, so 2 gives 2, while 24 passes over 25 to 28 and gives 29.
    EXPECT_EQ(MIX_nextprime(0), 2);
    EXPECT_EQ(MIX_nextprime(2), 2);
    EXPECT_EQ(MIX_nextprime(24), 29);
}

class MixReverbTail : public ::testing::TestWithParam<int> {};

TEST_P(MixReverbTail, AfterTheLastSendTheReverbRunsItsTailThenRests)
{
    RAST_mmx = GetParam() ? 1 : 0;
    MIX_setup(0x808, nullptr);
    MIX_reverbdelays(22050);
    MIX_reverbinstall(true);
    EXPECT_EQ(MIX_reverbidle(), MIX_REVERBIDLE); // nothing sent yet: at rest
    std::vector<int16_t> burst(300);
    for (size_t i = 0; i < burst.size(); ++i)
        burst[i] = static_cast<int16_t>(i % 2 ? 12000 : -12000);
    std::vector<uint8_t> data = pcm16(burst);
    ASSERT_EQ(MIX_start(0, KERN_FMT_16MONO, 0, 1, data.data(), 300, -1, -1, 127, 127, 0x10000, 50, 127), 0);
    EXPECT_EQ(MIX_channels[0].reverbLevel, 126); // 127 * 127 >> 7

    // The channel sends in the blocks it mixes (the second one partly
    // silence); the block after that ends it.
    uint32_t lastSend = 0;
    uint32_t processedFromLastSend = 0;
    std::vector<double> energy;
    for (uint32_t b = 0; b < 700; ++b) {
        uint32_t before = MIX_reverbblocks();
        std::vector<int16_t> out = render(256);
        // An idle count of 1 after a render marks a block that received a send. The counter
        // restarts before this block's own work is added, so the sum includes it.
        if (MIX_reverbidle() == 1) {
            lastSend = b;
            processedFromLastSend = 0;
        }
        processedFromLastSend += MIX_reverbblocks() - before;
        double e = 0;
        for (int16_t s : out)
            e += std::abs(s);
        energy.push_back(e);
    }
    EXPECT_EQ(lastSend, 1u);
    EXPECT_FALSE(MIX_active(0));
    // The last send falls in block 1, as 300 frames fill block 0 and 44 frames of the next. With
    // 498 more blocks the tail runs out well before block 600, where the check for silence begins.
    EXPECT_EQ(processedFromLastSend, 499u); // the send's own block and 498 more
    EXPECT_EQ(MIX_reverbidle(), MIX_REVERBIDLE);
    EXPECT_GT(energy[3], 0); // the tail sounds after the channel has ended
    for (size_t b = 600; b < energy.size(); ++b)
        ASSERT_EQ(energy[b], 0) << b;

    // Taking the reverb away stops it at once.
    MIX_reverbinstall(false);
    EXPECT_FALSE(MIX_reverbinstalled());
    MIX_setup(0x808, nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothKernelSets, MixReverbTail, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "integer" : "float"; });

} // namespace
