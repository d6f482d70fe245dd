// The camera: the easing rule, bounds, mode switches, registration, shots and
// cues of the modes, the user's views and the field turn.
#include "game/state.h"
#include "graphics/object.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/camera.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "onfield_fixture.h"
#include "platform/framestate.h"
#include "scene/anim.h"
#include "scene/uniform.h"
#include "scene/uniint.h"
#include "scene/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

// A camera on a view of its own following an object, no slots in use.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The slots and the helmet view's hidden player live outside the fixture, so they are
        // emptied before a camera is registered.
        CAM_clearslots();
        CAM_resethelmet();
        GAME_play = {};
        GAME_state = {};
        ONF_play = {};
        // A zeroed landing spot would be midfield, a real place, so x is set to the largest 32-bit
        // value instead.
        ONF_play.landing.x = 0x7FFFFFFF;
        view = Viewport{nullptr, 600, 640, 480, 0, 0, 640, 480};
        camera = {};
        camera.viewport = &view;
        // Both pointers get the object, so a mode change that goes back to the saved one still
        // follows it.
        camera.followed = camera.savedfollowed = &object;
        // CAM_frame is given the view and finds the camera through this link, while the camera
        // finds its view through its own pointer.
        view.cameradata = &camera;
        object = {};
        VIEW_frameticks = 1;
    }
    // The slots hold plain pointers to cameras, and this fixture's camera is gone after the test.
    void TearDown() override { CAM_clearslots(); }

    // Frames until the camera rests (at most limit ticks); the ticks taken.
    int32_t settle(int32_t limit = 2000)
    {
        for (int32_t t = 0; t < limit; ++t) {
            // Rest is judged by position and orientation together, since one may still be moving
            // when the other has arrived.
            int32_t before[6] = {
                camera.x, camera.y, camera.z, camera.orientation[0], camera.orientation[1], camera.orientation[2]};
            CAM_frame(&view);
            int32_t after[6] = {
                camera.x, camera.y, camera.z, camera.orientation[0], camera.orientation[1], camera.orientation[2]};
            if (std::equal(before, before + 6, after)) return t;
        }
        return limit;
    }

    Viewport view{nullptr, 600, 640, 480, 0, 0, 640, 480};
    CameraRecord camera{};
    DisplayObject object{};
};

// The inputs of one easing step and what it must leave behind. Pull and step are shift counts, so
// a larger number means a gentler movement.
struct EaseCase {
    int32_t value, velocity, target, pull, step;
    int32_t wantvalue, wantvelocity, arrived;
};

// The pull adds to the velocity, the step limits it, and a value that would pass its target stops
// on it. For 990 with velocity 9 and rates 0, the distance 10 makes 19, the limit cuts that to 11,
// and 1001 lies beyond 1000, so the value becomes 1000 and the velocity 0.
TEST(CameraEase, TheStepIsClampedAndPassingTheTargetSnapsToIt)
{
    const EaseCase cases[] = {
        // d = 1000: w = 1000 >> 7 = 7, limit (1000 >> 4) + 1 = 63.
        {0, 0, 1000, 7, 4, 7, 7, 0},
        // A big velocity is limited to (|d| >> s) + 1 with the sign of d.
        {0, 5000, 1000, 7, 4, 63, 63, 0},
        {0, -5000, -1000, 7, 4, -63, -63, 0},
        // Rates 0: one step reaches the target.
        {0, 0, 1000, 0, 0, 1000, 0, 1},
        // Passing the target ends on it with no speed.
        {990, 9, 1000, 0, 0, 1000, 0, 1},
        {5, 0, 5, 3, 3, 5, 0, 1},
    };
    for (const EaseCase& c : cases) {
        // Copies, because the routine writes both the value and the velocity back through the
        // pointers.
        int32_t v = c.value;
        int32_t w = c.velocity;
        EXPECT_EQ(CAM_easevalue(&v, &w, c.target, c.pull, c.step), c.arrived) << c.value << " " << c.target;
        EXPECT_EQ(v, c.wantvalue) << c.value << " " << c.target;
        EXPECT_EQ(w, c.wantvelocity) << c.value << " " << c.target;
    }
}

