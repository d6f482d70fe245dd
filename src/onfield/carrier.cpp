// The computer ball carrier (9) with his lane choice over the occupancy map,
// the runs to a spot (10, 16), straight ahead (29) and into open space (15).
#include "game/state.h"
#include "game/team.h"
#include "onfield/asgnhelpers.h"
#include "onfield/assign.h"
#include "onfield/defence.h"
#include "onfield/launch.h"
#include "onfield/line.h"
#include "onfield/move.h"
#include "onfield/offence.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "onfield/usercontrol.h"
#include "platform/framestate.h"
#include "plays/records.h"
#include "sound/fx.h"

#include <cstdlib>

namespace {

// Steers computer players through queued assignments: a start handler fills working words through
// s(), and an update handler runs until it returns 1. A carrier decision rebuilds the crowd map,
// picks a weight row, scores eight octants into a lane and may push an evasive move in front of
// itself. The lane choice and the evasive moves read the shared STEER_crowdsums, so the map must
// be built before either runs. A sum further below 0 means a more crowded octant. Headings run
// 4096 to the circle, with 0 toward greater y and 1024 toward greater x.
constexpr int32_t YARD = 0x100000;
constexpr int32_t QUARTER = YARD / 4;
constexpr uint8_t OP_BLOCK = 17, OP_DIVE = 5, OP_SPIN = 20, OP_HURDLE = 21, OP_SIDESTEP = 24, OP_SPOTRUN = 10,
                  OP_STRAIGHT = 29, OP_OPENSPACE = 15, OP_STIFFARM = 50, OP_CUT = 57, OP_BURST = 58;
constexpr int32_t ANIM_STAND = 54;
// The play word's special-teams bits: a return play with its return side.
constexpr uint16_t SPECIALTEAMS = 0x6000;

using asgn::arg;
using asgn::rnd;
using asgn::s;
using offence::flag;
using offence::suspended;
using offence::ticks;

// Row weights of the carrier's lane choice, plain and in a hurry-up.
constexpr int8_t ROWS[2][5][8] = {
    {{3, 2, -18, -30, -40, -30, -18, 2},
     {4, -15, -20, -25, -30, -25, 4, 8},
     {4, 8, 4, -25, -30, -25, -20, -15},
     {5, 4, -44, -55, -70, -55, -44, 4},
     {5, 4, -10, -30, -40, -30, -10, 4}},
    {{3, 2, -18, -30, -40, -30, -18, 2},
     {4, -25, -30, -35, -40, -35, 4, 8},
     {4, 8, 4, -35, -40, -35, -30, -25},
     {5, 4, -44, -55, -70, -55, -44, 4},
     {8, 4, -8, -20, -30, -20, -8, 4}},
};

void push(ActorRecord* actor, uint8_t opcode, uint8_t a1 = 0, uint8_t a2 = 0, uint8_t a3 = 0)
{
    AssignmentEntry entry = {opcode, {a1, a2, a3}};
    ASGN_pushfront(actor, &entry);
}

// Counts a timer down by the frame's ticks; true when it fell below 0.
bool expired(int32_t& timer)
{
    timer -= ticks();
    return timer < 0;
}

// The hit carrier staggers, and the crowd reacts for a computer offence.
void hitreaction(ActorRecord* actor)
{
    BLOCK_carrierhit(actor);
    if (GAME_play.offence != 0) SND_trackmarker(9);
}

// Octants are 512 heading units wide, so 7, 0 and 1 are upfield and its two diagonals.
int32_t facingahead(int32_t octant)
{
    return octant == 7 || octant == 0 || octant == 1;
}

int32_t crowdtotal()
{
    int32_t sum = 0;
    for (int16_t v : STEER_crowdsums)
        sum += v;
    return sum;
}

// The kick returner's end-zone choice: 50 downs the ball (the assignment
// ends), 60 runs it out.
bool endzonechoice(ActorRecord* actor)
{
    // A value of 0 or more means the choice is already made, so it is taken once per play.
    if (GAME_play.endzonereturn < 0 || ONF_play.carrier != actor) return false;
    // A returner not deeper than -51 yards skips the search and gets 60 at once. Deeper, a single
    // opponent past -20 yards is enough to down the ball.
    if (actor->figure->y < -51 * YARD) {
        for (int32_t slot = 0; slot < 11; ++slot) {
            ActorRecord* opponent = ACT_lookup(1 - actor->team, slot);
            if (opponent != nullptr && opponent->figure->y < -20 * YARD) {
                GAME_play.endzonereturn = 50;
                BODY_vy(actor->figure) = 0;
                return true;
            }
        }
    }
    GAME_play.endzonereturn = 60;
    return false;
}

// The evasive moves of one decision; true when the step ends here.
bool evasivemoves(ActorRecord* actor, int32_t lane)
{
    DisplayObject* figure = actor->figure;
    const int32_t facing = ACT_getfacing(actor);
    const int32_t o = ACT_facingoctant(actor);
    const int16_t* sums = STEER_crowdsums;
    const int32_t x = figure->x, vx = BODY_vx(figure), vy = BODY_vy(figure);
    // One bit per octant; a blocked octant straight ahead outranks the other moves and needs no
    // roll.
    if ((STEER_crowdblocked & (1u << o)) != 0) {
        push(actor, OP_HURDLE);
        return true;
    }
    // A spin needs a hit above 15, a crowd ahead, enough speed and crowds on both flanks, 90
    // degrees either side of the facing. Agility above 178 passes without a roll; agility 120
    // passes when rnd(100) is below 120 / 8 + 15 = 30.
    if (actor->impact > 15 && sums[o] != 0 && (actor->agility > 178 || rnd(100) < actor->agility / 8 + 15) &&
        (std::abs(vx) > 0x18000 || vy > 0x18000) && sums[(o + 2) & 7] < -5 && sums[(o + 6) & 7] < -5) {
        push(actor, OP_SPIN, static_cast<uint8_t>(USER_spinside(actor)));
        return true;
    }
    bool allzero = true;
    for (int32_t i = 0; i < 8; ++i)
        allzero = allzero && sums[i] == 0;
    if (allzero) {
        // Adding 682 before the mask makes one test of a window that wraps through 0, about 60
        // degrees either side of upfield. Facing 3500 becomes 4182, masked to 86, and passes;
        // facing 1000 becomes 1682 and fails.
        if (((facing + 682) & 4095) < 1365 && std::abs(x) < 21 * YARD && rnd(100) < 10) {
            // The evasive moves take their heading in sixteenths, so 4095 fits a byte as 255. The
            // runs with opcodes 10 and 29 take theirs in units of 32; the two scales must not be
            // mixed.
            push(actor, OP_BURST, static_cast<uint8_t>(facing / 16));
            return true;
        }
    } else if (facingahead(o)) {
        if (vy > 0x10000 && !flag(PLAY_HURRYUP) && figure->y > 48 * YARD && crowdtotal() < -16) {
            push(actor, OP_DIVE, static_cast<uint8_t>(facing / 16));
            return true;
        }
        if (rnd(100) < 25 && std::abs(x) < 22 * YARD) {
            // The first octant below -3 in this order decides. A crowd exactly 90 degrees off the
            // facing gets the stiff arm, another one a sidestep along the lane. Facing octant 1, a
            // crowd in 7 gives (7 - 1) & 7 = 6, a stiff arm; one in 0 gives 7, a sidestep.
            for (int32_t octant : {6, 7, 0, 1, 2}) {
                if (sums[octant] >= -3) continue;
                int32_t difference = (octant - o) & 7;
                if (difference == 2 || difference == 6)
                    push(actor, OP_STIFFARM, 0);
                else
                    push(actor, OP_SIDESTEP, static_cast<uint8_t>(lane / 16));
                return true;
            }
            if (sums[0] == 0) {
                push(actor, OP_BURST, static_cast<uint8_t>(facing / 16));
                return true;
            }
        }
        const FieldVector at = {x, figure->y};
        const int32_t course = PHYS_vectorangle({vx, vy});
        // The search follows the direction of travel, not the facing, since the two can differ
        // while he turns.
        ActorRecord* near = ACT_nearestinarc(at, 1 - actor->team, 0, 11, course, 585);
        // The cut needs a defender within 2.75 yards, the same agility roll as the spin and then a
        // second roll below 60.
        if (near != nullptr && (actor->agility > 178 || rnd(100) < actor->agility / 8 + 15) &&
            PHYS_octdistance(near->figure->x - x, near->figure->y - figure->y) < 11 * QUARTER && rnd(100) < 60) {
            // Facing upfield with no sideways speed, he starts the cut from a straight line,
            // whatever his course was.
            ACT_setfacing(actor, 0);
            BODY_vx(figure) = 0;
            push(actor, OP_CUT, static_cast<uint8_t>(lane / 16));
            return true;
        }
    }
    return ASGN_pushhighstep(actor) == 1;
}

// ---- opcode 9, the computer ball carrier --------------------------------------------
// W0 decision timer, W1 move timer, W2 lane heading, W3 furthest y.

uint16_t carrierstart(ActorRecord* actor)
{
    if (suspended(actor)) return 0;
    s(actor, 2) = arg(actor, 1) * 32;
    s(actor, 0) = 0;
    // Break tackle shortens the wait before the first evasive move: 160 gives 20 - 10 = 10 ticks.
    s(actor, 1) = 20 - actor->breaktackle / 16;
    // Starting the furthest y at the line means a carrier more than a yard behind it counts as
    // having lost ground from his first decision, which selects row 4.
    s(actor, 3) = GAME_play.line;
    return 0;
}

// The hit is handled first, so it registers even on a step that hands over, changes the assignment
// or is suspended. The move timer runs every active step, but it is consulted only when the
// decision timer expires; between decisions he keeps running along the last lane.
uint16_t carrierupdate(ActorRecord* actor)
{
    if (actor->impact != 0) hitreaction(actor);
    if (ASGN_postplayhandover(actor)) return 1;
    if (ONF_play.carrier != actor) return ASGN_frontbecomes(actor, OP_BLOCK);
    if (suspended(actor)) return 0;
    if (endzonechoice(actor)) return 1;
    s(actor, 1) -= ticks();
    if (expired(s(actor, 0))) {
        // Higher awareness means more frequent decisions. Awareness 255 gives -4, already expired,
        // so he decides again on the next active step; awareness 0 gives 7 - 4 = 3 ticks.
        s(actor, 0) = ((255 - actor->awareness) >> 5) - 4;
        if (actor->figure->y > 50 * YARD) return 1;
        STEER_crowdmap(actor);
        int32_t row = ASGN_carrierrow(actor, &s(actor, 3));
        s(actor, 2) = ASGN_carrierlane(actor, row);
        // The pushed move takes over, so the step ends without ACT_move. The lane is already
        // stored by then, as the moves need it for their direction.
        if (s(actor, 1) < 0 && !BODY_has(actor->figure, BODY_ANIMLOCK) && evasivemoves(actor, s(actor, 2))) return 0;
    }
    ACT_move(actor, s(actor, 2), 0);
    return 0;
}

// ---- opcodes 10 and 16, the run to a spot --------------------------------------------
// W0, W1 target, W2 planned heading, W3 mirror state, W5 the option read's timer.

bool queuedbeforeturn(const ActorRecord* actor, uint8_t wanted)
{
    // Starts behind the front entry and stops at an idle entry or opcode 1, so a match beyond
    // either is not found.
    for (uint32_t i = 1; i < ASGN_QUEUE; ++i) {
        uint8_t opcode = actor->queue[i].opcode;
        if (opcode == ASGN_IDLE || opcode == 1) return false;
        if (opcode == wanted) return true;
    }
    return false;
}

// Turns a distance in quarter yards and a heading in units of 32 into a fixed target. The target
// and planned heading are stored even when suspended; only the handover and the W5 reset wait.
uint16_t spotrunstart(ActorRecord* actor)
{
    // Both opcodes read distance and heading from the same arguments, so they carry over
    // unchanged. This also catches the run pushed by openupdate, whose open-space entry still
    // waits behind it.
    if (queuedbeforeturn(actor, OP_OPENSPACE)) {
        ASGN_frontbecomes(actor, OP_STRAIGHT, arg(actor, 0), arg(actor, 1), arg(actor, 2));
        return 0;
    }
    const bool turned = flag(PLAY_TURNOVER);
    // On down -1 the mirror state starts at 1 without the half turn, so a resume with the turnover
    // flag set leaves the target as it is. On other downs the state and the half turn go together:
    // argument 16 gives 512, or 2560 after a turnover.
    s(actor, 3) = GAME_play.down == -1 ? 1 : (turned ? 1 : 0);
    int32_t heading = arg(actor, 1) * 32 + (turned && GAME_play.down != -1 ? 2048 : 0);
    s(actor, 2) = heading & 0xFFF;
    FieldVector offset = {};
    PHYS_anglevector(s(actor, 2), &offset, arg(actor, 0) * QUARTER);
    DisplayObject* figure = actor->figure;
    int32_t tx = figure->x + offset.x, ty = figure->y + offset.y;
    // Past 25 yards the sideways part shrinks to two thirds instead of being clamped: from 18
    // yards with 9 more, the target moves from 27 to 24.
    if (std::abs(tx) > 25 * YARD) tx = figure->x + offset.x * 2 / 3;
    if (ty < -117 * YARD / 2) ty = -117 * YARD / 2;
    if (ty > 57 * YARD) ty = 57 * YARD;
    s(actor, 0) = tx;
    s(actor, 1) = ty;
    if (!suspended(actor)) {
        if (ASGN_postplayhandover(actor)) return 0;
        s(actor, 5) = 0;
    }
    return 0;
}

// Mirrors the target through the field's centre when the turnover flag no longer matches the
// stored state. The planned heading must turn with it, because the end test compares the two.
// Storing the new state keeps a second resume from mirroring again.
uint16_t spotrunresume(ActorRecord* actor)
{
    int32_t turned = flag(PLAY_TURNOVER) ? 1 : 0;
    if (turned != s(actor, 3)) {
        s(actor, 3) = turned;
        s(actor, 0) = -s(actor, 0);
        s(actor, 1) = -s(actor, 1);
        s(actor, 2) = (s(actor, 2) + 2048) & 0xFFF;
    }
    return 0;
}

uint16_t standrunstart(ActorRecord* actor)
{
    ACT_startanim(actor, ANIM_STAND, ACT_requestanim(actor, ANIM_STAND));
    return spotrunstart(actor);
}

// Contact turns him into a blocker except on a pass play, where he keeps running to the spot.
uint16_t standrunupdate(ActorRecord* actor)
{
    if (actor->impact == 0 || flag(PLAY_PASSPLAY)) return ASGN_spotrunupdate(actor);
    return ASGN_frontbecomes(actor, OP_BLOCK);
}

// ---- opcode 29, the run straight ---------------------------------------------------
// W0, W1 start spot, W2 distance, W3 heading.

uint16_t straightstart(ActorRecord* actor)
{
    if (suspended(actor)) return 0;
    s(actor, 0) = actor->figure->x;
    s(actor, 1) = actor->figure->y;
    // One yard is added to the ordered distance: argument 20 means 5 yards and ends the run past
    // 6.
    s(actor, 2) = arg(actor, 0) * QUARTER + YARD;
    s(actor, 3) = arg(actor, 1) * 32;
    return 0;
}

uint16_t straightupdate(ActorRecord* actor)
{
    if (ASGN_postplayhandover(actor)) return 1;
    if (suspended(actor)) return 0;
    DisplayObject* figure = actor->figure;
    const int32_t heading = s(actor, 3);
    // Only a heading toward the near sideline ends the run, so a player already wide can still run
    // back inside. Halving the sideways speed keeps him from sliding on at full pace.
    if ((heading < 2048 && figure->x > 23 * YARD) || (heading > 2048 && figure->x < -23 * YARD)) {
        BODY_vx(figure) /= 2;
        return 1;
    }
    if (((heading + 1024) & 4095) < 2048 && figure->y > 58 * YARD) {
        BODY_vy(figure) /= 2;
        return 1;
    }
    // While he faces more than 170 units, about 15 degrees, off his heading, his speed is scaled
    // each step. The factor rises from 2048 at agility 0 to 4088 at 255, so agile players lose
    // less in the turn.
    if (std::abs(ANGLE_fold(ACT_getfacing(actor), heading)) > 170) {
        const int32_t brake = 2048 + 8 * actor->agility;
        BODY_vx(figure) = FX_mul(BODY_vx(figure), brake, 16);
        BODY_vy(figure) = FX_mul(BODY_vy(figure), brake, 16);
    }
    ACT_move(actor, heading, 0);
    // Measured from where the run began, not from a target, so being pushed off course still
    // counts as distance covered.
    return PHYS_octdistance(figure->x - s(actor, 0), figure->y - s(actor, 1)) > s(actor, 2) ? 1 : 0;
}

// ---- opcode 15, the open-space run -------------------------------------------------
// W0 decision timer.

uint16_t openstart(ActorRecord* actor)
{
    if (!suspended(actor)) s(actor, 0) = rnd(6) + 6;
    return 0;
}

// Rates one landing spot, higher being more open. Any spot in play scores at least -250, from 11
// defenders, 5 teammates and the first-down penalty, so -1000 ranks below every one of them even
// after the ball bonus.
int32_t spotscore(const ActorRecord* actor, int32_t x, int32_t y)
{
    if (std::abs(x) > 25 * YARD || y > 60 * YARD || y < GAME_play.line) return -1000;
    int32_t score = 0;
    for (int32_t slot = 0; slot < 11; ++slot) {
        const ActorRecord* d = ACT_lookup(1 - actor->team, slot);
        if (d == nullptr) continue;
        int32_t distance = PHYS_octdistance(d->figure->x - x, d->figure->y - y);
        // The shift gives whole yards: a defender 3.5 yards away costs 3 - 10 = -7, one at 10
        // yards or more nothing.
        if (distance < 10 * YARD) score += (distance >> 20) - 10;
    }
    for (int32_t slot = 1; slot <= 5; ++slot) {
        if (slot == actor->slot) continue;
        ActorRecord* mate = ACT_lookup(actor->team, slot);
        if (mate == nullptr) continue;
        DisplayObject* f = mate->figure;
        // Teammates in slots 1 to 5 are judged where 32 steps of their current velocity would take
        // them, and cost 10 more than a defender at the same distance, which spreads the receivers
        // apart.
        int32_t distance = PHYS_octdistance(f->x + 32 * BODY_vx(f) - x, f->y + 32 * BODY_vy(f) - y);
        if (distance < 10 * YARD) score += (distance >> 20) - 20;
    }
    if (GAME_play.down >= 3 && y < GAME_play.firstdown) score -= 40;
    return score;
}

uint16_t openupdate(ActorRecord* actor)
{
    if (ASGN_postplayhandover(actor)) return 1;
    if (flag(PLAY_CROSSEDLINE)) return ASGN_frontbecomes(actor, OP_BLOCK);
    if (!expired(s(actor, 0))) return 0;
    // The distance is drawn once for all eight directions, so the scores differ by direction only.
    // A draw of 64 gives 12 yards, passed on as 48 quarter yards.
    const int32_t distance = 8 * YARD + rnd(128) * (YARD / 16);
    DisplayObject* figure = actor->figure;
    int32_t scores[8];
    for (int32_t i = 0; i < 8; ++i) {
        FieldVector offset = {};
        PHYS_anglevector(i * 511, &offset, distance);
        scores[i] = spotscore(actor, figure->x + offset.x, figure->y + offset.y);
    }
    if (ONF_play.ball != nullptr) {
        // The octant toward the ball gains 25 and its neighbours 15, drawing him back to it unless
        // the crowd there costs more.
        int32_t toball = PHYS_vectoroctant({ONF_play.ball->x - figure->x, ONF_play.ball->y - figure->y});
        scores[toball] += 25;
        scores[(toball + 1) & 7] += 15;
        scores[(toball + 7) & 7] += 15;
    }
    // Octant 4, straight back, stands only if no score beats -999. The strict comparison gives
    // ties to the lower octant.
    int32_t best = 4, bestscore = -999;
    for (int32_t i = 0; i < 8; ++i) {
        if (scores[i] > bestscore) {
            bestscore = scores[i];
            best = i;
        }
    }
    // The heading is cut to units of 32: octant 2 gives 1023, then 31, which the run turns back
    // into 992.
    push(actor, OP_SPOTRUN, static_cast<uint8_t>(distance / QUARTER), static_cast<uint8_t>((best * 4095 / 8) >> 5));
    return 0;
}

} // namespace

