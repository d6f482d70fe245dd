// The offence's assignments with the ball: the carrier's and the passer's lane
// choices, decision timers, the end-zone choice, the moves' rating changes,
// the hand-off's option, the fakes, the catch windows and the kneel.
#include "game/state.h"
#include "onfield/assign.h"
#include "onfield/coll.h"
#include "onfield/line.h"
#include "onfield/offence.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "onfield/steer.h"
#include "onfield_fixture.h"
#include "platform/framestate.h"
#include "platform/rand.h"

#include <algorithm>

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

// Drives single assignments of the offence by hand on a play that has already been set up and
// snapped. The set-up then overwrites what the snap left: both teams are parked 80 yards apart,
// the play flags that sway decisions are cleared and the frame is one tick long. A case places the
// few players it needs, starts an entry with give and steps it with update. It then reads the
// result from the front of the queue, the player's flags and ratings, or the global play state.
// Since no frames run, clip markers, landings and ball movement are set by the cases themselves.
class OffenceTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        config = onfieldtest::basic_config(5);
        rig->setup(config);
        rig->snap(config);
        VIEW_frameticks = 1;
        // Offence at y = -40 yards and defence at +40, a yard apart across the field, so that only
        // players a case moves afterwards come near the action.
        for (uint32_t slot = 0; slot < 11; ++slot) {
            place(offence(slot), -20 * YARD + static_cast<int32_t>(slot) * YARD, -40 * YARD);
            place(defence(slot), 20 * YARD - static_cast<int32_t>(slot) * YARD, 40 * YARD);
        }
        GAME_play.flags &= ~(PLAY_RUNPLAY | PLAY_PASSPLAY | PLAY_CROSSEDLINE | PLAY_HURRYUP | PLAY_HUMANOFFENCE);
        GAME_play.postplaytimer = 0;
        GAME_play.endzonereturn = -1;
        GAME_play.down = 1;
        BLOCK_state.hole = 0;
    }
    void TearDown() override
    {
        ONF_play.carrier = nullptr;
        FieldTest::TearDown();
    }
    // Leaving out the velocity stops the player, and z goes back to the ground, so placing him
    // again also wipes the movement of an earlier step.
    static void place(ActorRecord* a, int32_t x, int32_t y, int32_t vx = 0, int32_t vy = 0)
    {
        a->figure->x = x;
        a->figure->y = y;
        a->figure->z = 0;
        BODY_vx(a->figure) = vx;
        BODY_vy(a->figure) = vy;
    }
    // One sum per octant, starting straight ahead; a higher sum means a emptier lane. A list
    // shorter than eight would leave the old values in the remaining octants.
    static void crowd(std::initializer_list<int16_t> sums) { std::copy(sums.begin(), sums.end(), STEER_crowdsums); }
    // Puts the entry in front of the actor's queue and starts it.
    static void give(ActorRecord* a, uint8_t opcode, uint8_t a1 = 0, uint8_t a2 = 0, uint8_t a3 = 0)
    {
        // The start may already put a different entry in front, as a hand-off that becomes a run
        // does, so cases read queue[0] again after this call.
        ASGN_clear(a);
        const AssignmentEntry entry = {opcode, {a1, a2, a3}};
        ASGN_replace(a, &entry);
    }
    // Returns 0 while the assignment goes on and 1 when it is done. A finished entry is not taken
    // off the queue here; a case that wants the next one pops it itself.
    static uint16_t update(ActorRecord* a) { return a->handlers.update(a); }
    support::RunConfig config;
};

// ---- lane choices -------------------------------------------------------------------

