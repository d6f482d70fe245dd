// The resamplers: source counts, carried state, regimes and continuity
// across block boundaries.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "sound/kernels.h"
#include "support/sound_fixtures.h"

namespace {

// A resampler as the mixer holds it: state carried between blocks and the three functions chosen
// for it. For each block sourceCount comes first, then resample with exactly that many new frames,
// because both work from the same carried state.
struct Resampler {
    std::unique_ptr<MixKernelTables> tables = std::make_unique<MixKernelTables>();
    ResamplerState state{};
    KernelSetRate setRate = nullptr;
    KernelSourceCount sourceCount = nullptr;
    KernelResample resample = nullptr;

    Resampler(int set, int quality, int format, int32_t step)
    {
        KERN_installset(tables.get(), set);
        // Quality class and format choose the setup, which fills in the three function pointers;
        // setRate can only be called after it. Steps are 16.16 fixed point, so 0x10000 reads one
        // source frame per output frame.
        tables->resamplerSetup[KERN_qualityclass(quality)][KERN_formatindex(format)](&state, &setRate, &sourceCount,
                                                                                     &resample);
        setRate(&state, step);
    }
};

// Sample forms of the resamplers, as doubles for comparison.
struct Form {
    // The format decides the channel count in both sets, but the sample width only in the integer
    // set; the float set uses four bytes throughout.
    int set, quality, format;
    const char* name;
};

int channelsof(int format)
{
    return format == KERN_FMT_8STEREO || format == KERN_FMT_16STEREO ? 2 : 1;
}

size_t samplebytes(const Form& f)
{
    // Relies on the 8-bit formats being numbered up to KERN_FMT_8STEREO and the 16-bit ones after
    // it.
    return f.set ? 4 : (f.format <= KERN_FMT_8STEREO ? 1 : 2);
}

void putsample(const Form& f, uint8_t* at, int32_t value)
{
    if (f.set) {
        float v = static_cast<float>(value);
        std::memcpy(at, &v, 4);
    } else if (samplebytes(f) == 1) {
        // Keeps the low byte only, so the material for 8-bit forms must stay within -128..127.
        at[0] = static_cast<uint8_t>(value);
    } else {
        int16_t v = static_cast<int16_t>(value);
        std::memcpy(at, &v, 2);
    }
}

double getsample(const Form& f, const uint8_t* at)
{
    if (f.set) {
        float v;
        std::memcpy(&v, at, 4);
        return v;
    }
    // The cast to a signed type restores negative samples: byte 0x9C is -100, not 156.
    if (samplebytes(f) == 1) return static_cast<int8_t>(at[0]);
    int16_t v;
    std::memcpy(&v, at, 2);
    return v;
}

// Resamples `total` output frames of the source material in blocks of `block`
// frames, the way the mixer does; returns the samples and the source frames used.
std::vector<double> runblocks(const Form& f, int32_t step, const std::vector<int32_t>& material, int32_t total,
                              int32_t block, int32_t* used)
{
    Resampler r(f.set, f.quality, f.format, step);
    int32_t ch = channelsof(f.format);
    size_t frameBytes = samplebytes(f) * ch;
    // Room for eight source frames per output frame plus a few more, which covers steps up to
    // 0x80000 (8.0). The front part is needed because the resampler writes its history frame just
    // before the source pointer.
    std::vector<uint8_t> source(KERN_SOURCEFRONT + (static_cast<size_t>(total) * 8 + 16) * frameBytes);
    std::vector<uint8_t> output(static_cast<size_t>(total) * frameBytes + 64);
    std::vector<double> out;
    *used = 0;
    for (int32_t done = 0; done < total;) {
        int32_t n = std::min(block, total - done);
        // Has to be asked for every block: the same n can need a different number of frames,
        // depending on the carried position.
        int32_t m = r.sourceCount(&r.state, n);
        EXPECT_GE(m, 0);
        uint8_t* src = source.data() + KERN_SOURCEFRONT;
        // Continues in the material where the last block stopped. The at() call throws if the
        // material is too short, instead of reading past it.
        for (int32_t i = 0; i < m * ch; ++i)
            putsample(f, src + i * samplebytes(f), material.at(static_cast<size_t>(*used) * ch + i));
        *used += m;
        // Set again for each block, as resample may redirect it to the source; the samples are
        // therefore read through dest and not from output.
        void* dest = output.data();
        r.resample(&r.state, n, src, &dest);
        for (int32_t i = 0; i < n * ch; ++i)
            out.push_back(getsample(f, static_cast<uint8_t*>(dest) + i * samplebytes(f)));
        done += n;
    }
    return out;
}

const Form kForms[] = {
    {0, 50, KERN_FMT_16MONO, "int16 mono"},   {0, 50, KERN_FMT_16STEREO, "int16 stereo"},
    {0, 50, KERN_FMT_8MONO, "int8 mono"},     {0, 10, KERN_FMT_8STEREO, "int8 stereo"},
    {1, 50, KERN_FMT_16MONO, "float linear"}, {1, 50, KERN_FMT_16STEREO, "float linear stereo"},
    {1, 10, KERN_FMT_16MONO, "float hold"},   {1, 10, KERN_FMT_8STEREO, "float hold stereo"},
};

TEST(SoundResample, StepAboveOneCountsAndCarries)
{
    Form f{1, 50, KERN_FMT_16MONO, ""};
    Resampler r(1, 50, KERN_FMT_16MONO, 0x18000);
    // The last output, at 4.5, lies between frames 4 and 5, so frames 0 to 5 are needed.
    EXPECT_EQ(r.sourceCount(&r.state, 4), 6); // outputs at 0, 1.5, 3.0, 4.5
    support::SoundScratch scratch;
    float* src = static_cast<float*>(scratch.data());
    for (int i = 0; i < 6; ++i)
        src[i] = 100.0f * i;
    float out[4];
    void* dest = out;
    r.resample(&r.state, 4, src, &dest);
    EXPECT_NEAR(out[0], 0, 0.01);
    EXPECT_NEAR(out[1], 150, 0.01);
    EXPECT_NEAR(out[2], 300, 0.01);
    EXPECT_NEAR(out[3], 450, 0.01);
    // The next block starts at prepared index 1, the sixth frame in front.
    EXPECT_EQ(r.state.index, 1);
    EXPECT_EQ(r.state.fraction, 0u);
    EXPECT_EQ(r.state.historyFlag, 1);
    EXPECT_EQ(r.state.history.f[0], 500.0f);
    // Outputs at 6.0, 7.5, 9.0 and 10.5; the last needs frame 11.
    EXPECT_EQ(r.sourceCount(&r.state, 4), 6); // frames 6..11
    for (int i = 0; i < 6; ++i)
        src[i] = 100.0f * (6 + i);
    r.resample(&r.state, 4, src, &dest);
    EXPECT_NEAR(out[0], 600, 0.01);
    EXPECT_NEAR(out[1], 750, 0.01);
    EXPECT_EQ(src[-1], 500.0f); // the history frame was placed in front
    (void)f;
}

// Pins the exact rounding of the integer kernels. Full weight is 32767 and not 32768, so a sample
// of 300 comes out as 299 even where it is hit exactly. The last output of a run shifts its two
// products separately: 199 + 250 = 449.
TEST(SoundResample, IntegerInterpolationRoundsTheLastOutputItsOwnWay)
{
    Resampler r(0, 50, KERN_FMT_16MONO, 0x18000);
    ASSERT_EQ(r.sourceCount(&r.state, 4), 6);
    support::SoundScratch scratch;
    int16_t* src = static_cast<int16_t*>(scratch.data());
    for (int i = 0; i < 6; ++i)
        src[i] = static_cast<int16_t>(100 * i);
    int16_t out[4];
    void* dest = out;
    r.resample(&r.state, 4, src, &dest);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], (100 * 16383 + 200 * 16384) >> 15);             // 149
    EXPECT_EQ(out[2], (300 * 32767) >> 15);                           // 299
    EXPECT_EQ(out[3], ((400 * 32767) >> 16) + ((500 * 32768) >> 16)); // 449
    // 8-bit samples are widened to 16 bits and kept to their width.
    Resampler r8(0, 50, KERN_FMT_8MONO, 0x8000);
    ASSERT_EQ(r8.sourceCount(&r8.state, 2), 2);
    int8_t* s8 = static_cast<int8_t*>(scratch.data());
    s8[0] = -100;
    s8[1] = 50;
    int8_t o8[2];
    dest = o8;
    r8.resample(&r8.state, 2, s8, &dest);
    EXPECT_EQ(o8[0], static_cast<int8_t>((-100 * 256 * 32767) >> 23));
    // Halfway between -100 and 50: -12800 + 6400 = -6400 at 16 bits, shifted down to -25.
    EXPECT_EQ(o8[1], static_cast<int8_t>(((((-100 * 256) * 32767) >> 16) + ((50 * 256 * 32768) >> 16)) >> 8));
}

