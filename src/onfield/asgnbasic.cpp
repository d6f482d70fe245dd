// The general-purpose assignments a player stands, waits, walks, plays an
// animation, dives, slides, falls, lies, gets up and converges with, and the
// rows of the assignment table they fill.
#include "onfield/asgnbasic.h"

#include "game/penalty.h"
#include "game/state.h"
#include "onfield/actor.h"
#include "onfield/asgnhelpers.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/carry.h"
#include "onfield/coll.h"
#include "onfield/handlers.h"
#include "onfield/move.h"
#include "onfield/play.h"
#include "onfield/user.h"
#include "platform/build.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "sound/crowd.h"

namespace {

// Supplies the start, update, interrupt and resume functions that drive one actor's current
// assignment, handed out by opcode in ASGN_basichandlers. A start function fills the working
// values s(actor, n), and its update counts or tests them each frame, returning 0 to go on and 1
// when the entry ends or gives way to another. The same index means something different in each
// pair. A dive or a knockdown replaces itself with opcode 6, which later replaces itself with 7.
// That chain shares BODY_ANIMLOCK, BODY_COLLIDES and ACTF_SEQUENCE, so a flag set in one stage may
// be cleared only in a later one.
constexpr int32_t YARD = 0x100000;
constexpr int32_t SIXTEENTH = 0x10000;
constexpr int32_t FARTHEST = 59 * YARD;
constexpr uint32_t BODY_MARKER2 = BODY_MARKER0 << 2;

using asgn::arg;
using asgn::balllive;
using asgn::rnd;
using asgn::s;

bool humansteers(const ActorRecord* actor)
{
    return (actor->flags & ACTF_HUMANSUSPENDED) != 0;
}

// Gives the size of a turn whichever way it goes, from 0 to 2047. A difference of -100 wraps to
// 3996 and folds to 99, so callers can compare with one limit, such as 1024 for a quarter turn.
int32_t fold(int32_t angle)
{
    angle &= 0xFFF;
    return angle > 2047 ? 4095 - angle : angle;
}

int32_t clampy(int32_t y)
{
    return y > FARTHEST ? FARTHEST : y < -FARTHEST ? -FARTHEST : y;
}

void replacefront(ActorRecord* actor, uint8_t opcode, uint8_t a1 = 0)
{
    AssignmentEntry entry = {opcode, {a1, 0, 0}};
    ASGN_replace(actor, &entry);
}

// The end of both walks: it puts the figure exactly on the spot, removes its speed so it does not
// drift off, and turns on the collisions that walkfrom turned off.
void stopat(ActorRecord* actor, int32_t x, int32_t y)
{
    DisplayObject* figure = actor->figure;
    figure->x = x;
    figure->y = y;
    BODY_vx(figure) = BODY_vy(figure) = 0;
    BODY_set(figure, BODY_COLLIDES);
}

// The walk to the target in s0, s1 starts from here.
void walkfrom(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    BODY_clear(figure, BODY_COLLIDES);
    s(actor, 2) = figure->x;
    s(actor, 3) = figure->y;
    // The heading at the start is kept so the updates can tell when the target has been passed:
    // the current heading then swings more than a quarter turn away from this one.
    s(actor, 4) = PHYS_vectorangle({s(actor, 0) - figure->x, s(actor, 1) - figure->y});
}

// The animation of opcode 4: 1 when it is already shown before the snap.  A
// locked figure tries again next frame; an animation the banks do not hold
// counts as played, since trying it again would hold the actor (and every
// entry queued behind it, such as an official's walk to the ball) for ever.
uint16_t tryanim(ActorRecord* actor)
{
    int32_t key = arg(actor, 1);
    // Only keys 0 and 1 take this way out; another key is started again even if it is already
    // shown.
    if (key == actor->currentanim && (GAME_play.flags & PLAY_PRESNAP) != 0 && (key == 0 || key == 1)) return 1;
    const int32_t started = ACT_startanim(actor, key, nullptr);
    if (started == 0) {
        s(actor, 0) = 1;
        // The lock is set only with a live ball. ASGN_animupdate waits for the clip and releases
        // the lock in that case, and ends at once otherwise.
        if (balllive()) BODY_set(actor->figure, BODY_ANIMLOCK);
    } else {
        s(actor, 0) = started == 1 ? 0 : 1;
    }
    return 0;
}

int32_t octantgroup(int32_t octant)
{
    // Opposite octants share a group: 0 and 4 give 0, 2 and 6 give 1, and the four diagonals give
    // 2.
    octant &= 7;
    return octant == 0 || octant == 4 ? 0 : octant == 2 || octant == 6 ? 1 : 2;
}

// The quarterback with the ball short of the goal goes down instead of diving.
bool qbgoesdown(ActorRecord* actor)
{
    if (actor->role != ROLE_QB || actor != ONF_play.carrier || actor->figure->y >= 45 * YARD) return false;
    DisplayObject* figure = actor->figure;
    // The push follows his present motion, not the heading asked for in the dive entry.
    ACT_push(actor, PHYS_vectorangle({BODY_vx(figure), BODY_vy(figure)}), 0xC000);
    ACT_jump(actor, -116508);
    ACT_startanim(actor, 44, nullptr);
    actor->flags |= ACTF_SEQUENCE;
    BODY_set(figure, BODY_ANIMLOCK);
    return true;
}

// The diving catch: animation 4 toward the ball's octant; true when it started.
bool catchdive(ActorRecord* actor)
{
    DisplayObject* ball = ONF_play.ball;
    if (ball == nullptr) return false;
    int32_t toball = PHYS_vectorangle({ball->x - actor->figure->x, ball->y - actor->figure->y});
    // Adding 256, half an octant, rounds to the nearest of eight directions. A ball 1000 units
    // round from his facing gives 1256 >> 9 = 2, and the animation gets 7 - 2 = 5.
    int32_t octant = ((toball - ACT_getfacing(actor) + 256) >> 9) & 7;
    AnimContext context = {actor, 0, {0, 3, static_cast<int16_t>(7 - octant), -1}};
    // Any result but 0 means nothing started, and the caller then plays the ordinary dive,
    // animation 10.
    return ACT_startanim(actor, 4, &context) == 0;
}

// A heavy fall for an offensive player hit hard; true when one started.
bool heavyfall(ActorRecord* actor, bool front)
{
    DisplayObject* figure = actor->figure;
    bool inair = figure->z > 5 * SIXTEENTH;
    int32_t key = 0;
    if (inair) {
        key = front ? 18 : 21;
    } else {
        const ActorRecord* opponent = actor->opponent;
        // On the ground the big fall, 18, is used whether he goes forward or back; it takes an
        // opponent in animation 34, or an impact above 65 on the carrier.
        bool big =
            (opponent != nullptr && opponent->currentanim == 34) || (actor->impact > 65 && actor == ONF_play.carrier);
        key = big ? 18 : front ? 17 : 20;
    }
    // Nothing has been changed yet when this fails, so ASGN_knockedstart can still play the light
    // fall with the original impact.
    if (ACT_startanim(actor, key, nullptr) != 0) return false;
    actor->impact = static_cast<int16_t>(actor->impact * 2);
    ACT_wearinjury(actor, 30);
    if (inair) INJ_rollontackle(actor);
    return true;
}

int32_t injuryclass(const ActorRecord* actor)
{
    // Results below 2 give class 1, 2 and 3 give class 2, and the rest give 0.
    int32_t c = INJ_getinjury(actor->team, 0, 3);
    return c < 2 ? 1 : c < 4 ? 2 : 0;
}

// Keeps an injured player down: it returns 0 every time, so lying goes on for as long as
// INJ_isinjured reports him. Animation 27 waits until INJ_animready has answered 1, and is tried
// again each frame until it shows.
uint16_t hurt(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    if (actor->currentanim != 27) {
        if (s(actor, 1) == 1) {
            AnimContext context = {actor, 0, {static_cast<int16_t>(BODY_has(figure, BODY_MARKER2) ? 1 : 0), 0, -1, -1}};
            context.params[1] = static_cast<int16_t>(injuryclass(actor));
            // The lock from the fall must come off first, or the figure would refuse the new
            // animation.
            BODY_clear(figure, BODY_ANIMLOCK);
            ACT_startanim(actor, 27, &context);
            BODY_set(figure, BODY_ANIMLOCK);
        } else {
            s(actor, 1) = INJ_animready(actor);
        }
    }
    s(actor, 2) -= VIEW_frameticks;
    if (s(actor, 2) < 0) {
        // Adding 34 rather than setting it keeps the overrun: 1 less 3 ticks is -2, and the next
        // rumble comes after 32.
        s(actor, 2) += 34;
        USER_rumble(actor, 127, 6);
    }
    return 0;
}

// Where figures pair (pigskinsw), the lying player's queue entry may hold
// his partner's player index in the other team (0xFF for none): the two
// figures are unpaired and the index cleared.
void unpairlying(ActorRecord* actor)
{
    // A reference into the queue entry itself, so writing 0xFF below makes a second call do
    // nothing.
    uint8_t& partner = actor->queue[0].args[2];
    if (!BUILD_variant.unlinkfigures || partner == 0xFF) return;
    const ActorRecord* other = ACT_lookup(actor->team ^ 1, partner);
    if (actor->figure && other && other->figure) BUILD_variant.unlinkfigures(actor->figure, other->figure);
    partner = 0xFF;
}

} // namespace

