// The pre-snap phase on the play rig's field: the computer's snap schedule
// against the play clock, the signal calls, the pace a side lines up with, a
// computer defence's second alignment, the human's snap, audible window and
// timeout button, and the computer's timeouts.
#include "game/clock.h"
#include "game/eventqueue.h"
#include "game/officials.h"
#include "game/penalty.h"
#include "game/playstate.h"
#include "game/presnap.h"
#include "game/rules.h"
#include "game/sequence.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/display.h"
#include "input/ctrl.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/blocking.h"
#include "onfield/camera.h"
#include "onfield/play.h"
#include "onfield/playcall.h"
#include "onfield/playlog.h"
#include "onfield/usercontrol.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "plays/records.h"
#include "scene/anim.h"
#include "sound/engine.h"
#include "sound/fx.h"
#include "support/coach_block.h"
#include "support/menu_clicks.h"
#include "support/play_runner.h"
#include "support/sound_rig.h"
#include "support/support.h"
#include "support/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int32_t YARD = 0x100000;
constexpr uint8_t SET = 46;
// Seeds spread over the generator's range (small ones draw low at first).
constexpr uint32_t SEEDSTEP = 0x9E3779B9u;

class Presnap : public ::testing::Test {
protected:
    void SetUp() override
    {
        config.situation.line = -20 * YARD;
        support::lineupacross(config);
        for (uint32_t slot = 0; slot < 11; ++slot) {
            config.plays[0].slots[slot] = {{0}};
            config.plays[1].slots[slot] = {{0}};
        }
        config.formations[0].ids[7] = 0;
        config.formations[0].ballslot = 2;
        config.formations[1].kind = 0x10; // the defence may show a second alignment
        config.plays[0].word = 0x4000;
        rig.setup(config);
        GAME_state.activecontrollers[0] = 0xFF;
        ready();
    }

    // Both sides set at the line with their plays on the field, the
    // schedule as the plays' application leaves it.
    void ready()
    {
        for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next) {
            actor->queue[0].opcode = ASGN_IDLE;
            actor->currentanim = SET;
        }
        ONF_play.ballstate = BALL_ATLINE;
        ONF_play.carrier = nullptr;
        GAME_state.kind = 0;
        GAME_state.period = 1;
        GAME_state.timeleft = 300;
        GAME_state.playclock = 25;
        GAME_play.whistledelay = GAME_play.postplaytimer = 0;
        GAME_play.down = 1;
        GAME_play.flags = PLAY_PRESNAP;
        GAME_play.sideplaystate[0] = GAME_play.sideplaystate[1] = 1;
        ASGN_motion.slot = -1;
        CAM_main.mode = 0;
        PlaySequence& seq = GAME_sequence;
        seq.readycountdown = 22;
        seq.snaptime = 0;
        seq.snapdelay = -1;
        seq.signalcalls = 0;
        seq.hurry = 2;
        seq.audibletimers[0] = seq.audibletimers[1] = 30000; // no computer audible in these runs
        seq.pendingaudible[0] = seq.pendingaudible[1] = 0;
        seq.nohuddlereaction = 0;
        VIEW_frameticks = 1;
    }

    // The play clock runs down a second at a time, three frames each: the
    // clock at the ready point and at the snap (-1 when they never came).
    struct Run {
        int32_t ready = -1, snap = -1;
    };
    Run runclock(int16_t from)
    {
        Run run;
        for (int16_t clock = from; clock >= 0 && run.snap < 0; --clock) {
            GAME_state.playclock = clock;
            for (int frame = 0; frame < 3 && run.snap < 0; ++frame) {
                GAME_presnap();
                if (run.ready < 0 && GAME_sequence.readycountdown == -1) run.ready = clock;
                if ((GAME_play.flags & PLAY_BALLLIVE) != 0) run.snap = clock;
            }
        }
        return run;
    }

    // A human on controller slot 0 for the team, with layout 0.
    void human(int32_t team)
    {
        GAME_state.activecontrollers[0] = 0;
        GAME_state.activecontrollers[1] = 0xFF;
        GAME_state.controllerside[0] = static_cast<uint8_t>(team);
        USER_state.layouts[0] = 0;
        GAME_play.flags |= team == GAME_play.offence ? PLAY_HUMANOFFENCE : PLAY_HUMANDEFENCE;
    }
    void press(ControllerButtons mask) { USER_state.current[0] = mask; }

    support::PlayRig rig;
    support::RunConfig config;
};