TEST(SoundResample, StepBelowOneKeepsTheHistoryFrame)
{
    Resampler r(1, 50, KERN_FMT_16MONO, 0x8000);
    // The last output, at 1.5, needs frames 1 and 2, so three frames are read.
    EXPECT_EQ(r.sourceCount(&r.state, 4), 3); // outputs at 0, 0.5, 1.0, 1.5
    support::SoundScratch scratch;
    float* src = static_cast<float*>(scratch.data());
    src[0] = 0;
    src[1] = 100;
    src[2] = 200;
    float out[4];
    void* dest = out;
    r.resample(&r.state, 4, src, &dest);
    EXPECT_NEAR(out[1], 50, 0.01);
    EXPECT_NEAR(out[3], 150, 0.01);
    EXPECT_EQ(r.state.fraction, 0u);
    // The next output falls exactly on frame 2, so that frame alone is carried and no earlier one
    // is kept.
    EXPECT_EQ(r.state.keptFlag, 0);
    EXPECT_EQ(r.state.historyFlag, 1);
    EXPECT_EQ(r.state.history.f[0], 200.0f); // the next block starts with the third frame
    // Outputs 2.0 to 3.5 need frames 2, 3 and 4, and frame 2 is already held as history.
    EXPECT_EQ(r.sourceCount(&r.state, 4), 2);

    // At 0.25 a run that ends between two frames keeps the first of them.
    Resampler q(1, 50, KERN_FMT_16MONO, 0x4000);
    EXPECT_EQ(q.sourceCount(&q.state, 2), 2);
    src[0] = 10;
    src[1] = 20;
    q.resample(&q.state, 2, src, &dest);
    // The next output, at 0.5, still lies between the two frames read, so both are carried: the
    // first as kept, the second as history.
    EXPECT_EQ(q.state.keptFlag, 1);
    EXPECT_EQ(q.state.kept.f[0], 10.0f);
    EXPECT_EQ(q.state.history.f[0], 20.0f);
    EXPECT_EQ(q.sourceCount(&q.state, 2), 0); // 0.5 and 0.75 lie between the carried frames
    q.resample(&q.state, 2, src, &dest);
    EXPECT_NEAR(out[0], 15, 0.01);
    EXPECT_NEAR(out[1], 17.5, 0.01);
    // The next output is at 1.0, right on the second frame, so the first is no longer needed.
    EXPECT_EQ(q.state.keptFlag, 0);
}

