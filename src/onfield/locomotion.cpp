// Player locomotion: top speed, acceleration and drag, turning, the turn,
// side-step and backpedal requests, impulses and nearest-player searches.
#include "onfield/move.h"

#include "game/state.h"
#include "game/team.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/carry.h"
#include "onfield/figure.h"
#include "onfield/play.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "plays/records.h"

#include <cstdlib>

namespace {

// Turns a wanted heading into velocity, facing and animation requests. ACT_move and ACT_moveface
// derive a push and a top speed from the player's ratings, and ACT_accelerate applies them to the
// body tick by tick. Both then compare the facing with the resulting motion, so the velocity must
// be updated first. They clear ACTF_TURNING on entry and raise it again when a turn, side-step or
// backpedal is requested. ACT_push and ACT_jump change the velocity directly, and the last two
// functions search for the nearest player. Angles run 4096 to the full turn.
constexpr int32_t YARD = 0x100000;
// The same bit as PLAY_CROSSEDLINE; the kind of play decides which meaning applies.
constexpr uint32_t PLAY_BALLKICKED = PLAY_CROSSEDLINE;

bool offence(const ActorRecord* actor)
{
    return (actor->flags & ACTF_OFFENCE) != 0;
}

bool flag(uint32_t bit)
{
    return (GAME_play.flags & bit) != 0;
}

bool arcade()
{
    return GAME_state.style == 1;
}

bool hasreceivers()
{
    int16_t side = GAME_play.offence;
    if (side < 0 || side > 1) return false;
    for (uint32_t place = 0; place < 5; ++place)
        if ((PLAY_receiver(GAME_teams[side].currentplay, place) & 0xF0) != 0) return true;
    return false;
}

int32_t acceleration(int32_t rating)
{
    // With traction 0x10000 the footing is 5957. Rating 128 then gives 5957 * (448 * 128) / 65536
    // = 5212, or 6329 in the arcade style.
    int32_t footing = static_cast<int32_t>((int64_t{PHYS_traction} * 5957) >> 16);
    return static_cast<int32_t>((int64_t{footing} * ((rating + (arcade() ? 416 : 320)) << 7)) >> 16);
}

void backwardcheck(ActorRecord* actor, int32_t heading)
{
    // True for headings 1025 to 3071, the half circle around 2048; exactly sideways does not reset
    // the progress.
    if (actor == ONF_play.carrier && ((heading + 1024) & 0xFFF) > 2048) CARRY_resetprogress();
}

void carrierfatigue(ActorRecord* actor)
{
    if (actor != ONF_play.carrier || ONF_play.target != nullptr) return;
    // b is the odds against tiring: each tick the carrier loses one speed point with a chance of 1
    // in b, so a larger b tires him more slowly. Being over 5 yards beyond the first player in the
    // receiver order doubles it. The loss stops at -140.
    int32_t b = flag(PLAY_BALLKICKED) && GAME_play.down >= -1 && GAME_play.down <= 4 ? 20 : 10;
    if (flag(PLAY_BALLLIVE) && GAME_play.offence >= 0 && GAME_play.offence <= 1) {
        uint8_t slot = ONF_play.analysis.receiverorder[GAME_play.offence][0];
        const ActorRecord* first = slot < 11 ? ACT_lookup(GAME_play.offence, slot) : nullptr;
        if (first != nullptr && actor->figure->y - first->figure->y > 5 * YARD) b *= 2;
    }
    for (int32_t t = 0; t < VIEW_frameticks; ++t)
        if (RAND_range(static_cast<uint32_t>(b)) == 0 && actor->speed > -140) --actor->speed;
}

bool computer(const ActorRecord* actor)
{
    return !ACT_human(actor);
}

} // namespace

int32_t ACT_topspeed(int32_t v)
{
    // One speed point is worth 128 units: speed 0 gives 113909, or 119029 in the arcade style.
    return (v + (arcade() ? 80 : 40)) * 128 + 108789;
}

