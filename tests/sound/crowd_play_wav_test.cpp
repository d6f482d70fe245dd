// The crowd heard through a whole play: the computer offence's pass play on
// the rig with the game's sound set started on the demo sound archive, the
// engine ticked along with the frames into a WAV file. The snap's reaction,
// the catch and the tackle are heard at the frames where the play log has
// them; nothing but the game records and the rig drives the crowd.
#include "devdata/demoset.h"
#include "host/sounddrv.h"
#include "onfield/playlog.h"
#include "platform/task.h"
#include "raster/cpuclass.h"
#include "sound/crowd.h"
#include "sound/driver.h"
#include "sound/fx.h"
#include "support/offence_plays.h"
#include "support/play_runner.h"
#include "support/sound_banks.h"
#include "support/sound_rig.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t TICK = 441; // frames of one engine tick at 44100 Hz

// Engine ticks due once game frame `frame` (one game tick each, 17 ms) has run.
int32_t due(int32_t frame)
{
    return (frame + 1) * 17 / 10;
}

class CrowdPlayWav : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig = std::make_unique<support::PlayRig>();
        support::write_file(rig->folder() / "snddata.dat", devdata::demo_archive("snddata.dat"));
        dir = support::make_temp_dir("onfield_crowdwav");
        path = dir / "crowd.wav";
        output = "wav:" + path.string();
        TASK_init(16);
        RAST_mmx = 0;
        window = std::make_unique<support::SoundWindow>();
        HOST_sounddrvregister();
        HOST_sounddrvsetpacing(HOST_SNDDRV_MANUAL);
        HOST_sounddrvsetcaps(HOST_SNDDRV_CAPS);
        HOST_sounddrvsetoutput(output.c_str());
        // As the probe finds a device: 44100 Hz, 16-bit stereo, placed in software.
        SND_state.devicePresent = 1;
        SND_state.defaultRate = SND_RATE_44100;
        SND_state.formatBits = SND_FMT_16STEREO;
        SND_state.placement = SND_DRIVER3D | SND_SOFTPLACE;
        SND_setoutputmode(0);
        SND_setratecode(3);
        SND_setfxvolume(127);
    }
    void TearDown() override
    {
        SND_shutdown();
        SND_state.devicePresent = 0;
        SND_state.outputMode = 0;
        HOST_sounddrvsetoutput(nullptr);
        window.reset();
        TASK_shutdown();
        rig.reset();
        std::filesystem::remove_all(dir);
    }
    // The game set as game start loads it.
    void startsound()
    {
        ASSERT_EQ(SND_start("snddata.dat", 204), 0);
        CROWD_setup();
        SND_loadset(FX_GAMESET);
    }
    // The frequency of a game-set sound's patch in the loaded entry of its bank index.
    static double frequency(int32_t sound)
    {
        static constexpr int32_t SLOT[5] = {-1, FX_GAMESET_BANK1, FX_GAMESET_BANK2, FX_GAMESET_BANK3, FX_GAMESET_BANK4};
        const SoundTableEntry& e = SND_soundtable[sound];
        return devdata::demo_soundfrequency(SND_sets[FX_GAMESET][SLOT[e.bank]].entry, e.patch);
    }
    std::filesystem::path dir, path;
    std::string output;
    std::unique_ptr<support::PlayRig> rig;
    std::unique_ptr<support::SoundWindow> window;
};

// The first engine tick in [from, to) whose window holds the tone, or -1.
int32_t onset(const std::vector<std::vector<double>>& channels, double freq, int32_t from, int32_t to)
{
    for (int32_t w = std::max(from, 0); w < to; ++w) {
        const size_t at = static_cast<size_t>(w) * TICK;
        if (at + TICK > channels[0].size()) break;
        double a = 0;
        for (const auto& side : channels)
            a += support::sound_tone(side, at, TICK, freq);
        if (a > 0.15) return w;
    }
    return -1;
}

TEST_F(CrowdPlayWav, TheSnapTheCatchAndTheTackleAreHeardWhenThePlayLogHasThem)
{
    startsound();
    support::RunConfig config = support::offence_passplay(3);
    config.situation.down = 3; // a third down: the crowd's situation runs
    config.snapreaction = true;
    // The frame of each play-log event, and the engine kept up with the frames.
    std::vector<int32_t> eventframe;
    int32_t engine = 0;
    config.afterframe = [&](uint32_t frame, uint16_t) {
        while (eventframe.size() < PSTAT_eventcount())
            eventframe.push_back(static_cast<int32_t>(frame));
        support::sound_ticks(static_cast<uint32_t>(due(static_cast<int32_t>(frame)) - engine));
        engine = due(static_cast<int32_t>(frame));
    };
    rig->setup(config);
    rig->snap(config);
    const uint32_t atsnap = PSTAT_eventcount();
    eventframe.assign(atsnap, -1); // logged by the snap, before the first frame
    const support::RunResult result = rig->play(config);
    ASSERT_EQ(result.end, support::RunEnd::PLAYENDED);
    support::sound_ticks(20);
    SND_shutdown();
    HOST_sounddrvsetoutput(nullptr);

    auto find = [&](uint8_t code) {
        for (size_t i = 0; i < result.log.size(); ++i)
            if (result.log[i].code == code) return static_cast<int32_t>(i);
        return -1;
    };
    const int32_t snap = find(PLOG_SNAP), caught = find(PLOG_PASSCAUGHT), tackle = find(PLOG_TACKLE);
    ASSERT_GE(snap, 0);
    ASSERT_GT(caught, snap);
    ASSERT_GT(tackle, caught);
    ASSERT_EQ(eventframe.size(), result.log.size());

    const std::vector<std::vector<double>> channels = support::sound_soxdecode(path);
    ASSERT_EQ(channels.size(), 2u) << "sox decodes the file";
    // Each sound starts at the engine tick after the frame that logged its
    // event (the snap's before the first frame): heard in the 4 ticks from
    // there and not in the 4 ticks before the last one. The snap's reaction
    // is sound 0 or 1 (one patch), the catch sound 29, the tackle sound 26.
    // Each sound starts at the engine tick after the frame that played it, a
    // tone of its own (the snap's reaction is sound 0 or 1, one patch; the
    // catch sound 29; the tackle sound 26). The snap's reaction comes with
    // the snap, before the first frame. The catch sound comes when the ball
    // is caught, which the log credits 20 ticks later (the catch's result
    // delay; give or take the catch's own frame). The tackle's hit comes when the tackler brings the carrier
    // down, which the log has once he is down, a few frames later.
    auto tick = [](int32_t frame) { return frame < 0 ? 0 : due(frame - 1); };
    const int32_t snapat = onset(channels, frequency(0), 0, 10);
    EXPECT_EQ(eventframe[static_cast<size_t>(snap)], -1);
    EXPECT_LE(snapat, 1) << "the snap's reaction";
    EXPECT_GE(snapat, 0) << "the snap's reaction";
    const int32_t catchtick = tick(eventframe[static_cast<size_t>(caught)] - 20);
    EXPECT_NEAR(onset(channels, frequency(29), catchtick - 20, catchtick + 20), catchtick, 3) << "the catch";
    const int32_t tackletick = tick(eventframe[static_cast<size_t>(tackle)]);
    const int32_t hit = onset(channels, frequency(26), tackletick - 40, tackletick + 20);
    EXPECT_GE(hit, tackletick - 10) << "the tackle";
    EXPECT_LE(hit, tackletick + 1) << "the tackle";
}

} // namespace
