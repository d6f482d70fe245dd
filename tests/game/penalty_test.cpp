// Penalties: the call chance by level and the twinned levels, the false-start
// rule's own level, the enforcement of spots and downs with its choices, the
// late-half clock rule, and what the decision panel says each choice leads to.
#include "game/penaltypanel.h"
#include "graphics/object.h"
#include "input/ctrl.h"
#include "onfield/assign.h"
#include "onfield/penaltykind.h"
#include "onfield/playcall.h"
#include "onfield/records/figure.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "rules_support.h"

#include <gtest/gtest.h>

namespace {

using namespace rules_test;

// Field positions are fixed point with 20 fraction bits, so a spot divided by double(YARD) reads
// in yards, and 5 * YARD lies five yards past midfield towards +y.
constexpr int32_t YARD = 1 << 20;

// The helpers write straight into the game's globals, and their order matters: line() sets the
// down that result() adds one to, and flag() copies the side that has the ball at that moment. A
// test that stages a turnover therefore changes GAME_play.offence after calling flag().
// PEN_enforce then works from the pending record and RULE_result together.
class PenaltyTest : public RulesTest {
protected:
    // The table tests call this by hand for each row, on top of the framework's own call, so it
    // has to bring the levels, the pending record and the offenders back to the same start however
    // often it runs.
    void SetUp() override
    {
        RulesTest::SetUp();
        PEN_defaultlevels();
        PEN_clear();
        // Each offender's index is his side, so &offender[1] is a player of side 1.
        offender[0].team = 0;
        offender[1].team = 1;
    }
    void TearDown() override
    {
        PEN_defaultlevels();
        PEN_clear();
        RulesTest::TearDown();
    }
    // A flag on side team's player at the foul spot, the play's result after it.
    void flag(int32_t kind, int32_t team, double foulspot)
    {
        // The record is filled in directly instead of through PEN_call, so neither the level nor
        // the random draw decides whether the foul exists.
        PendingPenalty& p = *PEN_pendingrecord();
        p = {};
        p.kind = static_cast<uint16_t>(kind);
        p.offender = nullptr;
        p.spoty = p.bally = yards(foulspot);
        p.pending = 1;
        p.team = static_cast<uint8_t>(team);
        // This keeps the offence as it was at the foul. Enforcement can then tell a foul by the
        // old defence from one by the old offence even when the ball changes hands later in the
        // play.
        p.offence = GAME_play.offence;
        // PEN_enforce takes a penalty once and returns 0 after that, so the decided mark has to be
        // taken off for the new record.
        PEN_markdecided(0);
    }
    void result(double nexty, int16_t points = 0, uint16_t flags = 0)
    {
        RULE_result.nexty = RULE_result.spoty = yards(nexty);
        // The play is taken to use up one down: a line() with down 2 gives 3 here. A kick-off row
        // with down -1 gives 0. Tests that need another next down overwrite it after this call.
        RULE_result.nextdown = static_cast<int16_t>(GAME_play.down + 1);
        RULE_result.result = points;
        RULE_result.flags = flags;
    }
    void line(double y, int16_t down = 1)
    {
        GAME_play.line = yards(y);
        // The line to gain is ten yards towards +y, the way side 0 attacks, with no limit at the
        // goal line: a line of 49 gives 59.
        GAME_play.firstdown = yards(y + 10);
        GAME_play.down = down;
    }
    ActorRecord offender[2] = {};
};

TEST_F(PenaltyTest, CallChanceByLevel)
{
    GAME_state.kind = GAMEKIND_PRACTICE; // no official throws the flag
    // Level 0 gives no call and level 8 a certain one. The levels between have a chance that
    // depends on the kind as well, for example 121 / 255, or about 0.47, for kind 6 at level 5.
    struct Case {
        int32_t kind, level;
        double chance;
    } cases[] = {{6, 0, 0.0}, {6, 8, 1.0}, {6, 5, 121.0 / 255}, {2, 2, 421.0 / 564}, {6, 1, 281.0 / 679}};
    // The fixed seed makes the counts the same on each run, so a failure can be repeated.
    RAND_setseed(17);
    for (const Case& c : cases) {
        PEN_setlevel(c.kind, c.level);
        int32_t calls = 0;
        constexpr int32_t kTries = 20000;
        for (int32_t i = 0; i < kTries; ++i) {
            // A pending foul refuses any further one, so without this clearing a row would count
            // one call at most.
            PEN_clear();
            calls += PEN_call(c.kind, &offender[0], 0, 0);
        }
        // With 20000 tries the standard error is at most about 0.0035, so the tolerance of 0.015
        // is more than four of them wide.
        EXPECT_NEAR(calls / double(kTries), c.chance, 0.015) << c.kind << " level " << c.level;
    }
}

TEST_F(PenaltyTest, OnlyTheFirstFoulOfAPlayIsRecorded)
{
    GAME_state.kind = GAMEKIND_PRACTICE;
    // Level 8 called kind 6 on every try in the chance test, so the outcome here should not hang
    // on a random draw. The refusal of the second foul comes from the one already pending.
    PEN_setlevel(6, 8);
    PEN_setlevel(8, 8);
    ASSERT_EQ(PEN_call(6, &offender[1], yards(3), yards(4)), 1);
    EXPECT_EQ(PEN_call(8, &offender[0], 0, 0), 0);
    EXPECT_EQ(PEN_pendingrecord()->kind, 6);
    EXPECT_EQ(PEN_pendingrecord()->team, 1);
    EXPECT_EQ(PEN_pendingrecord()->spoty, yards(3));
    EXPECT_EQ(PEN_pending(), 0); // never in practice
    // The record itself is untouched; changing the kind of game is enough to make the same foul
    // count as pending.
    GAME_state.kind = 2;
    EXPECT_EQ(PEN_pending(), 1);
}

TEST_F(PenaltyTest, TwinnedLevels)
{
    struct Case {
        int32_t kind, twin;
    } cases[] = {{1, 15}, {2, 14}, {3, 13}};
    // The link runs one way. Setting kind 1 to 6 makes kind 15 read 6 as well, but setting kind 15
    // to 1 afterwards leaves kind 1 at 6.
    for (const Case& c : cases) {
        PEN_setlevel(c.kind, 6);
        EXPECT_EQ(PEN_getlevel(c.twin), 6) << c.kind;
        PEN_setlevel(c.twin, 1);
        EXPECT_EQ(PEN_getlevel(c.kind), 6) << c.twin;
    }
    PEN_setlevel(4, 9); // out of range: nothing changes
    // 3 is the level that PEN_defaultlevels gave kind 4 in SetUp; the loop above set other kinds.
    EXPECT_EQ(PEN_getlevel(4), 3);
}

TEST_F(PenaltyTest, FalseStartForcesItsOwnLevelAndRestoresIt)
{
    GAME_state.kind = GAMEKIND_PRACTICE;
    // At a low level an ordinary call could fail by chance, yet the false start has to be called
    // at both 0 and 4. The level must read the same again after the call that succeeds and after
    // the one that is refused.
    for (int32_t level : {0, 4}) {
        PEN_clear();
        PEN_setlevel(PENKIND_FALSESTART, level);
        EXPECT_EQ(PEN_falsestart(&offender[0]), 1);
        EXPECT_EQ(PEN_getlevel(PENKIND_FALSESTART), level);
        EXPECT_EQ(PEN_falsestart(&offender[0]), 0); // refused: one is pending
        EXPECT_EQ(PEN_getlevel(PENKIND_FALSESTART), level);
    }
}

TEST_F(PenaltyTest, EncroachmentIsAHumansSetPlayerMovingNotOneWalkingToHisSpot)
{
    // A human's quarterback stands in a set pose at the line while his side
    // is set; the called formation's walk-up shows that pose between steps.
    GAME_state.kind = GAMEKIND_PRACTICE;
    PEN_setlevel(12, 8);
    GAME_play.sideplaystate[0] = 1;
    GAME_play.playcallstate = 0;
    // The figure lives on this function's stack while the fixture's record outlives it, which is
    // why the pointer is taken back at the end of the test.
    DisplayObject figure = {};
    figure.flags = OBJ_VISIBLE;
    ActorRecord& qb = offender[0];
    qb.figure = &figure;
    // Bit 0x40 marks a human controller; the low bits hold his controller slot.
    qb.controller = 0x40;
    qb.flags = ACTF_OFFENCE;
    qb.currentanim = 54;
    struct Case {
        uint8_t opcode;
        int32_t speed;
        int32_t called;
    } cases[] = {{ASGN_IDLE, 5969, 1}, {3, 5969, 0}, {ASGN_IDLE, 0, 0}, {3, 0, 0}, {ASGN_IDLE, -5969, 1}};
    for (const Case& c : cases) {
        // Each case at the line again (a call blows the whistle).
        PEN_clear();
        GAME_play.flags = PLAY_PRESNAP;
        GAME_play.postplaytimer = GAME_play.whistledelay = 0;
        qb.queue[0].opcode = c.opcode;
        // Both velocity parts get the same value, so the rows with speed 0 have a figure that
        // stands quite still.
        BODY_vx(&figure) = BODY_vy(&figure) = c.speed;
        PEN_checkencroach(&qb);
        EXPECT_EQ(PEN_pendingrecord()->pending, c.called) << int(c.opcode) << " " << c.speed;
        if (c.called != 0) EXPECT_EQ(PEN_pendingrecord()->kind, 12);
    }
    qb.figure = nullptr;
}

// Spots and downs after the play (side 0 attacks +y).
TEST_F(PenaltyTest, EnforcementTable)
{
    // Two rows show the goal line's limits. From -40 a 15-yard loss would pass the goal line at
    // -50, so the ball goes back about half of the 10 yards left, to near -45. Interference in the
    // end zone puts it at 49, but when the line is already at 49 it goes half the rest, to 49.5.
    // The kick-off row adds 15 yards to the foul spot, 10 to 25, and keeps the 6 points.
    struct Case {
        const char* what;
        int32_t kind, team;
        double line, foul, end;
        int16_t down, points;
        double spot; // where the enforcement puts the ball
        int16_t nextdown, result;
        uint16_t flags; // expected among the enforcement's flags
        bool choice;
    } cases[] = {
        {"15 yards against the offence at its 10", 2, 0, -40, -40, -36, 2, 0, -44.97, 2, 0, 0, true},
        {"interference at the 3", 4, 1, 30, 47, 30, 2, 0, 47, 1, 0, RESOLVE_FIRSTDOWN, true},
        {"interference in the end zone, line short of +48", 4, 1, 30, 52, 30, 2, 0, 49, 1, 0, RESOLVE_FIRSTDOWN, true},
        {"interference in the end zone, line at +49", 4, 1, 49, 52, 49, 2, 0, 49.5, 1, 0, RESOLVE_FIRSTDOWN, true},
        {"offensive foul in its own end zone", 6, 0, -45, -51, -47, 1, 0, -45, 2, -2, RESOLVE_KICKOFF, true},
        {"defensive foul on a kick-off keeps the score", 2, 1, -20, 10, 50, -1, 6, 25, 1, 6, 0, true},
        {"dead-ball foul: no choice", 10, 0, 0, 0, 0, 3, 0, -5, 3, 0, 0, false},
    };
    for (const Case& c : cases) {
        // Each row starts over, since enforcement changes the play, the result and the event
        // queue. If an ASSERT leaves the function early, the framework's own TearDown still
        // follows.
        SetUp();
        line(c.line, c.down);
        flag(c.kind, c.team, c.foul);
        result(c.end, c.points);
        ASSERT_EQ(PEN_enforce(), 1) << c.what;
        const PenaltyEnforcement& e = PEN_enforcement;
        EXPECT_NEAR(e.nexty / double(YARD), c.spot, 0.02) << c.what;
        EXPECT_EQ(e.result, c.result) << c.what;
        // The flags are tested as a subset, so others may be set too, and a row with 0 here checks
        // nothing.
        EXPECT_EQ(e.flags & c.flags, c.flags) << c.what;
        // A result of -2 is a safety, which is followed by a kick and has no next down to compare.
        if (c.result != -2) {
            EXPECT_EQ(e.nextdown, c.nextdown) << c.what;
        }
        // The queue is emptied into a list of event handlers. A penalty with a choice shows up
        // there as exactly one MSG_penaltychoiceevent.
        std::vector<void (*)(FieldEvent*)> events = drain();
        EXPECT_EQ(std::count(events.begin(), events.end(), MSG_penaltychoiceevent), c.choice ? 1 : 0) << c.what;
        EXPECT_EQ(PEN_enforce(), 0) << c.what; // decided once
        TearDown();
    }
}

// ILLEGAL PROCEDURE near the line: kicked again 5 yards back when the line's
// 5-yard block is even, else the play stands; both without a choice.
TEST_F(PenaltyTest, IllegalProcedureBlockParity)
{
    // A line at 10 is in block 10 / 5 = 2, which is even, so the ball is spotted at 15 with down
    // -1, the kick's own down. A line at 15 is in block 3, which is odd, so the result at 40
    // stands. -30 gives -6, even again, and the spot -25.
    struct Case {
        double line;
        double spot;
        int16_t nextdown;
    } cases[] = {{10, 15, -1}, {15, 40, 1}, {-30, -25, -1}};
    for (const Case& c : cases) {
        SetUp();
        line(c.line, 2);
        flag(18, 0, c.line);
        result(40);
        // This replaces the 3 that result() worked out from down 2, so an odd block can be seen to
        // leave the play's own first down alone.
        RULE_result.nextdown = 1;
        ASSERT_EQ(PEN_enforce(), 1);
        // RULE_result is read here and not PEN_enforcement: with no choice to wait for,
        // PEN_enforce has already put the outcome into the result.
        EXPECT_NEAR(RULE_result.nexty / double(YARD), c.spot, 0.01) << c.line;
        EXPECT_EQ(RULE_result.nextdown, c.nextdown) << c.line;
        std::vector<void (*)(FieldEvent*)> events = drain();
        EXPECT_EQ(std::count(events.begin(), events.end(), MSG_penaltychoiceevent), 0);
        TearDown();
    }
}

TEST_F(PenaltyTest, FoulByTheNewOffenceAfterATurnoverHasNoChoice)
{
    line(20, 2);
    flag(6, 1, 25); // the defence holds, then intercepts
    // The switch comes after flag(), so the record says side 0 had the ball at the foul while side
    // 1 has it now.
    GAME_play.offence = 1;
    GAME_play.defence = 0;
    result(-10);
    ASSERT_EQ(PEN_enforce(), 1);
    std::vector<void (*)(FieldEvent*)> events = drain();
    EXPECT_EQ(std::count(events.begin(), events.end(), MSG_penaltychoiceevent), 0);
    // With nobody to ask, the penalty is settled within PEN_enforce and the record is free again.
    EXPECT_EQ(PEN_pendingrecord()->pending, 0);
    SetUp();
    line(20, 2);
    flag(6, 0, 25); // the side that lost the ball fouled: the other chooses
    GAME_play.offence = 1;
    GAME_play.defence = 0;
    result(-10);
    ASSERT_EQ(PEN_enforce(), 1);
    events = drain();
    EXPECT_EQ(std::count(events.begin(), events.end(), MSG_penaltychoiceevent), 1);
}

// In the last 30 seconds a defence without timeouts that is behind cannot
// stop the clock by fouling: the owed play goes.
TEST_F(PenaltyTest, LateHalfClockRule)
{
    // The first row meets every condition of the rule: period 2, 20 seconds left, no timeouts, and
    // 0 points against 7. The other rows each break at least one, with a timeout in hand, 40
    // seconds left, a 14 to 7 lead, or period 1, and the play is owed.
    struct Case {
        int16_t period, left, timeouts;
        int16_t fouledscore;
        bool owed;
    } cases[] = {
        {2, 20, 0, 0, false}, {2, 20, 1, 0, true}, {2, 40, 0, 0, true}, {4, 20, 0, 14, true}, {1, 20, 0, 0, true}};
    for (const Case& c : cases) {
        SetUp();
        GAME_state.period = c.period;
        GAME_state.timeleft = c.left;
        GAME_teams[1].timeouts = c.timeouts;
        GAME_teams[1].score = c.fouledscore;
        GAME_teams[0].score = 7;
        line(0, 2);
        GAME_play.flags |= PLAY_GAMECLOCK;
        flag(12, 1, 0); // encroachment: always enforced
        result(0);
        ASSERT_EQ(PEN_enforce(), 1);
        EXPECT_EQ((GAME_play.flags & PLAY_OWEDPLAY) != 0, c.owed) << c.period << " " << c.left;
        drain();
        TearDown();
    }
}

// Enforcement marks the play as owed before the choice is made, so declining has to take that mark
// back as well as let the result stand: the line moves to 4, where the play ended.
TEST_F(PenaltyTest, DeclineClearsTheOwedPlay)
{
    line(0, 2);
    flag(2, 1, 0);
    result(4);
    ASSERT_EQ(PEN_enforce(), 1);
    EXPECT_NE(GAME_play.flags & PLAY_OWEDPLAY, 0u);
    PEN_decline();
    EXPECT_EQ(GAME_play.flags & PLAY_OWEDPLAY, 0u);
    EXPECT_EQ(GAME_play.line, yards(4));
    EXPECT_EQ(PEN_pendingrecord()->pending, 0);
}

TEST_F(PenaltyTest, PanelOutcomes)
{
    // A null text means the row does not look at that side of the panel.
    struct Case {
        const char* what;
        PanelSituation s;
        const char* accept;
        const char* decline;
    };
    // The base row reads: accepted at +5 with the line to gain at 20 leaves 15 yards, and +5 is 50
    // - 5 = 45 on the other side's half. Declined at +10 leaves 10 yards from the 40. Team names
    // are cut to three letters.
    PanelSituation base = {};
    base.accepteddown = 2;
    base.acceptedspot = 5 * YARD;
    base.declineddown = 3;
    base.declinedspot = 10 * YARD;
    base.currentdown = 2;
    base.period = 1;
    base.timeleft = 300;
    base.kind = 3;
    base.firstdown = 20 * YARD;
    base.ownteam = "HOME";
    base.otherteam = "AWAY";
    // Each row copies the base and changes just what it is about, so the changes of one row do not
    // reach the next.
    auto with = [&](auto change) {
        PanelSituation s = base;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"down lines", base, "2ND AND 15 ON AWA 45", "3RD AND 10 ON AWA 40"},
        {"safety", with([](PanelSituation& s) { s.acceptresult = -2; }), "SAFETY", "3RD AND 10 ON AWA 40"},
        {"turnover on downs", with([](PanelSituation& s) { s.acceptflags = 0x04; }), "TURNOVER ON DOWNS", nullptr},
        {"retry", with([](PanelSituation& s) { s.accepteddown = 0; }), "RETRY EXTRA POINT", nullptr},
        {"repeat", with([](PanelSituation& s) {
             s.acceptflags = 0x02;
             s.currentdown = 3;
         }),
         "REPEAT 3RD DOWN", nullptr},
        {"reverse", with([](PanelSituation& s) {
             // The flag is the same as for a repeated down; the current down of -1 is what turns
             // the text into a reversed turnover.
             s.acceptflags = 0x02;
             s.currentdown = -1;
         }),
         "REVERSE TURNOVER", nullptr},
        {"new first down", with([](PanelSituation& s) {
             // With this flag the distance is counted from the new spot, not from the old line to
             // gain: -20 to 20 would be 40 yards, but the text says 10.
             s.acceptflags = 0x08;
             s.acceptedspot = -20 * YARD;
         }),
         "2ND AND 10 ON HOM 30", nullptr},
        {"touchdown declined", with([](PanelSituation& s) { s.points = 6; }), nullptr, "TOUCHDOWN"},
        {"field goal declined", with([](PanelSituation& s) { s.points = 3; }), nullptr, "FIELD GOAL"},
        {"2 points declined", with([](PanelSituation& s) { s.points = 2; }), nullptr, "2 PT GOOD"},
        {"extra point declined", with([](PanelSituation& s) { s.points = 1; }), nullptr, "EP GOOD"},
        {"safety declined", with([](PanelSituation& s) { s.points = -2; }), nullptr, "SAFETY"},
        {"no down to show", with([](PanelSituation& s) { s.declineflags = 0x10; }), nullptr, "EP NO GOOD"},
        {"end of half", with([](PanelSituation& s) {
             s.period = 2;
             s.timeleft = 0;
             s.offencefouled = true;
         }),
         "END OF HALF", "END OF HALF"},
        {"defence fouls at the end: no end line on accept", with([](PanelSituation& s) {
             // Here the defence fouled, so accepting still leaves a down to play although time is
             // out, while declining ends the half.
             s.period = 2;
             s.timeleft = 0;
         }),
         "2ND AND 15 ON AWA 45", "END OF HALF"},
        {"level at the end: overtime", with([](PanelSituation& s) {
             s.period = 4;
             s.timeleft = 0;
             s.levelscores = true;
             s.offencefouled = true;
         }),
         "OVERTIME", "OVERTIME"},
        {"level in a kind-4 game", with([](PanelSituation& s) {
             s.period = 4;
             s.timeleft = 0;
             s.levelscores = true;
             s.kind = 4;
         }),
         nullptr, "END OF GAME"},
        {"overtime of an early season week", with([](PanelSituation& s) {
             s.period = 5;
             s.timeleft = 0;
             s.levelscores = true;
             s.kind = GAMEKIND_SEASON;
             s.week = 5;
         }),
         nullptr, "END OF GAME"},
        {"unequal at the end", with([](PanelSituation& s) {
             s.period = 4;
             s.timeleft = 0;
         }),
         nullptr, "END OF GAME"},
    };
    for (const Case& c : cases) {
        char accept[48] = "", decline[48] = "";
        MSG_penaltyoutcomes(c.s, accept, decline, sizeof accept);
        if (c.accept != nullptr) {
            EXPECT_STREQ(accept, c.accept) << c.what;
        }
        if (c.decline != nullptr) {
            EXPECT_STREQ(decline, c.decline) << c.what;
        }
    }
}

} // namespace

