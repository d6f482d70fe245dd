// Ball launches from a player's hands: the long snap, the hand-off stance
// and the pitch, the forward and backward pass, and the option decision of a
// runner on a scripted run.
#include "onfield/launch.h"

#include "game/penalty.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/coll.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "onfield/steer.h"
#include "onfield/usercontrol.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "sound/crowd.h"
#include "sound/fx.h"

// Turns a snap, pitch or pass into motion of the ball, and makes the two choices that lead up to
// an exchange: the pitcher's stance and the runner's option. Snap and pitch share flyto, which
// solves for the velocity that meets a moving receiver after a given number of ticks. A pass
// instead builds an offset from the ball step by step, from lead through range limit, spread,
// field limits and hit error, and gives it to BALL_aim; each step works on the result of the one
// before, so their order matters. Results are left in ONF_play, BALL_state and LAUNCH_last.
LaunchPass LAUNCH_last = {};

namespace {

// Positions are 12.20 yards, so >> 20 gives whole yards, >> 18 quarter yards and >> 16 sixteenths.
constexpr int32_t YARD = 0x100000;
constexpr int32_t SIXTEENTH = 0x10000;
constexpr int32_t SPIRAL = 204;
constexpr uint8_t OP_GOFORBALL = 12, OP_KEEP = 9, OP_HANDOFF = 11;

int32_t rnd(int32_t n)
{
    return static_cast<int32_t>(RAND_range(static_cast<uint32_t>(n)));
}

bool practice()
{
    return GAME_state.kind == GAMEKIND_PRACTICE;
}

void logevent(uint8_t code, ActorRecord* actor, const DisplayObject* ball)
{
    // Cleared first so that no field of an earlier event is logged with this one.
    PLOG_staging = {};
    PLOG_staging.code = code;
    PLOG_staging.team = GAME_teams[actor->team & 1].info[0];
    PLOG_staging.actor = actor;
    PLOG_staging.x = static_cast<int16_t>(ball->x >> 16);
    PLOG_staging.y = static_cast<int16_t>(ball->y >> 16);
    PLOG_add();
}

// A flight of f ticks to where the receiver will be: the landing spot, the
// horizontal velocity to reach it and the vertical one to come down there.
void flyto(DisplayObject* b, ActorRecord* receiver, int32_t f, int32_t lift)
{
    DisplayObject* r = receiver->figure;
    FieldVector aim = {r->x + BODY_vx(r) * f, r->y + BODY_vy(r) * f};
    ONF_play.landingset = true;
    ONF_play.landing = {aim.x, aim.y, f};
    ONF_play.target = nullptr;
    // f must be above zero. The callers see to it: the shortest snap flight is 6 ticks, the
    // shortest pitch 1.
    BODY_vx(b) = (aim.x - b->x) / f;
    BODY_vy(b) = (aim.y - b->y) / f;
    // Half of gravity times f makes up for the fall over f ticks, so the ball arrives near its
    // starting height, raised by about lift * f.
    BODY_vz(b) = f * BODY_gravity(b) / 2 + lift;
    BALL_state.flightleft = f;
    BALL_state.ticksfree = 0;
    BALL_setspiral(SPIRAL, 0);
    ONF_play.target = receiver;
    BALL_state.catchspeed = receiver->speed;
}

// The pass's lead: where the receiver will be when a ball thrown with speed
// factor t arrives, by his speed and his run against the line of the throw.
FieldVector lead(const ActorRecord* receiver, FieldVector d, int32_t length, int32_t t)
{
    DisplayObject* r = receiver->figure;
    FieldVector velocity = {BODY_vx(r), BODY_vy(r)};
    int32_t v = PHYS_vectorlength(velocity);
    int32_t a = PHYS_vectorangle(velocity);
    int32_t g = 55 * (t + 35) / 63;
    // A larger t lowers 53 - t and raises g, so a faster throw leads the receiver less. With t =
    // 15, g is 43 and i is 38/43 of half his speed. A standing receiver gives 0, and the aim is
    // his own place.
    int64_t i = int64_t{53 - t} * (v / 2) / g;
    int64_t j = i * 85197 >> 16; // 1.3 (16.16)
    int64_t reach = int64_t{length} * j >> 16;
    int32_t phi = ANGLE_fold(PHYS_vectorangle(d) + 2048, a);
    if (phi < 0) phi = -phi;
    // phi is measured from the throw's line turned half round (2048 of 4096). A receiver coming
    // straight back has phi 0 and gets a quarter of the reach; one running straight away has 2048
    // and gets 0.875 of it.
    int64_t k = int64_t{phi * 5 / 4 + 1024} << 4; // 16.16
    FieldVector out;
    PHYS_anglevector(a, &out, static_cast<int32_t>(reach * k >> 16));
    return {r->x + out.x, r->y + out.y};
}

} // namespace

