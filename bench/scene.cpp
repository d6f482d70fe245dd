// The game's scene on the demo data set in rain at 640 x 480: 22 players
// running, 4 officials, full sidelines and shadows, 600 frames drawn through
// the Direct3D stand-in on one thread.  Prints the mean and 99th-percentile
// frame time, split into scene work (callbacks, animation, projection and
// packets) and rasterization (the host rasterizer's own time), beside the
// 16.7 ms of a 60 Hz frame, the frame's own processor time (on a loaded
// machine the wall times also hold the waits for the core) and the run's
// fill rate.
#include "host/raster3d.h"
#include "support/scene_rig.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kFrames = 600;

struct Split {
    double total, raster;
};

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size())));
    return values[at];
}

double mean(const std::vector<double>& values)
{
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0.0 : sum / double(values.size());
}

void scene(benchmark::State& state)
{
    support::SceneRig rig(640, 480);
    support::SceneConditions conditions;
    conditions.weather = 1;
    conditions.stadium = 5;
    conditions.teams[0] = 1;
    conditions.teams[1] = 2;
    conditions.shadows = 1;
    conditions.sidelines = 1;
    rig.steady = false;
    if (!rig.build(conditions)) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    std::vector<double> totals, scenes, rasters, processor;
    uint64_t pixels = 0, rasterns = 0;
    for (auto _ : state) {
        totals.clear();
        scenes.clear();
        rasters.clear();
        processor.clear();
        const HostRasterStats before = HOST_rasterstats;
        for (int frame = 0; frame < kFrames; ++frame) {
            const uint64_t ns = HOST_rasterstats.nanoseconds;
            const auto started = std::chrono::steady_clock::now();
            const std::clock_t cpu = std::clock();
            rig.frame();
            processor.push_back(double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC);
            const double total =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            const double raster = double(HOST_rasterstats.nanoseconds - ns) / 1e6;
            totals.push_back(total);
            rasters.push_back(raster);
            scenes.push_back(total - raster);
        }
        pixels = HOST_rasterstats.pixels - before.pixels;
        rasterns = HOST_rasterstats.nanoseconds - before.nanoseconds;
    }
    state.counters["mean_ms"] = mean(totals);
    state.counters["p99_ms"] = percentile(totals, 0.99);
    state.counters["scene_ms"] = mean(scenes);
    state.counters["raster_ms"] = mean(rasters);
    state.counters["cpu_p99_ms"] = percentile(processor, 0.99);
    const double rate = rasterns ? double(pixels) / (double(rasterns) / 1e9) / 1e6 : 0.0;
    state.counters["Mpixels/s"] = rate;
    std::printf("scene, 640 x 480, rain, 22 players, 4 officials, sidelines, shadows: %d frames\n", kFrames);
    std::printf("  frame       mean %6.2f ms   p99 %6.2f ms   (60 Hz: 16.67 ms; aim 4 ms, at most 8 ms)\n",
                mean(totals), percentile(totals, 0.99));
    std::printf("  scene work  mean %6.2f ms   p99 %6.2f ms\n", mean(scenes), percentile(scenes, 0.99));
    std::printf("  rasterizer  mean %6.2f ms   p99 %6.2f ms\n", mean(rasters), percentile(rasters, 0.99));
    std::printf("  processor   mean %6.2f ms   p99 %6.2f ms   (the frame's own, without waits for the core)\n",
                mean(processor), percentile(processor, 0.99));
    std::printf("  fill rate   %.1f Mpixels/s (%.2f Mpixels a frame)\n", rate, double(pixels) / kFrames / 1e6);
}

BENCHMARK(scene)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