TEST_F(OffenceTest, CarrierLaneTable)
{
    ActorRecord* c = offence(6);
    struct Case {
        const char* what;
        int32_t x;
        int32_t row;
        std::initializer_list<int16_t> sums;
        int32_t lane;
    };
    // Headings count 4096 to the full turn, 512 to an octant, with 1024 toward +x. So 512 is
    // octant 1, 250 is straight on bent to the right, and 3845 is straight on bent to the left by
    // 251.
    const Case cases[] = {
        // Octants 1 and 7 tie at 2 over a crowded middle: the lower one wins.
        {"tie", 0, 0, {-10, 0, 0, 0, 0, 0, 0, 0}, 512},
        // An open field ahead: straight on, bent toward the emptier side.
        {"open", 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"bent right", 0, 0, {0, 0, 1, 0, 0, 0, 0, 0}, 250},
        {"bent left", 0, 3, {0, 0, 0, 0, 0, 0, 1, 0}, 3845},
        // Beyond the sideline guard the crowd does not matter.
        {"right edge", 49 * YARD / 2, 1, {-30, -30, -30, -30, 0, -30, -30, 40}, 3845},
        {"left edge", -49 * YARD / 2, 2, {-30, 40, -30, -30, 0, -30, -30, -30}, 250},
        {"right inside", 47 * YARD / 2, 1, {-30, 40, -30, -30, 0, -30, -30, -30}, 0},
        // Everything below the floor of -60 keeps octant 0.
        {"floor", 0, 3, {-100, -100, -100, -100, -100, -100, -100, -100}, 0},
    };
    for (const Case& k : cases) {
        // The row is passed in rather than worked out from the position, so x matters here only
        // for the sideline guard, which begins between 23.5 and 24.5 yards from the middle.
        place(c, k.x, 0);
        crowd(k.sums);
        EXPECT_EQ(ASGN_carrierlane(c, k.row), k.lane) << k.what;
    }
}

TEST_F(OffenceTest, CarrierRowsAndBiases)
{
    ActorRecord* c = offence(6);
    int32_t furthest = 0;
    place(c, 0, 5 * YARD);
    // The furthest y is both read and written: it rises from 0 to 5 yards here, and the next calls
    // are measured against it. At 4 yards he is one yard back, which is still allowed; at 3 he is
    // two back and gets row 4, although his x has not changed.
    EXPECT_EQ(ASGN_carrierrow(c, &furthest), 0);
    EXPECT_EQ(furthest, 5 * YARD);
    place(c, 22 * YARD, 4 * YARD);
    EXPECT_EQ(ASGN_carrierrow(c, &furthest), 1);
    // Driven back more than a yard behind his furthest y.
    place(c, 22 * YARD, 3 * YARD);
    EXPECT_EQ(ASGN_carrierrow(c, &furthest), 4);

    // The designed hole of a run play takes 2 off octant 0 and the side
    // away from the hole before the ball crosses the line.
    place(c, 0, 0);
    crowd({0, 0, 0, 0, 0, 0, 0, 0});
    GAME_play.ballspotx = 0;
    GAME_play.flags |= PLAY_RUNPLAY;
    BLOCK_state.hole = 0;
    // With even sums the penalty alone decides. Hole 0 costs octants 0 and 1, leaving octant 7 (7
    // * 512 = 3584); hole 9 costs octants 0 and 7, leaving octant 1 (512).
    EXPECT_EQ(ASGN_carrierlane(c, 0), 3584);
    BLOCK_state.hole = 9;
    EXPECT_EQ(ASGN_carrierlane(c, 0), 512);
    BLOCK_state.hole = 8; // 7 yards right of the spot
    EXPECT_EQ(ASGN_carrierlane(c, 0), 512);
    GAME_play.flags |= PLAY_CROSSEDLINE;
    EXPECT_EQ(ASGN_carrierlane(c, 0), 0);
    GAME_play.flags &= ~(PLAY_RUNPLAY | PLAY_CROSSEDLINE);

    // A kick return well behind the kicker leans away from the near sideline.
    GAME_play.down = -1;
    ONF_play.kicker = defence(5);
    place(defence(5), 0, 20 * YARD);
    place(c, 5 * YARD, 0);
    EXPECT_EQ(ASGN_carrierlane(c, 0), 3584);
    ONF_play.kicker = nullptr;
}

TEST_F(OffenceTest, AReturnPlaysSideDecidesTheReturnBias)
{
    // The play word has to be in the config before the set-up, so the play is set up and snapped a
    // second time. That undoes the fixture's clearing of the flags, which is why they are cleared
    // again below.
    config.plays[0].word = 0x6000; // a return play
    rig->setup(config);
    rig->snap(config);
    ActorRecord* c = offence(6);
    GAME_play.flags &= ~(PLAY_RUNPLAY | PLAY_CROSSEDLINE | PLAY_HURRYUP);
    GAME_play.down = -1;
    ONF_play.kicker = defence(5);
    place(defence(5), 0, 20 * YARD);
    place(c, 5 * YARD, 0);
    crowd({0, 0, 0, 0, 0, 0, 0, 0});
    ONF_play.returnside = 1; // left
    EXPECT_EQ(ASGN_carrierlane(c, 0), 3584);
    ONF_play.returnside = 2;
    // He stands 5 yards to the right of the middle, where the plain kick return leaned left. The
    // play's side outweighs that and sends him right.
    EXPECT_EQ(ASGN_carrierlane(c, 0), 512);
    ONF_play.kicker = nullptr;
}

