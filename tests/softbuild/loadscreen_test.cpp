// pigskinsw's loading screen on the host's DirectDraw machine: the two
// layouts centred in the display, the bar's fill at 0 and 100, the 8-bit
// front end's tiles, and a stop without a thread.
#include "devdata/loaddata_writer.h"
#include "frontend/frontend.h"
#include "game/setup.h"
#include "game/start.h"
#include "graphics/display.h"
#include "graphics/palette.h"
#include "graphics/win2d.h"
#include "host/ddmachine.h"
#include "host/framesink.h"
#include "host/thread.h"
#include "platform/app.h"
#include "platform/app/loadint.h"
#include "platform/app/sw/swload.h"
#include "platform/app/sw/swmain.h"
#include "platform/filetest.h"
#include "platform/heapint.h"
#include "platform/mode.h"
#include "raster/setup.h"
#include "raster/spans.h"
#include "scene/view.h"
#include "softbuild/display.h"
#include "softbuild/palette.h"
#include "softbuild/texstore.h"
#include "support/blinktiming.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>
#include <vector>

namespace {

// Solid 8-bit pictures of one game-colour index, without a palette.
std::vector<uint8_t> indexed(uint16_t width, uint16_t height, uint8_t index)
{
    devdata::PictureData picture;
    picture.width = width;
    picture.height = height;
    picture.bits = 8;
    picture.pixels.assign(uint32_t{width} * height, index);
    return devdata::picture_entry(picture);
}

class SoftLoadScreenTest : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        support::heap_start(32 << 20);
        PAL_init();
        HOST_ddresetmachine();
        HOST_framereset();
        WIN_objects = {};
        WIN_mode = {};
        filetest::startarchives("pigskinsw.exe");
        std::map<uint32_t, std::vector<uint8_t>> entries;
        entries[24] = indexed(52, 12, 200u);
        entries[25] = indexed(52, 12, 201u);
        entries[26] = indexed(96, 24, 202u);
        entries[27] = indexed(96, 24, 203);
        entries[28] = indexed(246, 11, 204);
        entries[29] = indexed(192, 24, 205);
        for (uint8_t k = 0; k < 8; k++)
            entries[38 + k] = indexed(160, 240, static_cast<uint8_t>(40 + k));
        put("loaddata.dat", devdata::make_loaddata(entries));
        HostDisplayDevice device = HOST_displaydevicedefault();
        device.modes = {{640, 480, 8}, {640, 480, 16}, {800, 600, 8}, {800, 600, 16}};
        HOST_ddsetprimary(device);
        ASSERT_EQ(winOpenDisplay(), 1u);
        AppState = APP_RUNNING;
    }
    void TearDown() override
    {
        LOAD_freetiles();
        for (Texture** t : {&LOAD_screen.caption, &LOAD_screen.blinka, &LOAD_screen.blinkb})
            *t = nullptr;
        SW_freepages();
        winCloseDisplay();
        HOST_ddresetmachine();
        HOST_framereset();
        RAST_target = {};
        AppState = APP_STARTING;
        PAL_shutdown();
        support::heap_stop(true);
        DriveT::TearDown();
    }
    // An 8-bit game display of the size, as the game's set-up leaves it.
    void gamedisplay(uint32_t width, uint32_t height)
    {
        SW_display.width = width;
        SW_display.height = height;
        SW_display.depth = 8;
        SW_display.switched = 0;
        APP_windowproc(nullptr, SW_WM_SETMODE, 0, 0);
        ASSERT_EQ(SW_display.switched.load(), 1u);
        // What SW_setmode does after the window thread's switch.
        RAST_targetdepth = 8;
        RAST_target.width = width;
        RAST_target.height = height;
        DISP_settings.width = width;
        DISP_settings.height = height;
        DISP_settings.depth = 8;
        RAST_initspans();
        SW_freepages();
        SW_initpages(0);
        PAL_setdisplay(0, 256, reinterpret_cast<const Rgb8*>(SW_gamecolours()), 1);
    }
    // The index at (x, y) of the frame last shown.
    static uint32_t pixel(int32_t x, int32_t y)
    {
        HostFrame frame;
        if (!HOST_framelast(&frame)) return 0xFFFF;
        return HOST_framepixel(frame, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    }
};

TEST_F(SoftLoadScreenTest, TheBarFillsNothingAtZeroAndTheWholeBarAtOneHundred)
{
    gamedisplay(800, 600);
    struct Case {
        bool front;
        uint16_t progress;
        int32_t fill;
    };
    for (const Case c : {Case{false, 0, 0}, Case{false, 100, 246}, Case{true, 0, 0}, Case{true, 100, 165}}) {
        if (c.front)
            LOAD_setupfrontend();
        else
            LOAD_setupgame();
        LOAD_screen.progress = c.progress;
        LOAD_draw();
        EXPECT_EQ(LOAD_status().barright, c.fill) << (c.front ? "front end " : "in game ") << c.progress;
        for (Texture** t : {&LOAD_screen.caption, &LOAD_screen.blinka, &LOAD_screen.blinkb})
            if (*t) TEX_free(*t), *t = nullptr;
    }
}

