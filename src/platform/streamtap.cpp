// The consumer side of a stream: taking a tap's chunks in order, giving them
// back, and cancelling requests or the whole stream with the chunks they
// left in the buffer.
#include "platform/report.h"
#include "platform/streamint.h"

namespace {

// STREAM_parse packs the tap number above the size, so a size word of 0x02000040 means tap 2 and
// 0x40 bytes. The number 0 marks a chunk that waits at no tap: taken, released or dropped.
uint32_t STREAM_tapof(StreamHeader* h, uint32_t chunk)
{
    return STREAM_get32(h, chunk + 4) >> STREAM_TAPSHIFT;
}

// Whether the offset is the start of a chunk between the read and the parse
// pointer.
bool STREAM_ischunk(StreamHeader* h, uint32_t chunk)
{
    // Any offset may come in, so the chunks are stepped through by size until one starts exactly
    // there.
    for (uint32_t p = h->read; p != h->parse;) {
        if (STREAM_get32(h, p) == STREAM_WRAPTAG) {
            p = h->datastart;
            continue;
        }
        if (p == chunk) return true;
        p += STREAM_chunksize(h, p);
    }
    return false;
}

// Drops the tap's untaken chunks in [from, to) in place.
void STREAM_dropinrange(StreamHeader* h, StreamTap* tap, uint32_t from, uint32_t to)
{
    for (uint32_t p = from; p != to && p != h->parse && tap->pending > 0;) {
        if (STREAM_get32(h, p) == STREAM_WRAPTAG) {
            p = h->datastart;
            continue;
        }
        uint32_t size = STREAM_chunksize(h, p);
        // The tap's next pointer needs no update, as the caller makes sure it lies before this
        // range.
        if (STREAM_tapof(h, p) == static_cast<uint32_t>(tap->number) && STREAM_get32(h, p) != STREAM_RELEASEDTAG) {
            STREAM_put32(h, p, STREAM_RELEASEDTAG);
            STREAM_put32(h, p + 4, size);
            tap->pending -= static_cast<int32_t>(size);
            STREAM_consume(h, -static_cast<int32_t>(size));
        }
        p += size;
    }
}

} // namespace

uint32_t STREAM_take(StreamHeader* h, StreamTap* tap)
{
    // Offset 0 is the stream header, so 0 can stand for no chunk.
    if (tap->pending <= 0) return 0;
    uint32_t chunk = tap->next;
    uint32_t size = STREAM_chunksize(h, chunk);
    // Storing the plain size marks the chunk as taken, which STREAM_giveback requires. Its bytes
    // stay in the buffered count until then.
    STREAM_put32(h, chunk + 4, size);
    tap->pending -= static_cast<int32_t>(size);
    // At 0 pending the next pointer goes stale; STREAM_parse sets it again with the next chunk it
    // routes here.
    if (tap->pending > 0) {
        uint32_t p = STREAM_nextchunk(h, chunk);
        while (p != h->parse &&
               (STREAM_tapof(h, p) != static_cast<uint32_t>(tap->number) || STREAM_get32(h, p) == STREAM_RELEASEDTAG))
            p = STREAM_nextchunk(h, p);
        if (p == h->parse)
            tap->pending = 0; // cannot happen while the counts are right; never walk on
        else
            tap->next = p;
    }
    return chunk;
}

bool STREAM_giveback(StreamHeader* h, uint32_t chunk, const char* operation)
{
    if (STREAM_get32(h, chunk) == STREAM_RELEASEDTAG) {
        APP_report("%s - chunk has already been released\n", operation);
        return false;
    }
    // A tap number still present means the chunk was not taken yet; freeing it would leave its
    // bytes in the tap's pending count.
    if (!STREAM_ischunk(h, chunk) || STREAM_tapof(h, chunk) != 0) {
        APP_report("%s - chunk does not belong to specified stream\n", operation);
        return false;
    }
    // The read pointer stays put until STREAM_fill advances it over released chunks, so chunks may
    // come back in any order.
    STREAM_put32(h, chunk, STREAM_RELEASEDTAG);
    STREAM_consume(h, -static_cast<int32_t>(STREAM_chunksize(h, chunk)));
    if (h->state != STREAM_STALLED) return false;
    // Set under the lock, so that a second release finds the stream running and does not start
    // another producer.
    h->state = STREAM_RUNNING;
    return true;
}

