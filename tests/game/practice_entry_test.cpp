// A practice game (kind 11) through the test-only game entry on the demo set:
// its start sets the drill up at once (no pre-game) and turns penalties,
// fatigue and injuries down at 78 degrees, a
// re-spot request at a dead ball puts the ball back within the hashes and
// the goal lines, and a change of the practised unit in the practice pause
// sets the drill up again.
#include "frontend/screen.h"
#include "game/pause.h"
#include "game/penalty.h"
#include "game/start.h"
#include "game/state.h"
#include "graphics/display.h"
#include "input/ctrl.h"
#include "onfield/actor.h"
#include "onfield/usercontrol.h"
#include "platform/task.h"
#include "plays/practice.h"
#include "support/game_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace practiceentry {

using support::GameEntry;

constexpr int32_t YARD = 0x100000;
constexpr uint32_t RESPOTAT = 6000; // game ms
constexpr uint8_t RESPOTFLAG = 0x10;

struct Seen {
    bool started = false;
    int32_t levels[19] = {};
    int16_t fatigue = -1, injuries = -1, temperature = -1;
    bool respotasked = false, respotted = false;
    int32_t respotx = 0, respotline = 0;
};
Seen seen;

uint32_t gamems()
{
    return DISP_settings.fixedcount * DISP_settings.fixedstep * DISP_TICKMS;
}

bool balldead()
{
    return (GAME_play.flags & PLAY_BALLLIVE) == 0;
}

void watch(Task*)
{
    if (!seen.started) {
        seen.started = true;
        for (int32_t kind = 0; kind < 19; ++kind)
            seen.levels[kind] = PEN_getlevel(kind);
        seen.fatigue = GAME_state.fatigueon;
        seen.injuries = GAME_state.injurieson;
        seen.temperature = GAME_state.temperature;
    }
    if (seen.respotasked && !seen.respotted && (GAME_state.practiceflag & RESPOTFLAG) == 0) {
        seen.respotted = true;
        seen.respotx = GAME_play.ballspotx;
        seen.respotline = GAME_play.line;
    }
    if (!seen.respotasked && gamems() >= RESPOTAT && balldead()) {
        // A spot beyond the sideline and the goal line, as a run might leave.
        seen.respotasked = true;
        GAME_play.ballspotx = 10 * YARD;
        GAME_play.line = 55 * YARD;
        GAME_state.practiceflag |= RESPOTFLAG;
    }
}

intptr_t startandwatch(int32_t slots)
{
    const intptr_t result = GAME_start(slots);
    TASK_add(watch, 1, 0);
    return result;
}

// The keyboard's practice of the offence drill, as the practice menu starts
// it.
void practice(GameSetup& setup)
{
    setup.kind = GAMEKIND_PRACTICE;
    setup.teams[0] = setup.teams[1] = 3;
    GAME_state.kind = GAMEKIND_PRACTICE;
    GAME_state.practicekind = 1;
    GAME_state.practiceeditor = 0;
    GAME_state.practiceflag = 0;
    GAME_state.temperature = 40;
    GAME_state.fatigueon = 1;
    GAME_state.injurieson = 1;
    for (int32_t kind = 0; kind < 19; ++kind)
        PEN_setlevel(kind, 5);
    PRACTICE_values.pendingkind = 1;
    std::memset(GAME_state.controllers, 0xFF, sizeof GAME_state.controllers);
    std::memset(GAME_state.activecontrollers, 0xFF, sizeof GAME_state.activecontrollers);
    const uint8_t keyboard = CTRL_findkeyboard();
    if (keyboard < CTRL_SLOTS) GAME_state.controllers[keyboard] = 0;
}

TEST_F(GameEntry, APracticeGameStartsTurnedDownAndRespotsTheBallWithinTheField)
{
    seedgames();
    script("device keyboard keyboard\n");
    seen = {};
    EXPECT_EQ(startgame(20, practice, startandwatch), 0);
    EXPECT_EQ(logged("GAME START 11"), 1u);
    ASSERT_TRUE(seen.started);
    for (int32_t kind = 0; kind < 19; ++kind)
        EXPECT_EQ(seen.levels[kind], (kind <= 9 || (kind >= 13 && kind <= 17)) ? 0 : 5) << "penalty " << kind;
    EXPECT_EQ(seen.fatigue, 0);
    EXPECT_EQ(seen.injuries, 0);
    EXPECT_EQ(seen.temperature, 78);
    ASSERT_TRUE(seen.respotted);
    EXPECT_EQ(seen.respotx, 0x2C0000) << "on the nearer hash";
    EXPECT_EQ(seen.respotline, 0x31FFFFF) << "inside the goal line";
}

namespace drillstart {

// The drill as the start leaves it, and the offence's farthest player from
// the ball once they had time to walk.
struct Seen {
    bool started = false;
    int16_t callstate = -1, down = 0;
    int32_t line = -1;
    uint32_t flags = 0;
    int32_t farthest = -1;
    ControllerButtons receiverbuttons = 0;
    uint8_t picked = 0;
};
Seen seen;
constexpr uint32_t WALKED = 4000; // game ms

void watch(Task*)
{
    if (!seen.started) {
        seen.started = true;
        seen.callstate = GAME_play.playcallstate;
        seen.down = GAME_play.down;
        seen.line = GAME_play.line;
        seen.flags = GAME_play.flags;
        seen.receiverbuttons = USER_state.receiverbuttons;
        seen.picked = USER_state.picked;
    }
    if (seen.farthest < 0 && gamems() >= WALKED) {
        seen.farthest = 0;
        for (int32_t slot = 0; slot < 11; ++slot)
            if (const ActorRecord* actor = ACT_lookup(GAME_play.offence, slot); actor != nullptr)
                seen.farthest = std::max({seen.farthest, std::abs(actor->figure->x - GAME_play.ballspotx),
                                          std::abs(actor->figure->y - GAME_play.line)});
    }
}

intptr_t startandwatch(int32_t slots)
{
    const intptr_t result = GAME_start(slots);
    TASK_add(watch, 1, 0);
    return result;
}

} // namespace drillstart

