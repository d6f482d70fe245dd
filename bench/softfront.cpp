// pigskinsw's front-end drawing on one core: the main menu (its title, menu
// and menu bar prims) and the quit box over it (backdrop, box and cursor
// prims) from the demo prim set, each object's shapes hung on this
// program's ordering table and drawn by it into a 640 x 480 x 16 surface
// cleared first, 600 times without the pacing wait.  Reports the mean and
// the 99th-percentile frame time beside the 16.7 ms of a tick.  Text and
// picture blits are not part of these frames.
#include "devdata/demoset.h"
#include "frontend/feprims.h"
#include "graphics/framepool.h"
#include "graphics/image.h"
#include "graphics/prmint.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "softbuild/otable.h"
#include "softbuild/prmdraw.h"
#include "softbuild/texstore.h"
#include "support/heap_fixture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 480;
constexpr int kFrames = 600;
constexpr double kTickMs = 1000.0 / 60.0;

// A prm object of the demo set as the screens make it: its stream and
// sub-prims, at the origin.
struct Object {
    PrmInstance instance{};
    DisplayLayer children{};
    DisplayObject display{};
};

std::unique_ptr<Object> make(uint16_t prim, int16_t depth)
{
    auto object = std::make_unique<Object>();
    PrimView view;
    if (!PRM_resolve(prim, &view, "softfront")) return nullptr;
    PrmInstance& i = object->instance;
    i.head.prim = prim;
    i.head.flags = PRM_VISIBLE;
    i.head.depth = depth;
    i.head.stream = view.stream;
    i.head.streambytes = view.streambytes;
    i.children = &object->children;
    PRM_buildsubprims(&i);
    object->display.instance = &i;
    i.object = &object->display;
    return object;
}

void frames(benchmark::State& state, bool withbox)
{
    support::heap_start(32 << 20);
    std::map<uint32_t, devdata::PrimDesc> main, alternate = {{devdata::altindex(1), devdata::demo_buttonprim()}};
    devdata::demo_menuprims(main);
    devdata::demo_frontendprims(main);
    devdata::demo_controlaltprims(alternate);
    const std::vector<uint8_t> mainbytes = devdata::make_primset(main), altbytes = devdata::make_primset(alternate);
    PRM_mainset = {ARC_NONE, -1, mainbytes.data(), static_cast<uint32_t>(mainbytes.size())};
    PRM_altset = {ARC_NONE, -1, altbytes.data(), static_cast<uint32_t>(altbytes.size())};

    IMG_setdisplaychannels(0xF800, 0x07E0, 0x001F);
    display_format16.greenmask = 0x07E0;
    std::vector<uint16_t> surface(kWidth * kHeight);
    RAST_target = RasterTarget{reinterpret_cast<uint8_t*>(surface.data()), kWidth * 2, kWidth, kHeight};
    RAST_targetdepth = 16;
    RAST_clipright = kWidth;
    RAST_clipbottom = kHeight;

    std::vector<std::unique_ptr<Object>> objects;
    for (uint16_t prim : {uint16_t{128}, FE_PRIM_MAINMENU, FE_PRIM_MAINMENUBAR})
        objects.push_back(make(prim, 8));
    if (withbox)
        for (uint16_t prim : {FE_PRIM_QUITBACKDROP, FE_PRIM_QUITBOX, FE_PRIM_QUITCURSOR})
            objects.push_back(make(prim, 4));
    SoftOrderingTable* table = SW_createotable(SW_MAXBUCKETS);
    if (!table || std::find(objects.begin(), objects.end(), nullptr) != objects.end()) {
        state.SkipWithError("the demo prims could not be had");
        support::heap_stop(false);
        return;
    }

    std::vector<double> times;
    const uint16_t background = IMG_fromrgb(0x602010);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::fill(surface.begin(), surface.end(), background);
        SW_cleartable(table);
        RENDER_resetcallbacks();
        for (const auto& object : objects)
            RENDER_adddrawcallback(SW_ordering(table), prmDrawPrims16, &object->display,
                                   static_cast<uint32_t>(object->instance.head.depth));
        SW_drawtable(table);
        benchmark::ClobberMemory();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    state.counters["mean_ms"] = sum / static_cast<double>(times.size());
    state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["tick_ms"] = kTickMs;

    for (const auto& object : objects)
        PRM_freesubprims(&object->instance);
    SW_destroyotable(table);
    PRM_mainset = {};
    PRM_altset = {};
    RAST_target = RasterTarget{};
    support::heap_stop(false);
}

} // namespace

BENCHMARK_CAPTURE(frames, mainmenu, false)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frames, mainmenu_quitbox, true)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