bool STREAM_drop(StreamHeader* h, StreamRequest* r)
{
    if (r->state == STREAM_QUEUED) {
        STREAM_freerequest(h, r);
        return false;
    }
    if (r->state != STREAM_READING && r->state != STREAM_READ) return false;
    r->state = STREAM_CANCELLED;
    StreamRequest* newer = STREAM_request(h, r->newer);
    // The read pointer may already have passed the oldest request's first byte, so its range
    // starts at what is still in use.
    uint32_t from = r == STREAM_request(h, h->oldest) ? h->read : r->datastart;
    uint32_t to = newer != nullptr && STREAM_started(newer) ? newer->datastart : h->parse;
    bool restart = false;
    StreamTap* taps = STREAM_taps(h);
    for (int32_t i = 0; i < h->tapcount; i++) {
        StreamTap* tap = &taps[i];
        if (tap->pending <= 0 || from == to) continue;
        // With the read pointer at 9000 and the request in [9200, 9500), a next chunk at 9100
        // belongs to an earlier request and must stay, so later ones are dropped in place. At 9200
        // chunks are taken and given back in order; at 9500 nothing is left to drop.
        if (STREAM_inrange(tap->next, h->read, from) && tap->next != from) {
            // No restart is owed here: the earlier untaken chunk still holds the read pointer
            // back.
            STREAM_dropinrange(h, tap, from, to);
        } else {
            while (tap->pending > 0 && STREAM_inrange(tap->next, from, to))
                restart |= STREAM_giveback(h, STREAM_take(h, tap), "STREAM_cancelrequest");
        }
    }
    // A stalled stream whose request is gone reads on with the next one.
    if (r == STREAM_request(h, h->current) && h->state == STREAM_STALLED) {
        h->state = STREAM_RUNNING;
        restart = true;
    }
    return restart;
}

// The pointer addresses the chunk's header and stays valid until the chunk is released or its
// request or stream is cancelled.
uint8_t* STREAM_get(StreamTap* handle)
{
    StreamHeader* h = STREAM_checkhandle(handle, "STREAM_get");
    if (h == nullptr) return nullptr;
    CS_enter(h->lock);
    uint32_t chunk = STREAM_take(h, handle);
    CS_leave(h->lock);
    return chunk != 0 ? STREAM_at(h, chunk) : nullptr;
}

int32_t STREAM_release(StreamTap* handle, void* chunk)
{
    StreamHeader* h = STREAM_checkhandle(handle, "STREAM_release");
    if (h == nullptr) return 0;
    auto* p = static_cast<uint8_t*>(chunk);
    // STREAM_giveback reads the tag and size words, so a whole chunk header must fit before the
    // end. Null fails here too.
    if (p < STREAM_at(h, h->datastart) || p > STREAM_at(h, h->dataend - STREAM_CHUNKHEADER)) {
        APP_report("STREAM_release - chunk does not belong to specified stream\n");
        return 0;
    }
    CS_enter(h->lock);
    bool restart = STREAM_giveback(h, static_cast<uint32_t>(p - STREAM_at(h, 0)), "STREAM_release");
    uint32_t priority = STREAM_priority(h);
    CS_leave(h->lock);
    // STREAM_fill enters the lock itself, so the producer starts after it was left.
    if (restart) STREAM_run(h, StreamStep::fill, priority);
    return 0;
}

int32_t STREAM_cancelrequest(StreamTap* handle, uint32_t id)
{
    StreamHeader* h = STREAM_checkhandle(handle, "STREAM_cancelrequest");
    if (h == nullptr) return 0;
    CS_enter(h->lock);
    StreamRequest* r = STREAM_findrequest(h, id);
    bool restart = r != nullptr && STREAM_drop(h, r);
    uint32_t priority = STREAM_priority(h);
    CS_leave(h->lock);
    // Starting with fill also suits a cancelled current request: STREAM_fill sees the state and
    // steps to the next one.
    if (restart) STREAM_run(h, StreamStep::fill, priority);
    return 0;
}

int32_t STREAM_kill(StreamTap* handle)
{
    StreamHeader* h = STREAM_checkhandle(handle, "STREAM_kill");
    if (h == nullptr) return 0;
    CS_enter(h->lock);
    // No producer runs while the stream is stalled, nor after a drop asked
    // a stalled stream to go on: such a stream ends idle.
    bool waiting = h->state == STREAM_STALLED;
    // Queued requests are freed from the newest back; the one being read turns cancelled, which
    // ends the loop.
    for (StreamRequest* r = STREAM_request(h, h->newest);
         r != nullptr && (r->state == STREAM_QUEUED || r->state == STREAM_READING); r = STREAM_request(h, h->newest))
        waiting |= STREAM_drop(h, r);
    StreamRequest* current = STREAM_request(h, h->current);
    if (current != nullptr) {
        // The current record is kept, because the completion of a read in flight still looks at
        // it.
        while (h->oldest != h->current)
            STREAM_freerequest(h, STREAM_request(h, h->oldest));
        current->state = STREAM_CANCELLED;
    }
    StreamTap* taps = STREAM_taps(h);
    for (int32_t i = 0; i < h->tapcount; i++)
        taps[i].pending = 0;
    STREAM_consume(h, -h->buffered);
    // This includes chunks consumers still hold, so their pointers are void after a kill.
    for (uint32_t p = h->read; p != h->parse; p = STREAM_nextchunk(h, p)) {
        // The read pointer itself can stand on a wrap marker, when the buffer wrapped with nothing
        // in use.
        if (STREAM_get32(h, p) == STREAM_WRAPTAG) {
            p = h->datastart;
            if (p == h->parse) break;
        }
        STREAM_put32(h, p, STREAM_RELEASEDTAG);
        STREAM_put32(h, p + 4, STREAM_chunksize(h, p));
    }
    // Otherwise an operation in flight winds down by itself: its completion finds the request
    // cancelled and STREAM_nextrequest, with none left, sets the idle state.
    if (waiting) h->state = STREAM_IDLE;
    CS_leave(h->lock);
    return 0;
}