bool ASGN_whistlenear()
{
    return GAME_play.postplaytimer != 0 && GAME_play.whistledelay < 20 &&
           !(GAME_state.period == 5 && GAME_play.down == -1);
}

void ASGN_downshape(ActorRecord* actor, int32_t set, int32_t octant)
{
    COLL_setshape(actor->figure, &COLL_DOWNSHAPES[set & 3][octantgroup(octant)]);
}

// ---- 0 idle, 1 wait ----------------------------------------------------------------------

uint16_t ASGN_idleupdate(ActorRecord* actor)
{
    // Does nothing until the whistle is near, then empties the queue and leaves opcode 59, milling
    // about, in front.
    if (!ASGN_whistlenear()) return 0;
    ASGN_clear(actor);
    replacefront(actor, 59);
    return 1;
}

uint16_t ASGN_waitstart(ActorRecord* actor)
{
    // The argument counts in units of four ticks, so 10 waits 40.
    s(actor, 0) = arg(actor, 0) * 4;
    if (actor == ONF_play.kicker && (GAME_play.flags & PLAY_KICKMETER) != 0) actor->flags |= ACTF_SEQUENCE;
    return 0;
}

uint16_t ASGN_waitupdate(ActorRecord* actor)
{
    s(actor, 0) -= VIEW_frameticks;
    // Zero still waits. With 2 ticks a frame, a count of 40 reaches 0 on the 20th frame and ends
    // on the 21st.
    if (s(actor, 0) >= 0) return 0;
    actor->flags &= ~ACTF_SEQUENCE;
    return 1;
}

