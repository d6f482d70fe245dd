// Plays on the field through the play rig, headless: live game ticks per
// second beside the 58.8 ticks a second of real play, frames with the ball
// flying, frames of line play with four engaged pairs, a computer offence's
// run and pass plays, and the cost of the 1000-frame settle of a new formation.
#include "game/state.h"
#include "onfield/ball.h"
#include "onfield/line.h"
#include "onfield/play.h"
#include "support/offence_plays.h"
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
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(ticks) / REALTIME_TICKS, benchmark::Counter::kIsRate);
}

void BM_SettlePerPlay(benchmark::State& state)
{
    support::PlayRig rig;
    uint32_t seed = 1;
    for (auto _ : state)
        rig.setup(config(seed++, true));
    state.SetItemsProcessed(state.iterations());
}

// Frames of a play with a pass in the air: the ball's stepped flight and its
// collision tests against the players under it.
void BM_BallFlight(benchmark::State& state)
{
    constexpr int32_t YARD = 0x100000;
    support::PlayRig rig;
    uint64_t frames = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        rig.setup(config(seed++, false));
        rig.snap(config(seed, false));
        GAME_play.flags |= PLAY_PASSPLAY;
        DisplayObject* ball = ONF_play.ball;
        ball->x = 0;
        ball->y = -21 * YARD;
        ball->z = 2 * YARD;
        ONF_play.ballstate = BALL_PASSED;
        BALL_aim({8 * YARD, 25 * YARD}, 180);
        for (int32_t frame = 0; frame < 200; ++frame, ++frames)
            rig.frame(2);
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

// Five linemen (17) against four rushers (22) after the long snap: the
// matching every 5 ticks and, once each matched lineman engages his rusher,
// four contests a frame.
void BM_LinePlay(benchmark::State& state)
{
    support::PlayRig rig;
    uint64_t frames = 0, pairs = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        support::RunConfig c = config(seed++, false);
        // Linemen 2 yards apart, rushers across from all but the center (the
        // defence's x is mirrored), the quarterback 5 yards back.
        static constexpr int16_t ACROSS[4] = {64, 32, -32, -64};
        for (uint32_t slot = 0; slot < 11; ++slot) {
            if (slot < 5) {
                c.formations[0].spots[slot] = {static_cast<int16_t>((static_cast<int32_t>(slot) - 2) * 32), -16};
                c.formations[0].ids[slot] = static_cast<uint8_t>(5 + slot);
            }
            if (slot < 4) c.formations[1].spots[slot] = {ACROSS[slot], -12};
            c.orders[0][slot] = {{static_cast<uint8_t>(slot < 5 ? 17 : 0), {0, 0, 0}}};
            c.orders[1][slot] = {{static_cast<uint8_t>(slot < 4 ? 22 : 0), {20, 64, 0}}};
        }
        c.formations[0].spots[7] = {0, -80};
        c.formations[0].ballslot = 2;
        c.snapslot = 7;
        rig.setup(c);
        rig.snap(c);
        GAME_play.flags |= PLAY_PASSPLAY;
        rig.frame(1);
        for (uint32_t slot = 0; slot < 5; ++slot)
            if (ActorRecord* b = ACT_lookup(GAME_play.offence, static_cast<int32_t>(slot)); b->blocktarget != nullptr) {
                BLOCK_engage(b, 600);
                ++pairs;
            }
        for (int32_t frame = 0; frame < 200; ++frame, ++frames)
            rig.frame(2);
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["engaged_pairs_per_play"] =
        benchmark::Counter(static_cast<double>(pairs) / static_cast<double>(state.iterations()));
}

// A computer offence's whole plays, run and pass in turn: the carrier's lane
// choice, the quarterback's reads, the flight, the catch and the pursuit.
void BM_OffencePlays(benchmark::State& state)
{
    support::PlayRig rig;
    uint64_t ticks = 0, plays = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        const support::RunConfig c = (seed & 1) != 0 ? support::offence_runplay(seed) : support::offence_passplay(seed);
        ++seed;
        ticks += rig.run(c).ticks;
        ++plays;
    }
    state.counters["live_ticks_per_s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    state.counters["ticks_per_play"] = benchmark::Counter(static_cast<double>(ticks) / static_cast<double>(plays));
    state.counters["realtime_ticks_per_s"] = REALTIME_TICKS;
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(ticks) / REALTIME_TICKS, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_OffencePlays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinePlay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BallFlight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LivePlays)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettlePerPlay)->Unit(benchmark::kMicrosecond);
