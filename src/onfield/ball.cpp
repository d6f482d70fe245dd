// The ball: creation, holding and letting go, aiming, spin, bounce and roll,
// pops and deflections, and its frame step.
#include "onfield/ball.h"

#include "frontend/usersettings.h"
#include "game/present.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/object.h"
#include "graphics/sprite.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/camera.h"
#include "onfield/carry.h"
#include "onfield/coll.h"
#include "onfield/figure.h"
#include "onfield/markers.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "onfield/user.h"
#include "onfield/usercontrol.h"
#include "platform/build.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "scene/anim.h"
#include "scene/figure.h"
#include "scene/fixmath.h"
#include "scene/hooks.h"
#include "scene/model.h"
#include "scene/uniform.h"
#include "sound/fx.h"

#include <cmath>
#include <cstdlib>

// Carries the ball through being held, let go, thrown or loose, with its spin and flight data in
// BALL_state and the carrier and ball state in ONF_play. BALL_give, BALL_release and BALL_loose
// change who has it; the aiming, popping and spin functions set the velocity and turning of a free
// ball. BALL_frame then moves it in short steps, bounces it on the ground, turns it and, while
// play is live, calls the rule function of its state. BALL_create must run first, since it resets
// the whole module, and several functions use the ball without checking that it exists.
BallModule BALL_state = {};

namespace {

constexpr int32_t YARD = 0x100000;
// The shadow: the shared sprite set's shadow row, flattened to 43/256 by
// 58/256 (as figure scale deltas), nearly black.
constexpr uint16_t SHADOW_SPRITE = 258;
// The sprite archive's entry of the shared set (selector 1), which the ball
// stores when nobody has.
constexpr int32_t SHARED_SPRITESET = 1;
constexpr int32_t SHADOW_WIDTH = (43 - 256) << 8, SHADOW_HEIGHT = (58 - 256) << 8;
constexpr uint8_t SHADOW_GREY = 10;
constexpr int16_t SHADOW_VALUE = 140;
// The quarterback's opcode, which marks the passer in a script.
constexpr uint8_t OPCODE_QUARTERBACK = 19;

DisplayObject* ball()
{
    return ONF_play.ball;
}

int32_t heading(DisplayObject* b)
{
    return PHYS_vectorangle({BODY_vx(b), BODY_vy(b)});
}

void sethorizontal(DisplayObject* b, int32_t angle, int32_t speed)
{
    FieldVector v = {};
    PHYS_anglevector(angle, &v, speed);
    BODY_vx(b) = v.x;
    BODY_vy(b) = v.y;
}

// The climb angle of the velocity: vz against the octagonal horizontal speed.
int32_t climb(DisplayObject* b)
{
    return FIX_atan2(PHYS_octdistance(BODY_vx(b), BODY_vy(b)), BODY_vz(b));
}

int16_t i16(int32_t v)
{
    return static_cast<int16_t>(v);
}

void restartcarry(ActorRecord* actor)
{
    // Other animations are left to run, so a change of possession does not cut them short.
    if (actor != nullptr && (actor->currentanim == ANIMKEY_STAND || actor->currentanim == ANIMKEY_RUN))
        ACT_startanim(actor, actor->currentanim, nullptr);
}

void randomspins()
{
    BALL_state.spinmode = BALLSPIN_TUMBLE;
    for (int16_t& s : BALL_state.spin)
        s = i16(static_cast<int32_t>(RAND_range(273)) - 136);
}

void headingof(ActorRecord* actor, int32_t* angle)
{
    // The offset runs from -284 to 283, about 25 degrees to either side of his facing; without a
    // player, any direction can come up.
    if (actor != nullptr)
        *angle = ANGLE_wrap(ACT_getfacing(actor) + static_cast<int32_t>(RAND_range(568)) - 284);
    else
        *angle = static_cast<int32_t>(RAND_range(4096));
}

uint64_t isqrt(uint64_t target)
{
    auto root = static_cast<uint64_t>(std::sqrt(static_cast<double>(target)));
    // The double estimate can be off for large targets, so the two loops settle it to the exact
    // floor. The 32-bit bound on root keeps the squares from overflowing 64 bits.
    while (root > 0 && (root > 0xFFFFFFFFu || root * root > target))
        --root;
    while (root < 0xFFFFFFFFu && (root + 1) * (root + 1) <= target)
        ++root;
    return root;
}

// The 16.16 square root of a 64-bit 16.16 value.
int32_t root1616(int64_t value)
{
    if (value <= 0) return 0;
    // The extra shift keeps the result in 16.16: 4.0 is 0x40000, becomes 0x400000000, and its root
    // 0x20000 is 2.0.
    uint64_t root = isqrt(static_cast<uint64_t>(value) << 16);
    return root > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(root);
}

// The true length of the horizontal velocity.
int32_t horizontal(DisplayObject* b)
{
    // Widening before abs keeps the most negative 32-bit velocity valid.
    auto x = static_cast<uint64_t>(std::abs(int64_t{BODY_vx(b)}));
    auto y = static_cast<uint64_t>(std::abs(int64_t{BODY_vy(b)}));
    uint64_t root = isqrt(x * x + y * y);
    return root > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(root);
}

bool receiverview()
{
    return false; // user control has no receiver view of its own: the camera follows the ball
}

// The passer's opcode anywhere in his script.
bool quarterback(const ActorRecord* actor)
{
    AssignmentEntry entry = {};
    return actor->slot < 11 && ASGN_findscriptcmd(actor->team, actor->slot, OPCODE_QUARTERBACK, 0, &entry) == 0;
}

// The snap to a human passer shows the receiver icons when the pass-icons
// option is on and the pass is still to come.
void offericons(const ActorRecord* actor)
{
    const uint32_t flags = GAME_play.flags;
    if ((flags & PLAY_HUMANOFFENCE) == 0 || (flags & PLAY_PASSPLAY) == 0 || (flags & PLAY_RECEIVERICONS) != 0) return;
    if (USER_state.singletarget == 0 || USER_handsoff() != 0) return;
    if (quarterback(actor)) USER_showreceivericons();
}

void placeshadow(DisplayObject* b)
{
    DisplayObject* shadow = BALL_state.shadow;
    if (shadow == nullptr) return;
    BODY_set(shadow, BODY_VISIBLE);
    // Height is not copied, so the shadow stays at its own level while the ball rises.
    shadow->x = b->x;
    shadow->y = b->y;
    FIG_setheading(shadow, (BALL_state.angles[1] + 1024) & 0xFFF);
}

} // namespace

