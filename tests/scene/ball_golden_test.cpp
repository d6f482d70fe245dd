// The ball in the game's scene on the demo data set, drawn headless and
// compared with golden images and a golden dump of the ball's, its shadow's
// and the carrier's objects: carried in a player's hand with its shadow on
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
#include "scene/hw/figint.h"
#include "scene/model.h"
#include "scene/uniform.h"
#include "support/golden.h"
#include "support/scene_rig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

constexpr uint16_t WIDTH = 320, HEIGHT = 240;
constexpr int32_t YARD = 1 << 20;
constexpr int32_t SEVEN = 7 << 16; // the ball model's scale, 16.16

std::filesystem::path goldens()
{
    return std::filesystem::path(__FILE__).parent_path() / "golden";
}

std::string yards(int32_t v)
{
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(4);
    out << double(v) / YARD;
    return out.str();
}

// The objects the golden images show, as the frame left them: the ball
// model (place, whether its model follows it, scale, angles), its shadow
// figure (place, animation, scales, colour) and the carrier's figure and
// hand.
std::string objectdump(const char* moment, DisplayObject* ball, DisplayObject* shadow, DisplayObject* carrier)
{
    std::ostringstream out;
    out << moment << "\n";
    int32_t scale[3] = {};
    MODEL_getscale(ball, &scale[0], &scale[1], &scale[2]);
    int16_t angles[3] = {};
    MODEL_getangles(ball, &angles[0], &angles[1], &angles[2]);
    out << "ball type " << int(ball->type) << " at " << yards(ball->x) << " " << yards(ball->y) << " " << yards(ball->z)
        << " placed " << (MODEL_instance(ball)->flags & MODEL_PLACED) << " scale " << double(scale[0]) / 65536 << " "
        << double(scale[1]) / 65536 << " " << double(scale[2]) / 65536 << " angles " << angles[0] << " " << angles[1]
        << " " << angles[2] << "\n";
    const FigureInstance* f = FIG_instance(shadow);
    out << "shadow type " << int(shadow->type) << " at " << yards(shadow->x) << " " << yards(shadow->y) << " "
        << yards(shadow->z) << " value " << shadow->value << " scale " << f->widthscale << "/256 " << f->heightscale
        << "/256 colour " << int(f->c0) << " " << int(f->c1) << " " << int(f->c2) << " frame " << f->width << "x"
        << f->height << "\n";
    FixVec hand = {};
    int16_t handangles[3] = {};
    UNI_jointposition(carrier, UNI_HELD, &hand, handangles);
    out << "carrier at " << yards(carrier->x) << " " << yards(carrier->y) << " " << yards(carrier->z) << " hand "
        << yards(hand.x) << " " << yards(hand.y) << " " << yards(hand.z) << "\n";
    return out.str();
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
    std::string dump = objectdump("carried", ball, shadow, carrier->figure);

    // Thrown away from the camera and to its left, clear of the carrier, so
    // that its shadow is not behind him.
    BALL_loose(BALL_PASSED);
    BALL_aim({-6 * YARD, 12 * YARD}, 20);
    BALL_setspiral(200, 64);
    rig.frame();
    rig.frame();
    EXPECT_EQ(ONF_play.carrier, nullptr);
    EXPECT_GT(ball->z, YARD / 4);
    EXPECT_EQ(shadow->x, ball->x);
    EXPECT_EQ(shadow->y, ball->y);
    EXPECT_EQ(shadow->z, 0);
    support::expectlastframe(goldens(), "ball_flight", WIDTH, HEIGHT);
    dump += objectdump("in flight", ball, shadow, carrier->figure);
    support::expectgoldentext(goldens(), "ball_objects", dump);
    rig.teardown();
}

} // namespace
