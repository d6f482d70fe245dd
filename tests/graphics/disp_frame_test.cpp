// Frame pacing under the virtual clock: 17 ms game ticks with the remainder
// carried, the wait for a tick, the clock's wrap, the fixed-step mode and the
// frame limit of a run, and its end when the run goes on past it.
#include "graphics/dispticks.h"
#include "host/log.h"
#include "host/settings.h"
#include "platform/app.h"
#include "render_fixture.h"

#include <string>

namespace {

using namespace support;

class DispFrameTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        saved = DISP_settings;
        DISP_gameticks = 0;
        DISP_settings.lasttick = HOST_tickcount();
        DISP_settings.remainder = 0;
    }

    void TearDown() override
    {
        DISP_settings = saved;
        RenderTest::TearDown();
    }

    // One frame after ms of work: the ticks it advanced and the time it waited.
    struct Frame {
        uint32_t ticks;
        uint32_t waited;
    };
    Frame frame(uint32_t ms)
    {
        HOST_clockadvance(ms);
        uint32_t ticks = DISP_gameticks, now = HOST_tickcount();
        DISP_waitframe();
        return {DISP_gameticks - ticks, HOST_tickcount() - now};
    }

    DisplaySettings saved;
};

// Every frame pumps the speech and then the music, every tick the speech; with
// no sound in the program the hooks are unset and the frames run alike.
TEST_F(DispFrameTest, TheFrameAndTheTickPumpSpeechAndMusicThroughTheirHooks)
{
    static std::string pumped;
    pumped.clear();
    const DisplayHooks hooks = DISP_hooks;
    DISP_hooks = {};
    DISP_hooks.speech = [] { pumped += 's'; };
    DISP_hooks.music = [] { pumped += 'm'; };
    frame(20);
    DISP_tick();
    EXPECT_EQ(pumped, "sms");

    DISP_hooks = {};
    EXPECT_EQ(frame(20).ticks, 1u);
    DISP_tick();
    EXPECT_EQ(pumped, "sms");
    DISP_hooks = hooks;
}

TEST_F(DispFrameTest, TicksAreSeventeenMillisecondsWithTheRemainderCarried)
{
    struct Step {
        uint32_t ms, ticks, waited, remainder;
    };
    const Step steps[] = {
        {100, 5, 0, 15}, // 5 x 17 + 15
        {10, 1, 0, 8},   // 15 + 10 = 25: one more tick, 8 carried
        {5, 1, 4, 0},    // 8 + 5 = 13: waits 4 ms for the tick
        {5, 1, 12, 0},   // nothing carried: waits until 17 ms have gathered
        {17, 1, 0, 0},   {0, 1, 17, 0}, {340, 20, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.ms);
        Frame f = frame(s.ms);
        EXPECT_EQ(f.ticks, s.ticks);
        EXPECT_EQ(f.waited, s.waited);
        EXPECT_EQ(DISP_settings.remainder, s.remainder);
    }
    // Over the whole run the counter is the elapsed time / 17.
    EXPECT_EQ(DISP_gameticks, (100 + 10 + 9 + 17 + 17 + 17 + 340) / 17u);
}

TEST_F(DispFrameTest, TheClocksWrapGivesTheRightElapsedTime)
{
    HOST_clocksetvirtual(true, 0xFFFFFFF0u);
    DISP_settings.lasttick = HOST_tickcount();
    Frame f = frame(40); // 16 ms before the wrap, 24 after
    EXPECT_EQ(HOST_tickcount(), 24u);
    EXPECT_EQ(f.ticks, 2u);
    EXPECT_EQ(DISP_settings.remainder, 6u);
}

TEST_F(DispFrameTest, EveryFrameIsPresentedAndStatesReachTheBackEnd)
{
    ready();
    for (int i = 0; i < 3; i++) {
        triangle(vertex(1, 1), vertex(5, 1), vertex(1, 5));
        frame(20);
    }
    EXPECT_EQ(recording.presents, 3u);
    EXPECT_EQ(recording.draws.size(), 3u);
    EXPECT_EQ(DISP_settings.present, 1u);
}

