// The base renderer filter: its reference count, the input pin's connection,
// the filter states and the scheduling of samples against the media clock.
#include "host/media_renderer.h"

#include "host/clock.h"
#include "host/media_internal.h"
#include "host/thread.h"

#include <algorithm>
#include <atomic>
#include <mutex>

// Shared between the streaming thread, which waits and renders in MEDIA_rendererreceive, and the
// threads that control the graph. State changes are made under the lock and then signalled through
// wake. position and rendered are atomic because they are updated during rendering, when the lock
// is not held.
struct HostBaseRenderer {
    HostGuid clsid{};
    const HostRendererHooks* hooks = nullptr;
    void* owner = nullptr;
    std::atomic<uint32_t> refs{0};
    std::atomic<HostFilterGraph*> graph{nullptr};
    HostEvent* wake = nullptr; // auto-reset: the state changed under a waiting sample
    std::atomic<int64_t> position{0};
    std::atomic<uint32_t> rendered{0};

    std::mutex lock; // guards everything below
    bool connected = false;
    HostFilterState state = HOST_STATE_STOPPED;
    bool flushing = false;
    bool complete = false;
    uint32_t run_tick = 0; // clock when the renderer last began to run
    uint32_t run_base = 0; // stream time in ms at that moment, or now while not running
};

namespace {

// Stream time in 100-ns units; the lock is held.
int64_t renderer_streamtime(const HostBaseRenderer* renderer)
{
    uint32_t ms = renderer->run_base;
    // Unsigned subtraction stays right when the tick counter wraps: from 4294967290 to 10 is 16
    // ms. With a run_base of 500 and 200 ms run since, the result is 700 ms, or 7000000 units.
    if (renderer->state == HOST_STATE_RUNNING) ms += HOST_tickcount() - renderer->run_tick;
    return static_cast<int64_t>(ms) * 10000;
}

// Runs a state change under the lock, then wakes a waiting sample.
template <typename Change>
void renderer_change(HostBaseRenderer* renderer, Change change)
{
    {
        std::lock_guard guard(renderer->lock);
        change();
    }
    // Set even when the change did nothing; MEDIA_rendererreceive checks everything again after a
    // wake, so an extra one does no harm.
    HOST_eventset(renderer->wake);
}

} // namespace

HostBaseRenderer* HOST_renderercreate(const HostGuid& clsid, const uint16_t* name, void* outer,
                                      const HostRendererHooks* hooks, void* owner, HostResult* result)
{
    (void)name; // the name a renderer goes by is the one the graph gives it
    HostResult dummy;
    HostResult& out = result ? *result : dummy;
    if (outer) {
        out = HOST_CLASS_E_NOAGGREGATION;
        return nullptr;
    }
    // These two hooks are later called without a null check, so they are required; the other two
    // may be null.
    if (!hooks || !hooks->checkmediatype || !hooks->dorendersample) {
        out = HOST_E_POINTER;
        return nullptr;
    }
    HostEvent* wake = HOST_eventcreate(false, false);
    if (!wake) {
        out = HOST_E_OUTOFMEMORY;
        return nullptr;
    }
    auto* renderer = new HostBaseRenderer;
    renderer->clsid = clsid;
    renderer->hooks = hooks;
    renderer->owner = owner;
    renderer->wake = wake;
    out = HOST_S_OK;
    return renderer;
}

void HOST_rendererdestroy(HostBaseRenderer* renderer)
{
    if (!renderer) return;
    HOST_eventclose(renderer->wake);
    delete renderer;
}

uint32_t HOST_rendereraddref(HostBaseRenderer* renderer)
{
    return ++renderer->refs;
}

uint32_t HOST_rendererrelease(HostBaseRenderer* renderer)
{
    uint32_t left = --renderer->refs;
    // Either branch may free the renderer, so it must not be touched afterwards; the return value
    // comes from the local.
    if (left == 0) {
        if (renderer->hooks->destroy)
            renderer->hooks->destroy(renderer->owner);
        else
            HOST_rendererdestroy(renderer);
    }
    return left;
}

HostFilterState HOST_rendererstate(HostBaseRenderer* renderer)
{
    std::lock_guard guard(renderer->lock);
    return renderer->state;
}

HostFilterGraph* HOST_renderergraph(HostBaseRenderer* renderer)
{
    return renderer ? renderer->graph.load() : nullptr;
}

void HOST_rendereronrenderstart(HostBaseRenderer* renderer, HostMediaSample* sample)
{
    if (renderer && sample) renderer->position = sample->frame;
}

void HOST_rendereronrenderend(HostBaseRenderer* renderer, HostMediaSample* sample)
{
    if (renderer && sample) ++renderer->rendered;
}

HostResult HOST_rendererendofstream(HostBaseRenderer* renderer)
{
    std::lock_guard guard(renderer->lock);
    renderer->complete = true;
    return HOST_S_OK;
}

bool HOST_renderercomplete(HostBaseRenderer* renderer)
{
    std::lock_guard guard(renderer->lock);
    return renderer->complete;
}

uint32_t HOST_rendererframesrendered(HostBaseRenderer* renderer)
{
    return renderer->rendered;
}

// ---- the graph's and the source's side -------------------------------------------

void MEDIA_rendererjoin(HostBaseRenderer* renderer, HostFilterGraph* graph)
{
    renderer->graph = graph;
}