void BALL_create(DisplayLayer* parent, const ModelCreate* record)
{
    DisplayObject* b = OBJ_create(parent, MODEL_TYPE, record);
    ONF_play.ball = b;
    // This also drops the shadow pointer, so BALL_createshadow has to be called after this
    // function.
    BALL_state = {};
    BALL_state.postcatch = -1;
    ONF_play.carrier = nullptr;
    ONF_play.ballstate = BALL_DEAD;
    if (b == nullptr) return;
    BODY_setword(b, BALL_WORD);
    b->x = b->y = b->z = 0;
    BODY_vx(b) = BODY_vy(b) = BODY_vz(b) = 0;
    BODY_mass(b) = 1;
    BODY_bonus(b) = 0;
    BODY_gravity(b) = BALL_GRAVITY;
    BODY_stopspeed(b) = BALL_STOPSPEED;
    if (b->instance != nullptr) {
        const int32_t scale = BUILD_variant.ballscale;
        MODEL_setscale(b, scale, scale, scale);
        if (BUILD_variant.ballmodel) BUILD_variant.ballmodel(b);
        MODEL_setangles(b, 0, 0, 0);
        // Placed by its object: every draw puts the model where the ball is
        // (unplaced, it would stay at the field's origin).
        MODEL_setdirty(b);
    }
    if (CollisionRecord* record = COLL_add(b)) {
        record->kind = COLL_BALL;
        COLL_setshape(b, &COLL_BALLSHAPE);
    }
    b->callback = BALL_frame;
}

