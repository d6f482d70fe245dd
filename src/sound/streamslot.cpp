// The stream slots: opening a slot in the caller's memory, queueing files and
// memory images on it, its status and settings, reset and close, and the
// pump's system task and the engine's stream shutdown hook.
#include <algorithm>
#include <new>

#include "platform/tick.h"
#include "sound/streamint.h"

// Lays stream slots out in memory the caller supplies and lists the open ones in a table that
// changes under the engine lock. Opening carves the block into the slot record, its items, the
// voice queue and its ring; what is left holds a new stream unless the caller brings one. Queueing
// hands a request to the stream, then records an item whose handle carries the slot number, which
// the status call uses to find it again. The first open slot installs the pump task and the
// shutdown hook, and closing the last removes both.
StreamSlot* SSTR_slots[SSTR_SLOTS];

namespace {

constexpr uintptr_t kAlign = 8;
// Each alignment skips at most 7 bytes, so the four take at most 28 of these 32.
constexpr uint32_t kSlack = 4 * kAlign; // the four records each start on a boundary
// Bit 31 stays clear so that handles are not negative, and the low byte stays free for the slot
// number.
constexpr uint32_t kSerialMask = 0x7FFFFF00u;
constexpr int32_t kMaxItems = 255; // a STREAM_ stream has at most 256 requests

// The outer modulo leaves an aligned address alone: remainder 3 skips 5 bytes, remainder 0 skips
// none rather than 8.
uint8_t* aligned(uint8_t* p)
{
    auto a = reinterpret_cast<uintptr_t>(p);
    return p + (kAlign - a % kAlign) % kAlign;
}

uint32_t bookkeeping(int32_t items, int32_t entries)
{
    return static_cast<uint32_t>(sizeof(StreamSlot) + sizeof(StreamItem) * static_cast<size_t>(items) +
                                 sizeof(StreamVoiceQueue) + sizeof(StreamQueueEntry) * static_cast<size_t>(entries)) +
           kSlack;
}

int32_t openslots()
{
    return static_cast<int32_t>(std::count_if(SSTR_slots, SSTR_slots + SSTR_SLOTS, [](StreamSlot* s) { return s; }));
}

// The slots are emptied but stay in the table, so their owners still have to close them.
int32_t shutdownhook(int32_t)
{
    for (int32_t i = 0; i < SSTR_SLOTS; ++i)
        if (SSTR_slots[i]) SSTR_reset(i);
    return 0;
}

// A number out of range and an unused entry both give null, so callers need one test.
StreamSlot* openslot(int32_t slot)
{
    return slot >= 0 && slot < SSTR_SLOTS ? SSTR_slots[slot] : nullptr;
}

// The caller holds the engine lock. A stream passed in by the caller is not killed, and the serial
// is kept, so items queued after a reset do not reuse the handles given just before it.
void resetlocked(StreamSlot* s)
{
    SSTR_dropvoice(s);
    if (s->ownsStream && s->stream) STREAM_kill(s->stream);
    s->itemCount = 0;
    s->current = 0;
    s->voiceState = 0;
    s->format = s->pendingFormat = StreamFormat{};
    s->params = s->pendingParams = StreamVoiceParams{};
    // The queue's source lies in the slot's memory, which the caller gets back after a close, so
    // no channel may keep pointing at it.
    for (int32_t i = 0; i < KERN_CHANNELS; ++i)
        if (KERN_streams[i] == &s->queue->source) KERN_streams[i] = nullptr;
}

// 22050 frames at 44100 give 500 ms; a rate of 0 gives 0 instead of a division by zero.
int32_t msof(int64_t frames, int32_t rate)
{
    return rate > 0 ? static_cast<int32_t>(std::clamp<int64_t>(frames * 1000 / rate, 0, INT32_MAX)) : 0;
}

int32_t openwith(StreamTap* stream, const StreamVoiceRequest* request, int32_t items, int32_t entries, void* memory,
                 int32_t size)
{
    if (!SND_isstarted()) return SND_NOTSTARTED;
    if (items < 1 || items > kMaxItems || entries < 2 || !memory || size < 0) return SND_BADHANDLE;
    uint32_t records = bookkeeping(items, entries);
    // This covers the records alone. Whether the rest is enough for a stream is left to
    // STREAM_create.
    if (static_cast<uint32_t>(size) < records) return SND_NOVOICE;
    SND_lock();
    int32_t index = -1;
    for (int32_t i = 0; i < SSTR_SLOTS && index < 0; ++i)
        if (!SSTR_slots[i]) index = i;
    if (index < 0) {
        SND_unlock();
        return SND_NOVOICE;
    }
    auto* base = static_cast<uint8_t*>(memory);
    uint8_t* at = aligned(base);
    auto* s = new (at) StreamSlot{};
    at = aligned(at + sizeof(StreamSlot));
    // The items are not constructed here; SSTR_queue assigns a fresh StreamItem before it uses
    // one.
    s->items = reinterpret_cast<StreamItem*>(at);
    at = aligned(at + sizeof(StreamItem) * static_cast<size_t>(items));
    s->queue = new (at) StreamVoiceQueue{};
    at = aligned(at + sizeof(StreamVoiceQueue));
    auto* ring = reinterpret_cast<StreamQueueEntry*>(at);
    at += sizeof(StreamQueueEntry) * static_cast<size_t>(entries);
    SSTR_queueinit(s->queue, s, ring, entries);
    if (!stream) {
        int64_t rest = static_cast<int64_t>(size) - (at - base);
        stream = STREAM_create(items + 1, 1, 1, at, static_cast<int32_t>(rest));
        // The slot is not in the table yet, so a failure here has nothing to take back.
        if (!stream) {
            SND_unlock();
            return SND_NOVOICE;
        }
        STREAM_setgreedylevel(stream, STREAM_buffersize(stream) / 3);
        s->ownsStream = 1;
    }
    s->stream = stream;
    s->voice = -1;
    s->index = index;
    s->maxItems = items;
    s->request = request ? *request : StreamVoiceRequest{};
    s->volume = 127;
    SSTR_slots[index] = s;
    // Counted after the slot is stored, so 1 means that this is the first one open.
    if (openslots() == 1) {
        addsystemtask(SSTR_pump, 1, 0);
        SND_engine.hooks[SND_HOOK_STREAMS] = shutdownhook;
    }
    SND_unlock();
    return index;
}

} // namespace

