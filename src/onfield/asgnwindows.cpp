// The penalty windows of the players around the ball (the roughing window,
// opcode 38, and the false-start chance of the offensive linemen, 39) and the
// scripted pre-snap motion of a play (56) with its entries appended at team
// set-up.
#include "game/penalty.h"
#include "game/playstate.h"
#include "game/state.h"
#include "onfield/asgnhelpers.h"
#include "onfield/assign.h"
#include "onfield/blocking.h"
#include "onfield/defence.h"
#include "onfield/handlers.h"
#include "onfield/lineshared.h"
#include "onfield/move.h"
#include "onfield/play.h"
#include "plays/records.h"

// Supplies the start and update handlers of three queued assignments, which ASGN_windowhandlers
// hands out by opcode; other opcodes go on to ASGN_touchdownhandlers. The handlers keep their
// progress in the work words s(actor, n) of the player. Motion has two stages: ASGN_appendmotion
// queues a single entry at set-up, and the entry's start turns the script's commands into a path
// that its update walks. ASGN_motion.pending links the two, going up with an append and down with
// a plan, and timed motion waits until it is 0.
MotionState ASGN_motion = {-1, 0, 0};

namespace {

using asgn::arg;
using asgn::balllive;
using asgn::rnd;
using asgn::s;
using line::ticks;

constexpr int32_t YARD = 0x100000;
constexpr int32_t PACE_06 = 39322, PACE_08 = 52429;
constexpr uint8_t OP_DIVE = 5, OP_KNOCKED = 26, OP_BLOCK = 17, OP_LUNGE = 31, OP_MOTION = 56;
constexpr int32_t KIND_FALSESTART = 7, KIND_RUNNINGINTO = 15;
constexpr int32_t ANIM_LUNGESTEP = 3, ANIM_MOTIONEND = 46;
constexpr uint8_t MOTION_MAN = 0x01, MOTION_TIMED = 0x02, MOTION_STOP = 0x04, MOTION_ENDPOSE = 0x08;
constexpr uint32_t MOTION_POINTS = 9; // a slot holds at most 8 commands
constexpr int AT = 4, TO = 5;

bool suspended(const ActorRecord* actor)
{
    return (actor->flags & ACTF_HUMANSUSPENDED) != 0;
}

// ---- opcode 38, the roughing window ------------------------------------------------------------
// W0 window, W1 settle time, W2 strictness, W3 the kind considered.

uint16_t roughstart(ActorRecord* actor)
{
    // Contact made while this word runs down is thrown away; the 40 ticks set below are the time
    // in which it counts.
    s(actor, 0) = arg(actor, 1);
    actor->impact = 0;
    actor->flags &= static_cast<uint8_t>(~ACTF_HUMANSUSPENDED);
    s(actor, 1) = 40;
    s(actor, 3) = arg(actor, 0);
    // A higher level lowers the contact needed: level 3 gives 5, so kind 0 asks for an impact of
    // 40 and kinds 2 and 14 for 20.
    s(actor, 2) = 8 - PEN_getlevel(s(actor, 3));
    return GAME_play.down == -1 || GAME_play.down == 0 ? 1 : 0;
}

bool diving(const ActorRecord* actor)
{
    return actor != nullptr && (actor->queue[0].opcode == OP_DIVE || actor->queue[0].opcode == OP_LUNGE);
}

uint16_t trypenalty(ActorRecord* actor, int32_t kind, ActorRecord* partner)
{
    const int32_t bally = ONF_play.ball != nullptr ? ONF_play.ball->y : GAME_play.line;
    if (PEN_call(kind, partner, actor->figure->y, bally) != 0) {
        // Knocked is given first and block is then put behind it, so that he goes back to blocking
        // once the knocked entry is popped.
        const AssignmentEntry knocked = {OP_KNOCKED, {0, 0, 0}}, block = {OP_BLOCK, {0, 0, 0}};
        ASGN_replace(actor, &knocked);
        ASGN_insertsecond(actor, &block);
    } else {
        const AssignmentEntry block = {OP_BLOCK, {0, 0, 0}};
        ASGN_replace(actor, &block);
    }
    return 1;
}

uint16_t roughupdate(ActorRecord* actor)
{
    if (GAME_play.down == -1) return 1;
    if (suspended(actor)) return 0;
    if (s(actor, 0) > 0) {
        s(actor, 0) -= ticks();
        actor->impact = 0;
        return 0;
    }
    s(actor, 1) -= ticks();
    // At 4 ticks an update the tenth pass leaves 0 and still judges contact; the eleventh leaves
    // -4 and returns 1.
    if (s(actor, 1) < 0) return 1;
    if (actor->impact == 0) return 0;
    ActorRecord* partner = actor->opponent;
    const int32_t strict = s(actor, 2), contact = actor->impact;
    switch (s(actor, 3)) {
    case 0:
        if ((actor->flags & ACTF_OFFENCE) == 0) return 1;
        if (diving(partner) && contact >= 8 * strict) return trypenalty(actor, 0, partner);
        return 0;
    case 1:
        // With a strictness of 5, an impact of 21 to 39 is tried as KIND_RUNNINGINTO and 40 or
        // more as kind 1; 20 or less is ignored.
        if (ONF_play.landingset && contact > 4 * strict)
            return trypenalty(actor, contact < 8 * strict ? KIND_RUNNINGINTO : 1, partner);
        return 0;
    case 2:
    case 14:
        if (diving(partner) && contact >= 4 * strict && GAME_play.whistledelay == 0 && ACT_human(partner))
            return trypenalty(actor, s(actor, 3), partner);
        return 0;
    default:
        return 0;
    }
}

// ---- opcode 39, the false-start chance ----------------------------------------------------------
// W0 jump timer, W1 roll range.

uint16_t falsestartstart(ActorRecord* actor)
{
    const int32_t level = PEN_getlevel(KIND_FALSESTART);
    s(actor, 0) = -1;
    const int32_t chance = 10 - level;
    // Awareness 80, a draw of 6 and level 5 give (10 + 6 + 24) * 5 = 200, stored as 4000, so the
    // update's roll of 3 or less comes up about once in 1000. Level 10 stores 0, which the update
    // takes as no chance.
    const int32_t pause = (actor->awareness / 8 + rnd(12) + 24) * chance;
    s(actor, 1) = 20 * pause;
    return rnd(level) == 0 || actor->role == ROLE_C ? 1 : 0;
}

uint16_t falsestartupdate(ActorRecord* actor)
{
    if (PEN_getlevel(KIND_FALSESTART) == 0) return 1;
    if (s(actor, 0) < 0) {
        if (ASGN_postplayhandover(actor)) return 1;
        if (s(actor, 1) != 0 && GAME_presnapwait() > 0 && rnd(s(actor, 1)) <= 3) {
            if (PEN_pending() != 0) return 1;
            // At 4 ticks an update the timer runs 6, 2, -2; he steps on all three, and the
            // negative value returns the next update to the waiting branch.
            s(actor, 0) = 10;
            PEN_falsestart(actor);
        }
        return 0;
    }
    s(actor, 0) -= ticks();
    if (s(actor, 0) != 0) {
        const bool forward = (GAME_play.flags & PLAY_RUNPLAY) != 0;
        AnimContext* context = ACT_requestanim(actor, ANIM_LUNGESTEP);
        if (context != nullptr) context->params[1] = forward ? 0 : 1;
        ACT_moveface(actor, forward ? 0 : 2048, ACT_getfacing(actor), PACE_06);
    }
    return 0;
}

// ---- opcode 56, the scripted pre-snap motion -----------------------------------------------------
// W0 end animation, W4 the point he is at, W5 the point he goes to (point
// indices); the points of each player's path are kept per side and slot.

FieldVector points[2][11][MOTION_POINTS];
uint8_t stops[2][11][MOTION_POINTS]; // the stop-point flag of the command that leads to each point

bool flipped()
{
    return (GAME_play.offenceplay & 0x2000) != 0 && PLAY_formationunflagged(0, GAME_play.offenceformation) != 0;
}

bool owned(const ActorRecord* actor)
{
    return actor->team < 2 && actor->slot < 11;
}

void planmotion(ActorRecord* actor)
{
    FieldVector* path = points[actor->team][actor->slot];
    uint8_t* stop = stops[actor->team][actor->slot];
    const bool mirror = flipped();
    s(actor, 0) = actor->currentanim;
    path[0] = {actor->figure->x, actor->figure->y};
    stop[0] = 0;
    uint32_t count = 1;
    AssignmentEntry command;
    // ASGN_findscriptcmd answers n while an nth match exists, so the first gap ends the loop; the
    // count test keeps the writes inside the 9 points.
    for (int32_t n = 0;
         count < MOTION_POINTS && ASGN_findscriptcmd(actor->team, actor->slot, OP_MOTION, n, &command) == n;
         ++n, ++count) {
        // A heading byte of 32 becomes 1024, a quarter turn; mirrored it is 3071, the same angle
        // to the other side.
        int32_t heading = command.args[1] * 32;
        if (mirror) heading = 4095 - heading;
        FieldVector step;
        PHYS_anglevector(heading, &step, command.args[0] * (YARD / 4));
        path[count] = {path[count - 1].x + step.x, path[count - 1].y + step.y};
        stop[count] = (command.args[2] & MOTION_STOP) != 0 ? 1 : 0;
        if ((command.args[2] & MOTION_ENDPOSE) != 0) s(actor, 0) = ANIM_MOTIONEND;
    }
    // The count includes point 0, his starting place, so 1 means a path without steps, and 0 is
    // left to mean not planned yet.
    actor->queue[0].args[0] = static_cast<uint8_t>(count);
    s(actor, AT) = s(actor, TO) = 0;
    if (ASGN_motion.slot == actor->slot) {
        const int32_t run = path[count - 1].x - path[0].x;
        if (mirror ? run < 0 : run > 0) ASGN_motion.flag = 0;
    }
    if (ASGN_motion.pending > 0) --ASGN_motion.pending;
}

uint16_t motionstart(ActorRecord* actor)
{
    if (balllive() || !owned(actor)) return 1;
    // A restarted entry already holds its count and keeps its path; planning again would take
    // point 0 from wherever he has got to.
    if (arg(actor, 0) == 0) planmotion(actor);
    return 0;
}

uint16_t motionupdate(ActorRecord* actor)
{
    if (balllive() || !owned(actor)) return 1;
    const int32_t count = arg(actor, 0);
    if (count == 0) return 1;
    const FieldVector* path = points[actor->team][actor->slot];
    // Waits until the appended paths are planned and the players are set; args[1] is then cleared
    // so that he sets off only once.
    if (ASGN_motion.pending == 0 && arg(actor, 1) == 1 && GAME_playersnotset() == 0) {
        // Timed with the snap: he sets off toward the last point.
        actor->queue[0].args[1] = 0;
        s(actor, TO) = count > 1 ? 1 : 0;
    }
    int32_t& current = s(actor, TO);
    int32_t& previous = s(actor, AT);
    if (current == previous || current < 0 || current >= count) return 0;
    const FieldVector to = path[current];
    const int32_t dx = to.x - actor->figure->x, dy = to.y - actor->figure->y;
    if (PHYS_octdistance(dx, dy) > YARD) {
        const int32_t heading = PHYS_vectorangle({dx, dy});
        // 1366 is a third of a turn: on a heading further from 0 than that, he faces 0 and backs
        // away instead of turning round.
        const int32_t facing = line::turn(heading, 0) <= 1366 ? heading : 0;
        ACT_moveface(actor, heading, facing, PACE_08);
        return 0;
    }
    const bool forward = current > previous;
    int32_t next = current;
    // With 3 points and no stop flags he reaches point 1, goes on to 2, finds 3 out of range and
    // ends there. The direction must be read before previous is overwritten.
    if (stops[actor->team][actor->slot][current] == 0) next = forward ? current + 1 : current - 1;
    if (next < 0 || next >= count) next = current;
    previous = current;
    if (next == current) {
        BODY_vx(actor->figure) = BODY_vy(actor->figure) = 0;
        ACT_setfacing(actor, 0);
        ACT_startanim(actor, s(actor, 0), nullptr);
        return 0;
    }
    current = next;
    return 0;
}

} // namespace

