// The game's sounds as heard: the engine on the demo sound archive writes
// 44100 Hz into a WAV file that sox decodes; the menu sounds' patches and
// sides, and the crowd bed through snaps, hits and a pause (RMS in 10 ms
// windows, one engine tick each).
#include "gamesound.h"

#include "platform/framestate.h"
#include "support/sound_banks.h"
#include "support/support.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr int32_t kTick = 441; // frames of one engine tick at 44100 Hz

class FxWav : public GameSoundTest {
protected:
    void SetUp() override
    {
        dir = support::make_temp_dir("sound_fxwav");
        path = dir / "out.wav";
        outputname = "wav:" + path.string();
        GameSoundTest::SetUp();
        SND_setoutputmode(0);
    }
    void TearDown() override
    {
        GameSoundTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    const char* output() const override { return outputname.c_str(); }
    // Stops the engine and decodes both channels.
    std::vector<std::vector<double>> heard()
    {
        SND_shutdown();
        HOST_sounddrvsetoutput(nullptr);
        auto channels = support::sound_soxdecode(path);
        EXPECT_EQ(channels.size(), 2u) << "sox decodes the file";
        return channels;
    }
    std::filesystem::path dir, path;
    std::string outputname;
};

TEST_F(FxWav, TheMenuSoundsPlayTheirOwnPatchesLeftAndRight)
{
    start(FX_FRONTENDSET);
    ASSERT_GE(SND_playfxat(35, 70, -2048, 0), 0);
    support::sound_ticks(10);
    ASSERT_GE(SND_playfxat(36, 70, 2048, 0), 0);
    support::sound_ticks(12);
    auto channels = heard();
    ASSERT_EQ(channels.size(), 2u);
    const auto& left = channels[0];
    const auto& right = channels[1];
    double f35 = devdata::demo_soundfrequency(15, 0), f36 = devdata::demo_soundfrequency(15, 1);
    // Inside each sound's own ticks: its frequency, not the other's.
    size_t a = 2 * kTick, b = 12 * kTick, n = 6 * kTick;
    double a35 = support::sound_tone(left, a, n, f35) + support::sound_tone(right, a, n, f35);
    double b36 = support::sound_tone(left, b, n, f36) + support::sound_tone(right, b, n, f36);
    EXPECT_GT(a35, 0.05);
    EXPECT_GT(b36, 0.05);
    EXPECT_LT(support::sound_tone(left, a, n, f36) + support::sound_tone(right, a, n, f36), a35 * 0.05);
    EXPECT_LT(support::sound_tone(left, b, n, f35) + support::sound_tone(right, b, n, f35), b36 * 0.05);
    // 35 is placed left, 36 right.
    EXPECT_GT(support::sound_tone(left, a, n, f35), support::sound_tone(right, a, n, f35) * 1.05);
    EXPECT_GT(support::sound_tone(right, b, n, f36), support::sound_tone(left, b, n, f36) * 1.05);
}

TEST_F(FxWav, TheCrowdBedHoldsThroughPlayAndFadesForThePause)
{
    start(FX_GAMESET);
    GAME_state.kind = 8;
    GAME_state.period = 2;
    GAME_state.quarterlength = 900;
    GAME_state.timeleft = 900;
    CROWD_reset();
    CROWD_init();
    CROWD_startloop();
    VIEW_frameticks = 1;
    // 20 s of game ticks (17 ms each), the engine ticked along: a snap at
    // frame 200, hits every 20 frames for a while, a pause at 800 and the
    // resume at 900.
    constexpr int32_t kFrames = 1176, kPause = 800, kResume = 900;
    int32_t engine = 0, pauseTick = 0, resumeTick = 0;
    bool paused = false;
    for (int32_t frame = 0; frame < kFrames; frame++) {
        if (frame == 200) {
            CROWD_snap();
            GAME_play.down = 1;
            GAME_play.flags = PLAY_BALLLIVE;
        }
        if (frame > 200 && frame < 400 && frame % 20 == 0)
            CROWD_hitsound(nullptr, 30 + frame % 40, 0, frame % 100 == 0);
        if (frame == kPause) {
            CROWD_pause();
            paused = true;
            pauseTick = engine;
        }
        if (frame == kResume) {
            CROWD_resume();
            paused = false;
            resumeTick = engine;
        }
        if (!paused) CROWD_update();
        int32_t due = (frame + 1) * 17 / 10;
        support::sound_ticks(static_cast<uint32_t>(due - engine));
        engine = due;
    }
    auto channels = heard();
    ASSERT_EQ(channels.size(), 2u);
    std::vector<double> rms = support::sound_rms(channels[0], kTick);
    ASSERT_GE(rms.size(), static_cast<size_t>(engine - 1));
    constexpr double kQuiet = 0.002;
    // The bed never drops out before the pause.
    for (int32_t w = 20; w < pauseTick; w++)
        ASSERT_GT(rms[static_cast<size_t>(w)], kQuiet) << "window " << w;
    // Silence within 50 engine ticks of the pause, until the resume.
    for (int32_t w = pauseTick + 52; w < resumeTick; w++)
        EXPECT_LT(rms[static_cast<size_t>(w)], kQuiet) << "window " << w;
    // Back after the resume's fade.
    for (int32_t w = resumeTick + 52; w < engine - 2; w++)
        ASSERT_GT(rms[static_cast<size_t>(w)], kQuiet) << "window " << w;

    // The ambient cues' tones (bank index 4's patches) start 360-480 game ticks
    // apart while the crowd runs: 612-816 engine ticks, give or take one.
    int32_t entry = SND_sets[FX_GAMESET][FX_GAMESET_BANK4].entry;
    std::vector<int32_t> onsets;
    bool before = false;
    for (int32_t w = 0; w < pauseTick; w++) {
        bool any = false;
        // A tone stands out of its neighbourhood, where a band of noise does not.
        for (int32_t patch = 0; patch < 9; patch++)
            for (const auto& side : channels) {
                double f = devdata::demo_soundfrequency(entry, patch);
                size_t at = static_cast<size_t>(w) * kTick;
                double a = support::sound_tone(side, at, kTick, f);
                double around = std::max(support::sound_tone(side, at, kTick, f - 150),
                                         support::sound_tone(side, at, kTick, f + 150));
                any |= a > 0.08 && a > 4 * around;
            }
        if (any && !before) onsets.push_back(w);
        before = any;
    }
    ASSERT_GE(onsets.size(), 2u);
    EXPECT_NEAR(onsets[0], 50 * 17 / 10, 2);
    for (size_t k = 1; k < onsets.size(); k++) {
        EXPECT_GE(onsets[k] - onsets[k - 1], 360 * 17 / 10 - 1) << k;
        EXPECT_LE(onsets[k] - onsets[k - 1], 480 * 17 / 10 + 1) << k;
    }
}

} // namespace
