// The collision list: pool, sorting, the reach along y, the shape tests, the
// momentum exchange and the return to the frame start.
#include "game/state.h"
#include "onfield/ball.h"
#include "onfield/coll.h"
#include "onfield/play.h"
#include "onfield_fixture.h"
#include "platform/rand.h"

#include <cstdlib>

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

// Checks the y-sorted collision list and the contact responses on a full field of 22 players and
// the ball. SetUp parks the players along one sideline 4 yards apart, more than the 2.5-yard reach
// of the list, so a test brings together just the figures it places. Positions, speeds and frame
// starts go in through place, which also re-sorts the list, and the tests then call the sort, pair
// or impulse functions directly. Contacts that depend on chance are run with fixed seeds.
class CollTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        rig->setup(onfieldtest::basic_config());
        // Everybody far away and still, so only the pair under test meets.
        int32_t n = 0;
        for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next, ++n)
            place(actor, 24 * YARD, -50 * YARD + n * 4 * YARD);
        ONF_play.ball->y = -58 * YARD;
        COLL_sortall();
    }

    // Frame start and position are made equal, so a player sent back after a contact stays where
    // he was put. Speeds are zeroed too; a test that wants movement or another frame start must
    // set it after this call.
    static void place(ActorRecord* actor, int32_t x, int32_t y)
    {
        actor->figure->x = actor->framestartx = x;
        actor->figure->y = actor->framestarty = y;
        actor->figure->z = 0;
        BODY_vx(actor->figure) = BODY_vy(actor->figure) = BODY_vz(actor->figure) = 0;
        COLL_sortall();
    }

    // Needs a figure that holds a pool record; one that was refused has a null pointer here.
    static CollisionRecord* record(ActorRecord* actor)
    {
        return static_cast<CollisionRecord*>(actor->figure->collisionrecord);
    }
};

TEST_F(CollTest, TheListStaysSortedByYLargestFirst)
{
    ActorRecord* a = offence(3);
    place(a, 0, 59 * YARD);
    COLL_resort(a->figure);
    EXPECT_EQ(COLL_listhead, a->figure);
    place(a, 0, -59 * YARD);
    COLL_test(a->figure);
    int32_t count = 0;
    DisplayObject* last = nullptr;
    // Walking forward while comparing each back link with the figure just left checks both
    // directions of the list, including the null back link of the head.
    for (DisplayObject* o = COLL_listhead; o != nullptr; o = o->collisionnext, ++count) {
        if (last != nullptr) {
            EXPECT_GE(last->y, o->y);
        }
        EXPECT_EQ(o->collisionprev, last);
        last = o;
    }
    EXPECT_EQ(count, 23);
    EXPECT_EQ(last, a->figure);
}

TEST_F(CollTest, PoolOfThirtyThreeRefusesMore)
{
    DisplayObject extra[11] = {};
    int32_t taken = 0;
    for (DisplayObject& o : extra)
        if (COLL_add(&o) != nullptr) ++taken;
    EXPECT_EQ(taken, 10); // 22 players and the ball hold the others
    EXPECT_EQ(extra[10].collisionrecord, nullptr);
    // The loop includes the eleventh figure, which never got a record, so removal has to accept
    // that. The slots freed here are what lets the next add succeed.
    for (DisplayObject& o : extra)
        COLL_remove(&o);
    EXPECT_EQ(COLL_add(&extra[0]) != nullptr, true);
    // The figure lives on the stack and must leave the list before the array goes out of scope, or
    // the list would keep a dangling pointer.
    COLL_remove(&extra[0]);
}

TEST_F(CollTest, NeighboursBeyondTwoAndAHalfYardsAreNeverTested)
{
    // Shapes wide enough to touch at any of these distances.
    ActorRecord* a = offence(3);
    ActorRecord* b = offence(4);
    // With shapes this wide only the distance along y can refuse a pair: 2.6 yards is out even
    // straight ahead, while 2.4 yards is in even 5 yards to the side. Negative distances try the
    // other direction of the list.
    record(a)->shape1.radius = record(b)->shape1.radius = 200;
    struct Case {
        int32_t dy, dx;
        int32_t expected;
    };
    for (Case c : {Case{26 * YARD / 10, 0, 0}, Case{26 * YARD / 10, 3 * YARD, 0}, Case{24 * YARD / 10, 0, 1},
                   Case{-26 * YARD / 10, 0, 0}, Case{-24 * YARD / 10, 5 * YARD, 1}}) {
        place(a, 0, 0);
        place(b, c.dx, c.dy);
        COLL_sortall();
        EXPECT_EQ(COLL_test(a->figure), c.expected) << c.dy << " " << c.dx;
    }
}

