// The sound-driver binding: the output format word, the library's version
// check, the start and stop handshake through the window thread, the pause
// hook, and the driver's callbacks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/log.h"
#include "host/module.h"
#include "platform/app.h"
#include "raster/cpuclass.h"
#include "sound/driver.h"
#include "sound/mixer.h"
#include "support/sound_rig.h"
#include "support/support.h"
#include "support/wav_reader.h"

namespace {

using support::SoundRig;
using support::SoundWindow;

class SoundDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HOST_sounddrvregister();
        HOST_sounddrvsetpacing(HOST_SNDDRV_MANUAL);
        HOST_sounddrvsetcaps(HOST_SNDDRV_CAPS);
        SND_driverunload();
    }
    void TearDown() override
    {
        HOST_sounddrvsetcaps(HOST_SNDDRV_CAPS);
        HOST_sounddrvregister();
        SND_driverunload();
    }
};

TEST_F(SoundDriverTest, ResolveFormatTakesWhatRequestAndDriverShare)
{
    struct Case {
        int32_t caps, request;
        uint32_t word;
    };
    const Case cases[] = {
        {HOST_SNDDRV_CAPS, -1, 0x808},      // the caps stand for the request: 16-bit stereo, 22050 first
        {HOST_SNDDRV_CAPS, 0x2008, 0x2008}, // 44100 alone
        {HOST_SNDDRV_CAPS, 0x1404, 0x1004}, // 32000 before 16000
        {HOST_SNDDRV_CAPS, 0x2602, 0x402},  // 16000 before 44100 and 11025
        {HOST_SNDDRV_CAPS, 0x3E06, 0x802},  // 8-bit stereo before 16-bit mono; 22050 before all
        {HOST_SNDDRV_CAPS, 0x0201, 0x201},  // 8-bit mono last
        {0x2203, -1, 0x2002},               // no 16-bit: 8-bit stereo at 44100
        {0x23E0F, 0x20808, 0x20808},        // driver 3D when asked for and offered
        {0x23E0F, -1, 0x808},               // ... and only when asked for
        {HOST_SNDDRV_CAPS, 0x20808, 0x808}, // ... and only when offered
        {HOST_SNDDRV_CAPS, 0x0008, 0},      // no rate asked for
        {0x200F, 0x0808, 0},                // no shared rate
        {0x3E01, 0x0808, 0},                // no shared format
        {0, -1, 0},                         // no device
        {-4, 0x808, 0},                     // a failing caps query
    };
    for (const Case& c : cases) {
        HOST_sounddrvsetcaps(c.caps);
        EXPECT_EQ(SND_resolveformat(c.request, 0), c.word) << std::hex << c.caps << " " << c.request;
    }
}

TEST_F(SoundDriverTest, CapsGainSoftwarePlacement)
{
    EXPECT_EQ(SND_drivercaps(), HOST_SNDDRV_CAPS + 0x10000);
    HOST_sounddrvsetcaps(0);
    EXPECT_EQ(SND_drivercaps(), 0);
}

// A stand-in library that records what the binding does with it.
std::atomic<int32_t> g_fakeVersion{0x110000};
std::atomic<int> g_setfunctionsCalls{0};
std::atomic<int> g_capsCalls{0};

int32_t fakeversion()
{
    return g_fakeVersion;
}

void fakesetfunctions(HostSndMix, HostSndVoiceEnded, void*, void*, HostSndTick, HostSndText, HostSndDirection,
                      HostSndDecode)
{
    g_setfunctionsCalls++;
}

int32_t fakecaps(void*)
{
    g_capsCalls++;
    return HOST_SNDDRV_CAPS;
}

