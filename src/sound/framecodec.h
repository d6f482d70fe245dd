// The predictive frame codec: a bit stream of 432-sample frames with 12
// reflection coefficients and four subframes of pitch-predicted, coded
// excitation; its decoder and source stages.
#pragma once

#include <cstdint>

struct KernelStream;

constexpr int32_t FRAME_SAMPLES = 432;
constexpr int32_t FRAME_SUBFRAME = 108;
constexpr int32_t FRAME_HISTORY = 324;
constexpr int32_t FRAME_ORDER = 12;
constexpr float FRAME_BIAS = 12582912.0f; // 1.5 * 2^23: leaves a rounded integer in the low mantissa bits

// Bits are taken from the least significant bit of each byte upward.  The
// buffer always holds at least 8 unread bits.  Bytes at or past end (when end
// is not null) read as 0, so damaged data cannot lead the reader astray.
struct BitReader {
    const uint8_t* ptr; // next byte to load
    uint32_t buffer;
    uint32_t count;
    const uint8_t* end;
};

void KERN_bitstart(BitReader* reader, const uint8_t* data, const uint8_t* end);
// The next n bits (n <= 8), the first bit read as the least significant.
uint32_t KERN_readbits(BitReader* reader, int32_t n);

struct FrameDecoderState {
    BitReader reader;
    uint8_t reducedBandwidth;
    uint32_t threshold;
    float gains[64];
    float refl[FRAME_ORDER];
    float synth[FRAME_ORDER];                        // the most recent outputs, newest first
    float excitation[FRAME_HISTORY + FRAME_SAMPLES]; // past excitation, then the current frame
    // Source-mode fields.
    int32_t total;    // one-shot: samples of the sound
    int32_t left;     // samples of the decoded frame not yet handed out
    int32_t position; // one-shot: samples handed out; fed and streamed: samples used of the buffer
    const uint8_t* data;
    int32_t count; // fed and streamed: samples in the current buffer
    KernelStream* stream;
    int32_t pending;
};

// Starts the bit reader at the header and reads the stream header; clears the
// coefficients and both histories.  end bounds the data (null: unbounded).
void KERN_framestart(const uint8_t* header, FrameDecoderState* state, const uint8_t* end = nullptr);
// Whether the bit reader has bits of its data left that it has not handed
// out; an unbounded reader always has.
bool KERN_framebitsleft(const FrameDecoderState* state);
// Bounds the bit reader's data (null: unbounded).
void KERN_framelimit(FrameDecoderState* state, const uint8_t* end);
// Decodes the next 432 samples into the frame part of the excitation array;
// with bias each value has FRAME_BIAS added.
void KERN_framedecode(FrameDecoderState* state, int32_t bias);
// Biased values to 16-bit samples, clamped to -32768..32767.
void KERN_frameto16(const float* biased, int16_t* destination, int32_t count);

// The reflection-coefficient table.
extern const float KERN_reflectiontable[64];
// Reflection coefficients r[0..11] to predictor coefficients a[0..11] of the
// all-pole filter y = x + sum a[k] * y(n - 1 - k).  The coefficients stay in
// double precision: near the unit circle single precision would move poles.
void KERN_reflectiontopredictor(const float* r, double* a);
// Filters frame samples first..first+count-1 in place through the all-pole
// filter of the current reflection coefficients, carrying the synthesis history.
void KERN_framesynth(FrameDecoderState* state, int32_t first, int32_t count, int32_t bias);

// Excitation code words: one record per 8-bit look-ahead and model.
enum : uint8_t {
    EXC_VALUE = 0,
    EXC_LARGE = 1,   // large-value escape
    EXC_ZERORUN = 2, // zero-run escape
};
struct ExcitationEntry {
    uint8_t nextModel;
    uint8_t length;
    uint8_t kind;
    int8_t value;
};
// The look-up table of model 0 or 1, derived from the code table once.
const ExcitationEntry* KERN_excitationtable(int32_t model);
// Decodes count excitation values at e[0], e[stride], ... with the prefix code
// (prefix != 0) or the simple code.
void KERN_excitation(BitReader* reader, float* e, int32_t count, int32_t stride, int32_t prefix);
// Fills the odd (o = 0) or even (o = 1) positions of a 108-value subframe from
// the decoded ones; e must have 5 writable values before and after the subframe.
void KERN_frameinterpolate(float* e, int32_t o);
