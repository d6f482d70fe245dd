// The officials on a rig's field: the uniform numbers, who is sent to the
// ball and how it is set down, the sideline marks, the measurement and its
// skip, the flag, the signal requests and the injury cart's drive.
#include "game/clock.h"
#include "game/eventqueue.h"
#include "game/officials.h"
#include "game/penalty.h"
#include "game/playbyplay.h"
#include "game/postplay.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "input/ctrl.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/figure.h"
#include "onfield/penaltykind.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "onfield/records/figure.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "scene/figure.h"
#include "scene/view.h"
#include "support/play_runner.h"
#include "support/sideline_palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

constexpr int32_t YARD = 0x100000;

class Officials : public ::testing::Test {
protected:
    void SetUp() override
    {
        config.situation.line = -20 * YARD;
        support::lineupacross(config);
        rig.setup(config);
        RAND_setseed(5);
        RULE_setupofficials(rig.players());
        GAME_state.kind = 0;
        GAME_play.down = 1;
        GAME_play.line = -20 * YARD;
        GAME_play.firstdown = -10 * YARD;
        GAME_play.ballspotx = 0;
        GAME_play.flags = 0;
        RULE_result = {};
        *PEN_pendingrecord() = {};
        ONF_play.carrier = nullptr;
        VIEW_frameticks = 1;
    }
    void TearDown() override
    {
        RULE_freeofficials();
        for (ControllerSlot& slot : CTRL_slots)
            slot.state = 0;
    }

    static ActorRecord* official(int32_t i) { return RULE_official(i); }
    static void put(int32_t i, double x, double y)
    {
        DisplayObject* figure = official(i)->figure;
        figure->x = static_cast<int32_t>(x * YARD);
        figure->y = static_cast<int32_t>(y * YARD);
    }
    static void ballat(double x, double y)
    {
        ONF_play.ball->x = static_cast<int32_t>(x * YARD);
        ONF_play.ball->y = static_cast<int32_t>(y * YARD);
        ONF_play.ball->z = 0;
        ONF_play.ballstate = BALL_DEAD;
    }
    static void standall()
    {
        for (int32_t i = 0; i < OFFICIALS; ++i) {
            const AssignmentEntry stand = {OFF_STAND, {0, 0, 0}};
            ASGN_clear(official(i));
            ASGN_replace(official(i), &stand);
        }
    }
    // Frames of one tick until the check holds; the frames it took, or -1.
    int32_t until(const std::function<bool()>& done, int32_t limit = 3000)
    {
        for (int32_t frame = 0; frame < limit; ++frame) {
            if (done()) return frame;
            rig.frame(1);
        }
        return -1;
    }

    support::PlayRig rig;
    support::RunConfig config;
};