// A change of step within the same side of 1.0 must keep the carried position and history, or the
// sound would break at the change. Crossing 1.0 clears them, as the two sides use the state
// differently.
TEST(SoundResample, RegimeChangeResetsTheState)
{
    for (int set = 0; set < 2; ++set) {
        Resampler r(set, 50, KERN_FMT_16MONO, 0xCCCC); // 0.8
        support::SoundScratch scratch;
        std::memset(scratch.bytes, 0, sizeof scratch.bytes);
        // Seven outputs at about 0.8 end between two frames, which leaves a fraction for the
        // checks below to watch.
        int32_t m = r.sourceCount(&r.state, 7);
        uint8_t out[64];
        void* dest = out;
        r.resample(&r.state, 7, scratch.data(), &dest);
        EXPECT_GT(m, 0);
        EXPECT_NE(r.state.fraction, 0u);
        EXPECT_EQ(r.state.historyFlag, 1);
        r.setRate(&r.state, 0xE666); // 0.9: same regime
        EXPECT_NE(r.state.fraction, 0u);
        EXPECT_EQ(r.state.historyFlag, 1);
        r.setRate(&r.state, 0x13333); // 1.2: reset
        EXPECT_EQ(r.state.fraction, 0u);
        EXPECT_EQ(r.state.historyFlag, 0);
        EXPECT_EQ(r.state.keptFlag, 0);
        EXPECT_EQ(r.state.index, 0);
        EXPECT_EQ(r.state.skip, 0);
        EXPECT_EQ(r.state.step, 0x13333);
    }
}

TEST(SoundResample, UnitStepPassesTheSourceThrough)
{
    for (const Form& f : kForms) {
        Resampler r(f.set, f.quality, f.format, 0x10000);
        EXPECT_EQ(r.sourceCount(&r.state, 200), 200) << f.name;
        support::SoundScratch scratch;
        // Starts as null because at unit step nothing is written: resample only points dest at the
        // source. Callers must therefore read through dest afterwards.
        void* dest = nullptr;
        r.resample(&r.state, 200, scratch.data(), &dest);
        EXPECT_EQ(dest, scratch.data()) << f.name;
    }
}

