// The producer side of a stream: starting each request, filling the ring
// buffer from the file or the memory block, and routing every complete chunk
// through the filters to its tap.
#include "platform/report.h"
#include "platform/streamint.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t STREAM_WRAPMARKER = 8;

void STREAM_readdone(uint32_t id, int32_t status, void* user);
void STREAM_opendone(uint32_t id, int32_t status, void* user);
void STREAM_closedone(uint32_t id, int32_t status, void* user);

// Queues a FILE_ operation with its completion routine already attached, so
// that the routine always runs on the device thread.  0 when none could be
// queued.  The lock is held, so the id is known before the routine runs.
uint32_t STREAM_fileop(StreamHeader* h, FileOp* op, FileCompletion routine)
{
    if (op == nullptr) return 0;
    op->routine = routine;
    op->flags |= FILEOP_ROUTINE;
    h->opid = op->id;
    return FILE_queueop(op);
}

uint32_t STREAM_open(StreamHeader* h, uint32_t priority)
{
    FileOp* op = FILE_allocateop(FILE_OPEN, priority, h, FILE_drivenumber(h->filename));
    if (op != nullptr) {
        FILE_copyname(op, h->filename);
        op->value = FILE_MODE_READ;
    }
    return STREAM_fileop(h, op, STREAM_opendone);
}

uint32_t STREAM_close(StreamHeader* h, uint32_t priority)
{
    FileOp* op = FILE_allocateop(FILE_CLOSE, priority, h, FILE_handledrive(h->file));
    if (op != nullptr) op->handle = h->file;
    return STREAM_fileop(h, op, STREAM_closedone);
}

uint32_t STREAM_read(StreamHeader* h, int32_t count, uint32_t priority)
{
    FileOp* op = FILE_allocateop(FILE_READ, priority, h, FILE_handledrive(h->file));
    if (op != nullptr) {
        op->handle = h->file;
        op->value = h->position;
        op->count = count;
        op->pointer = STREAM_at(h, h->fill);
    }
    h->asked = count;
    return STREAM_fileop(h, op, STREAM_readdone);
}

// Ends the current request early (its file would not open or read, or it
// holds a chunk no buffer can take): the stream goes on with the next one.
StreamStep STREAM_endrequest(StreamHeader* h)
{
    StreamRequest* r = STREAM_request(h, h->current);
    if (r != nullptr && r->state != STREAM_CANCELLED) r->state = STREAM_READ;
    h->fill = h->parse;
    return StreamStep::next;
}

// The tap of the first filter that matches the tag.
int32_t STREAM_routechunk(StreamHeader* h, uint32_t tag)
{
    if (tag == STREAM_WRAPTAG || tag == STREAM_RELEASEDTAG) return STREAM_DROPTAP; // the buffer's own tags
    const StreamFilter* f = STREAM_filters(h);
    for (int32_t i = 0; i < h->filtercount; i++)
        if ((tag & f[i].mask) == f[i].value) return f[i].tap;
    return STREAM_ABORTTAP;
}

// Routes the complete chunks between the parse and the fill pointer: 1 when
// the request's end chunk was handled, -1 for a chunk that can never be
// taken (it ends the request), else 0.  The lock is held.
int32_t STREAM_parse(StreamHeader* h)
{
    StreamRequest* r = STREAM_request(h, h->current);
    while (h->fill - h->parse >= STREAM_CHUNKHEADER) {
        uint32_t tag = STREAM_get32(h, h->parse);
        uint32_t size = STREAM_get32(h, h->parse + 4);
        if (size > STREAM_MAXCHUNK || size > h->dataend - h->datastart - STREAM_CHUNKHEADER) {
            APP_report("STREAM - invalid chunk file (chunk too large)\n");
            return -1;
        }
        if (size < STREAM_CHUNKHEADER) {
            APP_report("STREAM - invalid chunk file (chunk too small)\n");
            return -1;
        }
        if (h->fill - h->parse < size) break;
        if (r == nullptr || r->state == STREAM_CANCELLED) break;
        int32_t tap = STREAM_routechunk(h, tag);
        if (tap < 0) {
            if (tap != STREAM_DROPTAP) APP_report("STREAM - chunk received at abort tap\n");
            STREAM_put32(h, h->parse, STREAM_RELEASEDTAG);
        } else {
            StreamTap* t = &STREAM_taps(h)[tap - 1];
            STREAM_put32(h, h->parse + 4, static_cast<uint32_t>(tap) << STREAM_TAPSHIFT | size);
            if (t->pending == 0) t->next = h->parse;
            t->pending += static_cast<int32_t>(size);
            STREAM_consume(h, static_cast<int32_t>(size));
        }
        h->parse += size;
        if (tag == r->endtag) return 1;
    }
    return 0;
}

