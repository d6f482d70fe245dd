// The replay viewer's controls driven by scripted buttons: the playback
// modes and their steps, the target cursor's captures and the camera's
// distance limits.
#include "game/replay.h"
#include "game/replayint.h"

#include "game/records/state.h"
#include "graphics/object.h"
#include "input/ctrl.h"
#include "onfield/camera.h"
#include "onfield/records/camera.h"
#include "onfield/records/play.h"
#include "platform/bytes.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Positions, distances and camera heights below are written as multiples or fractions of this
// unit, so 3 * YARD / 8 is 0.375 yards.
constexpr int32_t YARD = RPC_YARD;

// Gives each test a heap, a replay buffer holding a short synthetic recording, and a viewer paused
// (mode 1) at position 0. The controls read and change globals, so the two that the tests
// overwrite outside the replay state, the frame ticks and the game kind, are saved first and put
// back in TearDown.
class ReplayViewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The heap has to exist before REPLAY_init takes its buffer from it; TearDown undoes the
        // two in the opposite order.
        support::heap_start();
        ticks = VIEW_frameticks;
        kind = GAME_state.kind;
        REPLAY_init();
        // A fatal check, because the header and frames are written straight through this pointer
        // below. The saved globals are already set by now, so TearDown still restores the right
        // values.
        ASSERT_NE(REPLAY_buffer(), nullptr);
        // 20 recorded frames of 2 ticks: the newest lies 19 steps of 512 on.
        const uint16_t players[REPLAY_PLAYERS] = {};
        // The recording starts at tick 1000. A frame lasts 2 ticks and spans 512 position units,
        // so one tick is 256 units, and playing for 2 ticks from position 0 gives tick 1002.
        RPB_writeheader(REPLAY_buffer(), 1000, 0, 0, 0, 0, players);
        ReplayRecorder rec{};
        ReplaySample s{};
        // Zero is a real actor index, so a sample left zeroed would put cursors under actor 0. The
        // carrier needs its own "none" value for the same reason: 0 there means side 0, slot 0.
        for (uint8_t& c : s.cursors)
            c = REPLAY_NOACTOR;
        s.carrier = REPLAY_NOCARRIER;
        for (int32_t f = 0; f < 20; ++f)
            RPB_writeframe(REPLAY_buffer(), rec, s, 2);
        REPLAY_g.mode = 1;
        REPLAY_g.position = 0;
        REPLAY_cam = {};
        REPLAY_cam.target = RPC_BALL;
        REPLAY_cam.distance = 8 * YARD;
        REPLAY_cam.pitch = 1280;
    }
    void TearDown() override
    {
        REPLAY_free();
        VIEW_frameticks = ticks;
        GAME_state.kind = kind;
        support::heap_stop(true);
    }
    // One viewer frame with the buttons held now and in the frame before.
    void step(uint32_t held, uint32_t before, uint16_t frameticks = 2)
    {
        VIEW_frameticks = frameticks;
        // Derives the edges from the two button states: newly pressed is held now but not before,
        // released is the reverse. step(0, CTRL_BUTTON4) therefore reports nothing held, nothing
        // pressed and button 4 released.
        REPLAY_viewercontrols(held, held & ~before, before & ~held);
    }
    // Position of the newest frame: 20 frames have 19 gaps between them, so 19 * 512 = 9728.
    static constexpr int32_t END = 19 * 512;
    uint16_t ticks = 0;
    int16_t kind = 0;
};

TEST_F(ReplayViewer, PlayReachesTheNewestFrameAndPauses)
{
    // Button 2 is down for this one frame only; the loop below passes no buttons, so playback has
    // to carry on by itself. The count of 40 bounds the loop should the viewer never pause, while
    // 19 steps of 512 cover the recording.
    step(CTRL_BUTTON2, 0);
    EXPECT_EQ(REPLAY_isviewing(), 2u);
    EXPECT_EQ(REPLAY_viewertick(), 1002);
    for (int32_t i = 0; i < 40 && REPLAY_isviewing() == 2; ++i)
        step(0, 0);
    EXPECT_EQ(REPLAY_isviewing(), 1u);
    EXPECT_EQ(REPLAY_g.position, END);
    EXPECT_EQ(REPLAY_g.seek.current, 19);
}