uint32_t SSTR_memsize(int32_t items, int32_t entries)
{
    // These are the arguments openwith gives STREAM_create, so the two calls must change together.
    return STREAM_headersize(items + 1, 1, 1) + bookkeeping(std::max(items, 0), std::max(entries, 0));
}

int32_t SSTR_open(const StreamVoiceRequest* request, int32_t items, int32_t entries, void* memory, int32_t size)
{
    return openwith(nullptr, request, items, entries, memory, size);
}

int32_t SSTR_openon(StreamTap* stream, const StreamVoiceRequest* request, int32_t items, int32_t entries, void* memory,
                    int32_t size)
{
    // Refused here because openwith takes a null stream as the order to create its own.
    if (!stream) return SND_BADHANDLE;
    return openwith(stream, request, items, entries, memory, size);
}

// Returns the new item's handle or an error code. For a kind other than file or memory, argument
// is the id of a request already on the stream and source is ignored.
int32_t SSTR_queue(int32_t slot, int32_t prebufferMs, const void* source, int32_t argument, int32_t kind)
{
    if (!SND_isstarted()) return SND_NOTSTARTED;
    SND_lock();
    StreamSlot* s = openslot(slot);
    bool full = s && s->itemCount >= s->maxItems;
    StreamTap* stream = s ? s->stream : nullptr;
    SND_unlock();
    if (!s) return SND_BADHANDLE;
    if (full) return SND_FULL;
    if (kind == SSTR_FILE || kind == SSTR_MEMORY) {
        if (!source) return SND_BADHANDLE;
    }
    // The request is queued without the engine lock: its reading may start here.
    uint32_t id;
    if (kind == SSTR_FILE)
        id = STREAM_queuefile(stream, static_cast<const char*>(source), argument, SSTR_TAG_END);
    else if (kind == SSTR_MEMORY)
        id = STREAM_queuemem(stream, source, 0, SSTR_TAG_END);
    else
        id = static_cast<uint32_t>(argument);
    if (id == 0) return SND_FAILED;
    SND_lock();
    // The lock was released meanwhile, so the slot may have been closed or filled by another call;
    // without this second test the item could be written past the end of the array.
    if (SSTR_slots[slot] != s || s->itemCount >= s->maxItems) {
        SND_unlock();
        return SND_FULL;
    }
    s->serial = (s->serial + SSTR_ITEMSTEP) & kSerialMask;
    // Serial 0 is skipped when the mask wraps the count, so a handle is never just a slot number.
    if (s->serial == 0) s->serial = SSTR_ITEMSTEP;
    StreamItem& it = s->items[s->itemCount++];
    it = StreamItem{};
    it.request = id;
    // Serial 0x300 in slot 2 gives 0x302, and SSTR_status gets the 2 back from the low byte.
    it.handle = static_cast<int32_t>(s->serial) | slot;
    it.firstKey = it.lastKey = -1;
    it.prebuffer = static_cast<int16_t>(std::clamp(prebufferMs, -32768, 32767));
    // Copied under the lock, because after a reset the same item can be reused.
    int32_t handle = it.handle;
    SND_unlock();
    return handle;
}

