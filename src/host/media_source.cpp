// The AVI source filter: one streaming thread that reads the frames of a
// segment into one sample buffer and hands each to the connected renderer,
// then ends the stream.  The graph starts and halts segments.
#include "host/media_internal.h"
#include "host/thread.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <vector>

struct MediaSource {
    HostAviFile* file = nullptr;
    HostBaseRenderer* renderer = nullptr;
    std::vector<uint8_t> buffer; // the one sample buffer, the size of the largest frame
    HostThread* thread = nullptr;

    std::mutex lock; // guards everything below
    std::condition_variable changed;
    bool quit = false;
    bool active = false; // a segment is wanted
    bool busy = false;   // the thread is streaming one
    uint32_t generation = 0;
    uint32_t done = 0; // the last generation the thread took up
    int64_t start = 0;
    int64_t stop = 0;
    double rate = 1.0;
};

namespace {

struct Segment {
    uint32_t generation;
    int64_t start;
    int64_t stop;
    double rate;
};

bool source_current(MediaSource* source, uint32_t generation)
{
    std::lock_guard guard(source->lock);
    return source->active && source->generation == generation;
}

void source_stream(MediaSource* source, const Segment& segment)
{
    const HostAviInfo& info = HOST_aviinfo(source->file);
    const double frame_time = static_cast<double>(info.type.avgtimeperframe) / segment.rate;
    HostMediaSample sample;
    sample.buffer = source->buffer.data();
    sample.size = static_cast<int32_t>(source->buffer.size());
    sample.timed = true;
    for (int64_t frame = segment.start; frame < segment.stop; ++frame) {
        if (!source_current(source, segment.generation)) return;
        uint32_t length = 0;
        if (!HOST_avireadframe(source->file, static_cast<uint32_t>(frame), sample.buffer,
                               static_cast<uint32_t>(sample.size), &length))
            break;                 // the file cannot be read any more: the stream ends here
        if (length == 0) continue; // an empty chunk repeats the frame before it
        sample.length = static_cast<int32_t>(length);
        sample.frame = frame;
        sample.start = std::llround(static_cast<double>(frame - segment.start) * frame_time);
        sample.stop = std::llround(static_cast<double>(frame - segment.start + 1) * frame_time);
        MEDIA_rendererreceive(source->renderer, &sample);
    }
    if (source_current(source, segment.generation)) MEDIA_rendererendofstream(source->renderer);
}

uint32_t source_thread(void* arg)
{
    auto* source = static_cast<MediaSource*>(arg);
    std::unique_lock guard(source->lock);
    for (;;) {
        source->changed.wait(
            guard, [source] { return source->quit || (source->active && source->generation != source->done); });
        if (source->quit) return 0;
        Segment segment{source->generation, source->start, source->stop, source->rate};
        source->busy = true;
        guard.unlock();
        source_stream(source, segment);
        guard.lock();
        source->busy = false;
        source->done = segment.generation;
        source->changed.notify_all();
    }
}

} // namespace

MediaSource* MEDIA_sourcecreate(HostAviFile* file, HostBaseRenderer* renderer)
{
    auto* source = new MediaSource;
    source->file = file;
    source->renderer = renderer;
    source->buffer.resize(std::max<uint32_t>(1, HOST_aviinfo(file).largest));
    source->thread = HOST_threadcreate(source_thread, source, 0, false);
    if (!source->thread) {
        delete source;
        return nullptr;
    }
    return source;
}

void MEDIA_sourcedestroy(MediaSource* source)
{
    if (!source) return;
    MEDIA_sourcehalt(source);
    {
        std::lock_guard guard(source->lock);
        source->quit = true;
        source->changed.notify_all();
    }
    HOST_threadwait(source->thread, HOST_INFINITE);
    HOST_threadclose(source->thread);
    HOST_aviclose(source->file);
    delete source;
}

void MEDIA_sourcestart(MediaSource* source, int64_t start, int64_t stop, double rate)
{
    std::lock_guard guard(source->lock);
    source->active = true;
    ++source->generation;
    source->start = start;
    source->stop = stop;
    source->rate = rate;
    source->changed.notify_all();
}

void MEDIA_sourcehalt(MediaSource* source)
{
    std::unique_lock guard(source->lock);
    source->active = false;
    ++source->generation;
    source->changed.notify_all();
    source->changed.wait(guard, [source] { return !source->busy; });
}
