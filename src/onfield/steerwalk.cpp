// Steering toward spots and helpers: the escort heading of a lead blocker, the
// offset walk to a pre-snap spot, the double-team helper, the nearest
// defender queries, and the catch, high step and fair-catch pushes of the
// input checks.
#include "game/present.h"
#include "game/state.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/defence.h"
#include "onfield/move.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "platform/rand.h"

namespace {

// Works out where helpers and lone walkers should go, and turns a player's catch, high step or
// fair-catch input into animations and queue entries. The escort and nearest-defender queries
// answer through the actor's scratch words, and word 4 means a speed in the first and a slot in
// the second. STEER_escortheading also relies on the y order that STEER_sortdefence builds, so
// that must have run before it. The pushes put their entry in front of the queue, so what the
// player was doing stays behind it.
constexpr int32_t YARD = 0x100000;
constexpr uint8_t OP_ANIM = 4, OP_SLIDE = 23, OP_CATCH = 40, OP_HIGHSTEP = 41;
constexpr int32_t ANIM_CATCH = 4, ANIM_FAIRCATCH = 13;

// Catch height kinds and styles of opcode 40.
constexpr int16_t CATCH_MIDDLE = 0, CATCH_LOW = 1, CATCH_LEAP = 2, CATCH_HIGH = 3;
constexpr int16_t CATCH_DIVING = 0, CATCH_STANDING = 1, CATCH_RUNNING = 2;
// Faster than this (12.20 yards a tick, about a third of a player's top
// speed) the catch is made on the run.
constexpr int32_t CATCH_RUNSPEED = 51111;

// The direction code of the catch animation for each octant of the catcher
// as seen from the ball, counted from his facing: the ball's own octant from
// him is four further round, and the catch animations number the ball's
// octant o from the facing as 7 - o (as the falling catch dive does).
constexpr int16_t CATCH_DIRECTIONS[8] = {3, 2, 1, 0, 7, 6, 5, 4};

int32_t& W(ActorRecord* actor, int i)
{
    return actor->scratch[i];
}

int32_t absolute(int32_t v)
{
    return v < 0 ? -v : v;
}

// A nonzero reachbottom is taken as the sign that he is on his feet.
bool upright(const ActorRecord* actor)
{
    return actor->reachbottom != 0;
}

// The y the field's attention is on: the carrier's, else the landing spot's, else the ball's.
int32_t focusy()
{
    if (ONF_play.carrier != nullptr) return ONF_play.carrier->figure->y;
    if (ONF_play.landingset) return ONF_play.landing.y;
    return ONF_play.ball != nullptr ? ONF_play.ball->y : GAME_play.line;
}

// The start value is a squared distance in yards, so 256 searches within 16 yards and 100 within
// 10. Scratch word 4 is written only when somebody is found; otherwise it keeps its old value.
void nearest(ActorRecord* actor, int32_t start, bool nearline)
{
    int32_t ahead = focusy() - actor->figure->y;
    if (ahead < -20 * YARD || ahead > 16 * YARD) return;
    int32_t best = start;
    int32_t other = actor->team ^ 1;
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* o = ACT_lookup(other, slot);
        if (o == nullptr || !upright(o) || (o->flags & ACTF_LAUNCH) != 0) continue;
        // Until the line has been crossed, opponents 2 yards or more beyond it are left out.
        if (nearline && (GAME_play.flags & PLAY_CROSSEDLINE) == 0 && o->figure->y >= GAME_play.line + 2 * YARD)
            continue;
        // Whole yards keep the squares small. On equal distances the lower slot wins.
        int32_t dx = (o->figure->x - actor->figure->x) >> 20, dy = (o->figure->y - actor->figure->y) >> 20;
        int32_t d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            W(actor, 4) = slot;
        }
    }
}

} // namespace