TEST_F(Presnap, TheComputerSnapsOnItsScheduleNeverWithinASecondOfTheReadyPoint)
{
    struct Case {
        const char* what;
        uint32_t flags;
        int32_t earliest, latest; // seconds after the ready point
        int32_t at;               // the play clock it snaps at, -1 any
    };
    const Case cases[] = {
        {"a plain snap", 0, 1, 7, -1},
        {"hurrying", PLAY_HURRYUP, 1, 2, -1},
        {"playing for time while the game clock runs", PLAY_GAMECLOCK | PLAY_RUNDOWN, 1, 25, 2},
        {"the game clock stopped: no waiting for time", PLAY_RUNDOWN, 1, 7, -1},
    };
    for (const Case& c : cases) {
        int32_t widest = 0;
        for (uint32_t seed = 1; seed <= 24; ++seed) {
            ready();
            GAME_play.flags |= c.flags;
            RAND_setseed(seed * SEEDSTEP);
            const Run run = runclock(25);
            ASSERT_GE(run.snap, 0) << c.what << " seed " << seed;
            ASSERT_GE(run.ready, 0) << c.what;
            EXPECT_GE(run.ready - run.snap, c.earliest) << c.what << " seed " << seed;
            EXPECT_LE(run.ready - run.snap, c.latest) << c.what << " seed " << seed;
            if (c.at >= 0) {
                EXPECT_EQ(run.snap, c.at) << c.what;
            }
            widest = std::max(widest, run.ready - run.snap);
        }
        if (c.at < 0) {
            EXPECT_EQ(widest, c.latest) << c.what << ": the draw reaches its top";
        }
    }
}

TEST_F(Presnap, TheReadyPointWaitsForTheOffenceToStandStill)
{
    ActorRecord* receiver = ACT_lookup(GAME_play.offence, 8);
    receiver->queue[0].opcode = 5; // still walking
    receiver->currentanim = 47;
    GAME_state.playclock = 20;
    GAME_presnap();
    EXPECT_EQ(GAME_sequence.readycountdown, 19) << "the countdown follows the clock";
    EXPECT_EQ(GAME_sequence.snaptime, 0) << "nothing drawn while the snap may not come";
    receiver->queue[0].opcode = ASGN_IDLE;
    receiver->currentanim = SET;
    GAME_state.playclock = 19;
    GAME_presnap();
    EXPECT_EQ(GAME_sequence.readycountdown, -1);
    EXPECT_GE(GAME_sequence.snaptime, 12);
    EXPECT_LE(GAME_sequence.snaptime, 18);
}

TEST_F(Presnap, AtAKickTheCountdownStopsAtZero)
{
    GAME_play.down = -1;
    GAME_state.playclock = 10;
    GAME_sequence.readycountdown = 10;
    GAME_presnap();
    EXPECT_EQ(GAME_sequence.readycountdown, -1) << "the kick is ready";
    // With the play clock at 0 the countdown stops at 0, not below.
    ready();
    GAME_play.down = -1;
    ACT_lookup(GAME_play.defence, 3)->queue[0].opcode = 5; // a kicking-team player not set
    ACT_lookup(GAME_play.defence, 3)->currentanim = 47;
    GAME_state.playclock = 0;
    GAME_sequence.readycountdown = 3;
    GAME_sequence.snaptime = -1;
    GAME_presnap();
    EXPECT_EQ(GAME_sequence.readycountdown, 0);
}

// The same field with the game's sound started on the demo sound archive
// (output discarded, the driver paced by hand), so that the effects the
// pre-snap phase plays are heard.
class PresnapHeard : public Presnap {
protected:
    void SetUp() override
    {
        Presnap::SetUp();
        sound = std::make_unique<support::DemoSound>(rig.folder(), SND_DRIVER3D | SND_SOFTPLACE, 1, FX_GAMESET);
    }
    void TearDown() override { sound.reset(); }
    std::unique_ptr<support::DemoSound> sound;
};