void BALL_createshadow(DisplayLayer* parent, Viewport*)
{
    // Sprite 258 belongs to register 258 >> 8 = 1; the set is loaded here only if the lookup finds
    // none.
    if (SPR_setforid(SHADOW_SPRITE) == nullptr) SPR_registers[SHADOW_SPRITE >> 8] = SPR_loadset(SHARED_SPRITESET);
    FigureCreate record = {};
    record.set = SPR_setforid(SHADOW_SPRITE);
    record.selector = SHADOW_SPRITE;
    record.animation = SHADOW_VALUE;
    record.cachewidth = 32;
    record.cacheheight = 32;
    record.size = 256;
    DisplayObject* shadow = OBJ_create(parent, SPR_FLAT, &record);
    BALL_state.shadow = shadow;
    if (shadow == nullptr) return;
    FIG_setwidthscale(shadow, SHADOW_WIDTH);
    FIG_setheightscale(shadow, SHADOW_HEIGHT);
    FIG_setcolour(shadow, SHADOW_GREY, SHADOW_GREY, SHADOW_GREY);
    shadow->value = SHADOW_VALUE;
    FIG_restartanimation(shadow);
    if (DisplayObject* b = ball()) placeshadow(b);
}

void BALL_setcarrierdirect(ActorRecord* actor)
{
    // Only the pointer changes: ball state, hand holder, camera and the ball's position stay as
    // they were.
    ONF_play.carrier = actor;
}

void BALL_give(ActorRecord* actor)
{
    DisplayObject* b = ball();
    BALL_state.lasttoucher = nullptr;
    // The old state must be saved before it is overwritten below.
    BALL_state.previousstate = ONF_play.ballstate;
    BALL_state.carriedstate = ONF_play.ballstate;
    ONF_play.heldticks = 0;
    ONF_play.ballstate = BALL_DEAD;
    ONF_play.carrier = actor;
    BALL_state.handholder = nullptr;
    if (actor->reachbottom != 0) BODY_clear(actor->figure, BODY_DOWN);
    ANIM_lookatdetach(&actor->lookat, actor->figure);
    // On a kick play, or once the whistle delay runs, control is not switched to the new carrier.
    if ((GAME_play.flags & PLAY_KICKPLAY) == 0 && GAME_play.whistledelay == 0) USER_autoswitch(actor);
    if (b != nullptr) {
        b->x = actor->figure->x;
        b->y = actor->figure->y;
        BODY_vx(b) = BODY_vy(b) = BODY_vz(b) = 0;
    }
    if (!receiverview()) CAM_settarget(actor->figure);
    if (b != nullptr) COLL_resort(b);
    offericons(actor);
    restartcarry(actor);
    if (BUILD_variant.hidereleasedball && b != nullptr) OBJ_hide(b);
}

void BALL_release(ActorRecord* actor)
{
    // With no carrier but a hand holder, BALL_frame does not let the ball fly and
    // BALL_followholder keeps it in his hand, until BALL_give or BALL_loose clears him.
    BALL_state.handholder = actor;
    BALL_state.lasttoucher = nullptr;
    BALL_state.previousstate = ONF_play.ballstate;
    ONF_play.carrier = nullptr;
    ONF_play.ballstate = BALL_DEAD;
    CAM_settarget(actor->figure);
    if (ball() != nullptr) COLL_resort(ball());
    if (BUILD_variant.hidereleasedball && ball() != nullptr) OBJ_hide(ball());
}

void BALL_loose(int32_t state)
{
    DisplayObject* b = ball();
    ActorRecord* carrier = ONF_play.carrier;
    if (carrier != nullptr) {
        // The ball is put in his hand first, so both the marked spot and the coming flight start
        // from there.
        BALL_placeinhand(carrier->figure);
        if (b != nullptr) RULE_marklastspot(b->x, b->y);
        ONF_play.lastcarrier = carrier;
    }
    BALL_state.handholder = nullptr;
    ONF_play.carrier = nullptr;
    // This comes after the carrier is cleared, so a stand or run begins again with him no longer
    // holding the ball.
    restartcarry(ONF_play.lastcarrier);
    BALL_state.previousstate = ONF_play.ballstate;
    ONF_play.ballstate = static_cast<int16_t>(state);
    if (b == nullptr) return;
    BODY_set(b, BODY_VISIBLE);
    if (!receiverview()) CAM_settarget(b);
    COLL_resort(b);
}

