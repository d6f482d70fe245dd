// pigskinsw's display on the host's DirectDraw machine: the sizes offered at
// both depths and the list's bound, the mode switch the window procedure runs
// and the span set-up it brings at 8 bits, the frame pacing in 17 ms ticks, a
// surface lost in mid-frame, the frame buffer copied to a video-memory back
// buffer before the flip, the game palette shown on the 8-bit display, the
// ground fill, and activation reaching the sound engine's pause hook.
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
#include "raster/spans.h"
#include "scene/view.h"
#include "softbuild/display.h"
#include "softbuild/field.h"
#include "softbuild/palette.h"
#include "softbuild/texstore.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Drives the display code against a simulated DirectDraw machine and reads back the frames it
// shows. Most tests install a mode list with machine(), open the display, and then switch modes,
// either by calling the window procedure on the test's own thread or through SW_setmode with a
// WindowThread serving it. A frame test locks the surface, writes through RAST_target, unlocks,
// presents and examines the last frame the host received. The tick and activation tests need no
// open display. Machine, display objects and application state are global, so the fixture resets
// them around each test.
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
        // The display is closed while the machine its surfaces came from still exists. This also
        // runs after tests that never opened one, so closing must cope with cleared objects.
        winCloseDisplay();
        HOST_ddresetmachine();
        HOST_framereset();
        RAST_target = {};
        AppState = APP_STARTING;
        APP_pausehook = nullptr;
        PAL_shutdown();
        support::heap_stop(true);
    }
    // Replaces the mode list alone and keeps the rest of the default device. It has to run before
    // winOpenDisplay, which reads the modes.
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
        // Cleared first so that the check below sees a 1 set by this switch and not one left by an
        // earlier switch.
        SW_display.switched = 0;
        APP_windowproc(nullptr, SW_WM_SETMODE, 0, 0);
        ASSERT_EQ(SW_display.switched.load(), 1u);
    }
    // The program's window on a thread of its own, pumping its messages, so
    // that the game thread's switches are served as in the program.
    struct WindowThread {
        // Both flags cross threads: the constructor waits for the window pointer the new thread
        // stores, and the destructor sets stop for its loop to read.
        std::atomic<bool> stop{false};
        std::atomic<HostWindow*> window{nullptr};
        std::thread thread;
        WindowThread()
        {
            // The window is created, pumped and destroyed on this one thread, so its messages are
            // handled where it was made.
            thread = std::thread([this] {
                window = HOST_windowcreate("test", "test", 640, 480, APP_windowproc);
                while (!stop) {
                    HostMsg msg;
                    if (HOST_peekmessage(&msg))
                        HOST_dispatchmessage(&msg);
                    else
                        HOST_waitmessage(1);
                }
                HOST_windowdestroy(window);
            });
            // Waits until the window exists, so that a test can call SW_setmode as soon as the
            // constructor returns.
            while (!window)
                std::this_thread::yield();
            APP_window = window.load();
        }
        ~WindowThread()
        {
            // The global pointer is withdrawn before the thread is told to stop, because the
            // thread destroys the window on its way out. The join is required: destroying a
            // joinable std::thread ends the program.
            APP_window = nullptr;
            stop = true;
            thread.join();
        }
    };
};

TEST_F(SoftDisplayTest, OnlySizesOfferedAtBothDepthsAreListed)
{
    // 640 x 480 alone has both depths; 800 x 600 lacks 16 bits and 1024 x 768 lacks 8.
    machine({{640, 480, 8}, {640, 480, 16}, {800, 600, 8}, {1024, 768, 16}});
    ASSERT_EQ(winOpenDisplay(), 1u);
    EXPECT_TRUE(SW_modeavailable(640, 480, 8));
    EXPECT_FALSE(SW_modeavailable(640, 480, 16)); // the list holds each size once, at 8
    EXPECT_FALSE(SW_modeavailable(800, 600, 8));
    EXPECT_FALSE(SW_modeavailable(1024, 768, 8));
}

TEST_F(SoftDisplayTest, TheModeListStopsAtFortySevenModes)
{
    std::vector<HostDisplayMode> modes;
    // Offers 120 modes with the two depths of a size side by side, so a cut after an odd number of
    // modes separates one pair.
    for (uint32_t i = 0; i < 60; i++) {
        modes.push_back({640 + 16 * i, 480, 8});
        modes.push_back({640 + 16 * i, 480, 16});
    }
    machine(modes);
    ASSERT_EQ(winOpenDisplay(), 1u);
    // 47 modes are read: 23 sizes at both depths and the 24th size at 8 bits
    // alone, which is not offered.
    EXPECT_EQ(WIN_modelist.count, 23);
    // Counting from 0, size 22 is 992 wide and the last complete pair; size 23 is 1008 wide and
    // loses its 16-bit half.
    EXPECT_TRUE(SW_modeavailable(640 + 16 * 22, 480, 8));
    EXPECT_FALSE(SW_modeavailable(640 + 16 * 23, 480, 8));
}

