// The filter graph of the media stand-in and its interfaces: building (add a
// filter, render a file), control (run, pause, stop) and seeking (rate, time
// format, duration, positions).  The graph plays a file through its own
// source for uncompressed AVI files only: it never looks for a decoder that
// the file asks for, so a file is rendered only when a renderer in the graph
// takes the source's video type as it is.
//
// The interfaces are views of one reference-counted object: a query adds a
// reference to the same graph, and each reference is released on its own.
#pragma once

#include "host/media.h"
#include "host/media_renderer.h"

#include <cstdint>

struct HostFilterGraph;

enum HostGraphInterface : uint32_t {
    HOST_IID_FILTERGRAPH,
    HOST_IID_GRAPHBUILDER,
    HOST_IID_MEDIACONTROL,
    HOST_IID_MEDIASEEKING,
};

// Seeking flags of a position.
constexpr uint32_t HOST_SEEKING_NOPOSITIONING = 0;
constexpr uint32_t HOST_SEEKING_ABSOLUTEPOSITIONING = 1;
constexpr uint32_t HOST_SEEKING_RELATIVEPOSITIONING = 2;

// Creates an object of a class (CoCreateInstance).  Only the filter graph
// class exists, in-process; the calling thread must have started the
// component library.
HostResult HOST_cocreateinstance(const HostGuid& clsid, void* outer, uint32_t context, HostGraphInterface iid,
                                 HostFilterGraph** out);

HostResult HOST_graphqueryinterface(HostFilterGraph* graph, HostGraphInterface iid, HostFilterGraph** out);
uint32_t HOST_graphaddref(HostFilterGraph* graph);
// The last release stops the graph, closes its source and releases its filters.
uint32_t HOST_graphrelease(HostFilterGraph* graph);

// ---- building ------------------------------------------------------------------

// Adds a renderer under a name; the graph keeps a reference until it ends.
HostResult HOST_graphaddfilter(HostFilterGraph* graph, HostBaseRenderer* renderer, const uint16_t* name);
// Opens the file with the graph's AVI source and connects its first video
// stream to the first renderer of the graph that accepts its type.  Streams
// that are not played (sound, further video) make the result
// HOST_VFW_S_PARTIAL_RENDER.  play_list must be null.
HostResult HOST_graphrenderfile(HostFilterGraph* graph, const uint16_t* path, const uint16_t* play_list);

// ---- control -------------------------------------------------------------------

// Run and pause start streaming from the current position; stop returns once
// the streaming thread delivers nothing more.  The position stays.
HostResult HOST_graphrun(HostFilterGraph* graph);
HostResult HOST_graphpause(HostFilterGraph* graph);
HostResult HOST_graphstop(HostFilterGraph* graph);
HostResult HOST_graphgetstate(HostFilterGraph* graph, HostFilterState* state);

// ---- seeking -------------------------------------------------------------------

// HOST_TIME_FORMAT_MEDIA_TIME (100-ns units, the default) or
// HOST_TIME_FORMAT_FRAME (frame numbers).
HostResult HOST_graphsettimeformat(HostFilterGraph* graph, const HostGuid& format);
HostResult HOST_graphgetduration(HostFilterGraph* graph, int64_t* duration);
// The frame on show: the one that last began rendering, or the place set by
// the last seek while nothing has rendered since.
HostResult HOST_graphgetcurrentposition(HostFilterGraph* graph, int64_t* position);
// Moves the current and the stop position (each clamped to the duration);
// while not stopped, the stream is flushed and continues from the new place
// with time stamps from 0.
HostResult HOST_graphsetpositions(HostFilterGraph* graph, int64_t* current, uint32_t current_flags, int64_t* stop,
                                  uint32_t stop_flags);
// Time stamps of the following segments are divided by the rate; only rates
// above 0.  A new rate takes effect from the current position.
HostResult HOST_graphsetrate(HostFilterGraph* graph, double rate);
HostResult HOST_graphgetrate(HostFilterGraph* graph, double* rate);