// Practice has no pre-game: its start sets the drill up at once.  A
// scrimmage drill's sides walk from the sidelines to their formation at the
// ball with the calls open; a kick-off drill lines up for the free kick from
// the turned line.  The control state is the new game's: the receiver button
// of a pass an earlier game threw would keep its quarterback from throwing.
TEST_F(GameEntry, APracticeDrillIsSetUpAsTheGameStarts)
{
    struct Case {
        uint8_t kind;
        int16_t down;
        int32_t line;
    } cases[] = {{1, 1, 0}, {3, -1, 20 * YARD}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        seedgames();
        script("device keyboard keyboard\n");
        drillstart::seen = {};
        EXPECT_EQ(startgame(
                      16,
                      [&c](GameSetup& setup) {
                          practice(setup);
                          GAME_state.practicekind = PRACTICE_values.pendingkind = c.kind;
                          USER_state.receiverbuttons = USER_THROWBUTTON;
                          USER_state.picked = 3;
                      },
                      drillstart::startandwatch),
                  0);
        ASSERT_TRUE(drillstart::seen.started);
        EXPECT_EQ(drillstart::seen.receiverbuttons, 0u) << "no throw started";
        EXPECT_EQ(drillstart::seen.picked, USER_NONE) << "no receiver picked";
        EXPECT_GE(drillstart::seen.callstate, 1) << "the calls open";
        EXPECT_EQ(drillstart::seen.down, c.down);
        EXPECT_EQ(drillstart::seen.line, c.line);
        EXPECT_EQ(drillstart::seen.flags & PLAY_KICKOFFHOLD, 0u) << "no kick-off hold in practice";
        if (c.kind == 1) {
            EXPECT_GE(drillstart::seen.farthest, 0);
            EXPECT_LT(drillstart::seen.farthest, 15 * YARD) << "in formation, not on the sideline";
        }
    }
}

namespace kickoffdrill {

// The practice pause, opened by the keyboard's pause key at a dead ball of
// the offence drill; its control screen (CONTROL SETUP, an item the pause
// keeps hidden) is opened over it by the test.
struct Seen {
    bool paused = false, resumed = false;
    // As the play-calling screen opens again after the pause.
    int32_t line = 0, spotx = -1;
    int16_t down = 0;
    uint8_t kind = 0;
};
Seen seen;

void watch(Task*)
{
    const ScreenDescriptor* current = SCREEN_manager != nullptr ? SCREEN_current() : nullptr;
    if (!seen.paused && current == PRACTICE_pausescreen() && SCREEN_manager->state == SCREEN_RUNNING) {
        seen.paused = true;
        SCREEN_push(PRACTICE_controlscreen());
    }
    if (seen.paused && !seen.resumed && PAUSE_state.menuup == 0 && GAME_play.playcallstate == 2) {
        seen.resumed = true;
        seen.line = GAME_play.line;
        seen.spotx = GAME_play.ballspotx;
        seen.down = GAME_play.down;
        seen.kind = GAME_state.practicekind;
    }
}

intptr_t startandwatch(int32_t slots)
{
    const intptr_t result = GAME_start(slots);
    TASK_add(watch, 1, 0);
    return result;
}

} // namespace kickoffdrill

TEST_F(GameEntry, AControlChangeToKickOffInThePracticePauseLinesUpAFreeKickFromTheTurnedLine)
{
    // CONTROL from OFFENSE two choices right is KICK OFF; SPACEBAR leaves the
    // control screen, SPACEBAR again the pause.  The drill is rebuilt as a
    // kick unit's: the free kick's place (the middle of the field, 20 yards
    // from the kicking side's goal line) with the line turned end for end,
    // and the new play's calls open for a kick-off.
    seedgames();
    script("device keyboard keyboard\n"
           "game 12000 keyboard down ESCAPE\ngame 12100 keyboard up ESCAPE\n"
           "game 14200 keyboard down RIGHT\ngame 14300 keyboard up RIGHT\n"
           "game 14900 keyboard down RIGHT\ngame 15000 keyboard up RIGHT\n"
           "game 15600 keyboard down SPACE\ngame 15700 keyboard up SPACE\n"
           "game 17000 keyboard down SPACE\ngame 17100 keyboard up SPACE\n");
    kickoffdrill::seen = {};
    EXPECT_EQ(startgame(30, practice, kickoffdrill::startandwatch), 0);
    EXPECT_EQ(screenlines(), (std::vector<std::string>{"PRACTICEpause", "PRACTICEcontrol", "PRACTICEpause"}));
    ASSERT_TRUE(kickoffdrill::seen.resumed) << "the calls open again after the pause";
    EXPECT_EQ(kickoffdrill::seen.kind, 3);
    EXPECT_EQ(kickoffdrill::seen.down, -1);
    EXPECT_EQ(kickoffdrill::seen.spotx, 0);
    EXPECT_EQ(kickoffdrill::seen.line, 20 * YARD);
}

} // namespace practiceentry