void BALL_placeinhand(DisplayObject* figure)
{
    DisplayObject* b = ball();
    if (b == nullptr || figure == nullptr) return;
    FixVec hand = {figure->x, figure->y, figure->z};
    int16_t angles[3] = {BALL_state.angles[0], BALL_state.angles[1], BALL_state.angles[2]};
    if (figure->type == ANIM_CHARACTERTYPE && figure->instance != nullptr) {
        // Without a held-object record the query still answers the hand joint.
        FixVec joint = {};
        UNI_jointposition(figure, UNI_HELD, &joint, angles);
        // A figure without a pose answers nothing: the ball stays at his feet.
        if (joint.x != 0 || joint.y != 0 || joint.z != 0) hand = joint;
    }
    b->x = hand.x;
    b->y = hand.y;
    b->z = hand.z;
    for (int i = 0; i < 3; ++i)
        BALL_state.angles[i] = angles[i];
    if (b->instance != nullptr)
        MODEL_setangles(b, i16(angles[0] & 0xFFF), i16(angles[1] & 0xFFF), i16(angles[2] & 0xFFF));
}

void BALL_followholder()
{
    ActorRecord* holder = ONF_play.carrier != nullptr ? ONF_play.carrier : BALL_state.handholder;
    if (holder == nullptr || ball() == nullptr) return;
    BALL_placeinhand(holder->figure);
    // BALL_frame adds the spin even to a held ball, so it is zeroed here to keep the hand's
    // angles.
    BALL_state.spin[0] = BALL_state.spin[1] = BALL_state.spin[2] = 0;
    placeshadow(ball());
}

int32_t BALL_gety()
{
    return ball() != nullptr ? ball()->y : 0;
}

void BALL_aim(FieldVector offset, int32_t speed)
{
    DisplayObject* b = ball();
    if (b == nullptr) return;
    ONF_play.landingset = true;
    // The landing spot is set even for an aim too short to launch, which returns below with the
    // ball stopped.
    ONF_play.landing = {b->x + offset.x, b->y + offset.y, 0};
    // The length d in 16.16 yards (the offset is 12.20), so that e = d >> 12
    // below is the length in sixteenths of a yard, the unit of offset >> 16.
    // The squared length is a 64-bit 16.16 value: a long aim does not fit 32 bits.
    int64_t ox = offset.x >> 4, oy = offset.y >> 4;
    int32_t d = root1616(((ox * ox) >> 16) + ((oy * oy) >> 16));
    if (d < BALL_MINAIM) {
        BODY_vx(b) = BODY_vy(b) = BODY_vz(b) = 0;
        return;
    }
    int32_t e = d >> 12;
    int64_t f = 0;
    if (ONF_play.ballstate == BALL_PASSED) {
        // The added part makes the divisor longer than the offset and so slows the ball. An offset
        // of 10 yards gives e = 160, raised to 170 for a pass and to 200 for other states.
        e += e / 16;
        f = (3584 * int64_t{speed} + 2688) >> 3;
    } else {
        e += e / 4;
        f = 512 * int64_t{speed} + 768;
    }
    // A pass of 10 yards along x at speed 20 has f = 9296, and 9296 * 160 / 170 = 8749, shifted by
    // 5, is 279968, about 0.27 yards a tick.
    BODY_vx(b) = static_cast<int32_t>((f * (offset.x >> 16) / e) << 5);
    BODY_vy(b) = static_cast<int32_t>((f * (offset.y >> 16) / e) << 5);
    int32_t v = PHYS_vectorlength({BODY_vx(b), BODY_vy(b)});
    // The flight time (16.16 ticks): the 12.20 length over the speed.
    int64_t length = int64_t{d} << 4;
    // In the same example 10485760 / 1093 = 9593, and shifted by 8 and read as 16.16 that is 37
    // ticks. Below 256 the divisor v >> 8 would be 0, so the length itself is used.
    int64_t t = v < 256 ? length : (length / (v >> 8)) << 8;
    BALL_state.flightleft = static_cast<int32_t>(t >> 16);
    ONF_play.landing.t = BALL_state.flightleft;
    BALL_state.ticksfree = 0;
    // The shifts reduce to gravity times flight time over 2, the upward speed that steady gravity
    // turns back to the starting height when the time is up.
    BODY_vz(b) = static_cast<int32_t>(((int64_t{BODY_gravity(b)} * 16 * t) >> 16) >> 5);
}

