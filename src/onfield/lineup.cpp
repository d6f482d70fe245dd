// The defence's line-up before the snap (opcode 30): each defender walks to
// his formation spot (mirrored in a flipped play, spread against tight sets,
// aligned on a receiver), shifts and shows blitzes, and counts as set; with
// the small helpers around the set bits and the analysis.
#include "onfield/lineup.h"

#include "game/state.h"
#include "game/team.h"
#include "league/stats.h"
#include "onfield/asgnhelpers.h"
#include "onfield/assign.h"
#include "onfield/defence.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "platform/framestate.h"
#include "plays/records.h"

namespace {

// Steers each defender to his formation spot before the snap and keeps the bits that tell whether
// the defence is set. The start handler loads a countdown into the actor's first state word, and
// the update handler decides from animation, countdown and movement when to take one step of
// ASGN_linestep. That step works from the front queue entry: argument 0 is the kind of line-up,
// argument 1 a receiver role or, for a shift, its phase. On arrival kinds 0 and 1 are overwritten
// with 255, so later steps no longer walk him to the formation spot.
constexpr int32_t YARD = 0x100000;
constexpr int32_t SIXTEENTH = 0x10000;
constexpr uint8_t OP_ANIM = 4, OP_MAN = 25, OP_LINEUP = 30, OP_DEEPZONE = 43;
constexpr uint8_t LINEDUP = 255;
// The team statistic that counts the offence's plays.
constexpr int32_t STAT_PLAYS = 27;
// The two shuffle words of animation 8 for a defender left of the ball and right of it.
constexpr int16_t SHUFFLES[2][2] = {{0, 1}, {2, 3}};

using asgn::arg;
using asgn::rnd;
using asgn::s;

// The lookup matches either member, so one pair serves both directions: with {3, 2} slot 3 takes
// slot 2's spot and slot 2 takes slot 3's, both with x negated. A slot in no pair keeps its spot
// and its sign.
struct MirrorPair {
    int8_t a, b; // b -1: the slot keeps its own spot
};
constexpr MirrorPair KIND1[] = {{0, -1}, {3, 2}, {6, 5}, {1, 9}, {8, 10}};
constexpr MirrorPair KIND2[] = {{9, -1}, {8, 10}, {3, 2}, {0, 1}, {6, 5}};
constexpr MirrorPair KIND3[] = {{0, -1}, {1, 9}, {8, 10}, {6, 5}};
constexpr MirrorPair KIND4[] = {{1, 9}, {8, 10}};
struct MirrorTable {
    const MirrorPair* pairs;
    uint32_t count;
};
// Indexed by the low three bits of the formation kind. Kinds 0 and 5-7 have no pairs, so a flip
// leaves their spots unchanged.
constexpr MirrorTable MIRRORS[8] = {{nullptr, 0}, {KIND1, 5},   {KIND2, 5},   {KIND3, 4},
                                    {KIND4, 2},   {nullptr, 0}, {nullptr, 0}, {nullptr, 0}};

ByteSpan formation(int32_t book, int16_t side)
{
    if (side < 0 || side > 1) return {};
    return PLAY_getformation(book, GAME_teams[side].currentformation);
}

ActorRecord* defender(int32_t slot)
{
    int16_t side = GAME_play.defence;
    return side < 0 || side > 1 ? nullptr : ACT_lookup(side, slot);
}

// Roles count from 1 while roleslots counts from 0. A slot above 10 means that nobody fills the
// role, and callers must expect null.
ActorRecord* roleplayer(int32_t role)
{
    if (role < 1 || role > 5) return nullptr;
    uint8_t slot = ONF_play.analysis.roleslots[role - 1];
    int16_t side = GAME_play.offence;
    if (slot > 10 || side < 0 || side > 1) return nullptr;
    return ACT_lookup(side, slot);
}

bool standing(const ActorRecord* actor)
{
    return actor->currentanim == 0 || actor->currentanim == 1;
}

bool still(ActorRecord* actor)
{
    return BODY_vx(actor->figure) == 0 && BODY_vy(actor->figure) == 0;
}

bool flipped()
{
    return ONF_play.analysis.flipped == 1;
}

// The spot (offsets from the ball spot's x and the line, 12.20 yards) the
// slot lines up on from a spot source, with the mirror pairs and the spread.
FieldVector lineupspot(const ActorRecord* actor, bool alternate)
{
    ByteSpan defence = formation(1, GAME_play.defence);
    int32_t c = actor->slot;
    bool negate = false;
    // From here c is the slot whose spot is read, while actor->slot still says who he is; the
    // spread test below needs the latter.
    if (flipped()) c = ASGN_lineupmirror(PLAY_formationkind(defence) & 7, c, &negate);
    FormationSpot spot = PLAY_formationspot(defence, static_cast<uint32_t>(c), true);
    const uint32_t* table =
        GAME_play.defence >= 0 && GAME_play.defence <= 1 ? GAME_teams[GAME_play.defence].spottable : nullptr;
    // The alternate spot comes from the team's own table if it has one, otherwise from the
    // formation's other spot set. Both are read with the mirrored slot.
    if (alternate)
        spot =
            table != nullptr ? PLAY_unpackspot(table[c]) : PLAY_formationspot(defence, static_cast<uint32_t>(c), false);
    // Spots are stored in sixteenths of a yard: 24 becomes 24 * 0x10000 = 0x180000, which is 1.5
    // yards in 12.20.
    FieldVector at = {spot.x * SIXTEENTH, spot.y * SIXTEENTH};
    if (negate) at.x = -at.x;
    uint8_t offencekind = PLAY_formationkind(formation(0, GAME_play.offence)) & 0x0F;
    // The spread replaces the whole spot, mirroring included. Slot 4 goes 9.625 yards left and 4
    // yards deep when the leftmost receiver is no further left than 7.25 yards; slot 7 does the
    // same on the right.
    if ((offencekind == 3 || offencekind == 4) && (PLAY_formationkind(defence) & 0x20) != 0) {
        if (actor->slot == 4 && STEER_receiverextremeleft() >= -29 * YARD / 4) at = {-77 * YARD / 8, 4 * YARD};
        if (actor->slot == 7 && STEER_receiverextremeright() < 29 * YARD / 4) at = {77 * YARD / 8, 4 * YARD};
    }
    return at;
}

void linedup(ActorRecord* actor)
{
    // Only kinds 0-2 are overwritten; higher kinds keep their number.
    if (arg(actor, 0) <= 2) actor->queue[0].args[0] = LINEDUP;
}

// Kind 2, the shift: the pre-snap timer from the offence's average time
// before its snaps.
int32_t shifttimer(const ActorRecord* actor)
{
    int16_t side = GAME_play.offence;
    int32_t ticks = side >= 0 && side <= 1 ? GAME_state.presnapticks[side] : 0;
    int32_t plays = side >= 0 && side <= 1 ? STAT_teamstat(side, STAT_PLAYS) : 0;
    // 3000 ticks over 10 plays give an average of 300, less a random part. Without a valid side,
    // ticks or plays, the timer is 120 plus a random part, which also avoids dividing by zero.
    int32_t t = ticks != 0 && plays != 0 ? ticks / plays - rnd(120) : rnd(180) + 120;
    if (actor->role <= ROLE_ROLB && t > 120) t = 120;
    return t;
}

int32_t shiftstep(ActorRecord* actor)
{
    DisplayObject* me = actor->figure;
    // Argument 1 is the phase: until it is 1, the code at the bottom prepares the shift. The
    // movement also waits for ASGN_alignment to be 1, and until then each call repeats the
    // preparation with a new timer.
    if (arg(actor, 1) == 1 && ASGN_alignment == 1) {
        if (actor->role <= ROLE_ROLB) {
            // The x offset is zero, so he only moves in depth, back to the whole yards saved in
            // argument 2.
            FieldVector offset = {0, GAME_play.line + arg(actor, 2) * YARD - me->y};
            if (STEER_blockerahead(actor) == 0) return 0;
            int32_t arrived = STEER_gooffset(actor, offset, 1, 0);
            AssignmentEntry& second = actor->queue[1];
            if (second.opcode != ASGN_IDLE) {
                // This runs on each such step, not just on arrival: 2 counts down to 1, and 0 or 1
                // is drawn afresh as 1 or 2.
                if (second.args[2] <= 1)
                    second.args[2] = static_cast<uint8_t>(rnd(2) + 1);
                else
                    --second.args[2];
            }
            return arrived;
        }
        // In a flipped play slots 4-7 are realigned together, and the 0 returned means this
        // defender does not count as arrived on this step.
        if (flipped()) {
            for (int32_t slot = 4; slot <= 7; ++slot)
                ASGN_defalignslot(slot, 1);
            return 0;
        }
        // The target is 8 yards to his own side of the ball and one yard beyond the line. A
        // defender exactly on the ball's x goes to the right.
        int32_t side = me->x < GAME_play.ballspotx ? -1 : 1;
        FieldVector offset = {GAME_play.ballspotx + side * 8 * YARD - me->x, GAME_play.line + YARD - me->y};
        if (STEER_blockerahead(actor) == 0) return 0;
        return STEER_gooffset(actor, offset, 1, 1);
    }
    actor->queue[0].args[1] = 1;
    s(actor, 0) = shifttimer(actor);
    // Saves his depth in whole yards, rounded toward zero: 4.5 yards is 72 sixteenths, and 72 / 16
    // gives 4.
    actor->queue[0].args[2] = static_cast<uint8_t>(((me->y - GAME_play.line) / SIXTEENTH / 16) & 0xFF);
    return 0;
}

} // namespace

