// The blockers who do not carry the ball: the downfield blockers (opcodes 17
// and 47) and the kick-return wall (27), engaging through line play, and the
// kick returner who fields the kick (8).
//
// Line play leaves the steering to these handlers; they head for the block
// target's position, re-aimed at every retarget. A blocker with no target
// takes the threat that scores best for him alone (BLOCK_matchscore); a wall
// man with none takes, for one step, the nearest kicking-team player within
// 6 yards in front of him whom nobody blocks; the close-engage test is
// BLOCK_inreach.
#include "game/penalty.h"
#include "game/state.h"
#include "onfield/asgnhelpers.h"
#include "onfield/assign.h"
#include "onfield/blocking.h"
#include "onfield/carry.h"
#include "onfield/defence.h"
#include "onfield/line.h"
#include "onfield/lineshared.h"
#include "onfield/move.h"
#include "onfield/play.h"
#include "onfield/usercontrol.h"

namespace {

using asgn::rnd;
using asgn::s;
using line::absolute;
using line::at;
using line::between;
using line::ticks;

// Steers blockers and the kick returner frame by frame, with aim and timers in the working values.
// A blocker's update first tests for a change of job, such as carrying the ball, the end of the
// play or losing the offence mark, and answers it by replacing the entry. Only then does it try to
// engage its target, and if that fails it re-aims by timer and moves. Opcodes 17 and 27 pass a man
// between them as the line is crossed. The fields blocktarget and engaged are shared with line
// play, so a block is released before most handovers.
constexpr int32_t YARD = 0x100000;
// The lowest 32-bit value, which no field position reaches, so it can stand for having no depth to
// drop to.
constexpr int32_t NOWALL = static_cast<int32_t>(0x80000000u);
// 0.4, 0.6 and 0.8 of 65536, rounded.
constexpr int32_t PACE_04 = 26214, PACE_06 = 39322, PACE_08 = 52429;
constexpr uint8_t OP_CARRIER = 9, OP_IDLE13 = 13, OP_BLOCK = 17, OP_PURSUE = 18, OP_WALL = 27;
constexpr int32_t ANIM_CATCHSTANCE = 5;

// Working values: W0 block heading, W1 retarget timer, W2 pace override (17,
// 47) or side timer (27), W3 wall pace, W4 wall flag, W5 wall y.
enum { HEADING, RETARGET, PACE, WALLPACE = 3, WALLFLAG, WALLY };
// The returner's: W0 decision timer, W1 kick-off wait, W2 lane.
enum { DECISION, WAIT, LANE };

bool suspended(const ActorRecord* actor)
{
    return (actor->flags & ACTF_HUMANSUSPENDED) != 0;
}

bool offencemarked(const ActorRecord* actor)
{
    return (actor->flags & ACTF_OFFENCE) != 0;
}

// The 1 it returns lets a caller replace the entry and end its step in one statement.
uint16_t replaceby(ActorRecord* actor, uint8_t opcode, uint8_t a2 = 0)
{
    AssignmentEntry entry = {opcode, {0, a2, 0}};
    ASGN_replace(actor, &entry);
    return 1;
}

int32_t headingto(const ActorRecord* actor, FieldVector point)
{
    return PHYS_vectorangle(between(at(actor), point));
}

FieldVector ballat()
{
    // Without a ball object, the spot of the ball on the line stands in, so callers need no null
    // test.
    return ONF_play.ball != nullptr ? FieldVector{ONF_play.ball->x, ONF_play.ball->y}
                                    : FieldVector{GAME_play.ballspotx, GAME_play.line};
}

// The engagement of the actor and his block target: line play's strength
// test; non-zero engages them.
bool tryengage(ActorRecord* actor)
{
    if (actor->blocktarget == nullptr) return false;
    int32_t value = BLOCK_engagestrength(actor);
    if (value == 0) return false;
    BLOCK_engage(actor, value);
    return true;
}

// Block steering: at the target's position, or, without one, at the threat
// that scores best for this blocker alone.
void steer(ActorRecord* actor, bool pick)
{
    if (actor->blocktarget == nullptr && pick) actor->blocktarget = ASGN_blockpick(actor);
    // -1 means there is nowhere to go; moveblock then leaves the man alone.
    s(actor, HEADING) = actor->blocktarget != nullptr ? headingto(actor, at(actor->blocktarget)) : -1;
}

void releaseblock(ActorRecord* actor)
{
    BLOCK_release(actor);
}

// The reload of the retarget timer with a shift by the opcode.
bool retarget(ActorRecord* actor, uint8_t rating, int32_t shift)
{
    s(actor, RETARGET) -= ticks();
    if (s(actor, RETARGET) >= 0) return false;
    // Better ratings shorten the wait. Awareness 200 and rating 100 average 150, leaving 105: a
    // shift of 6 gives 1 + 2 = 3 ticks and a shift of 5 gives 3 + 2 = 5.
    s(actor, RETARGET) = ((255 - (actor->awareness + rating) / 2) >> shift) + 2;
    return true;
}

void moveblock(ActorRecord* actor)
{
    int32_t heading = s(actor, HEADING);
    if (heading < 0) return;
    // A pace of -1 leaves the speed to ACT_move; another value is passed on with the facing fixed
    // to the heading.
    if (s(actor, PACE) == -1)
        ACT_move(actor, heading, 0);
    else
        ACT_moveface(actor, heading, heading, s(actor, PACE));
}

uint16_t downfieldstart(ActorRecord* actor)
{
    if (suspended(actor)) return 0;
    s(actor, HEADING) = -1;
    // Zero makes the first update choose a target at once instead of waiting out a timer.
    s(actor, RETARGET) = 0;
    s(actor, PACE) = -1;
    return 0;
}

uint16_t leadstart(ActorRecord* actor)
{
    downfieldstart(actor);
    ACT_requestanim(actor, ANIMKEY_STAND);
    return 0;
}

uint16_t tocarrier(ActorRecord* actor)
{
    // The block must go before the entry changes, or line play would still hold the new carrier to
    // his man.
    releaseblock(actor);
    // The facing is packed in steps of 32 to fit a byte: 2048 becomes 64.
    return replaceby(actor, OP_CARRIER, static_cast<uint8_t>(ACT_getfacing(actor) / 32));
}

// The engagement and steering steps the two downfield blockers share.
uint16_t blockstep(ActorRecord* actor, bool anyball, int32_t shift)
{
    // An engaged man is left to line play. Unless anyball is set, the free man also does nothing
    // while a pass is in the air.
    if (actor->engaged == 0 && (anyball || ONF_play.ballstate != BALL_PASSED)) {
        if (tryengage(actor)) return 0;
        if (retarget(actor, actor->runblocking, shift)) {
            s(actor, PACE) = -1;
            steer(actor, true);
        }
        moveblock(actor);
    }
    return 0;
}

uint16_t downfieldupdate(ActorRecord* actor)
{
    if (actor == ONF_play.carrier) return tocarrier(actor);
    if (suspended(actor)) return 0;
    if (ASGN_postplayhandover(actor)) return 1;
    if (!offencemarked(actor)) {
        // Without the offence mark he gives up blocking and pursues, except on a punt. There a man
        // of the team not on offence runs along heading 0 until the line has been crossed, and
        // pursues after that.
        if (ONF_play.ballstate != BALL_PUNTED) return replaceby(actor, OP_PURSUE);
        if (actor->team != GAME_play.offence) {
            if ((GAME_play.flags & PLAY_CROSSEDLINE) != 0) return replaceby(actor, OP_PURSUE);
            ACT_move(actor, 0, 0);
            return 0;
        }
    }
    // True only with PLAY_PASSPLAY set and PLAY_CROSSEDLINE clear. wallupdate sends him back to
    // opcode 17 when the line is crossed, so the two cannot swap him to and fro.
    if ((GAME_play.flags & (PLAY_PASSPLAY | PLAY_CROSSEDLINE)) == PLAY_PASSPLAY) {
        releaseblock(actor);
        return replaceby(actor, OP_WALL);
    }
    if (TACKLE_applyknockdown(actor) != 0) {
        releaseblock(actor);
        return 0;
    }
    return blockstep(actor, false, 6);
}

uint16_t leadupdate(ActorRecord* actor)
{
    if (actor == ONF_play.carrier) return tocarrier(actor);
    // Tested ahead of the suspension here, so a knockdown also reaches a man under human control.
    if (TACKLE_applyknockdown(actor) != 0) {
        releaseblock(actor);
        return 0;
    }
    if (suspended(actor)) return 0;
    if (ASGN_postplayhandover(actor)) return 1;
    if (!offencemarked(actor)) return replaceby(actor, OP_PURSUE);
    // Unlike opcode 17, this one blocks during a pass too, and its shift of 5 re-aims less often.
    return blockstep(actor, true, 5);
}

// ---- opcode 27, the kick-return wall ---------------------------------------------------------

uint16_t wallstart(ActorRecord* actor)
{
    DisplayObject* me = actor->figure;
    if (!suspended(actor)) {
        s(actor, RETARGET) = 0;
        s(actor, HEADING) = -1;
        bool left = me->x < 0;
        // The centre stands too near the middle for his side to mean much, so chance picks it.
        if (actor->role == ROLE_C) left = rnd(10) > 4;
        // The sign is the direction of the shuffle and the size is the ticks left in it.
        s(actor, PACE) = left ? -20 : 20;
    }
    s(actor, WALLPACE) = actor->role >= ROLE_LG && actor->role <= ROLE_RG ? PACE_04 : PACE_06;
    s(actor, WALLFLAG) = 1;
    s(actor, WALLY) = NOWALL;
    // Only men up to 3 yards behind the line, or ahead of it, drop back; deeper ones are already
    // in place.
    if (GAME_play.line - me->y <= 3 * YARD) {
        int32_t across = absolute(GAME_play.ballspotx - me->x);
        // The drop grows with the distance from the ball, which bends the wall backward at its
        // ends. Four yards out means 1 yard plus the fixed half, 1.5 in all; kick plays use an
        // eighth or a fifth instead.
        int32_t d = across / 4;
        if ((GAME_play.flags & PLAY_KICKPLAY) != 0)
            d = ASGN_playhasopcode(GAME_play.offence, 32) != 0 ? across / 8 : across / 5;
        s(actor, WALLY) = me->y - d - YARD / 2;
        ACT_requestanim(actor, ANIMKEY_STAND);
    }
    return 0;
}

// The return-target pick for one step.
ActorRecord* returntarget(const ActorRecord* actor)
{
    ActorRecord* best = nullptr;
    // One more than 6 yards, so that a man at exactly 6 still passes the less-than test below.
    int32_t nearest = 6 * YARD + 1;
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* k = ACT_lookup(actor->team ^ 1, slot);
        // Leaves out players already tied up in a block, so wall men spread over the free ones.
        if (k == nullptr || k->blocktarget != nullptr || k->blockersonhim != 0) continue;
        if (k->figure->y <= actor->figure->y) continue;
        int32_t d = PHYS_octdistance(k->figure->x - actor->figure->x, k->figure->y - actor->figure->y);
        // On equal distances the lower slot wins.
        if (d < nearest) {
            nearest = d;
            best = k;
        }
    }
    return best;
}