TEST_F(SoundDriverTest, OnlyVersion0x120000IsBound)
{
    const HostModuleExport full[] = {{"_iSNDdllversion@0", reinterpret_cast<void*>(fakeversion)},
                                     {"_iSNDdirectsetfunctions@32", reinterpret_cast<void*>(fakesetfunctions)},
                                     {"_iSNDdirectcaps@4", reinterpret_cast<void*>(fakecaps)},
                                     {nullptr, nullptr}};
    const HostModuleExport noversion[] = {{"_iSNDdirectsetfunctions@32", reinterpret_cast<void*>(fakesetfunctions)},
                                          {nullptr, nullptr}};
    const HostModuleExport nosetfunctions[] = {{"_iSNDdllversion@0", reinterpret_cast<void*>(fakeversion)},
                                               {nullptr, nullptr}};
    struct Case {
        const HostModuleExport* exports;
        int32_t version;
        int32_t result;
        int setfunctions;
    };
    const Case cases[] = {
        {full, 0x110000, SND_BADVERSION, 0},
        {full, 0x120001, SND_BADVERSION, 0},
        {noversion, 0x120000, SND_FAILED, 0},
        {nosetfunctions, 0x120000, SND_FAILED, 0},
        {full, 0x120000, 0, 1},
    };
    for (const Case& c : cases) {
        SND_driverunload();
        HOST_registermodule("hvxsnd", c.exports);
        g_fakeVersion = c.version;
        g_setfunctionsCalls = 0;
        g_capsCalls = 0;
        EXPECT_EQ(SND_driverload(), c.result) << std::hex << c.version;
        EXPECT_EQ(g_setfunctionsCalls, c.setfunctions);
        if (c.result < 0) {
            // Nothing further was looked up, and nothing is bound.
            EXPECT_EQ(SND_driver.module, nullptr);
            EXPECT_EQ(SND_driver.caps, nullptr);
            EXPECT_EQ(SND_drivercaps(), c.result);
            EXPECT_EQ(g_capsCalls, 0);
        } else {
            EXPECT_EQ(SND_driver.caps, fakecaps);
            EXPECT_EQ(SND_driver.start, nullptr); // an entry the library lacks stays empty
        }
    }
}

TEST_F(SoundDriverTest, StartAndStopRunOnTheWindowThread)
{
    HostSoundDrvInfo before = HOST_sounddrvinfo();
    uint32_t windowThread;
    {
        SoundRig rig(0x2008);
        windowThread = rig.window().threadId();
        ASSERT_EQ(rig.startResult(), 0);
        EXPECT_TRUE(SND_isstarted());
        HostSoundDrvInfo on = HOST_sounddrvinfo();
        EXPECT_TRUE(on.started);
        EXPECT_EQ(on.starts, before.starts + 1);
        EXPECT_EQ(on.startThread, windowThread);
        EXPECT_NE(on.startThread, HOST_currentthreadid());
        EXPECT_EQ(on.format, 0x2008u);
        EXPECT_EQ(on.rate, 44100);
        EXPECT_EQ(SND_output.rate, 44100);
        EXPECT_EQ(APP_pausehook.load(), SND_pausehook);
        EXPECT_EQ(SND_output.serveRegistered, 1);
        // Started once: a second start does nothing.
        EXPECT_EQ(SND_enginestart(0x808, 0), 0);
        EXPECT_EQ(HOST_sounddrvinfo().starts, on.starts);
        EXPECT_EQ(rig.stop(), 0);
    }
    HostSoundDrvInfo off = HOST_sounddrvinfo();
    EXPECT_FALSE(off.started);
    EXPECT_EQ(off.stopThread, windowThread);
    EXPECT_FALSE(SND_isstarted());
    EXPECT_EQ(APP_pausehook.load(), nullptr);
    EXPECT_EQ(SND_output.serveRegistered, 0);
    EXPECT_EQ(SND_driver.module, nullptr); // the library is let go
    EXPECT_EQ(SND_enginestop(0), SND_NOTSTARTED);
}

TEST_F(SoundDriverTest, AFailedPostStopsOnTheGameThreadWithoutWaiting)
{
    SoundRig rig(0x808);
    ASSERT_EQ(rig.startResult(), 0);
    HostWindow* window = APP_window.load();
    APP_window = nullptr; // the post fails
    EXPECT_EQ(SND_enginestop(0), 0);
    APP_window = window;
    HostSoundDrvInfo info = HOST_sounddrvinfo();
    EXPECT_FALSE(info.started);
    EXPECT_EQ(info.stopThread, HOST_currentthreadid());
    EXPECT_EQ(APP_pausehook.load(), nullptr);
    EXPECT_EQ(SND_output.serveRegistered, 0);
    EXPECT_FALSE(SND_isstarted());
}

TEST_F(SoundDriverTest, AStartWithoutAWindowFailsAtOnce)
{
    ASSERT_EQ(APP_window.load(), nullptr);
    EXPECT_EQ(SND_enginestart(0x808, 0), SND_FAILED);
    EXPECT_FALSE(SND_isstarted());
    EXPECT_FALSE(HOST_sounddrvinfo().started);
}

