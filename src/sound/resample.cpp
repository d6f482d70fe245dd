// The resamplers: source frames to output-rate frames, block by block with
// no look-ahead, carrying up to two source frames and a skip count across
// blocks.  Linear interpolation in both sets; sample-and-hold in the
// floating-point set for low-quality samples.
#include <cstdint>

#include "sound/kernels.h"

namespace {

// Turns blocks of source frames into blocks at another rate, given a 16.16 fixed-point step of
// source frames per output frame. For each block the caller first asks the count function how many
// source frames to supply, then passes those and the same n to the resample function. Between
// blocks ResamplerState carries the fraction and the frames still needed, so the waveform runs on
// unbroken. The linear form picks its two functions by whether step is below, at or above 1.0; the
// hold form uses one pair for every step.
constexpr int32_t kUnit = 0x10000;

enum Regime { kBelow, kAtUnit, kAbove };

Regime regime(int32_t step)
{
    return step < kUnit ? kBelow : step == kUnit ? kAtUnit : kAbove;
}

int32_t clampstep(int32_t step)
{
    return step < 0 ? 0 : step > KERN_MAXSTEP ? KERN_MAXSTEP : step;
}

// The carried frame slots in the sample form S.
template <typename S>
S* slot(decltype(ResamplerState::kept)& frame)
{
    if constexpr (sizeof(S) == 1)
        return frame.s8;
    else if constexpr (sizeof(S) == 2)
        return frame.s16;
    else
        return frame.f;
}

// Interpolation of a and b at fraction f (0..65535).  The integer loops round
// the last output of a run differently from the others, as their packed
// weights are applied in a different order there.
template <typename S>
S interpolate(S a, S b, uint32_t f, bool last)
{
    if constexpr (sizeof(S) == 4) {
        float w = static_cast<float>(f) * 1.5258e-05f;
        return a * (1.0f - w) + b * w;
    } else if constexpr (sizeof(S) == 2) {
        int64_t wa = 65535 - static_cast<int64_t>(f);
        int64_t wb = f;
        // With a 1000, b 2001 and f 32768 this gives 1500, while the last-output form truncates
        // each product by itself and gives 1499. The weights add up to slightly less than one, so
        // at fraction 0 a sample of 1000 becomes 999.
        if (!last) return static_cast<S>((a * (wa >> 1) + b * (wb >> 1)) >> 15);
        return static_cast<S>(((a * wa) >> 16) + ((b * wb) >> 16));
    } else {
        int64_t wa = 65535 - static_cast<int64_t>(f);
        int64_t wb = f;
        // Eight-bit samples are scaled up to 16 bits first; the extra 8 in the shifts takes that
        // off again.
        int64_t a16 = a * 256;
        int64_t b16 = b * 256;
        if (!last) return static_cast<S>((a16 * (wa >> 1) + b16 * (wb >> 1)) >> 23);
        return static_cast<S>((((a16 * wa) >> 16) + ((b16 * wb) >> 16)) >> 8);
    }
}

void resetstate(ResamplerState* state)
{
    state->index = 0;
    state->fraction = 0;
    state->keptFlag = 0;
    state->historyFlag = 0;
    state->skip = 0;
}

int32_t unitcount(ResamplerState*, int32_t n)
{
    return n;
}

// Hands back the source pointer itself, so the caller must read the result through *output after
// the call, not from its own buffer.
void unitresample(ResamplerState*, int32_t, void* source, void** output)
{
    *output = source;
}

// Steps n output frames through the prepared frames from *index at fraction
// *f, then keeps the last frame read as history for the next call.
template <typename S, int C>
void interpolaterun(ResamplerState* state, int32_t n, const S* prepared, S* out, int64_t* index, uint32_t* f)
{
    int64_t lastB = 0;
    for (int32_t k = 0; k < n; ++k) {
        const S* a = prepared + *index * C;
        for (int32_t c = 0; c < C; ++c)
            out[k * C + c] = interpolate<S>(a[c], a[C + c], *f, k == n - 1);
        lastB = *index + 1;
        *f += static_cast<uint32_t>(state->step);
        *index += *f >> 16;
        *f &= 0xFFFF;
    }
    for (int32_t c = 0; c < C; ++c)
        slot<S>(state->history)[c] = prepared[lastB * C + c];
    state->historyFlag = 1;
}

// Linear, step above 1.0.
int32_t abovecount(ResamplerState* state, int32_t n)
{
    if (n <= 0) return 0;
    int64_t s = state->step;
    int64_t f = state->fraction;
    // a is how many whole frames the last output lies past the start. At step 1.5 with n 4 and
    // nothing carried, outputs fall at 0, 1.5, 3 and 4.5, so a is 4 and frames 0 to 5 are needed:
    // 4 + 1 + 0 + 1 = 6.
    int64_t a = ((n - 1) * s + f) >> 16;
    int64_t result = a + 1 + state->skip + (state->historyFlag ? 0 : 1);
    // This changes the state, so the count must be asked for once per block, with the n given to
    // aboveresample. In the example the next output is at 6, one past frame 5 kept as history, so
    // skip becomes 1.
    state->skip = static_cast<int8_t>(((n * s + f) >> 16) - a - 1);
    return static_cast<int32_t>(result);
}

template <typename S, int C>
void aboveresample(ResamplerState* state, int32_t n, void* source, void** output)
{
    if (n <= 0) return;
    S* prepared = static_cast<S*>(source);
    if (state->historyFlag) {
        // History is written into the frame just before source, so the buffer needs writable room
        // there; belowresample can need two such frames.
        prepared -= C;
        for (int32_t c = 0; c < C; ++c)
            prepared[c] = slot<S>(state->history)[c];
    }
    int64_t index = state->index;
    uint32_t f = state->fraction;
    interpolaterun<S, C>(state, n, prepared, static_cast<S*>(*output), &index, &f);
    // The next block counts from its history frame as frame 0, so its index is the skip.
    state->index = state->skip;
    state->fraction = f;
}

// Linear, step below 1.0.
int32_t belowcount(ResamplerState* state, int32_t n)
{
    if (n <= 0) return 0;
    int64_t a = ((n - 1) * static_cast<int64_t>(state->step) + state->fraction) >> 16;
    // Carried frames need not be supplied again. At step 0.5 and n 3, a fresh state needs 3 frames
    // for outputs at 0, 0.5 and 1; the next block starts at 1.5 with frames 1 and 2 carried and
    // needs only 1 more.
    return static_cast<int32_t>(a + 1 + (state->historyFlag ? 0 : 1) - (state->keptFlag ? 1 : 0));
}

template <typename S, int C>
void belowresample(ResamplerState* state, int32_t n, void* source, void** output)
{
    if (n <= 0) return;
    S* prepared = static_cast<S*>(source);
    if (state->historyFlag) {
        prepared -= C;
        for (int32_t c = 0; c < C; ++c)
            prepared[c] = slot<S>(state->history)[c];
    }
    // The kept frame is older than the history frame, so it goes in front of it.
    if (state->keptFlag) {
        prepared -= C;
        for (int32_t c = 0; c < C; ++c)
            prepared[c] = slot<S>(state->kept)[c];
    }
    int64_t index = 0;
    uint32_t f = state->fraction;
    interpolaterun<S, C>(state, n, prepared, static_cast<S*>(*output), &index, &f);
    // The last step did not reach the next frame: that frame is still due.
    state->keptFlag = f >= static_cast<uint32_t>(state->step) ? 1 : 0;
    if (state->keptFlag) {
        for (int32_t c = 0; c < C; ++c)
            slot<S>(state->kept)[c] = prepared[index * C + c];
    }
    state->fraction = f;
}

template <typename S, int C>
int32_t linearsetrate(ResamplerState* state, int32_t step)
{
    step = clampstep(step);
    Regime r = regime(step);
    // The regimes carry their frames differently, so a change of regime starts afresh, while a
    // change of step within one keeps the position.
    if (r != regime(state->step)) resetstate(state);
    state->step = step;
    KernelSourceCount count = r == kBelow ? belowcount : r == kAtUnit ? unitcount : abovecount;
    KernelResample resample = r == kBelow ? belowresample<S, C> : r == kAtUnit ? unitresample : aboveresample<S, C>;
    if (state->sourceCountSlot) *state->sourceCountSlot = count;
    if (state->resampleSlot) *state->resampleSlot = resample;
    return 0;
}

// Fills only the set-rate slot; linearsetrate fills the other two, so a rate must be set before
// the first block.
template <typename S, int C>
int32_t linearsetup(ResamplerState* state, KernelSetRate* setRateSlot, KernelSourceCount* sourceCountSlot,
                    KernelResample* resampleSlot)
{
    resetstate(state);
    state->step = 0;
    state->setRateSlot = setRateSlot;
    state->sourceCountSlot = sourceCountSlot;
    state->resampleSlot = resampleSlot;
    *setRateSlot = linearsetrate<S, C>;
    return 0;
}

// Sample-and-hold (floating-point set).  The held frame sits in front of the
// new frames; it stays due while the position has not reached the first of them.
int32_t holdsetrate(ResamplerState* state, int32_t step)
{
    state->step = clampstep(step);
    return 0;
}

int32_t holdcount(ResamplerState* state, int32_t n)
{
    if (n <= 0) return 0;
    int64_t s = state->step;
    int64_t f = state->fraction;
    int64_t held = state->keptFlag ? 1 : 0;
    switch (regime(state->step)) {
    case kAtUnit:
        return n;
    case kBelow:
        return static_cast<int32_t>((((n - 1) * s + f) >> 16) + 1 - held);
    // Above 1.0 the frames stepped over after the last output are taken as well: from a fresh
    // state at step 1.5, n 4 takes 6 frames although only 0, 1, 3 and 4 are output.
    default:
        return static_cast<int32_t>(((n * s + f) >> 16) - held);
    }
}

template <int C>
void holdresample(ResamplerState* state, int32_t n, void* source, void** output)
{
    if (regime(state->step) == kAtUnit) {
        *output = source;
        return;
    }
    if (n <= 0) return;
    const float* in = static_cast<const float*>(source);
    float* out = static_cast<float*>(*output);
    int64_t held = state->keptFlag ? 1 : 0;
    int64_t position = state->fraction;
    for (int32_t k = 0; k < n; ++k) {
        int64_t i = position >> 16;
        const float* frame = i < held ? state->kept.f : in + (i - held) * C;
        for (int32_t c = 0; c < C; ++c)
            out[k * C + c] = frame[c];
        position += state->step;
    }
    uint32_t f = static_cast<uint32_t>(position & 0xFFFF);
    state->fraction = f;
    // Below 1.0, the fraction is smaller than step just after crossing into a new frame; otherwise
    // the frame last output is still due and is carried over.
    if (f >= static_cast<uint32_t>(state->step)) {
        float last[C];
        for (int32_t c = 0; c < C; ++c)
            last[c] = out[(n - 1) * C + c];
        for (int32_t c = 0; c < C; ++c)
            state->kept.f[c] = last[c];
        state->keptFlag = 1;
    } else {
        state->keptFlag = 0;
    }
}

template <int C>
int32_t holdsetup(ResamplerState* state, KernelSetRate* setRateSlot, KernelSourceCount* sourceCountSlot,
                  KernelResample* resampleSlot)
{
    state->fraction = 0;
    state->keptFlag = 0;
    state->step = 0;
    state->setRateSlot = setRateSlot;
    state->sourceCountSlot = sourceCountSlot;
    state->resampleSlot = resampleSlot;
    *setRateSlot = holdsetrate;
    *sourceCountSlot = holdcount;
    *resampleSlot = holdresample<C>;
    return 0;
}

} // namespace

void KERN_resamplersetups(int32_t floatKernels, KernelResamplerSetup out[2][4])
{
    // Rows are quality, columns 8-bit mono, 8-bit stereo, 16-bit mono and 16-bit stereo. The
    // floating-point set sees samples already converted, so only the channel count matters there.
    if (floatKernels) {
        out[0][0] = holdsetup<1>;
        out[0][1] = holdsetup<2>;
        out[0][2] = holdsetup<1>;
        out[0][3] = holdsetup<2>;
        out[1][0] = linearsetup<float, 1>;
        out[1][1] = linearsetup<float, 2>;
        out[1][2] = linearsetup<float, 1>;
        out[1][3] = linearsetup<float, 2>;
        return;
    }
    for (int32_t q = 0; q < 2; ++q) {
        out[q][0] = linearsetup<int8_t, 1>;
        out[q][1] = linearsetup<int8_t, 2>;
        out[q][2] = linearsetup<int16_t, 1>;
        out[q][3] = linearsetup<int16_t, 2>;
    }
}