int32_t ASGN_lineupmirror(int32_t kind, int32_t slot, bool* negate)
{
    *negate = false;
    const MirrorTable& table = MIRRORS[kind & 7];
    for (uint32_t i = 0; i < table.count; ++i) {
        const MirrorPair& pair = table.pairs[i];
        if (pair.a == slot || pair.b == slot) {
            *negate = true;
            // A slot paired with -1 keeps its own spot but still has its x negated.
            if (pair.b < 0) return slot;
            return pair.a == slot ? pair.b : pair.a;
        }
    }
    return slot;
}

int32_t ASGN_linestep(ActorRecord* actor)
{
    // A suspended human player counts as lined up at once, and role 255 stops any later alignment
    // on a receiver.
    if ((actor->flags & ACTF_HUMANSUSPENDED) != 0) {
        linedup(actor);
        actor->queue[0].args[1] = 255;
        return 1;
    }
    DisplayObject* me = actor->figure;
    uint8_t kind = arg(actor, 0), role = arg(actor, 1);
    // With a role given, b stays 0 if alignment is off or the receiver is not found, so he then
    // corrects only his depth and holds his x.
    int32_t b = 0;
    if (role != 255 && ASGN_alignment == 1 && kind != 2)
        if (ActorRecord* r = roleplayer(role)) b = r->figure->x - me->x;
    if (kind == 0 || kind == 1) {
        FieldVector at = lineupspot(actor, kind == 1);
        FieldVector offset = {role == 255 ? at.x + GAME_play.ballspotx - me->x : b, at.y + GAME_play.line - me->y};
        int32_t arrived = STEER_gooffset(actor, offset, 0, 1);
        if (arrived != 0) linedup(actor);
        return arrived;
    }
    if (kind == 2) return shiftstep(actor);
    // Past kinds 0-2 he keeps following his receiver's x, at the depth of the alternate spot.
    if (role != 255) {
        FieldVector at = lineupspot(actor, true);
        return STEER_gooffset(actor, {b, at.y + GAME_play.line - me->y}, 0, 1);
    }
    // Lined up already: he only turns to face the offence.
    int32_t octant = ACT_facingoctant(actor);
    if (octant >= 3 && octant <= 5) return 1;
    // He is stopped first, then the animation entry goes in front of the line-up, which stays
    // queued behind it.
    BODY_vx(me) = BODY_vy(me) = 0;
    AssignmentEntry settle = {OP_ANIM, {0, 7, 64}};
    ASGN_pushfront(actor, &settle);
    return 0;
}

