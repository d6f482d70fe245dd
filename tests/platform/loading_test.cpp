// Tests of the loading screen: the progress bar, the caption's blink timing
// under the virtual clock, the thread's start, suspension and stop, the
// return to the user's display mode, the capture, the matchup texts and the
// matchup screen, and a headless load whose dumped frames show the bar.
#include "devdata/loaddata_writer.h"
#include "frontend/frontend.h"
#include "frontend/saveslot.h"
#include "frontend/usersettings.h"
#include "game/fieldmode.h"
#include "game/records/state.h"
#include "game/setup.h"
#include "game/start.h"
#include "graphics/d3d.h"
#include "graphics/display.h"
#include "graphics/hw/ordertable.h"
#include "graphics/object.h"
#include "graphics/objtypes.h"
#include "graphics/picture.h"
#include "graphics/render.h"
#include "graphics/texpage.h"
#include "host/clock.h"
#include "host/cmdline.h"
#include "host/ddmachine.h"
#include "host/framesink.h"
#include "host/registry.h"
#include "host/settings.h"
#include "input/pointer.h"
#include "league/fantasy.h"
#include "league/season.h"
#include "league/stats.h"
#include "platform/app.h"
#include "platform/app/gamemain.h"
#include "platform/app/loadint.h"
#include "platform/archive.h"
#include "platform/bytes.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/filetest.h"
#include "platform/heap.h"
#include "platform/heapint.h"
#include "platform/rawfile.h"
#include "platform/save.h"
#include "scene/frame.h"
#include "scene/view.h"
#include "support/blinktiming.h"
#include "support/display_rig.h"
#include "support/heap_fixture.h"
#include "support/ppm.h"
#include "support/program_folder.h"
#include "support/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr ViewportInit SCREEN = {640, 480, 16, 7, 56, 72, 600, 3};

// Waits (in real time, the loading thread runs on its own) until the
// condition holds; false after ten seconds.
bool waitfor(const std::function<bool()>& condition)
{
    auto start = std::chrono::steady_clock::now();
    while (!condition()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) return false;
        std::this_thread::yield();
    }
    return true;
}

// Waits until the thread has drawn the progress now set.
bool settled()
{
    return waitfor([] {
        LoadStatus status = LOAD_status();
        return status.drawnprogress == static_cast<uint8_t>(status.progress) && !status.drawing;
    });
}

uint16_t settingword(uint32_t offset)
{
    return static_cast<uint16_t>(FE_usersettings.bytes[offset] | FE_usersettings.bytes[offset + 1] << 8);
}

void setsettingword(uint32_t offset, uint16_t value)
{
    FE_usersettings.bytes[offset] = static_cast<uint8_t>(value);
    FE_usersettings.bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// A 1-5-5-5 colour widened to 8 bits a channel.
uint32_t rgbof(uint16_t colour)
{
    auto widen = [](uint32_t five) { return five << 3 | five >> 2; };
    return widen(colour >> 10 & 31) << 16 | widen(colour >> 5 & 31) << 8 | widen(colour & 31);
}

// Whether two colours differ by at most what the display's 5-6-5 pixels lose.
bool near(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8) {
        int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        if (d < -8 || d > 8) return false;
    }
    return true;
}