// ---- 2 walk to a spot, 3 formation spot ----------------------------------------------------

uint16_t ASGN_walkstart(ActorRecord* actor)
{
    // The third argument is x in signed quarter yards: 0xF8 is -8, or 2 yards to the negative
    // side.
    s(actor, 0) = static_cast<int8_t>(arg(actor, 2)) * (YARD / 4);
    // The first two arguments form a signed 16-bit y in sixteenths of a yard, high byte first:
    // 0x01 and 0x40 make 320, or 20 yards. The product still fits 32 bits at either extreme, so
    // clamping afterwards is enough.
    s(actor, 1) = clampy(static_cast<int16_t>(arg(actor, 0) << 8 | arg(actor, 1)) * SIXTEENTH);
    walkfrom(actor);
    return 0;
}

uint16_t ASGN_walkupdate(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    FieldVector d = {s(actor, 0) - figure->x, s(actor, 1) - figure->y};
    int32_t heading = PHYS_vectorangle(d);
    // Goes on only while he is at least three quarters of a yard away and the target is still
    // ahead. Without the heading test, a man who stepped past the spot would turn back and could
    // circle it.
    if (PHYS_octdistance(d.x, d.y) > 0xBFFFF && fold(heading - s(actor, 4)) <= 1024) {
        ACT_move(actor, heading, 0);
        return 0;
    }
    stopat(actor, s(actor, 0), s(actor, 1));
    return 1;
}