TEST_F(ReplayViewer, RewindAndFastForwardMoveThreeTicksATickAndStopAtTheEnds)
{
    REPLAY_g.position = 2048;
    step(CTRL_BUTTON3, 0, 3);
    EXPECT_EQ(REPLAY_isviewing(), 3u);
    // Three times the normal 256 units a tick is 768, so 3 ticks move 2304 units, from 2048 to
    // 4352.
    EXPECT_EQ(REPLAY_g.position, 2048 + 3 * 768);
    // Twenty more steps of 2304 would run far past the end at 9728, so the position has to be
    // clamped there. The rewind loop below overshoots 0 in the same way.
    for (int32_t i = 0; i < 20; ++i)
        step(CTRL_BUTTON3, CTRL_BUTTON3, 3);
    EXPECT_EQ(REPLAY_g.position, END);
    step(CTRL_BUTTON1, 0, 1);
    EXPECT_EQ(REPLAY_isviewing(), 4u);
    EXPECT_EQ(REPLAY_g.position, END - 768);
    for (int32_t i = 0; i < 20; ++i)
        step(CTRL_BUTTON1, CTRL_BUTTON1, 6);
    EXPECT_EQ(REPLAY_g.position, 0);
    EXPECT_EQ(REPLAY_g.seek.current, 0);
}

TEST_F(ReplayViewer, SlowMotionMovesAQuarterTickWhateverTheFrameTime)
{
    step(CTRL_BUTTON4, 0);
    EXPECT_EQ(REPLAY_isviewing(), 5u);
    // A quarter of a tick is 256 / 4 = 64 units, although this frame lasted 2 ticks.
    EXPECT_EQ(REPLAY_g.position, 64);
    // Frames of 1 and 9 ticks add the same 64 units each: 64 + 64 + 64 = 192.
    step(CTRL_BUTTON4, CTRL_BUTTON4, 1);
    step(CTRL_BUTTON4, CTRL_BUTTON4, 9);
    EXPECT_EQ(REPLAY_g.position, 192);
}

TEST_F(ReplayViewer, ReleasingAButtonLeavesItPaused)
{
    const struct {
        uint32_t button;
        uint32_t mode;
    } cases[] = {{CTRL_BUTTON1, 4}, {CTRL_BUTTON3, 3}, {CTRL_BUTTON4, 5}};
    for (const auto& c : cases) {
        REPLAY_g.mode = 1;
        // Two frames in, far enough from the end that the two play steps in each round cannot
        // reach it and pause the viewer by themselves.
        REPLAY_g.position = 1024;
        step(c.button, 0);
        EXPECT_EQ(REPLAY_isviewing(), c.mode) << c.button;
        step(0, c.button);
        EXPECT_EQ(REPLAY_isviewing(), 1u) << c.button;
        step(CTRL_BUTTON2, 0);
        EXPECT_EQ(REPLAY_isviewing(), 2u) << "play is not a held mode";
        step(0, CTRL_BUTTON2);
        EXPECT_EQ(REPLAY_isviewing(), 2u);
    }
}