void BALL_setspiral(int32_t rollspin, int32_t wobble)
{
    DisplayObject* b = ball();
    BallModule& s = BALL_state;
    s.spinmode = BALLSPIN_SPIRAL;
    s.spin[2] = i16(rollspin);
    // Pitch and yaw are taken from the velocity, so the ball must be aimed before its spiral is
    // set.
    s.basepitch = i16(2048 - climb(b));
    s.baseyaw = i16(-heading(b));
    s.angles[0] = s.basepitch;
    s.angles[1] = s.baseyaw;
    // A wobble of 40 gives a spin of 10 a tick and limits 40 to each side of the base angles;
    // BALL_frame reverses the spin at those limits.
    s.spin[0] = s.spin[1] = i16(wobble >> 2);
    s.amplitude = i16(wobble);
    s.pitchlo = i16(s.basepitch - wobble);
    s.pitchhi = i16(s.basepitch + wobble);
    s.yawlo = i16(s.baseyaw - wobble);
    s.yawhi = i16(s.baseyaw + wobble);
}

void BALL_settumble()
{
    BallModule& s = BALL_state;
    s.spinmode = BALLSPIN_TUMBLE;
    s.spin[2] = 81;
    s.spin[0] = 163;
    s.spin[1] = 0;
    s.angles[0] = 0;
    s.angles[1] = i16(-heading(ball()));
    s.pitchlo = s.pitchhi = s.yawlo = s.yawhi = s.amplitude = 0;
}

void BALL_randomtumble()
{
    randomspins();
}

void BALL_spiralstep()
{
    DisplayObject* b = ball();
    BallModule& s = BALL_state;
    int16_t pitch = i16(1536 - climb(b) / 2);
    int16_t yaw = i16(-heading(b));
    // The angle moves by as much as its base, so the wobble survives a turn in flight: with the
    // base going from 1500 to 1490, an angle of 1510 becomes 1500, still 10 above.
    s.angles[0] = i16(s.angles[0] + pitch - s.basepitch);
    s.angles[1] = i16(s.angles[1] + yaw - s.baseyaw);
    s.basepitch = pitch;
    s.baseyaw = yaw;
    s.pitchlo = i16(pitch - s.amplitude);
    s.pitchhi = i16(pitch + s.amplitude);
    s.yawlo = i16(yaw - s.amplitude);
    s.yawhi = i16(yaw + s.amplitude);
}

void BALL_setroll(int32_t speed)
{
    DisplayObject* b = ball();
    BallModule& s = BALL_state;
    s.spinmode = BALLSPIN_ROLL;
    s.angles[0] = i16(s.angles[0] - s.basepitch - climb(b) / 2 + 1536);
    s.baseyaw = i16(1024 - heading(b));
    // A faster roll swings wider: speed 0x8000 gives limits of 256 to each side, a swing of 32 a
    // tick and a roll spin of -32.
    int32_t m = speed >> 7;
    s.amplitude = i16(m);
    s.pitchlo = i16(s.basepitch + 1024 - m);
    s.pitchhi = i16(s.basepitch + 1024 + m);
    s.yawlo = i16(s.baseyaw + 1024 - m);
    s.yawhi = i16(s.baseyaw + 1024 + m);
    s.spin[0] = s.spin[1] = i16(m >> 3);
    s.spin[2] = i16(-(speed >> 10));
}