class LoadingTest : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        savedsettings = HOST_settings();
        clock.start();
        support::heap_start(16 << 20, 4096);
        PAL_init();
        filetest::startarchives("pigskin3d.exe");
        put("loaddata.dat", devdata::make_loaddata(devdata::loaddata_entries()));
        put("mouse1.dat", support::mouse1_archive());

        support::display_machine_start();
        savedstate = AppState;
        saveddisplay = DISP_settings;
        savedsetup = GAME_setup;
        savedmodes = GAME_moderecord;
        savedusersettings = FE_usersettings;
        AppState = APP_RUNNING;
        ASSERT_EQ(DISP_start(nullptr), 1u);
        VIEW_init(&SCREEN);
        GAME_moderecord.mode = FE_mode;
        GAME_setup.kind = 0;
        std::memset(TOUR_record, 0, sizeof TOUR_record);
        PENDING_record();
    }

    void TearDown() override
    {
        if (LOAD_status().running) LOAD_stop();
        PENDING_taken();
        LOAD_freetiles();
        FE_viewports = {};
        MOUSE_shutdown();
        OBJ_shutdown();
        VIEW_shutdown();
        DISP_shutdown();
        support::display_machine_stop();
        AppState = savedstate;
        DISP_settings = saveddisplay;
        GAME_setup = savedsetup;
        GAME_moderecord = savedmodes;
        FE_usersettings = savedusersettings;
        std::memset(TOUR_record, 0, sizeof TOUR_record);
        PAL_shutdown();
        filetest::stoparchives();
        support::heap_stop(true);
        HOST_setsettings(savedsettings);
        clock.stop();
        DriveT::TearDown();
    }

    support::VirtualClock clock;
    HostSettings savedsettings;
    int32_t savedstate = 0;
    DisplaySettings saveddisplay = {};
    GameSetup savedsetup = {};
    ModeRecord savedmodes = {};
    UserSettings savedusersettings = {};
};

// ---- progress ---------------------------------------------------------------------------

TEST_F(LoadingTest, ProgressSetsTheBarWidthAndTenStepsFillIt)
{
    LOAD_start();
    ASSERT_TRUE(LOAD_status().running);
    EXPECT_FALSE(LOAD_status().ingame);

    const int32_t left = 238 * 65536;
    for (int step = 1; step <= 10; step++) {
        LOAD_step();
        ASSERT_TRUE(settled()) << step;
        if (step == 5) {
            EXPECT_EQ(LOAD_status().barright, left + 82 * 65536) << "50 of 164 pixels";
        }
        if (step == 1) {
            EXPECT_EQ(LOAD_status().barright, left + 164 * 6553) << "10 truncated in 16.16";
        }
    }
    EXPECT_EQ(LOAD_status().progress, 100);
    EXPECT_EQ(LOAD_status().barright, left + 164 * 65536);

    LOAD_stop();
    LoadStatus status = LOAD_status();
    EXPECT_FALSE(status.running);
    EXPECT_EQ(status.progress, 100);
    EXPECT_EQ(status.drawnprogress, 100);
}

// ---- blink timing ---------------------------------------------------------------------------

struct BlinkCase {
    const char* name;
    bool ingame;
    uint32_t first; // units of 16 ms to the first switch
};

class BlinkTiming : public LoadingTest, public ::testing::WithParamInterface<BlinkCase> {};

TEST_P(BlinkTiming, TheCaptionSwitchesFirstAfterItsStartThenEvery46Units)
{
    const BlinkCase& c = GetParam();
    if (c.ingame) {
        GAME_moderecord.mode = GAME_start;
        GAME_setup.kind = 1;
    }
    // Frames in fixed steps: a draw does not move the clock, so only the
    // test's 16 ms steps count.
    DISP_settings.fixedmode = 1;
    LOAD_start();
    ASSERT_TRUE(LOAD_status().running);
    ASSERT_EQ(LOAD_status().ingame, c.ingame);

    const std::vector<uint32_t> switches = support::blinkswitches(c.first + 2 * 46 + 2);
    EXPECT_EQ(switches, (std::vector<uint32_t>{c.first, c.first + 46, c.first + 92}));
    LOAD_stop();
}

INSTANTIATE_TEST_SUITE_P(Layouts, BlinkTiming,
                         ::testing::Values(BlinkCase{"frontend", false, 91}, BlinkCase{"ingame", true, 136}),
                         [](const ::testing::TestParamInfo<BlinkCase>& info) { return info.param.name; });

