// Pursuit of the carrier and the jam at the line: the course table, the
// re-plan of a pursuer on offence, the contact roll of a jam and the lunge.
#include "game/state.h"
#include "onfield/assign.h"
#include "onfield/defence.h"
#include "onfield/play.h"
#include "onfield_fixture.h"
#include "platform/framestate.h"
#include "platform/rand.h"

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

// Puts single players at chosen spots and speeds and calls the pursuit, jam and lunge routines
// directly, without stepping frames. SetUp snaps a play and then lines the two teams up 80 yards
// apart, so that no opponent is near unless a test places him. Results are read back from the
// actor's scratch words, his queue front and his figure's body. Several of them depend on ONF_play
// and GAME_play, which a test sets before the call.
class PursuitTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        config = onfieldtest::basic_config(7);
        rig->setup(config);
        rig->snap(config);
        // One tick per update, so a single jam update without a hold leaves its contact count at
        // 1.
        VIEW_frameticks = 1;
        for (uint32_t slot = 0; slot < 11; ++slot) {
            place(offence(slot), -24 * YARD + static_cast<int32_t>(slot) * YARD, -40 * YARD, 0, 0);
            place(defence(slot), 24 * YARD - static_cast<int32_t>(slot) * YARD, 40 * YARD, 0, 0);
        }
    }
    void TearDown() override
    {
        ONF_play.carrier = nullptr;
        FieldTest::TearDown();
    }
    static void place(ActorRecord* a, int32_t x, int32_t y, int32_t vx, int32_t vy)
    {
        a->figure->x = x;
        a->figure->y = y;
        BODY_vx(a->figure) = vx;
        BODY_vy(a->figure) = vy;
    }
    support::RunConfig config;
};

TEST_F(PursuitTest, CourseTable)
{
    ActorRecord* carrier = offence(1);
    ActorRecord* d = defence(0);
    d->scratch[0] = -1;
    // Both going downfield, under 4 yards apart: the pursuer's speed number gains 200.
    place(carrier, 0, 0, 0, YARD / 5);
    // One yard across and three back is about 3.2 yards, inside the 4-yard limit.
    place(d, YARD, -3 * YARD, 0, 0);
    ACT_setfacing(d, 0);
    int32_t quick = STEER_pursuitcourse(d, carrier);
    d->scratch[0] = -1;
    // Only the facing differs from the first call. At 0 the pursuer faces the carrier's way and
    // gains the 200, at 2048 he does not, so the first result must be the smaller.
    ACT_setfacing(d, 2048);
    int32_t slow = STEER_pursuitcourse(d, carrier);
    EXPECT_LT(quick, slow);
    EXPECT_GT(d->scratch[2], 0); // the meeting point lies ahead of the carrier

    // Running for the side line: the meeting point lands on it.
    place(carrier, 24 * YARD, 0, YARD / 2, 0);
    place(d, -5 * YARD, -10 * YARD, 0, 0);
    d->scratch[0] = -1;
    STEER_pursuitcourse(d, carrier);
    EXPECT_EQ(d->scratch[1], 25 * YARD);

    // Past the goal line the meeting point is cut at 50 yards.
    place(carrier, 0, 47 * YARD, 0, YARD / 4);
    place(d, 2 * YARD, 40 * YARD, 0, 0);
    d->scratch[0] = -1;
    STEER_pursuitcourse(d, carrier);
    EXPECT_EQ(d->scratch[2], 50 * YARD);
    EXPECT_LE(d->scratch[1], 2 * YARD);
}

TEST_F(PursuitTest, TargetWithoutCarrierHoldsOnAPunt)
{
    ActorRecord* d = defence(0);
    ONF_play.carrier = nullptr;
    ONF_play.ballstate = BALL_PUNTED;
    GAME_play.line = 0;
    GAME_play.flags &= ~PLAY_CROSSEDLINE;
    // Eight yards behind the line at 0, too far for the landing spot to count. The old target is
    // kept and only its y moves on by a fifth of a yard, from 10 to 10.2 yards.
    place(d, 0, -8 * YARD, 0, 0);
    d->scratch[1] = 3 * YARD;
    d->scratch[2] = 10 * YARD;
    STEER_pursuittarget(d);
    EXPECT_EQ(d->scratch[1], 3 * YARD);
    EXPECT_EQ(d->scratch[2], 10 * YARD + YARD / 5);
    EXPECT_EQ(d->scratch[0], -1);
    place(d, 0, -5 * YARD, 0, 0); // within 6 yards: the landing spot or the ball
    ONF_play.landingset = true;
    ONF_play.landing = {7 * YARD, 30 * YARD, 0};
    STEER_pursuittarget(d);
    EXPECT_EQ(d->scratch[1], 7 * YARD);
    EXPECT_EQ(d->scratch[2], 30 * YARD);
    ONF_play.landingset = false;
}

TEST_F(PursuitTest, OffencePursuerBlocksAfterATurnover)
{
    ActorRecord* o = offence(4);
    ONF_play.ballstate = BALL_DEAD;
    GAME_play.postplaytimer = 0;
    AssignmentEntry pursue = {18, {0, 0, 0}};
    ASGN_setfront(o, &pursue);
    o->flags |= ACTF_OFFENCE;
    o->scratch[5] = 0;
    // The re-plan happens inside this call: when the update returns 1, the front entry is already
    // 17 and no longer 18.
    EXPECT_EQ(ASGN_pursueupdate(o), 1);
    EXPECT_EQ(o->queue[0].opcode, 17);
}

