// The software mixer's kernel tables: the routine slots one kernel set fills,
// the per-channel kernel block and the calling contract between them.
#pragma once

#include <bit>
#include <cstdint>

#include "sound/adpcm.h"
#include "sound/framecodec.h"

static_assert(std::endian::native == std::endian::little, "the kernels keep samples in little-endian form");

// Sample format codes, for sources and outputs alike.
enum : int32_t {
    KERN_FMT_8MONO = 1,
    KERN_FMT_8STEREO = 2,
    KERN_FMT_16MONO = 4,
    KERN_FMT_16STEREO = 8,
};

// Source groups and source modes; the source set-up entry is 4 * group + mode.
enum : int32_t {
    KERN_GROUP_PCM8MONO = 0,
    KERN_GROUP_PCM8STEREO = 1,
    KERN_GROUP_PCM16MONO = 2,
    KERN_GROUP_PCM16STEREO = 3,
    KERN_GROUP_ADPCMMONO = 4,
    KERN_GROUP_ADPCMSTEREO = 5,
    KERN_GROUP_FRAMECODEC = 6,
};
enum : int32_t {
    KERN_MODE_ONESHOT = 0,
    KERN_MODE_LOOPED = 1,
    KERN_MODE_FED = 2,
    KERN_MODE_STREAMED = 3,
};

constexpr int32_t KERN_BLOCKFRAMES = 256;    // output frames per mixer block
constexpr int32_t KERN_MAXSTEP = 0x80000;    // 8.0 source frames per output frame
constexpr int32_t KERN_SOURCEFRONT = 16;     // bytes in front of the source data kept for the resampler
constexpr int32_t KERN_MIXBYTES = 2048;      // 256 float stereo frames
constexpr int32_t KERN_SOURCEBYTES = 16744;  // rate 8.0 in float stereo plus a block's overshoot
constexpr int32_t KERN_RESAMPLEBYTES = 2064; // 256 float stereo frames plus slack
constexpr int32_t KERN_CHANNELS = 16;

// Where a streamed source takes its buffers from: the voice queue of the
// channel's stream.  nextBuffer answers 0 and stores a buffer and its frame
// count, or non-zero when nothing is queued; consumed credits frames played.
// end is where the bytes of the buffer nextBuffer handed out last end (null:
// not known); a source whose frames are read bit by bit stops there, whatever
// the frame count claims.
struct KernelStream {
    int32_t (*nextBuffer)(KernelStream* stream, const uint8_t** data, int32_t* frames);
    void (*consumed)(KernelStream* stream, int32_t frames);
    const uint8_t* end = nullptr;
};

// The stream of each mixer channel, registered by the streaming layer before
// it starts a streamed channel; the streamed set-ups look their channel up here.
extern KernelStream* KERN_streams[KERN_CHANNELS];

// The refill callback of fed sources: 0 when it stored a new buffer and its
// length, non-zero when it has nothing now.  One for all channels.
using KernelRefill = int32_t (*)(const uint8_t** data, int32_t* count);
extern KernelRefill refillCallback;
// The end of the buffer the refill callback stored last, for a callback that
// knows it: a fed compression-9 source then reads that buffer's bits no
// further and drops the frames its bytes do not hold, with a report.  The
// source clears it before each call, so a callback that leaves it alone
// keeps its buffers unbounded, as they always were.
extern const uint8_t* refillEnd;

// The start value of a fed source's data pointer: not null, never read; it
// makes the first fill ask for a buffer.
extern const uint8_t KERN_fedmarker[1];

// PCM source state, all four modes (each mode uses its own fields).
struct PcmSourceState {
    const uint8_t* data;
    int32_t position; // one-shot and looped: frames handed out
    int32_t count;    // one-shot: frames in the sample
    int32_t loopStart;
    int32_t loopEnd;   // inclusive
    int32_t available; // fed and streamed: frames in the current buffer
    int32_t used;      // fed and streamed: frames taken from it
    KernelStream* stream;
    int32_t pending;    // streamed: frames not yet reported as consumed
    uint8_t frameShift; // log2 of the source bytes per frame
    uint8_t destShift;  // float set: log2 of the destination bytes per frame
    uint8_t is16;
    uint8_t stereo;
};

// The state of one channel's source stage; which member is live depends on
// the source group.
union SourceState {
    PcmSourceState pcm;
    AdpcmSourceState adpcm;
    FrameDecoderState frame;
    SourceState() : pcm{} {}
};

// The resampler's carried state.
struct ResamplerState;
using KernelSetRate = int32_t (*)(ResamplerState* state, int32_t step);
using KernelSourceCount = int32_t (*)(ResamplerState* state, int32_t n);
// The frames in front of source (up to KERN_SOURCEFRONT bytes) belong to the
// resampler: it places its carried frames there.
using KernelResample = void (*)(ResamplerState* state, int32_t n, void* source, void** output);

struct ResamplerState {
    int32_t index;     // linear, above 1.0: frame of the prepared source where the next output starts
    uint32_t fraction; // 16 significant bits
    int32_t step;      // 16.16 source frames per output frame
    union {
        int8_t s8[2];
        int16_t s16[2];
        float f[2];
    } kept, history; // kept doubles as the sample-and-hold resampler's held frame
    uint8_t keptFlag;
    uint8_t historyFlag;
    int8_t skip;
    KernelSetRate* setRateSlot;
    KernelSourceCount* sourceCountSlot;
    KernelResample* resampleSlot;
};