int32_t ACT_move(ActorRecord* actor, int32_t a, int32_t extra)
{
    DisplayObject* figure = actor->figure;
    actor->desiredheading = static_cast<int16_t>(a);
    actor->flags &= ~ACTF_TURNING;
    backwardcheck(actor, a);
    carrierfatigue(actor);

    int32_t v = actor->speed;
    // While the pass is in the air its target runs at the catch speed along his current facing;
    // the requested heading survives only in desiredheading.
    if (actor == ONF_play.target && ONF_play.ballstate == BALL_PASSED) {
        v = BALL_state.catchspeed;
        a = ACT_getfacing(actor);
    }
    if (!offence(actor)) {
        // A blocked defender gets no push here. His wish is kept in deferredheading and his
        // velocity is left alone.
        if (actor->blockersonhim != 0) {
            actor->deferredheading = static_cast<int16_t>(a);
            return 0;
        }
        v += 20;
    }
    // Retreating behind the line on a live pass or kick play, within 9 yards of the field's middle
    // and about 50 degrees of straight back, is done facing the other way. Only the passer with
    // the ball and linemen running opcode 16 do so.
    if (offence(actor) && flag(PLAY_BALLLIVE) && (flag(PLAY_PASSPLAY) || flag(PLAY_KICKPLAY)) &&
        figure->y < GAME_play.line && std::abs(figure->x) <= 9 * YARD && a >= 1479 && a <= 2616 &&
        !flag(PLAY_BALLKICKED)) {
        int32_t reverse = (a + 2047) & 0xFFF;
        if (actor->role == ROLE_QB && actor == ONF_play.carrier) {
            ACT_setfacing(actor, reverse);
            ACT_requestanim(actor, 37);
            ACT_animcontext.params[0] = static_cast<int16_t>(actor->hand == 0 ? 2 : 1);
            // Speed 100 becomes -300, which lowers the top speed from 126709 to 75509.
            v = v / 2 - 350;
            actor->flags |= ACTF_TURNING;
        } else if (actor->role >= ROLE_TE && actor->role <= ROLE_RT && actor->queue[0].opcode == 16) {
            ACT_setfacing(actor, reverse);
            ACT_requestanim(actor, ANIMKEY_FIRSTSTEP);
            ACT_animcontext.params[0] = static_cast<int16_t>(hasreceivers() ? 1 : 0);
            // A milder cut than the passer's: speed 100 becomes -43, for a top speed of 108405.
            v = (v - 275) / 4;
            actor->flags |= ACTF_TURNING;
        }
    }
    // Counting stops at 65520, so the 16-bit counter does not wrap as long as a frame has fewer
    // than 17 ticks.
    if (actor->runticks < 65520) actor->runticks = static_cast<uint16_t>(actor->runticks + VIEW_frameticks);

    int32_t top = ACT_topspeed(v);
    bool easy = computer(actor) && (!offence(actor) || actor == ONF_play.carrier);
    // Computer defenders and a computer carrier have their agility pulled toward 256: 100 counts
    // as 178.
    int32_t accel = acceleration(easy ? 128 + actor->agility / 2 : actor->agility);
    FieldVector push = {};
    // extra strengthens only the push; the drag passed below stays at the plain acceleration.
    PHYS_anglevector(a, &push, extra + accel);
    ACT_accelerate(actor, push, accel, top);

    if ((actor->flags & ACTF_TURNING) != 0) return 0;
    int32_t motion = PHYS_vectorangle({BODY_vx(figure), BODY_vy(figure)});
    // The facing aims an eighth of the way from the actual motion to the wanted heading: motion 0
    // and heading 800 give 100.
    int32_t h = ANGLE_wrap(motion + ANGLE_fold(a, motion) / 8);
    int32_t facing = ACT_getfacing(actor);
    int32_t error = ANGLE_fold(h, facing);
    if (std::abs(error) < 512) {
        facing = h;
    } else {
        // A larger error is turned off at a limited rate, with at most 6 ticks counted. Agility
        // 100 over 2 ticks allows 2 * (25 + 113) / 2 = 138 units.
        int32_t ticks = VIEW_frameticks < 6 ? VIEW_frameticks : 6;
        int32_t most = ticks * (actor->agility / 4 + 113) / 2;
        int32_t toward = ANGLE_fold(a, facing);
        if (toward > most) toward = most;
        if (toward < -most) toward = -most;
        facing = ANGLE_wrap(facing + toward);
    }
    ACT_setfacing(actor, facing);
    int32_t difference = ANGLE_fold(facing, motion);
    // Facing at least 135 degrees away from the motion calls for the turn animation.
    if (std::abs(difference) >= 1536) {
        ACT_requestanim(actor, 2);
        actor->flags |= ACTF_TURNING;
    }
    return difference;
}

