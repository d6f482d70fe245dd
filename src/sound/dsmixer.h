// The DirectSound mixer: a self-contained software mixer of 16 voices that
// writes 16-bit stereo blocks straight into a DirectSound secondary buffer
// from a thread of its own.  It stands beside the sound-driver path; nothing
// in the game starts it.
#pragma once

#include <cstdint>

constexpr int32_t DSMIX_VOICES = 16;
constexpr int32_t DSMIX_BLOCKS = 4;        // blocks in the secondary buffer
constexpr int32_t DSMIX_BLOCKDIVISOR = 20; // a block is 1/20 s of output
constexpr int32_t DSMIX_BLOCKROUND = 16;   // block lengths are multiples of this many frames
constexpr int32_t DSMIX_FADEBLOCKS = 16;
constexpr int32_t DSMIX_SETTLEBLOCKS = 3; // blocks waited after the fade
constexpr uint32_t DSMIX_RESETSTEP = 76458;
constexpr uint32_t DSMIX_POSITIONSCALE = 0x100000; // position and step: 1.0 source frame
constexpr int32_t DSMIX_FULLLEVEL = DSMIX_FADEBLOCKS;

// One voice: 16-bit mono samples played at a fixed-point step.
struct DsMixVoice {
    int32_t active; // blocks of fade left; 0 silent
    const int16_t* samples;
    uint32_t frames;
    uint32_t position; // DSMIX_POSITIONSCALE = one frame
    uint32_t step;
    int32_t volume; // 0..127
    uint8_t loop;
};

// 0, or -1 (the debug text says why; nothing stays allocated).
int32_t SND_dsmixerinit(int32_t rate);
// Starts voice v on samples (the table is shared with the mixing thread).
void DSMIX_voicestart(int32_t v, const int16_t* samples, uint32_t frames, uint32_t step, int32_t volume, bool loop);
// Puts voice v back to its start: silent, position 0, the reset step.
void DSMIX_voicereset(int32_t v);
// Over 16 blocks lowers every voice one step a block, waiting for each block.
void DSMIX_fadeall();
// Fades out, waits three blocks, stops the thread and releases everything.
void DSMIX_shutdown();

// Inspection (tests): whether the mixer runs, its block length in frames and
// the blocks mixed so far.
bool DSMIX_running();
int32_t DSMIX_blockframes();
uint32_t DSMIX_blocksmixed();
DsMixVoice DSMIX_voice(int32_t v);
