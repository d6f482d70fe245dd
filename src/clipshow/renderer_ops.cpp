// The playback operations the renderer carries out for dsSetOperation,
// through the control and seeking interfaces of the graph it has joined.
#include "clipshow/renderer.h"

#include "host/clock.h"
#include "host/media_graph.h"
#include "host/thread.h"

#include <algorithm>

namespace {

// The graph's interface, or null when the query fails (the operation is then
// skipped).
HostFilterGraph* tbr_query(TripleBufferRenderer* renderer, HostGraphInterface iid)
{
    HostFilterGraph* graph = HOST_renderergraph(renderer->base);
    HostFilterGraph* view = nullptr;
    if (!graph || HOST_failed(HOST_graphqueryinterface(graph, iid, &view))) return nullptr;
    return view;
}

void tbr_control(TripleBufferRenderer* renderer, HostResult (*change)(HostFilterGraph*))
{
    if (HostFilterGraph* control = tbr_query(renderer, HOST_IID_MEDIACONTROL)) {
        change(control);
        HOST_graphrelease(control);
    }
}

void tbr_normalrate(TripleBufferRenderer* renderer)
{
    if (HostFilterGraph* seeking = tbr_query(renderer, HOST_IID_MEDIASEEKING)) {
        HOST_graphsetrate(seeking, 1.0);
        HOST_graphrelease(seeking);
    }
}

void tbr_run(TripleBufferRenderer* renderer)
{
    if (HOST_mutexwait(renderer->slot_mutex, HOST_INFINITE) == HOST_WAIT_OBJECT_0) {
        renderer->pending = 0;
        HOST_mutexrelease(renderer->slot_mutex);
    }
    bool running = HOST_rendererstate(renderer->base) == HOST_STATE_RUNNING;
    tbr_control(renderer, running ? HOST_graphpause : HOST_graphrun);
    tbr_normalrate(renderer);
}

// Moves the position by frames in frame units, within the clip.
void tbr_step(TripleBufferRenderer* renderer, int64_t frames)
{
    HostFilterGraph* seeking = tbr_query(renderer, HOST_IID_MEDIASEEKING);
    if (!seeking) return;
    int64_t duration = 0;
    int64_t current = 0;
    HOST_graphsettimeformat(seeking, HOST_TIME_FORMAT_FRAME);
    HOST_graphgetduration(seeking, &duration);
    HOST_graphgetcurrentposition(seeking, &current);
    int64_t position = frames > 0 ? std::min(current + frames, duration) : std::max<int64_t>(current + frames, 0);
    HOST_graphsetpositions(seeking, &position, HOST_SEEKING_ABSOLUTEPOSITIONING, nullptr, HOST_SEEKING_NOPOSITIONING);
    HOST_graphrelease(seeking);
}

} // namespace

int32_t TBR_setoperation(TripleBufferRenderer* renderer, int32_t operation)
{
    // Recorded before it is carried out: a stream that waits for the caller
    // must stop waiting before the graph can stop or flush it.
    dsRecordOperation(operation == CLIP_OP_NORMALRATE ? CLIP_OP_RUN : operation);
    switch (operation) {
    case CLIP_OP_RUN:
        tbr_run(renderer);
        break;
    case CLIP_OP_STOP:
        tbr_control(renderer, HOST_graphstop);
        break;
    case CLIP_OP_PAUSE:
        tbr_control(renderer, HOST_graphpause);
        break;
    case CLIP_OP_FORWARD:
        tbr_step(renderer, TBR_STEPFRAMES);
        break;
    case CLIP_OP_BACK:
        tbr_step(renderer, -TBR_STEPFRAMES);
        break;
    case CLIP_OP_NORMALRATE:
        tbr_normalrate(renderer);
        break;
    case CLIP_OP_CLOSE:
        if (renderer->frame_callback) renderer->frame_callback(renderer->context, TBR_readframe(renderer));
        tbr_control(renderer, HOST_graphstop);
        return 0;
    default:
        break;
    }
    return 1;
}