TEST_F(SoftLoadScreenTest, TheLayoutsAreCentredAndThe8BitFrontEndDrawsTiles38To45)
{
    gamedisplay(800, 600);
    EXPECT_EQ(LOAD_origin().x, 80);
    EXPECT_EQ(LOAD_origin().y, 60);
    LOAD_setupfrontend();
    // Tile k at (80 + 160 (k mod 4), 60 + 240 (k div 4)) in index 40 + k.
    for (int32_t k = 0; k < 8; k++)
        EXPECT_EQ(pixel(80 + 160 * (k % 4) + 5, 60 + 240 * (k / 4) + 5), 40u + k) << k;
    // The first blink picture of the front end at (80 + 272, 60 + 410).
    EXPECT_EQ(pixel(80 + 272 + 4, 60 + 410 + 4), 202u);
    EXPECT_EQ(LOAD_status().tiles, 0u) << "the tiles are freed after the first frames";

    LOAD_setupgame();
    EXPECT_EQ(pixel(80 + 103 + 4, 60 + 254 + 4), 200u);
    LOAD_screen.blink = 1;
    LOAD_draw();
    EXPECT_EQ(pixel(80 + 103 + 4, 60 + 254 + 4), 201u);
    LOAD_screen.blink = 0;
}

TEST_F(SoftLoadScreenTest, AStopWithoutAThreadChangesNothing)
{
    gamedisplay(640, 480);
    LOAD_setupgame();
    const Texture* bar = LOAD_screen.caption;
    ASSERT_NE(bar, nullptr);
    const LoadStatus before = LOAD_status();
    LOAD_stop();
    EXPECT_EQ(LOAD_screen.caption, bar);
    EXPECT_EQ(LOAD_status().progress, before.progress);
    EXPECT_EQ(LOAD_status().draws, before.draws);
}

// The blink under the virtual clock, frames in fixed steps (a draw does not
// move the clock): the first switch after 136 units in game and 91 on the
// front end's screen, then every 46.
TEST_F(SoftLoadScreenTest, TheBlinkSwitchesFirstAfterItsLayoutsStartThenEvery46Units)
{
    gamedisplay(640, 480);
    const ModeRecord savedmodes = GAME_moderecord;
    const GameSetup savedsetup = GAME_setup;
    DISP_settings.fixedmode = 1;
    for (const bool ingame : {false, true}) {
        GAME_moderecord.mode = ingame ? GAME_start : FE_mode;
        GAME_setup.kind = 1;
        LOAD_start();
        ASSERT_TRUE(LOAD_status().running);
        ASSERT_EQ(LOAD_status().ingame, ingame);
        const uint32_t first = ingame ? 136 : 91;
        EXPECT_EQ(support::blinkswitches(first + 2 * 46 + 2), (std::vector<uint32_t>{first, first + 46, first + 92}))
            << (ingame ? "in game" : "front end");
        LOAD_stop();
    }
    DISP_settings.fixedmode = 0;
    GAME_setup = savedsetup;
    GAME_moderecord = savedmodes;
}

// The pause handshake against this program's thread: two suspends and one
// resume leave it drawing, and however the suspends fall between its draws
// it is held at its gate with the heap's lock free.
TEST_F(SoftLoadScreenTest, TheThreadIsHeldOnlyAtItsGateAndOneResumeLetsItGoOn)
{
    gamedisplay(640, 480);
    LOAD_start();
    HostThread* thread = LOAD_screen.thread;
    ASSERT_NE(thread, nullptr);
    LOAD_suspend();
    LOAD_suspend();
    EXPECT_TRUE(HOST_threadatgate(thread));
    LOAD_resume();
    EXPECT_FALSE(LOAD_status().suspended);
    for (int round = 0; round < 200; round++) {
        // A new progress value keeps the thread drawing while the suspends come.
        LOAD_screen.progress = static_cast<uint16_t>(round % 2 ? 30 : 40);
        if (round % 3 == 0) std::this_thread::yield();
        LOAD_suspendthread(0);
        ASSERT_TRUE(HOST_threadatgate(thread)) << round;
        ASSERT_TRUE(MEM_lock().try_lock()) << round;
        MEM_lock().unlock();
        LOAD_suspendthread(1);
    }
    const uint32_t before = LOAD_status().draws;
    LOAD_screen.progress = 50;
    LOAD_step();
    for (int wait = 0; wait < 2000 && LOAD_status().draws == before; wait++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(LOAD_status().draws, before) << "it goes on drawing";
    LOAD_stop();
    EXPECT_FALSE(LOAD_status().running);
}

} // namespace