TEST_F(SoundDriverTest, FailedStartsLeaveTheEngineStopped)
{
    SoundWindow window;
    struct Case {
        int32_t caps;
        int32_t request;
        int32_t result;
    };
    const Case cases[] = {
        {0x200F, 0x808, SND_BADHANDLE}, // no shared rate: no output is started at all
        {HOST_SNDDRV_CAPS, 0x0008, SND_BADHANDLE},
    };
    for (const Case& c : cases) {
        HOST_sounddrvsetcaps(c.caps);
        uint32_t starts = HOST_sounddrvinfo().starts;
        EXPECT_EQ(SND_enginestart(c.request, 0), c.result);
        EXPECT_FALSE(SND_isstarted());
        EXPECT_EQ(HOST_sounddrvinfo().starts, starts);
    }
    // The window thread's start: a caps answer of 0 or below is the start
    // result (0 itself would read as success, so it becomes -1), and a word
    // without a rate gives -8.
    struct Direct {
        int32_t caps;
        uint32_t word;
        int32_t result;
    };
    const Direct direct[] = {{-5, 0x808, -5}, {0, 0x808, SND_FAILED}, {HOST_SNDDRV_CAPS, 0x0008, SND_BADHANDLE}};
    for (const Direct& d : direct) {
        HOST_sounddrvsetcaps(d.caps);
        EXPECT_EQ(SND_outputstart(d.word), d.result);
        EXPECT_FALSE(HOST_sounddrvinfo().started);
        EXPECT_EQ(APP_pausehook.load(), nullptr);
        SND_outputstop();
    }
}

// Every start and stop of the output is one report line, and a start that
// fails says why, whichever step refused it.
TEST_F(SoundDriverTest, StartsStopsAndFailuresAreReported)
{
    HOST_logcapture(true);
    {
        SoundRig rig(0x808, "null");
        ASSERT_EQ(rig.startResult(), 0);
        uint32_t from = HOST_tickcount();
        EXPECT_EQ(HOST_sounddrvpump(2205), 2205u);
        rig.stop();
        char stop[96];
        std::snprintf(stop, sizeof stop, "SOUND 22050 Hz 2 null stopped: 2205 frames from %u ms to %u ms\n", from,
                      HOST_tickcount());
        EXPECT_EQ(HOST_logtaken(), (std::vector<std::string>{"SOUND 22050 Hz 2 null\n", stop}));
    }

    SoundWindow window;
    struct Case {
        int32_t caps;
        int32_t request;
        const char* line;
    };
    const Case cases[] = {
        {0x200F, 0x808, "SOUND start failed: the driver offers no format and rate of 0x808\n"},
        {0, 0x808, "SOUND start failed: the driver reports no sound device (0)\n"},
    };
    for (const Case& c : cases) {
        HOST_sounddrvsetcaps(c.caps);
        EXPECT_LT(SND_enginestart(c.request, 0), 0);
        EXPECT_EQ(HOST_logtaken(), std::vector<std::string>{c.line});
    }
    struct Direct {
        int32_t caps;
        uint32_t word;
        const char* line;
    };
    const Direct direct[] = {
        {-5, 0x808, "SOUND start failed: the driver reports no sound device (-5)\n"},
        {HOST_SNDDRV_CAPS, 0x0008, "SOUND start failed: no output rate in the format word 0x8\n"},
    };
    for (const Direct& d : direct) {
        HOST_sounddrvsetcaps(d.caps);
        EXPECT_LT(SND_outputstart(d.word), 0);
        SND_outputstop();
        EXPECT_EQ(HOST_logtaken(), std::vector<std::string>{d.line});
    }
    HOST_logcapture(false);
}

TEST_F(SoundDriverTest, ThePauseHookStopsAndRestartsTheDriver)
{
    SoundRig rig(0x808);
    ASSERT_EQ(rig.startResult(), 0);
    AppPauseRoutine hook = APP_pausehook.load();
    ASSERT_NE(hook, nullptr);
    hook(0);
    EXPECT_FALSE(HOST_sounddrvinfo().started);
    EXPECT_EQ(HOST_sounddrvpump(256), 0u);
    hook(1);
    HostSoundDrvInfo info = HOST_sounddrvinfo();
    EXPECT_TRUE(info.started);
    EXPECT_EQ(info.format, 0x808u);
    EXPECT_EQ(info.startThread, HOST_currentthreadid());
    EXPECT_EQ(HOST_sounddrvpump(256), 256u);
}