uint16_t ASGN_walkinterrupt(ActorRecord* actor)
{
    // The walk runs with collisions off, so they must come back before another assignment takes
    // over. The resume function is the start function, which turns them off again and measures
    // from the new position.
    BODY_set(actor->figure, BODY_COLLIDES);
    return 1;
}

uint16_t ASGN_spotstart(ActorRecord* actor)
{
    // Slots above 10 have no row in the table and use that of slot 0.
    int32_t team = actor->team & 1, slot = actor->slot < 11 ? actor->slot : 0;
    s(actor, 0) = ASGN_spots[team][slot][0] * SIXTEENTH;
    s(actor, 1) = clampy(ASGN_spots[team][slot][1] * SIXTEENTH);
    walkfrom(actor);
    return 0;
}

uint16_t ASGN_spotupdate(ActorRecord* actor)
{
    // Once his team's choice state is 1 after the play, the queue is dropped. A defender must also
    // have ACTF_SET.
    if (GAME_play.postplaytimer != 0 && GAME_play.choicestate[actor->team & 1] == 1 &&
        (actor->team != GAME_play.defence || (actor->flags & ACTF_SET) != 0)) {
        ASGN_clear(actor);
        return 1;
    }
    DisplayObject* figure = actor->figure;
    FieldVector d = {s(actor, 0) - figure->x, s(actor, 1) - figure->y};
    int32_t a = PHYS_octdistance(d.x, d.y);
    // Far targets are approached faster: with ASGN_pace at 0, 5 yards gives pace 0, 10 yards gives
    // 1 and 13 yards gives 2.
    int32_t pace = ASGN_pace + (a > 7 * YARD ? 1 : 0) + (a > 12 * YARD ? 1 : 0);
    if ((GAME_play.flags & PLAY_PRESNAP) != 0 && actor->team == GAME_play.defence && pace == 0) pace = 1;
    // The arrival radius grows with the pace, because a faster man covers more ground in a frame
    // and could step over a small circle.
    int32_t radius = pace == 0 ? YARD / 4 : pace == 1 ? YARD / 2 : 3 * YARD / 4;
    int32_t h = PHYS_vectorangle(d);
    if (a < radius || fold(h - s(actor, 4)) > 1024) {
        stopat(actor, s(actor, 0), s(actor, 1));
        return 1;
    }
    // For a man facing about heading 0 whose spot is close behind him, heading 2047 or so. He
    // backs up the last 2 yards with his facing held at 0 instead of turning round twice.
    int32_t behind = 2047 - h;
    if (a < 2 * YARD && behind < 127 && behind > -127 && fold(ACT_getfacing(actor)) < 127) {
        ACT_moveface(actor, h, 0, MOVE_RUN);
    } else if (pace == 0) {
        ACT_moveface(actor, h, h, MOVE_WALK);
        ACT_requestanim(actor, 60);
    } else if (pace == 1) {
        ACT_moveface(actor, h, h, MOVE_JOG);
        ACT_requestanim(actor, 28);
    } else {
        ACT_moveface(actor, h, h, MOVE_RUN);
    }
    return 0;
}

// ---- 4 animation ---------------------------------------------------------------------------

