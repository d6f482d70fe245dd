// AVI clips: a hostile clip opened by the media stand-in's file reader with
// every frame read as its source reads them, and rendered into a filter
// graph whose renderer takes any video (the graph is not run).
#include "fuzzenv.h"
#include "host/media.h"
#include "host/media_avi.h"
#include "host/media_graph.h"
#include "host/media_renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A renderer that takes any video and frees itself with its last reference.
struct Sink {
    HostBaseRenderer* base = nullptr;
};

HostBaseRenderer* anyrenderer()
{
    static HostRendererHooks hooks{};
    hooks.checkmediatype = [](void*, const HostMediaType*) { return HOST_S_OK; };
    hooks.dorendersample = [](void*, HostMediaSample*) { return HOST_S_OK; };
    hooks.destroy = [](void* owner) {
        auto* sink = static_cast<Sink*>(owner);
        HOST_rendererdestroy(sink->base);
        delete sink;
    };
    auto* sink = new Sink;
    HostResult result;
    sink->base = HOST_renderercreate(HOST_guid(1, 2, 3, 4), nullptr, nullptr, &hooks, sink, &result);
    HOST_rendereraddref(sink->base);
    return sink->base;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::start();
    fuzzenv::put("clip.avi", data, size);
    // The game's path: with the drives mounted the host's file layer refuses a host path.
    std::string path = fuzzenv::gamepath("clip.avi");

    HostAviFile* file = nullptr;
    if (!HOST_failed(HOST_aviopen(path.c_str(), &file))) {
        const HostAviInfo& info = HOST_aviinfo(file);
        std::vector<uint8_t> buffer(std::min<uint32_t>(info.largest, 1u << 22));
        for (uint32_t frame = 0; frame <= info.frames && frame < 256; frame++) {
            uint32_t length = 0;
            HOST_avireadframe(file, frame, buffer.data(), static_cast<uint32_t>(buffer.size()), &length);
        }
        HOST_aviclose(file);
    }

    static const HostResult started = HOST_coinitialize();
    (void)started;
    HostFilterGraph* graph = nullptr;
    if (HOST_cocreateinstance(HOST_CLSID_FILTERGRAPH, nullptr, HOST_CLSCTX_INPROC_SERVER, HOST_IID_FILTERGRAPH,
                              &graph) != HOST_S_OK)
        return 0;
    HostBaseRenderer* renderer = anyrenderer();
    const uint16_t name[] = {'a', 'n', 'y', 0};
    HOST_graphaddfilter(graph, renderer, name);
    std::vector<uint16_t> wide(path.begin(), path.end());
    wide.push_back(0);
    HOST_graphrenderfile(graph, wide.data(), nullptr);
    HOST_graphrelease(graph);
    HOST_rendererrelease(renderer);
    return 0;
}