TEST(CameraEase, AnglesTakeTheShortWayRoundAndStayIn12Bits)
{
    uint16_t angle = 4000;
    int16_t w = 0;
    // 4000 -> 100 is 196 forward: the velocity gains (196 >> 3) + 1.
    EXPECT_EQ(CAM_easeangle(&angle, &w, 100, 3, 0), 0);
    EXPECT_EQ(w, 25);
    EXPECT_EQ(angle, 4025);
    // The way leads through 4095 to 0, so this also shows the angle wrapping and still stopping
    // exactly on 100.
    for (int i = 0; i < 50 && angle != 100; ++i)
        CAM_easeangle(&angle, &w, 100, 3, 0);
    EXPECT_EQ(angle, 100);
    EXPECT_EQ(w, 0);
    // The other way round the short path is 196 backward. The first step is small enough to stay
    // above 0, so a plain comparison shows the direction.
    angle = 100;
    EXPECT_EQ(CAM_easeangle(&angle, &w, 4000, 3, 0), 0);
    EXPECT_LT(w, 0);
    EXPECT_LT(angle, 100);
}

// One velocity serves the whole vector. With rates 0 the components arrive in a single step and
// the shared velocity ends at 0.
TEST(CameraEase, TheVectorFormSharesOneVelocity)
{
    int32_t values[3] = {0, 0, 0};
    const int32_t targets[3] = {100, 100, 100};
    int32_t velocity = 0;
    CAM_easevector(values, targets, &velocity, 0, 0);
    EXPECT_EQ(values[0], 100);
    EXPECT_EQ(values[2], 100);
    EXPECT_EQ(velocity, 0);
}

// The limits apply to the target, not to the camera: 50 yards becomes 33 before the easing begins,
// so the camera glides up to the edge and does not hit it.
TEST_F(CameraTest, ATargetOutsideTheBoundsIsClampedAndThatAxisStops)
{
    CAM_register(&camera);
    camera.mode = -1; // no mode: the targets stay as set
    camera.velocity[0] = 5000;
    camera.velocity[1] = 5000;
    camera.targetx = 50 * YARD;
    camera.targety = 10 * YARD;
    camera.targetz = 0;
    CAM_smooth(&camera);
    EXPECT_EQ(camera.targetx, 33 * YARD);
    EXPECT_EQ(camera.targetz, YARD + YARD / 4);
    EXPECT_GT(camera.x, 0);
    // One step may cover at most a sixteenth of the 33 yards still to go, plus one unit.
    EXPECT_LE(camera.velocity[0], (33 * YARD >> 4) + 1);
    settle();
    EXPECT_EQ(camera.x, 33 * YARD);
    EXPECT_EQ(camera.z, YARD + YARD / 4); // never below 1.25 yards
    EXPECT_EQ(camera.y, 10 * YARD);
}

// There are two slots. Registering returns the slot taken or -1 when both are full, and also fills
// in the camera's default bounds.
TEST_F(CameraTest, AThirdRegistrationIsIgnored)
{
    CameraRecord second{};
    CameraRecord third{};
    EXPECT_EQ(CAM_register(&camera), 0);
    EXPECT_EQ(CAM_register(&second), 1);
    EXPECT_EQ(CAM_register(&third), -1);
    EXPECT_EQ(CAM_slots[0], &camera);
    EXPECT_EQ(CAM_slots[1], &second);
    EXPECT_EQ(camera.xmax, 33 * YARD);
    EXPECT_EQ(camera.ymin, -64 * YARD);
    // Freeing the second slot is enough for the camera that was turned away to take it.
    CAM_unregister(&second);
    EXPECT_EQ(CAM_register(&third), 1);
}

