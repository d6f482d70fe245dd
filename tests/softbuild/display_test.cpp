// pigskinsw's display on the host's DirectDraw machine: the sizes offered at
// both depths, the mode switch the window procedure runs, the frame pacing
// in 17 ms ticks, a surface lost in mid-frame, and activation reaching the
// sound engine's pause hook.
#include "graphics/display.h"
#include "graphics/dispticks.h"
#include "graphics/palette.h"
#include "graphics/win2d.h"
#include "host/clock.h"
#include "host/ddmachine.h"
#include "host/framesink.h"
#include "host/window.h"
#include "platform/app.h"
#include "platform/app/sw/swmain.h"
#include "raster/setup.h"
#include "softbuild/display.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SoftDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::heap_start(16 << 20);
        PAL_init();
        HOST_ddresetmachine();
        HOST_framereset();
        WIN_objects = {};
        WIN_mode = {};
    }
    void TearDown() override
    {
        winCloseDisplay();
        HOST_ddresetmachine();
        HOST_framereset();
        RAST_target = {};
        AppState = APP_STARTING;
        APP_pausehook = nullptr;
        PAL_shutdown();
        support::heap_stop(true);
    }
    static void machine(std::vector<HostDisplayMode> modes)
    {
        HostDisplayDevice device = HOST_displaydevicedefault();
        device.modes = std::move(modes);
        HOST_ddsetprimary(device);
    }
    // The switch as the window thread runs it on message 0x8201.
    static void switchto(uint32_t width, uint32_t height, uint16_t bits)
    {
        SW_display.width = width;
        SW_display.height = height;
        SW_display.depth = bits;
        SW_display.switched = 0;
        APP_windowproc(nullptr, SW_WM_SETMODE, 0, 0);
        ASSERT_EQ(SW_display.switched.load(), 1u);
    }
};

TEST_F(SoftDisplayTest, OnlySizesOfferedAtBothDepthsAreListed)
{
    machine({{640, 480, 8}, {640, 480, 16}, {800, 600, 8}, {1024, 768, 16}});
    ASSERT_EQ(winOpenDisplay(), 1u);
    EXPECT_TRUE(SW_modeavailable(640, 480, 8));
    EXPECT_FALSE(SW_modeavailable(640, 480, 16)); // the list holds each size once, at 8
    EXPECT_FALSE(SW_modeavailable(800, 600, 8));
    EXPECT_FALSE(SW_modeavailable(1024, 768, 8));
}

TEST_F(SoftDisplayTest, TheWindowProcedureSwitchesAndASwitchToTheSameModeRecreatesTheSurfaces)
{
    machine({{640, 480, 8}, {640, 480, 16}, {800, 600, 8}, {800, 600, 16}});
    ASSERT_EQ(winOpenDisplay(), 1u);
    switchto(640, 480, 16);
    EXPECT_EQ(WIN_mode.width, 640u);
    EXPECT_EQ(WIN_mode.depth, 16u);
    HostDDSurface* primary = WIN_objects.primary3;
    HOST_ddinjectlost();
    EXPECT_EQ(HOST_surfaceislost(primary), HOST_DDERR_SURFACELOST);
    switchto(640, 480, 16);
    ASSERT_NE(WIN_objects.primary3, nullptr);
    EXPECT_EQ(HOST_surfaceislost(WIN_objects.primary3), HOST_DD_OK);
    switchto(800, 600, 8);
    EXPECT_EQ(WIN_mode.width, 800u);
    EXPECT_EQ(WIN_mode.depth, 8u);
}

TEST_F(SoftDisplayTest, ASurfaceLostInMidFrameIsRestoredAndTheFrameShown)
{
    machine({{640, 480, 8}, {640, 480, 16}});
    ASSERT_EQ(winOpenDisplay(), 1u);
    switchto(640, 480, 16);
    AppState = APP_RUNNING;
    ASSERT_EQ(SW_locksurface(), 1u);
    ASSERT_NE(RAST_target.pixels, nullptr);
    RAST_target.pixels[0] = 0x1F;
    EXPECT_EQ(winUnlock(), 1u);
    HOST_ddinjectlost();
    EXPECT_EQ(SW_present(), HOST_DD_OK);
    EXPECT_EQ(HOST_surfaceislost(WIN_objects.primary3), HOST_DD_OK);
    EXPECT_EQ(SW_locksurface(), 1u);
    EXPECT_EQ(winUnlock(), 1u);
}

TEST_F(SoftDisplayTest, FiveMillisecondStepsGiveFiftyEightTicksInASecond)
{
    HOST_clocksetvirtual(true, 1000);
    DISP_settings.lasttick = HOST_tickcount();
    DISP_settings.remainder = 0;
    uint32_t start = DISP_gameticks;
    for (int step = 0; step < 200; step++) {
        HOST_clockadvance(5);
        DISP_advance(DISP_TICKMS, false);
    }
    EXPECT_EQ(DISP_gameticks - start, 58u);
    EXPECT_EQ(DISP_settings.remainder, 14u);
}

std::vector<int32_t> paused;

TEST_F(SoftDisplayTest, ActivationCallsThePauseHookWithZeroThenOne)
{
    paused.clear();
    APP_pausehook = [](int32_t resumed) { paused.push_back(resumed); };
    APP_windowproc(nullptr, HOST_WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(AppState, APP_INACTIVE);
    APP_windowproc(nullptr, HOST_WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(paused, (std::vector<int32_t>{0, 1}));
}

} // namespace