// Under the virtual clock the serve call makes what the host clock says is
// due; a seeded game that steps its own time has each step made at once, the
// clock's time meanwhile made by nobody, and the clock's pacing back from
// its present when the game goes by the clock again.
TEST_F(SoundDriverTest, AGameThatStepsItsOwnTimeIsHeardForThatTime)
{
    auto frames = [] { return HOST_sounddrvinfo().frames; };
    {
        HOST_logcapture(true);
        SoundRig rig(0x808, "null", HOST_SNDDRV_SERVE);
        ASSERT_EQ(rig.startResult(), 0);
        uint32_t from = HOST_tickcount();
        HOST_clockadvance(100);
        SND_serve(0);
        EXPECT_EQ(frames(), 2205u);
        uint32_t ticks = SND_engine.tickCounter;
        // A hundred frames of 3 game ticks (51 ms): 5.1 s, whatever the clock did.
        for (int i = 0; i < 100; ++i) {
            SND_gametime(51);
            HOST_clockadvance(7);
            SND_serve(0);
        }
        EXPECT_EQ(frames(), 2205u + 112455u); // 1124.55 frames a step, no rounding added up
        EXPECT_EQ(SND_engine.tickCounter - ticks, 510u) << "the engine ticks by the game's time";
        SND_gametime(0);
        SND_serve(0);
        EXPECT_EQ(frames(), 2205u + 112455u) << "the clock's 700 ms during the game are not made up";
        HOST_clockadvance(100);
        SND_serve(0);
        EXPECT_EQ(frames(), 2205u + 112455u + 2205u);
        EXPECT_EQ(HOST_sounddrvinfo().gameFrames, 112455u);
        HOST_logtaken();
        rig.stop();
        char stop[160];
        std::snprintf(
            stop, sizeof stop,
            "SOUND 22050 Hz 2 null stopped: 116865 frames from %u ms to %u ms, 112455 of them by a game's own "
            "time\n",
            from, HOST_tickcount());
        EXPECT_EQ(HOST_logtaken(), std::vector<std::string>{stop});
        HOST_logcapture(false);
    }
    // Other pacings take no game time.
    SoundRig manual(0x808);
    ASSERT_EQ(manual.startResult(), 0);
    SND_gametime(51);
    EXPECT_EQ(frames(), 0u);
    SND_gametime(0);
}

// A jump of the clock beyond a second of catch-up leaves the rest unmade: the
// recording and the stop line's count hold only what was written, a line
// says where the time was skipped, and the stop line names it.
TEST_F(SoundDriverTest, AClockJumpSkipsTimeAndCountsOnlyWhatWasWritten)
{
    std::filesystem::path dir = support::make_temp_dir("sound_clockjump");
    std::filesystem::path path = dir / "out.wav";
    HOST_logcapture(true);
    {
        SoundRig rig(0x808, ("wav:" + path.string()).c_str(), HOST_SNDDRV_SERVE);
        ASSERT_EQ(rig.startResult(), 0);
        uint32_t from = HOST_tickcount();
        HOST_clockadvance(3000);
        SND_serve(0);
        HostSoundDrvInfo info = HOST_sounddrvinfo();
        EXPECT_EQ(info.frames, 22050u);
        EXPECT_EQ(info.skipped, 44100u);
        char skip[64];
        std::snprintf(skip, sizeof skip, "SOUND skipped 44100 frames at %u ms\n", HOST_tickcount());
        const std::vector<std::string> said = HOST_logtaken();
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back(), skip) << "the skip is told where it happens";
        HOST_clockadvance(50);
        SND_serve(0);
        EXPECT_EQ(HOST_sounddrvinfo().frames, 22050u + 1102u);
        HOST_logtaken();
        rig.stop();
        char stop[160];
        std::snprintf(stop, sizeof stop,
                      "SOUND 22050 Hz 2 wav stopped: 23152 frames from %u ms to %u ms, 44100 frames of time skipped\n",
                      from, HOST_tickcount());
        EXPECT_EQ(HOST_logtaken(), std::vector<std::string>{stop});
    }
    HOST_logcapture(false);
    support::WavData wav = support::wav_read(path);
    ASSERT_TRUE(wav.valid);
    EXPECT_EQ(wav.samples.size(), 2u * 23152u);
    std::filesystem::remove_all(dir);
}

TEST_F(SoundDriverTest, AFormatChangeRestartsAtTheNewRate)
{
    EXPECT_EQ(SND_setformat(0x2008, 0), SND_NOTSTARTED2);
    SoundRig rig(0x808);
    ASSERT_EQ(rig.startResult(), 0);
    EXPECT_EQ(SND_setformat(0x2004, 0), 0);
    HostSoundDrvInfo info = HOST_sounddrvinfo();
    EXPECT_EQ(info.rate, 44100);
    EXPECT_EQ(info.frameBytes, 2);
    EXPECT_EQ(SND_output.rate, 44100);
    EXPECT_EQ(MIX_tables.outputBytes, 512);
    EXPECT_EQ(SND_setformat(0x0004, 0), SND_BADHANDLE);
}

