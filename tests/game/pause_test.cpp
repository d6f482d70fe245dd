// The in-game menus' logic without a field: who pauses and for which side,
// the frame-rate warning's windows, the settings rows, the penalty levels'
// events, HELMET CAM's rules and the practice hooks.
#include "frontend/controls.h"
#include "frontend/records/usersettings.h"
#include "frontend/usersettings.h"
#include "game/gamesettings.h"
#include "game/options.h"
#include "game/pause.h"
#include "game/pauseint.h"
#include "game/penalty.h"
#include "game/pstat.h"
#include "input/ctrl.h"
#include "input/device.h"
#include "onfield/camera.h"
#include "onfield/markers.h"
#include "onfield/play.h"
#include "onfield/usercontrol.h"
#include "platform/framestate.h"
#include "plays/playcalling.h"
#include "rules_support.h"

#include <cstring>

using namespace rules_test;

namespace {

constexpr uint8_t END = 0xFF;

class PauseTest : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        reset();
    }
    // A fresh game, no controllers, no menu state.
    static void reset()
    {
        fresh();
        resetinput();
        PAUSE_state = {0, PAUSE_NOTIMEOUT, 0, 0, PAUSE_ANYCONTROLLER, 0, 0, 0, 0, 0};
        std::memset(GAME_state.activecontrollers, END, sizeof GAME_state.activecontrollers);
        FRAME_resetmonitor();
        FRAME_armmonitor();
        GAME_practicehold = 0;
    }
    void TearDown() override
    {
        resetinput();
        FRAME_resetmonitor();
        FRAME_armmonitor();
        RulesTest::TearDown();
    }
    static void resetinput()
    {
        for (ControllerSlot& slot : CTRL_slots)
            slot = {};
        for (InputDevice& device : CTRL_devices) {
            device.acquired = 0;
            device.kind = 0;
        }
        CTRL_slotcount = 0;
    }
    // Slots 0..n-1 on live keyboards (device = slot), none pressing anything.
    static void plugged(uint16_t count)
    {
        CTRL_slotcount = count;
        for (uint16_t i = 0; i < count; ++i) {
            CTRL_slots[i].device = i;
            CTRL_devices[i].acquired = 1;
            CTRL_devices[i].kind = CTRL_KINDKEYBOARD;
        }
    }
    static void humans(std::initializer_list<std::pair<uint8_t, uint8_t>> slotsandsides)
    {
        uint32_t n = 0;
        for (auto [slot, side] : slotsandsides) {
            GAME_state.activecontrollers[n++] = slot;
            GAME_state.controllerside[slot] = side;
        }
    }
    // Live frames of the ticks each, the ball live.
    static void liveframes(int32_t frames, uint16_t ticks)
    {
        GAME_play.flags |= PLAY_BALLLIVE;
        VIEW_frameticks = ticks;
        for (int32_t i = 0; i < frames; ++i)
            FRAME_monitor();
    }
    static void deadframe()
    {
        GAME_play.flags &= ~PLAY_BALLLIVE;
        FRAME_monitor();
    }
};

