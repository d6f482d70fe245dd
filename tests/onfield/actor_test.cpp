// The players' per-frame update, fatigue bookkeeping and facing helpers.
#include "game/state.h"
#include "game/team.h"
#include "onfield/assign.h"
#include "onfield/play.h"
#include "onfield_fixture.h"
#include "platform/framestate.h"
#include "scene/model.h"
#include "scene/view.h"

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

class ActorTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        rig->setup(onfieldtest::basic_config());
        // One tick a frame is the default here; the counter test raises it itself.
        VIEW_frameticks = 1;
    }
    void TearDown() override
    {
        // ONF_play is global and outlives the test, so the carrier is dropped before the base
        // class tears down.
        ONF_play.carrier = nullptr;
        FieldTest::TearDown();
    }
};

TEST_F(ActorTest, StandingCarrierQuarterbackShowsTheReadyPoseOnlyWhileLiveInFront)
{
    ActorRecord* qb = offence(7);
    ASSERT_EQ(qb->role, ROLE_QB);
    struct Case {
        bool live;
        int32_t y;
        int32_t anim;
    };
    // The second and third rows each change one thing from the first, the live flag or y, and
    // either is enough to lose the ready pose.
    for (Case c : {Case{true, -20 * YARD, ANIMKEY_CARRIERREADY}, Case{false, -20 * YARD, ANIMKEY_STAND},
                   Case{true, -61 * YARD, ANIMKEY_STAND}}) {
        GAME_play.flags = PLAY_PASSPLAY | (c.live ? PLAY_BALLLIVE : 0);
        ONF_play.carrier = qb;
        // Starts from an animation no row expects, so an update that changed nothing would fail in
        // all three.
        qb->currentanim = ANIMKEY_RUN;
        qb->figure->y = c.y;
        BODY_vx(qb->figure) = BODY_vy(qb->figure) = 0;
        BODY_clear(qb->figure, BODY_CLIPBUSY | BODY_ANIMLOCK);
        ACT_frame(qb->figure);
        EXPECT_EQ(qb->currentanim, c.anim) << c.live << " " << c.y / YARD;
    }
}

TEST_F(ActorTest, TackleCooldownAndCountersNeverWrap)
{
    ActorRecord* d = defence(4);
    d->tacklecooldown = 3;
    d->holdticks = 2;
    d->impact = 5;
    d->feedbackcooldown = 1;
    // Fifteen ticks exceed each counter set above: plain subtraction would take 3, 2 and 5 to -12,
    // -13 and -10, but they must stop at 0.
    VIEW_frameticks = 15;
    ACT_frame(d->figure);
    EXPECT_EQ(d->tacklecooldown, 0);
    EXPECT_EQ(d->holdticks, 0);
    EXPECT_EQ(d->impact, 0);
    // Unlike the other three, this one reads 25 after running out, not 0.
    EXPECT_EQ(d->feedbackcooldown, 25);
    // Adding 15 ticks would give 0x700E; the count must stop at 0x7000.
    d->freeticks = 0x6FFF;
    ACT_frame(d->figure);
    EXPECT_EQ(d->freeticks, 0x7000);
}

TEST_F(ActorTest, HiddenPracticeDefenceIntegratesButRunsNoAssignment)
{
    GAME_state.kind = GAMEKIND_PRACTICE;
    // Benching hides the defence and parks it at x = -50 yards, the start point for the movement
    // check below.
    ACT_benchdefence(1);
    ActorRecord* d = defence(2);
    EXPECT_FALSE(BODY_has(d->figure, BODY_VISIBLE));
    EXPECT_EQ(d->figure->x, -50 * YARD);
    // The update handler would pop a finished entry; here nothing runs.
    d->queue[0] = {55, {0, 0, 0}};
    // A marker: opcode 1 reaches the front only if the entry before it is popped.
    d->queue[1] = {1, {0, 0, 0}};
    d->handlers.update = ASGN_yes;
    // A speed along x shows that the body is still moved while its assignment is skipped.
    BODY_vx(d->figure) = 0x8000;
    ACT_frame(d->figure);
    EXPECT_EQ(d->queue[0].opcode, 55);
    EXPECT_GT(d->figure->x, -50 * YARD);

    ACT_benchdefence(0);
    EXPECT_TRUE(BODY_has(d->figure, BODY_VISIBLE));
    EXPECT_EQ(d->figure->x, 25 * YARD);
    EXPECT_EQ(d->figure->y, -6 * YARD); // third in list order
    EXPECT_EQ(ACT_sidehidden[1], 0);
    d->handlers.update = ASGN_yes;
    // Same handler as before, but the side is visible again, so the assignment runs and the queue
    // moves up.
    ACT_frame(d->figure);
    EXPECT_EQ(d->queue[0].opcode, 1); // the finished entry was popped
}