TEST_F(LoadingTest, BlinkTimeCountsWholeUnitsAndDropsTheExcessOfTheRemainder)
{
    LOAD_setblinkcounter(0, HOST_tickcount());
    HOST_clockadvance(40); // 2 units, 8 over
    LOAD_blinktime();
    EXPECT_EQ(LOAD_status().blinkcounter, 2);
    EXPECT_EQ(LOAD_status().blinkremainder, 8);
    HOST_clockadvance(13); // 8 + 13 = 21: one more unit, the 5 over are dropped
    LOAD_blinktime();
    EXPECT_EQ(LOAD_status().blinkcounter, 3);
    EXPECT_EQ(LOAD_status().blinkremainder, 0);
    // The counter is a signed byte.
    LOAD_setblinkcounter(120, HOST_tickcount());
    HOST_clockadvance(16 * 10);
    LOAD_blinktime();
    EXPECT_EQ(LOAD_status().blinkcounter, -126);
}

// ---- the thread ---------------------------------------------------------------------------

TEST_F(LoadingTest, TwoSuspendsAndOneResumeLeaveTheThreadRunning)
{
    LOAD_start();
    HostThread* thread = LOAD_screen.thread;
    ASSERT_NE(thread, nullptr);
    LOAD_suspend();
    EXPECT_TRUE(HOST_threadatgate(thread));
    LOAD_suspend();
    EXPECT_TRUE(LOAD_status().suspended);
    LOAD_resume();
    EXPECT_FALSE(LOAD_status().suspended);

    // It goes on drawing.
    uint32_t before = LOAD_status().draws;
    LOAD_step();
    EXPECT_TRUE(waitfor([&] { return LOAD_status().draws > before; }));
    LOAD_stop();
    EXPECT_FALSE(LOAD_status().running);
}

TEST_F(LoadingTest, ASecondStartWhileTheThreadRunsIsRefused)
{
    LOAD_start();
    HostThread* first = LOAD_screen.thread;
    uint32_t id = LOAD_screen.threadid;
    LOAD_step();
    LOAD_start();
    EXPECT_EQ(LOAD_screen.thread, first);
    EXPECT_EQ(LOAD_screen.threadid, id);
    EXPECT_EQ(LOAD_status().progress, 10) << "the running screen is left alone";
    LOAD_stop();
    EXPECT_FALSE(LOAD_status().running);
}

TEST_F(LoadingTest, StopEndsASuspendedThread)
{
    LOAD_start();
    LOAD_suspendthread(0);
    LOAD_stop();
    EXPECT_FALSE(LOAD_status().running);
    EXPECT_FALSE(LOAD_status().suspended);
}

TEST_F(LoadingTest, TheThreadIsNeverHeldWhileItHoldsTheRenderOrHeapLock)
{
    LOAD_start();
    HostThread* thread = LOAD_screen.thread;
    for (int round = 0; round < 200; round++) {
        // A new progress value keeps the thread drawing, through the render
        // core's lock, while the suspends come.
        LOAD_screen.progress = static_cast<uint16_t>(round % 2 ? 30 : 40);
        if (round % 3 == 0) std::this_thread::yield();
        LOAD_suspendthread(0);
        ASSERT_TRUE(HOST_threadatgate(thread)) << round;
        ASSERT_TRUE(HOST_locktry(RENDER_device.lock)) << round;
        HOST_lockleave(RENDER_device.lock);
        ASSERT_TRUE(MEM_lock().try_lock()) << round;
        MEM_lock().unlock();
        LOAD_suspendthread(1);
    }
    LOAD_stop();
}

// ---- stop and the display mode ---------------------------------------------------------------

