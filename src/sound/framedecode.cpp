// The frame codec's decoder: stream header, frame decode with pitch
// prediction and half-rate interpolation, reflection-to-predictor conversion
// and the all-pole synthesis filter.
#include <cmath>
#include <cstring>

#include "sound/convert.h"
#include "sound/framecodec.h"

// A frame is decoded by building an excitation signal and running it through a 12th-order all-pole
// filter. KERN_framestart reads the stream header, fills the gain table and clears the histories,
// so it has to come before the first KERN_framedecode. Each decode reads the coefficient indices
// and then four subframes, adds scaled past excitation to the coded values, saves the new history
// and filters the frame in place. With bias set, the result is in the form KERN_frameto16 expects.
// Excitation, filter memory and coefficients carry over from frame to frame in the state.
const float KERN_reflectiontable[64] = {
    0.0f,       -0.996776f, -0.990327f, -0.983879f, -0.977431f, -0.970982f, -0.964534f, -0.958085f,
    -0.951637f, -0.930754f, -0.904960f, -0.879167f, -0.853373f, -0.827579f, -0.801786f, -0.775992f,
    -0.750198f, -0.724405f, -0.698611f, -0.670635f, -0.619048f, -0.567460f, -0.515873f, -0.464286f,
    -0.412698f, -0.361111f, -0.309524f, -0.257937f, -0.206349f, -0.154762f, -0.103175f, -0.051587f,
    0.0f,       0.051587f,  0.103175f,  0.154762f,  0.206349f,  0.257937f,  0.309524f,  0.361111f,
    0.412698f,  0.464286f,  0.515873f,  0.567460f,  0.619048f,  0.670635f,  0.698611f,  0.724405f,
    0.750198f,  0.775992f,  0.801786f,  0.827579f,  0.853373f,  0.879167f,  0.904960f,  0.930754f,
    0.951637f,  0.958085f,  0.964534f,  0.970982f,  0.977431f,  0.983879f,  0.990327f,  0.996776f,
};

void KERN_framestart(const uint8_t* header, FrameDecoderState* state, const uint8_t* end)
{
    KERN_endint();
    KERN_bitstart(&state->reader, header, end);
    BitReader* r = &state->reader;
    state->reducedBandwidth = static_cast<uint8_t>(KERN_readbits(r, 1));
    // The threshold lies between 17 and 32; KERN_framedecode compares each frame's first
    // coefficient index with it to choose the excitation code.
    state->threshold = 32 - KERN_readbits(r, 4);
    uint32_t g = KERN_readbits(r, 4);
    uint32_t m = KERN_readbits(r, 6);
    double multiplier = 1.04 + m * 0.001;
    state->gains[0] = static_cast<float>((g + 1) * 8.0);
    // The gains form a geometric series: g = 3 and m = 20 give 32, then 32 * 1.06 = 33.92, and so
    // on.
    for (int32_t i = 1; i < 64; ++i)
        state->gains[i] = static_cast<float>(state->gains[i - 1] * multiplier);
    std::memset(state->refl, 0, sizeof state->refl);
    std::memset(state->synth, 0, sizeof state->synth);
    // Only the history needs clearing, as the frame part is written before pitch prediction reads
    // it.
    std::memset(state->excitation, 0, FRAME_HISTORY * sizeof(float));
}

void KERN_framelimit(FrameDecoderState* state, const uint8_t* end)
{
    state->reader.end = end;
}

bool KERN_framebitsleft(const FrameDecoderState* state)
{
    const BitReader& r = state->reader;
    if (!r.end || !r.ptr) return true;
    // The reader has loaded the bytes before ptr, of which count bits are
    // still unread; ptr runs on past end while it feeds zeros.
    const auto end = static_cast<int64_t>(reinterpret_cast<uintptr_t>(r.end));
    const auto ptr = static_cast<int64_t>(reinterpret_cast<uintptr_t>(r.ptr));
    // With ptr one byte past end and 10 bits held, 8 of them are fed zeros: -8 + 10 leaves 2 real
    // bits.
    const int64_t left = (end - ptr) * 8 + int64_t{r.count};
    return left > 0;
}
void KERN_reflectiontopredictor(const float* r, double* a)
{
    double t[FRAME_ORDER];
    double u[FRAME_ORDER];
    // The predictor is found from the lattice filter's impulse response. t starts as the lattice
    // memory just after a unit impulse has passed through, hence 1 followed by the first 11
    // coefficients.
    t[0] = 1.0;
    for (int32_t i = 0; i < FRAME_ORDER - 1; ++i)
        t[i + 1] = r[i];
    for (int32_t i = 0; i < FRAME_ORDER; ++i) {
        double x = -r[11] * t[11];
        // Going downward, each t[j + 1] is used before it is overwritten.
        for (int32_t j = 10; j >= 0; --j) {
            x -= r[j] * t[j];
            t[j + 1] = t[j] + x * r[j];
        }
        t[0] = x;
        u[i] = x;
        // u is the impulse response after its leading 1. Taking out what the earlier coefficients
        // explain leaves a[i]: with only r[0] = 0.5, u begins -0.5, 0.25, so a[0] = -0.5 and a[1]
        // = 0.25 - 0.25 = 0.
        for (int32_t j = 0; j < i; ++j)
            x -= a[j] * u[i - 1 - j];
        a[i] = x;
    }
}

