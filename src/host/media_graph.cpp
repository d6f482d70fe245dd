// The filter graph: its reference count and filters, file rendering through
// the AVI source, the control of all its filters' states, and seeking.
#include "host/media_graph.h"

#include "host/codepage.h"
#include "host/media_internal.h"
#include "host/thread.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The order of adding is also the order in which HOST_graphrenderfile offers the video type. Each
// entry holds one reference, given back in graph_destroy.
struct GraphFilter {
    HostBaseRenderer* renderer;
    std::u16string name;
};

} // namespace

// The state behind the interfaces. source and sink are set together at the end of a successful
// HOST_graphrenderfile and stay set until the graph is destroyed, so the seeking calls take a null
// sink to mean that there is no clip yet.
struct HostFilterGraph {
    std::atomic<uint32_t> refs{0};
    std::mutex lock; // one building, control or seeking call at a time
    std::vector<GraphFilter> filters;
    MediaSource* source = nullptr;
    HostBaseRenderer* sink = nullptr; // the renderer the source delivers to
    HostFilterState state = HOST_STATE_STOPPED;
    bool frame_format = false; // positions in frames, else in 100-ns units
    double rate = 1.0;
    int64_t duration = 0; // frames
    int64_t frame_time = 1;
    int64_t stop = 0; // frame the segments end before
};

namespace {

// The division drops the rest: with a frame_time of 400000, a time of 1000000 is frame 2, which
// graph_fromframes gives back as 800000. Negative values are cut towards zero, so -100000 becomes
// 0.
int64_t graph_toframes(const HostFilterGraph* graph, int64_t value)
{
    return graph->frame_format ? value : value / graph->frame_time;
}

int64_t graph_fromframes(const HostFilterGraph* graph, int64_t frames)
{
    return graph->frame_format ? frames : frames * graph->frame_time;
}

// Streams from the frame on show to the stop position.
void graph_startsegment(HostFilterGraph* graph)
{
    MEDIA_sourcestart(graph->source, MEDIA_rendererposition(graph->sink), graph->stop, graph->rate);
}

// Moves the frame on show; a stream that runs is flushed and goes on from
// there as a new segment.
void graph_moveto(HostFilterGraph* graph, int64_t frame)
{
    // With no thread streaming, the place is only noted; the next graph_pause starts its segment
    // there.
    if (graph->state == HOST_STATE_STOPPED) {
        MEDIA_renderersetposition(graph->sink, frame);
        return;
    }
    // The order matters. The flush releases a sample waiting in the renderer, without which
    // MEDIA_sourcehalt could not return. The position is set once the thread has left, or a frame
    // still being rendered could overwrite it. The flush ends before the new segment starts, or
    // the renderer would discard the first samples.
    MEDIA_rendererbeginflush(graph->sink);
    MEDIA_sourcehalt(graph->source);
    MEDIA_renderersetposition(graph->sink, frame);
    MEDIA_rendererendflush(graph->sink);
    graph_startsegment(graph);
}

void graph_pause(HostFilterGraph* graph)
{
    for (GraphFilter& filter : graph->filters)
        MEDIA_rendererpause(filter.renderer);
    // Only leaving the stopped state starts a segment; from running, the one under way is kept.
    // The renderers are paused by now, since a stopped one discards what it receives.
    if (graph->state == HOST_STATE_STOPPED && graph->sink) graph_startsegment(graph);
    graph->state = HOST_STATE_PAUSED;
}

void graph_stop(HostFilterGraph* graph)
{
    if (graph->state == HOST_STATE_STOPPED) return;
    // Renderers stop before the source: a paused one holds its sample without a time limit, and
    // MEDIA_sourcehalt returns only once the thread has left it.
    for (GraphFilter& filter : graph->filters)
        MEDIA_rendererstop(filter.renderer);
    if (graph->source) MEDIA_sourcehalt(graph->source);
    graph->state = HOST_STATE_STOPPED;
}

void graph_destroy(HostFilterGraph* graph)
{
    {
        // The guard's scope ends before the delete below, because the mutex is a member of the
        // graph and must be unlocked by then.
        std::lock_guard guard(graph->lock);
        graph_stop(graph);
    }
    // The source goes first because it delivers to the sink, which must outlive it; the loop drops
    // the reference that keeps the sink alive.
    MEDIA_sourcedestroy(graph->source);
    if (graph->sink) MEDIA_rendererdisconnect(graph->sink);
    for (GraphFilter& filter : graph->filters) {
        // Others may still hold the renderer, so its pointer back to the graph is cleared before
        // this reference goes.
        MEDIA_rendererjoin(filter.renderer, nullptr);
        HOST_rendererrelease(filter.renderer);
    }
    delete graph;
}

// A position after its seeking flags, in frames; false for a bad flag.
bool graph_position(const HostFilterGraph* graph, const int64_t* value, uint32_t flags, int64_t* frames)
{
    // On entry *frames holds the present place, which a relative move adds to. Without positioning
    // it stays as it is and value, which may be null, is not read. Only the low two bits count,
    // and 3 is refused. With a duration of 100 and a place of 90, a relative 50 gives 140, clamped
    // to 100.
    switch (flags & 3) {
    case HOST_SEEKING_NOPOSITIONING:
        return true;
    case HOST_SEEKING_ABSOLUTEPOSITIONING:
        *frames = graph_toframes(graph, *value);
        break;
    case HOST_SEEKING_RELATIVEPOSITIONING: // from a place within the clip, so the sum cannot overflow
        *frames += std::clamp<int64_t>(graph_toframes(graph, *value), -graph->duration, graph->duration);
        break;
    default:
        return false;
    }
    *frames = std::clamp<int64_t>(*frames, 0, graph->duration);
    return true;
}

} // namespace

