// A season nobody plays on the field, on the demo roster in a program folder
// of its own: one whole season (new season on the built-in schedule, every
// team computer, weeks played and advanced up to the all-star game) beside
// its 1.0 s goal; simulated games per second with the parts of a game (team
// loading with depth charts, the statistics and injury merges; the play steps
// are the rest); the schedule generator over its 15 seeds; and the floor,
// the season's own number of generator draws alone.
#include "league/season.h"
#include "devdata/demoset.h"
#include "frontend/filekinds.h"
#include "frontend/saveslot.h"
#include "game/lineup.h"
#include "game/penalty.h"
#include "game/state.h"
#include "host/cmdline.h"
#include "host/hostfs.h"
#include "league/qsim.h"
#include "league/quicksim.h"
#include "league/roster.h"
#include "league/sched.h"
#include "league/stats.h"
#include "platform/archive.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/rand.h"
#include "platform/save.h"
#include "support/heap_fixture.h"
#include "support/support.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr double GOAL_SECONDS = 1.0;

// The program folder with the demo roster, the archive and save layers, and a season.
struct Folder {
    Folder()
    {
        HOST_fsreset();
        dir = support::make_temp_dir("bench_season");
        std::filesystem::create_directories(dir / "game");
        support::write_file(dir / "game" / "rostdata.dat", devdata::demo_roster());
        HostDriveInfo t;
        t.letter = 'T';
        t.root = dir.string();
        t.label = "BENCH";
        HOST_fsadddrive(t);
        HOST_fssetcurrentdir("T:\\");
        support::heap_start(16 << 20, 2048);
        FILE_init(0, 0);
        HOST_setcommandline("\"T:\\game\\pigskin3d.exe\"");
        DISC_init(30, 1, 12, 12);
        int32_t list = DISC_createlist(30);
        DISC_listaddroot(list, DISC_addroot("T:\\game\\"));
        ARC_init(32);
        uint8_t header[SAVE_HEADERBYTES] = {'K', 'V', '9', '8', 0, 32};
        SAVE_openstore(header);
        int16_t settings = SAVE_createimage(&SAVE_settingslayout);
        int16_t season = SAVE_createimage(&SAVE_seasonlayout);
        FE_saveslot = settings;
        FE_saveslots[FE_KIND_SEASON] = FE_saveslots[FE_KIND_DRAFT] = FE_saveslots[FE_KIND_TOURNAMENT] = season;
        FE_saveslots[FE_KIND_SETTINGS] = settings;
        GAME_state.quarterlength = 900;
        ROSTER_open();
    }
    std::filesystem::path dir;
};

Folder& folder()
{
    static Folder f;
    return f;
}

// One season from its start to the all-star week.
void playseason(uint32_t seed)
{
    SEAS_newseason();
    RAND_setseed(seed);
    uint8_t game[6];
    while (SEAS_week() < SEAS_LASTWEEK) {
        SEAS_playweek(game, 0);
        SEAS_advanceweek();
    }
}

// The simulator's generator draws in one season.
uint64_t seasondraws()
{
    static uint64_t draws = 0;
    if (draws) return draws;
    folder();
    uint64_t before = QSIM_draws;
    playseason(1);
    draws = QSIM_draws - before;
    return draws;
}

void BM_Season(benchmark::State& state)
{
    folder();
    uint32_t seed = 1;
    for (auto _ : state)
        playseason(seed++);
    state.counters["goal_s"] = GOAL_SECONDS;
    state.counters["draws"] = static_cast<double>(seasondraws());
}

void BM_Game(benchmark::State& state)
{
    folder();
    SEAS_newseason();
    RAND_setseed(7);
    uint32_t s = 0;
    for (auto _ : state) {
        uint8_t row[10];
        QSIM_playgame(SEAS_weekslot(0, s), row);
        s = (s + 1) % 15;
    }
    state.counters["games_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_GameTeamLoading(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        LINEUP_loadgameteams(0, 1, 0);
        LINEUP_builddepthcharts(0);
        LINEUP_builddepthcharts(1);
    }
}

void BM_GameMerges(benchmark::State& state)
{
    folder();
    SEAS_newseason();
    RAND_setseed(7);
    uint8_t row[10];
    STAT_setleaguemode(STATMODE_GAME);
    QSIM_playgame(SEAS_weekslot(0, 0), row);
    STAT_setleaguemode(STATMODE_SEASON);
    for (auto _ : state) {
        STAT_addgame();
        INJ_mergegameinjuries();
    }
}

void BM_Schedule15Seeds(benchmark::State& state)
{
    folder();
    SEAS_newseason();
    for (auto _ : state)
        for (uint32_t seed = 0; seed < SCHED_SEEDS; seed++)
            SCHED_generate(seed);
}

void BM_DrawsFloor(benchmark::State& state)
{
    uint64_t draws = seasondraws();
    uint32_t sink = 0;
    for (auto _ : state) {
        for (uint64_t i = 0; i < draws; i++)
            sink += RAND_range(100);
        benchmark::DoNotOptimize(sink);
    }
    state.counters["draws"] = static_cast<double>(draws);
}

BENCHMARK(BM_Season)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Game)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameTeamLoading)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameMerges)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Schedule15Seeds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawsFloor)->Unit(benchmark::kMillisecond);

} // namespace