void KERN_framesynth(FrameDecoderState* state, int32_t first, int32_t count, int32_t bias)
{
    double a[FRAME_ORDER];
    KERN_reflectiontopredictor(state->refl, a);
    float* frame = state->excitation + FRAME_HISTORY;
    float* y = state->synth;
    for (int32_t n = first; n < first + count; ++n) {
        double sum = frame[n];
        for (int32_t k = 0; k < FRAME_ORDER; ++k)
            sum += a[k] * y[k];
        float out = static_cast<float>(sum);
        std::memmove(y + 1, y, (FRAME_ORDER - 1) * sizeof(float));
        // The history keeps the unbiased output, since the bias would otherwise feed back through
        // the filter.
        y[0] = out;
        frame[n] = bias ? out + FRAME_BIAS : out;
    }
}

void KERN_frameinterpolate(float* e, int32_t o)
{
    // Each filled position reads only neighbours at odd distances, which are decoded values or
    // padding, so working in place is sound.
    for (int32_t k = 1 - o; k < FRAME_SUBFRAME; k += 2) {
        e[k] = 0.59738597f * (e[k - 1] + e[k + 1]) - 0.11459156f * (e[k - 3] + e[k + 3]) +
               0.01803268f * (e[k - 5] + e[k + 5]);
    }
}

void KERN_framedecode(FrameDecoderState* state, int32_t bias)
{
    KERN_endint();
    BitReader* r = &state->reader;
    uint32_t i0 = KERN_readbits(r, 6);
    // The first index does double duty: it picks a coefficient and also selects the prefix code
    // when below the threshold.
    int32_t prefix = i0 < state->threshold ? 1 : 0;
    uint32_t index[FRAME_ORDER];
    index[0] = i0;
    for (int32_t k = 1; k < 4; ++k)
        index[k] = KERN_readbits(r, 6);
    for (int32_t k = 4; k < FRAME_ORDER; ++k)
        index[k] = 16 + KERN_readbits(r, 5);
    float delta[FRAME_ORDER];
    // A quarter of the distance is added before each of the four filter segments, so the
    // coefficients arrive at the new values in the last one.
    for (int32_t k = 0; k < FRAME_ORDER; ++k)
        delta[k] = (KERN_reflectiontable[index[k]] - state->refl[k]) * 0.25f;

    float* x = state->excitation; // past excitation, then the frame
    float* frame = x + FRAME_HISTORY;
    for (int32_t s = 0; s < 4; ++s) {
        uint32_t p = KERN_readbits(r, 8);
        float pitchGain = static_cast<float>(KERN_readbits(r, 4) * 0.06666666666666667);
        float fixedGain = state->gains[KERN_readbits(r, 6)];
        // Fresh zeros each time give the interpolation its 5 margin values and leave undecoded
        // positions silent when z is set.
        float padded[5 + FRAME_SUBFRAME + 5] = {};
        float* e = padded + 5;
        if (!state->reducedBandwidth) {
            KERN_excitation(r, e, FRAME_SUBFRAME, 1, prefix);
        } else {
            int32_t o = static_cast<int32_t>(KERN_readbits(r, 1));
            int32_t z = static_cast<int32_t>(KERN_readbits(r, 1));
            KERN_excitation(r, e + o, FRAME_SUBFRAME / 2, 2, prefix);
            if (!z) {
                KERN_frameinterpolate(e, o);
                fixedGain *= 0.5f;
            }
        }
        for (int32_t j = 0; j < FRAME_SUBFRAME; ++j) {
            int32_t n = FRAME_SUBFRAME * s + j;
            // Lags above the kept history reach past the oldest excitation
            // kept; those samples count as silence.
            int32_t past = FRAME_HISTORY + n - FRAME_SUBFRAME - static_cast<int32_t>(p);
            float pitched = past >= 0 ? x[past] : 0.0f;
            frame[n] = pitchGain * pitched + fixedGain * e[j];
        }
    }
    // The last three subframes become the history now, because the synthesis below overwrites the
    // excitation with output.
    std::memmove(x, frame + FRAME_SUBFRAME, FRAME_HISTORY * sizeof(float));

    // Three short segments ease the coefficients over the first 36 samples; the remaining 396 use
    // the final set.
    static const int32_t kSegments[4][2] = {{0, 12}, {12, 12}, {24, 12}, {36, FRAME_SAMPLES - 36}};
    for (const auto& segment : kSegments) {
        for (int32_t k = 0; k < FRAME_ORDER; ++k)
            state->refl[k] += delta[k];
        KERN_framesynth(state, segment[0], segment[1], bias);
    }
}

void KERN_frameto16(const float* biased, int16_t* destination, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        // Within the bias's binade the subtraction is exact.
        float v = biased[i] - FRAME_BIAS;
        int16_t s = 0;
        if (v >= 32767.0f)
            s = 32767;
        else if (v <= -32768.0f)
            s = -32768;
        else if (v == v)
            s = static_cast<int16_t>(std::lrint(v));
        destination[i] = s;
    }
}
