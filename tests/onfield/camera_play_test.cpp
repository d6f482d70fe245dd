// The main camera in plays through the rig: a long pass followed by the
// camera and its landing cue, and an interception turning the field.
#include "game/state.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/coll.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "onfield_fixture.h"
#include "platform/framestate.h"
#include "scene/view.h"

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

class CameraPlay : public FieldTest {
protected:
    // The play set up with the camera in the view, everybody parked still
    // along the right sideline.
    void stage(int32_t view)
    {
        config = onfieldtest::basic_config();
        config.view = view;
        rig->setup(config);
        int32_t n = 0;
        for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next, ++n)
            place(actor, 24 * YARD, -50 * YARD + n * 4 * YARD);
        GAME_play.flags = PLAY_BALLLIVE | PLAY_PASSPLAY;
        VIEW_frameticks = 1;
    }
    static void place(ActorRecord* actor, int32_t x, int32_t y)
    {
        actor->figure->x = actor->framestartx = x;
        actor->figure->y = actor->framestarty = y;
        actor->figure->z = 0;
        BODY_vx(actor->figure) = BODY_vy(actor->figure) = BODY_vz(actor->figure) = 0;
        COLL_sortall();
    }
    static int32_t logindex(uint8_t code)
    {
        for (uint32_t i = 0; i < PSTAT_eventcount(); ++i)
            if (PLOG_get(i)->code == code) return static_cast<int32_t>(i);
        return -1;
    }
    support::RunConfig config;
};

TEST_F(CameraPlay, OnALongPassTheCameraFollowsTheBallAndTakesTheLandingCue)
{
    stage(1);
    ActorRecord* receiver = offence(9);
    place(receiver, 0, 15 * YARD);
    DisplayObject* ball = ONF_play.ball;
    ball->x = 0;
    ball->y = -25 * YARD;
    ball->z = 2 * YARD;
    ONF_play.carrier = nullptr;
    ONF_play.target = receiver;
    CAM_setcue(3);
    BALL_loose(BALL_PASSED);
    BALL_aim({0, 40 * YARD}, 200);
    ASSERT_TRUE(ONF_play.landingset);
    EXPECT_EQ(CAM_main.followed, ball);
    bool landing = false;
    for (int32_t frame = 0; frame < 400 && ONF_play.ballstate == BALL_PASSED; ++frame) {
        rig->frame(static_cast<uint16_t>(1 + frame % 2));
        if (ONF_play.ballstate != BALL_PASSED) break;
        // Mode 1 stands behind the ball by the shot's distance: 16 yards on
        // cue 3, 10 once the landing cue is 6.
        const int32_t distance = CAM_main.cue == 6 ? 10 * YARD : 16 * YARD;
        EXPECT_EQ(CAM_main.targety, ball->y - distance) << frame;
        EXPECT_EQ(CAM_main.targetx, ball->x) << frame;
        landing = landing || CAM_main.cue == 6;
        if (!landing) {
            EXPECT_EQ(CAM_main.cue, 3) << frame;
        }
    }
    EXPECT_TRUE(landing);
    // The camera got there: it has moved well up the field.
    EXPECT_GT(CAM_main.y, 0);
}

TEST_F(CameraPlay, AnInterceptionTurnsTheField)
{
    stage(0);
    CAM_cutmode(&CAM_main, 0, 0, 0);
    ActorRecord* defender = defence(4);
    place(defender, 0, 10 * YARD);
    DisplayObject* ball = ONF_play.ball;
    ball->x = 0;
    ball->y = defender->figure->y;
    ball->z = 20 << 16;
    BODY_vx(ball) = BODY_vy(ball) = 0;
    BODY_vz(ball) = -0x1000;
    ONF_play.ballstate = BALL_PASSED;
    ONF_play.carrier = nullptr;
    BALL_state.ticksfree = 20;
    BALL_state.difficulty = 222; // against a human's pass the catch roll cannot fail
    GAME_play.flags |= PLAY_HUMANOFFENCE;
    COLL_sortall();
    const int16_t offence = GAME_play.offence;
    BALL_touchplayer(defender->figure, ball);
    const int32_t caught = logindex(PLOG_INTERCEPTION);
    const int32_t turned = logindex(PLOG_FIELDTURNED);
    ASSERT_GE(caught, 0);
    ASSERT_GT(turned, caught);
    EXPECT_EQ(GAME_play.defence, offence);
    EXPECT_EQ(ONF_play.carrier, defender);
    EXPECT_EQ(defender->figure->y, -10 * YARD);
    EXPECT_EQ(GAME_play.line, 20 * YARD);
    EXPECT_NE(VIEW_isflipped(rig->mainview()), 0u);
    // The behind camera swings round to look up the field from behind him.
    EXPECT_NE(CAM_main.flags & CAMF_ORBIT, 0);
    for (int32_t frame = 0; frame < 120; ++frame)
        rig->frame(1);
    EXPECT_EQ(CAM_main.flags & CAMF_ORBIT, 0);
    EXPECT_EQ(CAM_main.orientation[2], 2047);
    // The returner's front assignment is the carrier's run toward the goal he
    // now attacks (+y); the run itself belongs to the ball-carrier handlers.
    EXPECT_EQ(defender->queue[0].opcode, 9);
}

} // namespace