void BALL_bounce()
{
    DisplayObject* b = ball();
    BallModule& st = BALL_state;
    int32_t s = horizontal(b);
    BODY_vz(b) = -BODY_vz(b) / 4;
    int32_t vz = BODY_vz(b) < 0 ? -BODY_vz(b) : BODY_vz(b);
    // With 1000 of horizontal speed and 16384 left upward, 1000 + 1024 is under 2048 and the ball
    // comes to rest, keeping its present angles as the base.
    if (s + vz / 16 < 2048) {
        BODY_vx(b) = BODY_vy(b) = BODY_vz(b) = 0;
        st.spin[0] = st.spin[1] = st.spin[2] = 0;
        st.basepitch = st.angles[0];
        st.baseyaw = st.angles[1];
        st.spinmode = 0;
        return;
    }
    // A slow spiral or tumble changes to a roll before the switch, so this same bounce is already
    // handled as a roll.
    if (s + vz / 2 < 0x30000 && st.spinmode != BALLSPIN_ROLL) BALL_setroll(s);
    int32_t angle = heading(b);
    switch (st.spinmode) {
    case BALLSPIN_SPIRAL:
        // The first bounce ends a spiral: it costs a quarter of the horizontal speed, and the next
        // bounce is treated as a tumble.
        st.spinmode = BALLSPIN_TUMBLE;
        BODY_vx(b) -= BODY_vx(b) / 4;
        BODY_vy(b) -= BODY_vy(b) / 4;
        break;
    case BALLSPIN_TUMBLE: {
        int32_t roll = st.spin[2] - st.spin[2] / 4;
        st.spin[2] = i16(roll);
        st.spin[0] = i16(-roll / 2);
        int32_t r = static_cast<int32_t>(RAND_range(227));
        int32_t u = 0x4000 + static_cast<int32_t>(RAND_range(0x4000));
        // The pitch at impact decides how speed is shared, and a fast ball lowers it. At 0 the
        // ball keeps its horizontal speed and its rebound is halved; at 1024, a quarter turn, the
        // horizontal speed is lost and about a quarter of it goes upward.
        int32_t p = (st.angles[0] & 0x7FF) - (s >> 10);
        if (p < 0) p = 0;
        int32_t c = FIX_cos(p), n = FIX_sin(p);
        st.spin[0] = i16(FX_mul(c, u, 10) >> 16);
        BODY_vz(b) = BODY_vz(b) / 2 + FX_mul(s / 2, n / 2, 16);
        int64_t product = (int64_t{s} * c) >> 16;
        int32_t speed = product > 0x7FFFFFFF || product < -0x7FFFFFFF ? s / 2 : static_cast<int32_t>(product);
        // The new heading is off by at most 113 units, about 10 degrees, to either side.
        sethorizontal(b, ANGLE_wrap(angle + r - 113), speed);
        break;
    }
    case BALLSPIN_ROLL: {
        int32_t r = static_cast<int32_t>(RAND_range(512));
        // The slight downward speed brings a rolling ball back to the ground and into this case
        // again, where its heading strays by up to 256 units, about 22 degrees, each time.
        BODY_vz(b) = -(s >> 10);
        int32_t m = s >> 7;
        st.amplitude = i16(m);
        st.angles[1] = i16(st.angles[1] + r + angle - st.baseyaw - 256);
        st.baseyaw = i16(1280 - angle - r);
        st.spin[0] = st.spin[1] = i16(m >> 3);
        sethorizontal(b, ANGLE_wrap(angle + r - 256), s);
        break;
    }
    default:
        break;
    }
}

void BALL_pop(ActorRecord* actor)
{
    DisplayObject* b = ball();
    randomspins();
    // The ball goes up at 32 to 55 units of 512, unlike a fumble, which mostly goes down.
    BODY_vz(b) = (static_cast<int32_t>(RAND_range(24)) + 32) << 9;
    int32_t angle = 0;
    headingof(actor, &angle);
    sethorizontal(b, angle, (static_cast<int32_t>(RAND_range(16)) + 8) << 12);
    // The aimed landing spot no longer holds once the ball has been knocked off its path.
    ONF_play.landingset = false;
}

void BALL_popfumble(ActorRecord* actor)
{
    DisplayObject* b = ball();
    bool arcade = GAME_state.style == 1;
    randomspins();
    // The factor runs from -48 to -1, so the ball is driven down; in arcade style it runs from -32
    // to 15, so some fumbles pop up.
    BODY_vz(b) = (static_cast<int32_t>(RAND_range(48)) + (arcade ? 16 : 0) - 48) << 9;
    int32_t angle = 0;
    headingof(actor, &angle);
    sethorizontal(b, angle, (static_cast<int32_t>(RAND_range(arcade ? 12 : 5)) + 16) << 12);
    ONF_play.landingset = false;
}