HostResult HOST_cocreateinstance(const HostGuid& clsid, void* outer, uint32_t context, HostGraphInterface iid,
                                 HostFilterGraph** out)
{
    if (!out) return HOST_E_POINTER;
    *out = nullptr;
    if (!HOST_coisinitialized()) return HOST_CO_E_NOTINITIALIZED;
    if (outer) return HOST_CLASS_E_NOAGGREGATION;
    if (!HOST_guidequal(clsid, HOST_CLSID_FILTERGRAPH) || !(context & HOST_CLSCTX_INPROC_SERVER))
        return HOST_REGDB_E_CLASSNOTREG;
    auto* graph = new HostFilterGraph;
    // The graph starts with no references and the query adds the caller's first. A failed query
    // adds none, so the bare object is deleted directly.
    HostResult result = HOST_graphqueryinterface(graph, iid, out);
    if (HOST_failed(result)) delete graph;
    return result;
}

HostResult HOST_graphqueryinterface(HostFilterGraph* graph, HostGraphInterface iid, HostFilterGraph** out)
{
    if (!graph || !out) return HOST_E_POINTER;
    *out = nullptr;
    if (iid > HOST_IID_MEDIASEEKING) return HOST_E_NOINTERFACE;
    HOST_graphaddref(graph);
    *out = graph;
    return HOST_S_OK;
}

uint32_t HOST_graphaddref(HostFilterGraph* graph)
{
    return ++graph->refs;
}

uint32_t HOST_graphrelease(HostFilterGraph* graph)
{
    uint32_t left = --graph->refs;
    if (left == 0) graph_destroy(graph);
    return left;
}

HostResult HOST_graphaddfilter(HostFilterGraph* graph, HostBaseRenderer* renderer, const uint16_t* name)
{
    if (!graph || !renderer) return HOST_E_POINTER;
    std::lock_guard guard(graph->lock);
    if (HOST_renderergraph(renderer)) return HOST_E_INVALIDARG;
    std::u16string text;
    for (const uint16_t* at = name; at && *at; ++at)
        text += static_cast<char16_t>(*at);
    HOST_rendereraddref(renderer);
    MEDIA_rendererjoin(renderer, graph);
    graph->filters.push_back(GraphFilter{renderer, std::move(text)});
    // A late renderer catches up with the graph by the usual steps, paused first and then run.
    if (graph->state != HOST_STATE_STOPPED) MEDIA_rendererpause(renderer);
    if (graph->state == HOST_STATE_RUNNING) MEDIA_rendererrun(renderer);
    return HOST_S_OK;
}

HostResult HOST_graphrenderfile(HostFilterGraph* graph, const uint16_t* path, const uint16_t* play_list)
{
    if (!graph || !path) return HOST_E_POINTER;
    if (play_list) return HOST_E_INVALIDARG;
    std::lock_guard guard(graph->lock);
    if (graph->source) return HOST_E_UNEXPECTED; // one file per graph
    if (graph->state != HOST_STATE_STOPPED) return HOST_VFW_E_WRONG_STATE;
    std::string name;
    if (!HOST_widetomultibyte(path, &name)) return HOST_resultfromerror(HOST_lasterror());
    HostAviFile* file = nullptr;
    HostResult result = HOST_aviopen(name.c_str(), &file);
    if (HOST_failed(result)) return result;

    const HostAviInfo& info = HOST_aviinfo(file);
    HostBaseRenderer* sink = nullptr;
    for (GraphFilter& filter : graph->filters) {
        // The first renderer to accept wins; a refusal just moves on to the next, and its reason
        // is not reported.
        if (MEDIA_rendererconnect(filter.renderer, info.type) == HOST_S_OK) {
            sink = filter.renderer;
            break;
        }
    }
    if (!sink) {
        HOST_aviclose(file);
        return HOST_VFW_E_CANNOT_RENDER;
    }
    graph->duration = info.frames;
    graph->frame_time = info.type.avgtimeperframe;
    graph->stop = graph->duration;
    bool partial = info.other_streams != 0;
    MediaSource* source = MEDIA_sourcecreate(file, sink);
    // The graph's source and sink are still null here, so undoing the connection and closing the
    // file leaves it free for another attempt.
    if (!source) {
        MEDIA_rendererdisconnect(sink);
        HOST_aviclose(file);
        return HOST_E_OUTOFMEMORY;
    }
    graph->source = source;
    graph->sink = sink;
    MEDIA_renderersetposition(sink, 0);
    return partial ? HOST_VFW_S_PARTIAL_RENDER : HOST_S_OK;
}