TEST_F(PresnapHeard, AtAKickTheWhistleAndTheKickersReadyAnimationComeAtTheReadyPoint)
{
    constexpr int32_t WHISTLE = 27, READYANIM = 31;
    GAME_play.down = -1;
    ActorRecord* kicker = ACT_lookup(GAME_play.defence, 0);
    ASSERT_NE(kicker, nullptr);
    ASSERT_NE(kicker->figure, nullptr);
    GAME_sequence.readycountdown = 8;
    bool early = false; // the whistle or the stance before the ready point
    int32_t readyat = -1;
    for (int16_t clock = 12; clock >= 0 && readyat < 0; --clock) {
        GAME_state.playclock = clock;
        early = early || SND_fxplaying(WHISTLE) != 0 || kicker->currentanim == READYANIM;
        GAME_presnap();
        if (GAME_sequence.readycountdown == -1) readyat = clock;
    }
    EXPECT_EQ(readyat, 8) << "the kick is ready when the play clock comes down to the countdown";
    EXPECT_FALSE(early);
    EXPECT_NE(SND_fxplaying(WHISTLE), 0) << "the whistle at the ready point";
    EXPECT_EQ(kicker->currentanim, READYANIM) << "the kicker's ready stance at the same point";
}

TEST_F(Presnap, PracticeHoldsTheReadyCountdownAt23)
{
    struct Case {
        const char* what;
        int16_t clock, countdown;
        bool notready;
    };
    const Case cases[] = {
        {"the play clock still above the countdown", 10, 0, false},
        {"the snap may come but the side is not ready", 1, 5, true},
    };
    for (const Case& c : cases) {
        ready();
        GAME_state.kind = GAMEKIND_PRACTICE;
        if (c.notready) {
            // A kick whose receiving side still has a man walking: the snap
            // may come (a man in motion is let through) but nobody is ready.
            GAME_play.down = -1;
            ASGN_motion.slot = 8;
            ActorRecord* walker = ACT_lookup(GAME_play.offence, 8);
            walker->queue[0].opcode = 5;
            walker->currentanim = 47;
        }
        GAME_state.playclock = c.clock;
        GAME_sequence.readycountdown = c.countdown;
        GAME_presnap();
        EXPECT_EQ(GAME_sequence.readycountdown, 23) << c.what;
    }
}

TEST_F(Presnap, SignalCallsLowerTheHurryAndSetTheSnapDelayOnlyThreeTimesAndItRunsOut)
{
    PlaySequence& seq = GAME_sequence;
    seq.readycountdown = -1;
    seq.hurry = 9;
    seq.snaptime = 1; // far off
    // Two frames without a call follow each call: the delay counts down by
    // one a frame, and only the first three calls set it again.
    const int16_t hurry[] = {8, 7, 6, 5, 4, 3};
    const int16_t delay[] = {8, 7, 6, 3, 0, 0};
    for (int call = 0; call < 6; ++call) {
        seq.signaltimer = 0;
        GAME_presnap();
        EXPECT_EQ(seq.hurry, hurry[call]) << "call " << call + 1;
        EXPECT_EQ(seq.snapdelay, delay[call]) << "call " << call + 1;
        EXPECT_GE(seq.signaltimer, 60);
        EXPECT_LT(seq.signaltimer, 100);
        EXPECT_EQ(GAME_presnapwait(), seq.snapdelay);
        seq.signaltimer = 50;
        GAME_presnap();
        GAME_presnap();
        EXPECT_EQ(GAME_presnapwait(), std::max(delay[call] - 2, 0)) << "after call " << call + 1;
    }
    EXPECT_EQ(seq.signalcalls, 6);
    // A kick play makes no calls.
    GAME_play.flags |= PLAY_KICKPLAY;
    seq.signaltimer = 0;
    seq.hurry = 5;
    GAME_presnap();
    EXPECT_EQ(seq.hurry, 5);
}

