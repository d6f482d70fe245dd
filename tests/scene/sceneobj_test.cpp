// The field's objects on the built scene: goalposts and their fade, pylons,
// props, the sideline figures with their staff groups and options, and the
// focus camera.
#include "frontend/usersettings.h"
#include "game/setup.h"
#include "game/state.h"
#include "graphics/object.h"
#include "onfield/camera.h"
#include "onfield/coll.h"
#include "onfield/phys.h"
#include "scene/model.h"
#include "scene/sceneobj.h"
#include "scene/stadium.h"
#include "scene/view.h"
#include "scene/weather.h"
#include "support/scene_rig.h"
#include "support/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Field coordinates are 16.16 fixed point, so ONE is one field unit, and YARD is 16 of them: 800 *
// ONE is 50 yards from midfield, 960 * ONE is 60.
constexpr int32_t ONE = 0x10000;
constexpr int32_t YARD = 1 << 20;

TEST(GoalpostFade, OpacityByTheCameraBehindThePost)
{
    // The global is pointed at a viewport on this function's stack, so it must be put back before
    // returning or later code would follow a dangling pointer. The checks in between are EXPECTs,
    // which do not leave early.
    Viewport* saved = GAME_mainview;
    Viewport view = {nullptr, 600, 320, 240, 0, 0, 320, 240};
    GAME_mainview = &view;
    ModelInstance instance = {};
    DisplayObject post = {};
    post.instance = &instance;
    struct Case {
        float posty;
        int16_t cameray;
        bool translucent;
        uint32_t alpha;
    };
    // The post's y is in world units, 4.8 to a field unit: 996 * 4.8 = 4780.8. The fade starts
    // with the camera at 4532 on the post's side of midfield and loses about half an alpha step
    // per unit: at 4786, 254 units on, 127 steps are gone and 128 is left, which is also the floor
    // at 9000. A camera at the other end leaves the post opaque, and a post at y 0 counts as the
    // positive end.
    const Case cases[] = {
        {-4780.8f, -4531, false, 255}, {-4780.8f, -4532, true, 255}, {-4780.8f, -4533, true, 254},
        {-4780.8f, -4534, true, 254},  {-4780.8f, -4786, true, 128}, {-4780.8f, -9000, true, 128},
        {-4780.8f, 4800, false, 255},  {4780.8f, 4532, true, 255},   {4780.8f, 4786, true, 128},
        {4780.8f, -4800, false, 255},  {0.0f, 4786, true, 128},
    };
    for (const Case& c : cases) {
        instance.posy = c.posty;
        view.worldy = c.cameray;
        // One instance serves all the cases in turn, so the opaque case that follows the -9000 one
        // also proves that the translucent flag is taken off again, not just set.
        SCENE_goalpostfade(&post);
        EXPECT_EQ((instance.flags & MODEL_TRANSLUCENT) != 0, c.translucent) << c.posty << " " << c.cameray;
        // Opacity is a float from 0 to 1; adding a half before the cast rounds to the nearest of
        // 255 steps, so float error cannot drop a value by one.
        EXPECT_EQ(int(instance.opacity * 255.0f + 0.5f), int(c.alpha)) << c.posty << " " << c.cameray;
    }
    GAME_mainview = saved;
}

TEST(SidelineStaff, TeamsWithoutStaffAndTheAwaySide)
{
    const uint16_t savedstadium = GAME_conditions.stadium;
    GAME_conditions.stadium = 5;
    // These teams have no staff on either side. Team 1 below shows that stadium 5 itself does not
    // rule staff out for side 0.
    for (int32_t team : {0, 14, 16, 17, 18, 28, 30, 37, 45, 46, 52, 55, 58, 68, 71, 79, 82, 85, 87, 107}) {
        EXPECT_EQ(SCENE_sidelinestaff(team, 0), 0) << team;
        EXPECT_EQ(SCENE_sidelinestaff(team, 1), 0) << team;
    }
    EXPECT_EQ(SCENE_sidelinestaff(1, 0), 1);
    EXPECT_EQ(SCENE_sidelinestaff(1, 1), 0);
    for (uint16_t stadium = 0; stadium < 40; ++stadium) {
        GAME_conditions.stadium = stadium;
        // Side 1 gets staff in just these four of the 40 stadiums tried, so its result depends on
        // the stadium as well as on the team.
        const bool away = stadium == 30 || stadium == 33 || stadium == 36 || stadium == 37;
        EXPECT_EQ(SCENE_sidelinestaff(2, 1), away ? 1 : 0) << stadium;
    }
    GAME_conditions.stadium = savedstadium;
}

