// The three exports of the clip library and the values all its contexts
// share: the pixel formats and the last operation.
#include "clipshow/clipshow.h"

#include "clipshow/renderer.h"
#include "host/codepage.h"
#include "host/hostfs.h"
#include "host/media_graph.h"
#include "host/thread.h"

#include <atomic>
#include <iterator>

namespace {

// The index is the context's format value, so the rows must keep the order of the CLIP_FORMAT
// enum. Bytes per pixel size the frame, bits per pixel pack its rows: an 8 x 2 RGB1 frame counts
// 16 bytes, but its picture fills only 2.
const ClipFormat clip_formats[] = {
    {HOST_MEDIASUBTYPE_RGB1, 1, 1},    {HOST_MEDIASUBTYPE_RGB4, 1, 4},    {HOST_MEDIASUBTYPE_RGB8, 1, 8},
    {HOST_MEDIASUBTYPE_RGB565, 2, 16}, {HOST_MEDIASUBTYPE_RGB555, 2, 16}, {HOST_MEDIASUBTYPE_RGB24, 3, 24},
    {HOST_MEDIASUBTYPE_RGB32, 4, 32},
};

// Written by TBR_setoperation and polled by the streaming thread in TBR_rendersample, hence
// atomic. One value serves all contexts, so an operation on one also affects whether another's
// stream keeps waiting.
std::atomic<int32_t> clip_lastoperation{0};

const uint16_t clip_renderername[] = {'T', 'r', 'i', 'p', 'l', 'e', ' ', 'B', 'u', 'f', 'f',
                                      'e', 'r', ' ', 'R', 'e', 'n', 'd', 'e', 'r', 0};

TripleBufferRenderer* clip_renderer(ClipContext* context)
{
    return context ? static_cast<TripleBufferRenderer*>(context->renderer) : nullptr;
}

// Undoes what dsPlayFile built before it failed.
int32_t clip_fail(ClipContext* context, HostFilterGraph* graph, HostResult result)
{
    if (graph) HOST_graphrelease(graph);
    // Null when TBR_create failed; otherwise this gives back the reference dsPlayFile took.
    if (TripleBufferRenderer* renderer = clip_renderer(context)) TBR_release(renderer);
    context->renderer = nullptr;
    // Balances HOST_coinitialize, so this function may be called only after that has succeeded.
    HOST_couninitialize();
    return result;
}

} // namespace

const ClipFormat* dsFormatOf(int32_t format)
{
    if (format < 0 || format >= static_cast<int32_t>(std::size(clip_formats))) return nullptr;
    return &clip_formats[format];
}

int32_t dsLastOperation()
{
    // Relaxed order is enough because no other data is published through this value.
    return clip_lastoperation.load(std::memory_order_relaxed);
}

void dsRecordOperation(int32_t operation)
{
    clip_lastoperation.store(operation, std::memory_order_relaxed);
}

extern "C" int32_t dsPlayFile(const char* path, ClipContext* context)
{
    if (!path || !context) return HOST_E_POINTER;
    // Cleared before the first step that can fail, so dsGetFrame and dsSetOperation find no
    // renderer after an error.
    context->renderer = nullptr;
    // A path is refused rather than cut: a cut path could open another file.
    if (HOST_multibytetowide(path, context->path, CLIP_PATHCHARS) == 0) {
        uint32_t error = HOST_lasterror();
        context->path[0] = 0;
        return HOST_resultfromerror(error == HOST_ERROR_INSUFFICIENT_BUFFER ? HOST_ERROR_FILENAME_EXCED_RANGE : error);
    }
    // With the format checked here, a null from TBR_create can be reported as lack of memory.
    if (!dsFormatOf(context->format)) return HOST_E_INVALIDARG;

    HostResult result = HOST_coinitialize();
    if (HOST_failed(result)) return result;
    TripleBufferRenderer* renderer = TBR_create(context);
    if (!renderer) return clip_fail(context, nullptr, HOST_E_OUTOFMEMORY);
    // TBR_create returns the renderer without a reference; this one belongs to the context until
    // clip_fail or operation 7 releases it.
    TBR_addref(renderer);
    context->renderer = renderer;

    HostFilterGraph* graph = nullptr;
    result =
        HOST_cocreateinstance(HOST_CLSID_FILTERGRAPH, nullptr, HOST_CLSCTX_INPROC_SERVER, HOST_IID_FILTERGRAPH, &graph);
    if (HOST_failed(result)) return clip_fail(context, nullptr, result);
    result = HOST_graphaddfilter(graph, renderer->base, clip_renderername);
    if (HOST_failed(result)) return clip_fail(context, graph, result);
    // A second reference to the same graph, released separately on both paths below; on success
    // its release count becomes the positive result.
    HostFilterGraph* builder = nullptr;
    result = HOST_graphqueryinterface(graph, HOST_IID_GRAPHBUILDER, &builder);
    if (HOST_failed(result)) return clip_fail(context, graph, result);
    result = HOST_graphrenderfile(builder, context->path, nullptr);
    if (HOST_failed(result)) {
        HOST_graphrelease(builder);
        return clip_fail(context, graph, result);
    }
    // The graph keeps the reference taken at its creation; the renderer
    // reaches it until operation 7 releases it.
    return static_cast<int32_t>(HOST_graphrelease(builder));
}

extern "C" uint8_t* dsGetFrame(ClipContext* context)
{
    TripleBufferRenderer* renderer = clip_renderer(context);
    return renderer ? TBR_getframe(renderer) : nullptr;
}

extern "C" int32_t dsSetOperation(ClipContext* context, int32_t operation)
{
    TripleBufferRenderer* renderer = clip_renderer(context);
    if (!renderer) return operation == CLIP_OP_CLOSE ? 0 : 1; // nothing to drive
    // Must come before the teardown: for operation 7 it still calls the callback and stops the
    // graph.
    int32_t result = TBR_setoperation(renderer, operation);
    if (operation == CLIP_OP_CLOSE) {
        // The graph is reached through the renderer, so it is released first.
        if (HostFilterGraph* graph = HOST_renderergraph(renderer->base)) HOST_graphrelease(graph);
        TBR_release(renderer);
        context->renderer = nullptr;
        HOST_couninitialize();
    }
    return result;
}