// ---- shared --------------------------------------------------------------------------

int32_t ASGN_carrierrow(ActorRecord* actor, int32_t* furthesty)
{
    // Later tests override earlier ones: lost ground beats the sidelines, which beat having
    // crossed the line. The furthest y is raised before it is compared, so only a real retreat of
    // more than a yard selects row 4.
    DisplayObject* figure = actor->figure;
    int32_t row = 0;
    if (flag(PLAY_CROSSEDLINE)) row = 3;
    if (figure->x < -21 * YARD) row = 2;
    if (figure->x > 21 * YARD) row = 1;
    if (figure->y > *furthesty) *furthesty = figure->y;
    if (*furthesty - figure->y > YARD) row = 4;
    return row;
}

// Adds the row's weights to the crowd sums and returns a heading, not an octant. The bias goes
// into a local copy, so the evasive moves that follow still see the plain sums.
int32_t ASGN_carrierlane(ActorRecord* actor, int32_t row)
{
    DisplayObject* figure = actor->figure;
    const int32_t x = figure->x;
    int32_t scores[8];
    for (int32_t i = 0; i < 8; ++i)
        scores[i] = STEER_crowdsums[i];
    // The designed hole before the ball crosses the line of a run play.
    if (!flag(PLAY_CROSSEDLINE) && flag(PLAY_RUNPLAY)) {
        const int32_t hole = BLOCK_state.hole, spot = GAME_play.ballspotx;
        // Hole 0 aims 8 yards to the low-x side of the ball and hole 9 the same distance to the
        // high-x side. Penalising straight ahead and the far diagonal favours the wanted diagonal
        // until he is wide enough.
        if (hole == 0) {
            if (spot - x < 8 * YARD) scores[1] -= 2, scores[0] -= 2;
        } else if (hole == 9) {
            if (spot - x > -8 * YARD) scores[7] -= 2, scores[0] -= 2;
        } else {
            // Hole 4 lies at the ball and each step is 1.75 yards. With hole 6 and the runner at
            // the ball, d is 3.5 yards, so octants 7 and 0 lose 2 and octant 1 gains by
            // comparison. Within a yard there is no bias.
            int32_t d = spot + (hole - 4) * (7 * YARD / 4) - x;
            if (std::abs(d) > YARD) {
                if (d <= 0)
                    scores[1] -= 2, scores[0] -= 2;
                else
                    scores[7] -= 2, scores[0] -= 2;
            }
        }
    }
    // The kick return's side, well behind the kicker.
    ActorRecord* kicker = ONF_play.kicker;
    if (GAME_play.down == -1 && kicker != nullptr && kicker->figure->y - figure->y > 15 * YARD) {
        const int16_t side = GAME_play.offence;
        const bool returnplay =
            (side == 0 || side == 1) && (PLAY_playword(GAME_teams[side].currentplay) & SPECIALTEAMS) == SPECIALTEAMS;
        if (returnplay) {
            // Side 1 draws him toward x = -13 yards and the other side toward 13; the pull ends
            // once he is there. Without a return play he is drawn to within 3 yards of the middle.
            if (ONF_play.returnside == 1) {
                if (x > -13 * YARD) scores[1] -= 2, scores[0] -= 3;
            } else if (x < 13 * YARD) {
                scores[7] -= 2, scores[0] -= 3;
            }
        } else if (std::abs(x) > 3 * YARD) {
            scores[0] -= 3;
            scores[x < 0 ? 7 : 1] -= 2;
        }
    }
    const int8_t* weights = ROWS[flag(PLAY_HURRYUP) ? 1 : 0][row];
    int32_t best = -60, lane = 0;
    // Counting down with >= gives ties to the lowest octant, so straight ahead wins them. If no
    // value reaches -60, the lane stays 0.
    for (int32_t octant = 7; octant >= 0; --octant) {
        int32_t value = weights[octant] + scores[octant];
        if (value >= best) {
            best = value;
            lane = octant;
        }
    }
    lane *= 512;
    // A straight lane leans about 22 degrees away from the more crowded side: left -6 against
    // right -2 gives 250, toward greater x.
    if (lane == 0 && (row == 0 || row == 3)) {
        int32_t left = scores[7] + scores[6], right = scores[2] + scores[1];
        if (left < right) lane = 250;
        if (left > right) lane = 3845;
    }
    // The sideline has the last word over the scores. Between 23 and 24 yards out he runs
    // straight, and beyond 24 he angles back inside.
    if (x < -23 * YARD) lane = x < -24 * YARD ? 250 : 0;
    if (x > 23 * YARD) lane = x > 24 * YARD ? 3845 : 0;
    return lane;
}

