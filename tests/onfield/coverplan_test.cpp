// The defence's coverage planner: zones, receiver order, reaction codes and
// the timing helpers.
#include "game/state.h"
#include "onfield/assign.h"
#include "onfield/play.h"
#include "onfield_fixture.h"
#include "platform/framestate.h"
#include "platform/rand.h"

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

// Drives the planner by writing the shared play state directly and reading back what the calls
// leave there. The fixture snaps a play on a fixed seed; the tests then set GAME_play and ONF_play
// fields by hand and call the ASGN routine in question. Zones, role slots and receiver order are
// read from ONF_play.analysis, while reaction codes and the jam result come back as return values.
// State is changed step by step, so later expectations rest on fields set earlier in the same
// test.
class CoverTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        config = onfieldtest::basic_config(3);
        // These bytes have to be in the config before rig->setup reads it. The low four bits hold
        // the slot: 0xF9 puts slot 9 in role 0 and 0x34 puts slot 4 in role 2.
        config.plays[0].receivers[0] = 0xF9;
        config.plays[0].receivers[2] = 0x34;
        rig->setup(config);
        rig->snap(config);
    }
    void TearDown() override
    {
        ONF_play.carrier = nullptr;
        FieldTest::TearDown();
    }
    support::RunConfig config;
};

TEST_F(CoverTest, ZonesFollowTheBallAndTheLine)
{
    ONF_play.ball = nullptr;
    GAME_play.ballspotx = 6 * YARD; // c = 2 yards
    GAME_play.line = 10 * YARD;
    ASGN_setzones();
    const CoverageZone* z = ONF_play.analysis.zones;
    EXPECT_EQ(z[0].xmin, -25 * YARD);
    // The inner edges shift with c: this one is 2 - 23 + 25 = 4 yards and z[1] starts at 2 - 27 +
    // 25 = 0, so the two zones overlap by 4 yards.
    EXPECT_EQ(z[0].xmax, 2 * YARD - 23 * YARD + 25 * YARD);
    EXPECT_EQ(z[1].xmin, 2 * YARD - 27 * YARD + 25 * YARD);
    EXPECT_EQ(z[1].xmax, 25 * YARD);
    EXPECT_EQ(z[3].xmin, 2 * YARD - 27 * YARD + 50 * YARD / 3);
    EXPECT_EQ(z[8].xmax, 25 * YARD);
    EXPECT_EQ(z[5].ymin, 17 * YARD);
    EXPECT_EQ(z[5].ymax, 60 * YARD);
    EXPECT_EQ(z[9].ymin, 7 * YARD);
    EXPECT_EQ(z[9].ymax, 18 * YARD);
    EXPECT_EQ(z[10].xmin, 10 * YARD);
    EXPECT_EQ(z[11].ymax, 22 * YARD);

    // z is not fetched again, so the table must be rewritten in place. Zone 9 ran from 3 yards
    // behind the line to 8 past it; here it runs from 4 behind to 10 past.
    GAME_play.line = 46 * YARD; // near the goal line
    ASGN_setzones();
    EXPECT_EQ(z[9].ymin, 42 * YARD);
    EXPECT_EQ(z[9].ymax, 56 * YARD);
    EXPECT_EQ(z[12].ymax, 57 * YARD);
}

TEST_F(CoverTest, ReceiverRolesAndOrder)
{
    EXPECT_EQ(ONF_play.analysis.roleslots[0], 9);
    EXPECT_EQ(ONF_play.analysis.roleslots[1], ANALYSIS_NONE);
    EXPECT_EQ(ONF_play.analysis.roleslots[2], 4);
    EXPECT_EQ(ONF_play.analysis.roleslots[7], ANALYSIS_NONE);
    EXPECT_EQ(ONF_play.analysis.defenceroles[3], ANALYSIS_NONE);
    offence(0)->figure->x = 30 * YARD;
    VIEW_frameticks = 15;
    // Three passes of 15 ticks let 45 ticks go by, so the check does not depend on which pass
    // sorts the receivers.
    for (int i = 0; i < 3; ++i)
        ASGN_coverplan();
    EXPECT_EQ(ONF_play.analysis.receiverorder[0][10], 0); // moved to the right end
    EXPECT_EQ(ONF_play.analysis.receiverorder[0][0], 1);
}