TEST_F(Presnap, ThePaceFollowsQuarterScoreAndPlayClock)
{
    struct Case {
        const char* what;
        int16_t period, timeleft, own, other, playclock;
        int32_t pace;
    };
    const Case cases[] = {
        {"4th quarter, 250 s left, trailing", 4, 250, 7, 10, 25, 2},
        {"4th quarter, 250 s left, leading", 4, 250, 10, 7, 25, 0},
        {"leading, play clock 12", 4, 250, 10, 7, 12, 0},
        {"leading, play clock 11", 4, 250, 10, 7, 11, 1},
        {"leading, play clock 6", 4, 250, 10, 7, 6, 2},
        {"3rd quarter, down by 14, 10 s left", 3, 10, 0, 14, 25, 1},
        {"3rd quarter, down by 13", 3, 10, 0, 13, 25, 0},
        {"2nd quarter, 120 s left, leading", 2, 120, 10, 0, 25, 2},
        {"1st quarter, 100 s left, trailing", 1, 100, 0, 7, 25, 0},
    };
    for (const Case& c : cases) {
        ready();
        GAME_state.period = c.period;
        GAME_state.timeleft = c.timeleft;
        GAME_state.playclock = c.playclock;
        GAME_teams[GAME_play.offence].score = c.own;
        GAME_teams[GAME_play.defence].score = c.other;
        EXPECT_EQ(GAME_pace(), c.pace) << c.what;
    }
    GAME_teams[0].score = GAME_teams[1].score = 0;
}

TEST_F(Presnap, AComputerDefenceShowsItsSecondAlignmentByKindDownAndLine)
{
    struct Case {
        const char* what;
        uint8_t offencekind;
        int16_t down;
        int32_t line; // yards
        int32_t draw; // the chance drawn, 0 none
        bool always;
    };
    const Case cases[] = {
        {"an offence of kind 3", 3, 1, 0, 0, true},    {"an offence of kind 4", 4, 1, 0, 0, true},
        {"short of 30, 2nd down", 0, 2, 10, 0, false}, {"short of 30, 3rd down", 0, 3, 10, 20, false},
        {"at 30, 3rd down", 0, 3, 30, 0, true},        {"at 30, 1st down", 0, 1, 30, 40, false},
    };
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            ready();
            GAME_play.down = c.down;
            GAME_play.line = c.line * YARD;
            GAME_play.offenceformation = 0;
            GAME_teams[GAME_play.offence].formations[0] = 1;
            GAME_teams[GAME_play.defence].currentformation = 0;
            GAME_play.defenceplay = 0;
            // The offence formation's kind is read from its record's byte 2.
            uint8_t* kind = const_cast<uint8_t*>(PLAY_getformation(0, 0).data) + 2;
            const uint8_t saved = *kind;
            *kind = c.offencekind;
            RAND_setseed(seed * SEEDSTEP);
            const bool drawn = c.draw != 0 && static_cast<int32_t>(RAND_range(100)) < c.draw;
            const uint32_t after = RAND_getseed();
            RAND_setseed(seed * SEEDSTEP);
            GAME_cpualigncheck();
            *kind = saved;
            const bool expected = c.always || drawn;
            EXPECT_EQ((GAME_play.defenceplay & GAME_REALIGNBIT) != 0, expected) << c.what << " seed " << seed;
            EXPECT_EQ(RAND_getseed(), c.draw != 0 ? after : seed * SEEDSTEP) << c.what << ": one draw";
        }
    }
}

TEST_F(Presnap, AHumanSnapPressIsDroppedUntilTheSnapMayComeAndThePlayersAreSet)
{
    human(GAME_play.offence);
    const ControllerButtons snap = USER_buttonlayout(0)->actions[1];
    ASSERT_NE(snap, 0u);
    GAME_state.playclock = 25; // above every ready point: the computer schedule stays out
    GAME_sequence.readycountdown = 10;
    ActorRecord* quarterback = ACT_lookup(GAME_play.offence, 2);
    quarterback->controller = 0x40;
    ONF_play.ballstate = 0; // the snap may not come
    press(snap);
    GAME_presnap();
    press(0);
    GAME_presnap();
    ONF_play.ballstate = BALL_ATLINE;
    GAME_presnap();
    EXPECT_EQ(GAME_play.flags & PLAY_BALLLIVE, 0u) << "the dropped press does not wait";
    press(snap);
    GAME_presnap();
    EXPECT_EQ(GAME_play.flags & PLAY_BALLLIVE, 0u) << "the players are not yet ready";
    press(0);
    GAME_presnap();
    GAME_sequence.readycountdown = -1;
    GAME_presnap();
    EXPECT_EQ(GAME_play.flags & PLAY_BALLLIVE, 0u) << "a held button is not a new press";
    press(snap);
    GAME_presnap();
    EXPECT_NE(GAME_play.flags & PLAY_BALLLIVE, 0u);
    quarterback->controller = 0;
}

