// Fixture writers for the sound kernel tests: an LSB-first bit writer for the
// frame codec, block ADPCM blocks from nibbles, and a small channel chain that
// drives the kernels the way the software mixer does.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "sound/kernels.h"

namespace support {

// Bits in the frame codec's order: each value's first bit is its least
// significant, bytes fill from their least significant bit upward.
struct SoundBitWriter {
    std::vector<uint8_t> bytes;
    int32_t used = 0; // bits used in the last byte (0 = start a new one)

    void put(uint32_t value, int32_t n);
    void bits(std::initializer_list<int> sequence);
    // Pads to a byte boundary and adds spare zero bytes (the reader looks ahead).
    std::vector<uint8_t> finish(int32_t spare = 4);
};

// A frame codec stream header.
void sound_frameheader(SoundBitWriter& w, int reduced, int t, int g, int m);
// A frame whose coefficient indexes are all reflectionIndex (the 5-bit ones
// take reflectionIndex & 31), with each subframe's lag p, pitch gain index and
// fixed gain index, and silent excitation in the simple code (needs i0 at or
// above the threshold).
void sound_silentframe(SoundBitWriter& w, int reflectionIndex, int p, int pitchGain, int fixedGain);

// Block ADPCM: one mono block of predictor, scale and 28 nibbles; one stereo block.
void sound_monoblock(std::vector<uint8_t>& out, int predictor, int scale, const int nibbles[28]);
void sound_stereoblock(std::vector<uint8_t>& out, int predL, int scaleL, int predR, int scaleR, const int left[28],
                       const int right[28]);
// count blocks of pseudo-random nibbles with valid headers, from seed.
std::vector<uint8_t> sound_randomadpcm(int32_t blocks, int32_t channels, uint32_t seed);

// A source buffer laid out like the mixer's: KERN_SOURCEFRONT bytes in front
// of the data and room for a block's overshoot behind the request.
struct SoundScratch {
    alignas(16) unsigned char bytes[KERN_SOURCEBYTES];
    void* data() { return bytes + KERN_SOURCEFRONT; }
};

// One mixer channel driven as the software mixer drives it.
struct SoundChannel {
    ChannelKernels k{};
    bool active = false;
};

// Starts a channel: source set-up, main mixer, resampler, rate and levels.
// Returns false when the tables have no source routine for it.
bool sound_start(MixKernelTables& t, SoundChannel& ch, int32_t channel, int32_t group, int32_t mode,
                 const uint8_t* data, int32_t count, int32_t loopStart, int32_t loopEnd, int32_t step, int32_t quality,
                 int32_t left, int32_t right);
// Mixes n frames of the channel into the mix buffer at frame offset; returns
// the fill result (below 0 stops the channel).
int32_t sound_mix(MixKernelTables& t, SoundChannel& ch, int32_t n, int32_t offset);
// Renders frames through all active channels into out (16-bit stereo output
// by the selected stage), block by block, clearing the mix buffer after each.
void sound_render(MixKernelTables& t, SoundChannel* channels, int32_t count, int32_t frames, uint8_t* out);

// A source kernel of group through its set's table entry, as the mixer
// starts one; run fills n frames of channels samples into a scratch buffer
// of guard bytes and reads them back (16-bit in set 0, float in set 1).
struct SoundSource {
    std::unique_ptr<MixKernelTables> tables = std::make_unique<MixKernelTables>();
    SourceState state;
    KernelFill fill = nullptr;
    KernelPosition position = nullptr;
    int set, channels;

    SoundSource(int set, int group, int channels, int mode, const uint8_t* data, int32_t count, int32_t loopStart,
                int32_t loopEnd, int32_t channel);
    int32_t run(int32_t n, std::vector<double>* out, unsigned char guard = 0);
};

// Queued source buffers, each with its frame (or sample) count, handed out
// one at a time in order.
using SoundBufferQueue = std::vector<std::pair<std::vector<uint8_t>*, int32_t>>;

// A kernel stream over a queue of buffers: nextBuffer hands them out (1 when
// none is left), consumed records every report.
struct SoundStreamQueue : KernelStream {
    SoundBufferQueue queue;
    std::vector<int32_t> consumedReports;
    SoundStreamQueue();
};

// The fed mode's supplier: sound_feed (for refillCallback) hands out the
// queue of the feed installed in sound_feeding, counting its calls; with
// the queue empty it answers 1, leaving a null pointer when endWithNull.
struct SoundFeed {
    SoundBufferQueue queue;
    int32_t calls = 0;
    bool endWithNull = true;
    bool bounded = false; // each buffer's end given to the source (refillEnd)
};
extern SoundFeed* sound_feeding;
int32_t sound_feed(const uint8_t** data, int32_t* count);

// A fixed pseudo-random sequence for test material.
struct SoundNoise {
    uint32_t state;
    explicit SoundNoise(uint32_t seed) : state(seed ? seed : 1) {}
    uint32_t next();
    int32_t range(int32_t lo, int32_t hi); // lo..hi inclusive
};

} // namespace support
