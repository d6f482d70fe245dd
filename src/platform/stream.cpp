// STREAM_ streams as a whole: laying a stream out in the caller's block,
// handles, filters, priorities and the greedy level, queueing requests, the
// queries, and destroying a stream.
#include "platform/bytes.h"
#include "platform/report.h"
#include "platform/streamint.h"
#include "platform/tick.h"

#include <atomic>
#include <cstring>

namespace {

// Lays a header, records and a ring buffer out in one block from the caller and manages the
// requests that feed the ring. A handle points at a tap record, from which STREAM_checkhandle
// steps back to the header. Queueing takes a record from the free list, links it as the newest
// and, if the stream was idle, starts reading through STREAM_run. Ring positions are byte offsets
// from the header. The stream's lock guards the changing state; helpers such as STREAM_consume and
// STREAM_freerequest do not take it themselves.
constexpr int32_t STREAM_NORMALSTART = 150;
constexpr int32_t STREAM_GREEDYSTART = 50;
// Leaves the low 8 bits of an id for the record's index: serial 0x300 in record 5 gives id 0x305.
// More than 256 records would not fit.
constexpr uint32_t STREAM_SERIALSTEP = 256;
constexpr uintptr_t STREAM_ALIGN = 8;

// One serial for the requests of every stream: never 0 in the upper bits.
std::atomic<uint32_t> STREAM_serial{0};

// 0xFFFFFF00 + 256 wraps to 0, which is replaced by 256. Otherwise record 0 would get id 0, the
// value that means failure. A failed exchange reloads old and tries again.
uint32_t STREAM_nextserial()
{
    uint32_t old = STREAM_serial.load();
    uint32_t next;
    do {
        next = old + STREAM_SERIALSTEP;
        if (next == 0) next = STREAM_SERIALSTEP;
    } while (!STREAM_serial.compare_exchange_weak(old, next));
    return next;
}

// Computed in 64 bits, so STREAM_create can test counts it has not checked yet without overflow.
// Two requests, one filter and one tap give 368 + 592 + 12 + 16 = 988.
int64_t STREAM_layoutbytes(int64_t requests, int64_t filters, int64_t taps)
{
    return STREAM_HEADERBYTES + STREAM_REQUESTBYTES * requests + STREAM_FILTERBYTES * filters + STREAM_TAPBYTES * taps;
}

// Takes a free request record and queues it as the newest; null when none
// is free.  The lock is held.
StreamRequest* STREAM_pushrequest(StreamHeader* h)
{
    StreamRequest* r = STREAM_request(h, h->freelist);
    if (r == nullptr) return nullptr;
    int16_t slot = static_cast<int16_t>(r - STREAM_requests(h));
    // In a free record newer links the free list, so it has to be read before it is reset below.
    h->freelist = r->newer;
    r->id = STREAM_nextserial() | static_cast<uint32_t>(slot);
    r->state = STREAM_QUEUED;
    r->older = h->newest;
    r->newer = STREAM_NONE;
    r->name[0] = '\0';
    r->memory = nullptr;
    r->datastart = 0;
    if (h->newest != STREAM_NONE)
        STREAM_request(h, h->newest)->newer = slot;
    else
        h->oldest = slot;
    h->newest = slot;
    return r;
}

// Queues a request filled by fill; starts it when the stream is idle.
template <typename Fill>
uint32_t STREAM_queue(StreamTap* handle, const char* operation, Fill fill)
{
    StreamHeader* h = STREAM_checkhandle(handle, operation);
    if (h == nullptr) return 0;
    CS_enter(h->lock);
    StreamRequest* r = STREAM_pushrequest(h);
    if (r == nullptr) {
        CS_leave(h->lock);
        return 0;
    }
    // Filled under the lock, so no other holder of the lock sees a queued request without its
    // contents.
    fill(r);
    // Copied before the lock is left, as the record may be finished and reused after that.
    uint32_t id = r->id;
    bool start = h->state == STREAM_IDLE;
    // Set under the lock, so of several callers only the one that found the stream idle starts it.
    // A running or stalled stream just gets the request queued.
    if (start) h->state = STREAM_RUNNING;
    uint32_t priority = STREAM_priority(h);
    CS_leave(h->lock);
    if (start) STREAM_run(h, StreamStep::next, priority);
    return id;
}

// The byte count of a memory block that ends with the chunk of the end tag.
int32_t STREAM_measure(const uint8_t* memory, uint32_t endtag)
{
    uint32_t at = 0;
    for (;;) {
        const uint8_t* p = memory + at;
        uint32_t tag = BYTES_le32(p);
        uint32_t size = BYTES_le32(p + 4);
        // A broken size ends the count before that chunk; a size of 0 would otherwise loop
        // forever.
        if (size < STREAM_CHUNKHEADER || size > STREAM_MAXCHUNK) return static_cast<int32_t>(at);
        at += size;
        // Chunks of 16 and 24 bytes with the end tag on the second give 40. The limit leaves room
        // for one more chunk of the largest size, so the count stays within int32_t.
        if (tag == endtag || at > 0x7FFFFFFF - STREAM_MAXCHUNK) return static_cast<int32_t>(at);
    }
}

} // namespace