TEST(SoundResample, SampleAndHoldCountsAndHeldFrame)
{
    Resampler r(1, 10, KERN_FMT_16MONO, 0x8000);
    EXPECT_EQ(r.sourceCount(&r.state, 4), 2);
    support::SoundScratch scratch;
    float* src = static_cast<float*>(scratch.data());
    src[0] = 1;
    src[1] = 2;
    float out[8];
    void* dest = out;
    r.resample(&r.state, 4, src, &dest);
    // Each output takes the frame at or before its position: 0, 0.5, 1.0 and 1.5 give frames 0, 0,
    // 1, 1.
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{1, 1, 2, 2}));
    EXPECT_EQ(r.state.keptFlag, 0);

    // At 0.25 and one frame a run, the held frame stays due across runs.
    Resampler q(1, 10, KERN_FMT_16MONO, 0x4000);
    std::vector<float> got;
    float next = 1;
    for (int run = 0; run < 9; ++run) {
        // New values are handed out only as the count asks for them, so a frame requested twice or
        // dropped between runs would shift the sequence. Each value must last four runs.
        int32_t m = q.sourceCount(&q.state, 1);
        for (int i = 0; i < m; ++i)
            src[i] = next++;
        q.resample(&q.state, 1, src, &dest);
        got.push_back(out[0]);
    }
    EXPECT_EQ(got, (std::vector<float>{1, 1, 1, 1, 2, 2, 2, 2, 3}));

    Resampler a(1, 10, KERN_FMT_16MONO, 0x28000); // 2.5
    // Outputs at 0, 2.5, 5.0 and 7.5 use frames up to 7 only, but the next is due at 10.0, so
    // frames 8 and 9 are consumed here as well.
    EXPECT_EQ(a.sourceCount(&a.state, 4), 10);
    for (int i = 0; i < 10; ++i)
        src[i] = static_cast<float>(i);
    a.resample(&a.state, 4, src, &dest);
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{0, 2, 5, 7}));
    // The output after these two is due at 15.0, so frames 10 to 14 are consumed.
    EXPECT_EQ(a.sourceCount(&a.state, 2), 5); // 10.0 and 12.5 from frame 10 on
}

// Blocks of 1, 7 and 256 frames give the output of one long run; all use the
// same source frames.  The integer loops round the last output of each run
// on their own, which may move it by up to 2.
TEST(SoundResample, ContinuityAcrossBlockSizes)
{
    // From 0.1875 to 8.0, on both sides of unit step and including it. A step above 8.0 would need
    // larger buffers here and in runblocks.
    const int32_t steps[] = {0x3000, 0x4000, 0x8000, 0xC000, 0xE38E, 0x10000, 0x14000, 0x18000, 0x2A3D7, 0x80000};
    const int32_t total = 600;
    for (const Form& f : kForms) {
        int32_t ch = channelsof(f.format);
        bool eight = !f.set && samplebytes(f) == 1;
        // The 8-bit ramp is a sawtooth from -100 to 99. The 16-bit one climbs by 6 a frame and
        // peaks at 13181, within range; its right channel is 3 above the left, so the channels are
        // not identical.
        std::vector<int32_t> ramp;
        for (int32_t i = 0; i < (total * 8 + 64) * ch; ++i)
            ramp.push_back(eight ? (i / ch) % 200 - 100 : -16000 + 6 * (i / ch) + (i % ch) * 3);
        for (int32_t step : steps) {
            int32_t usedLong = 0;
            // One run over all 600 frames is the reference that each block size must reproduce.
            std::vector<double> whole = runblocks(f, step, ramp, total, total, &usedLong);
            for (int32_t block : {1, 7, 256}) {
                int32_t used = 0;
                std::vector<double> blocks = runblocks(f, step, ramp, total, block, &used);
                EXPECT_EQ(used, usedLong) << f.name << " step " << step << " block " << block;
                ASSERT_EQ(blocks.size(), whole.size());
                // The float kernels must match to the last bit, so their carried state may not
                // lose any precision.
                double tolerance = f.set ? 0.0 : 2.0;
                for (size_t i = 0; i < whole.size(); ++i) {
                    ASSERT_NEAR(blocks[i], whole[i], tolerance)
                        << f.name << " step " << step << " block " << block << " sample " << i;
                }
            }
        }
    }
}

// Noise jumps between neighbouring frames, so a wrong pair of frames or a wrong weight gives a
// large error that a smooth ramp could hide.
TEST(SoundResample, IntegerAndFloatAgreeOnRandomMaterial)
{
    support::SoundNoise noise(7);
    std::vector<int32_t> material;
    // 20000 values are 10000 stereo frames; the largest step, 3.4375, uses about 3440 of them for
    // 1000 outputs.
    for (int i = 0; i < 20000; ++i)
        material.push_back(noise.range(-6000, 6000));
    const Form intForm{0, 50, KERN_FMT_16STEREO, "int"};
    const Form floatForm{1, 50, KERN_FMT_16STEREO, "float"};
    for (int32_t step : {0x5000, 0x8000, 0xB000, 0x10000, 0x1C000, 0x37000}) {
        int32_t a = 0, b = 0;
        std::vector<double> i16 = runblocks(intForm, step, material, 1000, 256, &a);
        std::vector<double> fl = runblocks(floatForm, step, material, 1000, 256, &b);
        // Both sets must consume the same number of source frames, or they would drift apart on
        // the same material.
        EXPECT_EQ(a, b);
        for (size_t i = 0; i < i16.size(); ++i)
            ASSERT_NEAR(i16[i], fl[i], 2.0) << "step " << step << " sample " << i;
    }
}

} // namespace