namespace {

// The computer answers only once the countdown has passed -120 (about 150
// ticks after the panel opened); 20 ticks later the panel closes and the
// penalty is applied.
TEST_F(PenaltyTest, ComputerDecidesAfterTheCountdownPassesMinus120)
{
    CAI_offencecontroller = CAI_defencecontroller = 0;
    line(0, 2);
    flag(2, 1, 0);
    result(4);
    ASSERT_EQ(PEN_enforce(), 1);
    MSG_penaltypanel(0, PEN_enforcement.nextdown, PEN_enforcement.nexty, RULE_result.nextdown, RULE_result.nexty);
    ASSERT_TRUE(MSG_penaltypanelstate.open);
    EXPECT_EQ(MSG_gethold(), 1);
    // One tick per frame makes the loop counter below equal to the ticks the panel has seen.
    VIEW_frameticks = 1;
    int32_t chosenat = -1, closedat = -1;
    // The limit of 400 ends the test with a failure if the panel does not close.
    for (int32_t tick = 1; tick <= 400 && closedat < 0; ++tick) {
        MSG_penaltypanelstep();
        if (chosenat < 0 && MSG_penaltypanelstate.chosen) chosenat = tick;
        if (!MSG_penaltypanelstate.open) closedat = tick;
    }
    EXPECT_EQ(chosenat, 151); // the countdown of 30 below -120
    EXPECT_EQ(closedat, chosenat + 21);
    EXPECT_EQ(MSG_gethold(), 0);
    EXPECT_EQ(PEN_pendingrecord()->pending, 0);
    // Declining would have left the ball at 4, so 15 also shows which way the computer chose.
    EXPECT_EQ(GAME_play.line, yards(15)) << "accepted: 15 yards from the line";
    drain();
}

// A human chooses with newly pressed buttons only: DOWN held over many frames
// selects DECLINE once, UP goes back, and button 2 declines; the panel stays
// open for any time until then.
TEST_F(PenaltyTest, AHumanDeclinesWithNewlyPressedButtons)
{
    constexpr int32_t SLOT = 1;
    CAI_offencecontroller = 0x40 | SLOT; // the defence fouled: the offence decides
    CAI_defencecontroller = 0;
    line(0, 2);
    flag(2, 1, 0);
    result(4);
    ASSERT_EQ(PEN_enforce(), 1);
    // The slot starts with nothing held, so the first DOWN below counts as newly pressed.
    CTRL_slots[SLOT].state = 0;
    MSG_penaltypanel(0, PEN_enforcement.nextdown, PEN_enforcement.nexty, RULE_result.nextdown, RULE_result.nexty);
    ASSERT_TRUE(MSG_penaltypanelstate.open);
    ASSERT_TRUE(MSG_penaltypanelstate.human);
    VIEW_frameticks = 1;
    // {buttons held, frames, selection after them}
    struct Step {
        ControllerButtons held;
        int32_t frames;
        int32_t selection;
    } const steps[] = {
        {0, 400, MSG_PENALTYACCEPT},         // no time-out
        {CTRL_DOWN, 30, MSG_PENALTYDECLINE}, // held: once
        {CTRL_DOWN | CTRL_UP, 2, MSG_PENALTYACCEPT},
        {0, 2, MSG_PENALTYACCEPT},
        {CTRL_DOWN, 2, MSG_PENALTYDECLINE},
    };
    for (const Step& step : steps) {
        CTRL_slots[SLOT].state = step.held;
        for (int32_t f = 0; f < step.frames; ++f)
            MSG_penaltypanelstep();
        EXPECT_EQ(MSG_penaltypanelstate.selection, step.selection);
        EXPECT_FALSE(MSG_penaltypanelstate.chosen);
        EXPECT_TRUE(MSG_penaltypanelstate.open);
    }
    // DOWN was already held in the last step, so button 2 is the one new press here.
    CTRL_slots[SLOT].state = CTRL_DOWN | CTRL_BUTTON2;
    MSG_penaltypanelstep();
    EXPECT_TRUE(MSG_penaltypanelstate.chosen);
    EXPECT_EQ(MSG_penaltypanelstate.decision, 1);
    // The panel stays up for about 20 ticks after the choice; 30 frames leave room for that
    // without risking an endless loop.
    for (int32_t f = 0; f < 30 && MSG_penaltypanelstate.open; ++f)
        MSG_penaltypanelstep();
    EXPECT_FALSE(MSG_penaltypanelstate.open);
    EXPECT_EQ(PEN_pendingrecord()->pending, 0);
    EXPECT_EQ(GAME_play.line, yards(4)) << "declined: the play stands";
    // The slot is global, and a button left held would reach the tests that follow.
    CTRL_slots[SLOT].state = 0;
    drain();
}

} // namespace