StreamHeader* STREAM_checkhandle(StreamTap* handle, const char* operation)
{
    if (handle != nullptr) {
        // back is the tap's distance from the header, stored by STREAM_create, so the handle of
        // each tap leads to the same header.
        auto* h = reinterpret_cast<StreamHeader*>(reinterpret_cast<uint8_t*>(handle) - handle->back);
        if (h->tag == STREAM_TAG) return h;
    }
    APP_report("%s - invalid stream handle\n", operation);
    return nullptr;
}

// from belongs to the range and to does not; equal ends mean an empty range. With from 900 and to
// 200 the range wraps: 950 and 100 are inside, 500 is not.
bool STREAM_inrange(uint32_t p, uint32_t from, uint32_t to)
{
    return from <= to ? p >= from && p < to : p >= from || p < to;
}

// The distance from the read pointer in ring order. With data from 1000 to 5000 and read at 4000,
// position 4500 gives 500, and 1200 gives 200 + 1000 = 1200.
uint32_t STREAM_ringpos(StreamHeader* h, uint32_t p)
{
    return p >= h->read ? p - h->read : p - h->datastart + (h->dataend - h->read);
}

uint32_t STREAM_chunksize(StreamHeader* h, uint32_t chunk)
{
    // Only the low 24 bits count as the size.
    return STREAM_get32(h, chunk + 4) & STREAM_MAXCHUNK;
}

uint32_t STREAM_nextchunk(StreamHeader* h, uint32_t chunk)
{
    // The bytes at the parse pointer are not a chunk yet, whatever they hold.
    uint32_t next = chunk + STREAM_chunksize(h, chunk);
    // A wrap tag means the chunks go on at the start of the data area.
    return next != h->parse && STREAM_get32(h, next) == STREAM_WRAPTAG ? h->datastart : next;
}

// Only crossing the level changes the greedy state. With level 100, going from 120 to 90 turns it
// on and from 90 to 80 does nothing, so a state set by STREAM_setgreedystate lasts until the next
// crossing. Turning it on also changes the priority of the operation under way; turning it off
// leaves that operation alone.
void STREAM_consume(StreamHeader* h, int32_t delta)
{
    int32_t before = h->buffered;
    h->buffered += delta;
    if (before >= h->greedylevel && h->buffered < h->greedylevel) {
        h->greedystate = 1;
        if (h->state == STREAM_RUNNING && h->opid != 0)
            FILE_setoppriority(h->opid, static_cast<uint32_t>(h->greedypriority));
    } else if (before < h->greedylevel && h->buffered >= h->greedylevel) {
        h->greedystate = 0;
    }
}

void STREAM_freerequest(StreamHeader* h, StreamRequest* r)
{
    int16_t slot = static_cast<int16_t>(r - STREAM_requests(h));
    // Done while the links are still intact: current moves to the next newer request or, failing
    // that, to the older one.
    if (h->current == slot) h->current = r->newer != STREAM_NONE ? r->newer : r->older;
    if (r->older != STREAM_NONE)
        STREAM_request(h, r->older)->newer = r->newer;
    else
        h->oldest = r->newer;
    if (r->newer != STREAM_NONE)
        STREAM_request(h, r->newer)->older = r->older;
    else
        h->newest = r->older;
    // Without the serial bits the id given to the caller no longer matches, so STREAM_findrequest
    // refuses it even before the record is reused.
    r->id = static_cast<uint32_t>(slot);
    r->state = STREAM_FREE;
    r->older = STREAM_NONE;
    r->newer = h->freelist;
    h->freelist = slot;
}

StreamRequest* STREAM_findrequest(StreamHeader* h, uint32_t id)
{
    uint32_t slot = id & 0xFF;
    if (slot >= static_cast<uint32_t>(h->requestcount)) return nullptr;
    StreamRequest* r = &STREAM_requests(h)[slot];
    // The id is compared in full, because the record may by now serve a later request with another
    // serial.
    return r->state != STREAM_FREE && r->id == id ? r : nullptr;
}