// The shuffle across the return while the wall has no one to block.
void shuffle(ActorRecord* actor)
{
    int32_t f = ACT_getfacing(actor);
    int32_t& timer = s(actor, PACE);
    int32_t heading;
    if (timer < 0) {
        timer += ticks();
        if (timer >= 0) timer = 20;
        // Works out as facing minus 1080, a quarter turn and 56 more, so he drifts slightly
        // backward as he goes sideways. Facing 1024 gives 4040. The other branch mirrors it with
        // plus 1080, giving 2104.
        heading = (((((f + 200) >> 8) - 5) << 8) & 4095) | ((f - 56) & 255);
    } else {
        timer -= ticks();
        // When a side's 20 ticks are used up the sign flips, and the next call goes the other way.
        if (timer <= 0) timer = -20;
        heading = (((((f + 56) >> 8) + 4) << 8) & 4095) | ((f + 56) & 255);
    }
    ACT_moveface(actor, heading, f, PACE_04);
}

uint16_t wallphase(ActorRecord* actor)
{
    DisplayObject* me = actor->figure;
    // Once the ball is more than 4 yards to either side of its spot, the wall phase is over. The
    // rest of this step still runs, and wallupdate takes its other branch from the next frame.
    if (absolute(ballat().x - GAME_play.ballspotx) > 4 * YARD) s(actor, WALLFLAG) = 0;
    if (s(actor, WALLY) != NOWALL && me->y > s(actor, WALLY)) {
        int32_t heading = headingto(actor, {GAME_play.ballspotx, GAME_play.line - 9 * YARD});
        // He backs toward a point 9 yards behind the spot while facing the opposite way, so he
        // keeps his eyes on the rush.
        ACT_moveface(actor, heading, (heading + 2048) & 4095, s(actor, WALLPACE));
        return 0;
    }
    // Cleared on reaching the depth, so being pushed forward later does not restart the drop.
    s(actor, WALLY) = NOWALL;
    if (actor->blocktarget != nullptr) {
        if (retarget(actor, actor->passblocking, 5)) steer(actor, false);
        int32_t heading = s(actor, HEADING);
        if (heading >= 0) {
            FieldVector point = {GAME_play.ballspotx, GAME_play.line - 8 * YARD};
            int32_t facing = heading;
            // While he is in front of the point 8 yards back, he looks directly away from it and
            // so stays between it and the rush, even when moving sideways to his man.
            if (point.y < me->y) facing = (headingto(actor, point) + 2048) & 4095;
            ACT_moveface(actor, heading, facing, PACE_08);
        }
        return 0;
    }
    s(actor, HEADING) = -1;
    if (ONF_play.ballstate == BALL_PUNTED && (GAME_play.flags & PLAY_TURNOVER) == 0) return replaceby(actor, OP_PURSUE);
    shuffle(actor);
    return 0;
}