TEST_F(LoadingTest, StopWithoutAThreadOnlyRestoresTheMode)
{
    uint32_t frames = HOST_framecount();
    LOAD_stop(); // the front end runs next: nothing at all
    EXPECT_TRUE(PENDING_taken().empty());
    PENDING_record();

    GAME_moderecord.mode = GAME_start;
    setsettingword(USET_SCREENWIDTH, 800);
    setsettingword(USET_SCREENHEIGHT, 600);
    OBJ_settypetable(&OBJ_fetypetable); // for the cursor shapes
    ArchiveHandle pictures = PIC_getarchive();
    LOAD_stop();
    EXPECT_EQ(DISP_width(), 800);
    EXPECT_EQ(DISP_height(), 600);
    EXPECT_EQ(HOST_framecount(), frames) << "nothing drawn";
    // The pointer starts again: its cursor shapes and a context in mode 0.
    EXPECT_EQ(MOUSE_contextmode(), MOUSE_MODENONE);
    EXPECT_NE(MOUSE_shape(0), nullptr);
    EXPECT_EQ(PIC_getarchive(), pictures) << "the caller's picture archive is current again";
    EXPECT_TRUE(PENDING_taken().empty());
    EXPECT_FALSE(LOAD_status().running);
}

TEST_F(LoadingTest, AModeThatCannotBeSetFallsBackTo640x480AndIsStored)
{
    GAME_moderecord.mode = GAME_start;
    setsettingword(USET_SCREENWIDTH, 1234);
    setsettingword(USET_SCREENHEIGHT, 567);
    setsettingword(USET_SCREENSIZE, 3);
    Viewport* main = VIEW_create(4, 5);
    FE_viewports.main = main;
    VIEW_setsize(main, 100, 100);
    LOAD_stop();
    EXPECT_EQ(DISP_width(), 640);
    EXPECT_EQ(DISP_height(), 480);
    EXPECT_EQ(RENDER_device.state, RENDER_READY);
    EXPECT_EQ(settingword(USET_SCREENWIDTH), 640);
    EXPECT_EQ(settingword(USET_SCREENHEIGHT), 480);
    EXPECT_EQ(static_cast<int16_t>(settingword(USET_SCREENSIZE)), -1);
    EXPECT_EQ(main->width, 640);
    EXPECT_EQ(main->height, 480);
    VIEW_destroy(main);
}

// A game is made while the front end's 640 x 480 is shown: its views cover
// the user's 800 x 600 after the stop, while the root they are scaled against
// stays 640 x 480, so their focal length and scale grow with the width and the
// field is seen as at 640 x 480.  At an unchanged size they are left alone.
TEST_F(LoadingTest, AGamesViewsCoverTheUsersScreenAfterTheSwitch)
{
    GAME_moderecord.mode = GAME_start;
    setsettingword(USET_SCREENWIDTH, 800);
    setsettingword(USET_SCREENHEIGHT, 600);
    OBJ_settypetable(&OBJ_fetypetable); // for the cursor shapes
    Viewport* main = VIEW_create(4, 11);
    Viewport* overlay = VIEW_create(10, 4);
    for (Viewport* view : {main, overlay}) {
        VIEW_setposition(view, 0, 0);
        VIEW_setsize(view, 640, 480);
    }
    GAME_mainview = main;
    GAME_field.overlayview = overlay;
    LOAD_stop();
    EXPECT_EQ(VIEW_root.width, 640);
    EXPECT_EQ(VIEW_root.height, 480);
    EXPECT_EQ(VIEW_root.focal, SCREEN.focal);
    for (const Viewport* view : {main, overlay}) {
        EXPECT_EQ(view->width, 800);
        EXPECT_EQ(view->height, 600);
        EXPECT_EQ(view->right, 800);
        EXPECT_EQ(view->bottom, 600);
        EXPECT_EQ(view->focal, SCREEN.focal * 800 / 640);
        EXPECT_EQ(view->scalex, 1.25f);
        EXPECT_EQ(view->scaley, 1.25f);
    }
    // Stopped again at that size (a replay's reload): a focal set since stays.
    VIEW_setfocal(main, 480);
    const uint16_t focal = main->focal;
    LOAD_stop();
    EXPECT_EQ(main->focal, focal);
    GAME_mainview = nullptr;
    GAME_field.overlayview = nullptr;
    VIEW_destroy(overlay);
    VIEW_destroy(main);
}

// ---- capture and the in-game layout ---------------------------------------------------------------