uint16_t ASGN_spotrunupdate(ActorRecord* actor)
{
    const bool carrier = ONF_play.carrier == actor;
    if (carrier && actor->impact != 0) BLOCK_carrierhit(actor);
    if (suspended(actor)) return 0;
    if (carrier) {
        if (LAUNCH_lanecheck(actor) == 1) return 1;
    }
    DisplayObject* figure = actor->figure;
    const int32_t heading = PHYS_vectorangle({s(actor, 0) - figure->x, s(actor, 1) - figure->y});
    ACT_move(actor, heading, 0);
    // There is no distance test: the run ends when the bearing to the target is more than 90
    // degrees off the planned heading, meaning he has passed it. With a plan of 0, a target now
    // behind him bears about 2048.
    return std::abs(ANGLE_fold(heading, s(actor, 2))) > 1024 ? 1 : 0;
}

// Fills in the handlers for this file's opcodes; for others it returns false and leaves *out
// untouched.
bool ASGN_carrierrows(uint32_t opcode, AssignmentHandlers* out)
{
    switch (opcode) {
    case 9:
        *out = {carrierstart, carrierupdate, nullptr, ASGN_yes, carrierstart};
        break;
    // The last slot differs from the start handler here, since running spotrunstart again would
    // set a new target from wherever he now stands.
    case 10:
        *out = {spotrunstart, ASGN_spotrunupdate, nullptr, ASGN_yes, spotrunresume};
        break;
    case 15:
        *out = {openstart, openupdate, nullptr, ASGN_yes, openstart};
        break;
    case 16:
        *out = {standrunstart, standrunupdate, nullptr, ASGN_yes, standrunstart};
        break;
    case 29:
        *out = {straightstart, straightupdate, nullptr, ASGN_yes, straightstart};
        break;
    default:
        return false;
    }
    return true;
}