void STEER_escortheading(ActorRecord* actor)
{
    ActorRecord* carrier = ONF_play.carrier;
    DisplayObject* me = actor->figure;
    if (carrier == nullptr) {
        // Without a carrier both words say nothing to do, unless a punt with a known landing spot
        // gives a heading.
        W(actor, 4) = W(actor, 5) = -1;
        // A punt in flight (state 5) with its landing spot known.
        if (ONF_play.ballstate == BALL_PUNTED && ONF_play.landingset) {
            int32_t y = ONF_play.landing.y + ((GAME_play.flags & PLAY_TURNOVER) != 0 ? 4 * YARD : 0);
            W(actor, 5) = PHYS_vectorangle({ONF_play.landing.x - me->x, y - me->y});
        }
        return;
    }
    DisplayObject* c = carrier->figure;
    // Aims 3 yards to the side of the carrier he is already on, so he does not cross in front of
    // him, and stays within 23 yards of the middle.
    int32_t x = c->x < me->x ? c->x + 3 * YARD : c->x - 3 * YARD;
    x = x > 23 * YARD ? 23 * YARD : x < -23 * YARD ? -23 * YARD : x;
    // Fifth in the order by largest y. If even he is behind the carrier, at most four defenders
    // are ahead, and the escort aims 2 yards behind the carrier; otherwise 5 yards ahead, or 8
    // when the carrier faces within 45 degrees of upfield.
    ActorRecord* fifth = ACT_lookup(GAME_play.defence, STEER_defenceorder[ORDER_BYY][4]);
    int32_t y;
    if (fifth != nullptr && fifth->figure->y < c->y) {
        y = c->y - 2 * YARD;
    } else {
        y = c->y + 5 * YARD;
        if (absolute(ANGLE_fold(ACT_getfacing(carrier), 0)) <= 512) y += 3 * YARD;
    }
    int32_t h = PHYS_vectorangle({x - me->x, y - me->y});
    // Already level or ahead and near enough: he waits for the carrier but keeps the heading.
    if (me->y >= c->y && absolute(me->x - c->x) <= 8 * YARD) {
        W(actor, 5) = h;
        W(actor, 4) = -1;
        return;
    }
    // Halves the turn away from straight upfield on either side: 1000 becomes 500 and 3095 becomes
    // 3595, so he gains ground while closing in.
    W(actor, 5) = h < 2048 ? h / 2 : 4095 - (4095 - h) / 2;
    W(actor, 4) = 39321;
}

int32_t STEER_gooffset(ActorRecord* actor, FieldVector offset, int32_t keepset, int32_t face)
{
    DisplayObject* me = actor->figure;
    if (me->y + offset.y > 59 * YARD) offset.y = 59 * YARD - me->y;
    // Speed against the wanted direction is halved on each call, so leftover motion dies out and
    // does not carry him past the spot.
    if ((BODY_vx(me) < 0) != (offset.x < 0)) BODY_vx(me) /= 2;
    if ((BODY_vy(me) < 0) != (offset.y < 0)) BODY_vy(me) /= 2;
    if (PHYS_octdistance(offset.x, offset.y) < YARD / 8) {
        // In animations 0 and 1 he counts as arrived where he is. From any other he is put exactly
        // on the spot, stopped, and given a settling animation.
        if (actor->currentanim == 0 || actor->currentanim == 1) return 1;
        me->x += offset.x;
        me->y += offset.y;
        BODY_vx(me) = BODY_vy(me) = 0;
        AssignmentEntry settle = {OP_ANIM, {0, 7, 64}};
        ASGN_pushfront(actor, &settle);
        return 1;
    }
    int32_t heading = PHYS_vectorangle(offset);
    // The normal walk faces 2048 at 39321, 0.6 of the full 0x10000 used when he runs facing his
    // way.
    int32_t facing = 2048, speed = 39321;
    if (face != 0 && actor->queue[0].args[1] != 255 && actor->queue[0].args[0] != 2) facing = heading, speed = 0x10000;
    ACT_moveface(actor, heading, facing, speed);
    if (offset.y == 0) BODY_vy(me) = 0;
    // Beyond the line he no longer counts as set (he still collides).
    if (keepset == 0 && me->y > GAME_play.line) actor->flags &= ~ACTF_SET;
    return 0;
}

