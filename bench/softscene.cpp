// pigskinsw's scene at 640 x 480 x 8 from the kick-off camera in rain on one
// core, 600 frames drawn into memory without the display: first the ground
// and props (grass, markings, end zones, stands, goalposts, ball, sky and
// rain), then the same with the 22 players and 4 officials as skinned
// figures through the figure cache, with their shadows, and then with the
// cursors of three controllers and the carrier and three edge pointers
// besides (the game's set-up of its markers).  Prints the mean and
// 99th-percentile frame time, split into the set-up (camera, the objects'
// draws, the depth sort) and the drawing of the buckets (projection,
// filling, the figures' cache images), beside the 16.7 ms of a 60 Hz frame,
// and the frame's own processor time: on a loaded machine the wall times
// also hold the waits for the core, which the processor time leaves out.
#include "scene/frame.h"
#include "softbuild/scene_players.h"
#include "softbuild/scene_rig.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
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

enum class Cast { ground, players, markers };

void run(benchmark::State& state, Cast cast, const char* what)
{
    swtest::SoftSceneRig rig(640, 480);
    swtest::SoftScenePlayers figures(rig);
    const swtest::SoftSceneConditions conditions;
    const bool players = cast != Cast::ground;
    if (!rig.build(conditions) || (players && !figures.build(conditions)) ||
        (cast == Cast::markers && !figures.markers())) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    if (players) figures.linecamera();
    std::vector<double> totals, setups, draws, processor;
    for (auto _ : state) {
        totals.clear();
        setups.clear();
        draws.clear();
        processor.clear();
        for (int frame = 0; frame < kFrames; ++frame) {
            VIEW_frameparity ^= 1; // the figures' frame start, as the frame render flips it
            const std::clock_t started = std::clock();
            rig.frame();
            processor.push_back(double(std::clock() - started) * 1000.0 / CLOCKS_PER_SEC);
            setups.push_back(rig.setupms);
            draws.push_back(rig.drawms);
            totals.push_back(rig.setupms + rig.drawms);
        }
    }
    state.counters["mean_ms"] = mean(totals);
    state.counters["p99_ms"] = percentile(totals, 0.99);
    state.counters["setup_ms"] = mean(setups);
    state.counters["draw_ms"] = mean(draws);
    state.counters["cpu_p99_ms"] = percentile(processor, 0.99);
    std::printf("softscene, 640 x 480 x 8, %s camera, rain, %s: %d frames\n", players ? "kick-off line" : "kick-off",
                what, kFrames);
    std::printf("  frame       mean %6.2f ms   p99 %6.2f ms   (60 Hz: 16.67 ms)\n", mean(totals),
                percentile(totals, 0.99));
    std::printf("  set-up      mean %6.2f ms   p99 %6.2f ms\n", mean(setups), percentile(setups, 0.99));
    std::printf("  drawing     mean %6.2f ms   p99 %6.2f ms\n", mean(draws), percentile(draws, 0.99));
    std::printf("  processor   mean %6.2f ms   p99 %6.2f ms   (the frame's own, without waits for the core)\n",
                mean(processor), percentile(processor, 0.99));
}

void softscene(benchmark::State& state)
{
    run(state, Cast::ground, "ground and props");
}

void softscene_players(benchmark::State& state)
{
    run(state, Cast::players, "ground, props, 22 players and 4 officials with shadows");
}

void softscene_markers(benchmark::State& state)
{
    run(state, Cast::markers, "the same with 4 cursors and 3 edge pointers");
}

BENCHMARK(softscene)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(softscene_players)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(softscene_markers)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
