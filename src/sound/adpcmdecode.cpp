// Block ADPCM decoders: integer (16-bit output, wrapping) and floating point
// (unclamped), mono and stereo, and the tables they use.
#include "sound/adpcm.h"

// Turns ADPCM blocks into 16-bit or float samples. KERN_buildadpcmtables must run first, with a
// nonzero argument if the integer decoders are used, since an unbuilt table holds zeros. Each
// decoder walks the blocks, takes predictor and scale from the block's head and hands a nibble
// reader to a core loop for each channel. Two history samples a channel carry over in the state,
// so blocks must be decoded in order.
const int16_t KERN_adpcmcoef[4][2] = {{0, 0}, {240, 0}, {460, -208}, {392, -220}};

float KERN_adpcmdeltaf[16][16];
int32_t KERN_adpcmdelta256[16][16];

void KERN_buildadpcmtables(int32_t withInteger)
{
    for (int32_t scale = 0; scale < 16; ++scale) {
        for (int32_t nibble = 0; nibble < 16; ++nibble) {
            // Nibbles 8 to 15 stand for -8 to -1. Nibble 9 is -7, and at scale 13 its delta is
            // -28672 >> 13 = -4, down from -3.5.
            int32_t n = nibble >= 8 ? nibble - 16 : nibble;
            // floor(n * 4096 / 2^scale), exact for the negative values too
            int32_t delta = (n * 4096) >> scale;
            KERN_adpcmdeltaf[scale][nibble] = static_cast<float>(delta);
            // The factor 256 puts the delta in the units of the predictor products, so one shift
            // by 8 serves the whole sum.
            if (withInteger) KERN_adpcmdelta256[scale][nibble] = delta * 256;
        }
    }
}

namespace {

struct Predictor {
    int32_t c1;
    int32_t c2;
};

Predictor predictor(int32_t index)
{
    // The index is a header nibble and can reach 15, while the table has four pairs.
    if (index > 3) return {0, 0};
    return {KERN_adpcmcoef[index][0], KERN_adpcmcoef[index][1]};
}

// One channel of one block: 28 nibbles, fetched by nibbleAt(i).
template <typename NibbleAt>
void decodeint(int16_t* out, int32_t stride, int16_t* history, int32_t index, int32_t scale, NibbleAt nibbleAt)
{
    Predictor p = predictor(index);
    const int32_t* delta = KERN_adpcmdelta256[scale];
    int32_t h1 = history[0];
    int32_t h2 = history[1];
    for (int32_t i = 0; i < ADPCM_BLOCKFRAMES; ++i) {
        // With predictor 1, h1 100 and a delta of 48: (240 * 100 + 48 * 256) >> 8 = 141, rounded
        // down from 141.75.
        int32_t s = (p.c1 * h1 + p.c2 * h2 + delta[nibbleAt(i)]) >> 8;
        int16_t wrapped = static_cast<int16_t>(s); // modulo 2^16, no clamping
        out[i * stride] = wrapped;
        h2 = h1;
        // The next prediction starts from the wrapped sample as it was written, not from s.
        h1 = wrapped;
    }
    history[0] = static_cast<int16_t>(h1);
    history[1] = static_cast<int16_t>(h2);
}

// The float decoders keep the block's history at double precision and store
// it as floats between blocks.
template <typename NibbleAt>
void decodefloat(float* out, int32_t stride, float* history, int32_t index, int32_t scale, NibbleAt nibbleAt)
{
    Predictor p = predictor(index);
    double c1 = p.c1 / 256.0;
    double c2 = p.c2 / 256.0;
    const float* delta = KERN_adpcmdeltaf[scale];
    double h1 = history[0];
    double h2 = history[1];
    for (int32_t i = 0; i < ADPCM_BLOCKFRAMES; ++i) {
        double s = c1 * h1 + c2 * h2 + delta[nibbleAt(i)];
        out[i * stride] = static_cast<float>(s);
        h2 = h1;
        h1 = s;
    }
    // Rounding to float at each block's end is part of the result: doubles kept across blocks
    // could change later samples.
    history[0] = static_cast<float>(h1);
    history[1] = static_cast<float>(h2);
}

// Mono block: predictor and scale in byte 0, then two samples a byte, high nibble first.
auto mononibbles(const uint8_t* block)
{
    // Frame 27 reads byte 14, the last of the block.
    return [block](int32_t i) { return (i & 1) ? block[1 + i / 2] & 15 : block[1 + i / 2] >> 4; };
}

// Stereo block: one frame a byte from byte 2, the high nibble left.
auto stereonibbles(const uint8_t* block, int32_t channel)
{
    return [block, channel](int32_t i) { return channel == 0 ? block[2 + i] >> 4 : block[2 + i] & 15; };
}

} // namespace

void KERN_adpcmdecodemono16(AdpcmDecodeState* state)
{
    // The count goes down by whole blocks: 30 frames decode two blocks, write 56 samples and leave
    // framesLeft at -26, so the destination needs room for the rounded-up count.
    while (state->framesLeft > 0) {
        const uint8_t* block = state->source;
        int16_t* out = static_cast<int16_t*>(state->destination);
        decodeint(out, 1, state->history16[0], block[0] >> 4, block[0] & 15, mononibbles(block));
        state->source += ADPCM_MONOBLOCK;
        state->destination = out + ADPCM_BLOCKFRAMES;
        state->framesLeft -= ADPCM_BLOCKFRAMES;
    }
}

void KERN_adpcmdecodestereo16(AdpcmDecodeState* state)
{
    while (state->framesLeft > 0) {
        const uint8_t* block = state->source;
        int16_t* out = static_cast<int16_t*>(state->destination);
        // Byte 0 holds both predictors and byte 1 both scales, left in the high nibble. Each
        // channel writes every second sample, which interleaves them.
        decodeint(out, 2, state->history16[0], block[0] >> 4, block[1] >> 4, stereonibbles(block, 0));
        decodeint(out + 1, 2, state->history16[1], block[0] & 15, block[1] & 15, stereonibbles(block, 1));
        state->source += ADPCM_STEREOBLOCK;
        state->destination = out + 2 * ADPCM_BLOCKFRAMES;
        state->framesLeft -= ADPCM_BLOCKFRAMES;
    }
}

void KERN_adpcmdecodemonofloat(AdpcmDecodeState* state)
{
    while (state->framesLeft > 0) {
        const uint8_t* block = state->source;
        float* out = static_cast<float*>(state->destination);
        decodefloat(out, 1, state->historyF[0], block[0] >> 4, block[0] & 15, mononibbles(block));
        state->source += ADPCM_MONOBLOCK;
        state->destination = out + ADPCM_BLOCKFRAMES;
        state->framesLeft -= ADPCM_BLOCKFRAMES;
    }
}

void KERN_adpcmdecodestereofloat(AdpcmDecodeState* state)
{
    while (state->framesLeft > 0) {
        const uint8_t* block = state->source;
        float* out = static_cast<float*>(state->destination);
        decodefloat(out, 2, state->historyF[0], block[0] >> 4, block[1] >> 4, stereonibbles(block, 0));
        decodefloat(out + 1, 2, state->historyF[1], block[0] & 15, block[1] & 15, stereonibbles(block, 1));
        state->source += ADPCM_STEREOBLOCK;
        state->destination = out + 2 * ADPCM_BLOCKFRAMES;
        state->framesLeft -= ADPCM_BLOCKFRAMES;
    }
}