TEST_F(CameraTest, ACutAndASnapJumpAtOnce)
{
    object.y = 10 * YARD;
    CAM_register(&camera);
    CAM_cutmode(&camera, 0, 0, 0);
    // Mode 0, cue 0: 12.875 yards behind at 5.25 yards, tilt 1260.
    EXPECT_EQ(camera.y, 10 * YARD - (12 * YARD + 7 * YARD / 8));
    EXPECT_EQ(camera.z, 5 * YARD + YARD / 4);
    EXPECT_EQ(camera.orientation[0], 1260);
    EXPECT_EQ(camera.xmin, -28 * YARD); // bounds A
    // A cut leaves nothing for later frames to finish, so neither flag may remain set.
    EXPECT_EQ(camera.flags & (CAMF_HELD | CAMF_TARGETCHANGED), 0);
    object.y = 20 * YARD;
    // A snap keeps the mode but works out the shot again from where the object is now, and jumps
    // there.
    CAM_snap(&camera);
    EXPECT_EQ(camera.y, 20 * YARD - (12 * YARD + 7 * YARD / 8));
}

// While the camera is held its target is frozen. Easing toward a target that moved on with the
// object could lag behind it and leave the blend unfinished.
TEST_F(CameraTest, ABlendReachesTheNewModesFirstTargetBeforeItsUpdatesResume)
{
    CAM_register(&camera);
    CAM_cutmode(&camera, 0, 0, 0);
    CAM_blendmode(&camera, 0, 8, 0);
    // Mode 8 stands 10 yards back here, so the camera has to travel from -12.875 to -10 yards.
    const int32_t first = camera.targety;
    EXPECT_NE(camera.y, first);
    EXPECT_EQ(camera.steprate[0], 4);
    EXPECT_EQ(camera.pullrate[0], 6);
    EXPECT_NE(camera.flags & CAMF_HELD, 0);
    // The object moves on, but the held camera travels to the first target.
    object.y = 30 * YARD;
    int32_t ticks = 0;
    while ((camera.flags & CAMF_HELD) != 0 && ticks < 2000) {
        EXPECT_EQ(camera.targety, first);
        CAM_frame(&view);
        ++ticks;
    }
    EXPECT_LT(ticks, 2000);
    // The hold is released on the exact target, so following resumes without a jump in the
    // target's first position.
    EXPECT_EQ(camera.y, first);
    CAM_frame(&view);
    EXPECT_EQ(camera.targety, 30 * YARD - 10 * YARD); // mode 8 now follows again
}

TEST_F(CameraTest, AFrameHandsOrientationAndPositionToTheView)
{
    CAM_register(&camera);
    camera.mode = -1;
    CAM_setposition(&camera, 3 * YARD, 4 * YARD, 5 * YARD);
    CAM_setorientation(&camera, 1100, 0, 300);
    CAM_frame(&view);
    uint16_t angles[3];
    VIEW_getangles(&view, angles);
    EXPECT_EQ(angles[0], 1100);
    EXPECT_EQ(angles[2], 300);
    int32_t at[3];
    VIEW_getcamerapos(&view, at);
    // A yard is 1 << 20, so the shift leaves whole yards and a small fraction lost in the view
    // does not matter.
    EXPECT_EQ(at[1] >> 20, 4);
}

