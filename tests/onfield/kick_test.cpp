// The kick meter over the demo set's "ig.dat" and in-game prims: no wind,
// the arrow chosen against the camera, the bars hidden at 0, and closing
// while the arrow loads.
#include "devdata/demoset.h"
#include "game/state.h"
#include "graphics/display.h"
#include "graphics/objtypes.h"
#include "graphics/palette.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "input/pointer.h"
#include "onfield/actor.h"
#include "onfield/camera.h"
#include "onfield/kick.h"
#include "onfield/phys.h"
#include "onfield/play.h"
#include "platform/archive.h"
#include "platform/bytes.h"
#include "platform/filetest.h"
#include "platform/rand.h"
#include "platform/task.h"
#include "scene/view.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Runs the kick meter without a whole play: a temporary drive holds the archives, and a bare
// ActorRecord serves as the kicker. KICK_open picks the starting state from the wind and the
// loader flag, KICK_task is then stepped by hand until it removes itself, and KICK_frame turns the
// kicker's scratch[2] and scratch[3] into bar coordinates. The tests follow KICK_meter through
// these states and check that the archive entries, flags and task are given back on closing.
constexpr ViewportInit SCREEN = {640, 480, 16, 7, 56, 72, 600, 3};

// Wind, display settings, camera and play state are globals, so SetUp resets or saves them and
// TearDown puts the wind and display settings back for the next test.
class KickTest : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskin3d.exe", true, 16 << 20, 4096);
        saveddisplay = DISP_settings;
        DISP_settings.width = 640;
        DISP_settings.height = 480;
        VIEW_init(&SCREEN);
        OBJ_settypetable(&OBJ_gametypetable);
        TASK_init(16);
        put("ig.dat", devdata::demo_ig());
        put("holding.dat", devdata::demo_holding());
        holding = ARC_open("holding.dat", 1080);
        ASSERT_NE(holding, ARC_NONE);
        ASSERT_NE(prmLoadPrims(holding, devdata::DEMO_GAMEPRIMS), nullptr);
        ig = PIC_openarchive(0, "ig.dat", 1704);
        ASSERT_NE(ig, ARC_NONE);
        GAME_play = {};
        GAME_state = {};
        ONF_play = {};
        CAM_main = {};
        savedwind[0] = PHYS_windspeed;
        savedwind[1] = PHYS_winddirection;
        kicker = {};
        ONF_play.kicker = &kicker;
        // Comes last because the archives, prims, view, task list and cleared play state have to
        // be in place before the meter starts.
        KICK_init();
    }
    void TearDown() override
    {
        // Closes the meter while its archives and task list still exist. Some tests have closed it
        // already, so KICK_close has to bear a second call.
        KICK_close();
        MOUSE_shutdown();
        PHYS_windspeed = savedwind[0];
        PHYS_winddirection = savedwind[1];
        ONF_play = {};
        TASK_shutdown();
        OBJ_shutdown();
        prmSetGlobalPictures(nullptr);
        prmFreePrims();
        PIC_closearchive();
        VIEW_shutdown();
        DISP_settings = saveddisplay;
        filetest::stopheaparchives(true, false);
        DriveT::TearDown();
    }

    // The meter's task until it has built the display (or a time limit).
    void runtask()
    {
        // The task is looked up anew each time because a call may remove it, which would leave a
        // kept pointer stale. The sleep gives the loading time to proceed. Reaching the limit of
        // 2000 passes is not reported here; the caller's state checks catch it.
        for (int i = 0; i < 2000 && TASK_findbyroutine(KICK_task) != nullptr; ++i) {
            KICK_task(TASK_findbyroutine(KICK_task));
            if (TASK_findbyroutine(KICK_task) != nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    int16_t coordinate(const uint8_t* at) const { return static_cast<int16_t>(BYTES_le16(at)); }

    ArchiveHandle holding = ARC_NONE;
    ArchiveHandle ig = ARC_NONE;
    ActorRecord kicker{};
    int32_t savedwind[2] = {};
    DisplaySettings saveddisplay = {};
};

TEST_F(KickTest, TheMeterDataComeFromItsPrim)
{
    EXPECT_EQ(KICK_loadmeterdata(), 1);
    // The demo prim: aim bar 240..400, power bar 460 up to 380.
    EXPECT_EQ(KICK_meter.aimbasevalue, 240);
    EXPECT_EQ(KICK_meter.aimlength, 160);
    // The power bar grows upward, toward smaller y, so its base is the larger number and its
    // length is 460 - 380 = 80.
    EXPECT_EQ(KICK_meter.powerbasevalue, 460);
    EXPECT_EQ(KICK_meter.powerlength, 80);
    EXPECT_NE(ARC_entrystate(ig, KICK_METERENTRY) & ARC_PINNED, 0u);
    EXPECT_NE(ARC_entrystate(ig, KICK_NOWINDENTRY) & ARC_PINNED, 0u);
}

TEST_F(KickTest, NoWindShowsTheCalmPictureAndZeroAndRunsNoGusts)
{
    // Has to be set before KICK_open, which chooses between the calm picture and an arrow.
    PHYS_windspeed = 0;
    KICK_open();
    EXPECT_EQ(KICK_meter.state, KICK_NOWIND);
    EXPECT_NE(GAME_play.flags & PLAY_KICKMETER, 0u);
    EXPECT_EQ(MOUSE_contextmode(), 8);
    runtask();
    EXPECT_EQ(KICK_meter.state, KICK_IDLE);
    EXPECT_EQ(KICK_meter.arrow, -1);
    ASSERT_NE(KICK_meter.wind, nullptr);
    ASSERT_NE(KICK_meter.meter, nullptr);
    EXPECT_STREQ(KICK_meter.speed, "0");
    // There are sixteen arrow pictures, eight directions in a strong and a light set, and calm
    // weather must load none of them.
    for (int32_t entry = KICK_ARROWENTRY; entry < KICK_ARROWENTRY + 16; ++entry)
        EXPECT_EQ(ARC_entrystate(ig, entry) & ARC_INMEMORY, 0u) << entry;
    // The frame draws no gust: the random sequence is untouched.
    RAND_setseed(7);
    // If the frame drew a number, the next value would differ from the first one after a fresh
    // seed of 7.
    KICK_frame();
    const int32_t after = RAND_range(1000);
    RAND_setseed(7);
    EXPECT_EQ(RAND_range(1000), after);
    KICK_close();
    EXPECT_EQ(GAME_play.flags & PLAY_KICKMETER, 0u);
    EXPECT_EQ(KICK_meter.wind, nullptr);
    EXPECT_NE(MOUSE_contextmode(), 8);
}

TEST_F(KickTest, TheArrowIsTheWindAgainstTheCamera)
{
    // A turn is 4096 units, so each arrow covers 512 of the wind direction less the camera's turn,
    // and winds below 332 add 8. Direction 3000 with turn 952 leaves 2048, arrow 4, and speed 100
    // makes it 12. Direction 0 with turn 1024 wraps round to 3072, arrow 6.
    const struct {
        int32_t direction, turn, speed;
        int16_t arrow;
    } cases[] = {
        {1000, 1000, 400, 0}, // from straight behind the camera, strong
        {1000, 1000, 331, 8}, // the same, light
        {0, 0, 332, 0},       {1024, 0, 500, 2}, {3000, 3000 - 2048, 100, 12}, {0, 1024, 500, 6},
    };
    for (const auto& c : cases) {
        PHYS_winddirection = c.direction;
        PHYS_windspeed = c.speed;
        CAM_main.orientation[2] = static_cast<uint16_t>(c.turn);
        KICK_open();
        EXPECT_EQ(KICK_meter.arrow, c.arrow) << c.direction << " " << c.turn << " " << c.speed;
        EXPECT_EQ(KICK_meter.state, KICK_LOADING);
        runtask();
        EXPECT_EQ(KICK_meter.state, KICK_SHOWN);
        EXPECT_NE(ARC_entrystate(ig, KICK_ARROWENTRY + c.arrow) & ARC_INMEMORY, 0u);
        // The label is the speed divided by 19 and cut to a whole number: 500 shows as 26.
        EXPECT_EQ(std::string(KICK_meter.speed), std::to_string(c.speed / 19));
        KICK_close();
        // Closing drops the arrow picture from memory, so the next case has to load its own.
        EXPECT_EQ(ARC_entrystate(ig, KICK_ARROWENTRY + c.arrow) & ARC_INMEMORY, 0u);
        EXPECT_EQ(KICK_meter.arrow, -1);
    }
}

TEST_F(KickTest, AnAimOrAPowerOfZeroHidesThatBar)
{
    PHYS_windspeed = 0;
    KICK_open();
    runtask();
    const KickMeter& m = KICK_meter;
    // Opened: the moving ends rest far off with the base in the low byte.
    EXPECT_EQ(coordinate(m.aimend), (240 & 0xFF) | 127 << 8);
    kicker.scratch[2] = 0;
    kicker.scratch[3] = 0;
    KICK_frame();
    EXPECT_NE(GAME_play.flags & PLAY_KICKMETERINUSE, 0u);
    EXPECT_EQ(coordinate(m.aimbase), KICK_HIDDEN);
    EXPECT_EQ(coordinate(m.aimend), KICK_HIDDEN);
    EXPECT_EQ(coordinate(m.powerbase), KICK_HIDDEN);
    EXPECT_EQ(coordinate(m.powerend), KICK_HIDDEN);
    kicker.scratch[2] = 240;
    // 48 is full power and reaches the top of the bar at 380; the 0x8000 bit set beside it must
    // not count towards the length.
    kicker.scratch[3] = 48 | 0x8000;
    KICK_frame();
    EXPECT_EQ(coordinate(m.aimbase), 240);
    EXPECT_EQ(coordinate(m.aimend), 400);
    EXPECT_EQ(coordinate(m.powerbase), 460);
    EXPECT_EQ(coordinate(m.powerend), 380);
    // -120 is half of the full 240, scaled to -128 of 256. The left half is 160 - 8 = 152 long, so
    // the end lies 76 left of the base, at 164. Power 24 of 48 likewise fills 40 of the 80.
    kicker.scratch[2] = -120; // half left: the left half is 8 shorter
    kicker.scratch[3] = 24;
    KICK_frame();
    EXPECT_EQ(coordinate(m.aimend), 240 + (-128 * (160 - 8) >> 8));
    EXPECT_EQ(coordinate(m.powerend), 460 - 40);
}

TEST_F(KickTest, ClosingWhileTheArrowLoadsLeavesNoEntryAndNoTask)
{
    PHYS_windspeed = 700;
    PHYS_winddirection = 0;
    KICK_open();
    ASSERT_EQ(KICK_meter.state, KICK_LOADING);
    // Worked out before closing, since KICK_close sets the arrow back to -1.
    const int32_t entry = KICK_ARROWENTRY + KICK_meter.arrow;
    KICK_close();
    EXPECT_EQ(ARC_entrystate(ig, entry) & ARC_INMEMORY, 0u);
    EXPECT_EQ(TASK_findbyroutine(KICK_task), nullptr);
    // The loader's busy bit must be released too, or the next KICK_open would stay in
    // KICK_WAITLOADER.
    EXPECT_EQ(GAME_state.options & 0x02, 0);
    EXPECT_EQ(KICK_meter.state, KICK_IDLE);
    // Closing gives up the arrow only; the meter and calm pictures stay pinned for the next
    // opening.
    EXPECT_NE(ARC_entrystate(ig, KICK_METERENTRY) & ARC_PINNED, 0u);
    EXPECT_NE(ARC_entrystate(ig, KICK_NOWINDENTRY) & ARC_PINNED, 0u);
}

TEST_F(KickTest, ABusyLoaderHoldsTheMeterUntilItIsFree)
{
    PHYS_windspeed = 700;
    GAME_state.options |= 0x02;
    KICK_open();
    EXPECT_EQ(KICK_meter.state, KICK_WAITLOADER);
    // One pass by hand is enough to show that the task keeps waiting; runtask would use up its
    // whole limit while the bit is set.
    KICK_task(TASK_findbyroutine(KICK_task));
    EXPECT_EQ(KICK_meter.state, KICK_WAITLOADER);
    GAME_state.options &= static_cast<uint8_t>(~0x02);
    runtask();
    EXPECT_EQ(KICK_meter.state, KICK_SHOWN);
}

} // namespace