// The kick after a safety: the human kicking team opens no audible window,
// but its snap press is read (left unread, the kick never came and the game
// stood at the free kick).
TEST_F(Presnap, AHumanKicksTheFreeKickAfterASafetyWithoutAnAudibleWindow)
{
    human(GAME_play.defence);
    GAME_play.down = -1;
    GAME_play.flags |= PLAY_FREEKICK;
    const ButtonLayout* layout = USER_buttonlayout(0);
    ASSERT_NE(layout, nullptr);
    ActorRecord* kicker = ACT_lookup(GAME_play.defence, 0);
    kicker->controller = 0x40;
    GAME_state.playclock = 25;
    GAME_sequence.readycountdown = -1;
    press(layout->actions[0]);
    GAME_presnap();
    EXPECT_EQ(GAME_sequence.pendingaudible[0], 0) << "no audible window at the free kick";
    press(0);
    GAME_presnap();
    EXPECT_EQ(GAME_play.flags & PLAY_BALLLIVE, 0u);
    press(layout->actions[1]);
    GAME_presnap();
    EXPECT_NE(GAME_play.flags & PLAY_BALLLIVE, 0u) << "the kicking team's snap";
    kicker->controller = 0;
}

TEST_F(Presnap, AHumanAudibleWindowClosesAfter240Ticks)
{
    human(GAME_play.offence);
    const ControllerButtons audible = USER_buttonlayout(0)->actions[0];
    ASSERT_NE(audible, 0u);
    press(audible);
    GAME_presnap();
    EXPECT_EQ(GAME_sequence.pendingaudible[1], -1);
    press(0);
    VIEW_frameticks = 15;
    int32_t ticks = 0;
    while (GAME_sequence.pendingaudible[1] != 0 && ticks < 1000) {
        GAME_presnap();
        ticks += VIEW_frameticks;
    }
    EXPECT_EQ(ticks, 255) << "the first frame past 240 ticks closes it";
}

TEST_F(Presnap, TheAudibleButtonsTakeTheirSlotsOrTheHuddlePlayBackAndCloseTheWindow)
{
    const int32_t offence = GAME_play.offence;
    struct Case {
        const char* what;
        int16_t down;
        uint32_t buttons;
        int16_t called; // the offence's called play after it, -2 unchanged
        int32_t answer;
    };
    // Slot n holds the play word 0x2000 | n (play 0, mirrored, told apart by
    // its slot in the bits the book ignores).
    const Case cases[] = {
        {"the first button, a scrimmage down", 1, CTRL_BUTTON1, 0x2003, 1},
        {"the second and third buttons: the second counts", 1, CTRL_BUTTON2 | CTRL_BUTTON3, 0x2004, 1},
        {"the third button at a kick", -1, CTRL_BUTTON3, 0x2008, 1},
        {"the fourth button takes the huddle's play back", 1, CTRL_BUTTON4, 0, 1},
        {"the fourth button at a kick does nothing but close", -1, CTRL_BUTTON4, -2, 1},
        {"no audible button", 1, CTRL_BUTTON5, -2, 0},
    };
    for (const Case& c : cases) {
        ready();
        GAME_play.down = c.down;
        for (int16_t slot = 0; slot < 10; ++slot) {
            GAME_teams[offence].audibleplays[slot][GAME_OFFENCESIDE] = static_cast<int16_t>(0x2000 | slot);
            GAME_teams[offence].audibleformations[slot][GAME_OFFENCESIDE] = 0;
        }
        GAME_sequence.huddleplays[GAME_OFFENCESIDE] = 0;
        GAME_sequence.huddleformations[GAME_OFFENCESIDE] = 0;
        GAME_play.offenceplay = 0x1000;
        GAME_play.offenceformation = 0;
        GAME_sequence.pendingaudible[GAME_OFFENCESIDE] = -1;
        EXPECT_EQ(GAME_audiblebuttons(GAME_OFFENCESIDE, c.buttons), c.answer) << c.what;
        EXPECT_EQ(GAME_play.offenceplay, c.called == -2 ? 0x1000 : c.called) << c.what;
        EXPECT_EQ(GAME_sequence.pendingaudible[GAME_OFFENCESIDE], c.answer != 0 ? 0 : -1) << c.what;
    }
}

