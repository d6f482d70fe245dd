// What the parts of the media stand-in share among themselves: the sample
// record, the renderer's side that the graph and the source drive, and the
// AVI source filter with its streaming thread.  Not for callers.
#pragma once

#include "host/media.h"
#include "host/media_avi.h"
#include "host/media_renderer.h"

#include <cstdint>

struct HostMediaSample {
    uint8_t* buffer = nullptr;
    int32_t size = 0;   // capacity
    int32_t length = 0; // bytes of the frame
    bool timed = false;
    int64_t start = 0; // stream time, 100-ns units
    int64_t stop = 0;
    int64_t frame = 0; // number of the frame in the file
};

// ---- the renderer as the graph and the source drive it --------------------------

void MEDIA_rendererjoin(HostBaseRenderer* renderer, HostFilterGraph* graph);
HostResult MEDIA_rendererconnect(HostBaseRenderer* renderer, const HostMediaType& type);
void MEDIA_rendererdisconnect(HostBaseRenderer* renderer);

// State changes; stop and flush wake a sample that waits in the renderer.
void MEDIA_rendererpause(HostBaseRenderer* renderer);
void MEDIA_rendererrun(HostBaseRenderer* renderer);
void MEDIA_rendererstop(HostBaseRenderer* renderer);
void MEDIA_rendererbeginflush(HostBaseRenderer* renderer);
// Ends a flush: a new segment whose stream time starts at 0 now.
void MEDIA_rendererendflush(HostBaseRenderer* renderer);

// The streaming thread hands over a sample: it waits while paused and until
// its time while running, then goes to the render hook.  HOST_S_FALSE when a
// stop or flush discarded it.
HostResult MEDIA_rendererreceive(HostBaseRenderer* renderer, HostMediaSample* sample);
HostResult MEDIA_rendererendofstream(HostBaseRenderer* renderer);

// The frame on show, and the place a seek sets it to.
int64_t MEDIA_rendererposition(HostBaseRenderer* renderer);
void MEDIA_renderersetposition(HostBaseRenderer* renderer, int64_t frame);

// ---- the AVI source --------------------------------------------------------------

struct MediaSource;

// Takes over the open file; delivers to the renderer, which must stay alive
// until the source is destroyed.  Null when no streaming thread can be made.
MediaSource* MEDIA_sourcecreate(HostAviFile* file, HostBaseRenderer* renderer);
void MEDIA_sourcedestroy(MediaSource* source);
// Streams frames [start, stop) with time stamps divided by rate, then the
// end of the stream.
void MEDIA_sourcestart(MediaSource* source, int64_t start, int64_t stop, double rate);
// Ends the segment; returns once the thread has left the renderer.  The
// renderer must be stopped or flushing first, so that a waiting sample ends.
void MEDIA_sourcehalt(MediaSource* source);
