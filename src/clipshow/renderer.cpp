// The triple-buffer renderer's life and its exchange of frames: the stream
// copies each sample into the write slot and publishes it as the newest; the
// caller takes the newest as its read slot.  The write slot never equals the
// read slot once the caller holds a frame, so the frame the caller holds is
// never written while it holds it.
//
// A frame reaches the caller as its picture: rows packed (width x bits per
// pixel, rounded up to whole bytes) from the top row down, whatever padding
// and row order the stored frame has.
#include "clipshow/renderer.h"

#include "host/clock.h"
#include "host/thread.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

TripleBufferRenderer* tbr_of(void* owner)
{
    return static_cast<TripleBufferRenderer*>(owner);
}

HostResult tbr_hookcheckmediatype(void* owner, const HostMediaType* type)
{
    return TBR_checkmediatype(tbr_of(owner), type);
}

HostResult tbr_hookrendersample(void* owner, HostMediaSample* sample)
{
    return TBR_rendersample(tbr_of(owner), sample);
}

HostResult tbr_hookendofstream(void* owner)
{
    return TBR_endofstream(tbr_of(owner));
}

void tbr_hookdestroy(void* owner)
{
    TBR_destroy(tbr_of(owner));
}

const HostRendererHooks tbr_hooks = {
    tbr_hookcheckmediatype,
    tbr_hookrendersample,
    tbr_hookendofstream,
    tbr_hookdestroy,
};

int32_t tbr_nextslot(int32_t slot)
{
    return (slot + 1) % TBR_SLOTS;
}

// Takes the slot mutex; false when the wait fails.
bool tbr_lockslots(TripleBufferRenderer* renderer)
{
    return HOST_mutexwait(renderer->slot_mutex, HOST_INFINITE) == HOST_WAIT_OBJECT_0;
}

void tbr_unlockslots(TripleBufferRenderer* renderer)
{
    HOST_mutexrelease(renderer->slot_mutex);
}

} // namespace

TripleBufferRenderer* TBR_create(ClipContext* context)
{
    const ClipFormat* format = dsFormatOf(context->format);
    if (!format) return nullptr;
    auto* renderer = new TripleBufferRenderer{};
    HostResult result;
    renderer->base = HOST_renderercreate(CLSID_TripleBufferRenderer, nullptr, nullptr, &tbr_hooks, renderer, &result);
    renderer->callback_mutex = HOST_mutexcreate(false);
    renderer->slot_mutex = HOST_mutexcreate(false);
    if (!renderer->base || !renderer->callback_mutex || !renderer->slot_mutex) {
        TBR_destroy(renderer);
        return nullptr;
    }
    renderer->frame_memory = context->frame_memory;
    renderer->frame_callback = context->frame_callback;
    renderer->context = context;
    renderer->frame_size = static_cast<size_t>(format->bytes_per_pixel) * context->width * context->height;
    renderer->callback_request = 0;
    renderer->bits_per_pixel = format->bits_per_pixel;
    renderer->video_width = context->width;
    renderer->video_height = context->height;
    return renderer;
}

void TBR_destroy(TripleBufferRenderer* renderer)
{
    HOST_mutexclose(renderer->callback_mutex);
    HOST_mutexclose(renderer->slot_mutex);
    HOST_rendererdestroy(renderer->base);
    delete renderer;
}

uint32_t TBR_addref(TripleBufferRenderer* renderer)
{
    return HOST_rendereraddref(renderer->base);
}

uint32_t TBR_release(TripleBufferRenderer* renderer)
{
    return HOST_rendererrelease(renderer->base);
}

HostResult TBR_checkmediatype(TripleBufferRenderer* renderer, const HostMediaType* type)
{
    const ClipFormat* format = dsFormatOf(renderer->context->format);
    if (!type || !format || !HOST_guidequal(type->majortype, HOST_MEDIATYPE_VIDEO) ||
        !HOST_guidequal(type->subtype, format->subtype))
        return HOST_E_INVALIDARG;
    // The type is checked as the input pin connects, before any sample
    // flows; the streaming thread starts after it.
    renderer->video_width = type->width;
    renderer->video_height = type->height;
    return HOST_S_OK;
}

