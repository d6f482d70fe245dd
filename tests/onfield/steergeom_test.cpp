// The shared steering geometry: defence orders, receiver extremes, the zone
// queries, the delayed reaction and the occupancy map around the carrier.
#include "game/state.h"
#include "onfield/assign.h"
#include "onfield/coll.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "onfield_fixture.h"
#include "platform/framestate.h"

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

// Each test starts from a snapped play with both teams parked out of the way, offence 40 yards
// behind y 0 and defence 40 yards beyond it, so the queries see only the players a test places
// itself.
class SteerTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        config = onfieldtest::basic_config(5);
        rig->setup(config);
        rig->snap(config);
        // Everybody far away unless a test places him.
        for (uint32_t slot = 0; slot < 11; ++slot) {
            // The slots stand a yard apart, which gives every player his own x: offence slot 1 at
            // -23 yards, defence slot 10 at 14. The order and extreme checks below count on these
            // parked positions.
            place(offence(slot), -24 * YARD + static_cast<int32_t>(slot) * YARD, -40 * YARD);
            place(defence(slot), 24 * YARD - static_cast<int32_t>(slot) * YARD, 40 * YARD);
        }
    }
    void TearDown() override
    {
        // Tests here point the shared carrier at one of the rig's actors, so it is cleared before
        // the base teardown runs.
        ONF_play.carrier = nullptr;
        FieldTest::TearDown();
    }
    static void place(ActorRecord* a, int32_t x, int32_t y)
    {
        a->figure->x = x;
        a->figure->y = y;
    }
    support::RunConfig config;
};

TEST_F(SteerTest, DefenceOrdersAndExtremes)
{
    // The x stays the 20 yards slot 4 already had; only y changes. At 50 yards he is the farthest
    // downfield, so the order by y runs from high to low.
    place(defence(4), 20 * YARD, 50 * YARD);
    ONF_play.ball = nullptr;
    GAME_play.line = 10 * YARD;
    // Slot 9 gets the lowest x, 0, and so comes last by x, which also runs from high to low. He is
    // one yard from the ball spot at (0, 10), so the order by distance, nearest first, begins with
    // him.
    place(defence(9), 0, 11 * YARD);
    GAME_play.ballspotx = 0;
    STEER_sortdefence();
    EXPECT_EQ(STEER_defenceorder[ORDER_BYX][0], 0);
    EXPECT_EQ(STEER_defenceorder[ORDER_BYX][10], 9);
    EXPECT_EQ(STEER_defenceorder[ORDER_BYY][0], 4);
    EXPECT_EQ(STEER_defenceorder[ORDER_BYDISTANCE][0], 9);

    // Both extremes are measured from the ball spot. Slot 1 at -23 yards gives -25, and slot 5 at
    // 12 gives 10. Slot 0 stands farther left at -24 but does not count.
    GAME_play.ballspotx = 2 * YARD;
    place(offence(3), -10 * YARD, 0);
    place(offence(5), 12 * YARD, 0);
    place(offence(6), 20 * YARD, 0); // not a receiver slot
    EXPECT_EQ(STEER_receiverextremeleft(), -24 * YARD + YARD - 2 * YARD);
    EXPECT_EQ(STEER_receiverextremeright(), 10 * YARD);
}

TEST_F(SteerTest, BlockerAheadAndSides)
{
    ActorRecord* a = defence(0);
    place(a, 0, 10 * YARD);
    // 11 is the answer for nobody, one past the last slot. Ahead of a defender means a lower y,
    // and the sideways limit of one yard is inclusive: slot 7 at exactly -1 yard counts, slot 6 a
    // single unit beyond it does not.
    EXPECT_EQ(STEER_blockerahead(a), 11);
    place(defence(6), YARD + 1, 9 * YARD); // beyond 1 yard sideways
    place(defence(7), -YARD, 9 * YARD);
    EXPECT_EQ(STEER_blockerahead(a), 7);
    GAME_play.ballspotx = 0;
    place(offence(1), -3 * YARD, 0);
    EXPECT_EQ(STEER_sameside(a, offence(1)), 0); // on the spot counts on neither side
    place(a, -YARD, 10 * YARD);
    EXPECT_EQ(STEER_sameside(a, offence(1)), 1);
}