uint16_t wallupdate(ActorRecord* actor)
{
    if (actor == ONF_play.carrier) {
        releaseblock(actor);
        return replaceby(actor, OP_CARRIER);
    }
    if (suspended(actor)) return 0;
    if (ASGN_postplayhandover(actor)) return 1;
    if (!offencemarked(actor)) return replaceby(actor, OP_PURSUE);
    if ((GAME_play.flags & PLAY_CROSSEDLINE) != 0) return replaceby(actor, OP_BLOCK);
    if (TACKLE_applyknockdown(actor) != 0) {
        releaseblock(actor);
        return 0;
    }
    if (actor->engaged != 0) return 0;
    // A target picked here lasts this step only, unless it engages.
    bool borrowed = false;
    if (actor->blocktarget == nullptr) {
        actor->blocktarget = returntarget(actor);
        borrowed = actor->blocktarget != nullptr;
        // If the borrowed man is within reach, he is paired for a double block before the
        // engagement is tried.
        if (borrowed && BLOCK_inreach(actor) != 0) BLOCK_pairdouble(actor, actor->blocktarget);
    }
    uint16_t result = 0;
    if (!tryengage(actor)) {
        if (s(actor, WALLFLAG) == 1) {
            result = wallphase(actor);
        } else {
            if (retarget(actor, actor->passblocking, 5) && actor->blocktarget != nullptr) steer(actor, false);
            if (actor->blocktarget == nullptr) {
                int32_t x = ballat().x;
                // Held within 19 yards of the middle, so a ball near the sideline does not pull
                // blockers out of bounds.
                x = x > 19 * YARD ? 19 * YARD : x < -19 * YARD ? -19 * YARD : x;
                int32_t y = GAME_play.line;
                if (actor->role >= ROLE_LT && actor->role <= ROLE_RT) {
                    y -= 3 * YARD;
                    // Spreads the line by role value, 1.5 yards a step: 9 gives no shift, 8 gives
                    // 1.5 yards and 10 gives -1.5.
                    x += (27 - 3 * actor->role) * YARD / 2;
                }
                s(actor, HEADING) = headingto(actor, {x, y});
            }
            if (s(actor, HEADING) >= 0) ACT_move(actor, s(actor, HEADING), 0);
        }
    }
    // If he were kept, the next step would not look for the nearest man again, since returntarget
    // is asked only when there is no target.
    if (borrowed && actor->engaged == 0) actor->blocktarget = nullptr;
    return result;
}