// Channel levels in the forms the mixers use.
struct MixLevels;
using KernelMix = void (*)(MixLevels* levels, int32_t n, const void* frames, void* destination);
using KernelSetLevels = void (*)(MixLevels* levels, int32_t left, int32_t right);

struct MixLevels {
    int16_t mono[8];   // left * 256 four times, right * 256 four times
    int16_t stereo[4]; // left * 256, right * 256, left * 256, right * 256
    float gainLeft;
    float gainRight;
    KernelMix* mixSlot;
    KernelSetLevels* setLevelsSlot;
};

// A fill writes n frames (or reports the end, -1, or nothing now, 0).  Block
// decoders write whole blocks, up to 27 frames past the request: a
// destination needs that room behind it, as the source buffer has.
using KernelFill = int32_t (*)(SourceState* state, int32_t n, void* destination); // also in adpcm.h
using KernelPosition = int32_t (*)(SourceState* state);

// One channel's kernels: copied from the tables at channel start.
struct ChannelKernels {
    SourceState source;
    ResamplerState resampler;
    MixLevels main;
    KernelFill fill;
    KernelPosition position;
    KernelSetRate setRate;
    KernelSourceCount sourceCount;
    KernelResample resample;
    KernelSetLevels setLevels;
    KernelMix mix;
    MixLevels aux;
    KernelSetLevels auxSetLevels;
    KernelMix auxMix;
};

// Table routines.
// Sound data must hold count frames (for block ADPCM, every block that holds
// one of them); the set-ups keep a loop inside a sound of known length.
using KernelSourceSetup = int32_t (*)(int32_t channel, SourceState* state, const uint8_t* data, int32_t count,
                                      int32_t loopStart, int32_t loopEnd, KernelFill* fillSlot,
                                      KernelPosition* positionSlot);
using KernelMixerSetup = void (*)(MixLevels* levels, KernelMix* mixSlot, KernelSetLevels* setLevelsSlot);
using KernelResamplerSetup = int32_t (*)(ResamplerState* state, KernelSetRate* setRateSlot,
                                         KernelSourceCount* sourceCountSlot, KernelResample* resampleSlot);
using KernelOutputStage = void (*)(int32_t frames, void* mix, void* output);
using KernelClear = void (*)(void* buffer, int32_t words);
using KernelEnd = void (*)();

struct MixKernelTables {
    uint16_t outputBytes; // bytes of one 256-frame block in the output format
    uint8_t floatKernels; // 0 integer set, 1 floating-point set
    KernelClear clearMix;
    // Hooks owned by the mixer; the kernels never call them.
    void (*afterSetup)();
    void (*afterChannel)(int32_t channel, const void* frames, int32_t n, int32_t offset);
    void (*afterBlock)(int32_t n);
    KernelSourceSetup sourceSetup[28];
    KernelMixerSetup mixerSetup[4];            // by format code 1, 2, 4, 8
    KernelResamplerSetup resamplerSetup[2][4]; // quality class, format code
    KernelOutputStage outputStage[4];          // by format code 1, 2, 4, 8
    void (*channelDone)(int32_t channel);
    KernelOutputStage selectedOutput;
    KernelEnd endKernels;
    alignas(16) unsigned char mixBuffer[KERN_MIXBYTES];
    alignas(16) unsigned char sourceBuffer[KERN_SOURCEBYTES];
    alignas(16) unsigned char resampleBuffer[KERN_RESAMPLEBYTES];
};

// Index 0..3 of a format code 1, 2, 4 or 8 in the per-format tables; -1 for others.
int32_t KERN_formatindex(int32_t format);
// The source group for a channel's format flags and compression code (-1: none).
int32_t KERN_sourcegroup(int32_t formatFlags, int32_t compression);
// The source mode for a loop mode 0..2 and the loop end (-1: none).
int32_t KERN_sourcemode(int32_t loopMode, int32_t loopEnd);
// The resampler quality class of a quality value 0..100.
inline int32_t KERN_qualityclass(int32_t quality)
{
    return quality > 25 ? 1 : 0;
}

// Fills every routine slot of the integer (floatKernels 0) or the
// floating-point set and builds the conversion and block-decoder tables the
// set uses.  Leaves the hooks, the channel-done routine and the buffers alone.
void KERN_installset(MixKernelTables* tables, int32_t floatKernels);
// The routines of each slot family, for one set.
void KERN_pcmsetups(int32_t floatKernels, KernelSourceSetup out[16]);
void KERN_adpcmsetups(int32_t floatKernels, KernelSourceSetup out[8]);
void KERN_framesetups(int32_t floatKernels, KernelSourceSetup out[4]);
void KERN_mixersetups(int32_t floatKernels, KernelMixerSetup out[4]);
void KERN_resamplersetups(int32_t floatKernels, KernelResamplerSetup out[2][4]);

// Installs the set the processor calls for: the integer set whenever the
// processor reports MMX (RAST_mmx, set by CPU_soundclass), else the
// floating-point set.
void KERN_installbymmx(MixKernelTables* tables);

// Picks the output stage and the bytes per block from an output format word
// (priority 8, 2, 4, 1).
void KERN_selectoutput(MixKernelTables* tables, uint32_t formatWord);