bool STREAM_started(const StreamRequest* r)
{
    // The states for which STREAM_taprequestid uses a request's datastart; a queued request still
    // has the 0 from STREAM_pushrequest.
    return r->state == STREAM_READING || r->state == STREAM_READ || r->state == STREAM_CANCELLED;
}

uint32_t STREAM_priority(StreamHeader* h)
{
    return static_cast<uint32_t>(h->greedystate ? h->greedypriority : h->normalpriority);
}

uint32_t STREAM_headersize(int32_t requests, int32_t filters, int32_t taps)
{
    return static_cast<uint32_t>(STREAM_layoutbytes(requests, filters, taps));
}

StreamTap* STREAM_create(int32_t requests, int32_t filters, int32_t taps, void* block, int32_t size)
{
    // The records hold pointers: the stream starts at the block's first
    // 8-byte boundary.
    uintptr_t skip =
        block == nullptr ? 0 : (STREAM_ALIGN - reinterpret_cast<uintptr_t>(block) % STREAM_ALIGN) % STREAM_ALIGN;
    // A block at an address ending in 4 loses 4 bytes to the alignment; an aligned one loses none,
    // thanks to the outer remainder.
    int64_t usable = static_cast<int64_t>(size) - static_cast<int64_t>(skip);
    if (block == nullptr || usable - STREAM_layoutbytes(requests, filters, taps) < STREAM_MINDATA)
        return APP_report("STREAM_create - stream buffer too small\n"), nullptr;
    if (requests < 2) return APP_report("STREAM_create - a minimum of two requests is required\n"), nullptr;
    if (requests > STREAM_MAXREQUESTS) return APP_report("STREAM_create - too many requests\n"), nullptr;
    if (filters < 1 || filters > STREAM_MAXFILTERS)
        return APP_report("STREAM_create - invalid number of filters\n"), nullptr;
    if (taps < 1 || taps > filters) return APP_report("STREAM_create - invalid number of taps\n"), nullptr;
    // Taken after all the argument checks, so no refusal has to give it back.
    CriticalSection* lock = CS_take();
    if (lock == nullptr) return nullptr;

    auto* h = reinterpret_cast<StreamHeader*>(static_cast<uint8_t*>(block) + skip);
    std::memset(h, 0, STREAM_HEADERBYTES);
    h->requestcount = requests;
    h->filtercount = filters;
    h->tapcount = taps;
    h->lock = lock;
    h->datastart = static_cast<uint32_t>(STREAM_layoutbytes(requests, filters, taps));
    h->dataend = static_cast<uint32_t>(usable);
    h->state = STREAM_IDLE;
    h->normalpriority = STREAM_NORMALSTART;
    h->greedypriority = STREAM_GREEDYSTART;
    // All three pointers start together: the ring is empty.
    h->read = h->parse = h->fill = h->datastart;
    h->oldest = h->current = h->newest = STREAM_NONE;
    h->freelist = 0;
    StreamRequest* r = STREAM_requests(h);
    for (int32_t i = 0; i < requests; i++) {
        std::memset(static_cast<void*>(&r[i]), 0, STREAM_REQUESTBYTES);
        r[i].id = static_cast<uint32_t>(i);
        r[i].older = STREAM_NONE;
        // Chains all records into the free list, 0 to 1 and so on, with STREAM_NONE after the
        // last.
        r[i].newer = static_cast<int16_t>(i + 1 < requests ? i + 1 : STREAM_NONE);
    }
    StreamFilter* f = STREAM_filters(h);
    for (int32_t i = 0; i < filters; i++)
        f[i] = StreamFilter{0, 0, 1};
    StreamTap* t = STREAM_taps(h);
    for (int32_t i = 0; i < taps; i++) {
        t[i] = StreamTap{0, i + 1, 0, 0};
        t[i].back = static_cast<uint32_t>(reinterpret_cast<uint8_t*>(&t[i]) - reinterpret_cast<uint8_t*>(h));
    }
    // Set last: STREAM_checkhandle accepts the block only from here on.
    h->tag = STREAM_TAG;
    return &t[0];
}

