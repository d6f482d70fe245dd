// The voice queue of a stream slot: the ring of data chunks that the stream
// channel's source takes one at a time on the mix thread, and the crediting
// of the frames it plays to the slot's items.
#include "platform/stream.h"
#include "sound/driver.h"
#include "sound/streamint.h"

namespace {

StreamVoiceQueue* queueof(KernelStream* stream)
{
    return reinterpret_cast<StreamVoiceQueue*>(stream);
}

void releasechunk(StreamSlot* s, const uint8_t* data)
{
    if (data && s->stream) STREAM_release(s->stream, const_cast<uint8_t*>(data - SSTR_CHUNKDATA));
}

// Drops the items at the front that are over: their end has been taken and
// their announced total played, or none of their blocks is queued or playing
// any more.
void dropplayed(StreamSlot* s)
{
    StreamVoiceQueue* q = s->queue;
    int32_t oldestKey = q->current.key >= 0 ? q->current.key : (q->count > 0 ? q->ring[q->head].key : q->nextKey);
    while (s->itemCount > 0) {
        StreamItem& it = s->items[0];
        if (!it.ended) break;
        bool reached = it.total > 0 && it.consumed >= it.total;
        bool drained = it.lastKey < 0 || it.lastKey < oldestKey;
        if (!reached && !drained) break;
        SSTR_removeitem(s, 0);
    }
}

int32_t nextbuffer(KernelStream* stream, const uint8_t** data, int32_t* frames)
{
    StreamVoiceQueue* q = queueof(stream);
    StreamSlot* s = q->slot;
    if (q->current.key >= 0) {
        releasechunk(s, q->current.data);
        q->playFrames = 0;
        q->current = StreamQueueEntry{-1, 0, nullptr, nullptr};
    }
    if (q->count == 0) {
        dropplayed(s);
        return 1;
    }
    q->current = q->ring[q->head];
    q->head = (q->head + 1) % q->size;
    q->count--;
    q->queuedFrames -= q->current.length;
    q->playFrames = q->current.length;
    *data = q->current.data;
    *frames = q->current.length;
    stream->end = q->current.end;
    dropplayed(s);
    return 0;
}

void consumed(KernelStream* stream, int32_t frames)
{
    StreamVoiceQueue* q = queueof(stream);
    StreamSlot* s = q->slot;
    int32_t key = q->current.key;
    for (int32_t i = 0; key >= 0 && i < s->itemCount; ++i) {
        StreamItem& it = s->items[i];
        if (it.firstKey >= 0 && key >= it.firstKey && key <= it.lastKey) {
            it.consumed += static_cast<uint32_t>(frames);
            break;
        }
    }
    dropplayed(s);
}

} // namespace

void SSTR_queueinit(StreamVoiceQueue* q, StreamSlot* s, StreamQueueEntry* ring, int32_t entries)
{
    q->source.nextBuffer = nextbuffer;
    q->source.consumed = consumed;
    q->source.end = nullptr;
    q->slot = s;
    q->ring = ring;
    q->size = entries;
    q->head = 0;
    q->count = 0;
    q->nextKey = 0;
    q->current = StreamQueueEntry{-1, 0, nullptr, nullptr};
    q->queuedFrames = 0;
    q->playFrames = 0;
    q->voice = -1;
}

void SSTR_dropvoice(StreamSlot* s)
{
    StreamVoiceQueue* q = s->queue;
    if (s->voice >= 0) {
        int32_t slot = SND_voiceresolve(s->voice);
        if (slot >= 0) SND_chanstop(slot);
    }
    s->voice = -1;
    q->voice = -1;
    releasechunk(s, q->current.data);
    q->current = StreamQueueEntry{-1, 0, nullptr, nullptr};
    while (q->count > 0) {
        releasechunk(s, q->ring[q->head].data);
        q->head = (q->head + 1) % q->size;
        q->count--;
    }
    q->queuedFrames = 0;
    q->playFrames = 0;
    if (s->held && s->stream) STREAM_release(s->stream, s->held);
    s->held = nullptr;
}

int32_t SSTR_finditem(const StreamSlot* s, int32_t handle)
{
    for (int32_t i = 0; i < s->itemCount; ++i)
        if (s->items[i].handle == handle) return i;
    return -1;
}

void SSTR_removeitem(StreamSlot* s, int32_t i)
{
    for (int32_t j = i + 1; j < s->itemCount; ++j)
        s->items[j - 1] = s->items[j];
    s->itemCount--;
    if (s->current > i) s->current--;
}
