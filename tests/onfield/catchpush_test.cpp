// The catch push of the input checks: the height kind and style of the catch
// attempt from the ball's flight, the catch animation's direction, and the
// slide when no pass is in the air.
#include "game/state.h"
#include "onfield/ball.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "onfield_fixture.h"
#include "platform/framestate.h"

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

class CatchPushTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        config = onfieldtest::basic_config(4);
        rig->setup(config);
        rig->snap(config);
        ONF_play.carrier = nullptr;
        ball = ONF_play.ball;
        ASSERT_NE(ball, nullptr);
        GAME_play.line = 0;
    }
    void TearDown() override
    {
        ONF_play.ballstate = BALL_DEAD;
        FieldTest::TearDown();
    }
    // A pass flying up the field at 0.3 yard a tick, level, 2 yards short of
    // the catcher at (0, 12 yards).
    void pass(int32_t z)
    {
        ONF_play.ballstate = BALL_PASSED;
        ball->x = 0;
        ball->y = 10 * YARD;
        ball->z = z;
        BODY_vx(ball) = 0;
        BODY_vy(ball) = 3 * YARD / 10;
        BODY_vz(ball) = 0;
    }
    static void ready(ActorRecord* a, int32_t vy, int32_t facing)
    {
        a->figure->x = 0;
        a->figure->y = 12 * YARD;
        BODY_vx(a->figure) = 0;
        BODY_vy(a->figure) = vy;
        ACT_setfacing(a, facing);
        BODY_clear(a->figure, BODY_ANIMLOCK);
        a->queue[0] = {2, {0, 0, 0}};
    }
    DisplayObject* ball = nullptr;
    support::RunConfig config;
};

TEST_F(CatchPushTest, KindAndStyleFromTheFlight)
{
    // The ball arrives after 6 ticks, 18 x 3328 lower than it flies.
    struct Case {
        const char* what;
        bool offence;
        int32_t z;
        int32_t vy; // the catcher's own speed
        int32_t facing;
        int32_t forced;
        int opcode; // pushed in front; 2 = nothing pushed
        int kind, style;
    };
    static const Case CASES[] = {
        {"standing, low", false, YARD, 0, 2048, 1, 40, 1, 1},
        {"standing, chest high", false, 2 * YARD, 0, 2048, 1, 40, 0, 1},
        {"standing, above him, jumping allowed", false, 3 * YARD, 0, 2048, 1, 40, 2, 1},
        {"standing, above him, no jump", false, 3 * YARD, 0, 2048, 0, 40, 0, 1},
        {"offence behind the line, chest high", true, 2 * YARD, 0, 2048, 1, 2, 0, 0},
        {"running away from it, knee high", false, YARD / 2, YARD / 10, 0, 1, 40, 1, 2},
        {"running away from it, chest high", false, 3 * YARD / 2, YARD / 10, 0, 1, 40, 0, 2},
        {"running away from it, high, jumping allowed", false, 3 * YARD, YARD / 10, 0, 1, 40, 2, 2},
        {"running away from it, high, no jump", false, 3 * YARD, YARD / 10, 0, 0, 40, 3, 2},
        {"running at it", false, 3 * YARD / 2, -YARD / 10, 2048, 1, 40, 0, 0},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        ActorRecord* a = c.offence ? offence(4) : defence(4);
        GAME_play.line = c.offence ? 20 * YARD : 0;
        pass(c.z + 18 * BALL_GRAVITY);
        ready(a, c.vy, c.facing);
        ASGN_pushcatch(a, c.forced);
        EXPECT_EQ(a->queue[0].opcode, c.opcode);
        if (c.opcode == 40) {
            EXPECT_EQ(a->queue[0].args[0], c.kind);
            EXPECT_EQ(a->queue[0].args[1], c.style);
            EXPECT_EQ(a->queue[1].opcode, 2); // the running entry waits behind
        }
    }
}

// A diving catch asks for the catch animation with {kind, style, direction}:
// a ball straight ahead of the catcher is direction 7, one an eighth of a
// turn to his right 6, to his left 0.
TEST_F(CatchPushTest, DirectionOfTheCatchAnimation)
{
    struct Case {
        int32_t facing;
        uint8_t direction;
    };
    for (Case c : {Case{2048, 7}, Case{2048 - 512, 6}, Case{2048 + 512, 0}}) {
        SCOPED_TRACE(c.facing);
        ActorRecord* a = defence(4);
        pass(3 * YARD / 2 + 18 * BALL_GRAVITY);
        ready(a, 0, c.facing);
        FieldVector v;
        PHYS_anglevector(c.facing, &v, YARD / 10); // running the way he faces
        BODY_vx(a->figure) = v.x;
        BODY_vy(a->figure) = v.y;
        ASGN_pushcatch(a, 1);
        ASSERT_EQ(a->queue[0].opcode, 40);
        EXPECT_EQ(a->queue[0].args[1], 0); // the dive
        EXPECT_EQ(a->currentanim, 4);
        EXPECT_EQ(a->variantkey[1], 0);
        EXPECT_EQ(a->variantkey[2], c.direction);
        EXPECT_TRUE(BODY_has(a->figure, BODY_ANIMLOCK)); // forced: the dive holds
    }
}

TEST_F(CatchPushTest, HumanReachesHigherLateInTheFlight)
{
    ActorRecord* a = defence(4);
    a->controller = 0x40;
    a->flags |= ACTF_HUMANSUSPENDED;
    pass(2 * YARD + 18 * BALL_GRAVITY);
    BALL_state.ticksfree = 25;
    ready(a, 0, 2048);
    ASGN_pushcatch(a, 1);
    EXPECT_EQ(a->queue[0].args[0], 2); // taken as 3.5 yards: a leap
    BALL_state.ticksfree = 24;
    ready(a, 0, 2048);
    ASGN_pushcatch(a, 1);
    EXPECT_EQ(a->queue[0].args[0], 0);
    a->controller = 0;
}

TEST_F(CatchPushTest, SlideWithoutAPassInTheAir)
{
    ActorRecord* a = defence(4);
    ONF_play.ballstate = BALL_PUNTED;
    ready(a, 0, 0);
    ASGN_pushcatch(a, 1);
    EXPECT_EQ(a->queue[0].opcode, 23);
    EXPECT_EQ(a->queue[1].opcode, 2);
}

} // namespace