TEST_F(ReplayViewer, TheCursorCapturesTheBallOrTheScannedPlayer)
{
    ReplayCamera& c = REPLAY_cam;
    // Parks every actor far from the points tested, so that only those placed below can be
    // captured. Actors are numbered 11 * team + slot, which makes 11 + 5 slot 5 of team 1.
    for (int32_t a = 0; a < REPLAY_ACTORS; ++a)
        c.actorx[a] = c.actory[a] = 40 * YARD;
    c.ballx = 2 * YARD;
    c.bally = 0;
    c.actorx[3] = c.actorx[11 + 1] = c.actorx[11 + 5] = -10 * YARD;
    c.actorx[7] = c.actorx[11 + 2] = 10 * YARD;
    c.actory[3] = c.actory[11 + 1] = c.actory[11 + 5] = c.actory[7] = c.actory[11 + 2] = 0;
    // The two ball rows show the shape of the reach. Offsets of 0.3 and 0.2 yards are about 0.36
    // yards in a straight line, less than the 0.375 that still captures in the row above, yet they
    // miss.
    const struct {
        const char* what;
        int32_t x, y, want;
    } cases[] = {
        {"ball, 0.375 yards off", 2 * YARD + 3 * YARD / 8, 0, RPC_BALL},
        {"ball, 0.3 and 0.2 yards off: the measure is not round", 2 * YARD + 3 * YARD / 10, YARD / 5, -1},
        {"team 1's slot 1 is replaced by slot 5", -10 * YARD, 0, 11 + 5},
        {"team 1's slot 2 is passed over for team 0's slot 7", 10 * YARD, 0, 7},
        {"nobody", 0, 20 * YARD, -1},
    };
    // Slot 3 of team 0 stands where team 1's slots 1 and 5 do and ends the
    // scan before slot 5; move him away for the replaced case.
    for (const auto& k : cases) {
        c.actorx[3] = k.want == 11 + 5 ? 30 * YARD : -10 * YARD;
        EXPECT_EQ(RPV_capture(k.x, k.y), k.want) << k.what;
    }
    c.actorx[3] = -10 * YARD;
    EXPECT_EQ(RPV_capture(-10 * YARD, 0), 3) << "team 0's match ends the scan";

    // Target mode: the first move leaves the ball with the cursor half a
    // yard away; walking it back onto the ball captures the ball again.
    c.target = RPC_BALL;
    // Cleared so that the 20 checked at the end can only come from the capture.
    c.settle = 0;
    step(CTRL_BUTTON6 | CTRL_UP, 0);
    EXPECT_EQ(c.target, RPC_CURSOR);
    EXPECT_EQ(c.cursorvisible, 1);
    // The ball lies at y 0, so half a yard shows that the cursor set out from the ball and that up
    // increases y.
    EXPECT_EQ(c.cursory, YARD / 2);
    step(CTRL_BUTTON6 | CTRL_DOWN, CTRL_BUTTON6, 1);
    EXPECT_EQ(c.target, RPC_BALL);
    EXPECT_EQ(c.cursorvisible, 0);
    EXPECT_EQ(c.settle, 20);
}

TEST_F(ReplayViewer, TheCameraDistanceKeepsWithinItsLimits)
{
    // The limit shrinks as the point moves away from the middle, with x and y both counting: 14
    // yards out in x allows 44 yards, 25 yards out 27.5. The negative x checks that the side does
    // not matter, and practice has a tighter table of its own, starting from 40.
    const struct {
        int32_t x, y;
        bool practice;
        int32_t max;
    } cases[] = {
        {0, 0, false, 50 * YARD},
        {14 * YARD, 0, false, 44 * YARD},
        {-25 * YARD, 0, false, 27 * YARD + YARD / 2},
        {0, 40 * YARD, false, 30 * YARD},
        {25 * YARD, 60 * YARD, false, 18 * YARD},
        {0, 0, true, 40 * YARD},
        {9 * YARD, 29 * YARD, true, 26 * YARD},
        {30 * YARD, 0, true, 18 * YARD},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RPV_maxdistance(c.x, c.y, c.practice), c.max) << c.x / YARD << "," << c.y / YARD;

    // The buttons are passed as already held in the frame before, so no press is reported: zooming
    // works from the held state. Button 7 closes in from 8 yards until the lower limit of 3 stops
    // it.
    for (int32_t i = 0; i < 10; ++i)
        step(CTRL_BUTTON7, CTRL_BUTTON7);
    EXPECT_EQ(REPLAY_cam.distance, 3 * YARD);
    for (int32_t i = 0; i < 40; ++i)
        step(CTRL_BUTTON8, CTRL_BUTTON8);
    EXPECT_EQ(REPLAY_cam.distance, 50 * YARD);
    GAME_state.kind = GAMEKIND_PRACTICE;
    // The distance stands at 50 yards when the kind changes, so this checks that a single step
    // pulls in a camera already beyond the new limit, even with the button for moving away held.
    step(CTRL_BUTTON8, CTRL_BUTTON8);
    EXPECT_EQ(REPLAY_cam.distance, 40 * YARD);
}

TEST_F(ReplayViewer, TheOrbitFollowsTheStickAndKeepsItsPitch)
{
    REPLAY_cam.stickx = 16;
    REPLAY_cam.sticky = 16;
    step(0, 0, 9); // at most 6 ticks count
    // The 9 ticks are cut to 6, so a stick at 16 turns the yaw by 16 * 6 = 96 and takes the same
    // amount off the pitch: 1280 - 96 = 1184.
    EXPECT_EQ(REPLAY_cam.yaw, 96);
    EXPECT_EQ(REPLAY_cam.pitch, 1184);
    // Ten steps of 96 would take the pitch from 1184 down to 224, so it stops at the lower limit
    // of 1024. The opposite stick then adds up to 1920, more than the 1024 units left to the upper
    // limit of 2048.
    for (int32_t i = 0; i < 10; ++i)
        step(0, 0, 6);
    EXPECT_EQ(REPLAY_cam.pitch, 1024);
    REPLAY_cam.sticky = -16;
    for (int32_t i = 0; i < 20; ++i)
        step(0, 0, 6);
    EXPECT_EQ(REPLAY_cam.pitch, 2048);
}