ActorRecord* STEER_doublehelp(ActorRecord* actor)
{
    if ((GAME_play.flags & PLAY_KICKPLAY) != 0 || actor->role < 6 || actor->role > 8) return nullptr;
    ActorRecord* best = nullptr;
    // The least score worth leaving his own place for; a candidate has to beat it.
    int32_t top = 170;
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* d = ACT_lookup(GAME_play.defence, slot);
        // Only a defender engaged by exactly one blocker qualifies; a blockpartner means help is
        // already there.
        if (d == nullptr || !upright(d) || d->blocktarget == nullptr || d->blockpartner != nullptr) continue;
        int32_t dx = d->figure->x - actor->figure->x, dy = d->figure->y - actor->figure->y;
        if (absolute(dx) > 2 * YARD || dy >= 2 * YARD || dy < -YARD / 2) continue;
        DisplayObject* o = d->blocktarget->figure;
        int32_t toopponent = PHYS_vectorangle({o->x - d->figure->x, o->y - d->figure->y});
        int32_t toactor = PHYS_vectorangle({-dx, -dy});
        // The wider the angle between blocker and helper, as seen from the defender, the better.
        // An angle of 100 with tackling 180 and pass blocking 150 scores 130, too little, but 266
        // against a human.
        int32_t score = absolute(ANGLE_fold(toopponent, toactor)) + d->tackling - d->blocktarget->passblocking +
                        (ACT_human(d) ? 136 : 0);
        if (score > top) top = score, best = d;
    }
    return best;
}

void STEER_nearestdefender(ActorRecord* actor)
{
    nearest(actor, 256, false);
}

void STEER_nearestdefenderdownfield(ActorRecord* actor)
{
    nearest(actor, 100, true);
}

int32_t ASGN_pushhighstep(ActorRecord* actor)
{
    DisplayObject* me = actor->figure;
    if (me->y <= 42 * YARD || me->y >= 50 * YARD || me->y <= GAME_play.line) return 0;
    if ((GAME_play.flags & PLAY_CROSSEDLINE) == 0) return 0;
    int32_t octant = ACT_facingoctant(actor);
    if (octant != 7 && octant != 0 && octant != 1) return 0;
    // A single opponent within 7 yards rules it out, whether or not he is on his feet.
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* o = ACT_lookup(actor->team ^ 1, slot);
        if (o != nullptr && PHYS_octdistance(o->figure->x - me->x, o->figure->y - me->y) <= 7 * YARD) return 0;
    }
    // Human players skip these limits; others need agility above 180, a straight upfield facing
    // and a roll.
    if (!ACT_human(actor)) {
        if (actor->agility <= 180 || octant != 0 || RAND_range(100) >= 50) return 0;
        // Must come before the halving, since it uses the full sideways speed: vx -800 and vy 4000
        // become -400 and 4200.
        BODY_vy(me) += absolute(BODY_vx(me)) / 4;
        BODY_vx(me) /= 2;
        ACT_setfacing(actor, PHYS_vectorangle({BODY_vx(me), BODY_vy(me)}));
    }
    AssignmentEntry step = {OP_HIGHSTEP, {0, 0, 0}};
    ASGN_pushfront(actor, &step);
    return 1;
}