TEST_F(SoundDriverTest, TheDriverTicksTheEngineAtItsRate)
{
    SoundRig rig(0x2008);
    ASSERT_EQ(rig.startResult(), 0);
    uint32_t ticks = SND_engine.tickCounter;
    // One second of output is SND_TICKRATE ticks, whatever the rate.
    EXPECT_EQ(HOST_sounddrvpump(44100), 44100u);
    EXPECT_EQ(SND_engine.tickCounter - ticks, static_cast<uint32_t>(SND_TICKRATE));
    HOST_sounddrvpumpticks(3);
    EXPECT_EQ(SND_engine.tickCounter - ticks, static_cast<uint32_t>(SND_TICKRATE + 3));
    EXPECT_EQ(HOST_sounddrvinfo().frames, 44100u + 3 * 441);
}

TEST_F(SoundDriverTest, TheProbeFindsTheDeviceAndStartsTheEngineOnceWithMmx)
{
    SoundWindow window;
    uint32_t starts = HOST_sounddrvinfo().starts;
    EXPECT_EQ(SND_probe(), HOST_SNDDRV_CAPS + 0x10000);
    EXPECT_EQ(SND_state.devicePresent, 1);
    EXPECT_EQ(SND_state.placement, 0x10000u);
    EXPECT_EQ(SND_state.formatBits, 8u);
    uint32_t rate = RAST_soundclass == 4 ? 0x2000u : RAST_soundclass == 2 || RAST_mmx ? 0x800u : 0x200u;
    EXPECT_EQ(SND_state.defaultRate, rate);
    EXPECT_EQ(HOST_sounddrvinfo().starts, starts + (RAST_mmx ? 1 : 0));
    EXPECT_FALSE(SND_isstarted());
    EXPECT_FALSE(HOST_sounddrvinfo().started);
}

TEST(SoundDriverCallbacks, DirectionVectors)
{
    struct Case {
        int32_t azimuth, elevation;
        float x, y, z;
    };
    // Elevation 65536 is level (e = 0); azimuth a quarter turn is +x.
    const Case cases[] = {{0, 65536, 0, 0, 65535}, {0x4000, 65536, 65534, 0, 0}, {0, 65536 - 16384, 0, -65535, 0}};
    for (const Case& c : cases) {
        float out[3];
        SND_direction(c.azimuth, c.elevation, out);
        EXPECT_NEAR(out[0], c.x, 1) << c.azimuth << " " << c.elevation;
        EXPECT_NEAR(out[1], c.y, 1);
        EXPECT_NEAR(out[2], c.z, 1);
    }
}

TEST(SoundDriverCallbacks, DecodeWidensAndConvertsTheAskedFrames)
{
    const int16_t mono[4] = {100, -200, 300, -32768};
    uint8_t bytes[8];
    for (int i = 0; i < 4; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(mono[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(mono[i] >> 8);
    }
    int16_t out[8] = {};
    EXPECT_EQ(SND_decode(bytes, 0, 1, 0, 0, 4, out, 0, 0), 0);
    const int16_t all[8] = {100, 100, -200, -200, 300, 300, -32768, -32768};
    EXPECT_TRUE(std::equal(out, out + 8, all));
    int16_t part[8] = {};
    EXPECT_EQ(SND_decode(bytes, 0, 1, 1, 2, 4, part, 0, 0), 0);
    const int16_t middle[8] = {-200, -200, 300, 300, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(part, part + 8, middle));
    const uint8_t eight[2] = {0x40, 0xC0};
    int16_t out8[4] = {};
    EXPECT_EQ(SND_decode(eight, 2, 2, 0, 0, 1, out8, 0, 0), 0);
    EXPECT_EQ(out8[0], 0x4000);
    EXPECT_EQ(out8[1], -0x4000);
    int16_t untouched[2] = {7, 7};
    EXPECT_EQ(SND_decode(bytes, 0, 1, 0, 0, 1, untouched, 1, 0), 0); // the flag keeps the destination
    EXPECT_EQ(untouched[0], 7);
    EXPECT_EQ(SND_decode(bytes, 5, 1, 0, 0, 1, out, 0, 0), SND_BADKIND);
    EXPECT_EQ(SND_decode(nullptr, 0, 1, 0, 0, 1, out, 0, 0), SND_BADHANDLE);
}

} // namespace