TEST_F(CoverTest, ReactionCodes)
{
    ActorRecord* d = defence(4);
    struct Case {
        int16_t ballstate;
        uint32_t flags;
        int32_t code;
    };
    ONF_play.carrier = nullptr;
    for (Case c : {Case{BALL_PASSED, 0, 5}, Case{BALL_PUNTED, 0, 0}, Case{BALL_SNAPPED, 0, 0},
                   Case{BALL_PITCHED, PLAY_KICKPLAY, 7}, Case{BALL_PITCHED, PLAY_PASSPLAY, 2}, Case{BALL_PITCHED, 0, 0},
                   Case{BALL_LOOSE, 0, 7}}) {
        ONF_play.ballstate = c.ballstate;
        // The flags are assigned whole, so no play kind carries over from the case before; a
        // pitched ball gives 7, 2 or 0 by that bit alone.
        GAME_play.flags = PLAY_BALLLIVE | c.flags;
        EXPECT_EQ(ASGN_reaction(d), c.code) << c.ballstate;
    }
    ActorRecord* qb = offence(0);
    // ballstate is still BALL_LOOSE from the last case, so the differing codes below come from the
    // carrier, not from the ball.
    ONF_play.carrier = qb;
    GAME_play.flags = PLAY_BALLLIVE | PLAY_KICKPLAY;
    EXPECT_EQ(ASGN_reaction(d), 7);
    GAME_play.flags = PLAY_BALLLIVE | PLAY_PASSPLAY;
    qb->figure->y = GAME_play.line - 4 * YARD;
    qb->figure->x = 5 * YARD;
    EXPECT_EQ(ASGN_reaction(d), 1);
    qb->figure->x = 0;
    EXPECT_EQ(ASGN_reaction(d), 0);
    qb->figure->y = GAME_play.line;
    ACT_setfacing(qb, 4000);
    EXPECT_EQ(ASGN_reaction(d), 3);
    ACT_setfacing(qb, 2048);
    EXPECT_EQ(ASGN_reaction(d), 0);
    GAME_play.flags = PLAY_BALLLIVE;
    ONF_play.heldticks = 11;
    EXPECT_EQ(ASGN_reaction(d), 7);

    ONF_play.carrier = offence(5);
    GAME_play.flags = PLAY_BALLLIVE | PLAY_PASSPLAY;
    EXPECT_EQ(ASGN_reaction(d), 2);
    GAME_play.flags = PLAY_BALLLIVE;
    int32_t threshold = 10 + ONF_play.analysis.plan[PLAN_RANDOM]; // computer offence: skill 1
    // The limit is exclusive: a carrier held for exactly threshold ticks still gives 0, and one
    // tick more gives 6.
    ONF_play.heldticks = threshold;
    EXPECT_EQ(ASGN_reaction(d), 0);
    ONF_play.heldticks = threshold + 1;
    EXPECT_EQ(ASGN_reaction(d), 6);
    ONF_play.analysis.coverage[4] = 5;
    EXPECT_EQ(ASGN_reaction(d), 0);
    ONF_play.heldticks = 0;
}

TEST_F(CoverTest, JamOnlyRightAfterTheSnapAndStopPoint)
{
    ActorRecord* d = defence(1);
    ONF_play.analysis.snapticks = 0;
    offence(3)->strength = 0; // weaker receiver: d <= 0 jams
    offence(3)->speed = 0;
    offence(3)->acceleration = 0;
    EXPECT_EQ(ASGN_jamchance(d, 3, 100, 1), 1);
    EXPECT_EQ(d->queue[0].opcode, 60);
    EXPECT_EQ(d->queue[0].args[0], 3);
    uint32_t seed = RAND_getseed();
    EXPECT_EQ(ASGN_jamchance(d, 3, 0, 1), 0);
    EXPECT_NE(RAND_getseed(), seed); // the chance is drawn
    // Five ticks after the snap even a chance of 100 fails, and it fails before the draw, so the
    // seed stays put.
    ONF_play.analysis.snapticks = 5;
    seed = RAND_getseed();
    EXPECT_EQ(ASGN_jamchance(d, 3, 100, 1), 0);
    EXPECT_EQ(RAND_getseed(), seed);

    EXPECT_EQ(ASGN_stoppoint(), 4096);
}

} // namespace