int32_t ACT_moveface(ActorRecord* actor, int32_t a, int32_t f, int32_t factor)
{
    DisplayObject* figure = actor->figure;
    actor->desiredheading = static_cast<int16_t>(a);
    actor->flags &= ~ACTF_TURNING;
    backwardcheck(actor, a);
    int32_t v = actor->speed;
    if (offence(actor)) {
        // An engaged blocker is refused like a blocked defender, but his heading is not deferred.
        if (actor->engaged != 0) return 0;
    } else {
        if (actor->blockersonhim != 0) {
            actor->deferredheading = static_cast<int16_t>(a);
            return 0;
        }
        v += 20;
    }
    // Equal headings mean that he should face the way he is really moving.
    if (f == a) f = PHYS_vectorangle({BODY_vx(figure), BODY_vy(figure)});
    int32_t facing = ACT_getfacing(actor);
    int32_t g = std::abs(ANGLE_fold(facing, f));
    int32_t p = 0x10000;
    if (g > 68) {
        int32_t step = (actor->agility / 16 + 68) * VIEW_frameticks;
        if (step > 682) step = 682;
        int32_t toward = ANGLE_fold(f, facing);
        if (toward > step) toward = step;
        if (toward < -step) toward = -step;
        facing = ANGLE_wrap(facing + toward);
        ACT_setfacing(actor, facing);
        // p is a 16.16 speed factor that shrinks with the facing error before the turn: for g =
        // 1024 the quotient is 128, so p loses 8192 and becomes 0.875.
        p -= static_cast<int32_t>(int64_t{g} * 65536 / 0x7FF00) * 64;
    }
    bool easy = computer(actor) && !offence(actor);
    int32_t accel = acceleration(easy ? 128 + actor->agility / 2 : actor->agility);
    int32_t top = FX_mul(ACT_topspeed(v), factor, 16);
    if (facing != ANGLE_wrap(a)) top = FX_mul(top, p, 16);
    FieldVector push = {};
    PHYS_anglevector(a, &push, accel);
    ACT_accelerate(actor, push, accel, top);

    int32_t motion = PHYS_vectorangle({BODY_vx(figure), BODY_vy(figure)});
    // The angle picks the gait and the result: within 45 degrees of the motion is a plain run (1),
    // the two side sectors are side-steps (1 or -1), and the rear sector is a backpedal (0).
    int32_t angle = ANGLE_wrap(facing - motion);
    if (angle <= 511) return 1;
    if (angle <= 1535) {
        ACT_requestanim(actor, 51);
        ACT_animcontext.params[0] = 0;
        actor->flags |= ACTF_TURNING;
        return 1;
    }
    if (angle < 2560) {
        ACT_requestanim(actor, 2);
        ACT_animcontext.params[0] = -1;
        actor->flags |= ACTF_TURNING;
        return 0;
    }
    if (angle < 3584) {
        ACT_requestanim(actor, 51);
        ACT_animcontext.params[0] = 1;
        actor->flags |= ACTF_TURNING;
        return -1;
    }
    return 1;
}

void ACT_accelerate(ActorRecord* actor, FieldVector push, int32_t drag, int32_t top)
{
    DisplayObject* figure = actor->figure;
    // The drag worked out below takes the place of the body's own friction.
    BODY_clear(figure, BODY_FRICTION);
    int64_t limit = int64_t{top} * top;
    for (int32_t t = 0; t < VIEW_frameticks; ++t) {
        int32_t vx = BODY_vx(figure), vy = BODY_vy(figure);
        int32_t speed = PHYS_vectorlength({vx, vy});
        // r is speed over top in 16.16. For top 113909 the divisor is 444, so speed 56832 gives
        // 128 << 8 = 0x8000, one half.
        int32_t r = 0;
        if (top > 255)
            r = static_cast<int32_t>(static_cast<uint32_t>(speed / (top >> 8)) << 8);
        else if (top > 0)
            r = static_cast<int32_t>((int64_t{speed} << 16) / top);
        if (r > 0x20000 || top <= 0) r = 0x20000;
        // The loss grows with the square of r: a quarter of the drag at half speed and about all
        // of it at top speed, where it cancels an equal push.
        int32_t loss = FX_mul(FX_mul(r, r, 16), drag, 16);
        if (speed > 0) {
            vx -= static_cast<int32_t>(int64_t{vx} * loss / speed);
            vy -= static_cast<int32_t>(int64_t{vy} * loss / speed);
        }
        int64_t sx = int64_t{vx} + push.x, sy = int64_t{vy} + push.y;
        // A push that would end above top is dropped for that tick and only the drag acts, so
        // excess speed from an impulse fades gradually. The squares need 64 bits.
        if (sx * sx + sy * sy <= limit) {
            vx = static_cast<int32_t>(sx);
            vy = static_cast<int32_t>(sy);
        }
        BODY_vx(figure) = vx;
        BODY_vy(figure) = vy;
    }
}