uint16_t ASGN_linestart(ActorRecord* actor)
{
    // The countdown matters in the update's non-standing branch, where it delays the next step. A
    // shift entry whose phase is already nonzero gets a longer random wait of at least 45 ticks.
    s(actor, 0) = arg(actor, 0) == 11 ? rnd(30) : 4;
    if (arg(actor, 0) == 2 && arg(actor, 1) != 0) s(actor, 0) = rnd(90) + 45;
    return 0;
}

uint16_t ASGN_lineupdate(ActorRecord* actor)
{
    if (ASGN_postplayhandover(actor)) return 1;
    // The bit goes up on the first update that is not handed over, even if he is still walking, so
    // being set does not prove that he has reached his spot.
    actor->flags |= ACTF_SET;
    DisplayObject* me = actor->figure;
    int32_t anim = actor->currentanim;
    if (BODY_has(me, BODY_CLIPBUSY) && anim != 0 && anim != 1 && anim != ANIMKEY_STAND) return 0;
    if (standing(actor)) {
        if (ASGN_linestep(actor) != 0) {
            // A shift is left out here and keeps kind 2, so shiftstep goes on running after an
            // arrival.
            if (arg(actor, 0) <= 1) actor->queue[0].args[0] = LINEDUP;
            if (rnd(90) == 0 && actor->lookat.chain == nullptr && ONF_play.ball != nullptr)
                ANIM_lookatfor(&actor->lookat, me, ONF_play.ball, static_cast<int16_t>(rnd(120) + 90));
        }
        return 0;
    }
    if (GAME_play.down != -1) {
        s(actor, 0) -= VIEW_frameticks;
        // While time remains, a motionless defender just waits. One who is moving is stepped on
        // every update, so his walk is not interrupted by the countdown.
        if (s(actor, 0) >= 0 && still(actor)) return 0;
        s(actor, 0) = 2;
        if (ASGN_linestep(actor) == 0 || !still(actor)) return 0;
        if ((GAME_play.flags & PLAY_KICKPLAY) == 0 && rnd(90) == 0) {
            const int16_t* pair = SHUFFLES[me->x < GAME_play.ballspotx ? 0 : 1];
            AnimContext context = {actor, 0, {pair[rnd(2)], 0, 0, 0}};
            ACT_startanim(actor, 8, &context);
            ACT_setfacing(actor, 2048);
            return 0;
        }
    }
    if (!still(actor)) return 0;
    int32_t dx = me->x - GAME_play.ballspotx;
    // Near the ball, from the line to 1.875 yards beyond it, he faces heading 2048 and starts
    // animation 0, which moves him to the standing branch on later updates. Shifting defenders are
    // excluded.
    if (arg(actor, 0) != 2 && dx > -8 * YARD && dx < 8 * YARD) {
        if (me->y < GAME_play.line) return 0;
        if (me->y < GAME_play.line + 15 * YARD / 8) {
            ACT_setfacing(actor, 2048);
            ACT_startanim(actor, 0, nullptr);
        }
    }
    return 0;
}