TEST_F(PursuitTest, JamContactRoll)
{
    ActorRecord* d = defence(0);
    ActorRecord* r = offence(3);
    GAME_play.line = 0;
    GAME_play.ballspotx = 0;
    GAME_play.postplaytimer = 0;
    AssignmentEntry jam = {60, {3, 0, 0}};
    ASGN_setfront(d, &jam);
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        place(d, 0, YARD, 0, 0);
        place(r, 0, 0, 0, YARD / 8);
        ASGN_jamstart(d);
        // The roll is read ahead: after the same seed is set again, the update draws the same
        // number. ASGN_jamstart has to run before the seeding, so that nothing it draws can shift
        // the sequence.
        RAND_setseed(seed);
        int32_t l = static_cast<int32_t>(RAND_range(100));
        RAND_setseed(seed);
        int32_t s = (r->strength + r->speed + r->acceleration) - (d->strength + d->speed + d->acceleration);
        s = s < -255 ? -255 : s > 255 ? 255 : s;
        // The rating difference s is cut to -255..255, so the limit falls from 76 to 25. Even
        // players give 76 - 255 / 10 = 51, and rolls 0 to 50 take hold.
        bool takes = l < 76 - (s + 255) / 10;
        EXPECT_EQ(ASGN_jamupdate(d), 0);
        EXPECT_EQ(d->scratch[1], takes ? 1 : 0) << seed;
        if (takes) {
            // A winning roll of 40 stores 40 / 4 + 18 = 28, and the receiver keeps an eighth of
            // his forward speed.
            EXPECT_EQ(d->scratch[0], l / 4 + 18);
            EXPECT_EQ(BODY_vy(r->figure), YARD / 8 / 8);
        } else {
            EXPECT_EQ(d->scratch[2], 1);
        }
    }
    // A jam that never takes hold ends after 10 ticks of contact.
    place(d, 0, YARD, 0, 0);
    place(r, 0, 0, 0, 0);
    // The difference of 4255 is cut to 255, so only rolls 0 to 24 take hold. The checks below are
    // skipped if one does.
    r->strength = 255, r->speed = 2000, r->acceleration = 2000;
    d->strength = 0, d->speed = 0, d->acceleration = 0;
    ASGN_jamstart(d);
    // Ten ticks are counted already, so the next tick of contact without a hold passes the limit.
    d->scratch[2] = 10;
    uint16_t done = 0;
    for (int i = 0; i < 200 && d->scratch[1] == 0 && done == 0; ++i)
        done = ASGN_jamupdate(d);
    if (d->scratch[1] == 0) {
        EXPECT_EQ(done, 1);
        EXPECT_GT(d->scratch[2], 10);
    }
    // Out of reach sideways, the jam is over.
    place(r, 5 * YARD, 0, 0, 0);
    EXPECT_EQ(ASGN_jamupdate(d), 1);
}

TEST_F(PursuitTest, AHeldJamReleasesAtRandomExceptAgainstATightEnd)
{
    ActorRecord* d = defence(0);
    ActorRecord* r = offence(3);
    GAME_play.line = 0;
    GAME_play.postplaytimer = 0;
    AssignmentEntry jam = {60, {3, 3, 0}};
    for (uint8_t role : {ROLE_TE, ROLE_WR}) {
        r->role = role;
        int released = 0;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            RAND_setseed(seed);
            // The receiver's front is reset for each seed, or a 26 from an earlier release would
            // be counted again.
            AssignmentEntry idle = {0, {0, 0, 0}};
            ASGN_setfront(r, &idle);
            ASGN_setfront(d, &jam);
            place(d, 0, YARD, 0, 0);
            place(r, 0, 0, 0, 0);
            ASGN_jamstart(d);
            // The hold is set by hand, which skips the contact roll.
            d->scratch[1] = 1;
            d->scratch[0] = 40;
            while (ASGN_jamupdate(d) == 0 && r->queue[0].opcode != 26) {}
            released += r->queue[0].opcode == 26 ? 1 : 0;
        }
        if (role == ROLE_TE)
            EXPECT_EQ(released, 0);
        else
            EXPECT_GT(released, 0);
    }
}

TEST_F(PursuitTest, LungeDoublesTheMassWhileItRuns)
{
    ActorRecord* d = defence(0);
    AssignmentEntry lunge = {31, {0, 0, 0}};
    ASGN_setfront(d, &lunge);
    int16_t speed = d->speed;
    ASGN_lungestart(d);
    EXPECT_EQ(d->speed, speed + 80);
    // The flag is set by hand to stand for a clip still playing, since no frames run here.
    // Clearing it below lets the lunge finish, which takes back both the mass bonus and the 80
    // added to the speed.
    BODY_set(d->figure, BODY_CLIPBUSY);
    EXPECT_EQ(ASGN_lungeupdate(d), 0);
    EXPECT_EQ(BODY_bonus(d->figure), static_cast<int16_t>(BODY_mass(d->figure)));
    BODY_clear(d->figure, BODY_CLIPBUSY);
    EXPECT_EQ(ASGN_lungeupdate(d), 1);
    EXPECT_EQ(BODY_bonus(d->figure), 0);
    EXPECT_EQ(d->speed, speed);
    EXPECT_FALSE(BODY_has(d->figure, BODY_ANIMLOCK));
}

} // namespace
