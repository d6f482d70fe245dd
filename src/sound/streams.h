// Streamed audio: up to 16 stream slots, each reading chunk files through a
// STREAM_ chunk stream and feeding their sample data block by block to one
// voice through a queue; a system task pumps the chunks every timer tick.
#pragma once

#include <cstdint>

#include "platform/stream.h"
#include "sound/engine.h"
#include "sound/kernels.h"

constexpr int32_t SSTR_SLOTS = 16;
constexpr int32_t SSTR_CHUNKSPERPASS = 10;
constexpr int32_t SSTR_MAXREADABLE = 4000000; // bytes the pre-buffer test counts at most
constexpr uint32_t SSTR_ITEMSTEP = 256;       // item serial step; the slot is in the low bits

// Chunk tags, as little-endian words.
constexpr uint32_t SSTR_TAG_HEADER = 0x6C484353; // "SCHl"
constexpr uint32_t SSTR_TAG_COUNT = 0x6C434353;  // "SCCl"
constexpr uint32_t SSTR_TAG_DATA = 0x6C444353;   // "SCDl"
constexpr uint32_t SSTR_TAG_END = 0x6C454353;    // "SCEl"
constexpr uint32_t SSTR_CHUNKDATA = 12;          // tag, size, third word
constexpr uint32_t SSTR_HEADERSHIFTFLAG = 2;     // bit 1 of byte 11: the tag list starts at 16

// Queue kinds of SSTR_queue.
enum : int32_t {
    SSTR_FILE = 0,
    SSTR_MEMORY = 1,
};

// The fields of the caller's play request a stream voice takes.
struct StreamVoiceRequest {
    uint8_t pan = 64;
    uint8_t volume = 127;
    uint8_t bend = 64;
    uint8_t reverbLevel = 127;
    uint16_t pitch = 4096; // 4096 = 1.0
};

// The format pair a header gives: the rate and the format word (channel count
// in bits 0-1, plus 8 for 8-bit samples, 12 for compression 7, 16 for
// compression 9, 24 for compression 5).
struct StreamFormat {
    uint16_t rate = 0;
    uint16_t word = 0;
    bool operator==(const StreamFormat&) const = default;
};

struct StreamVoiceParams {
    int32_t mask = -1;
    uint8_t priority = 0;
    uint8_t volume = 127;
    uint8_t basePan = 64;
    uint8_t send = 0;
    int16_t bendRange = 0; // semitones
    uint8_t quality = 0;
    bool operator==(const StreamVoiceParams&) const = default;
};

// One file or memory block queued on a slot.
struct StreamItem {
    uint32_t request; // STREAM_ request id
    int32_t handle;   // slot | serial
    int32_t firstKey; // queued blocks, -1 none
    int32_t lastKey;
    int32_t dataRate;  // bytes a second, 0 unknown
    uint32_t queued;   // frames queued to the voice
    uint32_t total;    // frames the headers announce
    uint32_t consumed; // frames played
    int32_t chunks;    // data chunks announced
    int16_t prebuffer; // ms; negative: hold until cleared
    uint8_t ended;     // its end chunk has been taken
};

// One entry of a voice queue: a data chunk handed to the voice.
struct StreamQueueEntry {
    int32_t key;
    int32_t length; // frames
    const uint8_t* data;
    const uint8_t* end; // the end of the chunk's bytes
};

struct StreamSlot;

// The voice queue of a slot: a ring of entries that the channel's source
// takes one at a time (it is the channel's KernelStream).
struct StreamVoiceQueue {
    KernelStream source;
    StreamSlot* slot;
    StreamQueueEntry* ring;
    int32_t size;             // entries
    int32_t head;             // the oldest queued entry
    int32_t count;            // queued entries
    int32_t nextKey;          // the key the next entry gets
    StreamQueueEntry current; // key -1: none
    int32_t queuedFrames;
    int32_t playFrames;
    VoiceHandle voice;
};

struct StreamSlot {
    StreamItem* items;
    StreamTap* stream;
    VoiceHandle voice; // -1 none
    int32_t index;
    uint32_t serial;
    int32_t voiceState; // 0 none, 1 playing, 2 format change pending
    int32_t maxItems;
    int32_t itemCount;
    int32_t current; // the item whose chunks are being taken
    uint8_t ownsStream;
    StreamFormat format, pendingFormat;
    StreamVoiceParams params, pendingParams;
    StreamVoiceRequest request;
    uint8_t volume;
    uint8_t* held; // a data chunk the full queue could not take yet
    StreamVoiceQueue* queue;
};

// Bytes the caller provides for a slot of items and queue entries, besides the
// STREAM_ data area it adds.
uint32_t SSTR_memsize(int32_t items, int32_t entries);
// A free slot, or -9 (none free, or the memory does not hold the records and
// a STREAM_ stream) or -10.
int32_t SSTR_open(const StreamVoiceRequest* request, int32_t items, int32_t entries, void* memory, int32_t size);
// The same on a STREAM_ stream the caller owns.
int32_t SSTR_openon(StreamTap* stream, const StreamVoiceRequest* request, int32_t items, int32_t entries, void* memory,
                    int32_t size);
// An item handle, or -1 (the STREAM_ layer refused), -8, -10 or -13.  kind
// SSTR_FILE queues the file named by source, SSTR_MEMORY the chunk image at
// source; any other kind takes argument as a request already queued.
int32_t SSTR_queue(int32_t slot, int32_t prebufferMs, const void* source, int32_t argument, int32_t kind);
int32_t SSTR_close(int32_t slot);
int32_t SSTR_reset(int32_t slot);

struct StreamStatus {
    int32_t state;     // 0 queued, nothing in the voice yet; 1 queued to the voice; 2 playing; 3 not found or finished
    int32_t played;    // ms
    int32_t remaining; // ms
    int32_t queued;    // ms
};
int32_t SSTR_status(int32_t item, StreamStatus* out);

struct StreamInfo {
    int32_t items;
    int32_t first;    // the first item's handle, -1 none
    int32_t buffered; // ms in the voice queue
};
int32_t SSTR_info(int32_t slot, StreamInfo* out);

int32_t SSTR_volume(int32_t slot, int32_t volume);
int32_t SSTR_priority(int32_t slot, int32_t normal, int32_t greedy);
int32_t SSTR_greedy(int32_t slot, int32_t state);

// Bytes a second of a format pair's data (compression 5 counted as 16-bit).
int32_t SSTR_datarate(int32_t rate, int32_t word);

// The pump (the system task): one pass over every open slot.
uint32_t SSTR_pump(uintptr_t argument, uint32_t late);
// Inspection (tests): the slot record of an open slot, else null.
const StreamSlot* SSTR_slot(int32_t slot);