// ---- opcode 8, the kick returner -------------------------------------------------------------

uint16_t returnerstart(ActorRecord* actor)
{
    s(actor, DECISION) = 0;
    s(actor, WAIT) = GAME_play.down == -1 && ONF_play.landingset && ONF_play.landing.y >= -10 * YARD ? 1 : 0;
    s(actor, LANE) = -1;
    return 0;
}

void turntoball(ActorRecord* actor)
{
    int32_t f = ACT_getfacing(actor);
    int32_t d = ANGLE_fold(headingto(actor, ballat()), f);
    // Closes a quarter of the remaining angle at each call, which makes the turn smooth: 400 off
    // turns 100, then 300 off turns 75. A difference under 4 divides to 0 and is left.
    ACT_setfacing(actor, (f + d / 4) & 4095);
}

uint16_t returnerupdate(ActorRecord* actor)
{
    DisplayObject* me = actor->figure;
    // A human's returner hands the catch to the computer with his third
    // action, the returner's catch button.
    if (suspended(actor)) {
        const uint32_t slot = USER_actorslot(actor);
        // The slot is checked first because it indexes the controller states, and an actor without
        // a controller has no valid one.
        if (slot < USER_CONTROLLERS && USER_action(static_cast<int32_t>(slot), USER_state.current[slot], A2))
            actor->flags &= ~ACTF_HUMANSUSPENDED;
    }
    if (GAME_play.down == -1) {
        s(actor, WAIT) -= ticks();
        if (s(actor, WAIT) > 0) return 0;
    } else if (actor->impact != 0 && ONF_play.landingset &&
               PHYS_octdistance(ONF_play.landing.x - me->x, ONF_play.landing.y - me->y) <= 3 * YARD) {
        // Outside kick-offs, contact within 3 yards of the landing point is called on the
        // opponent. This comes before the suspension test, so it also covers a returner in human
        // hands.
        const int32_t kind = (GAME_play.flags & PLAY_FAIRCATCH) != 0 ? 16 : 17;
        PEN_call(kind, actor->opponent, me->y, me->y);
    }
    if (suspended(actor)) return 0;
    if (ASGN_postplayhandover(actor)) return 1;
    s(actor, DECISION) = -1;
    const bool turned = (GAME_play.flags & PLAY_TURNOVER) != 0;
    const bool punted = ONF_play.ballstate == BALL_PUNTED;
    if (!ONF_play.landingset) {
        // With no landing point, a punt this deep is only watched; in other cases he changes to
        // opcode 13 and converges on the ball.
        if (turned && punted && ballat().y < -38 * YARD) {
            turntoball(actor);
            return 0;
        }
        return replaceby(actor, OP_IDLE13);
    }
    FieldVector g = between(at(actor), {ONF_play.landing.x, ONF_play.landing.y});
    // For a very deep punt he stands 5 yards short of the landing point: a landing at -44 yards
    // makes him aim for -39.
    if (turned && punted && ONF_play.landing.y < -42 * YARD) g.y += 5 * YARD;
    // 64 bits are needed for the squares: 60 yards is 61440 units, whose square is already beyond
    // 32 signed bits.
    const int64_t gx = g.x >> 10, gy = g.y >> 10; // 1/1024 yard
    // Within about 0.7 yard he is put exactly on the point, so he does not jitter around it while
    // waiting.
    if (gx * gx + gy * gy < 1024 * 1024 / 2) {
        me->x += g.x;
        me->y += g.y;
        s(actor, LANE) = -1;
        turntoball(actor);
        // The test of the current animation keeps the stance from being restarted each frame.
        if (ONF_play.landing.t < 12 && actor->currentanim != ANIM_CATCHSTANCE)
            ACT_startanim(actor, ANIM_CATCHSTANCE, nullptr);
        return 0;
    }
    s(actor, LANE) = PHYS_vectorangle(g);
    const int32_t far = punted ? 49 * YARD / 2 : 23 * YARD;
    const int32_t edge = punted ? 22 * YARD : 21 * YARD;
    // Both must hold: the kick comes down wide and he is already near the sideline. He then stops
    // instead of following the ball out.
    if (absolute(ONF_play.landing.x) > far && absolute(me->x) > edge) s(actor, LANE) = -1;
    if (s(actor, LANE) != -1) ACT_move(actor, s(actor, LANE), 0);
    return 0;
}

} // namespace