void BALL_deflect(ActorRecord* actor)
{
    DisplayObject* b = ball();
    BALL_state.lasttoucher = actor;
    randomspins();
    int32_t angle = heading(b);
    int32_t s = horizontal(b);
    if (RAND_range(2) == 0) {
        // Half of the deflections turn the ball by 2048 to 4095 units, anywhere on one side, and
        // leave its vertical speed alone.
        angle = ANGLE_wrap(angle + static_cast<int32_t>(RAND_range(2048)) + 2048);
    } else {
        // The factor lies between about 0.94 and just below 0, so a rising ball can end up falling
        // slightly; the next test then turns it upward at a third.
        BODY_vz(b) = FX_mul(BODY_vz(b), 61440 - static_cast<int32_t>(RAND_next() / 4 & 0xFFFF), 16);
        angle = ANGLE_wrap(angle + static_cast<int32_t>(RAND_range(255)) - 127);
        if (BODY_vz(b) < 0) {
            BODY_vz(b) = -BODY_vz(b) / 3;
        } else if (RAND_range(100) < 30) {
            BODY_vz(b) *= 2;
            s /= 2;
        }
        // A ball less than a yard above the player's base, or one in five of the others, is
        // knocked back and down at a sixteenth of its speed.
        if ((actor != nullptr && b->z < actor->figure->z + YARD) || RAND_range(100) < 20) {
            s /= 16;
            angle = ANGLE_wrap(angle + 2048);
            if (BODY_vz(b) > 0) BODY_vz(b) = -BODY_vz(b);
        }
    }
    // Both branches end here, keeping between a quarter and a half of the speed: 65536 becomes
    // 16385 to 32768.
    int32_t factor = 0x8000 - static_cast<int32_t>(RAND_range(0x4000));
    sethorizontal(b, angle, FX_mul(s, factor, 16));
}

void BALL_fumble()
{
    ONF_play.ballstate = BALL_LOOSE;
    ONF_play.target = nullptr;
    ACT_converge();
    // PLOG_add takes no arguments, so the staging record has to be complete before the call.
    PLOG_staging.code = PLOG_FUMBLE;
    PLOG_staging.team = GAME_teams[GAME_play.offence].info[0];
    PLOG_staging.actor = nullptr;
    PLOG_staging.x = static_cast<int16_t>(ball()->x >> 16);
    PLOG_staging.y = static_cast<int16_t>(ball()->y >> 16);
    PLOG_add();
    SND_trackmarker(GAME_play.offence == 1 ? 6 : 13);
    CAM_setcue(2);
    MSG_showbanner(1, 240);
}

void BALL_alertnearby()
{
    DisplayObject* b = ball();
    AssignmentEntry pursue = {18, {0, 0, 0}};
    for (int32_t slot = 1; slot <= 5; ++slot) {
        ActorRecord* actor = ACT_lookup(GAME_play.offence, slot);
        if (actor == nullptr) continue;
        if (PHYS_octdistance(actor->figure->x - b->x, actor->figure->y - b->y) > 5 * YARD) continue;
        // A player in a sequence keeps his front entry and pursues after it; the others are
        // switched through ASGN_replace.
        if ((actor->flags & ACTF_SEQUENCE) != 0)
            ASGN_insertsecond(actor, &pursue);
        else
            ASGN_replace(actor, &pursue);
    }
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* actor = ACT_lookup(GAME_play.defence, slot);
        if (actor == nullptr) continue;
        if (PHYS_octdistance(actor->figure->x - b->x, actor->figure->y - b->y) > 5 * YARD) continue;
        // The defenders must also notice the ball: at awareness 200 a draw of 0 to 55 out of 310
        // fails, about 18 percent, while at 255 only a 0 does.
        if (static_cast<int32_t>(RAND_range(310)) <= 255 - actor->awareness) continue;
        if ((actor->flags & ACTF_SEQUENCE) != 0)
            ASGN_insertsecond(actor, &pursue);
        else
            ASGN_replace(actor, &pursue);
    }
}