TEST_F(LoadingTest, TheCaptureFillsTheTilesThatTheInGameLayoutDraws)
{
    // The game's last frame: the root cleared to one colour.
    VIEW_setbackground(&VIEW_root, 0, 0, 0);
    RENDER_setlayer(VIEW_root.table, 13, OT_ALWAYS | OT_CLEARCOLOUR | OT_CLEARDEPTH, OT_LESS);

    GAME_moderecord.mode = FE_mode;
    EXPECT_EQ(LOAD_capture(7), 7);
    EXPECT_EQ(LOAD_status().tiles, 0u) << "no capture outside the in-game layout";

    GAME_moderecord.mode = LOAD_finishmode;
    GAME_setup.kind = 1;
    EXPECT_EQ(LOAD_capture(7), 7);
    EXPECT_EQ(LOAD_status().tiles, 8u);
    EXPECT_EQ(LOAD_capture(8), 8) << "a second capture replaces the tiles";
    EXPECT_EQ(LOAD_status().tiles, 8u);

    GAME_setup.kind = 11;
    EXPECT_EQ(LOAD_capture(9), 9);

    // The in-game layout draws them, then lets them go.
    GAME_setup.kind = 1;
    GAME_moderecord.mode = GAME_start;
    LOAD_start();
    EXPECT_TRUE(LOAD_status().ingame);
    EXPECT_EQ(LOAD_status().tiles, 0u);
    LOAD_stop();
}

TEST_F(LoadingTest, AMissingOrDamagedCaptionLeavesTheScreenUndrawn)
{
    auto entries = devdata::loaddata_entries();
    entries.erase(29);
    entries[26].resize(100); // rows cut short: no blink picture A
    put("loaddata.dat", devdata::make_loaddata(entries));
    LOAD_start();
    ASSERT_TRUE(LOAD_status().running);
    EXPECT_EQ(LOAD_screen.caption, nullptr);
    EXPECT_EQ(LOAD_screen.blinka, nullptr);
    EXPECT_NE(LOAD_screen.blinkb, nullptr);
    LOAD_step();
    EXPECT_TRUE(waitfor([] { return LOAD_status().drawnprogress == 10; }));
    EXPECT_EQ(LOAD_status().draws, 0u);
    LOAD_stop();
}

TEST_F(LoadingTest, EightBitEntriesTakeTheirColoursOrAGreyRamp)
{
    // Every pixel is index 1: red in the caption's own colours, the darkest
    // grey of the ramp in blink picture A, which carries none.
    auto entries = devdata::loaddata_entries();
    entries[29] = devdata::picture_entry(devdata::loaddata_solid(192, 24, 0xFC00, 8, true));
    entries[26] = devdata::picture_entry(devdata::loaddata_solid(96, 24, 0xFC00, 8, false));
    entries[27] = devdata::picture_entry(devdata::loaddata_solid(96, 24, 0xFC00, 4, true));
    put("loaddata.dat", devdata::make_loaddata(entries));

    ArchiveHandle archive = ARC_open("loaddata.dat", LOAD_DIRECTORY);
    ASSERT_NE(archive, ARC_NONE);
    uint8_t header[LOAD_HEADERBYTES];
    Texture* caption = LOAD_loadtexture(archive, 29, header);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->width, 192);
    EXPECT_EQ(header[4] | header[5] << 8, 192);
    EXPECT_EQ(header[8], 8);
    EXPECT_EQ(LOAD_loadtexture(archive, 27, nullptr), nullptr) << "4 bits per pixel";
    EXPECT_EQ(LOAD_loadtexture(archive, 40, nullptr), nullptr) << "an empty entry";
    TEX_free(caption);
    ARC_close(archive);

    LOAD_start();
    HostFrame frame;
    ASSERT_TRUE(HOST_framelast(&frame));
    EXPECT_TRUE(near(HOST_framergb(frame, 230, 385), rgbof(0xFC00)));
    EXPECT_TRUE(near(HOST_framergb(frame, 300, 420), 0));
    EXPECT_EQ(LOAD_screen.blinkb, nullptr);
    LOAD_stop();
}

