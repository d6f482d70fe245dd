// The officials' behaviours, rows 61-69 of the assignment table: standing in
// their zones, going to the ball and placing it, the flag picked up, stepping
// aside, signals, the sideline figures' walk and the practice officials.
#include "game/clock.h"
#include "game/officials.h"
#include "game/rules.h"
#include "game/state.h"
#include "graphics/sprite.h"
#include "onfield/actor.h"
#include "onfield/asgnhelpers.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/handlers.h"
#include "onfield/phys.h"
#include "onfield/play.h"
#include "platform/framestate.h"
#include "scene/view.h"

namespace {

// Gives each official and sideline figure a small state machine, run through the start and update
// handlers that ASGN_officialhandlers hands out by opcode. The scratch words s(actor, n) hold the
// step, the walk ticks and the wait of the running assignment, so each start must reset what its
// update reads. An update answers 0 to go on and 1 when done, after queueing its successor with
// then or finish. After a play the chain runs from the walk to the ball over placing it to
// standing. RULE_officials carries the measurement, the flag thrower and the ball's holder between
// the officials.
constexpr int32_t YARD = 0x100000;
constexpr int32_t HALFYARD = YARD / 2;
constexpr int32_t WALKSPEED = YARD / 10; // per tick
constexpr int32_t SIGNALWAIT = 30;
constexpr int32_t MEASUREHOLD = 240;
// Stepping aside: for a player within 10 yards faster than 40, for 20-40 ticks.
constexpr int32_t ASIDERANGE = 10 * YARD, ASIDESPEED = 40;
constexpr int32_t ASIDESHORTEST = 20, ASIDELONGEST = 40;
constexpr int32_t MEASUREASIDE = YARD + YARD / 4;
// At a tenth of a yard a tick, 600 ticks cover 60 yards, so a longer or hindered walk ends with a
// jump to the point.
constexpr int32_t GIVEUP = 600; // ticks of a walk before the official is put there

using asgn::balllive;
using asgn::s;

// Stands in the handler rows for a fixed answer: yes and no fill the interruptible and resume
// columns.
uint16_t yes(ActorRecord*)
{
    return 1;
}
uint16_t no(ActorRecord*)
{
    return 0;
}

// Expects lo not above hi; standupdate sorts its zone bounds before the call for that reason.
int32_t clamp(int32_t v, int32_t lo, int32_t hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

// Records the key even without a figure or when the start is not answered with 1, so later checks
// against currentanim see the wanted animation and do not ask again each frame.
void anim(ActorRecord* actor, int32_t key)
{
    if (actor->figure == nullptr || ACT_startanim(actor, key, nullptr) != 1) actor->currentanim = key;
}

void stop(ActorRecord* actor)
{
    if (actor->figure == nullptr) return;
    BODY_vx(actor->figure) = BODY_vy(actor->figure) = 0;
}

// One frame's walk toward the point; true when within half a yard (or the
// walk has taken too long, when he is put there).
bool walkto(ActorRecord* actor, int32_t x, int32_t y, int32_t& ticks)
{
    DisplayObject* figure = actor->figure;
    // An actor without a figure counts as arrived, otherwise the step waiting for him would not
    // end.
    if (figure == nullptr) return true;
    // The counter belongs to the caller and must persist between frames for the give-up to work.
    ticks += VIEW_frameticks;
    const FieldVector d = {x - figure->x, y - figure->y};
    // Arriving normally leaves him up to half a yard short; just the give-up sets the exact point.
    // A caller that needs the exact spot must place him itself.
    if (RULE_officialdistance(d.x, d.y) < HALFYARD || ticks > GIVEUP) {
        if (ticks > GIVEUP) {
            figure->x = x;
            figure->y = y;
        }
        stop(actor);
        return true;
    }
    const int32_t heading = PHYS_vectorangle(d);
    FieldVector v = {};
    PHYS_anglevector(heading, &v, WALKSPEED);
    BODY_vx(figure) = v.x;
    BODY_vy(figure) = v.y;
    // Slots from OFFICIALS on are the sideline figures, which keep their facing and have
    // animations of their own.
    if (actor->slot < OFFICIALS) {
        ACT_setfacing(actor, heading);
        if (actor->currentanim != OFFANIM_WALK) anim(actor, OFFANIM_WALK);
    }
    return false;
}

// Back to standing when nothing follows in the queue.
uint16_t finish(ActorRecord* actor)
{
    stop(actor);
    // Opcode 0 marks an empty entry. Without a successor the queue would run dry, so standing is
    // put behind the front entry that ends with this answer.
    if (actor->queue[1].opcode == 0) {
        const AssignmentEntry stand = {OFF_STAND, {0, 0, 0}};
        ASGN_insertnext(actor, &stand);
    }
    return 1;
}

// Ends the running assignment in favour of another, placed directly behind the front and so ahead
// of whatever was queued.
uint16_t then(ActorRecord* actor, uint8_t opcode)
{
    const AssignmentEntry entry = {opcode, {0, 0, 0}};
    ASGN_insertnext(actor, &entry);
    return 1;
}

bool kickoff()
{
    return GAME_play.down == -1;
}

// ---- 61 standing -------------------------------------------------------------------------

struct Zone {
    int32_t x0, x1, y0, y1;
};

// The rectangle an official keeps to around the ball at (bx, by) while the ball is not live.
// Indexes 0 and 1 follow the ball in both directions, the other two keep a fixed band of x along
// the sides and follow only its y.
Zone zoneof(int32_t index, int32_t bx, int32_t by)
{
    const bool flip = GAME_mainview != nullptr && VIEW_isflipped(GAME_mainview) != 0;
    // In a flipped view the two side officials trade places: 5 - 2 = 3 and 5 - 3 = 2.
    if (flip && index >= 2) index = 5 - index;
    Zone z = {};
    switch (index) {
    case 0:
        z = kickoff() ? Zone{bx + 20 * YARD, bx + 25 * YARD, by - 30 * YARD, by - 25 * YARD}
                      : Zone{bx + 12 * YARD, bx + 18 * YARD, by - 20 * YARD, by - 15 * YARD};
        // Both edges are held, so the zone may shrink to a line: with the ball at y -50 on a
        // normal down the edges -70 and -65 both become -64.
        z.y0 = z.y0 < -64 * YARD ? -64 * YARD : z.y0;
        z.y1 = z.y1 < -64 * YARD ? -64 * YARD : z.y1;
        break;
    case 1:
        z = kickoff() ? Zone{bx - 8 * YARD, bx + 8 * YARD, by + 20 * YARD, by + 28 * YARD}
                      : Zone{bx - 8 * YARD, bx - 4 * YARD, by + 12 * YARD, by + 18 * YARD};
        // Near the left side the zone narrows: with the ball at x -20 on a normal down, -28
        // becomes -25 and -24 stays.
        z.x0 = z.x0 < -25 * YARD ? -25 * YARD : z.x0;
        z.x1 = z.x1 < -25 * YARD ? -25 * YARD : z.x1;
        z.y0 = z.y0 > 64 * YARD ? 64 * YARD : z.y0;
        z.y1 = z.y1 > 64 * YARD ? 64 * YARD : z.y1;
        break;
    case 2:
        z = {22 * YARD, 26 * YARD, by - 3 * YARD, by + 10 * YARD};
        break;
    default:
        z = {-29 * YARD, -24 * YARD, by - 4 * YARD, by + 10 * YARD};
        break;
    }
    return z;
}

// The direction (an eighth of a turn) most crowded by players near him.
int32_t crowdeddirection(const ActorRecord* official, int32_t* weight)
{
    // Each player adds to his own eighth and, when closer, to the neighbours. At 3 yards he adds 7
    // to his own, 5 to the eighths beside it and 3 to those two away; at 9 yards just 1 to his
    // own.
    int32_t map[8] = {};
    const DisplayObject* at = official->figure;
    for (ActorRecord* p = ACT_listhead; p != nullptr; p = p->next) {
        if (p->figure == nullptr) continue;
        const int32_t dx = p->figure->x - at->x, dy = p->figure->y - at->y;
        const int32_t d = RULE_officialdistance(dx, dy) / YARD;
        if (d >= 10) continue;
        // Adding 256, half an eighth, centres each eighth on its heading: 4000 wraps to 160 and
        // falls in eighth 0.
        const int32_t dir = ((PHYS_vectorangle({dx, dy}) + 256) & 0xFFF) / 512;
        map[dir] += 10 - d;
        if (d < 8) {
            map[(dir + 1) & 7] += 8 - d;
            map[(dir + 7) & 7] += 8 - d;
        }
        if (d < 6) {
            map[(dir + 2) & 7] += 6 - d;
            map[(dir + 6) & 7] += 6 - d;
        }
    }
    // A tie keeps the lower eighth, and an empty map gives direction 0 with weight 0, which the
    // caller must test.
    int32_t best = 0;
    for (int32_t i = 1; i < 8; ++i)
        if (map[i] > map[best]) best = i;
    *weight = map[best];
    return best;
}

// Serves as the resume handler too, so an interrupted official starts afresh from a halt.
uint16_t standstart(ActorRecord* actor)
{
    s(actor, 0) = 0;
    stop(actor);
    anim(actor, OFFANIM_STAND);
    return 0;
}

// The player an official near the live ball steps aside for: the one
// nearest him, within 10 yards, when he runs fast (speed above 40) or a
// human steers him.
ActorRecord* steppingaside(const ActorRecord* official, const DisplayObject* ball)
{
    const DisplayObject* at = official->figure;
    // The ball itself must be within 10 yards of him before any player is looked at.
    if (RULE_officialdistance(ball->x - at->x, ball->y - at->y) >= ASIDERANGE) return nullptr;
    ActorRecord* nearest = nullptr;
    int32_t best = ASIDERANGE;
    for (ActorRecord* p = ACT_listhead; p != nullptr; p = p->next) {
        if (p->figure == nullptr) continue;
        const int32_t d = RULE_officialdistance(p->figure->x - at->x, p->figure->y - at->y);
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    // Just the nearest player is judged: a slow one close by hides a fast one further off.
    if (nearest == nullptr || (nearest->speed <= ASIDESPEED && !ACT_human(nearest))) return nullptr;
    return nearest;
}

// With a live ball he gives way to players and ignores his zone; otherwise he walks to the nearest
// point of the zone.
uint16_t standupdate(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    DisplayObject* ball = ONF_play.ball;
    if (figure == nullptr || ball == nullptr) return 0;
    if (balllive()) {
        // He pauses for as long as the runner's pace says (behaviour 65
        // counts his speed value down).
        if (const ActorRecord* runner = steppingaside(actor, ball); runner != nullptr) {
            actor->speed = runner->speed;
            return then(actor, OFF_STEPASIDE);
        }
        int32_t weight = 0;
        const int32_t dir = crowdeddirection(actor, &weight);
        if (weight == 0) {
            stop(actor);
            return 0;
        }
        FieldVector v = {};
        // Half a turn is added to back away from the crowd: eighth 6 is heading 3072, plus 2048
        // and wrapped gives 1024. His facing is left alone, so he can back off while still looking
        // at the play.
        PHYS_anglevector((dir * 512 + 2048) & 0xFFF, &v, WALKSPEED);
        BODY_vx(figure) = v.x;
        BODY_vy(figure) = v.y;
        return 0;
    }
    const Zone z = zoneof(actor->slot, ball->x, ball->y);
    // Clamping his own position gives the nearest point of the zone, or the position itself when
    // he is already inside.
    const int32_t tx = clamp(figure->x, z.x0 < z.x1 ? z.x0 : z.x1, z.x0 < z.x1 ? z.x1 : z.x0);
    const int32_t ty = clamp(figure->y, z.y0 < z.y1 ? z.y0 : z.y1, z.y0 < z.y1 ? z.y1 : z.y0);
    // Starts from 0 each frame, so the give-up time does not add up here; the zone may move with
    // the ball and the walk simply goes on.
    int32_t ticks = 0;
    if (tx == figure->x && ty == figure->y) {
        stop(actor);
        if (actor->currentanim != OFFANIM_STAND) anim(actor, OFFANIM_STAND);
        return 0;
    }
    // The last half yard is closed by hand so that the equality test above holds on the next
    // frame.
    if (walkto(actor, tx, ty, ticks)) {
        figure->x = tx;
        figure->y = ty;
        anim(actor, OFFANIM_STAND);
    }
    return 0;
}

// ---- 62 to the ball, 68 practice official --------------------------------------------------------

uint16_t toballstart(ActorRecord* actor)
{
    s(actor, 0) = 0; // step
    s(actor, 1) = 0; // walk ticks
    s(actor, 2) = 0; // wait
    // Practice skips the walk and the signal: step 3 falls to the default case, which hands over
    // to placing at once.
    if (GAME_state.kind == GAMEKIND_PRACTICE) s(actor, 0) = 3;
    return 0;
}

// Step 0 walks to the ball, step 1 waits and then signals, and the remaining step takes the ball
// over and queues the placing.
uint16_t toballupdate(ActorRecord* actor)
{
    OfficialsState& o = RULE_officials;
    DisplayObject* ball = ONF_play.ball;
    if (ball == nullptr) return finish(actor);
    // A ball put in play before he reached it (the kick-off's tee) is the
    // players': he goes back to his zone instead of taking it off them.
    if (actor->queue[0].opcode == OFF_TOBALL && s(actor, 0) == 0 && (GAME_play.flags & PLAY_BALLLIVE) != 0)
        return finish(actor);
    switch (s(actor, 0)) {
    case 0:
        if (!walkto(actor, ball->x, ball->y, s(actor, 1))) return 0;
        // Moves the measurement from state 1 to 2 once he is at the ball and notes him as the
        // measurer, which step 1 uses to choose the signal.
        if (RULE_result.measuring != 0 && o.measurestate == 1) {
            CAM_focuson(12, ball, 0);
            o.measurestate = 2;
            o.measurer = actor;
        }
        if (ActorRecord* thrower = o.flagthrower; thrower != nullptr && thrower != actor) {
            const AssignmentEntry pick = {OFF_PICKUPFLAG, {0, 0, 0}};
            // A standing official is interrupted at once. One busy with something else finishes it
            // first, since those assignments answer no to an interruption.
            if (RULE_officialstanding(thrower) != 0)
                ASGN_pushfront(thrower, &pick);
            else
                ASGN_insertnext(thrower, &pick);
        }
        s(actor, 2) = SIGNALWAIT;
        s(actor, 0) = 1;
        return 0;
    case 1:
        s(actor, 2) -= VIEW_frameticks;
        if (s(actor, 2) >= 0) return 0;
        // The measurer shows the result, a first down when the spot has reached the line to gain;
        // otherwise the pending signal, if there is one, is shown.
        if (o.measurer == actor && RULE_result.measuring != 0)
            anim(actor, RULE_result.spoty >= GAME_play.firstdown ? OFFANIM_FIRSTDOWN : OFFANIM_SHORT);
        else if (o.signal != 0)
            anim(actor, o.signal);
        s(actor, 0) = 3;
        return 0;
    default:
        // The ball is taken out of play and away from its carrier before the placing step starts
        // to move it.
        ONF_play.ballstate = BALL_DEAD;
        ONF_play.carrier = nullptr;
        o.holder = actor;
        return then(actor, actor->queue[0].opcode == OFF_PRACTICE ? OFF_PRACTICEPLACE : OFF_PLACEBALL);
    }
}

// ---- 63 place the ball, 69 for practice ----------------------------------------------------------

uint16_t placestart(ActorRecord* actor)
{
    s(actor, 0) = 0;
    s(actor, 1) = 0;
    return 0;
}

// Step 0 walks to the spot and step 1 puts the ball down. Step 3 holds it for a measurement, while
// step 2 merely ends on the following update.
uint16_t placeupdate(ActorRecord* actor)
{
    const OfficialsState& o = RULE_officials;
    // A measured ball goes down beside its spot (the result is not applied
    // yet: the spot is the next play's), so the chains can be stretched to it.
    const bool measuring = RULE_result.measuring != 0 && o.measurestate != 0;
    const int32_t x = measuring ? RULE_result.nextx + MEASUREASIDE : GAME_play.ballspotx;
    const int32_t y = measuring ? RULE_result.nexty : GAME_play.line;
    switch (s(actor, 0)) {
    case 0:
        if (!walkto(actor, x, y, s(actor, 1))) return 0;
        s(actor, 0) = 1;
        return 0;
    case 1:
        if (measuring) {
            RULE_setballaside(x, y);
            s(actor, 2) = MEASUREHOLD;
            s(actor, 0) = 3;
            return 0;
        }
        RULE_officialplaceball();
        RULE_moveaway(x, y, 2, 2, 2, actor);
        s(actor, 0) = 2;
        return 0;
    case 3:
        // The chains stay out until the hold runs out or the measurement is
        // skipped; its end puts the ball back.
        s(actor, 2) -= VIEW_frameticks;
        // The state can drop to 0 before the hold is over; RULE_endmeasure is then not called a
        // second time.
        if (o.measurestate != 0 && s(actor, 2) >= 0) return 0;
        if (o.measurestate != 0) RULE_endmeasure();
        return finish(actor);
    default:
        return finish(actor);
    }
}

// ---- 64 the flag picked up -------------------------------------------------------------------------

uint16_t pickupstart(ActorRecord* actor)
{
    s(actor, 0) = 0;
    s(actor, 1) = 0;
    return 0;
}

uint16_t pickupupdate(ActorRecord* actor)
{
    OfficialsState& o = RULE_officials;
    DisplayObject* flag = o.flag;
    if (s(actor, 0) == 0) {
        // Without a flag object he goes through the motion where he stands.
        if (flag != nullptr && !walkto(actor, flag->x, flag->y, s(actor, 1))) return 0;
        anim(actor, OFFANIM_PICKUP);
        s(actor, 0) = 1;
        s(actor, 2) = SIGNALWAIT;
        return 0;
    }
    s(actor, 2) -= VIEW_frameticks;
    if (s(actor, 2) >= 0) return 0;
    if (flag != nullptr) OBJ_hide(flag);
    // Cleared only while it still names him, so a newer thrower is kept; left set, it would send
    // him for the flag again when the next official reaches the ball.
    if (o.flagthrower == actor) o.flagthrower = nullptr;
    return finish(actor);
}

// ---- 65 step aside --------------------------------------------------------------------------

uint16_t asidestart(ActorRecord* actor)
{
    stop(actor);
    anim(actor, OFFANIM_STEPASIDE);
    // The speed was copied from the runner by standupdate and serves as a time here: 55 is cut to
    // 40 ticks, 10 raised to 20.
    s(actor, 0) = clamp(actor->speed, ASIDESHORTEST, ASIDELONGEST);
    s(actor, 1) = 0;
    return 0;
}

// Waits out the first hold, then plays the step back for 30 ticks more, about 50 to 70 in all.
uint16_t asideupdate(ActorRecord* actor)
{
    s(actor, 0) -= VIEW_frameticks;
    if (s(actor, 0) >= 0) return 0;
    if (s(actor, 1) == 0) {
        anim(actor, OFFANIM_STEPBACK);
        s(actor, 1) = 1;
        s(actor, 0) = SIGNALWAIT;
        return 0;
    }
    anim(actor, OFFANIM_WALK);
    return finish(actor);
}

// ---- 66 signal or throw the flag ------------------------------------------------------------------

uint16_t signalstart(ActorRecord* actor)
{
    stop(actor);
    s(actor, 0) = 0;
    s(actor, 1) = actor->queue[0].args[0]; // 1: a flag to throw
    return 0;
}

uint16_t signalupdate(ActorRecord* actor)
{
    s(actor, 0) += VIEW_frameticks;
    // The flag leaves his hand 30 ticks in, and clearing the word keeps it to one release.
    if (s(actor, 1) == 1 && s(actor, 0) >= SIGNALWAIT) {
        RULE_releaseflag(actor);
        s(actor, 1) = 0;
    }
    const bool busy = actor->figure != nullptr && BODY_has(actor->figure, BODY_CLIPBUSY);
    // The signal lasts at least 60 ticks, and up to 120 while its clip is still playing.
    if (s(actor, 0) < 2 * SIGNALWAIT || (busy && s(actor, 0) < 4 * SIGNALWAIT)) return 0;
    anim(actor, OFFANIM_STAND);
    return finish(actor);
}

// ---- 67 the sideline figures ------------------------------------------------------------------

uint16_t sidelinestart(ActorRecord* actor)
{
    s(actor, 1) = 0;
    return 0;
}

// Moves a figure to its mark and answers 0 throughout, so this assignment does not end by itself.
uint16_t sidelineupdate(ActorRecord* actor)
{
    // Just the first sideline figure advances the measurement, so it steps once an update and not
    // once for each figure.
    if (actor->slot == OFFICIALS) RULE_measurestep();
    const int32_t mark = actor->slot - OFFICIALS;
    if (mark < 0 || mark > 3) return 0;
    const SidelineMarks& m = RULE_officials.marks;
    DisplayObject* figure = actor->figure;
    if (figure == nullptr) {
        actor->currentanim = OFFANIM_SIDELINESTAND;
        return 0;
    }
    const int32_t dx = m.x[mark] - figure->x, dy = m.y[mark] - figure->y;
    const int32_t step = WALKSPEED * VIEW_frameticks;
    // Snapping when the mark is within this frame's stride keeps the figure from overshooting and
    // swinging back and forth.
    if (RULE_officialdistance(dx, dy) <= step) {
        figure->x = m.x[mark];
        figure->y = m.y[mark];
        if (actor->currentanim != OFFANIM_SIDELINESTAND) {
            SPR_setanimation(figure, OFFANIM_SIDELINESTAND);
            actor->currentanim = OFFANIM_SIDELINESTAND;
        }
        return 0;
    }
    FieldVector v = {};
    PHYS_anglevector(PHYS_vectorangle({dx, dy}), &v, step);
    // The position is moved directly by a stride that already holds the frame's ticks, not through
    // a body velocity as in walkto.
    figure->x += v.x;
    figure->y += v.y;
    if (actor->currentanim != OFFANIM_SIDELINEWALK) {
        SPR_setanimation(figure, OFFANIM_SIDELINEWALK);
        actor->currentanim = OFFANIM_SIDELINEWALK;
    }
    return 0;
}

} // namespace

// Fills the row in the order start, update, input check, interruptible, resume, and leaves *out
// untouched for other opcodes. Standing and the sideline walk may be interrupted and resume
// through their start; the rest run to their end.
bool ASGN_officialhandlers(uint32_t opcode, AssignmentHandlers* out)
{
    AssignmentHandlers row = {no, no, nullptr, no, no};
    switch (opcode) {
    case OFF_STAND:
        row = {standstart, standupdate, nullptr, yes, standstart};
        break;
    case OFF_TOBALL:
    case OFF_PRACTICE:
        row = {toballstart, toballupdate, nullptr, no, no};
        break;
    case OFF_PLACEBALL:
    case OFF_PRACTICEPLACE:
        row = {placestart, placeupdate, nullptr, no, no};
        break;
    case OFF_PICKUPFLAG:
        row = {pickupstart, pickupupdate, nullptr, no, no};
        break;
    case OFF_STEPASIDE:
        row = {asidestart, asideupdate, nullptr, no, no};
        break;
    case OFF_SIGNAL:
        row = {signalstart, signalupdate, nullptr, no, no};
        break;
    case OFF_SIDELINE:
        row = {sidelinestart, sidelineupdate, nullptr, yes, sidelinestart};
        break;
    default:
        return false;
    }
    *out = row;
    return true;
}