void BALL_setvisible(int32_t show)
{
    if (ball() == nullptr) return;
    if (show != 0)
        BODY_set(ball(), BODY_VISIBLE);
    else
        BODY_clear(ball(), BODY_VISIBLE);
}

void BALL_frame(DisplayObject* b)
{
    BallModule& s = BALL_state;
    int32_t ticks = VIEW_frameticks;
    if (ONF_play.carrier == nullptr && s.handholder == nullptr) {
        s.flightleft = s.flightleft > ticks ? s.flightleft - ticks : 0;
        s.ticksfree += ticks;
        if (ONF_play.ballstate >= BALL_KICKOFF && ONF_play.ballstate <= 7) PHYS_wind(b, ticks);
        s.beforex = b->x;
        s.beforey = b->y;
        s.beforez = b->z;
        BODY_set(b, BODY_COLLIDES);
        bool landed = false;
        // Short steps with a collision test after each keep a fast ball from skipping past a
        // player: 5 ticks run as 2, 2 and 1. The loop ends early if a test gives someone the ball.
        for (int32_t left = ticks; left > 0 && ONF_play.carrier == nullptr;) {
            int32_t step = left < 2 ? left : 2;
            left -= step;
            // A ball that merely has vertical speed also sets this, so the height test after the
            // loop is what decides on a bounce.
            if (PHYS_integrate(b, step) != 0 || BODY_vz(b) != 0) landed = true;
            COLL_test(b);
        }
        BODY_clear(b, BODY_COLLIDES);
        // The carrier is checked again because the ball may have been caught during the steps
        // above.
        if (landed && ONF_play.carrier == nullptr && b->z < 0) {
            b->z = 0;
            GAME_play.flags &= ~PLAY_FAIRCATCH;
            BALL_bounce();
        }
    }
    for (int32_t t = 0; t < ticks; ++t) {
        for (int i = 0; i < 3; ++i)
            s.angles[i] = i16(s.angles[i] + s.spin[i]);
        // The limits travel with the flight path, so they are updated before the angles are tested
        // against them.
        if ((s.spinmode & BALLSPIN_SPIRAL) != 0) BALL_spiralstep();
        if ((s.spinmode & (BALLSPIN_SPIRAL | BALLSPIN_ROLL)) != 0) {
            // A pitch of 140 against an upper limit of 135 is set to 135 and its spin of 10
            // becomes -10, which makes the nose swing to and fro.
            if (s.angles[0] < s.pitchlo || s.angles[0] > s.pitchhi) {
                s.angles[0] = s.angles[0] < s.pitchlo ? s.pitchlo : s.pitchhi;
                s.spin[0] = i16(-s.spin[0]);
            }
            if (s.angles[1] < s.yawlo || s.angles[1] > s.yawhi) {
                s.angles[1] = s.angles[1] < s.yawlo ? s.yawlo : s.yawhi;
                s.spin[1] = i16(-s.spin[1]);
            }
        }
    }
    if (b->instance != nullptr)
        MODEL_setangles(b, i16(s.angles[0] & 0xFFF), i16(s.angles[1] & 0xFFF), i16(s.angles[2] & 0xFFF));
    placeshadow(b);
    // The rule functions come last so that they judge the ball where this frame has left it.
    if ((GAME_play.flags & PLAY_BALLLIVE) == 0) return;
    switch (ONF_play.ballstate) {
    case 0:
        BALL_rulecarried();
        break;
    case 2:
    case 9:
        BALL_rulepitch();
        break;
    case 3:
        BALL_rulepass();
        break;
    case 4:
    case 6:
    case 8:
        BALL_rulekick();
        break;
    case 5:
        BALL_rulepunt();
        break;
    case 7:
        BALL_ruleuprights();
        break;
    default:
        break;
    }
}

namespace {

// The scene set-up makes the game ball.
[[maybe_unused]] const bool scenehookset = [] {
    // The lambda runs during static initialisation, so linking this unit is enough to install the
    // hook.
    SCENE_hooks.createball = BALL_create;
    return true;
}();

} // namespace