uint16_t ASGN_animstart(ActorRecord* actor)
{
    // 255 keeps the present facing; other values are in steps of 32, so 64 means 2048, half a
    // turn.
    if (arg(actor, 2) != 255) ACT_setfacing(actor, arg(actor, 2) * 32);
    s(actor, 4) = arg(actor, 1);
    return tryanim(actor);
}

uint16_t ASGN_animupdate(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    if (humansteers(actor)) {
        BODY_clear(figure, BODY_ANIMLOCK);
        return 1;
    }
    // Zero means the figure was locked at the last attempt, so the start is tried again before the
    // clip is watched.
    if (s(actor, 0) == 0) return tryanim(actor);
    if (!balllive()) return 1;
    if (BODY_has(figure, BODY_CLIPBUSY)) return 0;
    BODY_clear(figure, BODY_ANIMLOCK);
    return 1;
}

// ---- 5 dive, 23 slide ----------------------------------------------------------------------

uint16_t ASGN_divestart(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    actor->reachtop = 16;
    actor->reachbottom = 0;
    // Stands for a down shape that needs no further change, so the quarterback's early return
    // below leaves ASGN_diveupdate nothing to set on landing.
    s(actor, 0) = 1;
    int32_t heading = arg(actor, 0);
    // The heading comes as a byte, 256 to the full turn. Adding 16 rounds to the nearest octant
    // and the mask wraps it: 250 gives 266 >> 5 = 8, which becomes 0.
    int32_t octant = ((heading + 16) >> 5) & 7;
    if (qbgoesdown(actor)) return 0;

    bool passed = ONF_play.ballstate == BALL_PASSED;
    // Kind 1 is the dive at a passed ball, 3 is that of the carrier or another offensive player,
    // and 0 is the defender's.
    int32_t kind = 0;
    if ((actor->flags & ACTF_OFFENCE) != 0)
        kind = actor == ONF_play.carrier ? 3 : passed ? 1 : 3;
    else
        kind = passed ? 1 : 0;
    bool caught = false;
    if (kind == 1 && passed) {
        // With more than 30 left of the flight the ball cannot be caught yet, so the dive falls
        // back to kind 0.
        if (BALL_state.flightleft > 30)
            kind = 0;
        else
            caught = catchdive(actor);
    }

    bool arcade = GAME_state.style == 1;
    actor->flags |= ACTF_SEQUENCE;
    if (kind == 1) {
        // A quarter of the running speed is taken off before the push, so the two do not add up in
        // full.
        BODY_vx(figure) = BODY_vx(figure) * 3 / 4;
        BODY_vy(figure) = BODY_vy(figure) * 3 / 4;
        ACT_push(actor, heading * 16, 0x10000);
        ACT_jump(actor, arcade ? -10922 : -21845);
        if (!caught) ACT_startanim(actor, 10, nullptr);
        COLL_setshape(figure, &COLL_DIVESHAPES[octant]);
    } else {
        ACT_push(actor, heading * 16, arcade ? 0xF800 : 0xE000);
        ACT_jump(actor, -43690);
        if (!caught) ACT_startanim(actor, 12, nullptr);
    }
    if (kind == 3) {
        // Kind 3 takes its down shape at take-off; the others get theirs when they land.
        ASGN_downshape(actor, 3, octant);
        s(actor, 0) = 1;
    } else {
        s(actor, 0) = 0;
    }
    BODY_set(figure, BODY_ANIMLOCK);
    return 0;
}

uint16_t ASGN_diveupdate(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    bool ground = figure->z <= 0;
    if (ground && s(actor, 0) == 0) {
        ASGN_downshape(actor, 0, arg(actor, 0) >> 5);
        s(actor, 0) = 1;
    }
    // Both the landing and the end of the clip are needed, since either may come first.
    if (!ground || BODY_has(figure, BODY_CLIPBUSY)) return 0;
    // If someone else has the ball, seven times in ten the fallen man stops being an obstacle.
    // ASGN_lieupdate turns his collisions on again when he rises.
    if (ONF_play.carrier != nullptr && ONF_play.carrier != actor && rnd(100) < 70) BODY_clear(figure, BODY_COLLIDES);
    replacefront(actor, 6);
    return 1;
}