TEST_F(ActorTest, FatigueCapsRecoversAndCountsPlays)
{
    InGameTeam& team = GAME_teams[0];
    ActorRecord* wr = offence(9);
    wr->ownposition = ROLE_WR;
    // One below the cap, so the addition has to be held at 99.
    team.game[9].fatigue = 98;
    ACT_addfatigue(wr);
    EXPECT_EQ(team.game[9].fatigue, 99);
    team.game[20].fatigue = 10; // on the bench
    team.game[3].fatigue = 10;
    // Seven plays already counted: the next one is the eighth, which adds a point of fatigue and
    // sets rest back to 0.
    team.game[3].rest = 7;
    GAME_state.playclock = 40;
    // The snap marks the play and ACT_fatigueafterplay counts it and clears the mark, so the two
    // belong in pairs.
    ACT_fatigueatsnap();
    // These run ticks account for the 2 in the sum expected below.
    offence(3)->runticks = 144;
    ACT_fatigueafterplay();
    EXPECT_EQ(team.game[20].fatigue, 8);
    EXPECT_EQ(team.game[3].fatigue, 10 - 1 + 2 + 1); // rested, ran, eighth play
    EXPECT_EQ(team.game[3].rest, 0);
    EXPECT_EQ(GAME_play.playcounted, 0);

    // With the option off the fatigue stays but the counters run.
    GAME_state.fatigueon = 0;
    ACT_fatigueatsnap();
    ACT_fatigueafterplay();
    // Still the 12 reached above, and the bench player stays at 8, while rest goes from 0 to 1.
    EXPECT_EQ(team.game[3].fatigue, 12);
    EXPECT_EQ(team.game[20].fatigue, 8);
    EXPECT_EQ(team.game[3].rest, 1);
    ACT_fatigueafterplay(); // unmarked: nothing
    EXPECT_EQ(team.game[3].rest, 1);
}

TEST_F(ActorTest, FacingReadsBackOnEveryFigureKind)
{
    // A model keeps its angles in radians: what it reads back may lie one
    // unit below what was set.
    DisplayObject model = {};
    ModelInstance angles = {};
    model.type = 8;
    model.instance = &angles;
    for (bool flip : {false, true}) {
        if (flip)
            VIEW_setflipped(GAME_mainview);
        else
            VIEW_clearflipped(GAME_mainview);
        for (int32_t angle : {0, 100, 1024, 3000, 4095}) {
            ACT_setnodefacing(&model, angle);
            // Angles have 4096 units a turn, so the difference is masked to wrap: 0 read back as
            // 4095 gives 1 and passes, while a reading one unit too high gives 4095 and fails.
            int32_t below = (angle - ACT_nodefacing(&model)) & 0xFFF;
            EXPECT_LE(below, 1) << flip << " " << angle;
        }
        ACT_setnodefacing(&model, 1024);
        int16_t pitch, yaw, roll;
        MODEL_getangles(&model, &pitch, &yaw, &roll);
        // The same facing differs by half a turn, 0x800, between the two view directions.
        EXPECT_EQ(yaw, flip ? 0x800 : 0);
    }
    // The loop ends with the view flipped; it is put back before the actor checks and later tests.
    VIEW_clearflipped(GAME_mainview);
    ActorRecord* p = offence(1);
    ACT_setfacing(p, 1300);
    EXPECT_EQ(ACT_getfacing(p), 1300);
    // An octant is 512 units and 1300 / 512 is about 2.54, so 3 is the nearest octant; dropping
    // the fraction would give 2.
    EXPECT_EQ(ACT_facingoctant(p), 3);
}

TEST_F(ActorTest, ResetForPlayRestoresReachAndShape)
{
    ActorRecord* p = offence(5);
    // Spoiled values, so the reset has to write reachbottom and the flags itself.
    p->reachbottom = 0;
    p->flags2 = 0xFF;
    BODY_set(p->figure, BODY_DOWN);
    ACT_resetforplay();
    EXPECT_EQ(p->reachbottom, 8);
    EXPECT_EQ(p->reachtop, 37);
    // From 0xFF the reset clears the bits 0x2F and keeps the rest.
    EXPECT_EQ(p->flags2, 0xD0); // the passer's fake is forgotten too
    EXPECT_FALSE(BODY_has(p->figure, BODY_DOWN));
    EXPECT_EQ(ACT_offigure(p->figure), p);
    // A reference must lead back to the same actor, and the no-reference value to null.
    EXPECT_EQ(ACT_fromref(ACT_ref(p)), p);
    EXPECT_EQ(ACT_fromref(ACT_NOREF), nullptr);
}

} // namespace