// Orbit smoothing puts the camera at object + distance x (sin turn, -cos turn),
// mirrored in a flipped view: which side, not only how far.
TEST_F(CameraTest, TheOrbitStandsOnTheSideItsTurnGives)
{
    // For an object at (2, -3) and 10 yards distance, turn 1024 puts the camera at (12, -3), and
    // in a flipped view at (-8, -3).
    struct Case {
        uint16_t turn;
        bool flip;
        int32_t x, y; // in units of the distance
    };
    const int32_t distance = 10 * YARD;
    object.x = 2 * YARD;
    object.y = -3 * YARD;
    for (Case c : {Case{1024, false, 1, 0}, Case{3072, false, -1, 0}, Case{0, false, 0, -1}, Case{2048, false, 0, 1},
                   Case{1024, true, -1, 0}, Case{0, true, 0, 1}}) {
        camera.mode = -1;
        camera.flags = CAMF_ORBIT;
        camera.distance = distance;
        // This camera was not registered and so has no default bounds; the y range is filled in by
        // hand, wide enough for the circle.
        camera.ymin = -100 * YARD;
        camera.ymax = 100 * YARD;
        // The turn starts 8 units short with a velocity of 8, so a single frame completes it. For
        // turn 0 the mask wraps the start to 4088.
        camera.orientation[2] = uint16_t((c.turn - 8) & 4095);
        camera.targetorientation[2] = c.turn;
        camera.turnvelocity[2] = 8;
        if (c.flip)
            VIEW_setflipped(&view);
        else
            VIEW_clearflipped(&view);
        CAM_frame(&view);
        SCOPED_TRACE(std::to_string(c.turn) + (c.flip ? " flipped" : ""));
        EXPECT_EQ(camera.orientation[2], c.turn);
        EXPECT_NEAR(camera.x - object.x, c.x * distance, YARD / 64);
        EXPECT_NEAR(camera.y - object.y, c.y * distance, YARD / 64);
    }
}

// Spherical smoothing stands the camera back from its base point along its
// line of sight: level at tilt 1024, above the point when it looks down, on
// the side its turn gives as the orbit does.  A camera looking down once
// stood below the field and showed only the sky.
TEST_F(CameraTest, TheSphereStandsBackAlongTheLineOfSight)
{
    struct Case {
        uint16_t tilt, turn;
        bool flip;
        double x, y, z; // from the base point, in units of the distance
    };
    // 256 of 4096 units is a sixteenth of a turn, or pi/8. At 8 yards the camera then stands about
    // 7.39 yards back and 3.06 yards above its base point.
    const double level = std::cos(M_PI / 8), drop = std::sin(M_PI / 8); // 256 below level
    const int32_t distance = 8 * YARD, base[3] = {2 * YARD, -3 * YARD, 3 * YARD / 2};
    for (Case c : {Case{1024, 0, false, 0, -1, 0}, Case{1024, 1024, false, 1, 0, 0},
                   Case{1280, 0, false, 0, -level, drop}, Case{1280, 2048, false, 0, level, drop},
                   Case{1280, 1024, false, level, 0, drop}, Case{1280, 1024, true, -level, 0, drop}}) {
        camera.mode = -1;
        camera.flags = 0;
        camera.flags2 = CAMF2_SPHERE;
        camera.ratevalue = 0;
        // The current and the wanted distance start out equal, so one frame shows the final
        // position and not a stage on the way.
        camera.distance = camera.orbitstate = distance;
        // In this smoothing the target is the point looked at, not the place where the camera is
        // to stand.
        camera.targetx = base[0], camera.targety = base[1], camera.targetz = base[2];
        CAM_setorientation(&camera, c.tilt, 0, c.turn);
        if (c.flip)
            VIEW_setflipped(&view);
        else
            VIEW_clearflipped(&view);
        CAM_frame(&view);
        SCOPED_TRACE(std::to_string(c.tilt) + " " + std::to_string(c.turn) + (c.flip ? " flipped" : ""));
        EXPECT_NEAR(camera.x - base[0], c.x * distance, YARD / 64);
        EXPECT_NEAR(camera.y - base[1], c.y * distance, YARD / 64);
        EXPECT_NEAR(camera.z - base[2], c.z * distance, YARD / 64);
    }
}

// Distance and height are in yards. Their fractions are sixteenths or coarser, so multiplying by
// the yard gives whole units and the casts lose nothing.
struct ShotCase {
    int16_t mode, cue;
    double distance, height;
    uint16_t tilt;
};