// Moves the read pointer over released chunks and wrap markers.
void STREAM_advanceread(StreamHeader* h)
{
    while (h->read != h->parse) {
        uint32_t tag = STREAM_get32(h, h->read);
        if (tag == STREAM_WRAPTAG)
            h->read = h->datastart;
        else if (tag == STREAM_RELEASEDTAG)
            h->read += STREAM_chunksize(h, h->read);
        else
            break;
    }
}

// Whether a request's first byte still lies among the bytes in use.
bool STREAM_inuse(StreamHeader* h, uint32_t p)
{
    if (h->read <= h->fill) return p > h->read && p <= h->fill;
    return p > h->read || p <= h->fill;
}

// Frees the requests whose data nobody uses any more.
void STREAM_retire(StreamHeader* h)
{
    for (;;) {
        StreamRequest* oldest = STREAM_request(h, h->oldest);
        StreamRequest* newer = oldest != nullptr ? STREAM_request(h, oldest->newer) : nullptr;
        if (newer == nullptr || !STREAM_started(newer) || STREAM_inuse(h, newer->datastart)) return;
        STREAM_freerequest(h, oldest);
    }
}

// Moves the bytes of the incomplete chunk to the data area's start.
void STREAM_movetail(StreamHeader* h)
{
    uint32_t bytes = h->fill - h->parse;
    std::memmove(STREAM_at(h, h->datastart), STREAM_at(h, h->parse), bytes);
    StreamRequest* requests = STREAM_requests(h);
    for (int32_t i = 0; i < h->requestcount; i++)
        if (requests[i].state != STREAM_FREE && requests[i].datastart == h->parse) requests[i].datastart = h->datastart;
}

// The room for the next read, wrapping the buffer when its end is near; a
// negative result when the stream must wait for releases.
int64_t STREAM_room(StreamHeader* h)
{
    if (h->read > h->fill) return static_cast<int64_t>(h->read) - h->fill - 1;
    int64_t room = static_cast<int64_t>(h->dataend) - h->fill - STREAM_WRAPMARKER;
    if (room >= STREAM_PIECE) return room;
    uint32_t bytes = h->fill - h->parse;
    if (bytes >= h->read - h->datastart) return -1;
    uint32_t marker = h->parse;
    STREAM_movetail(h);
    STREAM_put32(h, marker, STREAM_WRAPTAG);
    STREAM_put32(h, marker + 4, STREAM_WRAPMARKER);
    h->parse = h->datastart;
    h->fill = h->datastart + bytes;
    return static_cast<int64_t>(h->read) - h->fill - 1;
}

// Nothing in use and still no room for a whole read: no release will ever
// come, so the incomplete chunk goes to the start and the read takes what
// room there is.
int64_t STREAM_compact(StreamHeader* h)
{
    STREAM_advanceread(h);
    if (h->read != h->parse) return -1;
    uint32_t bytes = h->fill - h->parse;
    STREAM_movetail(h);
    h->read = h->parse = h->datastart;
    h->fill = h->datastart + bytes;
    return static_cast<int64_t>(h->dataend) - h->fill - STREAM_WRAPMARKER;
}

// After bytes came in: route them and decide whether the request goes on.
// The lock is held.
StreamStep STREAM_arrived(StreamHeader* h, int32_t bytes)
{
    StreamRequest* r = STREAM_request(h, h->current);
    bool ended = r->kind == STREAM_FILEREQUEST ? bytes < h->asked : h->position + bytes >= r->start;
    h->position += bytes;
    h->fill += static_cast<uint32_t>(bytes);
    int32_t parsed = STREAM_parse(h);
    if (r->state == STREAM_CANCELLED) return StreamStep::next;
    if (parsed < 0) return STREAM_endrequest(h);
    if (ended || parsed > 0) {
        r->state = STREAM_READ;
        return StreamStep::next;
    }
    return StreamStep::fill;
}