HostResult HOST_graphrun(HostFilterGraph* graph)
{
    if (!graph) return HOST_E_POINTER;
    std::lock_guard guard(graph->lock);
    // A start goes through pause, which begins the segment while the renderers hold their samples.
    if (graph->state == HOST_STATE_STOPPED) graph_pause(graph);
    for (GraphFilter& filter : graph->filters)
        MEDIA_rendererrun(filter.renderer);
    graph->state = HOST_STATE_RUNNING;
    return HOST_S_OK;
}

HostResult HOST_graphpause(HostFilterGraph* graph)
{
    if (!graph) return HOST_E_POINTER;
    std::lock_guard guard(graph->lock);
    graph_pause(graph);
    return HOST_S_OK;
}

HostResult HOST_graphstop(HostFilterGraph* graph)
{
    if (!graph) return HOST_E_POINTER;
    std::lock_guard guard(graph->lock);
    graph_stop(graph);
    return HOST_S_OK;
}

HostResult HOST_graphgetstate(HostFilterGraph* graph, HostFilterState* state)
{
    if (!graph || !state) return HOST_E_POINTER;
    std::lock_guard guard(graph->lock);
    *state = graph->state;
    return HOST_S_OK;
}

HostResult HOST_graphsettimeformat(HostFilterGraph* graph, const HostGuid& format)
{
    if (!graph) return HOST_E_POINTER;
    std::lock_guard guard(graph->lock);
    // Stored positions are in frames under either format, so a switch changes only the conversion
    // and needs no seek.
    if (HOST_guidequal(format, HOST_TIME_FORMAT_FRAME))
        graph->frame_format = true;
    else if (HOST_guidequal(format, HOST_TIME_FORMAT_MEDIA_TIME))
        graph->frame_format = false;
    else
        return HOST_E_INVALIDARG;
    return HOST_S_OK;
}

HostResult HOST_graphgetduration(HostFilterGraph* graph, int64_t* duration)
{
    if (!graph || !duration) return HOST_E_POINTER;
    std::lock_guard guard(graph->lock);
    if (!graph->sink) return HOST_E_NOTIMPL;
    *duration = graph_fromframes(graph, graph->duration);
    return HOST_S_OK;
}

HostResult HOST_graphgetcurrentposition(HostFilterGraph* graph, int64_t* position)
{
    if (!graph || !position) return HOST_E_POINTER;
    std::lock_guard guard(graph->lock);
    if (!graph->sink) return HOST_E_NOTIMPL;
    *position = graph_fromframes(graph, MEDIA_rendererposition(graph->sink));
    return HOST_S_OK;
}

HostResult HOST_graphsetpositions(HostFilterGraph* graph, int64_t* current, uint32_t current_flags, int64_t* stop,
                                  uint32_t stop_flags)
{
    if (!graph) return HOST_E_POINTER;
    if ((!current && (current_flags & 3)) || (!stop && (stop_flags & 3))) return HOST_E_POINTER;
    std::lock_guard guard(graph->lock);
    if (!graph->sink) return HOST_E_NOTIMPL;
    int64_t new_current = MEDIA_rendererposition(graph->sink);
    int64_t new_stop = graph->stop;
    // Both places are worked out in locals first, so a bad flag in either leaves the graph as it
    // was.
    if (!graph_position(graph, current, current_flags, &new_current) ||
        !graph_position(graph, stop, stop_flags, &new_stop))
        return HOST_E_INVALIDARG;
    if (!(current_flags & 3) && !(stop_flags & 3)) return HOST_S_OK;
    graph->stop = new_stop;
    // Needed even when only the stop moved: a segment gets its end when it starts, so one under
    // way must be started anew.
    graph_moveto(graph, new_current);
    return HOST_S_OK;
}

HostResult HOST_graphsetrate(HostFilterGraph* graph, double rate)
{
    if (!graph) return HOST_E_POINTER;
    // Written as a negation so that NaN, for which every ordering test is false, is refused too.
    if (!(rate > 0)) return HOST_E_INVALIDARG;
    std::lock_guard guard(graph->lock);
    if (rate == graph->rate) return HOST_S_OK;
    graph->rate = rate;
    if (graph->sink) graph_moveto(graph, MEDIA_rendererposition(graph->sink));
    return HOST_S_OK;
}

HostResult HOST_graphgetrate(HostFilterGraph* graph, double* rate)
{
    if (!graph || !rate) return HOST_E_POINTER;
    std::lock_guard guard(graph->lock);
    *rate = graph->rate;
    return HOST_S_OK;
}