// One goalpost style and what the build must make of it. Positions are 16.16 and given for side 0;
// the post of side 1 stands at the negated y. In both styles used here the post is 36 units, or
// 2.25 yards, beyond the goal plane.
struct PostCase {
    uint8_t hposts;
    uint32_t entry;
    int32_t posty;
    int32_t goalplane;
    uint16_t shapes;
};

class Goalposts : public ::testing::TestWithParam<PostCase> {};

TEST_P(Goalposts, PostsShapesAndTheGoalPlane)
{
    const PostCase& c = GetParam();
    support::SceneRig rig(64, 48);
    support::SceneConditions conditions;
    conditions.hposts = c.hposts;
    ASSERT_TRUE(rig.build(conditions));
    const CollisionShape hshapes[2] = {{-51, 0, 0, 48, 4}, {51, 0, 0, 48, 4}};
    for (int side = 0; side < 2; ++side) {
        DisplayObject* post = SCENE_sideline.goalposts[side];
        // A fatal check, because the lines below dereference the post.
        ASSERT_NE(post, nullptr);
        EXPECT_EQ(MODEL_instance(post)->entry, c.entry);
        EXPECT_EQ(post->y, side == 0 ? c.posty : -c.posty);
        EXPECT_EQ(post->callback, SCENE_goalpostfade);
        EXPECT_EQ(MODEL_instance(post)->layer, 4u);
        EXPECT_EQ(post->collisionsize, 300);
        EXPECT_EQ(post->collisionheight, 100);
        EXPECT_NE(post->collisionflags & OBJ_COLLIDES, 0);
        auto* record = static_cast<CollisionRecord*>(post->collisionrecord);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->kind, COLL_FIELDOBJECT);
        EXPECT_EQ(record->flags, c.shapes);
        // The H-shaped style collides with two uprights set 51 units either side of the centre,
        // the other with a single shape on the centre line. The second shape is compared just for
        // the H style, whose flags name both shapes.
        const CollisionShape expected = c.hposts ? hshapes[0] : CollisionShape{0, 0, 0, 32, 8};
        EXPECT_EQ(record->shape1.xoffset, expected.xoffset);
        EXPECT_EQ(record->shape1.top, expected.top);
        EXPECT_EQ(record->shape1.radius, expected.radius);
        if (c.hposts) {
            EXPECT_EQ(record->shape2.xoffset, hshapes[1].xoffset);
        }
    }
    EXPECT_EQ(PHYS_goalplane, c.goalplane);
    // Pylons go in pairs from the negative end to the positive, the even index at negative x. They
    // stand 50 and 60 yards from midfield and 25 yards out to each side, whichever goalpost style
    // is in use.
    const int32_t pylony[8] = {-960, -960, -800, -800, 800, 800, 960, 960};
    for (int i = 0; i < 8; ++i) {
        DisplayObject* pylon = SCENE_sideline.pylons[i];
        ASSERT_NE(pylon, nullptr);
        EXPECT_EQ(pylon->x, (i % 2 == 0 ? -400 : 400) * ONE);
        EXPECT_EQ(pylon->y, pylony[i] * ONE);
    }
    ASSERT_NE(SCENE_sideline.marker, nullptr);
    // This is -404.8 units in 16.16 with the fraction cut off: 404.8 * 65536 = 26528972.8.
    EXPECT_EQ(SCENE_sideline.marker->x, -26528972);
}

INSTANTIATE_TEST_SUITE_P(Styles, Goalposts,
                         ::testing::Values(PostCase{1, 4, 836 * ONE, 800 * ONE, COLL_SHAPE1 | COLL_SHAPE2},
                                           PostCase{0, 3, 996 * ONE, 960 * ONE, COLL_SHAPE1}));

