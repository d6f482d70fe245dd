// The triple-buffer video renderer of the clip library: a base renderer
// filter that copies each sample into one of three frame slots of the
// caller's memory and hands the newest complete slot to the caller's thread;
// and the library's shared values (pixel formats, last operation).
#pragma once

#include "clipshow/clipshow.h"
#include "host/media.h"
#include "host/media_renderer.h"
#include "host/mutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

inline constexpr HostGuid CLSID_TripleBufferRenderer = HOST_guid(0x3639FA60, 0x1A79, 0x11D2, 0x8C2500600866913B);

constexpr int32_t TBR_SLOTS = 3;
constexpr int64_t TBR_STEPFRAMES = 30;

struct TripleBufferRenderer {
    HostBaseRenderer* base;
    ClipFrameCallback frame_callback;
    size_t frame_size;
    HostMutex* callback_mutex;
    uint8_t callback_request; // guarded by the callback mutex
    HostMutex* slot_mutex;    // guards the three slots and the pending count
    uint8_t* frame_memory;
    int32_t write_slot;
    int32_t newest_slot;
    int32_t read_slot;
    ClipContext* context;
    std::atomic<int32_t> pending; // frames published since the caller last took one
    // The layout of the connected video, kept when its type is accepted
    // (before the stream starts); the context's own size until then.
    uint32_t bits_per_pixel;
    int32_t video_width;
    int32_t video_height; // below 0: stored rows run top-down
};

// ---- the library's shared values ---------------------------------------------------

struct ClipFormat {
    HostGuid subtype;
    uint32_t bytes_per_pixel; // counted in the frame size
    uint32_t bits_per_pixel;  // of the subtype's pixels
};

// The format of a context's format index; null for an unknown one.
const ClipFormat* dsFormatOf(int32_t format);
// The last operation passed to dsSetOperation (0 at load), for all contexts.
int32_t dsLastOperation();
void dsRecordOperation(int32_t operation);

// ---- the renderer -------------------------------------------------------------------

// A renderer for the context with no reference yet; null when the format is
// unknown or the renderer cannot be made.
TripleBufferRenderer* TBR_create(ClipContext* context);
// Runs when the last reference goes.
void TBR_destroy(TripleBufferRenderer* renderer);
uint32_t TBR_addref(TripleBufferRenderer* renderer);
uint32_t TBR_release(TripleBufferRenderer* renderer);

// Accepting a type keeps its size for the copy of the samples.
HostResult TBR_checkmediatype(TripleBufferRenderer* renderer, const HostMediaType* type);
// Copies one stored frame (rows padded to 4 bytes, bottom-up unless the
// height is negative) into a slot as packed rows from the top down; what
// the sample lacks is cleared.
void TBR_copyframe(const TripleBufferRenderer* renderer, const uint8_t* sample, size_t length, uint8_t* slot);
HostResult TBR_rendersample(TripleBufferRenderer* renderer, HostMediaSample* sample);
HostResult TBR_endofstream(TripleBufferRenderer* renderer);
uint8_t* TBR_getframe(TripleBufferRenderer* renderer);
int32_t TBR_setoperation(TripleBufferRenderer* renderer, int32_t operation);
// 1 when the callback-request flag equalled expected, else 0; the flag
// becomes value.
int32_t TBR_swapcallbackflag(TripleBufferRenderer* renderer, uint8_t expected, uint8_t value);
// The frame the caller took last (slot 0 before any), null without memory.
uint8_t* TBR_readframe(TripleBufferRenderer* renderer);
