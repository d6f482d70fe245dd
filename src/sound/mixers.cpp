// The channel mixers: scale resampled frames by the channel's levels and add
// them into the mix buffer.  Integer set: one mixer per source format, adding
// with saturation into the half-scale 16-bit buffer; floating-point set: a mono
// and a stereo mixer whose level routine installs a routine fitted to the levels.
#include "sound/kernels.h"

namespace {

int16_t addsat(int16_t a, int32_t b)
{
    // The sum is formed in 32 bits so that 30000 + 10000 becomes 32767 instead of wrapping to a
    // negative sample.
    int32_t v = a + b;
    return static_cast<int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

// The high half of a signed 16 x 16-bit multiply.
int32_t mulhigh(int32_t sample16, int16_t level)
{
    // A sample of 20000 at level 127, held as 32512, gives 650240000 >> 16 = 9921, about half its
    // size. That halving leaves headroom for adding channels.
    return (sample16 * level) >> 16;
}

void intsetlevels(MixLevels* levels, int32_t left, int32_t right)
{
    // The level moves to the high byte, so -127..127 becomes -32512..32512 and still fits 16 bits.
    int16_t l = static_cast<int16_t>(left * 256);
    int16_t r = static_cast<int16_t>(right * 256);
    for (int32_t i = 0; i < 4; ++i) {
        // The mono table holds four left levels and then four right ones, while the stereo table
        // alternates them. The integer mixers below read elements 0 and 4 of the first and 0 and 1
        // of the second.
        levels->mono[i] = l;
        levels->mono[4 + i] = r;
    }
    levels->stereo[0] = levels->stereo[2] = l;
    levels->stereo[1] = levels->stereo[3] = r;
    levels->gainLeft = static_cast<float>(left) * 0.007874014787f;
    levels->gainRight = static_cast<float>(right) * 0.007874014787f;
}

// Samples of 8 bits are widened with a zero low byte.
template <typename S>
int32_t widen(S s)
{
    // An 8-bit sample of 64 becomes 16384, so both widths share the same level arithmetic.
    if constexpr (sizeof(S) == 1)
        return s * 256;
    else
        return s;
}

template <typename S>
void intmixmono(MixLevels* levels, int32_t n, const void* frames, void* destination)
{
    const S* in = static_cast<const S*>(frames);
    int16_t* out = static_cast<int16_t*>(destination);
    int16_t l = levels->mono[0];
    int16_t r = levels->mono[4];
    for (int32_t i = 0; i < n; ++i) {
        int32_t s = widen(in[i]);
        out[2 * i] = addsat(out[2 * i], mulhigh(s, l));
        out[2 * i + 1] = addsat(out[2 * i + 1], mulhigh(s, r));
    }
}

template <typename S>
void intmixstereo(MixLevels* levels, int32_t n, const void* frames, void* destination)
{
    const S* in = static_cast<const S*>(frames);
    int16_t* out = static_cast<int16_t*>(destination);
    int16_t l = levels->stereo[0];
    int16_t r = levels->stereo[1];
    for (int32_t i = 0; i < n; ++i) {
        out[2 * i] = addsat(out[2 * i], mulhigh(widen(in[2 * i]), l));
        out[2 * i + 1] = addsat(out[2 * i + 1], mulhigh(widen(in[2 * i + 1]), r));
    }
}

template <KernelMix Mix>
void intmixersetup(MixLevels* levels, KernelMix* mixSlot, KernelSetLevels* setLevelsSlot)
{
    // Here the mixer is chosen once by the source format, and later level changes alter only the
    // numbers it reads.
    levels->mixSlot = mixSlot;
    levels->setLevelsSlot = setLevelsSlot;
    *setLevelsSlot = intsetlevels;
    *mixSlot = Mix;
}

// How a float routine treats one side: not at all, unscaled or scaled.
enum Side { kOff, kUnit, kScaled };

template <Side S>
float sidevalue(float sample, float gain)
{
    // An unscaled side ignores its gain and saves the multiply. A side that is off never gets
    // here, since floatmix leaves its statement out.
    if constexpr (S == kUnit)
        return sample;
    else
        return sample * gain;
}

template <bool Stereo, Side L, Side R>
void floatmix(MixLevels* levels, int32_t n, const void* frames, void* destination)
{
    const float* in = static_cast<const float*>(frames);
    float* out = static_cast<float*>(destination);
    float gl = levels->gainLeft;
    float gr = levels->gainRight;
    for (int32_t i = 0; i < n; ++i) {
        // A mono frame feeds the same sample to both sides.
        float sl = Stereo ? in[2 * i] : in[i];
        float sr = Stereo ? in[2 * i + 1] : in[i];
        // Sums are not limited here, unlike in the integer mixers.
        if constexpr (L != kOff) out[2 * i] += sidevalue<L>(sl, gl);
        if constexpr (R != kOff) out[2 * i + 1] += sidevalue<R>(sr, gr);
    }
}

template <bool Stereo>
void floatsetlevels(MixLevels* levels, int32_t left, int32_t right)
{
    // The factor is about 1/127, so level 127 gives a gain of about 1.
    levels->gainLeft = static_cast<float>(left) * 0.007874014787f;
    levels->gainRight = static_cast<float>(right) * 0.007874014787f;
    KernelMix mix;
    // Zero levels are tested before full ones. Levels 127 and 0 therefore take the scaled left
    // routine with a gain of about 1, and -127 is always scaled because it must invert the sample.
    if (left == 0 && right == 0)
        mix = floatmix<Stereo, kOff, kOff>;
    else if (left == 0)
        mix = floatmix<Stereo, kOff, kScaled>;
    else if (right == 0)
        mix = floatmix<Stereo, kScaled, kOff>;
    else if (left == 127 && right == 127)
        mix = floatmix<Stereo, kUnit, kUnit>;
    else if (left == 127)
        mix = floatmix<Stereo, kUnit, kScaled>;
    else if (right == 127)
        mix = floatmix<Stereo, kScaled, kUnit>;
    else
        mix = floatmix<Stereo, kScaled, kScaled>;
    // This writes into the caller's own mix pointer, so its next mix call already uses the new
    // routine.
    if (levels->mixSlot) *levels->mixSlot = mix;
}

template <bool Stereo>
void floatmixersetup(MixLevels* levels, KernelMix* mixSlot, KernelSetLevels* setLevelsSlot)
{
    // No mixer is installed yet: mixSlot is filled by the first level call, which must come before
    // any mixing. MIX_start and MIX_reverbinstall both make that call straight after set-up.
    levels->mixSlot = mixSlot;
    levels->setLevelsSlot = setLevelsSlot;
    *setLevelsSlot = floatsetlevels<Stereo>;
}

} // namespace

void KERN_mixersetups(int32_t floatKernels, KernelMixerSetup out[4])
{
    if (floatKernels) {
        // The order is that of KERN_formatindex. Sample width makes no difference here, because
        // these mixers take floats for either width.
        out[0] = floatmixersetup<false>;
        out[1] = floatmixersetup<true>;
        out[2] = floatmixersetup<false>;
        out[3] = floatmixersetup<true>;
    } else {
        out[0] = intmixersetup<intmixmono<int8_t>>;
        out[1] = intmixersetup<intmixstereo<int8_t>>;
        out[2] = intmixersetup<intmixmono<int16_t>>;
        out[3] = intmixersetup<intmixstereo<int16_t>>;
    }
}