// ---- helpers --------------------------------------------------------------------------

void ACT_clearsetbits()
{
    for (int32_t slot = 0; slot < 11; ++slot)
        if (ActorRecord* d = defender(slot)) d->flags &= ~ACTF_SET;
}

int32_t ACT_defenceset()
{
    // With the practice defence switched off no bits are needed; otherwise a single missing player
    // is enough to return 0.
    if (GAME_state.kind == GAMEKIND_PRACTICE && GAME_state.practicedefenceoff != 0) return 1;
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* d = defender(slot);
        if (d == nullptr || (d->flags & ACTF_SET) == 0) return 0;
    }
    return 1;
}

void ACT_marksetifbeyond(ActorRecord* actor)
{
    if (actor->figure->y > GAME_play.line + 5 * YARD / 8) actor->flags |= ACTF_SET;
}

void ASGN_resetreadslots()
{
    for (uint8_t i = 0; i < 5; ++i)
        ONF_play.analysis.readslots[i] = static_cast<uint8_t>(i + 1);
}

int32_t ASGN_defhaslinereceiver()
{
    ActorRecord* d = defender(6);
    if (d == nullptr) return 0;
    // Only slot 6 is examined, up to the first idle entry. A role argument of 255 means the
    // line-up is not tied to a receiver.
    for (const AssignmentEntry& entry : d->queue) {
        if (entry.opcode == ASGN_IDLE) break;
        if (entry.opcode == OP_LINEUP && entry.args[1] != 255) return 1;
    }
    return 0;
}

void ASGN_setlineupkind(ActorRecord* actor, int32_t kind)
{
    // Changes each line-up entry in the queue, including those not yet at the front, and does not
    // stop at an idle entry.
    for (AssignmentEntry& entry : actor->queue)
        if (entry.opcode == OP_LINEUP) entry.args[0] = static_cast<uint8_t>(kind);
}

int32_t ASGN_countdeepzones()
{
    int32_t count = 0;
    AssignmentEntry entry;
    for (int32_t slot = 0; slot < 11; ++slot) {
        int32_t found = ASGN_findscriptcmd(GAME_play.defence, slot, OP_DEEPZONE, 0, &entry);
        if (found == 0) ++count;
    }
    return count;
}

int32_t ASGN_routekind(int32_t code)
{
    // Any code not named here, negative ones included, falls through to 2.
    if (code == 0 || code == 2 || code == 3) return 1;
    if (code == 1 || (code >= 8 && code <= 10)) return 0;
    return 2;
}

int32_t ASGN_manassigned(int32_t role)
{
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* d = defender(slot);
        // Only the front entry counts; man coverage queued behind another assignment is not seen.
        if (d != nullptr && d->queue[0].opcode == OP_MAN && d->queue[0].args[0] == role) return 1;
    }
    return 0;
}

void ASGN_clearroles()
{
    for (uint8_t& role : ONF_play.analysis.defenceroles)
        role = 0;
}
