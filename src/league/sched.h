// The schedule generator's limits and its test hooks.
#pragma once

#include <cstdint>

constexpr uint32_t SCHED_SEEDS = 15;
constexpr uint32_t SCHED_GAMES = 240;
// Full restarts of the week loop after which the built-in schedule is kept.
constexpr uint32_t SCHED_MAXRESTARTS = 1000;

// Tests: when set, a week whose fill answers true counts as failed after it
// was filled; every back-up is told (the failed week, the week it restarts at).
extern bool (*SCHED_forcefail)(uint32_t week);
extern void (*SCHED_onrestart)(uint32_t week, uint32_t restart);