TEST_F(SteerTest, ZoneQueries)
{
    ONF_play.ball = nullptr;
    GAME_play.ballspotx = 0;
    GAME_play.line = 10 * YARD;
    ASGN_setzones();
    EXPECT_EQ(STEER_zoneside(0), -1);
    EXPECT_EQ(STEER_zoneside(3), 0);
    EXPECT_EQ(STEER_zoneside(10), 1);
    EXPECT_EQ(STEER_zoneside(ZONE_DEEPMIDDLE), 0);

    ActorRecord* d = defence(0);
    // The deep middle takes its centre x from the defender's own scratch[1], while zone 9 has
    // fixed edges at -25 and -8 yards and so a centre at -16.5.
    d->scratch[1] = 3 * YARD;
    FieldVector c;
    STEER_zonecentre(d, ZONE_DEEPMIDDLE, &c);
    EXPECT_EQ(c.x, 3 * YARD);
    EXPECT_EQ(c.y, 10 * YARD + 15 * YARD / 2);
    STEER_zonecentre(d, 9, &c);
    EXPECT_EQ(c.x, (-25 * YARD + -8 * YARD) / 2);

    // Receivers of roles 1-3 in slots 1, 2, 3; the flat's edges are strict.
    uint8_t* roles = ONF_play.analysis.roleslots;
    roles[0] = 1, roles[1] = 2, roles[2] = 3;
    place(offence(1), -10 * YARD, 12 * YARD);
    place(offence(2), -8 * YARD, 12 * YARD); // on the x maximum
    place(offence(3), -20 * YARD, 15 * YARD);
    // This call has to come before the by-y lookup and STEER_isinzone, which are given no zone and
    // answer from what it found. Slot 2 on the edge is left out; slot 3 at y 15 comes before slot
    // 1 at 12.
    EXPECT_EQ(STEER_receiversinzone(d, 9), 2);
    EXPECT_EQ(STEER_zonereceiverbyy(0), offence(3));
    EXPECT_EQ(STEER_zonereceiverbyy(2), nullptr);
    EXPECT_EQ(STEER_zonereceiverbyx(9, 0), offence(3)); // a left zone counts from the left
    EXPECT_EQ(STEER_isinzone(offence(2)), 0);

    // The deep middle around the defender's W1, narrowed by a deep neighbour.
    place(d, 3 * YARD, 25 * YARD);
    place(offence(1), -3 * YARD, 27 * YARD);
    place(offence(2), 9 * YARD, 27 * YARD);
    place(offence(3), 3 * YARD, 29 * YARD); // beyond line + 18
    EXPECT_EQ(STEER_receiversinzone(d, ZONE_DEEPMIDDLE), 2);
    ActorRecord* n = defence(1);
    // Without the neighbour the receivers at -3 and 9 yards are both inside. With him at 7 the
    // right edge drops to 6, so only the one at -3 is left.
    n->queue[0].opcode = 43;
    place(n, 7 * YARD, 25 * YARD);
    int32_t xmin, xmax;
    STEER_deepmiddlebounds(d, &xmin, &xmax);
    EXPECT_EQ(xmin, -4 * YARD);
    EXPECT_EQ(xmax, 6 * YARD);
    EXPECT_EQ(STEER_receiversinzone(d, ZONE_DEEPMIDDLE), 1);
}

TEST_F(SteerTest, ReactionOfKind11EndsWhenTheCarrierStopsJuking)
{
    ActorRecord* d = defence(0);
    ActorRecord* carrier = offence(1);
    ONF_play.carrier = carrier;
    d->queue[0].opcode = 18;
    carrier->queue[0].opcode = 57;
    d->flags2 |= ACTF2_REACTION;
    // scratch[7] packs the kind of reaction in the upper 16 bits and the ticks left in the lower
    // 16. One frame tick takes 8 to 7; once the carrier leaves opcode 57 the record is dropped
    // with ticks still on it.
    d->scratch[7] = (REACT_AHEADOFCARRIER << 16) | 8;
    VIEW_frameticks = 1;
    STEER_reaction(d);
    EXPECT_EQ(d->scratch[7], (REACT_AHEADOFCARRIER << 16) | 7);
    EXPECT_NE(d->flags2 & ACTF2_REACTION, 0);
    carrier->queue[0].opcode = 2;
    STEER_reaction(d);
    EXPECT_EQ(d->scratch[7], 0);
    EXPECT_EQ(d->flags2 & ACTF2_REACTION, 0);

    // Ticks running out end the record too.
    d->flags2 |= ACTF2_REACTION;
    d->scratch[7] = (REACT_KEEPFACING << 16) | 0;
    // A frame of 2 ticks overshoots a count of 0; the record must end there, not borrow from the
    // kind stored above it.
    VIEW_frameticks = 2;
    STEER_reaction(d);
    EXPECT_EQ(d->flags2 & ACTF2_REACTION, 0);
}

struct CrowdCase {
    const char* what;
    int32_t dx, dy; // 1/16 yard from the carrier
    bool opponent;
    int16_t freeticks;
    int16_t radius;
    // One bit for each octant, counted from straight ahead toward the right: 0x83 is octants 0, 1
    // and 7, 0x07 is octants 0, 1 and 2.
    uint8_t blocked;
    int16_t sums[8];
};

