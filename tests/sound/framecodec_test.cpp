// The predictive frame codec: bit reader, header, excitation codes, the
// reflection-to-predictor conversion, the synthesis filter and the sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/log.h"
#include "sound/kernels.h"
#include "support/sound_fixtures.h"

namespace {

using support::SoundBitWriter;

TEST(SoundFrameCodec, BitReaderTakesLowBitsFirst)
{
    const uint8_t data[] = {0xB5, 0x3C, 0xFF};
    BitReader r;
    KERN_bitstart(&r, data, data + 3);
    EXPECT_EQ(KERN_readbits(&r, 1), 1u);
    EXPECT_EQ(KERN_readbits(&r, 3), 0b010u);
    EXPECT_GE(r.count, 8u);
    EXPECT_EQ(KERN_readbits(&r, 8), 0xCBu); // 1011 from 0xB5, then 1100 from 0x3C
    EXPECT_EQ(KERN_readbits(&r, 4), 0x3u);
    EXPECT_EQ(KERN_readbits(&r, 8), 0xFFu);
    EXPECT_EQ(KERN_readbits(&r, 8), 0u); // past the end: zeros
    EXPECT_EQ(KERN_readbits(&r, 8), 0u);
}

TEST(SoundFrameCodec, HeaderSetsThresholdAndGains)
{
    struct Case {
        int reduced, t, g, m;
    };
    for (Case c : {Case{0, 0, 0, 0}, Case{1, 5, 3, 20}, Case{0, 15, 15, 63}}) {
        SoundBitWriter w;
        support::sound_frameheader(w, c.reduced, c.t, c.g, c.m);
        std::vector<uint8_t> bytes = w.finish();
        auto st = std::make_unique<FrameDecoderState>();
        std::memset(st.get(), 0x7F, sizeof *st);
        KERN_framestart(bytes.data(), st.get());
        EXPECT_EQ(st->reducedBandwidth, c.reduced);
        EXPECT_EQ(st->threshold, static_cast<uint32_t>(32 - c.t));
        double gain = (c.g + 1) * 8.0;
        for (int i = 0; i < 64; ++i) {
            EXPECT_NEAR(st->gains[i], gain, gain * 1e-5) << i;
            gain *= 1.04 + c.m * 0.001;
        }
        for (int k = 0; k < FRAME_ORDER; ++k) {
            EXPECT_EQ(st->refl[k], 0.0f);
            EXPECT_EQ(st->synth[k], 0.0f);
        }
        for (int i = 0; i < FRAME_HISTORY; ++i)
            ASSERT_EQ(st->excitation[i], 0.0f);
    }
}

TEST(SoundFrameCodec, ReflectionTable)
{
    EXPECT_EQ(KERN_reflectiontable[0], 0.0f);
    EXPECT_EQ(KERN_reflectiontable[32], 0.0f);
    EXPECT_EQ(KERN_reflectiontable[33], 0.051587f);
    EXPECT_EQ(KERN_reflectiontable[46], 0.698611f);
    EXPECT_EQ(KERN_reflectiontable[63], 0.996776f);
    for (int k = 1; k < 32; ++k)
        EXPECT_EQ(KERN_reflectiontable[k], -KERN_reflectiontable[64 - k]) << k;
    for (int k = 33; k < 64; ++k)
        EXPECT_GT(KERN_reflectiontable[k], KERN_reflectiontable[k - 1]) << k;
}

// Reads one code word of the prefix code bit by bit, following the code table
// as written, from the bits of index (first bit read = bit 0).
ExcitationEntry walk(int model, uint32_t index)
{
    int pos = 0;
    auto bit = [&]() { return (index >> pos++) & 1; };
    auto sign = [&](int magnitude) { return static_cast<int8_t>(bit() ? magnitude : -magnitude); };
    if (bit() == 0) {
        if (bit() == 0) return {0, 2, EXC_VALUE, 0};
        if (model == 0) return {0, 2, EXC_VALUE, -1};
        int8_t v = sign(1);
        return {0, 3, EXC_VALUE, v};
    }
    if (model == 0 && bit() == 0) return {0, 2, EXC_VALUE, 1};
    int ones = model == 0 ? 2 : 1; // ones read so far
    while (ones < 8 - model && bit() == 1)
        ++ones;
    if (ones == 8 - model) return {0, static_cast<uint8_t>(pos), EXC_ZERORUN, 0};
    int k = ones + model; // value magnitude
    if (k == 7) return {1, static_cast<uint8_t>(pos), EXC_LARGE, 0};
    int8_t v = sign(k);
    return {1, static_cast<uint8_t>(pos), EXC_VALUE, v};
}

TEST(SoundFrameCodec, LookupTablesFollowTheCodeTable)
{
    for (int model = 0; model < 2; ++model) {
        const ExcitationEntry* table = KERN_excitationtable(model);
        for (uint32_t index = 0; index < 256; ++index) {
            ExcitationEntry want = walk(model, index);
            EXPECT_EQ(table[index].length, want.length) << model << " " << index;
            EXPECT_EQ(table[index].kind, want.kind) << model << " " << index;
            EXPECT_EQ(table[index].value, want.value) << model << " " << index;
            EXPECT_EQ(table[index].nextModel, want.nextModel) << model << " " << index;
        }
    }
    // A few entries by hand.
    EXPECT_EQ(KERN_excitationtable(0)[0xFF].kind, EXC_ZERORUN);
    EXPECT_EQ(KERN_excitationtable(0)[0x7F].kind, EXC_LARGE);
    EXPECT_EQ(KERN_excitationtable(1)[0x7F].kind, EXC_ZERORUN);
    EXPECT_EQ(KERN_excitationtable(1)[0x3F].kind, EXC_LARGE);
    EXPECT_EQ(KERN_excitationtable(0)[0b1011].value, 2); // 1, 1, 0, sign 1
    EXPECT_EQ(KERN_excitationtable(1)[0b101].value, 2);  // 1, 0, sign 1
}

std::vector<float> excite(const std::vector<uint8_t>& bytes, int count, int stride, int prefix, BitReader* r)
{
    KERN_bitstart(r, bytes.data(), bytes.data() + bytes.size());
    std::vector<float> e(static_cast<size_t>(count * stride), -99.0f);
    KERN_excitation(r, e.data(), count, stride, prefix);
    return e;
}

TEST(SoundFrameCodec, ExcitationCodes)
{
    BitReader r;
    SoundBitWriter simple;
    simple.bits({0, 1, 0, 1, 1});
    EXPECT_EQ(excite(simple.finish(), 3, 1, 0, &r), (std::vector<float>{0, -2, 2}));

    // Model changes: -1 (stays 0), +3 (to 1), -1 in model 1 (back to 0), a
    // large value 7 + 2 with sign +, a large value in model 1 (7 + 0, sign -),
    // then +2 in model 1.
    SoundBitWriter w;
    w.bits({0, 1});
    w.bits({1, 1, 1, 0, 1});
    w.bits({0, 1, 0});
    w.bits({1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1});
    w.bits({1, 1, 1, 1, 1, 1, 0, 0, 0});
    w.bits({1, 0, 1});
    EXPECT_EQ(excite(w.finish(), 6, 1, 1, &r), (std::vector<float>{-1, 3, -1, 9, -7, 2}));

    // A zero run r = 63 at position 100 fills the 8 positions left, not 70.
    SoundBitWriter z;
    for (int i = 0; i < 100; ++i)
        z.bits({1, 0}); // +1 in model 0
    z.bits({1, 1, 1, 1, 1, 1, 1, 1});
    z.put(63, 6);
    z.put(0xA5, 8); // what follows the subframe
    std::vector<uint8_t> zbytes = z.finish();
    std::vector<float> e = excite(zbytes, FRAME_SUBFRAME, 1, 1, &r);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(e[i], 1.0f) << i;
    for (int i = 100; i < 108; ++i)
        EXPECT_EQ(e[i], 0.0f) << i;
    EXPECT_EQ(KERN_readbits(&r, 8), 0xA5u);

    // At stride 2 the values land on every other position.
    SoundBitWriter s2;
    s2.bits({1, 1, 0, 1, 0});
    EXPECT_EQ(excite(s2.finish(), 3, 2, 0, &r), (std::vector<float>{2, -99, 0, -99, -2, -99}));
}

TEST(SoundFrameCodec, LargeValueStopsAtTheEndOfTheData)
{
    // Seven ones and a zero open a large value; the ones after it run to the
    // end of the data, past which the reader gives zeros.
    const uint8_t data[] = {0x7F, 0xFF, 0xFF, 0xFF};
    BitReader r;
    KERN_bitstart(&r, data, data + sizeof data);
    float e[1] = {};
    KERN_excitation(&r, e, 1, 1, 1);
    EXPECT_EQ(e[0], -(7.0f + 24.0f));
}

TEST(SoundFrameCodec, HalfRateInterpolation)
{
    for (int o = 0; o < 2; ++o) {
        float padded[118] = {};
        float* e = padded + 5;
        for (int k = o; k < FRAME_SUBFRAME; k += 2)
            e[k] = static_cast<float>(k % 7) * 100 - 300;
        std::vector<float> known(e - 5, e + 113);
        KERN_frameinterpolate(e, o);
        for (int k = 0; k < FRAME_SUBFRAME; ++k) {
            auto at = [&](int i) { return known[static_cast<size_t>(i + 5)]; };
            float want = k % 2 == o ? at(k)
                                    : 0.59738597f * (at(k - 1) + at(k + 1)) - 0.11459156f * (at(k - 3) + at(k + 3)) +
                                          0.01803268f * (at(k - 5) + at(k + 5));
            EXPECT_FLOAT_EQ(e[k], want) << o << " " << k;
        }
    }
}

// Reflection coefficients as speech has them: the first two anywhere in the
// table, the others within 0.8.
void speechlike(support::SoundNoise& noise, float* r)
{
    for (int i = 0; i < 12; ++i) {
        do
            r[i] = KERN_reflectiontable[noise.range(1, 63)];
        while (i >= 2 && std::abs(r[i]) > 0.8f);
    }
}

// Step-down recursion: predictor polynomial back to reflection coefficients.
std::vector<double> stepdown(const double* a)
{
    std::vector<double> c(13);
    c[0] = 1;
    for (int i = 0; i < 12; ++i)
        c[i + 1] = -a[i];
    std::vector<double> k(12);
    for (int m = 12; m >= 1; --m) {
        k[m - 1] = c[m];
        std::vector<double> next(c);
        for (int i = 1; i < m; ++i)
            next[i] = (c[i] - k[m - 1] * c[m - i]) / (1 - k[m - 1] * k[m - 1]);
        c = next;
    }
    return k;
}

TEST(SoundFrameCodec, ReflectionToPredictorIsStableAndConvertsBack)
{
    support::SoundNoise noise(3);
    for (int trial = 0; trial < 200; ++trial) {
        float r[12];
        double a[12];
        speechlike(noise, r);
        KERN_reflectiontopredictor(r, a);
        std::vector<double> back = stepdown(a);
        for (int i = 0; i < 12; ++i) {
            EXPECT_NEAR(back[i], r[i], 1e-6) << trial << " " << i;
            EXPECT_LT(std::abs(back[i]), 1.0); // all poles inside the unit circle (Schur-Cohn)
        }
    }
    // All zero: no prediction at all.
    float zero[12] = {};
    double a[12];
    KERN_reflectiontopredictor(zero, a);
    for (double v : a)
        EXPECT_EQ(v, 0.0);
}

TEST(SoundFrameCodec, SynthesisIsTheDirectFormFilter)
{
    support::SoundNoise noise(17);
    auto st = std::make_unique<FrameDecoderState>();
    std::memset(st.get(), 0, sizeof *st);
    speechlike(noise, st->refl);
    for (float& v : st->synth)
        v = static_cast<float>(noise.range(-3000, 3000));
    float* frame = st->excitation + FRAME_HISTORY;
    for (int n = 0; n < FRAME_SAMPLES; ++n)
        frame[n] = static_cast<float>(noise.range(-2000, 2000));
    std::vector<double> x(frame, frame + FRAME_SAMPLES);
    std::vector<double> y(st->synth, st->synth + 12); // newest first
    double a[12];
    KERN_reflectiontopredictor(st->refl, a);

    KERN_framesynth(st.get(), 0, 100, 0);
    KERN_framesynth(st.get(), 100, FRAME_SAMPLES - 100, 0);

    std::vector<double> ref;
    for (int n = 0; n < FRAME_SAMPLES; ++n) {
        double v = x[static_cast<size_t>(n)];
        for (int k = 0; k < 12; ++k)
            v += a[k] * y[static_cast<size_t>(k)];
        y.insert(y.begin(), v);
        y.pop_back();
        ref.push_back(v);
    }
    for (int n = 0; n < FRAME_SAMPLES; ++n)
        ASSERT_NEAR(frame[n], ref[static_cast<size_t>(n)], 1e-3 * (1 + std::abs(ref[static_cast<size_t>(n)]))) << n;
    for (int k = 0; k < 12; ++k)
        EXPECT_FLOAT_EQ(st->synth[k], frame[FRAME_SAMPLES - 1 - k]);
}

// One frame: coefficient indexes (4 of 6 bits, 8 of 5 bits), and per
// subframe p, pitch gain, fixed gain and 108 values in the simple code.
struct FrameSpec {
    int index[12];
    int p[4], pitchGain[4], fixedGain[4];
    std::vector<int> values[4]; // -2, 0 or 2
};

void writeframe(SoundBitWriter& w, const FrameSpec& f)
{
    for (int k = 0; k < 12; ++k)
        w.put(static_cast<uint32_t>(f.index[k]), k < 4 ? 6 : 5);
    for (int s = 0; s < 4; ++s) {
        w.put(static_cast<uint32_t>(f.p[s]), 8);
        w.put(static_cast<uint32_t>(f.pitchGain[s]), 4);
        w.put(static_cast<uint32_t>(f.fixedGain[s]), 6);
        for (int v : f.values[s]) {
            if (v == 0)
                w.bits({0});
            else
                w.bits({1, v > 0 ? 1 : 0});
        }
    }
}

FrameSpec randomframe(support::SoundNoise& noise, bool passThrough)
{
    FrameSpec f{};
    // Speech-like coefficients: the first two anywhere, the others within 0.8.
    for (int k = 0; k < 12; ++k)
        f.index[k] = passThrough ? (k < 4 ? 32 : 16)
                     : k < 2     ? noise.range(1, 63)
                     : k < 4     ? noise.range(15, 49)
                                 : noise.range(0, 31);
    for (int s = 0; s < 4; ++s) {
        f.p[s] = noise.range(0, 255);
        f.pitchGain[s] = noise.range(0, 15);
        f.fixedGain[s] = noise.range(0, 40);
        for (int j = 0; j < FRAME_SUBFRAME; ++j)
            f.values[s].push_back(2 * noise.range(-1, 1));
    }
    return f;
}

// What a frame decodes to, computed from its fields: excitation with
// pitch prediction, then four segments through the direct-form filter.
std::vector<double> reference(const FrameSpec& f, std::vector<double>& history, std::vector<double>& refl,
                              std::vector<double>& synth, const float* gains)
{
    std::vector<double> x(history);
    for (int s = 0; s < 4; ++s) {
        for (int j = 0; j < FRAME_SUBFRAME; ++j) {
            int n = FRAME_SUBFRAME * s + j;
            int past = FRAME_HISTORY + n - FRAME_SUBFRAME - f.p[s];
            double pitched = past >= 0 ? x[static_cast<size_t>(past)] : 0.0;
            x.push_back(f.pitchGain[s] / 15.0 * pitched + gains[f.fixedGain[s]] * f.values[s][static_cast<size_t>(j)]);
        }
    }
    history.assign(x.end() - FRAME_HISTORY, x.end());
    std::vector<double> out(x.begin() + FRAME_HISTORY, x.end());
    double delta[12];
    for (int k = 0; k < 12; ++k) {
        int index = k < 4 ? f.index[k] : 16 + f.index[k];
        delta[k] = (KERN_reflectiontable[index] - refl[static_cast<size_t>(k)]) * 0.25;
    }
    const int segments[4][2] = {{0, 12}, {12, 24}, {24, 36}, {36, FRAME_SAMPLES}};
    for (const auto& seg : segments) {
        float r[12];
        double a[12];
        for (int k = 0; k < 12; ++k) {
            refl[static_cast<size_t>(k)] += delta[k];
            r[k] = static_cast<float>(refl[static_cast<size_t>(k)]);
        }
        KERN_reflectiontopredictor(r, a);
        for (int n = seg[0]; n < seg[1]; ++n) {
            double v = out[static_cast<size_t>(n)];
            for (int k = 0; k < 12; ++k)
                v += a[k] * synth[static_cast<size_t>(k)];
            synth.insert(synth.begin(), v);
            synth.pop_back();
            out[static_cast<size_t>(n)] = v;
        }
    }
    return out;
}

TEST(SoundFrameCodec, FramesDecodeAsSpecified)
{
    support::SoundNoise noise(23);
    SoundBitWriter w;
    support::sound_frameheader(w, 0, 0, 2, 10); // threshold 32
    std::vector<FrameSpec> frames;
    for (int i = 0; i < 3; ++i) {
        frames.push_back(randomframe(noise, false));
        frames.back().index[0] = 32 + i; // at or above the threshold: the simple code
        writeframe(w, frames.back());
    }
    std::vector<uint8_t> bytes = w.finish();
    auto st = std::make_unique<FrameDecoderState>();
    KERN_framestart(bytes.data(), st.get());
    std::vector<double> history(FRAME_HISTORY, 0.0), refl(12, 0.0), synth(12, 0.0);
    for (const FrameSpec& f : frames) {
        std::vector<double> want = reference(f, history, refl, synth, st->gains);
        KERN_framedecode(st.get(), 0);
        const float* got = st->excitation + FRAME_HISTORY;
        for (int n = 0; n < FRAME_SAMPLES; ++n)
            ASSERT_NEAR(got[n], want[static_cast<size_t>(n)], 0.02 + 1e-4 * std::abs(want[static_cast<size_t>(n)]))
                << n;
        for (int i = 0; i < FRAME_HISTORY; ++i)
            ASSERT_NEAR(st->excitation[i], history[static_cast<size_t>(i)],
                        0.01 + 1e-5 * std::abs(history[static_cast<size_t>(i)]));
    }
}

TEST(SoundFrameCodec, FirstIndexChoosesTheCode)
{
    // Index 31 under threshold 32 reads the prefix code (2 bits per zero);
    // index 32 reads the simple code (1 bit per zero).  A marker after the
    // frame shows how many bits were read.
    for (int i0 : {31, 32}) {
        SoundBitWriter w;
        support::sound_frameheader(w, 0, 0, 0, 0);
        w.put(static_cast<uint32_t>(i0), 6);
        for (int k = 1; k < 12; ++k)
            w.put(k < 4 ? 32 : 16, k < 4 ? 6 : 5);
        for (int s = 0; s < 4; ++s) {
            w.put(0, 8 + 4 + 6);
            for (int j = 0; j < FRAME_SUBFRAME; ++j)
                i0 == 31 ? w.bits({0, 0}) : w.bits({0});
        }
        w.put(0x5A, 8);
        std::vector<uint8_t> bytes = w.finish();
        auto st = std::make_unique<FrameDecoderState>();
        KERN_framestart(bytes.data(), st.get());
        KERN_framedecode(st.get(), 0);
        EXPECT_EQ(KERN_readbits(&st->reader, 8), 0x5Au) << i0;
    }
}

TEST(SoundFrameCodec, ReducedBandwidthSubframes)
{
    // o = 1, z = 1: the values land on the odd indexes, the even ones are 0.
    // o = 0, z = 0: the odd indexes are interpolated and the fixed gain halved.
    for (int z = 0; z < 2; ++z) {
        SoundBitWriter w;
        support::sound_frameheader(w, 1, 0, 0, 0); // gain[0] = 8
        w.put(32, 6);
        for (int k = 1; k < 12; ++k)
            w.put(k < 4 ? 32 : 16, k < 4 ? 6 : 5);
        for (int s = 0; s < 4; ++s) {
            w.put(0, 8 + 4 + 6);
            w.put(z ? 1 : 0, 1); // o
            w.put(static_cast<uint32_t>(z), 1);
            for (int j = 0; j < FRAME_SUBFRAME / 2; ++j)
                w.bits({1, j % 2}); // -2, +2, -2, ...
        }
        std::vector<uint8_t> bytes = w.finish();
        auto st = std::make_unique<FrameDecoderState>();
        KERN_framestart(bytes.data(), st.get());
        KERN_framedecode(st.get(), 0);
        const float* out = st->excitation + FRAME_HISTORY; // pass-through filter
        int o = z ? 1 : 0;
        float e[118] = {};
        for (int j = 0; j < 54; ++j)
            e[5 + o + 2 * j] = j % 2 ? 2.0f : -2.0f;
        if (!z) KERN_frameinterpolate(e + 5, o);
        float gain = z ? 8.0f : 4.0f;
        for (int n = 0; n < FRAME_SAMPLES; ++n)
            ASSERT_NEAR(out[n], gain * e[5 + n % FRAME_SUBFRAME], 1e-4) << z << " " << n;
        if (z) {
            EXPECT_EQ(out[0], 0.0f);
            EXPECT_EQ(out[1], -16.0f);
        }
    }
}

TEST(SoundFrameCodec, BiasedValuesConvertWithClamping)
{
    const float values[] = {0, 1, -1, 2.5f, 3.5f, 32767, 32768, -32768, -32769, 40000, -40000, 65535, -65535};
    const int16_t want[] = {0, 1, -1, 2, 4, 32767, 32767, -32768, -32768, 32767, -32768, 32767, -32768};
    float biased[13];
    for (int i = 0; i < 13; ++i)
        biased[i] = values[i] + FRAME_BIAS;
    int16_t out[13];
    KERN_frameto16(biased, out, 13);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(out[i], want[i]) << values[i];
}

// A source of group 6 through its set's table entry.
struct FrameSource : support::SoundSource {
    FrameSource(int set, int mode, const uint8_t* data, int32_t count, int32_t channel = 0)
        : SoundSource(set, KERN_GROUP_FRAMECODEC, 1, mode, data, count, 0, 0, channel)
    {
    }
};

// Decodes frames of a one-shot stream directly, for reference.
std::vector<double> decodeframes(const std::vector<uint8_t>& bytes, int frames)
{
    auto st = std::make_unique<FrameDecoderState>();
    KERN_framestart(bytes.data(), st.get());
    std::vector<double> out;
    for (int i = 0; i < frames; ++i) {
        KERN_framedecode(st.get(), 0);
        out.insert(out.end(), st->excitation + FRAME_HISTORY, st->excitation + FRAME_HISTORY + FRAME_SAMPLES);
    }
    return out;
}

class FrameSets : public ::testing::TestWithParam<int> {};

TEST_P(FrameSets, OneShotDeliversItsSamplesThenEnds)
{
    support::SoundNoise noise(5);
    SoundBitWriter w;
    support::sound_frameheader(w, 0, 0, 4, 0);
    for (int i = 0; i < 3; ++i) {
        FrameSpec f = randomframe(noise, false);
        f.index[0] = 40;
        writeframe(w, f);
    }
    std::vector<uint8_t> bytes = w.finish();
    std::vector<double> ref = decodeframes(bytes, 3);
    FrameSource src(GetParam(), KERN_MODE_ONESHOT, bytes.data(), 1000);
    std::vector<double> got, all;
    for (int call = 0; call < 4; ++call) {
        EXPECT_EQ(src.run(256, &got), 1);
        all.insert(all.end(), got.begin(), got.end());
    }
    EXPECT_EQ(src.position(&src.state), 1024);
    EXPECT_EQ(src.run(256, &got), -1);
    ASSERT_EQ(all.size(), 1024u);
    for (size_t i = 0; i < 1024; ++i) {
        double want = i < 1000 ? ref[i] : 0.0;
        if (!GetParam()) want = std::clamp(std::nearbyint(want), -32768.0, 32767.0);
        ASSERT_NEAR(all[i], want, GetParam() ? 1e-3 : 1.0) << i;
    }
}

TEST_P(FrameSets, IntegerSetClampsLoudFrames)
{
    // Gain index 63 of g = 15, m = 63 is about 62000; an excitation of +2 is
    // far beyond 16 bits.
    SoundBitWriter w;
    support::sound_frameheader(w, 0, 0, 15, 63);
    FrameSpec f{};
    for (int k = 0; k < 12; ++k)
        f.index[k] = k < 4 ? 32 : 16;
    for (int s = 0; s < 4; ++s) {
        f.fixedGain[s] = 63;
        f.values[s].assign(FRAME_SUBFRAME, 2);
    }
    writeframe(w, f);
    std::vector<uint8_t> bytes = w.finish();
    FrameSource src(GetParam(), KERN_MODE_ONESHOT, bytes.data(), 432);
    std::vector<double> got;
    EXPECT_EQ(src.run(10, &got), 1);
    if (GetParam())
        EXPECT_GT(got[0], 100000.0);
    else
        EXPECT_EQ(got[0], 32767.0);
}

TEST_P(FrameSets, FedBuffersRestartOrContinueTheDecoder)
{
    support::SoundNoise noise(9);
    // Buffer 1: flag 1, header, frames 1 and 2 (500 samples).  Buffer 2: flag
    // 0, frame 3 from its second byte (364 samples of frame 2, then 432).
    SoundBitWriter one;
    one.put(1, 8);
    support::sound_frameheader(one, 0, 0, 3, 5);
    FrameSpec f1 = randomframe(noise, false), f2 = randomframe(noise, false), f3 = randomframe(noise, false);
    f1.index[0] = f2.index[0] = f3.index[0] = 50;
    writeframe(one, f1);
    writeframe(one, f2);
    SoundBitWriter two;
    two.put(0, 8);
    writeframe(two, f3);
    std::vector<uint8_t> b1 = one.finish(), b2 = two.finish();

    auto st = std::make_unique<FrameDecoderState>();
    KERN_framestart(b1.data() + 1, st.get());
    std::vector<double> ref;
    for (int i = 0; i < 3; ++i) {
        if (i == 2) KERN_bitstart(&st->reader, b2.data() + 1, nullptr);
        KERN_framedecode(st.get(), 0);
        ref.insert(ref.end(), st->excitation + FRAME_HISTORY, st->excitation + FRAME_HISTORY + FRAME_SAMPLES);
    }

    support::SoundFeed feed;
    feed.queue = {{&b1, 500}, {&b2, 364 + 432}};
    support::sound_feeding = &feed;
    refillCallback = support::sound_feed;
    FrameSource src(GetParam(), KERN_MODE_FED, nullptr, 0);
    std::vector<double> got, all;
    while (all.size() < ref.size()) {
        EXPECT_EQ(src.run(200, &got), 1);
        all.insert(all.end(), got.begin(), got.end());
    }
    for (size_t i = 0; i < ref.size(); ++i) {
        double want = GetParam() ? ref[i] : std::clamp(std::nearbyint(ref[i]), -32768.0, 32767.0);
        ASSERT_NEAR(all[i], want, GetParam() ? 1e-3 : 1.0) << i;
    }
    EXPECT_EQ(feed.calls, 3); // the third answer left a null pointer
    for (size_t i = ref.size(); i < all.size(); ++i)
        EXPECT_EQ(all[i], 0.0);
    EXPECT_EQ(src.run(10, &got), -1);
    refillCallback = nullptr;
    support::sound_feeding = nullptr;
}

TEST_P(FrameSets, StreamedReturnsWhatItDelivered)
{
    support::SoundNoise noise(13);
    SoundBitWriter w;
    w.put(1, 8);
    support::sound_frameheader(w, 0, 0, 3, 5);
    FrameSpec f = randomframe(noise, false);
    f.index[0] = 45;
    writeframe(w, f);
    std::vector<uint8_t> b = w.finish();
    support::SoundStreamQueue stream;
    KERN_streams[9] = &stream;
    FrameSource src(GetParam(), KERN_MODE_STREAMED, nullptr, 0, 9);
    std::vector<double> got;
    EXPECT_EQ(src.run(100, &got), 0);
    stream.queue = {{&b, 300}};
    EXPECT_EQ(src.run(256, &got), 256);
    EXPECT_EQ(src.run(256, &got), 44); // the buffer's 300 samples, then silence
    for (size_t i = 44; i < got.size(); ++i)
        EXPECT_EQ(got[i], 0.0);
    EXPECT_EQ(src.run(256, &got), 0);
    EXPECT_EQ(stream.consumedReports, (std::vector<int32_t>{256, 44}));
    KERN_streams[9] = nullptr;
}

// A chunk claiming far more samples than its bytes hold stops where its bytes
// end, with a report; the next chunk plays.  The buffers are vectors of their
// exact size, so a read past one is caught by the address sanitizer.
TEST_P(FrameSets, StreamedChunkStopsAtTheEndOfItsBytes)
{
    support::SoundNoise noise(21);
    SoundBitWriter w;
    w.put(1, 8);
    support::sound_frameheader(w, 0, 0, 3, 5);
    FrameSpec f = randomframe(noise, false);
    f.index[0] = 45;
    writeframe(w, f);
    std::vector<uint8_t> b = w.finish();
    std::vector<uint8_t> flagonly = {1};
    std::vector<uint8_t> empty;
    empty.reserve(4); // a buffer, of no bytes
    std::vector<uint8_t> next = b;
    HOST_logcapture(true);
    support::SoundStreamQueue stream;
    KERN_streams[9] = &stream;
    FrameSource src(GetParam(), KERN_MODE_STREAMED, nullptr, 0, 9);
    stream.queue = {{&b, 1000000}, {&flagonly, 5000}, {&empty, 300}, {&next, 100}};
    std::vector<double> got;
    int32_t delivered = 0;
    for (int call = 0; call < 40; ++call)
        delivered += src.run(256, &got);
    // One frame from the first chunk (its last bits pad a second one), at
    // most one made of the flag-only chunk's zeros, the 100 of the last.
    EXPECT_GE(delivered, 432 + 100);
    EXPECT_LE(delivered, 3 * 432 + 100);
    EXPECT_TRUE(stream.queue.empty());
    const std::vector<std::string> taken = HOST_logtaken();
    EXPECT_NE(std::find_if(taken.begin(), taken.end(),
                           [](const std::string& t) { return t.find("CHUNK ENDS AFTER") != std::string::npos; }),
              taken.end());
    EXPECT_NE(std::find(taken.begin(), taken.end(), "KERN_framestreamed - EMPTY CHUNK OF 300 SAMPLES\n"), taken.end());
    HOST_logcapture(false);
    KERN_streams[9] = nullptr;
}

// The same for a fed source whose refill callback gives each buffer's end:
// each fill that meets the end of a buffer's bytes ends in silence, with a
// report, and the next fill takes the next buffer.
TEST_P(FrameSets, FedBufferStopsAtTheEndOfItsBytes)
{
    support::SoundNoise noise(22);
    SoundBitWriter w;
    w.put(1, 8);
    support::sound_frameheader(w, 0, 0, 3, 5);
    FrameSpec f = randomframe(noise, false);
    f.index[0] = 45;
    writeframe(w, f);
    std::vector<uint8_t> b = w.finish();
    std::vector<uint8_t> flagonly = {1};
    std::vector<uint8_t> empty;
    empty.reserve(4); // a buffer, of no bytes
    std::vector<uint8_t> next = b;
    HOST_logcapture(true);
    support::SoundFeed feed;
    feed.bounded = true;
    feed.endWithNull = false;
    feed.queue = {{&b, 1000000}, {&flagonly, 5000}, {&empty, 300}, {&next, 100}};
    support::sound_feeding = &feed;
    refillCallback = support::sound_feed;
    FrameSource src(GetParam(), KERN_MODE_FED, nullptr, 0);
    std::vector<double> got, all;
    for (int call = 0; call < 40; ++call) {
        EXPECT_EQ(src.run(256, &got), 1);
        all.insert(all.end(), got.begin(), got.end());
    }
    EXPECT_TRUE(feed.queue.empty());
    // The first buffer's frame is heard.
    EXPECT_NE(std::count_if(all.begin(), all.begin() + 432, [](double v) { return v != 0.0; }), 0);
    const std::vector<std::string> taken = HOST_logtaken();
    EXPECT_GE(std::count_if(taken.begin(), taken.end(),
                            [](const std::string& t) { return t.rfind("KERN_framefed - CHUNK ENDS AFTER", 0) == 0; }),
              2);
    EXPECT_NE(std::find(taken.begin(), taken.end(), "KERN_framefed - EMPTY BUFFER OF 300 SAMPLES\n"), taken.end());
    HOST_logcapture(false);
    refillCallback = nullptr;
    support::sound_feeding = nullptr;
}

INSTANTIATE_TEST_SUITE_P(BothSets, FrameSets, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "Float" : "Integer"; });

} // namespace