// The followed object stays at y 0, so the target's y is simply the shot's distance with its sign
// reversed.
TEST_F(CameraTest, ShotsByModeAndCue)
{
    const ShotCase cases[] = {
        {0, 0, 12.875, 5.25, 1260}, {1, 1, 22.125, 6.875, 1266}, {3, 3, 15, 8.25, 1250},   {4, 5, 6, 6, 1376},
        {8, 6, 6, 18.125, 1792},    {9, 12, 19, 9.75, 1250},     {0, 13, 8, 8.9375, 1450}, {3, 10, 8, 8.9375, 1250},
    };
    CAM_register(&camera);
    for (const ShotCase& c : cases) {
        // The cue has to be in place before the cut, which works out the shot from mode and cue
        // together.
        camera.cue = c.cue;
        CAM_cutmode(&camera, 0, c.mode, 0);
        EXPECT_EQ(camera.targety, -static_cast<int32_t>(c.distance * YARD)) << c.mode << " " << c.cue;
        EXPECT_EQ(camera.targetz, static_cast<int32_t>(c.height * YARD)) << c.mode << " " << c.cue;
        EXPECT_EQ(camera.targetorientation[0], c.tilt) << c.mode << " " << c.cue;
    }
}

// Heading 3071 comes out as turn 3072. The bounds are wider than the default 33 yards, which
// leaves the camera room beside the field.
TEST_F(CameraTest, TheSidelineAndDiagonalCamerasStandOff)
{
    CAM_register(&camera);
    CAM_cutmode(&camera, 0, 2, 3071);
    // Turn 3072 (looking toward -x): the camera stands 18 yards out at +x,
    // 18/11 yards up the field, 4.6875 yards high.
    EXPECT_NEAR(camera.targetx, 18 * YARD, YARD / 64);
    EXPECT_NEAR(camera.targety, 18 * YARD / 11, YARD / 64);
    EXPECT_EQ(camera.targetorientation[2], 3072);
    EXPECT_EQ(camera.xmax, 41 * YARD); // bounds B
    camera.cue = 14;
    // A changed cue takes effect when the shot is worked out again; the snap does that without
    // leaving mode 2.
    CAM_snap(&camera);
    EXPECT_EQ(camera.targetorientation[2], 400);
    camera.cue = 2;
    CAM_cutmode(&camera, 0, 14, 0);
    EXPECT_EQ(camera.targetz, 32 * YARD);
    // Level is 1024 and straight down would be 2048, so 1900 looks down at about 77 degrees.
    EXPECT_EQ(camera.targetorientation[0], 1900);
}

TEST_F(CameraTest, Cue14IsASideShotInEveryBehindMode)
{
    CAM_register(&camera);
    for (int16_t mode : {0, 1, 3, 4, 8, 9}) {
        camera.cue = 14;
        CAM_cutmode(&camera, 0, mode, 0);
        EXPECT_EQ(camera.targetorientation[2], 400) << mode;
        // 12 yards at turn 400: x = -12 sin(400), y = -12 cos(400) - 1.5.
        const double turn = 400 * 2 * M_PI / 4096;
        EXPECT_NEAR(camera.targetx, -12 * YARD * std::sin(turn), YARD / 8) << mode;
        EXPECT_NEAR(camera.targety, -12 * YARD * std::cos(turn) - 1.5 * YARD, YARD / 8) << mode;
    }
    view.flags2 |= VIEW_FLIPPED;
    CAM_cutmode(&camera, 0, 0, 0);
    // In a flipped view the shot turns by 2047, one less than half a turn: 400 + 2047 = 2447.
    EXPECT_EQ(camera.targetorientation[2], 2447);
}

TEST_F(CameraTest, Cue15TravelsFastAtThePace)
{
    CAM_register(&camera);
    camera.cue = 15;
    ASGN_setpace(2);
    CAM_cutmode(&camera, 0, 0, 0);
    EXPECT_EQ(camera.pullrate[1], 3);
    // The step rate is a shift, so a higher pace gives a smaller number and a faster camera.
    EXPECT_EQ(camera.steprate[1], 7 - ASGN_pace);
    EXPECT_EQ(camera.turnpullrate[0], 3);
    object.y = 40 * YARD;
    CAM_frame(&view);
    EXPECT_NE(camera.flags2 & CAMF2_FAST, 0);
    // 0x4000 is 1/64 yard a tick, the least speed the camera must have on its way to the distant
    // object.
    EXPECT_GE(camera.velocity[1], 0x4000);
    CAM_cutmode(&camera, 0, 1, 0);
    EXPECT_EQ(camera.steprate[0], 7 - ASGN_pace);
    EXPECT_EQ(camera.turnpullrate[0], 5); // mode 1 keeps its turn rates
    // The pace is a global that this fixture's set-up does not touch, so it is put back here.
    ASGN_setpace(1);
}