void ACT_push(ActorRecord* actor, int32_t heading, int32_t speed)
{
    DisplayObject* figure = actor->figure;
    int32_t length = speed + 5957;
    // A player who is almost at rest gets an extra kick to set off.
    if (std::abs(BODY_vx(figure)) + std::abs(BODY_vy(figure)) < 0x3000) length += 6144;
    FieldVector add = {};
    PHYS_anglevector(heading, &add, length);
    BODY_vx(figure) += add.x;
    BODY_vy(figure) += add.y;
    // He faces the combined velocity, which can differ from the heading of the push.
    ACT_setfacing(actor, PHYS_vectorangle({BODY_vx(figure), BODY_vy(figure)}));
}

void ACT_jump(ActorRecord* actor, int32_t lift)
{
    DisplayObject* figure = actor->figure;
    BODY_vz(figure) += lift + 0x20000;
    // The height is raised in the same call, so he is off his old height before the next body
    // update.
    figure->z += BODY_vz(figure);
}

ActorRecord* ACT_nearestinarc(FieldVector centre, int32_t team, int32_t first, int32_t end, int32_t c, int32_t d)
{
    ActorRecord* best = nullptr;
    int64_t bestdistance = 0;
    for (int32_t slot = first; slot < end; ++slot) {
        ActorRecord* actor = ACT_lookup(team, slot);
        if (actor == nullptr || actor->reachbottom == 0) continue;
        int32_t dx = actor->figure->x - centre.x, dy = actor->figure->y - centre.y;
        int32_t heading = PHYS_vectorangle({dx, dy});
        // Accepts headings from c - d up to but not including c + d, across the wrap: with c = 0
        // and d = 512, heading 3700 gives 116, which is below 1024.
        if (((heading + d - c) & 0xFFF) >= 2 * d) continue;
        // Shifting by 4 turns 12.20 into 16.16, so the square of a field-sized distance still fits
        // 32 bits. It is only compared, so no root is taken.
        int64_t distance = int64_t{FX_mul(dy >> 4, dy >> 4, 16)} + FX_mul(dx >> 4, dx >> 4, 16);
        if (best == nullptr || distance < bestdistance) {
            best = actor;
            bestdistance = distance;
        }
    }
    return best;
}

void ACT_sendreturner(int32_t team)
{
    // For such a punt nobody is sent and the stored returner stays as it was.
    if (ONF_play.ballstate == BALL_PUNTED && ONF_play.landing.y < -40 * YARD) return;
    ActorRecord* best = nullptr;
    int32_t bestdistance = 0;
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* actor = ACT_lookup(team, slot);
        if (actor == nullptr) continue;
        int32_t distance = PHYS_octdistance((actor->figure->x - ONF_play.landing.x) >> 16,
                                            (actor->figure->y - ONF_play.landing.y) >> 16);
        if (best == nullptr || distance < bestdistance) {
            best = actor;
            bestdistance = distance;
        }
    }
    if (best == nullptr) return;
    AssignmentEntry entry = {8, {0, 0, 0}};
    // A player in the middle of a sequence keeps his front entry and gets the new one behind it;
    // otherwise his assignment is replaced.
    if ((best->flags & ACTF_SEQUENCE) != 0)
        ASGN_insertsecond(best, &entry);
    else
        ASGN_replace(best, &entry);
    ONF_play.returner = best;
}
