// Voice allocation and handles: free voices first, then the lowest priority
// up to the limit; stale and bad handles; groups that end together; the
// operations before the engine starts.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "sound/driver.h"
#include "sound/engine.h"
#include "sound/mixer.h"
#include "support/sound_rig.h"

namespace {

using support::SoundPlay;
using support::SoundRig;

// Fills the engine's voices with a looping sample and checks which one is taken next, which
// handles still count and how voices end. A handle holds the voice's slot in its low four bits and
// a serial above them, so a slot that is used again gives a new handle. Where a test needs certain
// priorities, times or groups, it writes them into the voice table under the engine lock. Time
// passes only when a test pumps the driver. The last suite does without the fixture, since that
// would start the engine.
class VoiceTest : public ::testing::Test {
protected:
    // A loop that plays until it is stopped; made before the rig, so that it
    // outlives the voices the rig stops.
    support::SoundSample loop_ =
        support::sound_sample({.loopStart = 0, .loopEnd = 99}, support::sound_constant(100, 1000));
    SoundRig rig_{0x808};

    // Bit n of the mask allows slot n, so the default of -1 allows them all.
    VoiceHandle play(int32_t priority, int32_t mask = -1)
    {
        return support::sound_play(loop_, SoundPlay{.priority = priority, .mask = mask});
    }
    // Only for a handle that is not negative: the error -9 & 15 would give 7 and look like a slot.
    static int32_t slotof(VoiceHandle h) { return h & 15; }
    // SND_voicealive() gives 0 for a voice that plays and 1 for one that is over, the reverse of
    // what the name suggests.
    static bool plays(VoiceHandle h) { return SND_voicealive(h) == 0; }
};

TEST_F(VoiceTest, FreeVoicesComeFirstTheLongestIdleFirst)
{
    ASSERT_EQ(rig_.startResult(), 0);
    std::vector<VoiceHandle> h;
    for (int32_t i = 0; i < SND_VOICES; ++i) {
        h.push_back(play(0));
        ASSERT_GE(h.back(), 0);
        EXPECT_EQ(slotof(h.back()), i); // all idle since the start: the first of equals
    }
    for (int32_t slot : {9, 2, 14}) {
        // A tick before each stop gives the three voices different times of becoming free, which
        // the order below rests on.
        HOST_sounddrvpumpticks(1);
        EXPECT_EQ(SND_voicestop(h[static_cast<size_t>(slot)]), 0);
    }
    // Voices of priority 0 play on, yet the free ones are taken first, in the
    // order they became free.
    for (int32_t slot : {9, 2, 14}) {
        VoiceHandle v = play(50);
        EXPECT_EQ(slotof(v), slot);
    }
    // Then the lowest priority, the oldest of them: slot 0.
    VoiceHandle stolen = play(50);
    EXPECT_EQ(slotof(stolen), 0);
    // Asking about the handle of a stolen voice is no error, it is just over; stopping it is one.
    EXPECT_EQ(SND_voicealive(h[0]), 1);
    EXPECT_EQ(SND_voicestop(h[0]), SND_BADHANDLE);
    EXPECT_TRUE(plays(h[1]));
}

TEST_F(VoiceTest, AllBusyAboveThePriorityLimitGivesMinus9AndDisturbsNothing)
{
    ASSERT_EQ(rig_.startResult(), 0);
    std::vector<VoiceHandle> h;
    for (int32_t i = 0; i < SND_VOICES; ++i)
        h.push_back(play(SND_PRIORITYLIMIT + 1));
    // The voices get some age, so that age alone can be seen not to make them available.
    HOST_sounddrvpumpticks(2);
    for (int32_t priority : {0, 102, 255})
        EXPECT_EQ(play(priority), SND_NOVOICE);
    // A value no allocation would give here, to show that a failure leaves the result untouched.
    VoiceHandle out = 12345;
    // SND_voicealloc() is called with the engine lock held, unlike the calls made through play().
    SND_lock();
    EXPECT_EQ(SND_voicealloc(-1, 3, 0, &out), SND_NOVOICE);
    SND_unlock();
    EXPECT_EQ(out, 12345);
    for (int32_t i = 0; i < SND_VOICES; ++i) {
        EXPECT_TRUE(plays(h[static_cast<size_t>(i)])) << i;
        EXPECT_TRUE(MIX_active(i));
        EXPECT_EQ(SND_voices[i].priority, SND_PRIORITYLIMIT + 1);
    }
    // A voice at the limit itself may be taken.
    SND_lock();
    // The limit is inclusive: one above it protected the voice, the limit itself does not.
    SND_voices[6].priority = SND_PRIORITYLIMIT;
    SND_unlock();
    VoiceHandle v = play(0);
    EXPECT_EQ(slotof(v), 6);
    EXPECT_FALSE(plays(h[6]));
}

TEST_F(VoiceTest, StealingTakesTheLowestPriorityThenTheOldest)
{
    ASSERT_EQ(rig_.startResult(), 0);
    for (int32_t i = 0; i < SND_VOICES; ++i)
        play(SND_PRIORITYLIMIT + 1);
    SND_lock();
    // Three voices come below the limit. Slots 7 and 11 tie at 20, and the earlier change time, 3
    // against 5, puts 11 first; slot 4 with 40 is last.
    SND_voices[4].priority = 40;
    SND_voices[7].priority = 20;
    SND_voices[7].changeTime = 5;
    SND_voices[11].priority = 20;
    SND_voices[11].changeTime = 3;
    SND_unlock();
    // Each new voice has priority 200, above the limit, so it is not taken again. After three
    // calls nothing is left and the next one fails.
    for (int32_t expected : {11, 7, 4})
        EXPECT_EQ(slotof(play(200)), expected); // the requester's own priority plays no part
    EXPECT_EQ(play(0), SND_NOVOICE);
    // The mask limits the choice.
    SND_lock();
    SND_voices[1].priority = 90;
    SND_voices[2].priority = 10;
    SND_unlock();
    // Slot 2 has the lower priority, 10 against 90, but the mask of 0x2 allows slot 1 only.
    EXPECT_EQ(slotof(play(0, 0x2)), 1);
}

TEST_F(VoiceTest, AHandleWhoseSerialMovedOnIsRejected)
{
    ASSERT_EQ(rig_.startResult(), 0);
    // The mask keeps both sounds in slot 0, so their handles differ in the serial alone.
    VoiceHandle first = play(0, 1);
    ASSERT_GE(first, 0);
    EXPECT_EQ(SND_voicestop(first), 0);
    VoiceHandle second = play(0, 1);
    ASSERT_GE(second, 0);
    EXPECT_EQ(slotof(second), slotof(first));
    EXPECT_NE(second, first);
    EXPECT_EQ(second % 32, 0);
    // In turn a serial gone by, one not yet given out, a set bit between slot and serial, and two
    // error results used as handles. The first three have slot bits 0, so checking only the slot
    // would hit the voice that plays.
    for (VoiceHandle bad : {first, second + 32, second | 16, -1, -9}) {
        EXPECT_EQ(SND_voicestop(bad), SND_BADHANDLE) << bad;
        EXPECT_EQ(SND_voicevolume(bad, 10), SND_BADHANDLE);
        EXPECT_EQ(SND_voicepan(bad, 10), SND_BADHANDLE);
        EXPECT_EQ(SND_voicebend(bad, 10), SND_BADHANDLE);
        EXPECT_EQ(SND_voiceplace(bad, 0, 0), SND_BADHANDLE);
        EXPECT_EQ(SND_voicerelease(bad), SND_BADHANDLE);
        EXPECT_EQ(SND_voicereverb(bad, 0, 10), SND_BADHANDLE);
        EXPECT_EQ(SND_voicealive(bad), 1);
    }
    EXPECT_TRUE(plays(second));
    // None of the refused volume calls reached the voice in slot 0.
    EXPECT_EQ(SND_voices[0].volume, 127);
}

TEST_F(VoiceTest, TheSerialStartsAgainBeforeItTurnsNegative)
{
    ASSERT_EQ(rig_.startResult(), 0);
    SND_lock();
    // The last multiple of 32 that fits: 0x7FFFFFE0 + 32 is 0x80000000, negative as a 32-bit
    // handle and so taken for an error. The serial goes back to 0 instead, and slot 3 gives the
    // handle 3.
    SND_engine.serial = 0x7FFFFFE0;
    SND_unlock();
    VoiceHandle h = play(0, 1 << 3);
    EXPECT_EQ(h, 3);
}

TEST_F(VoiceTest, AGroupStopsTogetherAndEndsTogether)
{
    ASSERT_EQ(rig_.startResult(), 0);
    auto shortOne = support::sound_sample({}, support::sound_constant(300, 500));
    auto longOne = support::sound_sample({}, support::sound_constant(3000, 500));
    // The last and shortest sound becomes the leader. All three are marked under one lock, so that
    // no tick sees half a group.
    auto group = [&](uint8_t number) {
        std::vector<VoiceHandle> h = {support::sound_play(longOne), support::sound_play(longOne),
                                      support::sound_play(shortOne)};
        SND_lock();
        for (VoiceHandle v : h) {
            SND_voices[slotof(v)].group = number;
            SND_voices[slotof(v)].leader = v == h.back();
        }
        SND_unlock();
        return h;
    };
    // Stopping the leader's handle stops them all.
    std::vector<VoiceHandle> a = group(7);
    EXPECT_EQ(SND_voicestop(a[2]), 0);
    for (VoiceHandle v : a)
        EXPECT_FALSE(plays(v));

    // The leader ends first and waits; when the others end all are free.
    std::vector<VoiceHandle> b = group(8);
    // 1024 frames are past the end of the 300 but not of the 3000.
    HOST_sounddrvpump(1024);
    int32_t leader = slotof(b[2]);
    EXPECT_FALSE(MIX_active(leader));
    // Ended is not free: the leader keeps its slot and its handle stays good, or the slot could be
    // given away while the rest still play.
    EXPECT_EQ(SND_voices[leader].state, SND_VOICEENDED);
    EXPECT_TRUE(plays(b[2])); // the sound as a whole still plays
    // Together 5120 frames, past the end of the long sounds as well.
    HOST_sounddrvpump(4096);
    for (VoiceHandle v : b) {
        EXPECT_FALSE(plays(v));
        EXPECT_EQ(SND_voices[slotof(v)].state, SND_VOICEFREE);
    }
    SND_stopall(); // before the samples go
}

TEST_F(VoiceTest, ReleaseJumpsToTheReleaseSegmentOrStops)
{
    ASSERT_EQ(rig_.startResult(), 0);
    // Attack over 4 ticks to 127, hold, then release over 2 ticks to 0.
    static const uint8_t envelope[24] = {4,   0, 0, 0, 127, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                         127, 0, 0, 0, 2,   0, 0, 0, 0,    0,    0,    0};
    VoiceHandle h = play(0);
    int32_t slot = slotof(h);
    SND_lock();
    SoundVoice& v = SND_voices[slot];
    // The voice keeps a pointer to the table, which is static and so outlives it.
    v.envelope = envelope;
    v.segments = 3;
    v.release = 2;
    v.envLevel = 0;
    // Comes after the fields above, as it starts segment 0 from the envelope and level they hold.
    SND_voicesegment(slot, 0);
    SND_unlock();
    HOST_sounddrvpumpticks(6);
    EXPECT_EQ(v.segment, 1);
    // The level is 16.16 fixed point. Four of the six ticks were the attack, so the voice is now
    // in the hold.
    EXPECT_EQ(v.envLevel >> 16, 127);
    EXPECT_EQ(v.effective, 127);
    EXPECT_EQ(SND_voicerelease(h), 0);
    // The release changes the segment within the call, before any tick.
    EXPECT_EQ(v.segment, 2);
    HOST_sounddrvpumpticks(1);
    // Half of 127 is 63.5, and the shift drops the fraction.
    EXPECT_EQ(v.envLevel >> 16, 63);
    EXPECT_TRUE(plays(h));
    HOST_sounddrvpumpticks(3); // the level reaches 0, the segments run out
    EXPECT_FALSE(plays(h));

    // Without a release segment the voice stops at once.
    VoiceHandle g = play(0);
    EXPECT_EQ(SND_voicerelease(g), 0);
    EXPECT_FALSE(plays(g));
}

// ---- tick functions, the engine lock and the reverb level ---------------------------

std::atomic<int32_t> tickruns{0};
int32_t countingtick(int32_t)
{
    tickruns++;
    return 0;
}
// Something to stand behind countingtick in the table, so that removing the first shows what
// happens to the second.
int32_t othertick(int32_t)
{
    return 0;
}

TEST_F(VoiceTest, TickFunctionsRunOnEveryTickUntilRemoved)
{
    ASSERT_EQ(rig_.startResult(), 0);
    // The engine may have tick functions of its own, so the counts are taken from here.
    const int32_t installed = SND_engine.tickCount;
    SND_addtick(countingtick);
    SND_addtick(othertick);
    SND_addtick(nullptr); // not a routine: ignored
    ASSERT_EQ(SND_engine.tickCount, installed + 2);
    tickruns = 0;
    uint32_t before = SND_engine.tickCounter;
    HOST_sounddrvpumpticks(3);
    EXPECT_GT(tickruns.load(), 0);
    // Compared with the engine's own counter, not with 3, so the test holds whatever number of
    // ticks the pump really gave.
    EXPECT_EQ(static_cast<uint32_t>(tickruns.load()), SND_engine.tickCounter - before);
    SND_removetick(countingtick);
    EXPECT_EQ(SND_engine.tickCount, installed + 1);
    EXPECT_EQ(SND_engine.hooks[installed], othertick) << "the later function moved down";
    int32_t runs = tickruns;
    HOST_sounddrvpumpticks(2);
    EXPECT_EQ(tickruns.load(), runs);
    SND_removetick(othertick);
    EXPECT_EQ(SND_engine.tickCount, installed);
}

TEST_F(VoiceTest, UnlockAllLeavesEveryNestedLevel)
{
    ASSERT_EQ(rig_.startResult(), 0);
    SND_lock();
    SND_lock();
    EXPECT_EQ(SND_engine.nesting, 2);
    SND_unlockall();
    EXPECT_EQ(SND_engine.nesting, 0);
    // The lock belongs to the thread that took it, so only another thread can show that it is
    // free. If a level were left, the join would never return.
    std::thread other([] {
        SND_lock();
        SND_unlock();
    });
    other.join();
}

TEST_F(VoiceTest, ReverbLevelKeepsTheOtherSettings)
{
    ASSERT_EQ(rig_.startResult(), 0);
    ASSERT_EQ(SND_reverbset(0, 100, 10, 5, 6), 0);
    EXPECT_EQ(SND_reverblevel(0, 50), 0);
    // Only the level changes; the type, depth and width from SND_reverbset() stay.
    EXPECT_EQ(SND_reverb.level, 50);
    EXPECT_EQ(SND_reverb.type, 10);
    EXPECT_EQ(SND_reverb.depth, 5);
    EXPECT_EQ(SND_reverb.width, 6);
    // There is no reverb 1, and the refused call leaves the level at 50.
    EXPECT_EQ(SND_reverblevel(1, 20), SND_BADHANDLE);
    EXPECT_EQ(SND_reverb.level, 50);
}

TEST(VoiceNotStarted, EveryOperationSaysTheEngineIsNotStarted)
{
    // Rests on the rigs of earlier tests having stopped the engine when they went.
    ASSERT_FALSE(SND_isstarted());
    EXPECT_EQ(SND_voicestop(0), SND_NOTSTARTED);
    EXPECT_EQ(SND_voicepan(0, 64), SND_NOTSTARTED);
    EXPECT_EQ(SND_voicevolume(0, 64), SND_NOTSTARTED);
    EXPECT_EQ(SND_voicebend(0, 64), SND_NOTSTARTED);
    EXPECT_EQ(SND_voiceplace(0, 0, 0), SND_NOTSTARTED);
    EXPECT_EQ(SND_voicealive(0), SND_NOTSTARTED);
    EXPECT_EQ(SND_voicereverb(0, 0, 0), SND_NOTSTARTED);
    EXPECT_EQ(SND_reverbset(0, 127, 10, 0, 0), SND_NOTSTARTED);
    EXPECT_EQ(SND_reverblevel(0, 64), SND_NOTSTARTED);
    EXPECT_EQ(SND_enginestop(0), SND_NOTSTARTED);
    // From here on the calls answer with a second code, so a caller that checks for SND_NOTSTARTED
    // alone misses these three.
    EXPECT_EQ(SND_voicerelease(0), SND_NOTSTARTED2);
    EXPECT_EQ(SND_setmaster(100), SND_NOTSTARTED2);
    EXPECT_EQ(SND_setformat(0x808, 0), SND_NOTSTARTED2);
}

} // namespace