// Who the poll takes for the pauser, and the side and kind it gives the run.
TEST_F(PauseTest, ThePollFindsThePauserAndItsSide)
{
    struct Case {
        const char* name;
        std::function<void()> set;
        uint8_t controller, side, kind;
        int16_t callstate = 0;
    };
    const Case cases[] = {
        {"an unplugged controller pauses for its side",
         [] {
             humans({{0, 0}, {1, 1}});
             CTRL_devices[1].acquired = 0;
         },
         1, 1, PAUSE_KINDPAUSE},
        {"the last match in the list wins",
         [] {
             humans({{2, 1}, {0, 0}});
             CTRL_slots[0].state = PAUSE_BUTTON;
             CTRL_slots[2].state = PAUSE_BUTTON;
         },
         0, 0, PAUSE_KINDPAUSE},
        {"no active list: any controller, side 0",
         [] {
             CTRL_slots[1].state = PAUSE_BUTTON;
             PAUSE_state.side = 1;
         },
         1, 0, PAUSE_KINDPAUSE},
        {"practice opens the practice pause",
         [] {
             humans({{0, 1}});
             CTRL_slots[0].state = PAUSE_BUTTON;
             GAME_state.kind = GAMEKIND_PRACTICE;
         },
         0, 1, PAUSE_KINDPRACTICE},
        {"practice in an editor session opens the editor menu",
         [] {
             humans({{0, 1}});
             CTRL_slots[0].state = PAUSE_BUTTON;
             GAME_state.kind = GAMEKIND_PRACTICE;
             GAME_state.practiceeditor = 2;
         },
         0, 1, PAUSE_KINDEDITOR},
        {"play-calling state 11 takes a pause as no screen does",
         [] {
             humans({{0, 1}});
             CTRL_slots[0].state = PAUSE_BUTTON;
         },
         0, 1, PAUSE_KINDPAUSE, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        plugged(3);
        GAME_play.playcallstate = c.callstate;
        c.set();
        EXPECT_EQ(PAUSE_poll(7), 7);
        EXPECT_EQ(PAUSE_state.controller, c.controller);
        EXPECT_EQ(PAUSE_state.side, c.side);
        EXPECT_EQ(PAUSE_state.kind, c.kind);
    }
}

// A waiting frame-rate box pauses for the first listed controller, keeping
// the side; a list without one pauses controller 0.
TEST_F(PauseTest, AWaitingWarningPausesForTheFirstListedController)
{
    plugged(3);
    for (int32_t i = 0; i < 3; ++i)
        liveframes(73, 7);
    deadframe();
    ASSERT_EQ(FRAME_boxpending(), 1);
    humans({{2, 1}, {0, 0}});
    PAUSE_state.side = 1;
    PAUSE_poll(0);
    EXPECT_EQ(PAUSE_state.controller, 2);
    EXPECT_EQ(PAUSE_state.side, 1);
    std::memset(GAME_state.activecontrollers, END, sizeof GAME_state.activecontrollers);
    PAUSE_state.controller = 9;
    PAUSE_poll(0);
    EXPECT_EQ(PAUSE_state.controller, 0);
}

// No pause while the halftime menu runs, the game is over or the play-calling
// screen is in a state that does not take one; state 3 hands the pause over.
TEST_F(PauseTest, ThePollRefusesOrHandsOver)
{
    struct Case {
        const char* name;
        std::function<void()> set;
        int16_t callstateafter;
        bool paused;
    };
    const Case cases[] = {
        {"halftime menu up", [] { GAME_play.flags |= PAUSE_HALFTIMEUP; }, 0, false},
        {"game over", [] { GAME_state.period = 7; }, 0, false},
        {"play calling busy", [] { GAME_play.playcallstate = 1; }, 1, false},
        {"nobody pressed", [] { CTRL_slots[0].state = 0; }, 0, false},
        {"play calling takes it", [] { GAME_play.playcallstate = 3; }, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        plugged(1);
        humans({{0, 0}});
        CTRL_slots[0].state = PAUSE_BUTTON;
        PCALL_shared.pausingcontroller = -1;
        c.set();
        PAUSE_poll(0);
        EXPECT_EQ(GAME_play.playcallstate, c.callstateafter);
        EXPECT_EQ(PAUSE_state.controller, PAUSE_ANYCONTROLLER);
        EXPECT_EQ(PCALL_shared.pausingcontroller, c.callstateafter == 4 ? 0 : -1);
    }
}

// The warning is queued once, at a dead ball, after three slow windows in a
// row 300 ticks apart; a fast window starts the count again.
TEST_F(PauseTest, ThreeSlowWindowsQueueOneWarning)
{
    struct Case {
        const char* name;
        std::function<void()> live;
        std::function<void()> set;
        int32_t pending;
    };
    // A slow window is 30 samples of 7 ticks; after it the monitor waits
    // 300 ticks (43 frames of 7) before it samples again.
    auto slow = [] {
        liveframes(30, 7);
        liveframes(43, 7);
    };
    const Case cases[] = {
        {"three slow windows", [&] { slow(), slow(), slow(); }, [] {}, 1},
        {"two slow windows", [&] { slow(), slow(); }, [] {}, 0},
        {"a fast window between", [&] { slow(), slow(), liveframes(30, 6), slow(), slow(); }, [] {}, 0},
        {"in practice", [&] { slow(), slow(), slow(); }, [] { GAME_state.kind = GAMEKIND_PRACTICE; }, 0},
        {"in the attract demo", [&] { slow(), slow(), slow(); }, [] { GAME_state.kind = GAMEKIND_DEMO; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.set();
        c.live();
        EXPECT_EQ(FRAME_boxpending(), 0); // never while the ball is live
        deadframe();
        EXPECT_EQ(FRAME_boxpending(), c.pending);
    }
}

// Once warned, the monitor stays off until the detail settings re-arm it.
TEST_F(PauseTest, TheWarningComesOnceUntilReArmed)
{
    for (int32_t i = 0; i < 3; ++i)
        liveframes(73, 7);
    deadframe();
    ASSERT_EQ(FRAME_boxpending(), 1);
    FRAME_resetmonitor(); // the box shown and gone
    for (int32_t i = 0; i < 3; ++i)
        liveframes(73, 7);
    deadframe();
    EXPECT_EQ(FRAME_boxpending(), 0);
    FRAME_armmonitor();
    for (int32_t i = 0; i < 3; ++i)
        liveframes(73, 7);
    deadframe();
    EXPECT_EQ(FRAME_boxpending(), 1);
}

// Each choice row writes its own setting; the labels take 0, 1, 3, 2.
TEST_F(PauseTest, EachSettingsRowWritesItsSetting)
{
    struct Case {
        int32_t row, choice;
        std::function<int32_t()> setting;
        int32_t expected;
    };
    const Case cases[] = {
        {0, 2, [] { return int32_t{GAME_state.skill}; }, 2},
        {1, 1, [] { return int32_t{GAME_options.passing}; }, 1},
        {2, 1, [] { return int32_t{GAME_state.injurieson}; }, 1},
        {3, 1, [] { return int32_t{GAME_options.commentary}; }, 1},
        {4, 1, [] { return int32_t{GAME_state.fatigueon}; }, 1},
        {5, 0, [] { return int32_t{USER_markers.labelmode}; }, 0},
        {5, 1, [] { return int32_t{USER_markers.labelmode}; }, 1},
        {5, 2, [] { return int32_t{USER_markers.labelmode}; }, 3},
        {5, 3, [] { return int32_t{USER_markers.labelmode}; }, 2},
        {6, 0, [] { return int32_t{PSTAT_highlighton}; }, 0},
        {7, 1, [] { return CAM_followsplayer(); }, 1},
        {8, 1, [] { return int32_t{USER_state.presetoption}; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " choice " << c.choice);
        PAUSE_applysetting(c.row, c.choice);
        EXPECT_EQ(c.setting(), c.expected);
        EXPECT_EQ(PAUSE_settingvalue(c.row), c.choice);
    }
    USER_state.presets[3][1] = 7;
    PAUSE_applysetting(8, 0);
    EXPECT_EQ(USER_state.presets[3][1], USER_NONE);
    PAUSE_applysetting(7, 0);
    EXPECT_EQ(CAM_followsplayer(), 0);
    PSTAT_highlighton = 1;
}

// ARCADE disables fatigue, injuries and penalty levels; the player-follow row
// needs exactly one human and a dead ball.
TEST_F(PauseTest, RowsDisabledOnEntry)
{
    struct Case {
        const char* name;
        std::function<void()> set;
        std::vector<int32_t> disabled;
    };
    const Case cases[] = {
        {"one human, dead ball",
         [] {
             humans({{0, 0}});
         },
         {}},
        {"arcade",
         [] {
             humans({{0, 0}}), GAME_state.style = 1;
         },
         {2, 4, 10}},
        {"two humans",
         [] {
             humans({{0, 0}, {1, 1}});
         },
         {7}},
        {"ball live",
         [] {
             humans({{0, 0}}), GAME_play.flags |= PLAY_BALLLIVE;
         },
         {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.set();
        std::vector<int32_t> disabled;
        for (int32_t row = 0; row < 13; ++row)
            if (PAUSE_settingenabled(row) == 0) disabled.push_back(row);
        EXPECT_EQ(disabled, c.disabled);
    }
}

// The penalty rows' events: the cursor within 0-11, one row's level within
// 0-8, and all rows up or down without passing the ends.
TEST_F(PauseTest, PenaltyLevelEventsKeepTheBounds)
{
    int8_t levels[12] = {8, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 7};
    int32_t row = 0;
    PAUSE_penaltyevent(levels, &row, UI_UP);
    EXPECT_EQ(row, 0);
    PAUSE_penaltyevent(levels, &row, UI_RIGHT);
    EXPECT_EQ(levels[0], 8);
    PAUSE_penaltyevent(levels, &row, UI_BUTTON6);
    const int8_t up[12] = {8, 1, 5, 5, 5, 5, 5, 5, 5, 5, 5, 8};
    EXPECT_TRUE(std::equal(levels, levels + 12, up));
    PAUSE_penaltyevent(levels, &row, UI_BUTTON6);
    const int8_t allup[12] = {8, 2, 6, 6, 6, 6, 6, 6, 6, 6, 6, 8};
    EXPECT_TRUE(std::equal(levels, levels + 12, allup));
    row = 11;
    PAUSE_penaltyevent(levels, &row, UI_DOWN);
    EXPECT_EQ(row, 11);
    PAUSE_penaltyevent(levels, &row, UI_LEFT);
    EXPECT_EQ(levels[11], 7);
    for (int32_t i = 0; i < 10; ++i)
        PAUSE_penaltyevent(levels, &row, UI_BUTTON5);
    for (int8_t level : levels)
        EXPECT_EQ(level, 0);
}

// HELMET CAM: not with two humans (a stored one falls back to view 0), nor in
// the editor's practice sessions.
TEST_F(PauseTest, HelmetCamRules)
{
    humans({{0, 0}});
    EXPECT_EQ(PAUSE_helmetallowed(), 1);
    GAME_state.kind = GAMEKIND_PRACTICE;
    GAME_state.practiceeditor = 1;
    EXPECT_EQ(PAUSE_helmetallowed(), 0);
    GAME_state.practiceeditor = 0;
    EXPECT_EQ(PAUSE_helmetallowed(), 1);
    const uint8_t stored = USET_u8(USET_CAMERAVIEW);
    USET_setu8(USET_CAMERAVIEW, 5);
    EXPECT_EQ(PAUSE_enterview(), 5);
    humans({{0, 0}, {1, 1}});
    EXPECT_EQ(PAUSE_helmetallowed(), 0);
    EXPECT_EQ(PAUSE_enterview(), 0);
    EXPECT_EQ(USET_u8(USET_CAMERAVIEW), 0);
    USET_setu8(USET_CAMERAVIEW, stored);
}

// The practice set-up: penalties 0-9 and 13-17 off, the others kept; fatigue
// and injuries off at 78 degrees.
TEST_F(PauseTest, PracticeSetupTurnsTheGameDown)
{
    for (int32_t kind = 0; kind < 19; ++kind)
        PEN_setlevel(kind, 5);
    GAME_state.fatigueon = 1;
    GAME_state.injurieson = 1;
    GAME_practicesetup();
    for (int32_t kind = 0; kind < 19; ++kind)
        EXPECT_EQ(PEN_getlevel(kind), (kind <= 9 || (kind >= 13 && kind <= 17)) ? 0 : 5) << kind;
    EXPECT_EQ(GAME_state.fatigueon, 0);
    EXPECT_EQ(GAME_state.injurieson, 0);
    EXPECT_EQ(GAME_state.temperature, 78);
}

// A re-spot puts the ball within the hashes and the goal lines, down 1;
// drills of the kick units are not re-spotted.
TEST_F(PauseTest, RespotClampsTheSpot)
{
    struct Case {
        int32_t x, line, wantx, wantline;
        uint8_t kind = 1;
    };
    const Case cases[] = {
        {yards(10), yards(20), 0x2C0000, yards(20)},
        {-yards(10), yards(55), -0x2C0000, 0x31FFFFF},
        {yards(1), -yards(70), yards(1), -0x31FFFFF},
        {yards(10), yards(55), yards(10), yards(55), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.line);
        reset();
        GAME_state.kind = GAMEKIND_PRACTICE;
        GAME_state.practicekind = c.kind;
        GAME_play.ballspotx = c.x;
        GAME_play.line = c.line;
        GAME_play.down = 3;
        GAME_practicerespot();
        EXPECT_EQ(GAME_play.ballspotx, c.wantx);
        EXPECT_EQ(GAME_play.line, c.wantline);
        EXPECT_EQ(GAME_play.down, c.kind == 3 ? 3 : 1);
    }
}

} // namespace