bool ASGN_motionpath(const ActorRecord* actor, MotionPath* out)
{
    if (!owned(actor) || actor->queue[0].opcode != OP_MOTION) return false;
    const uint32_t count = actor->queue[0].args[0];
    if (count == 0 || count > MOTION_POINTS) return false;
    const FieldVector* path = points[actor->team][actor->slot];
    *out = {static_cast<int32_t>(count) - 1, path[count - 1].x < path[0].x};
    return true;
}

void ASGN_appendmotion(ActorRecord* actor)
{
    AssignmentEntry command;
    if (ASGN_findscriptcmd(actor->team, actor->slot, OP_MOTION, 0, &command) != 0) return;
    AssignmentEntry entry = {OP_MOTION, {0, 0, actor->slot}};
    for (int32_t n = 0; ASGN_findscriptcmd(actor->team, actor->slot, OP_MOTION, n, &command) == n; ++n) {
        if (GAME_state.practiceeditor != 0 || (command.args[2] & MOTION_MAN) == 0) continue;
        ASGN_motion.slot = actor->slot;
        ASGN_motion.flag = 1;
        const bool computer = (GAME_play.flags & PLAY_HUMANOFFENCE) == 0;
        // An untimed command of a computer offence still becomes timed on 30 draws in 100, except
        // in the no-huddle.
        if ((command.args[2] & MOTION_TIMED) != 0 || (computer && GAME_play.nohuddle == 0 && rnd(100) < 30))
            entry.args[1] = 1;
    }
    // Must come before the append: on an empty queue that call can start the entry at once, and
    // planmotion would find 0, skip its decrement and leave the count one too high.
    ++ASGN_motion.pending;
    ASGN_append(actor, &entry);
}

bool ASGN_windowhandlers(uint32_t opcode, AssignmentHandlers* out)
{
    switch (opcode) {
    case 38:
        *out = {roughstart, roughupdate, nullptr, ASGN_no, ASGN_no};
        return true;
    case 39:
        *out = {falsestartstart, falsestartupdate, nullptr, ASGN_no, ASGN_no};
        return true;
    case 56:
        *out = {motionstart, motionupdate, nullptr, ASGN_yes, motionstart};
        return true;
    default:
        return ASGN_touchdownhandlers(opcode, out);
    }
}