uint16_t ASGN_slidestart(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    ACT_startanim(actor, 55, nullptr);
    BODY_set(figure, BODY_ANIMLOCK);
    actor->flags |= ACTF_SEQUENCE;
    COLL_setshape(figure, &COLL_SLIDESHAPE);
    s(actor, 0) = 0;
    // Records whether he was moving, as the push comes only later, at the clip's marker; a man who
    // slides from a standstill gets none.
    s(actor, 1) = BODY_vx(figure) != 0 || BODY_vy(figure) != 0 ? 1 : 0;
    return 0;
}

uint16_t ASGN_slideupdate(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    if (s(actor, 0) == 0) {
        if (!BODY_has(figure, BODY_MARKER0)) return 0;
        if (s(actor, 1) != 0) ACT_push(actor, ACT_getfacing(actor), 0);
        ACT_jump(actor, 0);
        // Lets the push and the jump happen once; from the next frame on, only the height is
        // tested.
        s(actor, 0) = 1;
        return 0;
    }
    if (figure->z > 0) return 0;
    actor->flags &= ~ACTF_SEQUENCE;
    BODY_clear(figure, BODY_ANIMLOCK);
    COLL_setshape(figure, &COLL_PLAYERSHAPE);
    return 1;
}

// ---- 26 knocked down, 6 lie, 7 get up --------------------------------------------------------

uint16_t ASGN_knockedstart(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    actor->reachtop = 8;
    actor->reachbottom = 8;
    BODY_clear(figure, BODY_ANIMLOCK);
    actor->flags |= ACTF_SEQUENCE;
    int32_t motion = PHYS_vectorangle({BODY_vx(figure), BODY_vy(figure)});
    // Sorts the motion against the facing. Differences of 769 to 1280 give 3 and 2817 to 3328 give
    // 7, the two sideways falls; 0 to 2 are falls forward and 4 to 6 backward. Motion straight
    // ahead gives 767 >> 9 = 1.
    int32_t q = ((motion - ACT_getfacing(actor) + 767) >> 9) & 7;
    if (q == 3 || q == 7) {
        ACT_setfacing(actor, motion);
        ACT_startanim(actor, q == 3 ? 23 : 24, nullptr);
    } else {
        bool front = q < 3;
        bool heavy = (actor->flags & ACTF_OFFENCE) != 0 && actor->impact > 20 && heavyfall(actor, front);
        // heavyfall has already doubled the impact by now, so a forward hit of 21 counts as 42 and
        // passes the limit of 40.
        if (actor->impact > (front ? 40 : 35)) ACT_turfmark(actor);
        if (!heavy) ACT_startanim(actor, front ? 19 : 22, nullptr);
    }
    BODY_set(figure, BODY_ANIMLOCK);
    ACT_soiluniform(actor);
    ACT_addfatigue(actor);
    // Capped at 100, so the rumble strength stays at or below 110 and its length at or below 16.
    int32_t e = actor->impact < 100 ? actor->impact : 100;
    USER_rumble(actor, e / 2 + 60, e / 10 + 6);
    if (actor == ONF_play.carrier && figure->z > 0 && actor->impact != 0)
        actor->impact = static_cast<int16_t>(actor->impact + 30);
    return 0;
}

uint16_t ASGN_knockedupdate(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    if (BODY_has(figure, BODY_DOWN)) actor->reachbottom = 0;
    if (BODY_has(figure, BODY_CLIPBUSY)) return 0;
    CROWD_hitsound(actor, actor->impact, 1, 0);
    // The carrier stays solid while the ball is live, so others can still run into him on the
    // ground.
    if (!(actor == ONF_play.carrier && balllive())) BODY_clear(figure, BODY_COLLIDES);
    ASGN_downshape(actor, 0, ACT_facingoctant(actor));
    replacefront(actor, 6);
    return 1;
}