TEST(SidelineProps, PlacedFromTheReferencePointWithTheSeededDraws)
{
    support::SceneRig rig(64, 48);
    ASSERT_TRUE(rig.build({}));
    // The demo stands' point 8 lies 33 yards out (to the float's rounding),
    // within the 35-yard limit.
    const int32_t reference = 33 * YARD;
    for (uint32_t i = 0; i < 4; ++i) {
        DisplayObject* prop = SCENE_sideline.props[i];
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(MODEL_instance(prop)->entry, 292u);
        // Even props stand on the positive side, half a yard (8 units) inside the reference point.
        // The slack of 4 is in 1/65536 of a unit and takes up the float rounding.
        EXPECT_NEAR(prop->x, i % 2 == 0 ? reference - 8 * ONE : -(reference - 8 * ONE), 4);
        // The draw picks one of 34 places a yard apart, starting 12 yards below midfield: y = -192
        // + 16 * k with k from 0 to 33, so the last is 336, or 21 yards.
        EXPECT_EQ((prop->y / ONE + 192) % 16, 0);
        EXPECT_GE(prop->y, -192 * ONE);
        EXPECT_LT(prop->y, (16 * 34 - 192) * ONE);
        EXPECT_FLOAT_EQ(MODEL_instance(prop)->scalex, 64.0f);
        EXPECT_EQ(MODEL_instance(prop)->flags & MODEL_CULL, 0);
    }
    for (uint32_t i = 0; i < 6; ++i) {
        DisplayObject* prop = SCENE_sideline.moreprops[i];
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(MODEL_instance(prop)->entry, 293u);
        EXPECT_NEAR(prop->x, i % 2 == 0 ? reference : -reference, 4);
    }
    // The same seed draws the same props.
    int32_t first[4];
    // The y values are copied out, not the object pointers, because the scene they belong to is
    // torn down before the comparison.
    for (uint32_t i = 0; i < 4; ++i)
        first[i] = SCENE_sideline.props[i]->y;
    rig.teardown();
    ASSERT_TRUE(rig.build({}));
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(SCENE_sideline.props[i]->y, first[i]);
}

// The staff flags say, for each side, whether the first SIDELINE_STAFF slots are filled; they are
// filled as a group or not at all.
struct SidelineCase {
    uint16_t stadium;
    int16_t weather;
    bool staff[2];
};

class Sidelines : public ::testing::TestWithParam<SidelineCase> {};

TEST_P(Sidelines, StaffGroupsByStadiumAndWeather)
{
    const SidelineCase& c = GetParam();
    support::SceneRig rig(64, 48);
    support::SceneConditions conditions;
    conditions.stadium = c.stadium;
    conditions.weather = c.weather;
    // Team 1 has staff on side 0, and team 2 has staff on side 1 in stadium 33 but not in 5 or 8,
    // so these two teams let the stadium and the weather decide each case.
    conditions.teams[0] = 1;
    conditions.teams[1] = 2;
    ASSERT_TRUE(rig.build(conditions));
    for (int side = 0; side < 2; ++side) {
        for (uint32_t slot = 0; slot < SIDELINE_STAFF; ++slot)
            EXPECT_EQ(SCENE_sideline.figures[side][slot] != nullptr, c.staff[side]) << side << " " << slot;
        // The slots after the staff are filled in all the cases, rain and snow included. Side 0
        // stands at positive x and side 1 at negative.
        for (uint32_t slot = SIDELINE_STAFF; slot < SIDELINE_SLOTS; ++slot) {
            DisplayObject* figure = SCENE_sideline.figures[side][slot];
            ASSERT_NE(figure, nullptr) << side << " " << slot;
            EXPECT_EQ(figure->x < 0, side == 1);
            EXPECT_EQ(figure->collisionsize, 150);
            EXPECT_EQ(figure->typewords[0], 8192);
            EXPECT_EQ(figure->typewords[1], 6144);
        }
    }
}

// Rain or snow empties both staff groups in stadiums 5 and 33, while stadium 8 keeps its home
// staff in the rain.
INSTANTIATE_TEST_SUITE_P(Stadiums, Sidelines,
                         ::testing::Values(SidelineCase{5, WEATHER_FAIR, {true, false}},
                                           SidelineCase{33, WEATHER_FAIR, {true, true}},
                                           SidelineCase{5, WEATHER_RAIN, {false, false}},
                                           SidelineCase{33, WEATHER_SNOW, {false, false}},
                                           SidelineCase{8, WEATHER_RAIN, {true, false}}));

// True as soon as one sideline figure or prop has its visible flag. Null slots are skipped, since
// a staff group may be absent.
bool anyvisible()
{
    for (auto& side : SCENE_sideline.figures)
        for (DisplayObject* figure : side)
            if (figure && (figure->flags & OBJ_VISIBLE)) return true;
    for (DisplayObject* prop : SCENE_sideline.props)
        if (prop && (prop->flags & OBJ_VISIBLE)) return true;
    return false;
}