// ---- the matchup texts ---------------------------------------------------------------------------

struct TextCase {
    const char* name;
    uint16_t kind;
    uint16_t teams[2];
    uint8_t week;
    std::vector<std::string> slots; // 1..16
};

const std::vector<std::string> ALLNA(16, "NA");

// Team 0 and 1 of the built-in history table.
const std::vector<std::string> HISTORY01 = {"17",  "113", "205", "24",  "134",  "201",  "24",     "118",
                                            "184", "23",  "88",  "206", "1996", "1992", "5-11-0", "4-12-0"};

// Slot 3 (team 3) holds 10-5-1 with 400 points for and 320 against and
// statistics 2, 1, 25, 24 of 1600, 3200, 800 and 2400 (per game 100, 200,
// 50, 150); slot 4 played no games; team 3 and 4 both have the statistics.
const std::vector<std::string> SEASON34 = {"25", "100", "200", "20", "50",   "150",  "0",      "0",
                                           "0",  "0",   "0",   "0",  "1998", "1998", "10-5-1", "0-0-0"};

const TextCase TEXTCASES[] = {
    {"exhibition", 0, {0, 1}, 0, HISTORY01},
    {"exhibitionbeyondhistory", 0, {94, 120}, 0, ALLNA},
    {"season", 1, {3, 4}, 0, SEASON34},
    {"allstar", 1, {3, 4}, 21, ALLNA},
    {"fantasy", 6, {3, 4}, 0, SEASON34},
    {"fantasyabsent", 6, {40, 41}, 0, ALLNA},
    {"tournament",
     5,
     {3, 4},
     0,
     {"25", "400", "800", "15", "200", "600", "0", "0", "0", "0", "0", "0", "1998", "1998", "3-1-0", "0-0-0"}},
};

class MatchupTexts : public LoadingTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(MatchupTexts, SlotsAreFilledByTheGameKind)
{
    const TextCase& c = GetParam();
    // A season record: its week, and team 3's standing with the points for
    // and against at bytes 9 and 11; team 4's is all zero (no games).
    std::memset(SEAS_record, 0, sizeof SEAS_record);
    BYTES_putle16(SEAS_record + SEAS_MAGICAT, SEAS_MARKSEASON);
    SEAS_record[SEAS_WEEKAT] = c.week;
    uint8_t* record3 = SEAS_record + SEAS_STANDINGSAT + 3 * SEAS_STANDINGBYTES;
    record3[STAND_WINS] = 10;
    record3[STAND_LOSSES] = 5;
    record3[STAND_TIES] = 1;
    BYTES_putle16(record3 + STAND_FOR, 400);
    BYTES_putle16(record3 + STAND_AGAINST, 320);
    // The season statistics of teams 3 and 4 (league slots 3 and 4) in the
    // current save's "STAT".
    uint8_t header[SAVE_HEADERBYTES] = {'K', 'V', '9', '8', 0, 32};
    SAVE_openstore(header);
    int16_t slot = SAVE_createimage(&SAVE_seasonlayout);
    ASSERT_GE(slot, 0);
    FE_saveslot = slot;
    SEAS_leagueteams.count = LEAGUE_TEAMS;
    for (uint16_t t = 0; t < LEAGUE_TEAMS; t++)
        SEAS_leagueteams.ids[t] = t;
    uint8_t* stats = SAVE_chunkdata(STAT_TAG, slot);
    ASSERT_NE(stats, nullptr);
    for (uint32_t team : {3u, 4u}) {
        uint8_t* words = stats + STAT_TEAMSAT + team * STAT_TEAMWORDS * 2;
        BYTES_putle16(words + 2 * 2, 1600);
        BYTES_putle16(words + 2 * 1, 3200);
        BYTES_putle16(words + 2 * 25, 800);
        BYTES_putle16(words + 2 * 24, 2400);
    }
    SAVE_sealchunk(STAT_TAG, slot);
    // A 16-entry bracket in which entry 0 plays team 3 and no entry team 4:
    // three wins and a loss in the final, 100 points for and 60 against.
    TOUR_record[TOUR_COUNTAT] = 16;
    for (uint32_t e = 0; e < 16; e++)
        TOUR_record[TOUR_ENTRIESAT + TOUR_ENTRYBYTES * e + TOUR_ENTRYTEAM] = static_cast<uint8_t>(e == 0 ? 3 : 9 + e);
    const uint8_t games[][4] = {{0, 0, 30, 10}, {8, 0, 30, 10}, {12, 0, 30, 10}, {14, 0, 10, 30}};
    for (const auto& g : games) {
        uint8_t* slot = TOUR_record + TOUR_BRACKETAT + TOUR_SLOTBYTES * g[0];
        slot[BRACKET_A] = g[1];
        slot[BRACKET_B] = 1;
        slot[BRACKET_SCOREA] = g[2];
        slot[BRACKET_SCOREB] = g[3];
        slot[BRACKET_STATE] = SLOT_FINAL;
    }