TEST_F(SoftDisplayTest, ASwitchToEightBitsSetsTheSpansUpAgainAndOneToSixteenDoesNot)
{
    machine({{640, 480, 8}, {640, 480, 16}});
    ASSERT_EQ(winOpenDisplay(), 1u);
    // SW_setmode leaves the switch to the window's thread, so one must be running. As a local it
    // is also gone before TearDown closes the display.
    WindowThread window;
    RAST_initspans();
    const SpanTemplate* built = RAST_spantable[0];
    ASSERT_NE(built, nullptr);
    // The emptied entry acts as a probe: it stays null until the span set-up runs again, and then
    // holds the same template pointer as before.
    RAST_spantable[0] = nullptr;
    SW_setmode(640, 480, 16);
    EXPECT_EQ(WIN_mode.depth, 16u);
    EXPECT_EQ(RAST_targetdepth, 16);
    EXPECT_EQ(RAST_spantable[0], nullptr);
    SW_setmode(640, 480, 8);
    EXPECT_EQ(WIN_mode.depth, 8u);
    EXPECT_EQ(RAST_targetdepth, 8);
    EXPECT_EQ(RAST_spantable[0], built);
}

TEST_F(SoftDisplayTest, AVideoMemoryBackBufferGetsTheFrameBufferBeforeTheFlip)
{
    machine({{640, 480, 8}, {640, 480, 16}});
    ASSERT_EQ(winOpenDisplay(), 1u);
    switchto(640, 480, 16);
    // The copy before the flip matters only with a back buffer in video memory, so the test stops
    // here if the machine gave another kind.
    ASSERT_NE(WIN_mode.backvideo, 0u);
    AppState = APP_RUNNING;
    // Two frames are needed: if the flip showed an older buffer, the second would still read
    // 0xF800 instead of 0x07E0.
    for (uint16_t colour : {0xF800, 0x07E0}) {
        ASSERT_EQ(SW_locksurface(), 1u);
        reinterpret_cast<uint16_t*>(RAST_target.pixels)[0] = colour;
        ASSERT_EQ(winUnlock(), 1u);
        EXPECT_EQ(SW_present(), HOST_DD_OK);
        HostFrame frame;
        ASSERT_TRUE(HOST_framelast(&frame));
        EXPECT_EQ(HOST_framepixel(frame, 0, 0), colour) << "the flip showed an older frame";
    }
}

TEST_F(SoftDisplayTest, TheGamePaletteReachesTheEightBitDisplay)
{
    machine({{640, 480, 8}, {640, 480, 16}});
    ASSERT_EQ(winOpenDisplay(), 1u);
    switchto(640, 480, 8);
    AppState = APP_RUNNING;
    const uint8_t* table = SW_gamecolours();
    std::vector<Rgb8> colours(256);
    for (uint32_t i = 0; i < 256; i++)
        colours[i] = {table[3 * i], table[3 * i + 1], table[3 * i + 2]};
    PAL_setdisplay(0, 256, colours.data(), 1);
    // A refused range sends nothing and leaves the display's entries.
    const std::vector<Rgb8> white(16, Rgb8{255, 255, 255});
    // Entries 250 to 265 would run past 255, so the whole call is refused, including the six
    // entries that would fit. Index 255 in the loop below reads one of those six.
    PAL_setdisplay(250, 16, white.data(), 1);
    for (uint8_t index : {uint8_t{31}, uint8_t{120}, uint8_t{200}, uint8_t{255}}) {
        ASSERT_EQ(SW_locksurface(), 1u);
        RAST_target.pixels[0] = index;
        ASSERT_EQ(winUnlock(), 1u);
        EXPECT_EQ(SW_present(), HOST_DD_OK);
        HostFrame frame;
        ASSERT_TRUE(HOST_framelast(&frame));
        // Packs the entry as 0xRRGGBB, the form in which HOST_framergb returns the pixel after the
        // palette lookup.
        const uint32_t rgb =
            uint32_t{colours[index].red} << 16 | uint32_t{colours[index].green} << 8 | colours[index].blue;
        EXPECT_EQ(HOST_framergb(frame, 0, 0), rgb) << int(index);
    }
}