StreamStep STREAM_fill(StreamHeader* h, uint32_t priority)
{
    CS_enter(h->lock);
    StreamRequest* r = STREAM_request(h, h->current);
    if (r == nullptr || r->state == STREAM_CANCELLED) {
        CS_leave(h->lock);
        return StreamStep::next;
    }
    STREAM_advanceread(h);
    STREAM_retire(h);
    int64_t room = STREAM_room(h);
    if (room < STREAM_PIECE) room = STREAM_compact(h);
    if (room <= 0) {
        h->state = STREAM_STALLED;
        CS_leave(h->lock);
        return StreamStep::stop;
    }
    StreamStep step = StreamStep::stop;
    if (r->kind == STREAM_MEMREQUEST) {
        int32_t bytes = static_cast<int32_t>(std::min<int64_t>(room, r->start - h->position));
        std::memcpy(STREAM_at(h, h->fill), r->memory, static_cast<size_t>(bytes));
        r->memory += bytes;
        step = STREAM_arrived(h, bytes);
    } else if (STREAM_read(h, static_cast<int32_t>(std::min<int64_t>(room, STREAM_PIECE)), priority) == 0) {
        APP_report("STREAM - unable to initiate file read\n");
        step = STREAM_endrequest(h);
    }
    CS_leave(h->lock);
    return step;
}

StreamStep STREAM_nextrequest(StreamHeader* h, uint32_t priority)
{
    CS_enter(h->lock);
    StreamRequest* r = STREAM_request(h, h->current);
    if (r == nullptr)
        r = STREAM_request(h, h->oldest);
    else if (r->state != STREAM_QUEUED)
        r = STREAM_request(h, r->newer);
    if (r == nullptr) {
        h->state = STREAM_IDLE;
        h->opid = 0;
        CS_leave(h->lock);
        return StreamStep::stop;
    }
    h->current = static_cast<int16_t>(r - STREAM_requests(h));
    r->state = STREAM_READING;
    r->datastart = h->parse;
    h->fill = h->parse; // the rest of an incomplete chunk of the last request goes
    h->position = r->kind == STREAM_MEMREQUEST ? 0 : r->start;
    StreamStep step = StreamStep::fill;
    if (r->kind == STREAM_FILEREQUEST && (h->file == 0 || std::strcmp(r->name, h->filename) != 0)) {
        std::memcpy(h->filename, r->name, sizeof h->filename);
        step = StreamStep::stop;
        if (h->file != 0) {
            if (STREAM_close(h, priority) == 0) {
                APP_report("STREAM - unable to initiate file close\n");
                step = STREAM_endrequest(h);
            }
        } else if (STREAM_open(h, priority) == 0) {
            APP_report("STREAM - unable to initiate file open\n");
            h->filename[0] = '\0';
            step = STREAM_endrequest(h);
        }
    }
    CS_leave(h->lock);
    return step;
}

void STREAM_readdone(uint32_t id, int32_t, void* user)
{
    auto* h = static_cast<StreamHeader*>(user);
    int32_t bytes = FILE_completeop(id);
    CS_enter(h->lock);
    h->opid = 0;
    StreamStep step = STREAM_arrived(h, std::max(bytes, 0));
    uint32_t priority = static_cast<uint32_t>(h->greedypriority);
    CS_leave(h->lock);
    STREAM_run(h, step, priority);
}

void STREAM_opendone(uint32_t id, int32_t, void* user)
{
    auto* h = static_cast<StreamHeader*>(user);
    FileHandle file = FILE_completeop(id);
    CS_enter(h->lock);
    h->opid = 0;
    h->file = file;
    StreamStep step = StreamStep::fill;
    if (file == 0) {
        APP_report("STREAM - unable to open file '%s'\n", h->filename);
        h->filename[0] = '\0';
        step = STREAM_endrequest(h);
    }
    uint32_t priority = static_cast<uint32_t>(h->greedypriority);
    CS_leave(h->lock);
    STREAM_run(h, step, priority);
}

void STREAM_closedone(uint32_t id, int32_t, void* user)
{
    auto* h = static_cast<StreamHeader*>(user);
    FILE_completeop(id);
    CS_enter(h->lock);
    h->opid = 0;
    h->file = 0;
    StreamStep step = StreamStep::stop;
    StreamRequest* r = STREAM_request(h, h->current);
    if (r == nullptr || r->state == STREAM_CANCELLED) {
        step = StreamStep::next;
    } else if (STREAM_open(h, static_cast<uint32_t>(h->greedypriority)) == 0) {
        APP_report("STREAM - unable to initiate file open\n");
        h->filename[0] = '\0';
        step = STREAM_endrequest(h);
    }
    uint32_t priority = static_cast<uint32_t>(h->greedypriority);
    CS_leave(h->lock);
    STREAM_run(h, step, priority);
}

} // namespace

void STREAM_run(StreamHeader* h, StreamStep step, uint32_t priority)
{
    // Nothing touches the stream once a step has let it go idle or stall, so
    // that a destroy waiting on another thread may go on at once.
    while (step != StreamStep::stop)
        step = step == StreamStep::fill ? STREAM_fill(h, priority) : STREAM_nextrequest(h, priority);
}