void TBR_copyframe(const TripleBufferRenderer* renderer, const uint8_t* sample, size_t length, uint8_t* slot)
{
    const uint64_t bits = renderer->bits_per_pixel;
    const uint64_t video_width = static_cast<uint64_t>(std::max(0, renderer->video_width));
    const uint64_t video_rows = static_cast<uint64_t>(std::abs(static_cast<int64_t>(renderer->video_height)));
    const bool top_down = renderer->video_height < 0;
    // Every stored row is padded to a multiple of 4 bytes, as in any bitmap.
    const uint64_t stride = (video_width * bits + 31) / 32 * 4;
    const uint64_t stored_row = (video_width * bits + 7) / 8;
    const uint64_t frame_row = (static_cast<uint64_t>(renderer->context->width) * bits + 7) / 8;
    const uint64_t rows = std::min<uint64_t>(video_rows, renderer->context->height);
    const size_t row_bytes = static_cast<size_t>(std::min(stored_row, frame_row));

    uint8_t* out = slot;
    for (uint64_t y = 0; y < rows; ++y, out += frame_row) {
        uint64_t stored = top_down ? y : video_rows - 1 - y;
        uint64_t at = stored * stride;
        size_t copied = at < length ? static_cast<size_t>(std::min<uint64_t>(row_bytes, length - at)) : 0;
        if (copied > 0) std::memcpy(out, sample + at, copied);
        std::memset(out + copied, 0, static_cast<size_t>(frame_row) - copied);
    }
    // Rows the video lacks, and the bytes the frame size counts beyond the
    // packed rows of 1- and 4-bit pixels.
    size_t used = static_cast<size_t>(out - slot);
    std::memset(out, 0, renderer->frame_size - used);
}

HostResult TBR_rendersample(TripleBufferRenderer* renderer, HostMediaSample* sample)
{
    HOST_rendereronrenderstart(renderer->base, sample);
    HostResult result = HOST_E_FAIL;
    if (renderer->frame_memory && renderer->pending < 2) {
        uint8_t* buffer = nullptr;
        HOST_samplegetpointer(sample, &buffer);
        size_t length = buffer ? static_cast<size_t>(std::max(0, HOST_samplegetactualdatalength(sample))) : 0;
        TBR_copyframe(renderer, buffer, length, renderer->frame_memory + renderer->write_slot * renderer->frame_size);
        if (tbr_lockslots(renderer)) {
            ++renderer->pending;
            renderer->newest_slot = renderer->write_slot;
            renderer->write_slot = tbr_nextslot(renderer->write_slot);
            if (renderer->write_slot == renderer->read_slot) renderer->write_slot = tbr_nextslot(renderer->write_slot);
            tbr_unlockslots(renderer);
        }
        result = HOST_S_OK;
    }
    // While playing, the stream waits for the caller instead of dropping frames.
    while (renderer->pending > 1 && dsLastOperation() == CLIP_OP_RUN)
        HOST_yield();
    HOST_rendereronrenderend(renderer->base, sample);
    return result;
}

HostResult TBR_endofstream(TripleBufferRenderer* renderer)
{
    TBR_swapcallbackflag(renderer, 0, 1);
    return HOST_S_OK;
}

uint8_t* TBR_readframe(TripleBufferRenderer* renderer)
{
    if (!renderer->frame_memory) return nullptr;
    return renderer->frame_memory + renderer->read_slot * renderer->frame_size;
}

uint8_t* TBR_getframe(TripleBufferRenderer* renderer)
{
    // The end-of-stream request is taken before the newest frame: the stream
    // publishes its last frame before it raises the request, so a call that
    // sees the request also takes that frame and passes it to the callback.
    bool ended = TBR_swapcallbackflag(renderer, 1, 0) != 0;
    uint8_t* result = nullptr;
    if (HOST_rendererstate(renderer->base) == HOST_STATE_RUNNING && renderer->pending != 0) {
        if (tbr_lockslots(renderer)) {
            renderer->read_slot = renderer->newest_slot;
            renderer->pending = 0;
            tbr_unlockslots(renderer);
        }
        result = TBR_readframe(renderer);
    }
    if (ended && renderer->frame_callback) renderer->frame_callback(renderer->context, TBR_readframe(renderer));
    return result;
}

int32_t TBR_swapcallbackflag(TripleBufferRenderer* renderer, uint8_t expected, uint8_t value)
{
    if (HOST_mutexwait(renderer->callback_mutex, HOST_INFINITE) != HOST_WAIT_OBJECT_0) return 0;
    int32_t matched = renderer->callback_request == expected ? 1 : 0;
    renderer->callback_request = value;
    HOST_mutexrelease(renderer->callback_mutex);
    return matched;
}