HostResult MEDIA_rendererconnect(HostBaseRenderer* renderer, const HostMediaType& type)
{
    {
        std::lock_guard guard(renderer->lock);
        if (renderer->connected) return HOST_VFW_E_ALREADY_CONNECTED;
    }
    // The hook runs without the lock, as it may call functions that take it and the mutex is not
    // recursive. A success code other than HOST_S_OK counts as a refusal and becomes a failure
    // code.
    HostResult result = renderer->hooks->checkmediatype(renderer->owner, &type);
    if (result != HOST_S_OK) return HOST_failed(result) ? result : HOST_VFW_E_TYPE_NOT_ACCEPTED;
    std::lock_guard guard(renderer->lock);
    renderer->connected = true;
    return HOST_S_OK;
}

void MEDIA_rendererdisconnect(HostBaseRenderer* renderer)
{
    std::lock_guard guard(renderer->lock);
    renderer->connected = false;
}

void MEDIA_rendererpause(HostBaseRenderer* renderer)
{
    renderer_change(renderer, [renderer] {
        // The time run so far is folded into run_base before the state changes, since
        // renderer_streamtime adds the ticks only while running. A pause from stopped begins a new
        // stream at 0; a repeated pause changes nothing.
        if (renderer->state == HOST_STATE_RUNNING) {
            renderer->run_base = static_cast<uint32_t>(renderer_streamtime(renderer) / 10000);
        } else if (renderer->state == HOST_STATE_STOPPED) {
            renderer->run_base = 0;
            renderer->complete = false;
        }
        renderer->state = HOST_STATE_PAUSED;
    });
}

void MEDIA_rendererrun(HostBaseRenderer* renderer)
{
    renderer_change(renderer, [renderer] {
        if (renderer->state == HOST_STATE_RUNNING) return;
        // Coming from pause, run_base is kept, so stream time resumes where it was held.
        if (renderer->state == HOST_STATE_STOPPED) {
            renderer->run_base = 0;
            renderer->complete = false;
        }
        renderer->run_tick = HOST_tickcount();
        renderer->state = HOST_STATE_RUNNING;
    });
}

void MEDIA_rendererstop(HostBaseRenderer* renderer)
{
    renderer_change(renderer, [renderer] {
        // complete is left alone, so the end of the stream can still be seen after a stop; the
        // next start clears it.
        renderer->state = HOST_STATE_STOPPED;
        renderer->run_base = 0;
    });
}

void MEDIA_rendererbeginflush(HostBaseRenderer* renderer)
{
    renderer_change(renderer, [renderer] { renderer->flushing = true; });
}

void MEDIA_rendererendflush(HostBaseRenderer* renderer)
{
    renderer_change(renderer, [renderer] {
        // The state is kept, so a running renderer goes on at once. run_tick is reset along with
        // run_base, or the time run before the flush would count towards the new segment.
        renderer->flushing = false;
        renderer->complete = false;
        renderer->run_base = 0;
        renderer->run_tick = HOST_tickcount();
    });
}

HostResult MEDIA_rendererreceive(HostBaseRenderer* renderer, HostMediaSample* sample)
{
    std::unique_lock guard(renderer->lock);
    if (!renderer->connected) return HOST_VFW_E_NOT_CONNECTED;
    for (;;) {
        if (renderer->state == HOST_STATE_STOPPED || renderer->flushing) return HOST_S_FALSE;
        uint32_t wait = HOST_INFINITE;
        if (renderer->state == HOST_STATE_RUNNING) {
            // An untimed sample is due as soon as the renderer runs, and a late one is rendered,
            // not dropped.
            int64_t early = sample->timed ? sample->start - renderer_streamtime(renderer) : 0;
            if (early <= 0) break;
            // Rounded up to whole milliseconds: 15000 units wait 2 ms, and less than 1 ms waits 1
            // instead of spinning on 0. The upper bound keeps a far-off start from turning into
            // HOST_INFINITE.
            wait = static_cast<uint32_t>(std::min<int64_t>((early + 9999) / 10000, HOST_INFINITE - 1));
        }
        // The lock must be free during the wait, or no state change could get in. A change between
        // the unlock and the wait is not lost, since wake stays set until a wait takes it.
        guard.unlock();
        HOST_eventwait(renderer->wake, wait);
        guard.lock();
    }
    guard.unlock();
    renderer->hooks->dorendersample(renderer->owner, sample);
    return HOST_S_OK;
}

HostResult MEDIA_rendererendofstream(HostBaseRenderer* renderer)
{
    {
        std::lock_guard guard(renderer->lock);
        if (!renderer->connected) return HOST_VFW_E_NOT_CONNECTED;
        // A segment cut short by a stop or flush must not mark the renderer complete.
        if (renderer->state == HOST_STATE_STOPPED || renderer->flushing) return HOST_VFW_E_WRONG_STATE;
    }
    // The lock has been released by now, because HOST_rendererendofstream takes it itself.
    if (renderer->hooks->endofstream) return renderer->hooks->endofstream(renderer->owner);
    return HOST_rendererendofstream(renderer);
}

int64_t MEDIA_rendererposition(HostBaseRenderer* renderer)
{
    return renderer->position;
}

void MEDIA_renderersetposition(HostBaseRenderer* renderer, int64_t frame)
{
    renderer->position = frame;
}
