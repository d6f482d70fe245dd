// STREAM_ chunk streaming: files or memory blocks made of tagged chunks are
// read in the background into a ring buffer inside a block the caller gives,
// and every complete chunk is routed through filters to a tap, whose consumer
// takes its chunks in order and gives them back when done.
#pragma once

#include <cstdint>

// A tap record inside the caller's stream block; its address is the handle
// every operation takes (tap 1 stands for the stream as a whole).
struct StreamTap;

// Sizes of the records in the stream block, and its header for a shape.
constexpr uint32_t STREAM_HEADERBYTES = 368;
constexpr uint32_t STREAM_REQUESTBYTES = 296;
constexpr uint32_t STREAM_FILTERBYTES = 12;
constexpr uint32_t STREAM_TAPBYTES = 16;
constexpr uint32_t STREAM_MINDATA = 24576; // three reads' worth of data area
constexpr int32_t STREAM_PIECE = 8192;     // bytes of one file read
constexpr uint32_t STREAM_CHUNKHEADER = 8; // tag, size
constexpr uint32_t STREAM_MAXCHUNK = 0xFFFFFF;

// Stream states.
constexpr int32_t STREAM_IDLE = 0;
constexpr int32_t STREAM_RUNNING = 1;
constexpr int32_t STREAM_STALLED = 2;

// Request states.
constexpr int32_t STREAM_FREE = 0;
constexpr int32_t STREAM_QUEUED = 1;
constexpr int32_t STREAM_READING = 2;
constexpr int32_t STREAM_READ = 3;
constexpr int32_t STREAM_CANCELLED = 4;

// Taps a filter may name besides 1..tap count.
constexpr int32_t STREAM_DROPTAP = -1;  // the chunk is dropped silently
constexpr int32_t STREAM_ABORTTAP = -2; // the chunk is dropped and reported

// Tags the ring buffer keeps for itself.
constexpr uint32_t STREAM_WRAPTAG = 0xFFFFFFFF;
constexpr uint32_t STREAM_RELEASEDTAG = 0xFFFFFFFE;

// 368 + 296 per request + 12 per filter + 16 per tap.
uint32_t STREAM_headersize(int32_t requests, int32_t filters, int32_t taps);
// Lays the stream out in the block (2..256 requests, 1..16 filters, 1..filter
// count taps, at least 24576 bytes of data area): the handle of tap 1, or
// null.  Every filter sends everything to tap 1.
StreamTap* STREAM_create(int32_t requests, int32_t filters, int32_t taps, void* block, int32_t size);
// Kills the stream, waits until it stops reading, and closes its file: the
// close's result.
int32_t STREAM_destroy(StreamTap* handle);

// Chunks whose tag & mask == value go to the tap; the first matching filter
// wins and the last one must match everything.  Only while idle; 1 when set.
int32_t STREAM_setfilter(StreamTap* handle, int32_t filter, uint32_t mask, uint32_t value, int32_t tap);
StreamTap* STREAM_taphandle(StreamTap* handle, int32_t tap);
int32_t STREAM_tapnum(StreamTap* handle);

// A request reads until the chunk with the end tag has been routed: a file
// from an offset, or count bytes of memory (0: through the first chunk with
// the end tag).  The request id, or 0 when every request record is in use.
uint32_t STREAM_queuefile(StreamTap* handle, const char* name, int32_t start, uint32_t endtag);
uint32_t STREAM_queuemem(StreamTap* handle, const void* memory, int32_t count, uint32_t endtag);
// Drops a request: unqueued, or its chunks still in the buffer dropped.
int32_t STREAM_cancelrequest(StreamTap* handle, uint32_t id);
// Cancels every request and drops every chunk.  0.
int32_t STREAM_kill(StreamTap* handle);

// The tap's next chunk (its 8-byte header, the data after it), or null.
uint8_t* STREAM_get(StreamTap* handle);
// Gives a chunk back; a stalled stream reads on.  0.
int32_t STREAM_release(StreamTap* handle, void* chunk);

// FILE_ priorities (smaller is more urgent) while the buffer holds enough
// and while it holds less than the greedy level.  0.
int32_t STREAM_setpriority(StreamTap* handle, int32_t normal, int32_t greedy);
int32_t STREAM_setgreedylevel(StreamTap* handle, int32_t level);
int32_t STREAM_setgreedystate(StreamTap* handle, int32_t state);

// Bytes of the chunks routed to the tap and not taken yet.
int32_t STREAM_gettable(StreamTap* handle);
int32_t STREAM_state(StreamTap* handle);
// 1 when the stream is idle and the tap has nothing pending.
int32_t STREAM_isendofstream(StreamTap* handle);
int32_t STREAM_buffersize(StreamTap* handle);
// Bytes of the chunks routed and not released yet.
int32_t STREAM_bufferusage(StreamTap* handle);
// The request the tap's next chunk belongs to, 0 when nothing is pending.
uint32_t STREAM_taprequestid(StreamTap* handle);
// The request's state, 0 for an unknown id.
int32_t STREAM_requeststate(StreamTap* handle, uint32_t id);