uint16_t ASGN_liestart(ActorRecord* actor)
{
    actor->flags |= ACTF_SEQUENCE;
    int32_t t = actor->impact + 5;
    // The impact part is held between 20 and 80, and the rest is added on top. Impact 30, agility
    // 175 and weight 240 give 35 + 4 + 10 + 40 = 89 ticks, plus rnd(30).
    t = t < 20 ? 20 : t > 80 ? 80 : t;
    t += t >> 3;
    t += (255 - actor->agility) >> 3;
    t += actor->weight / 6;
    t += rnd(30);
    s(actor, 0) = t;
    s(actor, 2) = 34;
    // Starts without a partner, as unpairlying reads 255 as none.
    actor->queue[0].args[2] = 255;
    s(actor, 1) = 0;
    return 0;
}

uint16_t ASGN_lieupdate(ActorRecord* actor)
{
    if (INJ_isinjured(actor) != 0) {
        // Must be read before hurt runs, since hurt changes both values it tests.
        const bool evaluating = actor->currentanim != 27 && s(actor, 1) != 1;
        const uint16_t done = hurt(actor);
        if (evaluating) unpairlying(actor);
        return done;
    }
    s(actor, 0) -= VIEW_frameticks;
    if (s(actor, 0) >= 0) return 0;
    DisplayObject* figure = actor->figure;
    // Unlocked so the rising animation can start, then locked again below until it has played.
    BODY_clear(figure, BODY_ANIMLOCK);
    ACT_startanim(actor, BODY_has(figure, BODY_MARKER2) ? 14 : 15, nullptr);
    COLL_setshape(figure, &COLL_PLAYERSHAPE);
    // Has to come before the replacement by opcode 7, because the partner's index lives in the
    // front entry.
    unpairlying(actor);
    BODY_set(figure, BODY_ANIMLOCK | BODY_COLLIDES);
    BODY_clear(figure, BODY_DOWN);
    actor->flags2 &= ~ACTF2_ENDEDPLAY;
    replacefront(actor, 7);
    return 1;
}

uint16_t ASGN_getupupdate(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    // The clip's marker restores the standing reach part way through the rise. Clearing it makes
    // that happen once, and the same values are set again at the end in case no marker came.
    if (BODY_has(figure, BODY_MARKER0)) {
        BODY_clear(figure, BODY_MARKER0);
        actor->reachbottom = 8;
        actor->reachtop = 37;
    }
    if (BODY_has(figure, BODY_CLIPBUSY)) return 0;
    actor->reachbottom = 8;
    actor->reachtop = 37;
    BODY_clear(figure, BODY_ANIMLOCK);
    actor->flags &= ~ACTF_SEQUENCE;
    return 1;
}

// ---- 13 converge, 18 pursue ----------------------------------------------------------------

uint16_t ASGN_convergestart(ActorRecord* actor)
{
    s(actor, 1) = MOVE_RUN;
    s(actor, 5) = 0;
    return 0;
}

uint16_t ASGN_convergeupdate(ActorRecord* actor)
{
    if (humansteers(actor)) return 0;
    if (ASGN_whistlenear()) {
        ASGN_clear(actor);
        replacefront(actor, 59);
        return 1;
    }
    s(actor, 5) -= VIEW_frameticks;
    DisplayObject* ball = ONF_play.ball;
    if (s(actor, 5) < 0 && ball != nullptr) {
        s(actor, 1) = MOVE_RUN;
        // The time to the next decision shrinks with awareness: 95 gives 160 >> 3 = 20 ticks, and
        // 255 gives 0, a new aim nearly every frame.
        s(actor, 5) = (255 - actor->awareness) >> 3;
        FieldVector d = {ball->x - actor->figure->x, ball->y - actor->figure->y};
        int32_t l = PHYS_vectorlength(d);
        int32_t h = PHYS_vectorangle(d);
        bool kicked = ONF_play.ballstate == BALL_KICKOFF || ONF_play.ballstate == BALL_PUNTED;
        // The dive is rolled for once per decision, not per frame, so alert players get more
        // chances at it.
        if (!kicked && rnd(100) < 30 && l >= 2 * YARD && l <= 3 * YARD) {
            // The 4096-step heading is packed into a byte, and ASGN_divestart multiplies it by 16
            // again. The dive goes in front of this entry, which stays queued.
            AssignmentEntry dive = {5, {static_cast<uint8_t>(h >> 4), 0, 0}};
            ASGN_pushfront(actor, &dive);
            return 1;
        }
        if (l < 3 * YARD) s(actor, 1) = MOVE_JOG;
        s(actor, 0) = h;
    }
    ACT_moveface(actor, s(actor, 0), s(actor, 0), s(actor, 1));
    return 0;
}

