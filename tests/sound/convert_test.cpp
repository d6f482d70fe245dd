// Converters, output stages, clears and the kernel-table selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "host/cpu.h"
#include "raster/cpuclass.h"
#include "sound/convert.h"
#include "sound/kernels.h"
#include "support/sound_fixtures.h"

namespace {

// Feeds small hand-made buffers to the sample converters, output stages and clears, and checks
// which functions the kernel table picks. Integer mix buffers are at half scale and float ones at
// full scale, which is why the integer stages double each sample or add the two channels. Expected
// values sit at clamping limits and rounding ties, and odd counts reach the leftover frames after
// a kernel's main groups. In the table tests a set must be installed before an output is selected,
// since the selection takes its function from the installed set.
TEST(SoundConvert, EightBitTableAndConverters)
{
    // The table is filled at run time, so this call must come before any lookup.
    KERN_builds8table();
    // The index is the raw byte and the entry its signed value times 256: 0x80 is -128 and gives
    // -32768, 0x7F gives 127 * 256 = 32512.
    EXPECT_EQ(KERN_s8table[0x80], -32768.0f);
    EXPECT_EQ(KERN_s8table[0x7F], 32512.0f);
    EXPECT_EQ(KERN_s8table[0xFF], -256.0f);
    EXPECT_EQ(KERN_s8table[0], 0.0f);

    // Counts that are not multiples of the converters' groups.
    uint8_t s8[5] = {0x80, 0x7F, 0x01, 0xFF, 0x00};
    float f[5];
    KERN_s8tofloat(5, s8, f);
    EXPECT_EQ(std::vector<float>(f, f + 5), (std::vector<float>{-32768, 32512, 256, -256, 0}));

    // Samples are stored low byte first: 0x00, 0x80 is -32768 and 0x34, 0x12 is 0x1234.
    uint8_t s16[2 * 9] = {0x00, 0x80, 0xFF, 0x7F, 0xFF, 0xFF, 0x01, 0x00, 0x34,
                          0x12, 0x00, 0x00, 0x02, 0x00, 0xFE, 0xFF, 0x10, 0x00};
    float g[9];
    KERN_s16tofloat(9, s16, g);
    EXPECT_EQ(std::vector<float>(g, g + 9), (std::vector<float>{-32768, 32767, -1, 1, 0x1234, 0, 2, -2, 16}));

    float stereo[6] = {1, 2, -3, 4, 0.5f, 0.25f};
    float mono[3];
    KERN_stereotomono(3, stereo, mono);
    // The channels are added, not averaged: 1 + 2 = 3 and -3 + 4 = 1.
    EXPECT_EQ(std::vector<float>(mono, mono + 3), (std::vector<float>{3, 1, 0.75f}));
}

struct IntStageCase {
    KernelOutputStage stage;
    int16_t left, right;
    int32_t expectLeft;  // output sample (or byte) for the frame
    int32_t expectRight; // -1000 for mono stages
};

TEST(SoundConvert, IntegerOutputStages)
{
    // Mono stages add the two half-scale channels: 20000 + 20000 = 40000 clamps to 32767. Stereo
    // stages double each one: 100 gives 200. The 8-bit results shift right by 8 and add 128, and
    // the shift floors, so -1 becomes -2, then -1, then 127.
    const IntStageCase cases[] = {
        {KERN_output8monoint, 20000, 20000, 255, -1000},
        {KERN_output8monoint, -20000, -20000, 0, -1000},
        {KERN_output8monoint, 0, 0, 128, -1000},
        {KERN_output8monoint, 100, 200, (300 >> 8) + 128, -1000},
        {KERN_output16monoint, 20000, 20000, 32767, -1000},
        {KERN_output16monoint, -20000, -20000, -32768, -1000},
        {KERN_output16monoint, 100, -300, -200, -1000},
        {KERN_output16stereoint, 20000, -16384, 32767, -32768},
        {KERN_output16stereoint, 100, -1, 200, -2},
        {KERN_output8stereoint, 20000, -20000, 255, 0},
        {KERN_output8stereoint, -1, 64, 127, 128},
    };
    for (const auto& c : cases) {
        // All 16 frames are alike, so reading any one of them would do; the last is taken to show
        // that the stage got that far.
        int16_t mix[2 * 16];
        for (int i = 0; i < 16; ++i) {
            mix[2 * i] = c.left;
            mix[2 * i + 1] = c.right;
        }
        // 64 bytes hold the largest output, 16 frames of two 16-bit samples.
        uint8_t out[64] = {};
        c.stage(16, mix, out);
        // Mono stages leave r at the -1000 that their rows expect.
        int32_t l, r = -1000;
        if (c.stage == KERN_output8monoint) {
            l = out[15];
        } else if (c.stage == KERN_output16monoint) {
            int16_t v;
            std::memcpy(&v, out + 30, 2);
            l = v;
        } else if (c.stage == KERN_output8stereoint) {
            l = out[30];
            r = out[31];
        } else {
            int16_t v[2];
            // Frame 15 starts at byte 15 * 4 = 60; memcpy reads the samples without assuming
            // alignment.
            std::memcpy(v, out + 60, 4);
            l = v[0];
            r = v[1];
        }
        EXPECT_EQ(l, c.expectLeft) << c.left << "," << c.right;
        EXPECT_EQ(r, c.expectRight) << c.left << "," << c.right;
    }
}

TEST(SoundConvert, IntegerStereoStagesTakeAnyCount)
{
    // 21 frames: one step of 16 from the end and 5 single frames.
    int16_t mix[2 * 21];
    // The ramp climbs from -14000 to 14700, so every sample has its own value and a swapped or
    // skipped frame shows up.
    for (int i = 0; i < 42; ++i)
        mix[i] = static_cast<int16_t>(i * 700 - 14000);
    int16_t out16[42];
    uint8_t out8[42];
    KERN_output16stereoint(21, mix, out16);
    KERN_output8stereoint(21, mix, out8);
    for (int i = 0; i < 42; ++i) {
        int32_t v = 2 * mix[i];
        v = v > 32767 ? 32767 : v < -32768 ? -32768 : v;
        EXPECT_EQ(out16[i], v) << i;
        // The shift rounds down for negative values too: -28000 >> 8 is -110, which gives 18.
        EXPECT_EQ(out8[i], (v >> 8) + 128) << i;
    }
}

TEST(SoundConvert, FloatOutputStagesRoundTiesToEvenAndClamp)
{
    struct Case {
        KernelOutputStage stage;
        float left, right;
        int32_t expect; // first output value
    };
    // The 16-bit mono stage averages its channels, so 1.5 and 1.5 stay a tie and go to 2. Ties at
    // the limits must clamp after rounding: 32767.5 gives 32767. The 8-bit stereo stage floors
    // instead, so -1 gives 127, while the 8-bit mono stage divides the sum by 512 and rounds.
    const Case cases[] = {
        {KERN_output16monofloat, 1.5f, 1.5f, 2},        {KERN_output16monofloat, 0.5f, 0.5f, 0},
        {KERN_output16monofloat, 2.5f, 2.5f, 2},        {KERN_output16monofloat, -1.5f, -1.5f, -2},
        {KERN_output16monofloat, 40000, 40000, 32767},  {KERN_output16monofloat, -40000, -40000, -32768},
        {KERN_output16stereofloat, 2.5f, 0, 2},         {KERN_output16stereofloat, 3.5f, 0, 4},
        {KERN_output16stereofloat, 32767.5f, 0, 32767}, {KERN_output16stereofloat, -32768.5f, 0, -32768},
        {KERN_output8stereofloat, -1, 0, 127},          {KERN_output8stereofloat, 40000, 0, 255},
        {KERN_output8stereofloat, -40000, 0, 0},        {KERN_output8stereofloat, 256, 0, 129},
        {KERN_output8monofloat, 256, 0, 128}, // 256 / 512 = 0.5 goes to the even 0
        {KERN_output8monofloat, 768, 0, 130}, // 1.5 goes to 2
        {KERN_output8monofloat, 32767, 32767, 255},     {KERN_output8monofloat, -40000, -40000, 0},
        {KERN_output8monofloat, -512, 0, 127},
    };
    for (const auto& c : cases) {
        // Two frames go in, but only the first one's first output value is compared; the second is
        // silence.
        float mix[4] = {c.left, c.right, 0, 0};
        uint8_t out[8] = {};
        c.stage(2, mix, out);
        int32_t got;
        if (c.stage == KERN_output8monofloat || c.stage == KERN_output8stereofloat) {
            got = out[0];
        } else {
            int16_t v;
            std::memcpy(&v, out, 2);
            got = v;
        }
        EXPECT_EQ(got, c.expect) << c.left << "," << c.right;
    }
    // Not a number is silence, not a crash.
    float bad[2] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    // Infinity clamps like any sample that is too loud, while a NaN has to be caught apart from
    // the clamp because it compares false with every limit.
    int16_t out[2];
    KERN_output16stereofloat(1, bad, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 32767);
}

TEST(SoundConvert, ClearsZeroExactlyTheWords)
{
    // 37 words are cleared and three more stand guard behind them. An odd count also catches a
    // clear that works only in pairs or larger groups.
    uint32_t words[40];
    for (auto clear : {KERN_clearint, KERN_clearfloat}) {
        // Refilled for each clear, or the second one would find the zeros left by the first.
        std::fill(std::begin(words), std::end(words), 0xDEADBEEF);
        clear(words, 37);
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(words[i], i < 37 ? 0u : 0xDEADBEEF) << i;
    }
}

TEST(SoundTables, OutputSelectionAndBlockBytes)
{
    auto t = std::make_unique<MixKernelTables>();
    for (int set = 0; set < 2; ++set) {
        KERN_installset(t.get(), set);
        EXPECT_EQ(t->floatKernels, set);
        struct Case {
            uint32_t word;
            int index;
            uint16_t bytes;
        };
        // When several format bits are set, 8 wins over 1, 2 over 4 and 4 over 1; a bit outside
        // these four, as in 0x108, is ignored. The byte counts are 256 frames times the frame
        // size, so 16-bit stereo needs 256 * 4 = 1024.
        const Case cases[] = {{8, 3, 1024},     {2, 1, 512},     {4, 2, 512},     {1, 0, 256},
                              {8 | 1, 3, 1024}, {2 | 4, 1, 512}, {4 | 1, 2, 512}, {0x108, 3, 1024}};
        for (const auto& c : cases) {
            KERN_selectoutput(t.get(), c.word);
            EXPECT_EQ(t->selectedOutput, t->outputStage[c.index]) << c.word;
            EXPECT_EQ(t->outputBytes, c.bytes) << c.word;
        }
    }
    // The loop above compares the table with itself, so a few entries are also checked against the
    // functions they must hold.
    KERN_installset(t.get(), 0);
    EXPECT_EQ(t->outputStage[3], KERN_output16stereoint);
    EXPECT_EQ(t->clearMix, KERN_clearint);
    KERN_installset(t.get(), 1);
    EXPECT_EQ(t->outputStage[0], KERN_output8monofloat);
    EXPECT_EQ(t->clearMix, KERN_clearfloat);
    // The codec has no looped form: entry 25 is empty in both sets.
    EXPECT_EQ(t->sourceSetup[25], nullptr);
    // Set 1 is still installed here. The comparison works both ways: entry 25 must be empty and
    // each other entry must be filled.
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(t->sourceSetup[i] == nullptr, i == 25) << i;
}

TEST(SoundTables, MmxAlwaysGetsTheIntegerSet)
{
    auto t = std::make_unique<MixKernelTables>();
    struct Case {
        uint32_t family;
        bool mmx;
        int floatKernels;
    };
    // Each MMX setting is tried with families 5 and 6 to show that the family does not change the
    // choice.
    for (Case c : {Case{5, true, 0}, Case{6, true, 0}, Case{5, false, 1}, Case{6, false, 1}}) {
        HostCpuInfo info{};
        info.family = c.family;
        info.mmx = c.mmx;
        info.has_id = true;
        // The order matters: the CPU description is replaced first, then classified, and only then
        // does the install choose a set from it.
        HOST_setcpuinfo(&info);
        CPU_soundclass();
        KERN_installbymmx(t.get());
        EXPECT_EQ(t->floatKernels, c.floatKernels) << c.family << " " << c.mmx;
        EXPECT_EQ(t->clearMix, c.floatKernels ? KERN_clearfloat : KERN_clearint);
    }
    // Ends the override of the CPU description after the last row.
    HOST_setcpuinfo(nullptr);
}

TEST(SoundTables, SourceGroupAndMode)
{
    struct Case {
        int32_t format, compression, group;
    };
    // Bit 4 wins over 8, 8 over 1 and 1 over 2; no format bit gives -1. Compression counts only
    // where the format has a group for it: format 8 with 7 is group 5, but with 9 it falls back to
    // the plain group 3.
    const Case cases[] = {
        {1, 0, 0}, {1, 7, 0}, {2, 9, 1},     {4, 0, 2},     {4, 7, 4},     {4, 9, 6},  {8, 0, 3},
        {8, 7, 5}, {8, 9, 3}, {4 | 8, 7, 4}, {1 | 2, 0, 0}, {8 | 1, 0, 3}, {0, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KERN_sourcegroup(c.format, c.compression), c.group) << c.format << "/" << c.compression;
    // With a first argument of 1 the second decides: 0 and -1 mean no loop, 5 means looped. With 2
    // or 0 the mode is fed or streamed even though the second is positive.
    EXPECT_EQ(KERN_sourcemode(1, 0), KERN_MODE_ONESHOT);
    EXPECT_EQ(KERN_sourcemode(1, -1), KERN_MODE_ONESHOT);
    EXPECT_EQ(KERN_sourcemode(1, 5), KERN_MODE_LOOPED);
    EXPECT_EQ(KERN_sourcemode(2, 5), KERN_MODE_FED);
    EXPECT_EQ(KERN_sourcemode(0, 5), KERN_MODE_STREAMED);
    // The quality classes part between 25 and 26, so both sides of the border are checked.
    EXPECT_EQ(KERN_qualityclass(25), 0);
    EXPECT_EQ(KERN_qualityclass(26), 1);
}

// The stages of both sets on the same mix (the float buffer at full scale):
// equal, but for the 8-bit mono stage, which floors in the integer set and
// rounds in the float set.
TEST(SoundConvert, IntegerAndFloatStagesAgree)
{
    support::SoundNoise noise(4);
    int16_t mixI[2 * 64];
    float mixF[2 * 64];
    for (int i = 0; i < 128; ++i) {
        // Values up to 20000 double to 40000, beyond the 16-bit range, so the clamps of both sets
        // take part in the comparison.
        mixI[i] = static_cast<int16_t>(noise.range(-20000, 20000));
        // The float buffer is at full scale, so it holds twice the integer sample.
        mixF[i] = 2.0f * mixI[i];
    }
    const KernelOutputStage ints[4] = {KERN_output8monoint, KERN_output8stereoint, KERN_output16monoint,
                                       KERN_output16stereoint};
    const KernelOutputStage floats[4] = {KERN_output8monofloat, KERN_output8stereofloat, KERN_output16monofloat,
                                         KERN_output16stereofloat};
    for (int s = 0; s < 4; ++s) {
        int16_t a[128], b[128];
        int16_t copyI[128];
        float copyF[128];
        // Stages take a writable mix pointer, so each gets its own copy and all of them start from
        // the same input.
        std::memcpy(copyI, mixI, sizeof copyI);
        std::memcpy(copyF, mixF, sizeof copyF);
        ints[s](64, copyI, a);
        floats[s](64, copyF, b);
        bool eight = s < 2;
        // The odd entries of both lists are the stereo stages, with two output samples per frame;
        // the even ones are mono.
        int samples = (s % 2 ? 128 : 64);
        for (int i = 0; i < samples; ++i) {
            // The 8-bit stages pack their output as bytes into the same arrays, so these are read
            // back through a byte pointer.
            int32_t x = eight ? reinterpret_cast<uint8_t*>(a)[i] : a[i];
            int32_t y = eight ? reinterpret_cast<uint8_t*>(b)[i] : b[i];
            // Just the 8-bit mono pair may differ, by one: for a channel sum of 400 the integer
            // stage floors 400 / 256 to 1, while the float stage rounds 800 / 512 = 1.56 to 2. In
            // the 16-bit stages the doubled values are whole numbers, so no rounding can part
            // them.
            EXPECT_NEAR(x, y, s == 0 ? 1 : 0) << s << " " << i;
        }
    }
}

} // namespace