void ASGN_pushcatch(ActorRecord* actor, int32_t forced)
{
    DisplayObject* ball = ONF_play.ball;
    if (ONF_play.ballstate != BALL_PASSED || ball == nullptr) {
        AssignmentEntry slide = {OP_SLIDE, {0, 0, 0}};
        ASGN_pushfront(actor, &slide);
        return;
    }
    DisplayObject* me = actor->figure;
    FieldVector rel = {me->x - ball->x, me->y - ball->y};
    int32_t across = PHYS_vectorlength(rel);
    int32_t f = PHYS_vectorlength({BODY_vx(ball), BODY_vy(ball)}) >> 4;
    // The floor keeps the division below valid for a ball with almost no ground speed.
    if (f < 256) f = 256;
    int64_t t = (across >> 4) / f;
    // Height when the ball gets to him. At 10 yards and half a yard a tick, t is 655360 / 32768 =
    // 20. The 64-bit type leaves room for the squared time.
    int64_t h = ball->z + static_cast<int64_t>(BODY_vz(ball)) * t - t * t / 2 * BALL_GRAVITY;
    // For a suspended human under a ball long in the air, a low arrival is treated as 3.5 yards,
    // which rules out the low catch.
    if (ACT_human(actor) && (actor->flags & ACTF_HUMANSUSPENDED) != 0 && h < 5 * YARD / 2 && BALL_state.ticksfree > 24)
        h = 7 * YARD / 2;
    int32_t course = PHYS_vectorangle({BODY_vx(ball), BODY_vy(ball)});
    int32_t toactor = PHYS_vectorangle(rel);
    // Adding 256, half an octant, rounds to the nearest one: a difference of 300 gives octant 1
    // and direction 2.
    int16_t direction = CATCH_DIRECTIONS[((toactor - ACT_getfacing(actor) + 256) >> 9) & 7];
    int16_t kind, style;
    if (PHYS_vectorlength({BODY_vx(me), BODY_vy(me)}) > CATCH_RUNSPEED) {
        style = CATCH_RUNNING;
        if (h <= YARD / 2)
            kind = CATCH_LOW;
        else if (h <= 7 * YARD / 4)
            kind = CATCH_MIDDLE;
        else if (forced != 0 && h > 5 * YARD / 2)
            kind = CATCH_LEAP;
        else
            kind = CATCH_HIGH;
        // Coming at him from close by while he faces it: he dives for it.
        bool infront = absolute(ANGLE_fold(course, toactor)) <= 1365 && across <= 4 * YARD;
        // The reverse of the line from ball to player points at the ball, so this asks whether he
        // looks at it.
        bool facing = absolute(ANGLE_fold(ANGLE_wrap(toactor + 2048), ACT_getfacing(actor))) < 1023;
        if (infront && facing) style = CATCH_DIVING;
    } else {
        style = CATCH_STANDING;
        if (h <= YARD) {
            kind = CATCH_LOW;
        } else if (forced != 0 && h > 9 * YARD / 4) {
            kind = CATCH_LEAP;
        } else {
            kind = CATCH_MIDDLE;
            // An offensive player behind the line gets no standing catch at middle height: nothing
            // is started or pushed.
            if ((actor->flags & ACTF_OFFENCE) != 0 && me->y < GAME_play.line) return;
        }
    }
    AnimContext context = {actor, 0, {kind, style, direction, -1}};
    if (ACT_startanim(actor, ANIM_CATCH, &context) == 0 && forced != 0) BODY_set(me, BODY_ANIMLOCK);
    // Only kind and style travel with the entry; the direction matters to the animation alone.
    AssignmentEntry attempt = {OP_CATCH, {static_cast<uint8_t>(kind), static_cast<uint8_t>(style), 0}};
    ASGN_pushfront(actor, &attempt);
}

// Nothing is queued here: the play flag carries the signal, and his motion is stopped so that he
// gives it standing.
void ASGN_faircatch(ActorRecord* actor)
{
    GAME_play.flags |= PLAY_FAIRCATCH;
    actor->flags &= ~ACTF_HUMANSUSPENDED;
    BODY_vx(actor->figure) = BODY_vy(actor->figure) = 0;
    ACT_startanim(actor, ANIM_FAIRCATCH, nullptr);
    MSG_showbanner(11, 180);
}