int32_t STREAM_destroy(StreamTap* handle)
{
    StreamHeader* h = STREAM_checkhandle(handle, "STREAM_destroy");
    if (h == nullptr) return 0;
    STREAM_kill(handle);
    for (;;) {
        // The lock is taken anew for each look at the state, so the reading side can get it and
        // finish.
        CS_enter(h->lock);
        bool running = h->state == STREAM_RUNNING;
        CS_leave(h->lock);
        if (!running) break;
        if (THRD_iscurrent(nullptr)) TASK_runsystemtasks(0);
        THRD_sleep(0);
    }
    FileHandle file = h->file;
    // Makes STREAM_checkhandle refuse the old handles for as long as the block's memory is left as
    // it is.
    h->tag = 0;
    CS_give(h->lock);
    h->lock = nullptr;
    h->file = 0;
    return file != 0 ? FILE_closesync(file, STREAM_CLOSEPRIORITY) : 0;
}

int32_t STREAM_setfilter(StreamTap* handle, int32_t filter, uint32_t mask, uint32_t value, int32_t tap)
{
    StreamHeader* h = STREAM_checkhandle(handle, "STREAM_setfilter");
    if (h == nullptr) return 0;
    if (filter < 1 || filter > h->filtercount) return APP_report("STREAM_setfilter - invalid filter number\n"), 0;
    // The last filter has to catch what the others let through; mask 0 with value 0 matches every
    // tag. Its tap may still be chosen.
    if (filter == h->filtercount && (mask != 0 || value != 0))
        return APP_report("STREAM_setfilter - last filter must be null\n"), 0;
    if ((tap < 1 || tap > h->tapcount) && tap != STREAM_DROPTAP && tap != STREAM_ABORTTAP)
        return APP_report("STREAM_setfilter - invalid tap number\n"), 0;
    CS_enter(h->lock);
    bool idle = h->state == STREAM_IDLE;
    // Tested and written under one lock, so the stream cannot start in between.
    if (idle) STREAM_filters(h)[filter - 1] = StreamFilter{mask, value, tap};
    CS_leave(h->lock);
    if (!idle) return APP_report("STREAM_setfilter - stream must be idle to set filter\n"), 0;
    return 1;
}

StreamTap* STREAM_taphandle(StreamTap* handle, int32_t tap)
{
    StreamHeader* h = STREAM_checkhandle(handle, "STREAM_taphandle");
    if (h == nullptr) return nullptr;
    if (tap < 1 || tap > h->tapcount) return APP_report("STREAM_taphandle - invalid tap number\n"), nullptr;
    return &STREAM_taps(h)[tap - 1];
}

int32_t STREAM_tapnum(StreamTap* handle)
{
    return STREAM_checkhandle(handle, "STREAM_tapnum") != nullptr ? handle->number : 0;
}

uint32_t STREAM_queuefile(StreamTap* handle, const char* name, int32_t start, uint32_t endtag)
{
    if (name == nullptr) name = "";
    return STREAM_queue(handle, "STREAM_queuefile", [&](StreamRequest* r) {
        r->kind = STREAM_FILEREQUEST;
        // The name is copied, so the caller's string may go away after the call. A longer one is
        // cut to STREAM_NAMECHARS - 1 characters.
        std::memcpy(r->name, name, strnlen(name, STREAM_NAMECHARS - 1));
        r->name[strnlen(name, STREAM_NAMECHARS - 1)] = '\0';
        r->start = start < 0 ? 0 : start;
        r->endtag = endtag;
    });
}

uint32_t STREAM_queuemem(StreamTap* handle, const void* memory, int32_t count, uint32_t endtag)
{
    if (memory == nullptr || count < 0) {
        // Called only to report a bad handle; the result is 0 either way.
        STREAM_checkhandle(handle, "STREAM_queuemem");
        return 0;
    }
    const auto* bytes = static_cast<const uint8_t*>(memory);
    if (count == 0) count = STREAM_measure(bytes, endtag);
    return STREAM_queue(handle, "STREAM_queuemem", [&](StreamRequest* r) {
        r->kind = STREAM_MEMREQUEST;
        // Only the pointer is kept, so the memory must stay valid until the request is done with
        // it.
        r->memory = bytes;
        // For a memory request start holds the byte count, for a file request the offset.
        r->start = count;
        r->endtag = endtag;
    });
}

int32_t STREAM_setpriority(StreamTap* handle, int32_t normal, int32_t greedy)
{
    StreamHeader* h = STREAM_checkhandle(handle, "STREAM_setpriority");
    if (h == nullptr) return 0;
    CS_enter(h->lock);
    // An operation already under way keeps its old priority; the new values count the next time a
    // priority is chosen.
    h->normalpriority = normal;
    h->greedypriority = greedy;
    CS_leave(h->lock);
    return 0;
}