TEST(ReplayCamera, TheOrbitModeAimsAtTheFollowedObjectOnlyWithSphericalSmoothing)
{
    DisplayObject node{};
    node.x = 7 * YARD;
    node.y = -12 * YARD;
    const struct {
        uint8_t flags2;
        bool follows, aims;
    } cases[] = {{CAMF2_SPHERE, true, true}, {0, true, false}, {CAMF2_SPHERE, false, false}};
    for (const auto& c : cases) {
        CameraRecord camera{};
        camera.flags2 = c.flags2;
        camera.followed = c.follows ? &node : nullptr;
        // A value the update would not produce itself, so that a reset to 0 can be told from a
        // camera left alone.
        camera.orbitoffset = 99;
        REPLAY_cameraupdate(&camera);
        EXPECT_EQ(camera.targetx, c.aims ? 7 * YARD : 0);
        EXPECT_EQ(camera.targety, c.aims ? -12 * YARD : 0);
        EXPECT_EQ(camera.targetz, c.aims ? YARD * 3 / 2 : 0);
        EXPECT_EQ(camera.turnsteprate[1], c.aims ? 4 : 0);
        EXPECT_EQ(camera.turnpullrate[2], c.aims ? 3 : 0);
        EXPECT_EQ(camera.orbitoffset, c.aims ? 0 : 99);
    }
}

TEST(ReplayScene, TheKeptSceneComesBackOnceAndOnlyTheFirstKeepCounts)
{
    DisplayObject ball{};
    DisplayObject* const live = ONF_play.ball;
    // The scene code reaches the ball through this global, so it points at the local object for
    // the test and must be put back before that object goes out of scope.
    ONF_play.ball = &ball;
    ball.x = 3 << 16;
    ball.flags = OBJ_VISIBLE;
    REPLAY_savescene();
    ball.x = 9 << 16;
    REPLAY_savescene(); // already kept: ignored
    ball.flags = 0;
    REPLAY_restorescene();
    EXPECT_EQ(ball.x, 3 << 16);
    EXPECT_EQ(ball.flags, OBJ_VISIBLE);
    ball.x = 5 << 16;
    REPLAY_restorescene(); // nothing kept any more
    EXPECT_EQ(ball.x, 5 << 16);
    ONF_play.ball = live;
}

} // namespace