TEST_F(CollTest, VerticalOverlapCases)
{
    ActorRecord* n = offence(3);
    ActorRecord* o = offence(4);
    place(n, 0, 0);
    place(o, 0, 4 << 16);
    struct Case {
        int16_t bottom, top;
        int32_t expected;
    };
    // n spans 10..20 (sixteenths above the ground).
    for (Case c : {Case{5, 15, 1}, Case{15, 30, 1}, Case{0, 40, 1}, Case{25, 30, 0}, Case{0, 9, 0}}) {
        // The 0..40 case encloses n with neither end inside 10..20, so comparing only the ends of
        // o with n would miss it.
        CollisionShape ns = {0, 0, 10, 20, 8};
        CollisionShape os = {0, 0, c.bottom, c.top, 8};
        record(n)->shape1 = ns;
        record(o)->shape1 = os;
        EXPECT_EQ(COLL_test(o->figure), c.expected) << c.bottom << ".." << c.top;
    }
}

TEST_F(CollTest, EqualMassesHeadOnSeparateAtAQuarterOfTheClosingSpeed)
{
    ActorRecord* a = offence(3);
    ActorRecord* b = offence(4);
    constexpr int32_t V = 0x20000;
    for (uint32_t seed : {1u, 77u, 1234u}) {
        place(a, 0, 0);
        place(b, YARD / 2, 0);
        BODY_vx(a->figure) = V;
        BODY_vx(b->figure) = -V;
        // The same seed is set before and after the impulse so that the test can repeat the draw
        // used for a's factor. This holds only while that draw is the first one the impulse makes.
        RAND_setseed(seed);
        int32_t s = 0;
        ASSERT_EQ(COLL_pairimpulse(a->figure, b->figure, &s), 1);
        EXPECT_NEAR(s, 2 * V, 2 * V / 100);
        RAND_setseed(seed);
        // The mask leaves 0 to 16383, so rx runs from 0 to just under 0.25 and a's speed is scaled
        // by up to 1.25.
        double rx = static_cast<double>(RAND_next() & 0x3FFF) / 65536.0;
        // Before a's random factor: a at -V/4, b at +V/4, momentum 0.
        double aunscaled = COLL_impulse.avx / (1.0 + rx);
        EXPECT_NEAR(aunscaled, -V / 4.0, V / 100.0);
        EXPECT_NEAR(COLL_impulse.bvx, V / 4.0, V / 100.0);
        EXPECT_NEAR(aunscaled + COLL_impulse.bvx, 0.0, V / 100.0);
        // With V as 2.0 the pair closes at 4.0 and each leaves at 0.5, so they part at 1.0, a
        // quarter of the closing speed.
        EXPECT_NEAR(COLL_impulse.bvx - aunscaled, s / 4.0, V / 100.0);
    }
    // Moving apart: nothing changes.
    BODY_vx(a->figure) = -V;
    BODY_vx(b->figure) = V;
    EXPECT_EQ(COLL_pairimpulse(a->figure, b->figure, nullptr), 0);
}

TEST_F(CollTest, ATouchingPlayerGoesBackToHisFrameStartTheBallDoesNot)
{
    ActorRecord* a = offence(3);
    ActorRecord* b = offence(4);
    place(a, 0, 0);
    place(b, 0, 8 << 16);
    // Set after place, which would have overwritten it, and away from the contact spot so that the
    // return is visible.
    a->framestartx = -YARD;
    a->framestarty = -YARD;
    EXPECT_EQ(COLL_test(a->figure), 1);
    EXPECT_EQ(a->figure->x, -YARD);
    EXPECT_EQ(a->figure->y, -YARD);

    // A rising pass tipped by a defender: the ball stays where it was.
    ActorRecord* d = defence(5);
    place(d, 0, 10 * YARD);
    GAME_play.flags |= PLAY_BALLLIVE;
    DisplayObject* ball = ONF_play.ball;
    ONF_play.ballstate = BALL_PASSED;
    ball->x = 2 << 16;
    ball->y = 10 * YARD + (2 << 16);
    ball->z = 20 << 16;
    BODY_vz(ball) = 0x8000;
    BODY_set(ball, BODY_COLLIDES);
    int32_t tipped = 0;
    // Whether the ball is tipped depends on the draw, so seeds are tried until one gives a tip;
    // the position checks mean something only after that.
    for (uint32_t seed = 1; seed < 20 && tipped == 0; ++seed) {
        RAND_setseed(seed);
        tipped = COLL_test(ball);
    }
    BODY_clear(ball, BODY_COLLIDES);
    EXPECT_EQ(tipped, 1);
    EXPECT_EQ(ball->x, 2 << 16);
    EXPECT_EQ(ball->y, 10 * YARD + (2 << 16));
}

TEST_F(CollTest, OpponentsWithoutTheBallOnlyMarkTheHit)
{
    ActorRecord* a = offence(3);
    ActorRecord* b = defence(3);
    place(a, 0, 0);
    place(b, 0, 8 << 16);
    BODY_vy(a->figure) = 0x10000;
    // The result is 0 because the pair gets no physical response: both remember each other as
    // opponent and the impact is recorded, but the speed stays as it was.
    EXPECT_EQ(COLL_playerplayer(a->figure, b->figure), 0);
    EXPECT_EQ(a->opponent, b);
    EXPECT_EQ(b->opponent, a);
    EXPECT_GE(a->impactthisframe, 10);
    EXPECT_EQ(BODY_vy(a->figure), 0x10000);
}

} // namespace
