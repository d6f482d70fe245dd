// The base renderer filter of the media stand-in: one input pin, the stopped,
// paused and running states, and the scheduling of each sample by its time
// stamp against the media clock (the host clock).  A renderer of the caller
// derives from it by giving it hooks: the media-type check, the work on each
// sample that is due, and optionally the end of the stream.
//
// While paused, a sample that arrives is held until the renderer runs (or is
// stopped or flushed); while running it is handed to the render hook once the
// stream time reaches its start.  The hooks run on the graph's streaming
// thread, outside every lock of the renderer.
#pragma once

#include "host/media.h"

#include <cstdint>

struct HostBaseRenderer;
struct HostFilterGraph;

enum HostFilterState : int {
    HOST_STATE_STOPPED = 0,
    HOST_STATE_PAUSED = 1,
    HOST_STATE_RUNNING = 2,
};

struct HostRendererHooks {
    // HOST_S_OK to accept the type for the input pin, a failure to refuse it.
    HostResult (*checkmediatype)(void* owner, const HostMediaType* type);
    // The work on a sample that is due.  The hook calls the base's
    // HOST_rendereronrenderstart first and HOST_rendereronrenderend last.
    HostResult (*dorendersample)(void* owner, HostMediaSample* sample);
    // The end of the stream after its last sample; null keeps the base's own,
    // which marks the renderer complete.
    HostResult (*endofstream)(void* owner);
    // The last reference went: the owner frees itself and calls
    // HOST_rendererdestroy on the base.
    void (*destroy)(void* owner);
};

// A renderer with no references yet.  outer must be null (renderers do not
// aggregate).  Null with the reason in *result on failure.
HostBaseRenderer* HOST_renderercreate(const HostGuid& clsid, const uint16_t* name, void* outer,
                                      const HostRendererHooks* hooks, void* owner, HostResult* result);
// Frees the base's state; only from the destroy hook.
void HOST_rendererdestroy(HostBaseRenderer* renderer);

// Reference counting; the count after the call.
uint32_t HOST_rendereraddref(HostBaseRenderer* renderer);
uint32_t HOST_rendererrelease(HostBaseRenderer* renderer);

HostFilterState HOST_rendererstate(HostBaseRenderer* renderer);
// The graph the renderer has joined, without a reference of its own; null
// before it is added to a graph and after the graph is gone.
HostFilterGraph* HOST_renderergraph(HostBaseRenderer* renderer);

// The base's part of rendering one sample: the start makes the sample the
// stream's current position; the end counts it as rendered.
void HOST_rendereronrenderstart(HostBaseRenderer* renderer, HostMediaSample* sample);
void HOST_rendereronrenderend(HostBaseRenderer* renderer, HostMediaSample* sample);

// The base's own end of stream: marks the renderer complete.
HostResult HOST_rendererendofstream(HostBaseRenderer* renderer);
// Complete since the stream last started or was flushed.
bool HOST_renderercomplete(HostBaseRenderer* renderer);
// Samples rendered (render start to render end) since creation.
uint32_t HOST_rendererframesrendered(HostBaseRenderer* renderer);