int32_t LAUNCH_spread(const ActorRecord* passer, int32_t dist)
{
    // Whole yards beyond the passer's touch: throw power 160 reaches 5 yards, so a 25-yard pass
    // has e = 20.
    int32_t e = (dist >> 20) - passer->throwpower / 32;
    if (e <= 0) return 0;
    BALL_state.difficulty += e / 2;
    // With e = 20 and accuracy 200 this is 40 + 20 * 26 / 8 = 105. A quarterback then keeps 72
    // percent, 75, and a computer offence at skill 1 gets 56.
    int32_t z = 2 * e + e * ((255 - 3 * passer->throwaccuracy / 4) / 4) / 8;
    if ((passer->ownposition & 0x3F) != ROLE_QB) {
        z = 92 * z / 100;
        BALL_state.difficulty += 40;
    } else {
        z = 72 * z / 100;
    }
    if ((GAME_play.flags & PLAY_HUMANOFFENCE) == 0) {
        if (GAME_state.skill == 0)
            z = 5 * z / 6;
        else if (GAME_state.skill == 1)
            z = 3 * z / 4;
        else if (GAME_state.skill == 2)
            z = z / 2;
    }
    return z;
}

namespace {

// A landing x beyond 25.5 yards moves just inside the side line, a landing y
// beyond 60 yards just short of it.
void keepinfield(const DisplayObject* b, FieldVector* d)
{
    constexpr int32_t SIDE = 51 * YARD / 2;
    int32_t x = b->x + d->x;
    // d is relative to the ball, so its x is taken off again: from x = 10, an offset of 20 would
    // land at 30 and is cut to at most 15.5.
    if (x > SIDE) d->x = SIDE - rnd(24) * SIXTEENTH - b->x;
    if (x < -SIDE) d->x = -(SIDE - rnd(24) * SIXTEENTH) - b->x;
    if (b->y + d->y > 60 * YARD) d->y = 60 * YARD - rnd(16) * SIXTEENTH - b->y;
}

void throwaway(ActorRecord* passer, DisplayObject* b, int32_t wobble)
{
    // The nearer side line is chosen; a passer exactly at x = 0 throws to the right.
    bool left = passer->figure->x < 0;
    BODY_vx(b) = left ? -YARD / 4 : YARD / 4;
    BODY_vy(b) = 174763; // 0.1667 yard a tick
    BODY_vz(b) = 3 * YARD / 16;
    ONF_play.target = nullptr;
    ONF_play.landingset = true;
    // 30 yards from the middle lies beyond the 25.5-yard limit that keepinfield uses, so this spot
    // is out of bounds.
    ONF_play.landing = {left ? -30 * YARD : 30 * YARD, passer->figure->y + 20 * YARD, 0};
    BALL_setspiral(SPIRAL, wobble);
    PEN_throwawaycheck(passer);
}

void spike(ActorRecord* passer, DisplayObject* b, int32_t wobble)
{
    BODY_vx(b) = 0;
    BODY_vy(b) = YARD / 16;
    BODY_vz(b) = -104858; // 0.1 yard a tick down
    ONF_play.target = nullptr;
    ONF_play.landingset = true;
    ONF_play.landing = {passer->figure->x, passer->figure->y + 2 * YARD, 0};
    BALL_setspiral(SPIRAL, wobble);
}

} // namespace