TEST_F(Presnap, TheTimeoutButtonCallsATimeoutOnlyWhenTheRulesAllow)
{
    const int32_t side = GAME_play.defence;
    human(side);
    GAME_teams[side].timeouts = 3;
    GAME_play.playcallstate = 0;
    CTRL_setbuttons(0, CTRL_BUTTON9);
    GAME_timeoutbuttons(side);
    EXPECT_EQ(GAME_teams[side].timeouts, 2);
    EXPECT_EQ(GAME_play.flags & PLAY_PRESNAP, 0u);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case refused[] = {
        {"practice", [] { GAME_state.kind = GAMEKIND_PRACTICE; }},
        {"the play-calling screen choosing", [] { GAME_play.playcallstate = 1; }},
        {"the game over", [] { GAME_state.period = 7; }},
        {"the kick meter in use", [] { GAME_play.flags |= PLAY_KICKMETERINUSE; }},
        {"no timeouts left", [side] { GAME_teams[side].timeouts = 0; }},
    };
    for (const Case& c : refused) {
        ready();
        human(side);
        GAME_teams[side].timeouts = 2;
        GAME_play.playcallstate = 0;
        c.change();
        const int16_t left = GAME_teams[side].timeouts;
        GAME_timeoutbuttons(side);
        EXPECT_EQ(GAME_teams[side].timeouts, left) << c.what;
    }
    CTRL_setbuttons(0, 0);
}

// A coach block whose every script answers the value.
void everyanswer(uint8_t value)
{
    std::vector<uint8_t> block(CAI_OFFSETS * 4, 0);
    for (uint32_t i = 0; i < CAI_OFFSETS; ++i)
        block[4 * i] = static_cast<uint8_t>(block.size());
    block.insert(block.end(), {0x50, value, 0x00});
    support::install_coachblock(block);
}

TEST_F(Presnap, TheNoHuddleAndClockPlayCallsKeepOrReplaceTheOffencesPlay)
{
    everyanswer(254); // no huddle, and no suggestion for a human
    const ControllerButtons action = USER_layouts[0]->actions[1], signal = USER_layouts[0]->actions[3];
    struct Case {
        const char* what;
        bool human;
        ControllerButtons held;
        uint32_t flags;
        uint8_t style;
        int16_t nohuddle;
        bool clockplay;
    };
    const Case cases[] = {
        {"the computer's no huddle", false, 0, 0, 0, 1, false},
        {"the human's no huddle with the clock running", true, action, PLAY_GAMECLOCK, 0, 1, false},
        {"the human's no huddle with the clock stopped", true, action, 0, 0, 0, false},
        {"the human's clock play", true, signal, PLAY_GAMECLOCK, 0, 1, true},
        {"no clock play in the arcade style", true, signal, PLAY_GAMECLOCK, 1, 0, false},
    };
    for (const Case& c : cases) {
        ready();
        GAME_state.activecontrollers[0] = 0xFF;
        if (c.human) human(GAME_play.offence);
        press(c.held);
        GAME_state.style = c.style;
        GAME_play.flags |= c.flags;
        GAME_play.nohuddle = GAME_play.quicksnap = 0;
        GAME_play.offenceplay = 0x2000 | 0; // a mirrored call last time
        GAME_play.offenceformation = 5;
        GAME_sequence.defencemirror = 1;
        GAME_cpucallplays();
        EXPECT_EQ(GAME_play.nohuddle, c.nohuddle) << c.what;
        EXPECT_EQ(GAME_play.quicksnap, c.nohuddle) << c.what;
        if (c.clockplay) {
            EXPECT_EQ(GAME_play.offenceplay, 0) << c.what << ": the book's first play, not mirrored";
            EXPECT_EQ(GAME_sequence.defencemirror, 0) << c.what;
        } else if (c.nohuddle != 0) {
            EXPECT_EQ(GAME_play.offenceplay, 0x2000) << c.what << ": the same play";
            EXPECT_EQ(GAME_play.offenceformation, 5) << c.what;
        } else {
            EXPECT_EQ(GAME_play.offenceformation, -1) << c.what << ": the human calls";
        }
    }
    GAME_state.style = 0;
    press(0);
}

