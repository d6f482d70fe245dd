// Plays on the field through the play rig, headless: live game ticks per
// second beside the 58.8 ticks a second of real play, and the cost of the
// 1000-frame settle of a new formation.
#include "support/play_runner.h"

#include <benchmark/benchmark.h>

namespace {

constexpr uint32_t PLAYS = 1000;
constexpr double REALTIME_TICKS = 1000.0 / 17.0; // one game tick is 17 ms

support::RunConfig config(uint32_t seed, bool settle)
{
    constexpr int32_t YARD = 0x100000;
    support::RunConfig c;
    c.seed = seed;
    c.settle = settle;
    c.situation.line = -20 * YARD;
    c.frameticks = {1, 2, 1, 3};
    c.maxticks = 600;
    for (uint32_t slot = 0; slot < 11; ++slot) {
        int16_t x = static_cast<int16_t>((static_cast<int32_t>(slot) - 5) * 48);
        c.formations[0].spots[slot] = {x, -16};
        c.formations[0].ids[slot] = static_cast<uint8_t>(slot);
        c.formations[1].spots[slot] = {x, -32};
        c.formations[1].ids[slot] = static_cast<uint8_t>(10 + slot);
        c.plays[0].slots[slot] = {{29, 10}};
        c.plays[1].slots[slot] = {{55}};
    }
    return c;
}

void BM_LivePlays(benchmark::State& state)
{
    support::PlayRig rig;
    uint64_t ticks = 0;
    for (auto _ : state) {
        for (uint32_t play = 0; play < PLAYS; ++play)
            ticks += rig.run(config(play + 1, false)).ticks;
    }
    state.counters["live_ticks_per_s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    state.counters["realtime_ticks_per_s"] = REALTIME_TICKS;
}

void BM_SettlePerPlay(benchmark::State& state)
{
    support::PlayRig rig;
    uint32_t seed = 1;
    for (auto _ : state)
        rig.setup(config(seed++, true));
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_LivePlays)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettlePerPlay)->Unit(benchmark::kMicrosecond);
