// The engine under real threads: the driver's own thread renders and ticks
// while the game thread starts, moves and stops voices and pauses the driver.
// (Run once under ThreadSanitizer: the engine lock keeps them apart.)
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/app.h"
#include "sound/driver.h"
#include "sound/mixer.h"
#include "support/sound_rig.h"

namespace {

// Waits in real time for the driver's thread; a safety net, never a timing
// the test relies on.
bool eventually(bool (*cond)())
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(SoundThreads, TheDriverThreadRendersWhileTheGameChangesVoices)
{
    support::SoundWindow window;
    HOST_sounddrvregister();
    HOST_sounddrvsetoutput("null");
    HOST_sounddrvsetpacing(HOST_SNDDRV_THREAD);
    ASSERT_EQ(SND_enginestart(0x808, 0), 0);
    auto loop = support::sound_sample({.loopStart = 0, .loopEnd = 99}, support::sound_constant(100, 3000));
    auto once = support::sound_sample({}, support::sound_constant(500, 3000));
    ASSERT_TRUE(eventually([] { return HOST_sounddrvinfo().frames > 0; }));
    for (int32_t i = 0; i < 400; ++i) {
        VoiceHandle h = support::sound_play(i % 3 ? loop : once, support::SoundPlay{.priority = i % 5, .send = 40});
        SND_voicevolume(h, i % 128);
        SND_voicepan(h, (i * 7) % 128);
        SND_voicebend(h, (i * 3) % 128);
        if (i % 4 == 0) SND_voicestop(h);
        if (i % 50 == 0) SND_reverbset(0, 100, i % 100 ? 10 : 0, 0, 0);
        if (i % 97 == 0) {
            APP_pausehook.load()(0);
            APP_pausehook.load()(1);
        }
        if (i % 10 == 0) std::this_thread::yield();
    }
    uint64_t frames = HOST_sounddrvinfo().frames;
    static uint64_t s_frames;
    s_frames = frames;
    ASSERT_TRUE(eventually([] { return HOST_sounddrvinfo().frames > s_frames + 2205; }));
    SND_lock();
    EXPECT_GT(SND_engine.tickCounter, 0u);
    SND_unlock();
    SND_stopall();
    for (int32_t slot = 0; slot < SND_VOICES; ++slot)
        EXPECT_FALSE(MIX_active(slot));
    EXPECT_EQ(SND_enginestop(0), 0);
    EXPECT_FALSE(HOST_sounddrvinfo().started);
    HOST_sounddrvsetpacing(HOST_SNDDRV_MANUAL);
    HOST_sounddrvsetoutput(nullptr);
}

} // namespace