TEST_F(Presnap, AComputerDefenceRepicksAfterANoHuddleLineUpWithChanceRPlus30In320)
{
    everyanswer(0); // the defence's play 0, in the formation it stands in
    const int32_t defence = GAME_play.defence;
    for (const uint8_t r : {0, 50, 200}) {
        int32_t repicks = 0;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            ready();
            GAME_teams[defence].info[103] = r;
            GAME_teams[defence].audibleplays[9][0] = -5;
            GAME_sequence.nohuddlereaction = 1;
            GAME_sequence.audibletimers[0] = 0; // runs out in this frame
            RAND_setseed(seed * SEEDSTEP);
            const bool expected = static_cast<int32_t>(RAND_range(320)) < r + 30;
            RAND_setseed(seed * SEEDSTEP);
            GAME_defencepresnap();
            const bool repicked = GAME_teams[defence].audibleplays[9][0] != -5;
            EXPECT_EQ(repicked, expected) << "R " << int(r) << " seed " << seed;
            EXPECT_EQ(GAME_sequence.nohuddlereaction, 0) << "cleared in any case";
            repicks += repicked ? 1 : 0;
        }
        if (r == 200) {
            EXPECT_GT(repicks, 20) << "230 in 320";
        }
    }
}

TEST_F(Presnap, TheComputerAsksForItsTimeoutsOncePer60TicksNeverAtAKickLiveOrAtNoTimeLeft)
{
    everyanswer(255); // a timeout when asked about the clock
    const int32_t offence = GAME_play.offence;
    const auto fresh = [] {
        GAME_teams[0].timeouts = GAME_teams[1].timeouts = 3;
        GAME_play.flags = PLAY_PRESNAP;
    };
    fresh();
    DISP_gameticks += 1000;
    GAME_cputimeouts();
    EXPECT_EQ(GAME_teams[offence].timeouts, 2) << "the offence asks first";
    EXPECT_EQ(GAME_play.flags & PLAY_PRESNAP, 0u);
    fresh();
    DISP_gameticks += 59;
    GAME_cputimeouts();
    EXPECT_EQ(GAME_teams[offence].timeouts, 3) << "within 60 ticks of the last answer";
    DISP_gameticks += 1;
    GAME_cputimeouts();
    EXPECT_EQ(GAME_teams[offence].timeouts, 2) << "60 ticks on";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case never[] = {
        {"a kick", [] { GAME_play.down = -1; }},
        {"the ball live", [] { GAME_play.flags |= PLAY_BALLLIVE; }},
        {"no time left", [] { GAME_state.timeleft = 0; }},
        {"practice", [] { GAME_state.kind = GAMEKIND_PRACTICE; }},
        {"overtime with one side ahead",
         [] {
             GAME_state.period = 5;
             GAME_teams[0].score = 3;
         }},
    };
    for (const Case& c : never) {
        ready();
        fresh();
        c.change();
        DISP_gameticks += 60;
        GAME_cputimeouts();
        EXPECT_EQ(GAME_teams[0].timeouts + GAME_teams[1].timeouts, 6) << c.what;
        GAME_teams[0].score = 0;
    }
}

// The same field with its officials, after a play with a flag: the resolution
// offers the penalty, an official sets the ball down at the old line while
// the choice waits, and the choice then moves the line (an accepted spot foul
// gives a first down downfield; a declined holding gives the run its gain).
// The next play's sides stand set at the line with their calls and the game's
// frames run (the officials, the clocks, the pre-snap step): the computer
// offence snaps, from the new line.
class PresnapAfterPenalty : public Presnap {
protected:
    void SetUp() override
    {
        Presnap::SetUp();
        RULE_setupofficials(rig.players());
    }
    void TearDown() override { RULE_freeofficials(); }

    static void logevent(uint8_t code, int32_t y, ActorRecord* actor)
    {
        PLOG_staging = {};
        PLOG_staging.code = code;
        PLOG_staging.y = static_cast<int16_t>(y / (YARD / 16));
        PLOG_staging.actor = actor;
        PLOG_add();
    }
    // One frame of the game: the field (the officials among its actors), the
    // clocks, the pre-snap step.
    void frame()
    {
        rig.frame(1);
        RULE_clockstep(1);
        if ((GAME_play.flags & PLAY_BALLLIVE) == 0) GAME_presnap();
    }
};