TEST_F(Officials, EightFiguresTheOfficialsDressedWithRisingNumbersTheSidelineOnesInTheirPalette)
{
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        RAND_setseed(seed);
        uint8_t numbers[OFFICIALS] = {};
        RULE_drawofficialnumbers(numbers);
        EXPECT_LE(numbers[0], 29);
        for (int32_t i = 1; i < OFFICIALS; ++i) {
            EXPECT_GE(numbers[i] - numbers[i - 1], 1) << seed;
            EXPECT_LE(numbers[i] - numbers[i - 1], 20) << seed;
        }
    }
    for (int32_t i = 0; i < OFFICIALFIGURES; ++i) {
        ASSERT_NE(official(i), nullptr);
        EXPECT_EQ(official(i)->team, OFFICIALTEAM);
        EXPECT_EQ(official(i)->slot, i);
        EXPECT_EQ(official(i)->queue[0].opcode, i < OFFICIALS ? OFF_STAND : OFF_SIDELINE);
        if (i < OFFICIALS) {
            EXPECT_NE(official(i)->figure, nullptr);
        }
    }
    EXPECT_EQ(RULE_official(8), nullptr);
    EXPECT_EQ(RULE_official(-1), nullptr);

    // The sideline figures and the penalty flag wear the 16 colours of the
    // in-game archive's palette entry; an entry cut short makes no palette
    // and they keep their create records' slot 0.
    const auto slotof = [](const DisplayObject* figure) {
        return static_cast<const FigureInstance*>(figure->instance)->palette;
    };
    for (uint32_t bytes : {OFFICIALS_PALETTEBYTES, OFFICIALS_PALETTEBYTES - 2}) {
        SCOPED_TRACE(bytes);
        const support::SidelinePalette palette(rig.folder(), bytes);
        RULE_freeofficials();
        RULE_setupofficials(rig.players());
        // Slot 0 was taken before: the archive's palette goes to slot 1.
        const uint8_t slot = bytes == OFFICIALS_PALETTEBYTES ? 1 : 0;
        EXPECT_EQ(support::SidelinePalette::holdsdemocolours(1), slot == 1);
        for (int32_t i = OFFICIALS; i < OFFICIALFIGURES; ++i) {
            ASSERT_NE(official(i)->figure, nullptr) << i;
            EXPECT_EQ(slotof(official(i)->figure), slot) << i;
        }
        ASSERT_NE(RULE_officials.flag, nullptr);
        EXPECT_EQ(slotof(RULE_officials.flag), slot);
    }
}

