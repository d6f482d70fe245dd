// The triple-buffer renderer's life and its exchange of frames: the stream
// copies each sample into the write slot and publishes it as the newest; the
// caller takes the newest as its read slot.  The write slot never equals the
// read slot once the caller holds a frame, so the frame the caller holds is
// never written while it holds it.
#include "clipshow/renderer.h"

#include "host/clock.h"
#include "host/thread.h"

#include <algorithm>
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
    return HOST_S_OK;
}

HostResult TBR_rendersample(TripleBufferRenderer* renderer, HostMediaSample* sample)
{
    HOST_rendereronrenderstart(renderer->base, sample);
    HostResult result = HOST_E_FAIL;
    if (renderer->frame_memory && renderer->pending < 2) {
        // The sample may be shorter than a frame (fewer bits per pixel than
        // counted, or a smaller video): the rest of the slot is cleared.
        uint8_t* buffer = nullptr;
        HOST_samplegetpointer(sample, &buffer);
        size_t length = buffer ? static_cast<size_t>(std::max(0, HOST_samplegetactualdatalength(sample))) : 0;
        size_t copied = std::min(length, renderer->frame_size);
        uint8_t* slot = renderer->frame_memory + renderer->write_slot * renderer->frame_size;
        if (copied > 0) std::memcpy(slot, buffer, copied);
        std::memset(slot + copied, 0, renderer->frame_size - copied);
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