TEST_F(PresnapAfterPenalty, AChoiceMadeOnceTheBallWasSetHasItTakenToTheNewLineAndTheComputerSnapsThere)
{
    constexpr int32_t OLDLINE = -20 * YARD;
    struct Case {
        const char* what;
        uint16_t kind;
        uint8_t team;    // the fouling side
        int32_t playend; // where the play ended (the incomplete pass: the line)
        bool accept;
        int32_t newline;
    };
    const Case cases[] = {
        {"pass interference accepted", 4, 1, OLDLINE, true, -5 * YARD},
        {"holding declined", 6, 0, -12 * YARD, false, -12 * YARD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ready();
        for (int32_t i = 0; i < OFFICIALS; ++i) {
            const AssignmentEntry stand = {OFF_STAND, {0, 0, 0}};
            ASGN_clear(RULE_official(i));
            ASGN_replace(RULE_official(i), &stand);
        }
        MSG_resetqueue();
        RULE_result = {};
        RULE_result.safetyside = -1;
        GAME_play.flags = PLAY_RESOLVED;
        GAME_play.down = 2;
        GAME_play.line = OLDLINE;
        GAME_play.firstdown = OLDLINE + 10 * YARD;
        GAME_play.ballspotx = 0;
        ActorRecord* carrier = ACT_lookup(GAME_play.offence, 3);
        ActorRecord* defender = ACT_lookup(GAME_play.defence, 3);
        PLOG_clear(0);
        logevent(PLOG_SNAP, OLDLINE, carrier);
        if (c.playend == OLDLINE) {
            logevent(PLOG_PASSTHROWN, OLDLINE - 5 * YARD, carrier);
            logevent(PLOG_INCOMPLETE, -3 * YARD, nullptr);
        } else {
            logevent(PLOG_TACKLE, c.playend, defender);
        }
        ONF_play.ball->x = 3 * YARD;
        ONF_play.ball->y = c.playend == OLDLINE ? -3 * YARD : c.playend;
        ONF_play.ball->z = 0;
        ONF_play.ballstate = BALL_DEAD;
        PendingPenalty& flag = *PEN_pendingrecord();
        flag = {};
        flag.kind = c.kind;
        flag.offender = ACT_lookup(c.team, 5);
        flag.team = c.team;
        flag.offence = static_cast<int16_t>(GAME_play.offence);
        flag.spoty = flag.bally = c.accept ? c.newline : OLDLINE - 2 * YARD;
        flag.pending = 1;
        // The whistle: an official goes for the ball, the resolution offers
        // the penalty.
        RULE_sendofficialtoball();
        RULE_resolveplay();
        ASSERT_EQ(PEN_pending(), 1);
        ASSERT_EQ(GAME_play.line, OLDLINE) << "the line waits for the choice";
        for (int32_t n = 0; n < 3000 && ONF_play.ballstate != BALL_ATLINE; ++n)
            rig.frame(1);
        ASSERT_EQ(ONF_play.ballstate, BALL_ATLINE) << "the ball set down while the choice waits";
        ASSERT_EQ(ONF_play.ball->y, OLDLINE);
        // He steps back to his zone; then the choice.
        for (int32_t n = 0; n < 60; ++n)
            rig.frame(1);
        if (c.accept)
            PEN_apply();
        else
            PEN_decline();
        ASSERT_EQ(GAME_play.line, c.newline);
        // The result's texts are shown; the next play's sides stand set at
        // the line, the snap schedule as the plays' application leaves it.
        MSG_resetqueue();
        GAME_play.flags |= PLAY_PRESNAP;
        GAME_play.sideplaystate[0] = GAME_play.sideplaystate[1] = 1;
        GAME_sequence.readycountdown = static_cast<int16_t>(GAME_state.playclock - 3);
        GAME_sequence.snaptime = 0;
        int32_t ballyatsnap = 0;
        for (int32_t n = 0; n < 3000 && (GAME_play.flags & PLAY_BALLLIVE) == 0; ++n) {
            ballyatsnap = ONF_play.ball->y;
            frame();
        }
        EXPECT_NE(GAME_play.flags & PLAY_BALLLIVE, 0u)
            << "the computer offence snaps; the play clock shows " << GAME_state.playclock << ", the ball at "
            << ONF_play.ball->y / double(YARD);
        EXPECT_EQ(ballyatsnap, c.newline) << "from the new line";
    }
}

} // namespace