void LAUNCH_snap(ActorRecord* receiver)
{
    // A new play: no catch of an earlier one is left to run out. (A wait
    // left running, say by a downed punt, counted on through the next plays
    // and downed the ball under a passer or punter standing in his own end
    // zone, a touchback where the ball was his side's.)
    BALL_state.postcatch = -1;
    DisplayObject* b = ONF_play.ball;
    if (b == nullptr || receiver == nullptr) return;
    // Moved back before the distance is measured, so the 2-yard test and the flight both start
    // from the new place.
    b->y -= YARD;
    int32_t d = PHYS_vectorlength({receiver->figure->x - b->x, receiver->figure->y - b->y});
    if (d < 2 * YARD) {
        BALL_give(receiver);
        logevent(PLOG_SNAPLAUNCHED, receiver, b);
        return;
    }
    // Five ticks for every six quarter yards: 7 yards is 28 quarters and takes 23 ticks.
    int32_t f = (d >> 18) * 5 / 6;
    BALL_loose(BALL_SNAPPED);
    b->z = 5 * YARD / 16;
    // The lift is 1/30 yard a tick; over 23 ticks the ball arrives about 0.77 yard above where it
    // started.
    flyto(b, receiver, f, 34952);
}

int32_t LAUNCH_pitchstance(ActorRecord* pitcher, PitchRecord* record)
{
    int32_t b = PHYS_vectorangle(record->target);
    // With the target at 1000 and the pitcher facing 3000, the difference wraps to 2096, so side
    // is 1 and he turns to 2536.
    int32_t side = ANGLE_wrap(b - ACT_getfacing(pitcher)) > 2046 ? 1 : 0;
    int32_t facing = side == 1 ? b + 1536 : b - 1536;
    int32_t key = LAUNCH_ANIMPITCH;
    if (PHYS_vectorlength(record->target) <= 5 * YARD / 2) {
        // The hand-off plays on the other side, but the facing above was worked out from the side
        // before this swap. Keep that order.
        side ^= 1;
        key = LAUNCH_ANIMHANDOFF;
    }
    if (record->block != nullptr) {
        record->block->params[0] = static_cast<int16_t>(side);
        record->block->params[1] = static_cast<int16_t>(record->sideflag == 1 ? 1 : 0);
    }
    ACT_setfacing(pitcher, ANGLE_wrap(facing));
    return key;
}

void LAUNCH_pitch(ActorRecord* pitcher, ActorRecord* receiver)
{
    DisplayObject* b = ONF_play.ball;
    if (b == nullptr || receiver == nullptr) return;
    (void)pitcher;
    COLL_resort(b);
    int32_t d = PHYS_vectorlength({receiver->figure->x - b->x, receiver->figure->y - b->y});
    int32_t c = d >> 18;
    // Below a quarter yard c would be 0 and flyto would divide by it; 2 becomes a flight of 3
    // ticks. Otherwise a quarter yard takes 1.5 ticks, so 4 yards take 24.
    if (d < YARD / 4) c = 2;
    c += c / 2;
    BALL_loose(BALL_PITCHED);
    if (!practice()) logevent(PLOG_HANDOFFLAUNCHED, receiver, b);
    flyto(b, receiver, c, 0);
}

