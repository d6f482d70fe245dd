// The records of a stream block and the helpers its files share.  Positions
// inside the block are byte offsets from the header, request links are slot
// indexes, so that every record keeps its stated size on any build.
#pragma once

#include "platform/bytes.h"
#include "platform/fileop.h"
#include "platform/stream.h"
#include "platform/thrd.h"

#include <cstdint>

constexpr uint32_t STREAM_TAG = 0x4D525453; // "STRM"
constexpr uint32_t STREAM_NAMECHARS = 260;
constexpr int16_t STREAM_NONE = -1;
constexpr uint32_t STREAM_TAPSHIFT = 24;
constexpr int32_t STREAM_MAXREQUESTS = 256;
constexpr int32_t STREAM_MAXFILTERS = 16;
constexpr uint32_t STREAM_CLOSEPRIORITY = 100;

struct StreamHeader {
    uint32_t tag;
    int32_t requestcount;
    int32_t filtercount;
    int32_t tapcount;
    CriticalSection* lock;
    uint32_t datastart; // offsets of the data area
    uint32_t dataend;
    int32_t state;
    int32_t normalpriority;
    int32_t greedypriority;
    int32_t greedylevel;
    int32_t greedystate;
    int32_t buffered; // bytes routed to taps and not released
    uint32_t read;    // the oldest byte still in use
    uint32_t parse;   // the next chunk to route
    uint32_t fill;    // the end of the data read so far
    int16_t oldest;
    int16_t current; // the request being read
    int16_t newest;
    int16_t freelist;
    char filename[STREAM_NAMECHARS]; // the file the open handle belongs to
    FileHandle file;                 // 0: none open
    int32_t position;                // the next read; for memory, the bytes copied
    uint32_t opid;                   // the FILE_ operation in flight
    int32_t asked;                   // bytes asked by the current read
};

struct StreamRequest {
    uint32_t id; // slot | serial << 8
    int16_t state;
    int16_t kind; // STREAM_FILEREQUEST, STREAM_MEMREQUEST
    int16_t older;
    int16_t newer; // also the free list's link
    char name[STREAM_NAMECHARS];
    const uint8_t* memory; // the next byte to copy
    int32_t start;         // offset in the file, or the memory's byte count
    uint32_t endtag;
    uint32_t datastart; // where the request's first byte lies in the data area
};

struct StreamFilter {
    uint32_t mask;
    uint32_t value;
    int32_t tap;
};

struct StreamTap {
    uint32_t back; // the tap's offset from its header
    int32_t number;
    int32_t pending; // bytes routed to it and not taken
    uint32_t next;   // offset of its oldest untaken chunk
};

static_assert(sizeof(StreamHeader) <= STREAM_HEADERBYTES);
static_assert(sizeof(StreamRequest) <= STREAM_REQUESTBYTES && STREAM_REQUESTBYTES % alignof(StreamRequest) == 0);
static_assert(sizeof(StreamFilter) == STREAM_FILTERBYTES);
static_assert(sizeof(StreamTap) == STREAM_TAPBYTES);

constexpr int16_t STREAM_FILEREQUEST = 0;
constexpr int16_t STREAM_MEMREQUEST = 1;

// What the producer does next.
enum class StreamStep { stop, fill, next };

inline uint8_t* STREAM_at(StreamHeader* h, uint32_t offset)
{
    return reinterpret_cast<uint8_t*>(h) + offset;
}

inline uint32_t STREAM_get32(StreamHeader* h, uint32_t offset)
{
    return BYTES_le32(STREAM_at(h, offset));
}

inline void STREAM_put32(StreamHeader* h, uint32_t offset, uint32_t value)
{
    BYTES_putle32(STREAM_at(h, offset), value);
}

inline StreamRequest* STREAM_requests(StreamHeader* h)
{
    return reinterpret_cast<StreamRequest*>(STREAM_at(h, STREAM_HEADERBYTES));
}

inline StreamFilter* STREAM_filters(StreamHeader* h)
{
    return reinterpret_cast<StreamFilter*>(
        STREAM_at(h, STREAM_HEADERBYTES + STREAM_REQUESTBYTES * static_cast<uint32_t>(h->requestcount)));
}

inline StreamTap* STREAM_taps(StreamHeader* h)
{
    return reinterpret_cast<StreamTap*>(reinterpret_cast<uint8_t*>(STREAM_filters(h)) +
                                        STREAM_FILTERBYTES * static_cast<uint32_t>(h->filtercount));
}

inline StreamRequest* STREAM_request(StreamHeader* h, int16_t slot)
{
    return slot == STREAM_NONE ? nullptr : &STREAM_requests(h)[slot];
}

// The header of a handle, or null (reported under the operation's name).
StreamHeader* STREAM_checkhandle(StreamTap* handle, const char* operation);
// p lies in [from, to), wrapping when to is below from.
bool STREAM_inrange(uint32_t p, uint32_t from, uint32_t to);
// A position's distance from the read pointer in ring order.
uint32_t STREAM_ringpos(StreamHeader* h, uint32_t p);
// A chunk's plain size (without the tap number of an untaken chunk).
uint32_t STREAM_chunksize(StreamHeader* h, uint32_t chunk);
// The chunk after one, following a wrap marker.
uint32_t STREAM_nextchunk(StreamHeader* h, uint32_t chunk);
// Changes the buffered bytes with the greedy check.
void STREAM_consume(StreamHeader* h, int32_t delta);
// Unlinks and frees a request; the current one passes to a neighbour.
void STREAM_freerequest(StreamHeader* h, StreamRequest* request);
StreamRequest* STREAM_findrequest(StreamHeader* h, uint32_t id);
// Whether a request has started reading.
bool STREAM_started(const StreamRequest* request);
// The priority of a read that starts now.
uint32_t STREAM_priority(StreamHeader* h);

// The producer, from a step on; on the caller's thread until a file
// operation takes over on a device thread.
void STREAM_run(StreamHeader* h, StreamStep step, uint32_t priority);
// The chunk the tap's consumer gets next; the lock is held.
uint32_t STREAM_take(StreamHeader* h, StreamTap* tap);
// Gives a chunk back with the lock held: whether a stalled stream must read on.
bool STREAM_giveback(StreamHeader* h, uint32_t chunk, const char* operation);
// Cancels a request with the lock held: whether a stalled stream must go on.
bool STREAM_drop(StreamHeader* h, StreamRequest* request);