    // An 8-team fantasy league drafted by teams 0-7, in slots 0-7.
    DRAFT_record[DRAFT_COUNTAT] = 8;
    for (uint16_t t = 0; t < 8; t++)
        BYTES_putle16(DRAFT_record + DRAFT_IDSAT + 2 * t, t);

    GAME_setup.kind = c.kind;
    GAME_setup.teams[0] = c.teams[0];
    GAME_setup.teams[1] = c.teams[1];
    MatchupText texts;
    for (auto& text : texts.texts)
        std::strcpy(text, "NA");
    LOAD_matchuptext(&texts);
    std::vector<std::string> got(std::begin(texts.texts), std::end(texts.texts));
    EXPECT_EQ(got, c.slots);
    std::memset(SEAS_record, 0, sizeof SEAS_record);
    std::memset(DRAFT_record, 0, sizeof DRAFT_record);
    SEAS_leagueteams = {};
    FE_saveslot = -1;
    SAVE_freeall();
}

INSTANTIATE_TEST_SUITE_P(Kinds, MatchupTexts, ::testing::ValuesIn(TEXTCASES),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// ---- the matchup screen ---------------------------------------------------------------------------

TEST_F(LoadingTest, TheMatchupIsDrawnOnlyBeforeAGame)
{
    GAME_moderecord.mode = FE_mode;
    EXPECT_EQ(LOAD_matchup(5), 5);
    GAME_moderecord.mode = GAME_start;
    GAME_setup.kind = 11;
    EXPECT_EQ(LOAD_matchup(5), 0) << "practice";
    EXPECT_TRUE(PENDING_taken().empty());
    PENDING_record();

    OBJ_settypetable(&OBJ_fetypetable);
    Viewport* main = VIEW_create(4, 5);
    DisplayLayer* layer = OBJ_createlayer(0, 0, nullptr);
    VIEW_setdisplaylayer(main, layer);
    FE_viewports.main = main;
    FE_viewports.helmets = ARC_NONE;
    GAME_setup.kind = 0;
    GAME_setup.teams[0] = 19;
    GAME_setup.teams[1] = 3;
    // Tiles a capture left are let go.
    GAME_moderecord.mode = LOAD_finishmode;
    LOAD_capture(0);
    GAME_moderecord.mode = GAME_start;
    uint32_t objects = OBJ_freeobjects();

    // One game tick a frame: the ticks count the front end's frames.
    DISP_settings.fixedmode = 1;
    DISP_settings.fixedstep = 1;
    uint32_t ticks = DISP_gameticks;
    EXPECT_EQ(LOAD_matchup(5), 0);
    PENDING_taken();
    EXPECT_EQ(DISP_gameticks - ticks, 3u) << "three front-end frames";
    EXPECT_EQ(LOAD_status().tiles, 0u);
    EXPECT_EQ(OBJ_freeobjects(), objects) << "every object it made is gone";
    EXPECT_EQ(layer->first, nullptr);
    VIEW_destroy(main);
}

// ---- a headless load ---------------------------------------------------------------------------

struct DumpCase {
    const char* name;
    bool ingame;
    uint32_t barx, bary, width; // bary: a row through the bar's middle
};

class HeadlessLoad : public LoadingTest, public ::testing::WithParamInterface<DumpCase> {};

TEST_P(HeadlessLoad, TheDumpedFramesShowTheBarGrowingOverTheBackground)
{
    const DumpCase& c = GetParam();
    std::filesystem::path dump = support::make_temp_dir("loaddump");
    HostSettings settings = HOST_settings();
    settings.dump = dump.string() + "/";
    HOST_setsettings(settings);
    if (c.ingame) {
        // A game ends on the front end's loading screen: the capture takes
        // it, and the next game's loading screen is drawn over it.
        LOAD_start();
        LOAD_stop();
        GAME_setup.kind = 1;
        GAME_moderecord.mode = LOAD_finishmode;
        LOAD_capture(0);
        GAME_moderecord.mode = GAME_start;
    }
    HOST_framereset();

    LOAD_start();
    ASSERT_EQ(LOAD_status().ingame, c.ingame);
    ASSERT_TRUE(settled());
    for (int step = 0; step < 10; step++) {
        LOAD_step();
        ASSERT_TRUE(settled());
    }
    LOAD_stop();
    uint32_t frames = HOST_framecount();
    ASSERT_GE(frames, 3u + 10u + 1u);

    // The bar's length in each frame after the first three: the dark run
    // along its middle row.
    const uint32_t white = rgbof(devdata::LOADDATA_CAPTION);
    std::vector<uint32_t> lengths;
    support::PpmImage image;
    for (uint32_t n = 4; n <= frames; n++) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06u.ppm", n);
        ASSERT_TRUE(support::ppm_read(dump / name, support::PpmKind::binary, &image)) << name;
        ASSERT_EQ(image.width, 640u) << name;
        ASSERT_EQ(image.height, 480u) << name;
        auto at = [&](uint32_t x, uint32_t y) { return image.rgb[size_t{y} * 640 + x]; };
        // The background stays behind the loading screen.
        EXPECT_TRUE(near(at(80, 120), rgbof(devdata::loaddata_tilecolour(0)))) << name;
        EXPECT_TRUE(near(at(560, 360), rgbof(devdata::loaddata_tilecolour(7)))) << name;
        uint32_t blink = c.ingame ? at(110, 258) : at(300, 420);
        EXPECT_TRUE(near(blink, rgbof(devdata::LOADDATA_BLINKA)) || near(blink, rgbof(devdata::LOADDATA_BLINKB)))
            << name;
        uint32_t length = 0;
        while (length < c.width && !near(at(c.barx + length, c.bary), white))
            length++;
        // Past the bar's end: the front end's caption, or the tile under the
        // in-game caption.
        const uint32_t endx = c.barx + c.width;
        const uint32_t behind = rgbof(devdata::loaddata_tilecolour(endx / 160 + 4 * (c.bary / 240)));
        EXPECT_TRUE(near(at(endx, c.bary), c.ingame ? behind : white)) << name << ": past the bar's end";
        lengths.push_back(length);
    }
    // Every step shows up as a longer bar, and the last frame shows it full.
    EXPECT_TRUE(std::is_sorted(lengths.begin(), lengths.end()));
    EXPECT_NE(std::find(lengths.begin(), lengths.end(), c.width / 2), lengths.end()) << "50 %";
    EXPECT_EQ(lengths.back(), c.width);
    std::filesystem::remove_all(dump);
}

INSTANTIATE_TEST_SUITE_P(Layouts, HeadlessLoad,
                         ::testing::Values(DumpCase{"frontend", false, 238, 393, 164},
                                           DumpCase{"ingame", true, 173, 259, 246}),
                         [](const ::testing::TestParamInfo<DumpCase>& info) { return info.param.name; });

} // namespace