TEST_F(SoftDisplayTest, TheGroundFillCoversTheViewportFromTheGroundTopDown)
{
    machine({{640, 480, 8}, {640, 480, 16}});
    ASSERT_EQ(winOpenDisplay(), 1u);
    switchto(640, 480, 8);
    DISP_settings.height = 480;
    AppState = APP_RUNNING;
    struct Case {
        uint8_t on;
        int32_t top;
        int32_t firstrow; // -1: nothing filled
    };
    // The viewport covers rows 20 to 219, so tops of 0 and -30 start at row 20. A top of 479 is a
    // valid row but lies below the viewport, so the inside test holds for no pixel.
    const Case cases[] = {{1, 50, 50}, {1, 0, 20}, {1, -30, 20}, {1, 479, 479}, {1, 480, -1}, {0, 50, -1}};
    for (const Case& c : cases) {
        ASSERT_EQ(SW_locksurface(), 1u);
        // Cleared row by row through the pitch, which may be wider than 640, so that no fill from
        // the previous case remains.
        for (uint32_t y = 0; y < 480; y++)
            std::fill_n(RAST_target.pixels + y * static_cast<uint32_t>(RAST_target.pitch), 640, 0);
        // The edges agree with origin and size: right 110 = 10 + 100 and bottom 220 = 20 + 200,
        // both exclusive in the check below.
        Viewport view = {nullptr, 600, 110, 220, 10, 20, 100, 200};
        view.flags = VIEW_MARK;
        view.groundfill = c.on;
        view.groundcolour = 123;
        view.groundtop = c.top;
        VIEW_groundfill(&view);
        // The surface was locked before the fill and must be locked after it too, since the loops
        // below read through this pointer.
        ASSERT_NE(RAST_target.pixels, nullptr) << "locked again";
        uint32_t wrong = 0;
        for (int32_t y = 0; y < 480; y++)
            for (int32_t x = 0; x < 640; x++) {
                bool inside = c.firstrow >= 0 && y >= c.firstrow && y < 220 && x >= 10 && x < 110;
                // Counts mismatches so that a failure gives one message per case and not up to
                // 307200.
                wrong += RAST_target.pixels[y * RAST_target.pitch + x] != (inside ? 123 : 0);
            }
        EXPECT_EQ(wrong, 0u) << "ground top " << c.top << ", fill " << int{c.on};
        ASSERT_EQ(winUnlock(), 1u);
    }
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
    // Asking for the mode already set must not be skipped as a no-op, because this is how the lost
    // surfaces are replaced.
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
    // The loss comes after the drawing and before the present, so SW_present has to restore the
    // surface itself and still report success.
    HOST_ddinjectlost();
    EXPECT_EQ(SW_present(), HOST_DD_OK);
    EXPECT_EQ(HOST_surfaceislost(WIN_objects.primary3), HOST_DD_OK);
    EXPECT_EQ(SW_locksurface(), 1u);
    EXPECT_EQ(winUnlock(), 1u);
}

TEST_F(SoftDisplayTest, FiveMillisecondStepsGiveFiftyEightTicksInASecond)
{
    // A virtual clock makes the elapsed time exact and independent of the machine's speed.
    HOST_clocksetvirtual(true, 1000);
    DISP_settings.lasttick = HOST_tickcount();
    DISP_settings.remainder = 0;
    uint32_t start = DISP_gameticks;
    for (int step = 0; step < 200; step++) {
        HOST_clockadvance(5);
        // The remainder carries over between calls: after four steps 20 ms have passed, giving one
        // tick with 3 ms kept. Over 1000 ms that makes 58 * 17 = 986, leaving 14.
        DISP_advance(DISP_TICKMS, false);
    }
    EXPECT_EQ(DISP_gameticks - start, 58u);
    EXPECT_EQ(DISP_settings.remainder, 14u);
}

// Kept at namespace scope because the hook is a lambda without captures and cannot reach a local.
// It outlives the test, so the test clears it first.
std::vector<int32_t> paused;

TEST_F(SoftDisplayTest, ActivationCallsThePauseHookWithZeroThenOne)
{
    paused.clear();
    APP_pausehook = [](int32_t resumed) { paused.push_back(resumed); };
    // The third argument tells whether the application is being activated, and the hook receives
    // the same value: 0 on leaving, 1 on return.
    APP_windowproc(nullptr, HOST_WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(AppState, APP_INACTIVE);
    APP_windowproc(nullptr, HOST_WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(paused, (std::vector<int32_t>{0, 1}));
}

} // namespace
