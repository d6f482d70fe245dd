// The channel mixers of both kernel sets.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "sound/kernels.h"
#include "support/sound_fixtures.h"

namespace {

// One mixer of set 0 (integer) or set 1 (floating point) for one source format. A later setLevels
// can replace mix although it is passed only the levels, so the address given at setup must stay
// valid: keep the object where it was built and don't move it.
struct Mixer {
    std::unique_ptr<MixKernelTables> tables = std::make_unique<MixKernelTables>();
    MixLevels levels{};
    KernelMix mix = nullptr;
    KernelSetLevels setLevels = nullptr;

    Mixer(int set, int format)
    {
        // The tables have to be filled first, since the setup routine is looked up in them by
        // format.
        KERN_installset(tables.get(), set);
        tables->mixerSetup[KERN_formatindex(format)](&levels, &mix, &setLevels);
    }
};

TEST(SoundMixer, IntegerProductsAndSaturation)
{
    struct Case {
        int format;
        std::vector<int16_t> frames16; // 16-bit sources
        std::vector<int8_t> frames8;   // 8-bit sources
        int left, right;
        int16_t start;
        int16_t expectLeft, expectRight;
    };
    // An 8-bit sample is multiplied by the level: -128 * 127 = -16256. A 16-bit product is divided
    // by 256 and floored: 32767 * 127 / 256 gives 16255, and -2000 * 127 / 256 = -992.2 gives
    // -993. Both forms thus come out at the same half scale. Sums beyond 16 bits are clamped:
    // 30000 + 16255 stops at 32767, -32000 - 1280 at -32768.
    const Case cases[] = {
        {KERN_FMT_8MONO, {}, {-128}, 127, 127, 0, -16256, -16256},
        {KERN_FMT_8MONO, {}, {100}, 127, -127, 0, 12700, -12700},
        {KERN_FMT_16MONO, {32767}, {}, 127, 127, 0, 16255, 16255},
        {KERN_FMT_16MONO, {-32768}, {}, 127, -127, 0, -16256, 16256},
        {KERN_FMT_16MONO, {-1}, {}, 1, 0, 0, -1, 0}, // the high half floors
        {KERN_FMT_16MONO, {32767}, {}, 127, 127, 30000, 32767, 32767},
        {KERN_FMT_16STEREO, {1000, -2000}, {}, 64, 127, 5, 5 + 250, 5 - 993},
        {KERN_FMT_8STEREO, {}, {10, -20}, 127, 64, -32000, -32000 + 1270, -32768},
    };
    for (const auto& c : cases) {
        Mixer m(0, c.format);
        ASSERT_NE(m.mix, nullptr);
        m.setLevels(&m.levels, c.left, c.right);
        // Mixing adds to what the destination holds, so the start value is part of the expected
        // result.
        int16_t dest[2] = {c.start, c.start};
        // A case fills just one of its two source vectors, and the empty one tells which to pass.
        const void* frames = c.frames16.empty() ? static_cast<const void*>(c.frames8.data()) : c.frames16.data();
        m.mix(&m.levels, 1, frames, dest);
        EXPECT_EQ(dest[0], c.expectLeft) << c.format << " " << c.left;
        EXPECT_EQ(dest[1], c.expectRight) << c.format << " " << c.right;
    }
}

TEST(SoundMixer, FloatRoutinesFollowTheLevels)
{
    struct Case {
        int left, right;
        float expectLeft, expectRight; // for a mono source of 1000 into 1, 2
    };
    // The levels are chosen to cover silence, one side alone, full level, one side at full level
    // and inverted phase. The factor is about 1 / 127, so level 64 adds roughly 503.9 for a source
    // of 1000, and -64 takes as much away.
    const Case cases[] = {
        {0, 0, 1, 2},
        {0, 127, 1, 2 + 1000 * 127 * 0.007874014787f},
        {127, 0, 1 + 1000 * 127 * 0.007874014787f, 2},
        {127, 127, 1001, 1002},
        {127, 64, 1001, 2 + 1000 * (64 * 0.007874014787f)},
        {-64, 127, 1 + 1000 * (-64 * 0.007874014787f), 1002},
        {-127, -127, 1 - 1000 * (127 * 0.007874014787f), 2 - 1000 * (127 * 0.007874014787f)},
    };
    for (const auto& c : cases) {
        Mixer m(1, KERN_FMT_16MONO);
        EXPECT_EQ(m.mix, nullptr); // installed by the first setLevels
        m.setLevels(&m.levels, c.left, c.right);
        ASSERT_NE(m.mix, nullptr);
        float frames[3] = {1000, 1000, 1000};
        float dest[6] = {1, 2, 1, 2, 1, 2};
        m.mix(&m.levels, 3, frames, dest);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(dest[2 * i], c.expectLeft) << c.left << "," << c.right;
            EXPECT_FLOAT_EQ(dest[2 * i + 1], c.expectRight) << c.left << "," << c.right;
        }
    }
    // 127, 127 adds the source exactly, stereo too.
    Mixer s(1, KERN_FMT_16STEREO);
    s.setLevels(&s.levels, 127, 127);
    float frames[4] = {0.1f, -12345.678f, 3.25f, 7};
    float dest[4] = {};
    s.mix(&s.levels, 2, frames, dest);
    // The comparison is exact, with no tolerance: at full level even a value such as 0.1f has to
    // arrive without a rounding error.
    EXPECT_EQ(std::vector<float>(dest, dest + 4), std::vector<float>(frames, frames + 4));
    // A later level change re-installs the routine.
    s.setLevels(&s.levels, 0, 0);
    // At 0, 0 the destination must stay as it was. Had the full-level routine remained in place,
    // the source would be added a second time and the values doubled.
    s.mix(&s.levels, 2, frames, dest);
    EXPECT_EQ(std::vector<float>(dest, dest + 4), std::vector<float>(frames, frames + 4));
}