int32_t STREAM_setgreedylevel(StreamTap* handle, int32_t level)
{
    StreamHeader* h = STREAM_checkhandle(handle, "STREAM_setgreedylevel");
    if (h == nullptr) return 0;
    CS_enter(h->lock);
    bool below = h->buffered < level;
    // Changes the state only if the new level puts the buffered bytes on its other side. With 500
    // buffered, going from level 400 to 600 turns it on, while 600 to 700 leaves a state set by
    // hand alone. The old level is needed here, so it is replaced afterwards.
    if (below != (h->buffered < h->greedylevel)) h->greedystate = below ? 1 : 0;
    h->greedylevel = level;
    CS_leave(h->lock);
    return 0;
}

int32_t STREAM_setgreedystate(StreamTap* handle, int32_t state)
{
    StreamHeader* h = STREAM_checkhandle(handle, "STREAM_setgreedystate");
    if (h == nullptr) return 0;
    CS_enter(h->lock);
    h->greedystate = state;
    // Only a nonzero state reaches the operation under way.
    if (state && h->state == STREAM_RUNNING && h->opid != 0)
        FILE_setoppriority(h->opid, static_cast<uint32_t>(h->greedypriority));
    CS_leave(h->lock);
    return 0;
}

int32_t STREAM_gettable(StreamTap* handle)
{
    StreamHeader* h = STREAM_checkhandle(handle, "STREAM_gettable");
    if (h == nullptr) return 0;
    CS_enter(h->lock);
    int32_t pending = handle->pending;
    CS_leave(h->lock);
    return pending;
}

int32_t STREAM_state(StreamTap* handle)
{
    StreamHeader* h = STREAM_checkhandle(handle, "STREAM_state");
    if (h == nullptr) return 0;
    CS_enter(h->lock);
    int32_t state = h->state;
    CS_leave(h->lock);
    return state;
}

int32_t STREAM_isendofstream(StreamTap* handle)
{
    StreamHeader* h = STREAM_checkhandle(handle, "STREAM_isendofstream");
    if (h == nullptr) return 0;
    CS_enter(h->lock);
    // Idle alone is not enough, as chunks may still wait after reading has stopped. Only this
    // tap's chunks count.
    bool end = h->state == STREAM_IDLE && handle->pending == 0;
    CS_leave(h->lock);
    return end ? 1 : 0;
}

int32_t STREAM_buffersize(StreamTap* handle)
{
    StreamHeader* h = STREAM_checkhandle(handle, "STREAM_buffersize");
    // Needs no lock for its two bounds, which STREAM_create sets when it lays out the block.
    return h != nullptr ? static_cast<int32_t>(h->dataend - h->datastart) : 0;
}

int32_t STREAM_bufferusage(StreamTap* handle)
{
    StreamHeader* h = STREAM_checkhandle(handle, "STREAM_bufferusage");
    if (h == nullptr) return 0;
    CS_enter(h->lock);
    int32_t buffered = h->buffered;
    CS_leave(h->lock);
    return buffered;
}

uint32_t STREAM_taprequestid(StreamTap* handle)
{
    StreamHeader* h = STREAM_checkhandle(handle, "STREAM_taprequestid");
    if (h == nullptr) return 0;
    CS_enter(h->lock);
    uint32_t id = 0;
    StreamRequest* r = STREAM_request(h, h->oldest);
    if (handle->pending != 0 && r != nullptr) {
        // Positions are compared as distances from the read pointer, so the order holds across the
        // wrap.
        uint32_t chunk = STREAM_ringpos(h, handle->next);
        // Moves on while the next newer request has started and its data begins at or before the
        // chunk. With starts at 0, 300 and 900, a chunk at 500 belongs to the second request.
        for (StreamRequest* n = STREAM_request(h, r->newer);
             n != nullptr && STREAM_started(n) && STREAM_ringpos(h, n->datastart) <= chunk;
             n = STREAM_request(h, n->newer))
            r = n;
        id = r->id;
    }
    CS_leave(h->lock);
    return id;
}

int32_t STREAM_requeststate(StreamTap* handle, uint32_t id)
{
    StreamHeader* h = STREAM_checkhandle(handle, "STREAM_requeststate");
    if (h == nullptr) return 0;
    CS_enter(h->lock);
    StreamRequest* r = STREAM_findrequest(h, id);
    // 0 is also STREAM_FREE, so a finished and freed request looks the same as an unknown id.
    int32_t state = r != nullptr ? r->state : 0;
    CS_leave(h->lock);
    return state;
}