TEST_F(SteerTest, OccupancyMap)
{
    // Carrier at the middle, 10 yards out; one other player placed per case.
    static const CrowdCase CASES[] = {
        {"fallen opponent just ahead", 0, 16, true, 0, 10, 0x83, {}},
        {"fallen opponent 2 yards right", 32, 0, true, 0, 10, 0, {}}, // behind counts x4 (dy <= 0)
        {"fallen opponent 2 yards ahead right", 32, 16, true, 0, 10, 0x07, {}},
        {"far fallen opponent", 200, 16, true, 0, 10, 0, {}},
        {"fallen teammate close", 0, 16, false, 0, 10, 0, {}}, // 1 + 7 = 8: counted, not blocking
        {"opponent ahead", 0, 32, true, 0, 8, 0, {-8, -5, 0, 0, 0, 0, 0, -5}},
        {"opponent, engaged long", 0, 80, true, 30, 8, 0, {-5, -2, 0, 0, 0, 0, 0, -2}},
        {"opponent, fresh contact", 0, 80, true, 3, 8, 0, {-3, 0, 0, 0, 0, 0, 0, 0}},
        {"teammate", 16, 16, false, 0, 8, 0, {0, -2, 0, 0, 0, 0, 0, 0}},
    };
    ActorRecord* carrier = offence(1);
    place(carrier, 0, 10 * YARD);
    for (const CrowdCase& c : CASES) {
        SCOPED_TRACE(c.what);
        ActorRecord* p = c.opponent ? defence(2) : offence(2);
        place(p, c.dx << 16, 10 * YARD + (c.dy << 16));
        p->freeticks = c.freeticks;
        CollisionShape shape = COLL_PLAYERSHAPE;
        // The radius is what marks a player as fallen in these cases: 10 for one on the ground, 8
        // for one standing.
        shape.radius = c.radius;
        COLL_setshape(p->figure, &shape);
        STEER_crowdmap(carrier);
        EXPECT_EQ(STEER_crowdblocked, c.blocked);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(STEER_crowdsums[i], c.sums[i]) << i;
        // The same two players serve all cases, so the standing shape and a far spot are put back
        // before the next one.
        shape.radius = 8;
        COLL_setshape(p->figure, &shape);
        place(p, 24 * YARD, -40 * YARD);
    }
    int16_t before = STEER_sidecounters[1];
    STEER_crowdmap(carrier);
    EXPECT_EQ(STEER_sidecounters[1], before - 1);
}

TEST_F(SteerTest, OffsetWalk)
{
    ActorRecord* a = offence(3);
    GAME_play.line = 0;
    place(a, 0, YARD);
    a->flags |= ACTF_SET;
    // In animation 1 he counts as standing, so a spot 1/16 yard away is near enough and he is not
    // moved. In animation 5 below he is put exactly on it.
    a->currentanim = 1;
    EXPECT_EQ(STEER_gooffset(a, {YARD / 16, 0}, 0, 0), 1);
    EXPECT_EQ(a->figure->x, 0); // already standing: done where he is
    EXPECT_EQ(STEER_gooffset(a, {3 * YARD, 0}, 1, 0), 0);
    EXPECT_NE(a->flags & ACTF_SET, 0); // kept
    EXPECT_EQ(STEER_gooffset(a, {3 * YARD, 0}, 0, 0), 0);
    EXPECT_EQ(a->flags & ACTF_SET, 0); // beyond the line he is no longer set
    a->currentanim = 5;
    EXPECT_EQ(STEER_gooffset(a, {YARD / 16, 0}, 0, 0), 1);
    EXPECT_EQ(a->figure->x, YARD / 16); // snapped to the spot
    EXPECT_EQ(a->queue[0].opcode, 4);
    EXPECT_EQ(a->queue[0].args[1], 7);
}

TEST_F(SteerTest, EscortHeading)
{
    ActorRecord* carrier = offence(1);
    ActorRecord* b = offence(2);
    ONF_play.carrier = carrier;
    STEER_sortdefence(); // every defender is far downfield
    place(carrier, 0, 0);
    ACT_setfacing(carrier, 0);
    place(b, 5 * YARD, -3 * YARD);
    STEER_escortheading(b);
    // The aim is 3 yards to the escort's side of the carrier and 8 ahead: from (5, -3) that is
    // (-2, 11). The angle to it is then halved toward straight downfield, from whichever side of 0
    // it lies on.
    int32_t h = PHYS_vectorangle({3 * YARD - 5 * YARD, 8 * YARD + 3 * YARD});
    EXPECT_EQ(b->scratch[5], h < 2048 ? h / 2 : 4095 - (4095 - h) / 2);
    EXPECT_EQ(b->scratch[4], 39321);
    place(b, 5 * YARD, 1 * YARD); // level with him and close: stand
    STEER_escortheading(b);
    EXPECT_EQ(b->scratch[4], -1);
    ONF_play.carrier = nullptr;
    ONF_play.ballstate = BALL_DEAD;
    STEER_escortheading(b);
    EXPECT_EQ(b->scratch[5], -1);
}

} // namespace