ActorRecord* ASGN_blockpick(ActorRecord* actor)
{
    // Scores this one blocker against the eleven opponents, with positions taken from the same
    // reference point for both sides so that BLOCK_matchscore can compare them.
    FieldVector ref = line::reference(false);
    BlockerEntry me = {};
    me.actor = actor;
    me.args[0] = me.args[1] = me.args[2] = 255;
    me.vector = between(ref, at(actor));
    me.distance = PHYS_vectorlength(me.vector);
    me.angle = PHYS_vectorangle(me.vector);
    // A wall man is not eligible until the line has been passed.
    me.eligible = actor->queue[0].opcode == OP_WALL && !line::pastline() ? 0 : 1;
    ActorRecord* best = nullptr;
    int32_t top = 0;
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* d = ACT_lookup(actor->team ^ 1, slot);
        if (d == nullptr) continue;
        ThreatEntry t = {};
        t.defender = d;
        t.vector = between(ref, at(d));
        t.distance = PHYS_vectorlength(t.vector);
        t.angle = PHYS_vectorangle(t.vector);
        DisplayObject* f = d->figure;
        // A standing defender has no direction of motion to compare, so closing stays 0 for him.
        if (BODY_vx(f) != 0 || BODY_vy(f) != 0)
            t.closing = line::turn(PHYS_vectorangle({BODY_vx(f), BODY_vy(f)}), t.angle) <= 796 ? 1 : 0;
        if (BLOCK_threatok(&t) == 0) continue;
        int32_t score = BLOCK_matchscore(&me, &t);
        // Starting from 0 means a score must be positive to count. Ties stay with the lower slot,
        // and null comes back when nobody qualifies.
        if (score > top) {
            top = score;
            best = d;
        }
    }
    return best;
}

bool ASGN_blockhandlers(uint32_t opcode, AssignmentHandlers* out)
{
    switch (opcode) {
    case 8:
        *out = {returnerstart, returnerupdate, nullptr, ASGN_yes, ASGN_no};
        return true;
    case 17:
        *out = {downfieldstart, downfieldupdate, nullptr, ASGN_yes, downfieldstart};
        return true;
    case 27:
        *out = {wallstart, wallupdate, nullptr, ASGN_yes, wallstart};
        return true;
    case 47:
        *out = {leadstart, leadupdate, nullptr, ASGN_yes, leadstart};
        return true;
    default:
        // Opcodes not found here are passed on, so the answer for them is that of
        // ASGN_windowhandlers.
        return ASGN_windowhandlers(opcode, out);
    }
}