uint16_t ASGN_pursuestart(ActorRecord* actor)
{
    if (humansteers(actor)) return 0;
    DisplayObject* ball = ONF_play.ball;
    s(actor, 3) = 0;
    s(actor, 0) = -1;
    s(actor, 5) = 0;
    s(actor, 1) = ball != nullptr ? ball->x : 0;
    s(actor, 2) = ball != nullptr ? ball->y : 0;
    s(actor, 6) = 15;
    return 0;
}

// ---- the rows --------------------------------------------------------------------------------

bool ASGN_basichandlers(uint32_t opcode, AssignmentHandlers* out)
{
    // Columns are start, update, input check, interruptible and resume. Dives, falls, lying and
    // rising answer no to interruption, so they run to their end.
    AssignmentHandlers row = {ASGN_no, ASGN_no, nullptr, ASGN_no, ASGN_no};
    switch (opcode) {
    case 0:
        row = {ASGN_no, ASGN_idleupdate, nullptr, ASGN_yes, ASGN_no};
        break;
    case 1:
        row = {ASGN_waitstart, ASGN_waitupdate, nullptr, ASGN_yes, ASGN_no};
        break;
    case 2:
        row = {ASGN_walkstart, ASGN_walkupdate, nullptr, ASGN_walkinterrupt, ASGN_walkstart};
        break;
    case 3:
        row = {ASGN_spotstart, ASGN_spotupdate, nullptr, ASGN_walkinterrupt, ASGN_spotstart};
        break;
    case 4:
        row = {ASGN_animstart, ASGN_animupdate, nullptr, ASGN_no, ASGN_no};
        break;
    case 5:
        row = {ASGN_divestart, ASGN_diveupdate, nullptr, ASGN_no, ASGN_no};
        break;
    case 6:
        row = {ASGN_liestart, ASGN_lieupdate, nullptr, ASGN_no, ASGN_no};
        break;
    case 7:
        // No start function is needed, as ASGN_lieupdate has already started the rising animation.
        row = {ASGN_no, ASGN_getupupdate, nullptr, ASGN_no, ASGN_no};
        break;
    case 13:
        row = {ASGN_convergestart, ASGN_convergeupdate, nullptr, ASGN_yes, ASGN_convergestart};
        break;
    case 18:
        // The pursuit's update is the steering helpers' (the defence's rows).
        row = {ASGN_pursuestart, ASGN_no, nullptr, ASGN_yes, ASGN_pursuestart};
        break;
    case 23:
        row = {ASGN_slidestart, ASGN_slideupdate, nullptr, ASGN_no, ASGN_no};
        break;
    case 26:
        row = {ASGN_knockedstart, ASGN_knockedupdate, nullptr, ASGN_no, ASGN_no};
        break;
    case 51:
        row = {ASGN_celebratestart, ASGN_celebrateupdate, nullptr, ASGN_no, ASGN_no};
        break;
    case 59:
        row = {ASGN_millstart, ASGN_millupdate, nullptr, ASGN_yes, ASGN_millstart};
        break;
    default:
        // The caller's row is left untouched for an opcode not listed here.
        return false;
    }
    *out = row;
    return true;
}
