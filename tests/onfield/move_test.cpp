// Locomotion: top speed and drag, turning, blocked defenders, carrier fatigue,
// impulses and the nearest player in an arc.
#include "game/state.h"
#include "onfield/move.h"
#include "onfield/play.h"
#include "onfield_fixture.h"
#include "platform/framestate.h"
#include "platform/rand.h"

#include <cstdlib>

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

// Calls the movement functions directly on players of a freshly set up play, with no frames run in
// between. The set-up clears the play flags and fixes the frame at one tick, so one call of
// ACT_move stands for one tick of movement. The cases then read speed, facing and position back
// from the player and his figure, whose velocity carries over from one call to the next.
class MoveTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        rig->setup(onfieldtest::basic_config());
        GAME_play.flags = 0;
        VIEW_frameticks = 1;
    }

    static int32_t speed(ActorRecord* actor)
    {
        return PHYS_vectorlength({BODY_vx(actor->figure), BODY_vy(actor->figure)});
    }
};

TEST_F(MoveTest, SpeedRatingZeroSettlesAtTheTopSpeedAndNeverPassesIt)
{
    struct Case {
        uint8_t style;
        int32_t top;
    };
    for (Case c : {Case{0, 113909}, Case{1, 119029}}) {
        GAME_state.style = c.style;
        ActorRecord* actor = offence(9);
        actor->speed = 0;
        BODY_vx(actor->figure) = BODY_vy(actor->figure) = 0;
        EXPECT_EQ(ACT_topspeed(0), c.top);
        int32_t most = 0;
        // The peak is kept as well as the last speed, so an overshoot that has died away by tick
        // 600 still fails.
        for (int32_t tick = 0; tick < 600; ++tick) {
            ACT_move(actor, 0, 0);
            most = std::max(most, speed(actor));
        }
        EXPECT_LE(most, c.top + 16); // the length's own rounding
        EXPECT_NEAR(speed(actor), c.top, c.top / 100);
    }
}

TEST_F(MoveTest, SmallFacingErrorsSnapLargeOnesTurnAtTheAgilityRate)
{
    ActorRecord* actor = offence(9);
    actor->agility = 128;
    BODY_vy(actor->figure) = 100000;
    ACT_setfacing(actor, 300);
    int32_t heading = 200;
    ACT_move(actor, heading, 0);
    int32_t motion = PHYS_vectorangle({BODY_vx(actor->figure), BODY_vy(actor->figure)});
    EXPECT_EQ(ACT_getfacing(actor), ANGLE_wrap(motion + ANGLE_fold(heading, motion) / 8));

    BODY_vx(actor->figure) = 0;
    BODY_vy(actor->figure) = 100000;
    ACT_setfacing(actor, 1024);
    ACT_move(actor, 0, 0);
    // In whole numbers (128 / 4 + 113) / 2 is 72, so this tick turns him from 1024 to 952, far
    // short of heading 0.
    EXPECT_EQ(ACT_getfacing(actor), 1024 - (128 / 4 + 113) / 2);
}

TEST_F(MoveTest, ABlockedDefenderKeepsHisWishAndStands)
{
    ActorRecord* actor = defence(4);
    actor->blockersonhim = 1;
    int32_t x = actor->figure->x, y = actor->figure->y;
    EXPECT_EQ(ACT_move(actor, 1500, 0), 0);
    EXPECT_EQ(actor->deferredheading, 1500);
    EXPECT_EQ(BODY_vx(actor->figure), 0);
    EXPECT_EQ(BODY_vy(actor->figure), 0);
    EXPECT_EQ(ACT_moveface(actor, 700, 700, MOVE_RUN), 0);
    EXPECT_EQ(actor->deferredheading, 700);
    EXPECT_EQ(actor->figure->x, x);
    EXPECT_EQ(actor->figure->y, y);
}

TEST_F(MoveTest, ALongCarryWearsTheSpeedRatingDownToMinus140)
{
    ActorRecord* actor = offence(9);
    ONF_play.carrier = actor;
    actor->speed = 100;
    RAND_setseed(99);
    for (int32_t tick = 0; tick < 2000; ++tick)
        ACT_move(actor, 0, 0);
    // About one point goes every ten ticks, so 2000 ticks take 100 down to roughly -100. The fixed
    // seed makes the run repeatable.
    EXPECT_NEAR(actor->speed, 100 - 200, 60);

    actor->speed = -130;
    for (int32_t tick = 0; tick < 1000; ++tick)
        ACT_move(actor, 0, 0);
    EXPECT_EQ(actor->speed, -140);
}

TEST_F(MoveTest, PushAndJump)
{
    ActorRecord* actor = offence(9);
    ACT_push(actor, 1024, 10000);
    EXPECT_NEAR(BODY_vx(actor->figure), 10000 + 5957 + 6144, 2);
    EXPECT_EQ(ACT_getfacing(actor), 1024);
    ACT_push(actor, 1024, 10000);
    // The 10000 + 5957 of each push adds up but 6144 counts once: 22101 after the first push,
    // 38058 after the second.
    EXPECT_NEAR(BODY_vx(actor->figure), 2 * (10000 + 5957) + 6144, 4);

    ACT_jump(actor, 0x1000);
    EXPECT_EQ(BODY_vz(actor->figure), 0x21000);
    EXPECT_EQ(actor->figure->z, 0x21000);
}

TEST_F(MoveTest, NearestInArcSkipsPlayersOutsideTheWindowAndOnTheGround)
{
    // Offence slots are 3 yards apart across the field at y = -21 yards.
    FieldVector centre = {offence(5)->figure->x, offence(5)->figure->y - 2 * YARD};
    // Toward +x (1024) only slots right of the centre count.
    EXPECT_EQ(ACT_nearestinarc(centre, 0, 0, 11, 1024, 512), offence(6));
    // Slot 6 stands 3 yards right of the centre and 2 up, about 384 off heading 1024 and so within
    // 512. With reachbottom at 0 he is passed over for slot 7.
    offence(6)->reachbottom = 0;
    EXPECT_EQ(ACT_nearestinarc(centre, 0, 0, 11, 1024, 512), offence(7));
    EXPECT_EQ(ACT_nearestinarc(centre, 0, 0, 11, 2048, 100), nullptr);
}

} // namespace
