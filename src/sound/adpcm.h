// Block ADPCM: 28-frame blocks of 4-bit samples with a second-order
// predictor (15 bytes mono, 30 bytes stereo), its decoders and source stages.
#pragma once

#include <cstdint>

struct KernelStream;
union SourceState;
using KernelFill = int32_t (*)(SourceState* state, int32_t n, void* destination);

constexpr int32_t ADPCM_BLOCKFRAMES = 28;
constexpr int32_t ADPCM_MONOBLOCK = 15;
constexpr int32_t ADPCM_STEREOBLOCK = 30;
constexpr int32_t ADPCM_HEADERBYTES = 8; // history at the start of each fed or streamed buffer
constexpr int32_t ADPCM_SPILLFRAMES = 55;

// The decoder's working record.  The integer decoders keep their history in
// history16, the float decoders in historyF; [channel][0] is the newest.
struct AdpcmDecodeState {
    int32_t framesLeft;
    int16_t history16[2][2];
    float historyF[2][2];
    const uint8_t* source;
    void* destination;
};

// Decode blocks while framesLeft > 0, 28 frames a block, advancing both
// pointers.  The integer forms write 16-bit samples and wrap modulo 2^16; the
// float forms write unclamped floats on the 16-bit scale.
void KERN_adpcmdecodemono16(AdpcmDecodeState* state);
void KERN_adpcmdecodestereo16(AdpcmDecodeState* state);
void KERN_adpcmdecodemonofloat(AdpcmDecodeState* state);
void KERN_adpcmdecodestereofloat(AdpcmDecodeState* state);

// Predictor pairs in 1/256 units, by predictor index 0..3.
extern const int16_t KERN_adpcmcoef[4][2];
// Delta tables by scale and nibble 0..15: floor(nibble * 4096 / 2^scale) as
// floats, and the integer decoders' copy scaled by 256.  Valid data uses
// scales 0..12; the rows 13..15 follow the same rule.  Predictor indexes 4..15
// predict nothing.  Built by KERN_buildadpcmtables.
extern float KERN_adpcmdeltaf[16][16];
extern int32_t KERN_adpcmdelta256[16][16];
void KERN_buildadpcmtables(int32_t withInteger);

// Source-stage state of the block ADPCM groups, all four modes.
struct AdpcmSourceState {
    AdpcmDecodeState dec;
    const uint8_t* data;
    int32_t total;    // one-shot and looped: frames of the sound
    int32_t frames;   // fed and streamed: frames in the current buffer
    int32_t position; // frames decoded from the sound or buffer, a multiple of 28
    int32_t loopStart;
    int32_t loopEnd; // inclusive
    KernelStream* stream;
    int32_t pending; // streamed: frames not yet reported as consumed
    int32_t spillCount;
    union {
        int16_t s16[ADPCM_SPILLFRAMES * 2];
        float f[ADPCM_SPILLFRAMES * 2];
    } spill;
    int16_t savedHistory16[2][2];
    float savedHistoryF[2][2];
    KernelFill* fillSlot; // looped: the channel's fill slot, switched at the loop block
    uint8_t seamInBlock;  // looped: the loop lies inside one block and has wrapped once
};