TEST_F(CameraTest, KickCuesWithRatesZeroJumpWithTheBall)
{
    CAM_register(&camera);
    GAME_play.flags = PLAY_BALLLIVE;
    for (int16_t cue : {4, 7, 8}) {
        camera.cue = cue;
        CAM_cutmode(&camera, 0, 1, 0);
        // A step rate of 0 lets one step cover the whole distance, so the camera does not trail a
        // kicked ball.
        EXPECT_EQ(camera.steprate[1], 0) << cue;
        // The ball jumps 18 yards at a time, and 19 yards behind it the camera must stand at -14,
        // 4 and 22 within the same frame.
        for (int32_t y : {5 * YARD, 23 * YARD, 41 * YARD}) {
            object.y = y;
            CAM_frame(&view);
            EXPECT_EQ(camera.y, camera.targety) << cue;
            EXPECT_EQ(camera.targety, y - static_cast<int32_t>(19 * YARD)) << cue;
        }
    }
}

TEST_F(FieldTest, TheCarrierInTheOpenTurnsCue5Into6AndBack)
{
    support::RunConfig config = onfieldtest::basic_config();
    // The ball is snapped to slot 2, so this player is already the carrier and the test does not
    // have to hand it to him.
    config.ballslot = 2;
    rig->setup(config);
    rig->snap(config);
    ActorRecord* carrier = offence(2);
    ASSERT_EQ(ONF_play.carrier, carrier);
    CAM_settarget(&CAM_main, carrier->figure);
    CAM_cutmode(&CAM_main, 0, 0, 0);
    CAM_setcue(5);
    GAME_play.flags |= PLAY_CROSSEDLINE;
    // Twenty yards past the line counts as in the open and three yards does not; the crossed-line
    // flag is raised for the first.
    carrier->figure->y = GAME_play.line + 20 * YARD;
    rig->frame(1);
    EXPECT_EQ(CAM_main.cue, 6);
    // The cue changes in one frame and its shot is checked after the next.
    rig->frame(1);
    // Shot 6 is closer than shot 5.
    EXPECT_EQ(CAM_main.targety, carrier->figure->y - (7 * YARD + YARD / 2));
    carrier->figure->y = GAME_play.line + 3 * YARD;
    rig->frame(1);
    EXPECT_EQ(CAM_main.cue, 5);
    // Cue 6 depends on there being a carrier, so without one it must fall back to 5.
    ONF_play.carrier = nullptr;
    CAM_setcue(6);
    rig->frame(1);
    EXPECT_EQ(CAM_main.cue, 5);
}

