// The software mixer: 16 channels (one per voice slot) rendered in blocks of
// 256 frames into the driver's buffer, with level ramps and a software reverb.
// Every operation takes the engine lock, so the driver's render and the game's
// channel changes never overlap.
#pragma once

#include <cstdint>

#include "sound/kernels.h"

struct MixChannel {
    uint8_t active;
    int8_t left, right; // current levels, -127..127 (negative inverts the phase)
    uint8_t send;       // reverb send
    int8_t targetLeft, targetRight;
    int8_t stepLeft, stepRight; // +1 or -1
    int8_t reverbLevel;         // ((left + right) >> 1) * send >> 7
    ChannelKernels k;
};
extern MixChannel MIX_channels[KERN_CHANNELS];
extern MixKernelTables MIX_tables;

using MixVoiceEnded = void (*)(int32_t slot);

// Installs the kernel set the processor calls for, picks the output stage,
// marks every channel inactive and clears the mix buffer; removes the reverb
// stage after resetting it.
void MIX_setup(uint32_t formatWord, MixVoiceEnded ended);
// Picks the output stage and block size again.
void MIX_setformat(uint32_t formatWord);
// Starts a channel: 0, or -15 when no source routine plays that format,
// compression and play mode.
int32_t MIX_start(int32_t slot, int32_t format, int32_t compression, int32_t playMode, const uint8_t* data,
                  int32_t count, int32_t loopStart, int32_t loopEnd, int32_t left, int32_t right, int32_t step,
                  int32_t quality, int32_t send);
// Bounds a started frame-codec channel's data (its length is not in the header).
void MIX_limit(int32_t slot, const uint8_t* end);
void MIX_levels(int32_t slot, int32_t left, int32_t right);
void MIX_reverbsend(int32_t slot, int32_t send);
void MIX_rate(int32_t slot, int32_t step);
// The source's position, or -1 when it has none.
int32_t MIX_position(int32_t slot);
// Ramps the channel out into the mix buffer, ends it and reports the voice ended.
void MIX_stop(int32_t slot);
bool MIX_active(int32_t slot);
// The driver's mix callback: frames of the output format into buffer.
void MIX_render(void* buffer, int32_t frames);

// ---- software reverb ----------------------------------------------------------------------

constexpr int32_t MIX_REVERBFLOATS = 11200;
constexpr int32_t MIX_REVERBIDLE = 500; // blocks without a send after which the reverb rests

// Clears the delay lines and sizes them for the output rate.
void MIX_reverbdelays(int32_t rate);
// Installs or removes the reverb's reset, send and return stages.
void MIX_reverbinstall(bool on);
bool MIX_reverbinstalled();
// Inspection (tests): the idle count, the blocks the return stage has worked
// on, and where delay line k lies in the buffer.
int32_t MIX_reverbidle();
uint32_t MIX_reverbblocks();
void MIX_reverbline(int32_t k, int32_t* start, int32_t* length);
// The smallest prime not below n.
int32_t MIX_nextprime(int32_t n);