namespace {

// Adds the random seed and the main camera to what the viewer fixture saves, since choosing a
// highlight camera draws random numbers and writes CAM_main. The base is set up first and torn
// down last.
class ReplayHighlight : public ReplayViewer {
protected:
    void SetUp() override
    {
        ReplayViewer::SetUp();
        seed = RAND_getseed();
        camera = CAM_main;
        // A camera of no earlier game: it follows nothing.
        CAM_main = {};
    }
    void TearDown() override
    {
        RAND_setseed(seed);
        CAM_main = camera;
        ReplayViewer::TearDown();
    }
    // The draw an orbit takes: the direction (bit 5), base (bit 8) and
    // exponent (bit 0) bits of one random number.
    static uint32_t nextdraw()
    {
        // Peeks at the next number: the seed is put back after the draw, so the code under test
        // then draws the same value and its choices can be predicted from the bits.
        const uint32_t kept = RAND_getseed();
        const uint32_t r = RAND_next();
        RAND_setseed(kept);
        return r;
    }
    uint32_t seed = 0;
    CameraRecord camera{};
};

TEST_F(ReplayHighlight, TheCameraIsChosenByTheReason)
{
    // The player table holds two bytes for each field position. The other entries are 0 from
    // SetUp, so roster number 31 can only be found at index 11 + 4, the target expected below.
    BYTES_putle16(REPLAY_buffer() + RPB_PLAYERS + 2 * (11 + 4), 31); // team 1, field slot 4: roster 31
    for (const bool mirrored : {false, true}) {
        BYTES_putle16(REPLAY_buffer() + RPB_MIRRORED, mirrored ? 1 : 0);
        const uint32_t before = RAND_getseed();
        Highlight end = RPH_choosecamera(1, 47, 31);
        EXPECT_EQ(end.shot, Shot::END);
        EXPECT_EQ(CAM_main.mode, 12);
        EXPECT_EQ(CAM_main.placement[1], (mirrored ? -74 : 74) * YARD);
        EXPECT_EQ(RAND_getseed(), before) << "the end camera draws nothing";

        // Has to be taken right before the call it predicts, because a choice that draws moves the
        // seed on; the ball cases peek again for each call.
        const uint32_t r = nextdraw();
        Highlight player = RPH_choosecamera(1, 1, 31);
        EXPECT_EQ(player.shot, Shot::FIRSTPLAYER);
        EXPECT_EQ(player.target, 11 + 4);
        EXPECT_EQ(CAM_main.mode, 11);
        EXPECT_EQ(player.direction, (r & 0x20) != 0 ? -1 : 1);
        EXPECT_EQ(player.baseyaw, (r & 0x100) == 0 ? 2048 : 0);
        EXPECT_EQ(player.exponent, (r & 1) != 0 ? 15 : 14);

        // For these shots the base yaw comes from the mirrored flag instead of the draw. The
        // second one adds 2 to the drawn exponent, giving 16 or 17 in place of 14 or 15.
        const struct {
            int32_t reason;
            Shot shot;
            int32_t slower;
        } balls[] = {{35, Shot::BALLBASE, 0}, {52, Shot::SLOWBALLBASE, 2}};
        for (const auto& c : balls) {
            const uint32_t rb = nextdraw();
            const Highlight ball = RPH_choosecamera(0, c.reason, 0);
            EXPECT_EQ(ball.shot, c.shot);
            EXPECT_EQ(ball.target, RPC_BALL);
            EXPECT_EQ(ball.baseyaw, mirrored ? 0 : 2048) << c.reason;
            EXPECT_EQ(ball.exponent, ((rb & 1) != 0 ? 15 : 14) + c.slower);
        }
    }
}

TEST_F(ReplayHighlight, TheOrbitSwingsWithTheTargetAndTurnsAfterAnInterception)
{
    ReplaySample s{};
    for (uint8_t& c : s.cursors)
        c = REPLAY_NOACTOR;
    // The offence (side 0 in the header) carries, then side 1 does.
    s.carrier = 0 | 2 << 2;
    // RPH_stepcamera takes the carrier's side from this decoded frame, so the test decodes
    // straight into it before each step instead of moving the viewer.
    uint8_t* next = REPLAY_g.decoded[1];
    Highlight h{Shot::BALL, RPC_BALL, -1, 2048, 14, 0};
    REPLAY_cam.ballx = 10 * YARD;
    ReplayRecorder rec{};
    std::vector<uint8_t> b(REPLAY_BUFFERBYTES, 0);
    RPB_writeframe(b.data(), rec, s, 2);
    s.carrier = 1 | 2 << 2;
    RPB_writeframe(b.data(), rec, s, 2);
    RPB_decode(b.data(), 0, next);
    RPH_stepcamera(h);
    // The ball is 10 yards out and the direction is -1, so the yaw is 2048 - 10 * 64 = 1408. The
    // mask keeps yaws within a turn of 4096 units.
    EXPECT_EQ(REPLAY_cam.yawbase, (2048 - 640) & 0xFFF) << "64 a yard for exponent 14";
    EXPECT_EQ(REPLAY_cam.distance, 8 * YARD);
    EXPECT_EQ(h.baseyaw, 2048);
    RPB_decode(b.data(), 1, next);
    RPH_stepcamera(h);
    EXPECT_EQ(h.baseyaw, 0) << "another team carries: the camera turns";
    EXPECT_EQ(h.lastteam, 1);
    // The first player camera does not turn.
    Highlight first{Shot::FIRSTPLAYER, 3, 1, 0, 14, 0};
    RPH_stepcamera(first);
    EXPECT_EQ(first.baseyaw, 0);
}

// The orbit camera the highlight and the viewer aim stands at their distance
// from what it follows, above the field, looking down at it.  The distance
// once went to the spherical smoothing's own target word, which kept
// another; and the camera stood below the field, showing only the sky.
TEST_F(ReplayHighlight, TheOrbitCameraStandsItsDistanceAboveTheField)
{
    DisplayObject ball{};
    ball.x = 3 * YARD;
    ball.y = -10 * YARD;
    CAM_cutmode(&CAM_main, 0, 11, 2048);
    // Without this flag REPLAY_cameraupdate would not aim at the followed ball.
    CAM_main.flags2 |= CAMF2_SPHERE;
    CAM_main.orbitstate = 2; // another mode's state
    CAM_settarget(&CAM_main, &ball);
    REPLAY_cam = {};
    REPLAY_cam.distance = 8 * YARD;
    REPLAY_cam.pitch = 1280;
    REPLAY_cam.yawbase = 2048;
    // Each tick hands over the wanted orbit, then sets the target from the ball, then moves the
    // camera towards both. The smoothing closes in gradually, so the position is measured only
    // after many ticks.
    for (int32_t tick = 0; tick < 300; ++tick) {
        RPV_aimcamera();
        REPLAY_cameraupdate(&CAM_main);
        CAM_smooth(&CAM_main);
    }
    EXPECT_EQ(CAM_main.distance, 8 * YARD);
    // The height is measured from the aim point 1.5 yards above the ball's ground position. With a
    // total of 8 yards and more than 7 of them along y, the height can be at most about 3.9 yards,
    // so the checks below pin the camera down closely.
    const int64_t dx = CAM_main.x - ball.x, dy = CAM_main.y - ball.y, dz = CAM_main.z - 3 * YARD / 2;
    EXPECT_NEAR(std::sqrt(double(dx * dx + dy * dy + dz * dz)), 8.0 * YARD, YARD / 16.0);
    EXPECT_GT(dz, 2 * YARD) << "above the point it looks down at";
    EXPECT_GT(dy, 7 * YARD) << "on the side its yaw gives";
}

// Who ends a highlight: with a human on each side only the highlighted
// side's controllers, with pause; otherwise any controller's buttons 1-4 or
// pause; in the attract demo any button, which ends the demo.
TEST(HighlightSkip, OnlyTheHighlightedSidesPauseEndsItWhenBothSidesAreHuman)
{
    const GameState kept = GAME_state;
    // Keyboard slot 0 plays for side 0, pad slot 2 for side 1.
    std::memset(GAME_state.activecontrollers, 0xFF, sizeof GAME_state.activecontrollers);
    // The list holds controller slots, while the side table is indexed by slot and not by place in
    // the list: the second entry is slot 2, so its side goes into controllerside[2].
    GAME_state.activecontrollers[0] = 0;
    GAME_state.activecontrollers[1] = 2;
    GAME_state.controllerside[0] = 0;
    GAME_state.controllerside[2] = 1;
    struct Case {
        const char* what;
        uint32_t slot, buttons;
        int32_t highlighted;
        bool bothhuman;
        int16_t kind;
        bool skips;
        bool gameover;
    };
    const Case cases[] = {
        {"both human: the highlighted side's pause", 2, CTRL_PAUSE, 1, true, 1, true, false},
        {"both human: the other side's pause", 0, CTRL_PAUSE, 1, true, 1, false, false},
        {"both human: the highlighted side's button 1", 2, CTRL_BUTTON1, 1, true, 1, false, false},
        {"both human: a controller not in the game", 5, CTRL_PAUSE, 1, true, 1, false, false},
        {"one human: the other side's button 3", 0, CTRL_BUTTON3, 1, false, 1, true, false},
        {"one human: any controller's pause", 5, CTRL_PAUSE, 0, false, 1, true, false},
        {"one human: button 5 does not", 0, CTRL_BUTTON5, 0, false, 1, false, false},
        {"the attract demo: any button ends it", 3, CTRL_BUTTON7, 0, false, GAMEKIND_DEMO, true, true},
    };
    for (const Case& c : cases) {
        uint32_t pressed[CTRL_SLOTS] = {};
        pressed[c.slot] = c.buttons;
        GAME_state.kind = c.kind;
        // Set again for each case, because ending the demo changes the period to 7, which is how
        // the game-over column is checked.
        GAME_state.period = 2;
        EXPECT_EQ(RPH_skips(pressed, c.highlighted, c.bothhuman), c.skips) << c.what;
        EXPECT_EQ(GAME_state.period == 7, c.gameover) << c.what;
    }
    GAME_state = kept;
    // The highlighted side: the event's, the other one for statistic 8.
    EXPECT_EQ(RPH_highlightedside(0, 1), 0);
    EXPECT_EQ(RPH_highlightedside(1, 47), 1);
    EXPECT_EQ(RPH_highlightedside(0, 8), 1);
    EXPECT_EQ(RPH_highlightedside(1, 8), 0);
}

} // namespace