// The turn rotates the play by half a circle: x and y change sign for positions, velocities and
// field marks alike, and facings gain 2048. A value left out would point the wrong way afterwards.
TEST_F(FieldTest, TheFieldTurnNegatesThePlayAndLogsIt)
{
    support::RunConfig config = onfieldtest::basic_config();
    config.situation.line = -20 * YARD;
    config.situation.ballspotx = 4 * YARD;
    config.ballslot = 2;
    rig->setup(config);
    rig->snap(config);
    // Set after the snap, so that the values being mirrored are surely the ones written here.
    GAME_play.firstdown = -10 * YARD;
    ONF_play.landing = {3 * YARD, 7 * YARD, 40};
    ActorRecord* runner = offence(2);
    runner->figure->x = 2 * YARD;
    runner->figure->y = -15 * YARD;
    BODY_vx(runner->figure) = 100;
    BODY_vy(runner->figure) = 3000;
    const int32_t facing = ACT_getfacing(runner);
    const int32_t ballx = ONF_play.ball->x;
    const uint32_t events = PSTAT_eventcount();
    ACT_mirrorfield();
    ASSERT_EQ(PSTAT_eventcount(), events + 1);
    // Events count from 0, so the number of events before the turn is the index of the one it
    // added.
    EXPECT_EQ(PLOG_get(events)->code, PLOG_FIELDTURNED);
    EXPECT_EQ(runner->figure->x, -2 * YARD);
    EXPECT_EQ(runner->figure->y, 15 * YARD);
    EXPECT_EQ(BODY_vx(runner->figure), -100);
    EXPECT_EQ(BODY_vy(runner->figure), -3000);
    EXPECT_EQ(ACT_getfacing(runner), (facing + 2048) & 4095);
    EXPECT_EQ(ONF_play.ball->x, -ballx);
    EXPECT_EQ(ONF_play.landing.x, -3 * YARD);
    EXPECT_EQ(ONF_play.landing.y, -7 * YARD);
    EXPECT_EQ(GAME_play.line, 20 * YARD);
    EXPECT_EQ(GAME_play.firstdown, 10 * YARD);
    EXPECT_EQ(GAME_play.ballspotx, -4 * YARD);
    EXPECT_NE(VIEW_isflipped(rig->mainview()), 0u);
    EXPECT_EQ(CAM_main.followed, ONF_play.ball);
    // A second turn undoes the first, including the view's flip.
    ACT_mirrorfield();
    EXPECT_EQ(runner->figure->y, -15 * YARD);
    EXPECT_EQ(VIEW_isflipped(rig->mainview()), 0u);
}

TEST_F(FieldTest, BehindCamerasSwingAroundTheBallWhileTheSidelineCameraIsReflected)
{
    support::RunConfig config = onfieldtest::basic_config();
    config.situation.line = -10 * YARD;
    rig->setup(config);
    rig->snap(config);
    CAM_cutmode(&CAM_main, 0, 0, 0);
    ACT_mirrorfield();
    EXPECT_NE(CAM_main.flags & CAMF_ORBIT, 0);
    // At 2047, one short of half a turn, forward is still the shorter way round, so the direction
    // of the swing is settled.
    EXPECT_EQ(CAM_main.targetorientation[2], 2047);
    // 2047 >> 5 is 63 a tick, and 2047 / 63 is about 32.5, so the swing takes some 33 frames. The
    // limits below are 30 and 34.
    EXPECT_EQ(CAM_main.turnvelocity[2], (2047 - 0) >> 5);
    int32_t ticks = 0;
    while ((CAM_main.flags & CAMF_ORBIT) != 0 && ticks < 100) {
        rig->frame(1);
        ++ticks;
        // On the circle around the ball all the way round.
        const int32_t dx = CAM_main.x - ONF_play.ball->x;
        const int32_t dy = CAM_main.y - ONF_play.ball->y;
        // Easing straight to the far side would cut across the ball; the distance is therefore
        // checked on each frame of the swing.
        EXPECT_NEAR(std::hypot(double(dx), double(dy)), double(CAM_main.distance), YARD / 4);
    }
    EXPECT_GE(ticks, 30);
    EXPECT_LE(ticks, 34);
    EXPECT_EQ(CAM_main.orientation[2], 2047);

    CAM_cutmode(&CAM_main, 0, 2, 3071);
    const int32_t x = CAM_main.x;
    const int32_t y = CAM_main.y;
    ACT_mirrorfield();
    // The sideline camera changes sides at once, with both coordinates negated and no swing.
    EXPECT_EQ(CAM_main.x, -x);
    EXPECT_EQ(CAM_main.y, -y);
    EXPECT_EQ(CAM_main.flags & CAMF_ORBIT, 0);
}