TEST_F(Officials, TheNearestStandingOfficialGoesToTheBallTheRefereeNotWhileAPenaltyIsPending)
{
    struct Case {
        const char* what;
        bool penalty;
        int32_t busy; // an official not standing, or -1
        int32_t sent;
    };
    const Case cases[] = {
        {"the nearest", false, -1, 0},
        {"the referee skipped for a pending penalty", true, -1, 1},
        {"the nearest busy: the next standing", false, 0, 1},
        {"distance is the larger axis plus half the smaller", false, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        standall();
        RULE_officials.holder = nullptr;
        ballat(0, 0);
        put(0, 1, 1);   // 1.5
        put(1, 0, 2.5); // 2.5
        put(2, 2, 2);   // 3
        put(3, 20, 20);
        PEN_pendingrecord()->pending = c.penalty ? 1 : 0;
        if (c.busy >= 0) {
            const AssignmentEntry aside = {OFF_STEPASIDE, {0, 0, 0}};
            ASGN_pushfront(official(c.busy), &aside);
        }
        if (c.busy == 1) put(0, 30, 30); // and the referee far away
        RULE_sendofficialtoball();
        for (int32_t i = 0; i < OFFICIALS; ++i)
            EXPECT_EQ(official(i)->queue[0].opcode == OFF_TOBALL, i == c.sent) << i;
        EXPECT_EQ(RULE_officialbusy(), 1);
        // A second call while one is on his way sends nobody else.
        RULE_sendofficialtoball();
        int32_t going = 0;
        for (int32_t i = 0; i < OFFICIALS; ++i)
            going += official(i)->queue[0].opcode == OFF_TOBALL ? 1 : 0;
        EXPECT_EQ(going, 1);
    }
}

TEST_F(Officials, TheOfficialCarriesTheBallToTheLineAndSetsItDown)
{
    standall();
    ballat(10, 5);
    ONF_play.carrier = ACT_lookup(0, 3); // still holding it after the play
    GAME_play.line = -20 * YARD;
    GAME_play.ballspotx = 2 * YARD;
    RULE_sendofficialtoball();
    EXPECT_EQ(ONF_play.carrier, nullptr);
    ActorRecord* sent = nullptr;
    for (int32_t i = 0; i < OFFICIALS; ++i)
        if (official(i)->queue[0].opcode == OFF_TOBALL) sent = official(i);
    ASSERT_NE(sent, nullptr);
    const int32_t frames = until([] { return ONF_play.ballstate == BALL_ATLINE; });
    ASSERT_GT(frames, 10); // he walks there
    EXPECT_EQ(ONF_play.ball->x, 2 * YARD);
    EXPECT_EQ(ONF_play.ball->y, -20 * YARD);
    EXPECT_EQ(ONF_play.ball->z, 0);
    EXPECT_EQ(RULE_officials.holder, nullptr);
    rig.frame(1);
    EXPECT_EQ(sent->queue[0].opcode, OFF_STAND);
    EXPECT_EQ(RULE_officialbusy(), 0);
}

// The kick-off's ball waits on the tee while an official still walks to it:
// once it is kicked he goes back to his zone and never takes the live ball.
TEST_F(Officials, AnOfficialOnHisWayLeavesABallPutInPlayToThePlayers)
{
    standall();
    ballat(10, 5);
    RULE_sendofficialtoball();
    ActorRecord* sent = nullptr;
    for (int32_t i = 0; i < OFFICIALS; ++i)
        if (official(i)->queue[0].opcode == OFF_TOBALL) sent = official(i);
    ASSERT_NE(sent, nullptr);
    rig.frame(1);
    ONF_play.ballstate = BALL_LOOSE;
    GAME_play.flags |= PLAY_BALLLIVE;
    rig.frame(1);
    EXPECT_EQ(sent->queue[0].opcode, OFF_STAND) << "back to his zone";
    EXPECT_EQ(until([] { return RULE_officials.holder != nullptr || ONF_play.ballstate != BALL_LOOSE; }, 600), -1)
        << "nobody takes the ball off the players";
    EXPECT_EQ(RULE_officialbusy(), 0);
}

TEST_F(Officials, SettingTheBallDownStartsTheClocksAndCuesTheCamera)
{
    struct Case {
        const char* what;
        int16_t down;
        uint8_t stopreason;
        bool clockstarts;
        int16_t cue;
    };
    const Case cases[] = {
        {"a kick-off", -1, CLOCKSTOP_NONE, false, 4},
        {"a scrimmage down", 2, CLOCKSTOP_NONE, false, 8},
        {"the clock stopped for the chains", 2, CLOCKSTOP_CHAINS, true, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GAME_play.down = c.down;
        GAME_play.flags = 0;
        RULE_clock.stopreason = c.stopreason;
        RULE_clock.armed = 25;
        ONF_play.ballstate = BALL_DEAD;
        CAM_main.cue = 0;
        RULE_officialplaceball();
        EXPECT_EQ(ONF_play.ballstate, BALL_ATLINE);
        EXPECT_NE(GAME_play.flags & PLAY_PLAYCLOCK, 0u);
        EXPECT_EQ((GAME_play.flags & PLAY_GAMECLOCK) != 0, c.clockstarts);
        EXPECT_EQ(CAM_main.cue, c.cue);
    }
    // While a measurement runs the clocks wait for its end.
    GAME_play.flags = 0;
    RULE_result.measuring = 1;
    RULE_officialplaceball();
    EXPECT_EQ(GAME_play.flags & PLAY_PLAYCLOCK, 0u);
}

TEST_F(Officials, TheSidelineMarksFollowTheLineAndTheMarkerMirroredWithTheView)
{
    struct Case {
        double line, marker;
        bool far;
    };
    const Case cases[] = {{-20, -10, false}, {30, 40, true}, {-26, -16, true}, {25, 35, false}};
    for (bool flip : {false, true}) {
        if (flip)
            VIEW_setflipped(rig.mainview());
        else
            VIEW_clearflipped(rig.mainview());
        const int32_t sign = flip ? -1 : 1;
        for (const Case& c : cases) {
            GAME_play.line = static_cast<int32_t>(c.line * YARD);
            GAME_play.firstdown = static_cast<int32_t>(c.marker * YARD);
            RULE_placemarkers();
            RULE_placemarkers(); // twice: never negated twice
            const SidelineMarks& m = RULE_officials.marks;
            const int32_t marker = GAME_play.firstdown, line = GAME_play.line;
            EXPECT_EQ(m.x[0], sign * (-26 * YARD - 3 * YARD / 4));
            EXPECT_EQ(m.x[1], sign * (26 * YARD + 3 * YARD / 4));
            EXPECT_EQ(m.x[2], sign * -26 * YARD);
            EXPECT_EQ(m.x[3], m.x[0]);
            EXPECT_EQ(m.y[0], marker);
            EXPECT_EQ(m.y[1], marker);
            EXPECT_EQ(m.y[2], line);
            EXPECT_EQ(m.y[3], marker - 10 * YARD);
            EXPECT_EQ(m.linex, sign * (-25 * YARD - 3 * YARD / 10));
            EXPECT_EQ(m.liney, marker);
            EXPECT_EQ(m.farhalf != 0, c.far) << c.line;
        }
    }
    VIEW_clearflipped(rig.mainview());
}

TEST_F(Officials, AMeasurementSignalsThenAnnouncesOnceAButtonSkipsItOnlyInItsWindow)
{
    struct Case {
        const char* what;
        int32_t pressat; // the sideline frame of the press, -1 none
        bool skipped;
    };
    const Case cases[] = {
        {"a press before frame 300", 150, false},
        {"a press at frame 300", 300, true},
        {"a press at frame 2000", 2000, true},
        {"a direction key (bits 2-13) never", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RULE_result.measuring = 1;
        RULE_measure();
        RULE_officials.measureframes = c.pressat < 0 ? 400 : c.pressat - 1;
        CTRL_slots[0].state = c.pressat < 0 ? 0x4u : CTRL_BUTTON1;
        RULE_measurestep();
        EXPECT_EQ(RULE_officials.measurestate == 0, c.skipped);
        EXPECT_EQ(RULE_result.measuring == 0, c.skipped);
        CTRL_slots[0].state = 0;
        RULE_officials.measurestate = 0;
    }
    // Unskipped: the official walks up, places the chains, signals short,
    // holds, and the result is announced; the ball then goes to the line.
    standall();
    ballat(0, -12);
    GAME_play.firstdown = -10 * YARD;
    RULE_result.spoty = -12 * YARD;
    RULE_result.measuring = 1;
    RULE_measure();
    // The measurement's event, shown at the whistle, holds the queue with no
    // display time of its own: the ceremony's end lets it go on.
    MSG_clearevents();
    FieldEvent measure = {MSG_measureevent, {0, 0, 0}, 0};
    MSG_queueevent(&measure);
    MSG_pumpevent();
    ASSERT_NE(MSG_gethold(), 0);
    RULE_sendofficialtoball();
    ASSERT_GE(until([] { return RULE_officials.measurestate == 2; }), 0);
    ActorRecord* measurer = RULE_officials.measurer;
    ASSERT_NE(measurer, nullptr);
    ASSERT_GE(until([measurer] { return measurer->currentanim == OFFANIM_SHORT; }), 0);
    ASSERT_GE(until([] { return RULE_result.measuring == 0; }), 0);
    EXPECT_EQ(RULE_officials.measurestate, 0);
    EXPECT_EQ(MSG_gethold(), 0) << "the result's events are shown";
    EXPECT_EQ(MSG_eventspending(), 1) << "the result's events are queued";
    EXPECT_GE(until([] { return ONF_play.ballstate == BALL_ATLINE; }), 0);
}

// The measured ball lies 1.25 yards aside of its spot while the chains are
// out, and goes back to the spot when the result is announced.
TEST_F(Officials, AMeasuredBallLiesAsideOfItsSpotUntilTheChainsAreIn)
{
    standall();
    ballat(4, -12);
    GAME_play.firstdown = -10 * YARD;
    RULE_result.spotx = RULE_result.nextx = RULE_result.placex = 4 * YARD;
    RULE_result.spoty = RULE_result.nexty = RULE_result.placey = -12 * YARD;
    RULE_result.nextdown = 3;
    RULE_result.measuring = 1;
    RULE_measure();
    RULE_sendofficialtoball();
    ASSERT_GE(until([] { return RULE_officials.ballaside != 0; }), 0);
    EXPECT_EQ(ONF_play.ball->x, 4 * YARD + YARD + YARD / 4);
    EXPECT_EQ(ONF_play.ball->y, -12 * YARD);
    EXPECT_EQ(ONF_play.ballstate, BALL_ATLINE);
    EXPECT_NE(RULE_result.measuring, 0) << "set down during the measurement";
    ASSERT_GE(until([] { return RULE_result.measuring == 0; }), 0);
    EXPECT_EQ(RULE_officials.ballaside, 0);
    EXPECT_EQ(GAME_play.line, -12 * YARD) << "the result is announced";
    EXPECT_EQ(ONF_play.ball->x, GAME_play.ballspotx) << "and the ball is back on its spot";
    EXPECT_EQ(ONF_play.ball->y, GAME_play.line);
}

// An official near the live ball steps aside for the player nearest him when
// that player runs fast or a human steers him, and pauses for as long as the
// runner's pace says (20 to 40 ticks).
TEST_F(Officials, AnOfficialNearTheLiveBallStepsAsideForAFastOrHumanPlayer)
{
    struct Case {
        const char* what;
        double official; // the official's x yards off the ball
        int16_t speed;
        uint8_t controller;
        bool asides;
        int32_t wait;
    };
    const Case cases[] = {
        {"a fast runner", 5, 60, 0, true, 40},
        {"a runner just over 40", 5, 41, 0, true, 40},
        {"a slow runner", 5, 30, 0, false, 0},
        {"a slow runner a human steers", 5, 12, 0x40, true, 20},
        {"the official 12 yards from the ball", 12, 60, 0, false, 0},
    };
    ActorRecord* runner = ACT_lookup(1, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        standall();
        // Everybody else far off; the runner a yard from the official.
        for (ActorRecord* p = ACT_listhead; p != nullptr; p = p->next)
            if (p->figure != nullptr) p->figure->x = -40 * YARD;
        ballat(0, -20);
        put(0, c.official, -20);
        for (int32_t i = 1; i < OFFICIALS; ++i)
            put(i, -30, 20);
        runner->figure->x = static_cast<int32_t>((c.official + 1) * YARD);
        runner->figure->y = -20 * YARD;
        runner->speed = c.speed;
        runner->controller = c.controller;
        GAME_play.flags = PLAY_BALLLIVE;
        rig.frame(1);
        rig.frame(1);
        ActorRecord* referee = official(0);
        EXPECT_EQ(referee->queue[0].opcode == OFF_STEPASIDE, c.asides);
        if (c.asides) {
            EXPECT_EQ(referee->speed, c.speed);
            EXPECT_LE(referee->scratch[0], c.wait);
            EXPECT_GE(referee->scratch[0], c.wait - 2);
        }
        runner->controller = 0;
        GAME_play.flags = 0;
    }
}

// A fourth-down punt from the line (a 12.20 fixed-point yard line): every
// player stands (assignment 49) but the punter, who waits for the long snap
// (32) yards back of it; the centre in the ball's slot snaps to him.
support::RunConfig puntrun(int32_t line, int16_t yardsback)
{
    support::RunConfig punt;
    punt.seed = 3;
    punt.situation.line = line;
    punt.situation.down = 4;
    support::lineupacross(punt);
    for (auto& orders : punt.orders[0])
        orders = {{49, {0, 0, 0}}};
    for (auto& orders : punt.orders[1])
        orders = {{49, {0, 0, 0}}};
    punt.formations[0].ballslot = 5;
    punt.formations[0].ids[5] = ROLE_C;
    punt.formations[0].spots[7] = {0, static_cast<int16_t>(-yardsback * 16)};
    punt.formations[0].ids[7] = ROLE_P;
    punt.orders[0][7] = {{32, {0, 0, 0}}};
    punt.plays[0].word = punt.plays[1].word = 0x6000;
    punt.kickplay = true;
    punt.penaltylevels = {{2, 0}, {14, 0}};
    punt.snapslot = 7;
    return punt;
}

// A punt from the opponents' 42, the ball in the middle of the field: the long
// snap to the punter 15 yards back passes over the field's middle. The umpire
// stands on a guard at the snap: each contact puts him back where his frame
// found him, beside the line, and the snap reaches the punter, who kicks it.
// (A contact once put an official back where his record was made, in the
// field's middle; the snap glanced off him there and died on the ground, a
// fumble with nobody to name.)
TEST_F(Officials, AContactLeavesAnOfficialWhereHeStoodAndThePuntsLongSnapGoesPastHim)
{
    const support::RunConfig punt = puntrun(8 * YARD, 15);
    rig.setup(punt);
    standall();
    const DisplayObject* guard = ACT_lookup(0, 3)->figure;
    put(1, double(guard->x) / YARD, double(guard->y) / YARD);
    // The others (the sideline figures too) stand well off the lane.
    for (int32_t i = 0; i < OFFICIALFIGURES; ++i)
        if (i != 1 && official(i)->figure != nullptr) put(i, -30, -30 + 2 * i);
    rig.snap(punt);
    ASSERT_EQ(ONF_play.ballstate, BALL_SNAPPED);
    const DisplayObject* umpire = official(1)->figure;
    int32_t nearest = 50 * YARD; // the umpire's nearest to the field's middle
    for (int32_t frame = 0; frame < 300 && ONF_play.ballstate == BALL_SNAPPED; ++frame) {
        rig.frame(1);
        nearest = std::min(nearest, RULE_officialdistance(umpire->x, umpire->y));
    }
    EXPECT_GT(nearest, 4 * YARD) << "the umpire in the snap's lane";
    ASSERT_EQ(ONF_play.carrier, ACT_lookup(0, 7)) << "the punter takes the snap";
    bool kicked = false;
    for (int32_t frame = 0; frame < 300 && !kicked; ++frame) {
        rig.frame(1);
        kicked = ONF_play.ballstate == BALL_PUNTED;
    }
    EXPECT_TRUE(kicked);
}

// Fourth down on the own 1: the punter stands in his end zone, 10 yards back.
// A downed punt some plays before left its post-catch wait (the catcher's run
// out of his own end zone) all but run down: it ended with that play, so the
// punter who takes the long snap in his end zone kicks. (The wait once ran
// on through the plays after it and downed the ball under the punter, a dead
// kick behind the goal line: a touchback that gave the ball away, where the
// ball was the punting side's.)
TEST_F(Officials, AnEarlierPlaysPostCatchWaitDoesNotDownTheBallUnderAPunterInHisEndZone)
{
    const support::RunConfig punt = puntrun(-49 * YARD - YARD / 2, 10);
    rig.setup(punt);
    standall();
    for (int32_t i = 0; i < OFFICIALFIGURES; ++i)
        if (official(i)->figure != nullptr) put(i, -30, -30 + 2 * i);
    BALL_state.postcatch = 2;
    rig.snap(punt);
    ASSERT_EQ(ONF_play.ballstate, BALL_SNAPPED);
    const ActorRecord* punter = ACT_lookup(0, 7);
    ASSERT_LT(punter->figure->y, -50 * YARD) << "the punter in his end zone";
    bool kicked = false;
    for (int32_t frame = 0; frame < 600 && !kicked; ++frame) {
        rig.frame(1);
        kicked = ONF_play.ballstate == BALL_PUNTED;
    }
    EXPECT_TRUE(kicked);
    for (uint32_t i = 0; i < PSTAT_eventcount(); ++i)
        EXPECT_NE(PLOG_get(i)->code, PLOG_BALLDOWNED) << "the ball downed at event " << i;
}

TEST_F(Officials, TheFlagIsThrownByTheTablesOfficialElseTheNearestStandingAndPickedUp)
{
    DisplayObject flag = {};
    RULE_officials.flag = &flag;
    const int32_t kind = 0;
    const int32_t named = PEN_kinds[kind].official & 3;
    struct Case {
        const char* what;
        bool namedbusy;
    };
    for (const Case& c : {Case{"the table's official", false}, Case{"he is busy: the nearest standing", true}}) {
        SCOPED_TRACE(c.what);
        standall();
        ballat(0, 0);
        for (int32_t i = 0; i < OFFICIALS; ++i)
            put(i, 5.0 * i, 40);
        if (c.namedbusy) {
            const AssignmentEntry aside = {OFF_STEPASIDE, {0, 0, 0}};
            ASGN_pushfront(official(named), &aside);
        }
        PEN_pendingrecord()->kind = kind;
        RULE_throwflag(7);
        ActorRecord* thrower = RULE_officials.flagthrower;
        ASSERT_NE(thrower, nullptr);
        EXPECT_EQ(thrower == official(named), !c.namedbusy);
        if (c.namedbusy) {
            // Standing, he throws at once and stands again after.
            EXPECT_EQ(thrower->queue[0].opcode, OFF_SIGNAL);
            EXPECT_EQ(thrower->queue[1].opcode, OFF_STAND);
            continue;
        }
        EXPECT_EQ(RULE_officials.flagsignal, 7);
        EXPECT_EQ(thrower->queue[0].opcode, OFF_SIGNAL);
        ASSERT_GE(until([&flag] { return BODY_vx(&flag) != 0; }, 200), 0);
        EXPECT_EQ(BODY_vx(&flag), YARD / 32);
        EXPECT_EQ(BODY_vy(&flag), -YARD / 32);
        EXPECT_EQ(BODY_vz(&flag), YARD / 32);
        EXPECT_EQ(flag.z, YARD);
        const int32_t x0 = flag.x;
        RULE_flagframe(&flag);
        EXPECT_EQ(flag.x - x0, YARD / 32);
        while (flag.z > 0)
            RULE_flagframe(&flag);
        // The official who goes to the ball sends the thrower for the flag.
        const AssignmentEntry pick = {OFF_PICKUPFLAG, {0, 0, 0}};
        ASGN_clear(thrower);
        ASGN_replace(thrower, &pick);
        ASSERT_GE(until([thrower] { return thrower->currentanim == OFFANIM_PICKUP; }), 0);
        ASSERT_GE(until([&flag] { return (flag.flags & OBJ_VISIBLE) == 0; }), 0);
        EXPECT_EQ(RULE_officials.flagthrower, nullptr);
    }
    RULE_officials.flag = nullptr;
}

TEST_F(Officials, InPracticeNoFlagIsThrown)
{
    GAME_state.kind = GAMEKIND_PRACTICE;
    RULE_throwflag(7);
    EXPECT_EQ(RULE_officials.flagthrower, nullptr);
    EXPECT_EQ(RULE_officials.flagsignal, 0);
}

TEST_F(Officials, ASignalRequestGivesWayOnlyToAnEarlierPriority)
{
    struct Step {
        int32_t animation, priority, taken;
        int16_t pending;
    };
    const Step steps[] = {{29, 11, 1, 29}, {30, 2, 1, 30}, {29, 11, 0, 30}, {31, 5, 1, 31},
                          {30, 2, 0, 31},  {0, 0, 1, 0},   {29, 11, 1, 29}};
    for (const Step& s : steps) {
        EXPECT_EQ(RULE_requestsignal(s.animation, s.priority), s.taken) << s.animation;
        EXPECT_EQ(RULE_officials.signal, s.pending);
    }
    RULE_signalofficials(5);
    EXPECT_EQ(RULE_officials.signal, 0);
}

TEST_F(Officials, TheCartDrivesThroughItsStatesWaiting121TicksAtThePlayer)
{
    ActorRecord* player = ACT_lookup(1, 4);
    player->figure->x = 10 * YARD;
    // A human steers the injured player: the cart takes him from his controller.
    player->controller = 0x40;
    EXPECT_EQ(RULE_injurycart(1, player), 1);
    EXPECT_FALSE(ACT_human(player)) << "the controller is free";
    EXPECT_EQ(RULE_cart.state, 0);
    RULE_cartframe(nullptr);
    EXPECT_EQ(RULE_cart.state, 1);
    EXPECT_EQ(RULE_cart.heading, 3072) << "the driver turns to drive in";
    RULE_cartframe(nullptr);
    EXPECT_EQ(RULE_cart.state, 1); // until the injury report releases it
    // The report of a carted injury has no time of its own: it holds the
    // queue until the cart has gone.
    GAME_teams[1].injuries[2] = 36;
    FieldEvent report = {MSG_injuryevent, {1, 0, GAME_teams[1].fieldroster[4]}, 0};
    MSG_resetqueue();
    MSG_queueevent(&report);
    MSG_pumpevent();
    EXPECT_EQ(RULE_cart.released, 1);
    EXPECT_NE(MSG_gethold(), 0);
    EXPECT_EQ(MSG_messagetimer(), 0);
    RULE_cartframe(nullptr);
    EXPECT_EQ(RULE_cart.state, 2);
    EXPECT_EQ(RULE_cart.x, 32 * YARD);
    int32_t frames = 0;
    while (RULE_cart.state == 2 && frames++ < 1000)
        RULE_cartframe(nullptr);
    ASSERT_EQ(RULE_cart.state, 3);
    // The two waits of 121 ticks.
    for (int32_t state : {3, 4}) {
        for (int32_t tick = 0; tick <= 121; ++tick) {
            EXPECT_EQ(RULE_cart.state, state) << tick;
            RULE_cartframe(nullptr);
        }
        EXPECT_EQ(RULE_cart.state, state + 1);
    }
    EXPECT_EQ(player->queue[0].opcode, 7);
    EXPECT_FALSE(BODY_has(player->figure, BODY_COLLIDES)) << "on the cart he is out of play";
    // Saved and rebuilt at the same step of its drive.
    RULE_cartframe(nullptr);
    RULE_savecart();
    const InjuryCart saved = RULE_cart;
    RULE_cartframe(nullptr);
    RULE_restorecart();
    EXPECT_EQ(RULE_cart.state, saved.state);
    EXPECT_EQ(RULE_cart.x, saved.x);
    while (RULE_cart.state < 6 && frames++ < 3000)
        RULE_cartframe(nullptr);
    ASSERT_EQ(RULE_cart.state, 6);
    EXPECT_EQ(player->currentanim, 54) << "he rides on the cart";
    while (RULE_cart.state < 7 && frames++ < 3000)
        RULE_cartframe(nullptr);
    EXPECT_EQ(RULE_cart.state, 7);
    EXPECT_EQ(MSG_messagetimer(), 0);
    RULE_cartframe(nullptr);
    EXPECT_EQ(RULE_cart.state, 8);
    // The report's last 15 ticks: its panels go, then its hold.
    EXPECT_EQ(MSG_messagetimer(), 15);
    // A cart whose player has left the field is reset, never waiting.
    RULE_injurycart(1, player);
    RULE_cart.player = nullptr;
    RULE_cart.state = 2;
    RULE_cartframe(nullptr);
    EXPECT_EQ(RULE_cart.state, 8);
}

} // namespace