TEST_F(DispFrameTest, FixedStepModeAddsThreeTicksAndShowsEveryTwentiethFrame)
{
    ready();
    DISP_settings.fixedmode = 1;
    DISP_settings.fixedcount = 0;
    uint32_t cull = 0;
    for (int i = 1; i <= 40; i++) {
        RENDER_setstate(RS_CULL, ++cull % 3);
        triangle(vertex(1, 1), vertex(5, 1), vertex(1, 5));
        recording.states.clear();
        Frame f = frame(0);
        SCOPED_TRACE(i);
        EXPECT_EQ(f.ticks, 3u);
        EXPECT_EQ(f.waited, 0u) << "no waiting";
        // Frames not shown still bring the back end's states up to date.
        EXPECT_EQ(recording.states, (std::vector<RecordedState>{{RS_CULL, cull % 3}}));
    }
    // The first frame was to be shown already; then each 20th.
    EXPECT_EQ(recording.presents, 2u);
    EXPECT_EQ(recording.draws.size(), 2u);
    EXPECT_EQ(DISP_gameticks, 120u);
}

TEST_F(DispFrameTest, ARunOfSetFramesEndsAsAConfirmedQuit)
{
    HostSettings before = HOST_settings();
    HostSettings limited = before;
    limited.frames = 3;
    limited.virtual_clock = true;
    HOST_setsettings(limited);
    AppState = APP_RUNNING;
    DISP_settings.shown = 0;
    frame(20);
    frame(20);
    EXPECT_EQ(AppState, APP_RUNNING);
    frame(20);
    EXPECT_EQ(AppState, APP_QUIT);
    HOST_setsettings(before);
    HOST_clocksetvirtual(true, 1000);
    AppState = APP_STARTING;
}

// A loop that never looks at the quit (a prompt waiting for its key, say)
// would keep such a run going for ever: it is ended, naming the screen.
TEST_F(DispFrameTest, ARunOfSetFramesThatGoesOnPastThemIsEndedNamingItsScreen)
{
    EXPECT_EXIT(
        {
            HostSettings limited = HOST_settings();
            limited.frames = 3;
            limited.virtual_clock = true;
            HOST_setsettings(limited);
            HOST_setplace("PLAYEDITmenu");
            DISP_settings.shown = 0;
            for (uint32_t n = 0; n < 3 + DISP_STALLFRAMES; n++)
                frame(20);
        },
        ::testing::ExitedWithCode(3),
        "PIGSKIN_FRAMES: the run went on 1800 frames past its last without ending \\(on SCREEN PLAYEDITmenu\\)");
}

TEST_F(DispFrameTest, ATickFromTheTimerCountsOne)
{
    DISP_tick();
    EXPECT_EQ(DISP_gameticks, 1u);
}

TEST_F(DispFrameTest, TheSixteenMillisecondVariantDoesNotWait)
{
    Frame f = frame(5);
    ASSERT_EQ(f.ticks, 1u); // the 17 ms pacing waited
    uint32_t now = HOST_tickcount();
    DISP_settings.remainder = 0;
    HOST_clockadvance(40);
    uint32_t ticks = DISP_gameticks;
    DISP_waitframe16();
    EXPECT_EQ(DISP_gameticks - ticks, 2u);
    EXPECT_EQ(DISP_settings.remainder, 8u);
    HOST_clockadvance(10);
    DISP_waitframe16();
    EXPECT_EQ(DISP_gameticks - ticks, 3u);
    EXPECT_EQ(DISP_settings.remainder, 0u) << "the carried remainder is dropped";
    DISP_waitframe16();
    EXPECT_EQ(DISP_gameticks - ticks, 3u) << "no time, no tick, no wait";
    EXPECT_EQ(HOST_tickcount(), now + 50);
}

} // namespace
