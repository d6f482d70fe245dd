// The ball in the game's scene on the demo data set, drawn headless and
// compared with golden images: carried in a player's hand with its shadow on
// the ground under it (the carrier, number 47, faces the camera, so his chest
// number shows which way round it reads), and in flight with its shadow on
// the track below it.
#include "game/state.h"
#include "graphics/object.h"
#include "onfield/actor.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/play.h"
#include "scene/anim.h"
#include "scene/model.h"
#include "scene/uniform.h"
#include "support/golden.h"
#include "support/scene_rig.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr uint16_t WIDTH = 320, HEIGHT = 240;
constexpr int32_t YARD = 1 << 20;
constexpr int32_t SEVEN = 7 << 16; // the ball model's scale, 16.16

std::filesystem::path goldens()
{
    return std::filesystem::path(__FILE__).parent_path() / "golden";
}

// A camera held two yards up, six yards in front of the carrier, looking
// at him.
void closecamera(const DisplayObject* figure)
{
    CAM_main.x = figure->x + YARD;
    CAM_main.y = figure->y - 6 * YARD;
    CAM_main.z = 2 * YARD;
    CAM_main.orientation[0] = 1024 + 80;
    CAM_main.orientation[1] = 0;
    CAM_main.orientation[2] = 0;
}

TEST(BallGolden, TheCarriedBallSitsInTheHandAndFliesOverItsShadow)
{
    support::SceneRig rig(WIDTH, HEIGHT);
    ASSERT_TRUE(rig.build(support::SceneConditions{}));
    DisplayObject* ball = ONF_play.ball;
    DisplayObject* shadow = BALL_state.shadow;
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(shadow, nullptr);
    int32_t scale[3] = {};
    MODEL_getscale(ball, &scale[0], &scale[1], &scale[2]);
    EXPECT_EQ(scale[0], SEVEN);
    EXPECT_EQ(scale[1], SEVEN);
    EXPECT_EQ(scale[2], SEVEN);

    ActorRecord* carrier = ACT_slots[0][5];
    ASSERT_NE(carrier, nullptr);
    const UniformLook look = {nullptr, 0, 0, 72, 47, 0};
    UNI_dressplayer(carrier->figure, &look);
    ACT_setfacing(carrier, 2048); // toward the camera, at lower y
    ANIM_playdirect(carrier->figure, ANIMKEY_STAND);
    GAME_play.flags = 0; // the ball is not live: no rules run
    BALL_give(carrier);
    closecamera(carrier->figure);
    for (int frame = 0; frame < 8; ++frame)
        rig.frame();
    // In his hand, off the ground beside him; the shadow under it.
    EXPECT_LT(std::abs(ball->x - carrier->figure->x), YARD);
    EXPECT_LT(std::abs(ball->y - carrier->figure->y), YARD);
    EXPECT_GT(ball->z, YARD / 4);
    EXPECT_EQ(shadow->x, ball->x);
    EXPECT_EQ(shadow->y, ball->y);
    EXPECT_EQ(shadow->z, 0);
    support::expectlastframe(goldens(), "ball_carried", WIDTH, HEIGHT);

    // Thrown across the camera's view.
    BALL_loose(BALL_PASSED);
    BALL_aim({-12 * YARD, -2 * YARD}, 20);
    BALL_setspiral(200, 64);
    rig.frame();
    rig.frame();
    EXPECT_EQ(ONF_play.carrier, nullptr);
    EXPECT_GT(ball->z, YARD / 4);
    EXPECT_EQ(shadow->x, ball->x);
    EXPECT_EQ(shadow->y, ball->y);
    EXPECT_EQ(shadow->z, 0);
    support::expectlastframe(goldens(), "ball_flight", WIDTH, HEIGHT);
    rig.teardown();
}

} // namespace