TEST_F(OffenceTest, PasserLaneTiesKeepTheHigherOctantAndCrowdsRaiseUrgency)
{
    static const int8_t flat[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int32_t urgency = 0, best = 0;
    crowd({0, -5, 0, 0, 0, -9, 0, 0});
    // The result is an octant, not a heading. Six octants tie at 0 and the last of them, 7, wins,
    // whereas the carrier's choice takes the lowest of a tie.
    EXPECT_EQ(ASGN_passerlane(flat, &urgency, &best), 7);
    EXPECT_EQ(best, 0);
    EXPECT_EQ(urgency, -40);
}

// ---- timers and the end of play ----------------------------------------------------

TEST_F(OffenceTest, DecisionTimerFollowsAwareness)
{
    ActorRecord* c = offence(6);
    ONF_play.carrier = c;
    c->breaktackle = 0; // no move is considered in these frames
    place(c, 0, -30 * YARD);
    for (uint8_t awareness : {uint8_t{255}, uint8_t{0}}) {
        c->awareness = awareness;
        give(c, 9);
        // Awareness 255 gives (0 >> 5) - 4 = -4, a timer that has already run out, so he decides
        // in each of the 12 frames. Awareness 0 gives 7 - 4 = 3, one decision in four frames,
        // hence 3 in 12.
        const int32_t reload = ((255 - awareness) >> 5) - 4;
        int32_t decisions = 0;
        for (int frame = 0; frame < 12; ++frame) {
            update(c);
            // The timer equals its reload value only in the frame in which it was just reloaded,
            // so this counts decisions without looking at their outcome.
            if (c->scratch[0] == reload) ++decisions;
        }
        EXPECT_EQ(decisions, awareness == 255 ? 12 : 3) << int(awareness);
    }
}

TEST_F(OffenceTest, EndOfPlaySwitchExceptOnAnOvertimeKickoff)
{
    ActorRecord* c = offence(6);
    ONF_play.carrier = c;
    place(c, 0, -30 * YARD);
    GAME_play.postplaytimer = 100;
    GAME_play.whistledelay = 10;
    // Period 5 with down -1 is the overtime kickoff, where the run stays in front although the
    // play is over. Changing only the period to 4 lets the same entry switch to 59.
    GAME_state.period = 5;
    GAME_play.down = -1;
    give(c, 9);
    EXPECT_EQ(update(c), 0);
    EXPECT_EQ(c->queue[0].opcode, 9);
    GAME_state.period = 4;
    update(c);
    EXPECT_EQ(c->queue[0].opcode, 59);
    GAME_state.period = 1;
    GAME_play.postplaytimer = 0;
}

TEST_F(OffenceTest, ReturnerDeepInHisEndZoneDownsTheBall)
{
    ActorRecord* r = offence(6);
    ONF_play.carrier = r;
    // 0 leaves the choice open, unlike the -1 of the set-up. The update writes the decision here:
    // 50 when he downs the ball, 60 when he runs it out.
    GAME_play.endzonereturn = 0;
    place(r, 0, -103 * YARD / 2, 0, YARD / 4);
    // The goal line is at y = -50 yards, so -25 is the 25 and counts as inside the 30, while -15
    // further down is the 35 and does not. The other defenders are still parked at +40.
    place(defence(3), 0, -25 * YARD);
    give(r, 9);
    EXPECT_EQ(update(r), 1);
    EXPECT_EQ(GAME_play.endzonereturn, 50);
    EXPECT_EQ(BODY_vy(r->figure), 0);
    // Nobody inside the 30: he runs it out.
    GAME_play.endzonereturn = 0;
    place(defence(3), 0, -15 * YARD);
    place(r, 0, -103 * YARD / 2, 0, YARD / 4);
    give(r, 9);
    EXPECT_EQ(update(r), 0);
    EXPECT_EQ(GAME_play.endzonereturn, 60);
}

// ---- the moves' ratings ---------------------------------------------------------------

TEST_F(OffenceTest, BurstGivesBackWhatItAddedAndAHurdleCostsSixteen)
{
    ActorRecord* c = offence(6); // not carrying: no wear of his speed on the way
    c->speed = 100;
    c->acceleration = 60;
    for (uint8_t style : {uint8_t{0}, uint8_t{1}}) {
        GAME_state.style = style;
        give(c, 58, 0);
        // The burst adds 144 in style 1 and 80 otherwise. It must take off exactly that amount at
        // its end, or each burst would leave the rating changed.
        EXPECT_EQ(c->speed, style == 1 ? 244 : 180);
        int frames = 0;
        // The limit of 200 frames keeps a burst that never ends from hanging the test; the checks
        // after the loop would then fail.
        while (c->queue[0].opcode == 58 && frames < 200) {
            if (update(c) == 1) ASGN_popfront(c);
            ++frames;
        }
        EXPECT_EQ(c->speed, 100);
        EXPECT_FALSE(BODY_has(c->figure, BODY_ANIMLOCK));
        EXPECT_EQ(c->flags & ACTF_SEQUENCE, 0);
    }
    GAME_state.style = 0;
    give(c, 21);
    EXPECT_EQ(c->speed, 84);
    EXPECT_GT(c->figure->z, 0);
    EXPECT_EQ(update(c), 0);
    // Nothing moves the figure between updates, so the landing is made by hand. The hurdle lasts
    // for as long as z is above 0.
    c->figure->z = 0; // landed
    EXPECT_EQ(update(c), 1);
    EXPECT_EQ(c->speed, 84);
    EXPECT_FALSE(BODY_has(c->figure, BODY_ANIMLOCK));
    c->speed = -130;
    give(c, 21);
    // -130 - 16 would be -146; the rating stops at its floor of -140.
    EXPECT_EQ(c->speed, -140);
}

// ---- hand-offs and fakes ----------------------------------------------------------

TEST_F(OffenceTest, AnOptionalHandOffNeverHappensWithAHumanOffence)
{
    ActorRecord* qb = offence(7);
    ONF_play.carrier = qb;
    place(qb, 0, -22 * YARD);
    place(offence(8), YARD, -24 * YARD);
    GAME_play.flags |= PLAY_HUMANOFFENCE;
    // 255 is the chance byte of the option. Starting it twenty times over keeps one lucky roll
    // from passing for the rule.
    for (int i = 0; i < 20; ++i) {
        give(qb, 11, 8, 255);
        EXPECT_NE(qb->queue[0].opcode, 11);
        EXPECT_FALSE(BODY_has(qb->figure, BODY_ANIMLOCK));
    }
    // A computer offence's plain hand-off (no chance byte) starts the
    // exchange; a teammate ahead of the carrier turns it into a run.
    GAME_play.flags &= ~PLAY_HUMANOFFENCE;
    give(qb, 11, 8, 0);
    EXPECT_EQ(qb->queue[0].opcode, 11);
    EXPECT_TRUE(BODY_has(qb->figure, BODY_ANIMLOCK));
    // The exchange just started is abandoned halfway, so the lock it set on the clip is taken off
    // by hand before the next start.
    BODY_clear(qb->figure, BODY_ANIMLOCK);
    // Moved from two yards behind the passer to two yards ahead of him, which is what turns the
    // same entry into a run.
    place(offence(8), YARD, -20 * YARD);
    give(qb, 11, 8, 0);
    EXPECT_EQ(qb->queue[0].opcode, 9);
}

TEST_F(OffenceTest, TheHandOffEventGivesTheBallToTheTeammate)
{
    ActorRecord* qb = offence(7);
    ActorRecord* back = offence(8);
    ONF_play.carrier = qb;
    place(qb, 0, -22 * YARD);
    place(back, YARD, -24 * YARD);
    give(qb, 11, 8, 0);
    ASSERT_EQ(qb->queue[0].opcode, 11);
    EXPECT_EQ(update(qb), 0);
    // The first update found neither the clip nor its marker and kept waiting. With both in place
    // the next one passes the ball, releases the clip lock and finishes.
    qb->currentanim = 38;
    BODY_set(qb->figure, BODY_MARKER0);
    EXPECT_EQ(update(qb), 1);
    EXPECT_EQ(ONF_play.carrier, back);
    EXPECT_FALSE(BODY_has(qb->figure, BODY_ANIMLOCK));
}

TEST_F(OffenceTest, APumpFakeFoolsTheManDefenderWhoseRollFailsOnce)
{
    ActorRecord* qb = offence(7);
    ONF_play.carrier = qb;
    place(qb, 0, -22 * YARD);
    ActorRecord* receiver = offence(9);
    place(receiver, 10 * YARD, -10 * YARD);
    // Slot 9, the target of the fake, is made the receiver of role 0. Both defenders stand on the
    // same spot with the same facing and awareness, so only their role and coverage entry can tell
    // them apart.
    ONF_play.analysis.roleslots[0] = 9;
    ActorRecord* man = defence(1);
    ActorRecord* other = defence(2);
    for (ActorRecord* d : {man, other}) {
        place(d, 10 * YARD, -8 * YARD);
        ACT_setfacing(d, 2048); // toward the passer's side of the field
        d->awareness = 0;       // every roll fails
        d->flags2 = 0;
    }
    man->role = ROLE_LCB;
    other->role = ROLE_RCB;
    man->queue[0] = {25, {1, 0, 5}};
    other->queue[0] = {25, {2, 0, 5}};
    give(qb, 54, 0, 9);
    EXPECT_TRUE(qb->flags2 & ACTF2_FAKED);
    // The marker is the moment at which defenders are fooled; the busy clip keeps the fake itself
    // running, so this update returns 0 with the reaction already set.
    BODY_set(qb->figure, BODY_MARKER0 | BODY_CLIPBUSY);
    EXPECT_EQ(update(qb), 0);
    EXPECT_TRUE(man->flags2 & ACTF2_REACTION);
    // The word is packed: the upper 16 bits hold the slot of the player faked to, and the low byte
    // is at least 10.
    EXPECT_EQ(man->scratch[7] >> 16, 9);
    EXPECT_GE(man->scratch[7] & 0xFF, 10);
    EXPECT_FALSE(other->flags2 & ACTF2_REACTION);
    BODY_clear(qb->figure, BODY_CLIPBUSY);
    EXPECT_EQ(update(qb), 1);
    EXPECT_FALSE(BODY_has(qb->figure, BODY_ANIMLOCK));

    // A play fake fools the linebackers facing the passer.
    ActorRecord* backer = defence(4);
    place(backer, 0, -16 * YARD);
    ACT_setfacing(backer, 2048);
    backer->role = ROLE_LILB;
    backer->awareness = 0;
    backer->flags2 = 0;
    place(offence(8), YARD, -24 * YARD);
    // The first byte picks the kind of fake, 0 for the pump and 1 for the play fake; the second is
    // the teammate's slot.
    give(qb, 54, 1, 8);
    EXPECT_EQ(qb->queue[0].opcode, 54);
    BODY_clear(qb->figure, BODY_CLIPBUSY);
    EXPECT_EQ(update(qb), 1);
    EXPECT_TRUE(backer->flags2 & ACTF2_REACTION);
    EXPECT_EQ(backer->scratch[7] >> 16, 8);
}

TEST_F(OffenceTest, TheComputerQuarterbackPumpFakesAtMostOnce)
{
    ActorRecord* qb = offence(7);
    ONF_play.carrier = qb;
    place(qb, 0, -24 * YARD);
    qb->awareness = 255;
    ONF_play.call = {};
    // The read list is filled in by hand and marked as built, with slot 9 as its only read, so
    // there is no other receiver to turn to.
    ONF_play.call.readsbuilt = true;
    ONF_play.call.readcount = 1;
    ONF_play.call.reads[0] = {9, 3};
    ActorRecord* receiver = offence(9);
    place(receiver, 5 * YARD, -5 * YARD);
    ACT_setfacing(receiver, 0);
    // Two defenders in coverage on top of him: never open.
    for (uint32_t slot : {0u, 1u}) {
        place(defence(slot), 5 * YARD, -4 * YARD);
        defence(slot)->queue[0] = {25, {1, 0, 5}};
    }
    give(qb, 19);
    int fakes = 0;
    for (int frame = 0; frame < 600; ++frame) {
        if (qb->queue[0].opcode == 54) {
            // The fake is counted, then popped and the entry behind it started at once, because no
            // clip plays here that could bring it to an end. Popping alone does not start the next
            // entry.
            ++fakes;
            ASGN_popfront(qb);
            ASGN_start(qb);
        }
        ASSERT_NE(qb->queue[0].opcode, 14) << frame;
        update(qb);
    }
    EXPECT_EQ(fakes, 1);
}

TEST_F(OffenceTest, PassTouchAndZone)
{
    ActorRecord* r = offence(9);
    place(r, 0, 0);
    for (int32_t facing : {0, 700, 1500, 2048, 3000}) {
        ACT_setfacing(r, facing);
        // Repeated because the touch may vary from call to call; the range of 5 to 10 has to hold
        // for each facing.
        for (int i = 0; i < 50; ++i) {
            int32_t touch = ASGN_passtouch(r, -10);
            EXPECT_GE(touch, 5);
            EXPECT_LE(touch, 10);
        }
    }
    GAME_play.line = 0;
    EXPECT_EQ(ASGN_passzone(-5 * YARD, 20 * YARD), 0);
    EXPECT_EQ(ASGN_passzone(0, 20 * YARD), 1);
    EXPECT_EQ(ASGN_passzone(5 * YARD, 20 * YARD), 2);
    // The same x gives 2 at 20 yards past the line and 5 at 5 yards, so the short zones are
    // numbered 3 above the deep ones.
    EXPECT_EQ(ASGN_passzone(5 * YARD, 5 * YARD), 5);
}

// ---- the catch attempt ----------------------------------------------------------------

TEST_F(OffenceTest, CatchWindowsAreSetAndRestored)
{
    ActorRecord* r = offence(9);
    place(r, 0, 0);
    DisplayObject* ball = ONF_play.ball;
    ASSERT_NE(ball, nullptr);
    ball->x = 0;
    ball->y = 5 * YARD;
    struct Case {
        uint8_t kind, style;
        int16_t top, bottom;
    };
    for (Case k : {Case{0, 1, 42, 1}, Case{1, 1, 26, 1}, Case{3, 2, 42, 1}, Case{0, 0, 42, 0}}) {
        // The ball has to be falling at each start, since a rising ball ends styles 1 and 2 early.
        BODY_vz(ball) = -100;
        give(r, 40, k.kind, k.style);
        EXPECT_EQ(r->reachtop, k.top) << int(k.kind) << int(k.style);
        EXPECT_EQ(r->reachbottom, k.bottom) << int(k.kind) << int(k.style);
        EXPECT_TRUE(BODY_has(r->figure, BODY_ANIMLOCK));
        if (k.style != 2) BODY_set(r->figure, BODY_CLIPBUSY);
        EXPECT_EQ(update(r), 0);
        BODY_clear(r->figure, BODY_CLIPBUSY);
        EXPECT_EQ(update(r), 1);
        // Style 0 goes straight on to entry 6 when it ends, so the normal reach of 37 and 8 is
        // checked for the other styles only.
        if (k.style == 0) {
            EXPECT_EQ(r->queue[0].opcode, 6);
            continue;
        }
        EXPECT_EQ(r->reachtop, 37);
        EXPECT_EQ(r->reachbottom, 8);
        EXPECT_FALSE(BODY_has(r->figure, BODY_ANIMLOCK));
    }
    // Style 2 gives up after 45 ticks; styles 1 and 2 when the ball rises.
    give(r, 40, 1, 2);
    int ticks = 0;
    while (update(r) == 0 && ticks < 100)
        ++ticks;
    // 45 updates return 0 and the 46th ends the attempt; the ball is still falling, so only the
    // time can have run out.
    EXPECT_EQ(ticks, 45);
    for (uint8_t style : {uint8_t{1}, uint8_t{2}}) {
        BODY_vz(ball) = -100;
        give(r, 40, 1, style);
        // With the clip kept busy, the turn of the ball's vertical speed is the one change between
        // the two updates.
        BODY_set(r->figure, BODY_CLIPBUSY);
        EXPECT_EQ(update(r), 0);
        BODY_vz(ball) = 100;
        EXPECT_EQ(update(r), 1) << int(style);
    }
}

// ---- the quarterback's specials ------------------------------------------------------

TEST_F(OffenceTest, AKneelEndsThePlay)
{
    ActorRecord* qb = offence(7);
    ONF_play.carrier = qb;
    place(qb, 0, -22 * YARD, YARD / 8, 0);
    GAME_play.flags |= PLAY_BALLLIVE;
    // The log is emptied first, so a kneel found below can only come from this entry.
    PLOG_clear(0);
    give(qb, 42, 1);
    // The start already stops him, before the first update; that single update then logs the kneel
    // and sets both end-of-play timers.
    EXPECT_EQ(BODY_vx(qb->figure), 0);
    EXPECT_EQ(update(qb), 1);
    bool kneeled = false;
    for (uint32_t i = 0; i < PSTAT_eventcount(); ++i)
        kneeled = kneeled || PLOG_get(i)->code == PLOG_KNEELORSPIKE;
    EXPECT_TRUE(kneeled);
    EXPECT_EQ(GAME_play.whistledelay, 40);
    EXPECT_EQ(GAME_play.postplaytimer, 210);
    GAME_play.postplaytimer = 0;
}

} // namespace