void LAUNCH_pass(ActorRecord* passer, ActorRecord* receiver, PassAim aim)
{
    DisplayObject* b = ONF_play.ball;
    if (b == nullptr || passer == nullptr) return;
    // The code past the two early returns uses the receiver without a check, so a pass without one
    // becomes a throw-away.
    if (aim == PASSAIM_RECEIVER && receiver == nullptr) aim = PASSAIM_THROWAWAY;
    LAUNCH_last.controller = passer->controller;
    BALL_loose(BALL_PASSED);
    if (b->z < 0x1B3333) b->z = 0x1B3333; // 1.7 yards
    // LAUNCH_spread adds to this value, so it must start from 0 for each pass.
    BALL_state.difficulty = 0;
    int32_t wobble = 3 * passer->impact + rnd(255 - passer->throwaccuracy);
    // Throw-away and spike leave here; of LAUNCH_last they set just the controller.
    if (aim == PASSAIM_THROWAWAY) return throwaway(passer, b, wobble);
    if (aim == PASSAIM_SPIKE) return spike(passer, b, wobble);

    const AssignmentEntry go = {OP_GOFORBALL, {0, 0, 0}};
    ASGN_replace(receiver, &go);
    receiver->impact = 0;
    LAUNCH_last.passer = passer;
    LAUNCH_last.passerw0 = static_cast<uint8_t>(passer->scratch[0]);
    LAUNCH_last.longpass = 0;
    LAUNCH_last.lateralreceiver = nullptr;

    int32_t w0 = passer->scratch[0] - 20;
    // A W0 of 20 or less gives the lowest factor, 15; 33 gives 47. Beyond 15 yards each further 4
    // yards add 1.
    int32_t t = (w0 > 0 ? w0 : 0) * 32 / 13 + 15;
    FieldVector d = {receiver->figure->x - b->x, receiver->figure->y - b->y};
    int32_t length = PHYS_vectorlength(d);
    if (length > 15 * YARD) t += (length - 15 * YARD) >> 22;
    FieldVector aimat = lead(receiver, d, length, t);
    d = {aimat.x - b->x, aimat.y - b->y};
    ONF_play.target = receiver;
    BALL_state.catchspeed = receiver->speed;
    int32_t dist = PHYS_vectorlength(d);

    if (dist >= 15 * YARD) {
        if (GAME_play.offence == 0 && !practice()) {
            SND_playfx(28, CROWD_scale(60), 16);
            LAUNCH_last.longpass = 1;
        } else {
            SND_trackmarker(2);
        }
    }
    int32_t most = (passer->throwpower / 16 + 45) * YARD;
    if (dist > most) {
        // Both parts shrink by the same ratio, so the direction holds. Throw power 160 allows 55
        // yards. The product needs 64 bits.
        d.x = static_cast<int32_t>(int64_t{d.x} * most / dist);
        d.y = static_cast<int32_t>(int64_t{d.y} * most / dist);
        wobble += 68;
        dist = most;
    }
    if (int32_t z = LAUNCH_spread(passer, dist); z > 0) {
        // Taking the draw from half of z centres the error around the aim, with separate draws for
        // y and x.
        d.y += (z / 2 - rnd(z)) * SIXTEENTH;
        d.x += (z / 2 - rnd(z)) * SIXTEENTH;
    }
    keepinfield(b, &d);
    // A landing behind the ball makes the pass a lateral. This is settled after the spread but
    // before the hit error and the user's lead, so neither changes the ruling.
    if (d.y < 0) {
        GAME_play.flags |= PLAY_LATERAL;
        LAUNCH_last.lateralreceiver = ONF_play.target;
    }
    int32_t h = passer->impact;
    // The error runs from -h to about 2h sixteenths, so it is not centred; a passer with no impact
    // adds none from h itself.
    d.x += (rnd(3 * h) - h) * SIXTEENTH;
    d.y += (rnd(3 * h) - h) * SIXTEENTH;
    USER_passlead(passer, &d);
    BALL_aim(d, t);
    LAUNCH_last.wobble = wobble;
    int32_t roll = 102 + passer->throwpower;
    BALL_setspiral(passer->hand == 0 ? -roll : roll, wobble);
}

int32_t LAUNCH_lanecheck(ActorRecord* runner)
{
    if (runner->slot == 0) return 0;
    int32_t& countdown = runner->scratch[5];
    countdown -= VIEW_frameticks;
    if (countdown >= 0) return 0;
    // Reloaded before the tests below, so they too run once per wait. Awareness 95 waits 10 ticks,
    // 255 none.
    countdown = (255 - runner->awareness) >> 4;
    if ((GAME_play.flags & PLAY_HUMANOFFENCE) != 0) return 0;
    // A hand-off already waiting in the queue stands, and no new choice is made.
    for (uint32_t i = 1; i < ASGN_QUEUE; ++i)
        if (runner->queue[i].opcode == OP_HANDOFF) return 0;
    const AssignmentEntry& own = runner->queue[0];
    // Built as a copy before ASGN_replace, since own refers to the very entry being replaced. A
    // third argument of 0 means there is no hand-off to make, so he keeps the ball.
    AssignmentEntry next = own.args[2] != 0 ? AssignmentEntry{OP_HANDOFF, {own.args[2], 0, 0}}
                                            : AssignmentEntry{OP_KEEP, {0, own.args[1], own.args[2]}};
    STEER_crowdmap(runner);
    int32_t o = ACT_facingoctant(runner);
    const int16_t* sums = STEER_crowdsums;
    // He stays on his run while the octant ahead is at least -4 and both neighbours at least -5; a
    // single lower sum changes his entry. The mask wraps the circle, so octant 0 has neighbours 1
    // and 7.
    if (sums[o] >= -4 && sums[(o + 1) & 7] >= -5 && sums[(o + 7) & 7] >= -5) return 0;
    ASGN_replace(runner, &next);
    return 1;
}