TEST(SoundMixer, NegativeLevelInvertsPhaseInBothSets)
{
    for (int format : {KERN_FMT_8MONO, KERN_FMT_8STEREO, KERN_FMT_16MONO, KERN_FMT_16STEREO}) {
        for (int set = 0; set < 2; ++set) {
            Mixer m(set, format);
            bool stereo = format == KERN_FMT_8STEREO || format == KERN_FMT_16STEREO;
            int channels = stereo ? 2 : 1;
            // Source samples at about half scale, in the set's working form.
            std::vector<int8_t> s8(4 * channels);
            std::vector<int16_t> s16(4 * channels);
            std::vector<float> sf(4 * channels);
            for (int i = 0; i < 4 * channels; ++i) {
                s8[i] = static_cast<int8_t>(i * 13 - 40);
                s16[i] = static_cast<int16_t>(s8[i] * 256);
                sf[i] = s16[i];
            }
            // The floating-point set takes float samples for every format, the integer set the raw
            // 8-bit or 16-bit ones. The comparison relies on the 8-bit format codes being numbered
            // below the 16-bit ones.
            const void* frames = set                            ? static_cast<const void*>(sf.data())
                                 : (format <= KERN_FMT_8STEREO) ? static_cast<const void*>(s8.data())
                                                                : static_cast<const void*>(s16.data());
            std::vector<double> plus, minus;
            for (int level : {127, -127}) {
                m.setLevels(&m.levels, level, level);
                // Fresh zeroed buffers for each level, so that plus and minus hold the
                // contribution alone and not a sum of both passes. Four frames give eight output
                // values for mono sources as well.
                int16_t d16[8] = {};
                float df[8] = {};
                m.mix(&m.levels, 4, frames, set ? static_cast<void*>(df) : static_cast<void*>(d16));
                for (int i = 0; i < 8; ++i)
                    (level > 0 ? plus : minus).push_back(set ? df[i] : d16[i]);
            }
            for (int i = 0; i < 8; ++i) {
                // The integer high half floors, so the inverted side may be one lower.
                EXPECT_NEAR(minus[i], -plus[i], set ? 0.05 : 1.0) << format << " set " << set << " " << i;
                if (plus[i] != 0) {
                    EXPECT_LT(minus[i] * plus[i], 0) << format << " set " << set << " " << i;
                }
            }
        }
    }
}

// On random material and levels the integer mixer's contribution, doubled
// by its output stage, is the float mixer's scaled by the stated 127 / 128
// within 2 LSB.
TEST(SoundMixer, IntegerAndFloatAgreeOnRandomMaterial)
{
    support::SoundNoise noise(12);
    for (int trial = 0; trial < 200; ++trial) {
        int left = noise.range(-127, 127);
        int right = noise.range(-127, 127);
        Mixer mi(0, KERN_FMT_16STEREO);
        Mixer mf(1, KERN_FMT_16STEREO);
        mi.setLevels(&mi.levels, left, right);
        mf.setLevels(&mf.levels, left, right);
        int16_t s16[2 * 9];
        float sf[2 * 9];
        for (int i = 0; i < 18; ++i) {
            s16[i] = static_cast<int16_t>(noise.range(-32768, 32767));
            // Both mixers get the same sample values, here simply converted to float without
            // rescaling.
            sf[i] = s16[i];
        }
        int16_t di[18] = {};
        float df[18] = {};
        mi.mix(&mi.levels, 9, s16, di);
        mf.mix(&mf.levels, 9, sf, df);
        // The integer result is sample * level / 256 floored, which loses less than 1, or less
        // than 2 once doubled; hence the tolerance. For -2000 at level 127 it is -993, doubled
        // -1986, against -1984.4 from the float side. From a zeroed destination a contribution
        // stays within 16256, so clamping can't disturb the comparison.
        for (int i = 0; i < 18; ++i)
            ASSERT_NEAR(2.0 * di[i], df[i] * 127.0 / 128.0, 2.0) << left << "," << right << " " << s16[i];
    }
}

} // namespace