int32_t SSTR_reset(int32_t slot)
{
    SND_lock();
    StreamSlot* s = openslot(slot);
    if (s) resetlocked(s);
    SND_unlock();
    return s ? 0 : SND_BADHANDLE;
}

// The caller's block must stay valid until this returns: the slot, and a stream of its own, lie in
// it and are still used after the unlock.
int32_t SSTR_close(int32_t slot)
{
    // A slot closes whether the engine runs or not: its memory goes back to the caller.
    SND_lock();
    StreamSlot* s = openslot(slot);
    if (!s) {
        SND_unlock();
        return SND_BADHANDLE;
    }
    resetlocked(s);
    SSTR_slots[slot] = nullptr;
    if (openslots() == 0) {
        TASK_removesystemtask(SSTR_pump);
        if (SND_engine.hooks[SND_HOOK_STREAMS] == shutdownhook) SND_engine.hooks[SND_HOOK_STREAMS] = nullptr;
    }
    SND_unlock();
    // Out of the table, the pump no longer sees it; the stream may still be
    // finishing a read.
    if (s->ownsStream) STREAM_destroy(s->stream);
    return 0;
}

int32_t SSTR_status(int32_t item, StreamStatus* out)
{
    if (!SND_isstarted()) return SND_NOTSTARTED;
    if (!out || item < 0) return SND_BADHANDLE;
    SND_lock();
    StreamSlot* s = openslot(item & 0xFF);
    if (!s) {
        SND_unlock();
        return SND_BADHANDLE;
    }
    *out = StreamStatus{3, 0, 0, 0};
    // An item no longer found still returns 0, with state 3 and all times 0.
    int32_t i = SSTR_finditem(s, item);
    if (i >= 0) {
        const StreamItem& it = s->items[i];
        int32_t rate = s->format.rate;
        // State 2 means some frames were consumed, 1 that some are queued but none consumed, 0
        // neither. At rate 44100, a total of 44100 with 22050 queued and 11025 consumed gives
        // played 250, remaining 750 and queued 250.
        out->state = it.consumed > 0 ? 2 : it.queued > 0 ? 1 : 0;
        out->played = msof(it.consumed, rate);
        out->remaining = it.total > it.consumed ? msof(it.total - it.consumed, rate) : 0;
        out->queued = it.queued > it.consumed ? msof(it.queued - it.consumed, rate) : 0;
    }
    SND_unlock();
    return 0;
}

int32_t SSTR_info(int32_t slot, StreamInfo* out)
{
    if (!SND_isstarted()) return SND_NOTSTARTED;
    if (!out) return SND_BADHANDLE;
    SND_lock();
    StreamSlot* s = openslot(slot);
    if (s) {
        out->items = s->itemCount;
        out->first = s->itemCount > 0 ? s->items[0].handle : -1;
        out->buffered = msof(s->queue->queuedFrames, s->format.rate);
    }
    SND_unlock();
    return s ? 0 : SND_BADHANDLE;
}

int32_t SSTR_volume(int32_t slot, int32_t volume)
{
    if (!SND_isstarted()) return SND_NOTSTARTED;
    SND_lock();
    StreamSlot* s = openslot(slot);
    if (s) {
        s->volume = static_cast<uint8_t>(std::clamp(volume, 0, 127));
        // Without a voice the volume is just kept in the slot.
        if (s->voice >= 0) SND_voicevolume(s->voice, s->volume);
    }
    SND_unlock();
    return s ? 0 : SND_BADHANDLE;
}

int32_t SSTR_priority(int32_t slot, int32_t normal, int32_t greedy)
{
    SND_lock();
    StreamSlot* s = openslot(slot);
    StreamTap* stream = s ? s->stream : nullptr;
    SND_unlock();
    if (!s) return SND_BADHANDLE;
    // The lock covers just the lookup; the stream is called after it is released, as in
    // SSTR_greedy.
    return STREAM_setpriority(stream, normal, greedy);
}

int32_t SSTR_greedy(int32_t slot, int32_t state)
{
    SND_lock();
    StreamSlot* s = openslot(slot);
    StreamTap* stream = s ? s->stream : nullptr;
    SND_unlock();
    if (!s) return SND_BADHANDLE;
    return STREAM_setgreedystate(stream, state);
}

// Takes no lock, so the pointer is good only until the slot is closed.
const StreamSlot* SSTR_slot(int32_t slot)
{
    return openslot(slot);
}