TEST(Sidelines, TheOptionKeepsThemHiddenAndPracticeHasNone)
{
    support::SceneRig rig(64, 48);
    support::SceneConditions conditions;
    conditions.sidelines = 0;
    ASSERT_TRUE(rig.build(conditions));
    EXPECT_FALSE(anyvisible());
    // A show request does nothing while the option is off. The option is read again at each
    // request, so switching it on below takes effect without a new build.
    SCENE_showsidelines();
    EXPECT_FALSE(anyvisible());
    FE_usersettings.bytes[USET_SIDELINES] = 1;
    SCENE_showsidelines();
    EXPECT_TRUE(anyvisible());
    SCENE_hidesidelines();
    EXPECT_FALSE(anyvisible());
    rig.teardown();

    conditions.kind = GAMEKIND_PRACTICE;
    // The option is on for this build, so the missing objects come from the practice kind. They
    // are not created at all, rather than created and hidden, while the goalposts and pylons still
    // are.
    conditions.sidelines = 1;
    ASSERT_TRUE(rig.build(conditions));
    for (auto& side : SCENE_sideline.figures)
        EXPECT_TRUE(std::all_of(std::begin(side), std::end(side), [](DisplayObject* f) { return f == nullptr; }));
    for (DisplayObject* prop : SCENE_sideline.props)
        EXPECT_EQ(prop, nullptr);
    for (DisplayObject* prop : SCENE_sideline.moreprops)
        EXPECT_EQ(prop, nullptr);
    EXPECT_NE(SCENE_sideline.goalposts[0], nullptr);
    EXPECT_NE(SCENE_sideline.pylons[7], nullptr);
    GAME_state.kind = 0;
}

// ---- the focus camera ------------------------------------------------------------------------

class FocusCam : public ::testing::Test {
protected:
    // A build that fails here is fatal, so the test body is not run on a half-made scene.
    void SetUp() override { ASSERT_TRUE(rig.build({})); }
    support::SceneRig rig{64, 48};
};

TEST_F(FocusCam, WithoutATargetItOnlyStopsAndStoppingTwiceDoesNothing)
{
    SCENE_startfocuscam(nullptr, 0);
    EXPECT_EQ(SCENE_focuscam, nullptr);
    SCENE_startfocuscam(SCENE_objects.stadium, 0);
    ASSERT_NE(SCENE_focuscam, nullptr);
    EXPECT_NE(rig.view->cameradata, &CAM_main);
    EXPECT_EQ(WX_focus, 1);
    // All bits are set beforehand so that the ones cleared on stopping show up: 0xFF becomes 0xF3,
    // which means bits 2 and 3 go and the rest are kept.
    CAM_main.flags = 0xFF;
    SCENE_startfocuscam(nullptr, 0);
    EXPECT_EQ(SCENE_focuscam, nullptr);
    EXPECT_EQ(rig.view->cameradata, &CAM_main);
    EXPECT_EQ(rig.view->camera, CAM_frame);
    EXPECT_EQ(CAM_main.flags, 0xF3);
    EXPECT_EQ(WX_focus, 0);
    SCENE_stopfocuscam();
    EXPECT_EQ(SCENE_focuscam, nullptr);
    EXPECT_EQ(rig.view->cameradata, &CAM_main);
}

TEST_F(FocusCam, AimsFromTheModelsPointAlongItsVector)
{
    // Odd values are put in the main camera so that anything carried over into the focus camera's
    // own record would be seen in the checks below.
    CAM_main.mode = 3;
    CAM_main.steprate[1] = 9;
    CAM_main.heading = 77;
    // Point 6: on the home sideline, its second point two yards further out.
    SCENE_startfocuscam(SCENE_objects.stadium, 6);
    ASSERT_NE(SCENE_focuscam, nullptr);
    const auto* camera = static_cast<const CameraRecord*>(rig.view->cameradata);
    EXPECT_EQ(camera->mode, CAM_MODEFOCUS);
    EXPECT_EQ(camera->savedmode, CAM_MODEFOCUS);
    EXPECT_EQ(camera->subvalue, 0);
    EXPECT_EQ(camera->followed, nullptr);
    EXPECT_EQ(camera->viewport, rig.view);
    EXPECT_EQ(camera->steprate[1], 0);
    EXPECT_EQ(camera->heading, 0);
    EXPECT_EQ(camera->xmax, 150 << 20);
    EXPECT_EQ(camera->ymin, -(150 << 20));
    EXPECT_NEAR(camera->x, 31 * YARD, 2);
    EXPECT_NEAR(camera->y, -6 * YARD, 2);
    EXPECT_EQ(camera->targetx, camera->x);
    // Angles have 4096 steps to a turn, so 1024 is a quarter. Heading 0 looks along +y, and a
    // pitch of 1024 is level.
    EXPECT_EQ(camera->orientation[2], 1024); // along +x
    EXPECT_EQ(camera->orientation[0], 1024); // level
    EXPECT_EQ(camera->orientation[1], 0);
    EXPECT_EQ(camera->targetorientation[2], 1024);
    EXPECT_EQ(CAM_main.mode, 3); // the main camera is not changed

    // Point 0: 75 yards behind midfield and 30 up, looking at the centre spot:
    // heading 0 and a pitch of atan2(1200, -480) of a turn (111.8 degrees).
    SCENE_startfocuscam(SCENE_objects.stadium, 0);
    // The record is fetched again, because starting a new shot over a running one need not reuse
    // the old record.
    camera = static_cast<const CameraRecord*>(rig.view->cameradata);
    EXPECT_EQ(camera->orientation[2], 0);
    // 111.8 / 360 * 4096 gives 1272, which is 248 steps past level: the camera looks down by about
    // 21.8 degrees.
    EXPECT_NEAR(camera->orientation[0], 1272, 3);
    EXPECT_NEAR(camera->z, 30 * YARD, 2);
    SCENE_stopfocuscam();
}

