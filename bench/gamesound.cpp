// Cost of the whole sound engine in a game: 44,100 Hz 16-bit stereo through
// the host driver paced by hand, the game set of the demo sound archive
// loaded, the crowd track's 8 parts, the crowd loop and effects retriggered
// so that all 16 voices stay busy, and the software reverb on.  The counter
// core_share_pct is the share of one processor core, in percent, that one
// second of output costs (bench_mix gives the bare kernels' rows).
#include <benchmark/benchmark.h>

#include "devdata/demoset.h"
#include "game/records/state.h"
#include "host/sounddrv.h"
#include "platform/filetest.h"
#include "platform/rand.h"
#include "raster/cpuclass.h"
#include "sound/crowd.h"
#include "sound/driver.h"
#include "sound/fx.h"
#include "sound/track.h"
#include "support/heap_fixture.h"
#include "support/sound_rig.h"
#include "support/support.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

// The sounds retriggered to fill free voices: hits, ambient cues, reactions.
constexpr int32_t kFillers[] = {6, 7, 8, 9, 10, 47, 48, 49, 40, 41, 42, 43, 11, 12, 13, 14};

int32_t busyvoices()
{
    int32_t n = 0;
    for (const SoundVoice& v : SND_voices)
        n += v.state != SND_VOICEFREE;
    return n;
}

void BM_GameSound(benchmark::State& state)
{
    HOST_fsreset();
    std::filesystem::path dir = support::make_temp_dir("bench_gamesound");
    support::write_file(dir / "snddata.dat", devdata::demo_archive("snddata.dat"));
    HostDriveInfo t;
    t.letter = 'T';
    t.root = dir.string();
    t.label = "BENCH";
    t.sector_size = 512;
    HOST_fsadddrive(t);
    HOST_fssetcurrentdir("T:\\");
    filetest::startheaparchives("\"T:\\pigskin3d.exe\"", false, 16 << 20);
    RAST_mmx = 1;
    auto window = std::make_unique<support::SoundWindow>();
    HOST_sounddrvregister();
    HOST_sounddrvsetpacing(HOST_SNDDRV_MANUAL);
    HOST_sounddrvsetcaps(HOST_SNDDRV_CAPS);
    HOST_sounddrvsetoutput("null");
    SND_state.devicePresent = 1;
    SND_state.defaultRate = SND_RATE_44100;
    SND_state.formatBits = SND_FMT_16STEREO;
    SND_setoutputmode(0);
    SND_setratecode(3);
    SND_setfxvolume(127);
    RAND_setseed(1);
    SND_start("snddata.dat", 204);
    CROWD_setup();
    SND_loadset(FX_GAMESET);
    SND_reverbset(0, 100, 13, 0, 0);
    GAME_state = {};
    GAME_state.kind = 8;
    CROWD_reset();
    CROWD_init();
    SND_playfxat(65, 90, 0xC000, 2048);
    SND_tracklevel(400);

    int32_t busiest = 0;
    uint32_t filler = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // One second: 100 engine ticks, free voices refilled before each.
        for (int32_t tick = 0; tick < SND_TICKRATE; tick++) {
            for (int32_t tries = 0; tries < 4 && busyvoices() < SND_VOICES; tries++) {
                filler++;
                SND_playfxat(kFillers[filler % std::size(kFillers)], 100, static_cast<int32_t>(filler * 4099), 0);
            }
            busiest = std::max(busiest, busyvoices());
            HOST_sounddrvpumpticks(1);
        }
    }
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.SetLabel("16 voices, 44100 Hz 16-bit stereo, reverb, whole engine");
    if (state.iterations() > 0)
        state.counters["core_share_pct"] = 100.0 * spent.count() / static_cast<double>(state.iterations());
    state.counters["busy_voices"] = busiest;

    SND_shutdown();
    HOST_sounddrvsetoutput(nullptr);
    window.reset();
    filetest::stopheaparchives(false, false);
    HOST_fsreset();
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_GameSound)->Unit(benchmark::kMillisecond);

} // namespace