TEST_F(FieldTest, TheHelmetViewHidesItsPlayerAndLeavingItShowsHimAgain)
{
    support::RunConfig config = onfieldtest::basic_config();
    config.ballslot = 2;
    rig->setup(config);
    rig->snap(config);
    DisplayObject* figure = offence(2)->figure;
    // The test needs a real character figure, so it stops here if the rig supplied something else.
    ASSERT_EQ(figure->type, ANIM_CHARACTERTYPE);
    CAM_setview(&CAM_main, 5);
    EXPECT_EQ(CAM_getview(), 5);
    // Full detail for the player figures (the finest level's threshold 0).
    EXPECT_EQ(UNI_lodtable[0][UNI_LEVELS - 1], 0u);
    for (int i = 0; i < 5; ++i)
        rig->frame(1);
    EXPECT_EQ(figure->flags & OBJ_VISIBLE, 0);
    EXPECT_EQ(CAM_hiddenfigure(), figure);
    EXPECT_NE(CAM_main.flags2 & CAMF2_SPHERE, 0);
    CAM_setview(&CAM_main, 0);
    EXPECT_EQ(UNI_lodtable[0][UNI_LEVELS - 1], 0xCF5Cu);
    // The figure was hidden by clearing its visible flag. Unless the flag is set again on leaving,
    // he would stay invisible for the rest of the play.
    EXPECT_NE(figure->flags & OBJ_VISIBLE, 0);
    EXPECT_EQ(CAM_hiddenfigure(), nullptr);
    EXPECT_EQ(CAM_main.followed, ONF_play.ball);
    EXPECT_EQ(CAM_main.flags2 & CAMF2_SPHERE, 0);
}

TEST_F(CameraTest, ViewsPickModesAndHeadings)
{
    CAM_register(&camera);
    const struct {
        int32_t view;
        int16_t mode, heading;
    } cases[] = {{0, 0, 0}, {2, 2, 3071}, {6, 6, 3583}, {7, 7, 1535}, {9, 9, 0}};
    for (const auto& c : cases) {
        CAM_setview(&camera, c.view);
        EXPECT_EQ(camera.mode, c.mode);
        EXPECT_EQ(camera.savedmode, c.mode);
        EXPECT_EQ(camera.savedheading, c.heading);
        // Choosing a view blends into it, so the camera is held until it reaches the first target.
        EXPECT_NE(camera.flags & CAMF_HELD, 0);
    }
    // View 10 runs mode 2 with cue 11 but saves mode 9, so here the running and the saved mode
    // differ.
    CAM_setview(&camera, 10);
    EXPECT_EQ(camera.mode, 2);
    EXPECT_EQ(camera.cue, 11);
    EXPECT_EQ(camera.savedmode, 9);
    // The chosen view is kept outside the camera, so it is set back to 0 for the tests that
    // follow.
    CAM_setview(&camera, 0);
}

TEST_F(CameraTest, TheScriptedPathStepsAndStopsAtItsLastStep)
{
    CAM_register(&camera);
    // Frame 1: x += 16 x 256; frame 2: turn 512; frame 3: y += 256.
    const uint8_t steps[] = {1, 0, 16, 0, 2, 5, 0, 2, 3, 1, 1, 0};
    CAM_startpath(&camera, steps, 3);
    EXPECT_NE(camera.flags & CAMF_FIXED, 0);
    // The path advances by ticks. With two to a frame, the first call plays steps 1 and 2, the
    // second plays step 3 and raises the end flag, and a third changes nothing.
    VIEW_frameticks = 2;
    CAM_frame(&view);
    EXPECT_EQ(camera.x, 16 * 256);
    EXPECT_EQ(camera.orientation[2], 512);
    EXPECT_EQ(camera.flags2 & CAMF2_PATHEND, 0);
    CAM_frame(&view);
    EXPECT_EQ(camera.y, 256);
    EXPECT_NE(camera.flags2 & CAMF2_PATHEND, 0);
    CAM_frame(&view);
    EXPECT_EQ(camera.y, 256);
}

} // namespace