// On a field turned end for end the viewport is flipped: the camera's field
// position is negated (the viewport negates it again on its way to the
// world) and its angles stay the world's, so the shot from behind midfield
// is the same picture, mostly the field, in both directions.
TEST_F(FocusCam, LooksAtItsTargetOnBothFieldDirections)
{
    int32_t position[2][3] = {};
    uint16_t angles[2][3] = {};
    int16_t world[2][3] = {};
    for (int flipped = 0; flipped < 2; ++flipped) {
        // The direction is set before the shot starts, because the camera's position is worked out
        // from it at the start.
        if (flipped != 0) {
            VIEW_setflipped(rig.view);
        } else {
            VIEW_clearflipped(rig.view);
        }
        SCENE_startfocuscam(SCENE_objects.stadium, 0);
        ASSERT_NE(SCENE_focuscam, nullptr);
        const auto* camera = static_cast<const CameraRecord*>(rig.view->cameradata);
        position[flipped][0] = camera->x;
        position[flipped][1] = camera->y;
        position[flipped][2] = camera->z;
        for (int k = 0; k < 3; ++k) {
            angles[flipped][k] = camera->orientation[k];
            EXPECT_EQ(camera->targetorientation[k], camera->orientation[k]);
        }
        // Target and position are equal from the outset, so the camera has no distance to glide
        // and the picture is steady at once.
        EXPECT_EQ(camera->targetx, camera->x);
        EXPECT_EQ(camera->targety, camera->y);
        // The viewport's world position and the picture are read after frames have run, since it
        // is the drawing that carries the camera over to them.
        for (int frame = 0; frame < 4; ++frame)
            rig.frame();
        world[flipped][0] = rig.view->worldx;
        world[flipped][1] = rig.view->worldy;
        world[flipped][2] = rig.view->worldz;
        uint16_t drawn[3] = {};
        VIEW_getangles(rig.view, drawn);
        EXPECT_EQ(drawn[2], angles[flipped][2]) << "flipped " << flipped;
        const std::vector<uint32_t> pixels = rig.screen.lastframe();
        ASSERT_FALSE(pixels.empty());
        // A pixel counts as grass when green leads both red and blue by more than 20, so grey and
        // white do not count: (60, 100, 50) does, (100, 100, 100) does not. The margin is added to
        // the right side because an unsigned subtraction could wrap.
        const auto grass = std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) {
            const uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            return g > r + 20 && g > b + 20;
        });
        EXPECT_GT(double(grass) / double(pixels.size()), 0.5) << "flipped " << flipped << ": the field in sight";
        SCENE_stopfocuscam();
    }
    VIEW_clearflipped(rig.view);
    // x and y change sign with the direction and the height does not, yet the angles and the world
    // position must match exactly.
    EXPECT_EQ(position[1][0], -position[0][0]);
    EXPECT_EQ(position[1][1], -position[0][1]);
    EXPECT_EQ(position[1][2], position[0][2]);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(angles[1][k], angles[0][k]) << k;
        EXPECT_EQ(world[1][k], world[0][k]) << k;
    }
}

TEST_F(FocusCam, TheHelmetViewsFigureShowsDuringAFocusShot)
{
    DisplayObject extra = {};
    CAM_hidefigure(&extra);
    // The main camera stays in helmet mode throughout, which is why ending the shot must hide the
    // figure again.
    CAM_main.mode = CAM_HELMET;
    SCENE_startfocuscam(SCENE_objects.stadium, 8);
    EXPECT_NE(extra.flags & OBJ_VISIBLE, 0);
    SCENE_stopfocuscam();
    EXPECT_EQ(extra.flags & OBJ_VISIBLE, 0);
    // The camera code has been given the address of a local object, so the helmet state is reset
    // before that object goes out of scope.
    CAM_resethelmet();
    CAM_main.mode = 0;
}

} // namespace
