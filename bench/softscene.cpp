// pigskinsw's ground and props at 640 x 480 x 8 from the kick-off camera in
// rain on one core: grass, markings, end zones, stands, goalposts, ball, sky
// and rain (the players come with their figures), 600 frames drawn into
// memory without the display.  Prints the mean and 99th-percentile frame
// time, split into the set-up (camera, the objects' draws, the depth sort)
// and the drawing of the buckets (projection and filling), beside the 16.7 ms
// of a 60 Hz frame.
#include "softbuild/scene_rig.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFrames = 600;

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

void softscene(benchmark::State& state)
{
    swtest::SoftSceneRig rig(640, 480);
    if (!rig.build(swtest::SoftSceneConditions{})) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    std::vector<double> totals, setups, draws;
    for (auto _ : state) {
        totals.clear();
        setups.clear();
        draws.clear();
        for (int frame = 0; frame < kFrames; ++frame) {
            rig.frame();
            setups.push_back(rig.setupms);
            draws.push_back(rig.drawms);
            totals.push_back(rig.setupms + rig.drawms);
        }
    }
    state.counters["mean_ms"] = mean(totals);
    state.counters["p99_ms"] = percentile(totals, 0.99);
    state.counters["setup_ms"] = mean(setups);
    state.counters["draw_ms"] = mean(draws);
    std::printf("softscene, 640 x 480 x 8, kick-off camera, rain, ground and props: %d frames\n", kFrames);
    std::printf("  frame       mean %6.2f ms   p99 %6.2f ms   (60 Hz: 16.67 ms)\n", mean(totals),
                percentile(totals, 0.99));
    std::printf("  set-up      mean %6.2f ms   p99 %6.2f ms\n", mean(setups), percentile(setups, 0.99));
    std::printf("  drawing     mean %6.2f ms   p99 %6.2f ms\n", mean(draws), percentile(draws, 0.99));
}

BENCHMARK(softscene)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
