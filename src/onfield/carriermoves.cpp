// The ball carrier's moves, each run by its animation with the figure locked
// to it: the spin (20), hurdle (21), side-step (24), stiff arm (50), juke cut
// (57), speed burst (58) and the high step into the end zone (41).
#include "game/state.h"
#include "onfield/asgnhelpers.h"
#include "onfield/assign.h"
#include "onfield/coll.h"
#include "onfield/move.h"
#include "onfield/offence.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "platform/framestate.h"
#include "scene/anim.h"

#include <cstdlib>

namespace {

// Supplies the start, update and resume handlers for seven carrier moves, handed out by opcode
// through ASGN_moverows. A start handler locks the figure to its animation and fills the
// assignment's working words, which the update handler then reads through s(). An update returns 0
// while the move goes on and endmove's 1 once it is over, so state set at the start, such as the
// animation lock, the hurdle's shape or the burst's speed bonus, is undone on that last update.
constexpr int32_t YARD = 0x100000;
constexpr int32_t ANIM_SPIN = 53, ANIM_HURDLE = 26, ANIM_SIDESTEP = 33, ANIM_STIFFARM = 56, ANIM_CUT = 29,
                  ANIM_BURST = 52, ANIM_HIGHSTEP = 16, ANIM_RUN = 47;
constexpr int32_t SPEED_FLOOR = -140;
// The hurdle lifts the player's cylinder off the ground over the fallen.
constexpr CollisionShape HURDLESHAPE = {0, 0, 8, 40, 8};

using asgn::arg;
using asgn::s;
using offence::event;
using offence::ticks;

bool arcade()
{
    return GAME_state.style == 1;
}

// Starts the move's animation (mirrored when asked) with the figure locked
// to it and the animation-move flag set.
void startmove(ActorRecord* actor, int32_t key, int32_t mirror)
{
    BODY_clear(actor->figure, BODY_ANIMLOCK);
    // The context is copied, so the mirror setting affects this start and not the record
    // ACT_requestanim handed back.
    AnimContext context = *ACT_requestanim(actor, key);
    context.params[0] = static_cast<int16_t>(mirror);
    ACT_startanim(actor, key, &context);
    BODY_set(actor->figure, BODY_ANIMLOCK);
    actor->flags |= ACTF_SEQUENCE;
}

// The move is over: unlocked, the flag cleared, running again when asked.
uint16_t endmove(ActorRecord* actor, bool run)
{
    // The 1 returned is the "finished" answer that update handlers pass straight on. Without run,
    // the figure is left in whatever animation it is showing.
    BODY_clear(actor->figure, BODY_ANIMLOCK);
    actor->flags &= ~ACTF_SEQUENCE;
    if (run) ACT_startanimkeep(actor, ANIM_RUN, ACT_requestanim(actor, ANIM_RUN));
    return 1;
}

void setvelocity(ActorRecord* actor, int32_t heading, int32_t speed)
{
    // The vertical velocity is left alone, so this can be used on a figure in the air.
    FieldVector v = {};
    PHYS_anglevector(heading & 0xFFF, &v, speed);
    BODY_vx(actor->figure) = v.x;
    BODY_vy(actor->figure) = v.y;
}

int32_t speedof(DisplayObject* figure)
{
    return PHYS_vectorlength({BODY_vx(figure), BODY_vy(figure)});
}

void lowerspeed(ActorRecord* actor, int32_t by)
{
    // The sum is made in 32 bits and floored before it is narrowed: -130 lowered by 16 gives -146,
    // which is stored as -140.
    int32_t v = actor->speed - by;
    actor->speed = static_cast<int16_t>(v < SPEED_FLOOR ? SPEED_FLOOR : v);
}

// ---- opcode 20, the spin: W0 stage, W1 speed, W2 stage heading ----------------------

uint16_t spinstart(ActorRecord* actor)
{
    startmove(actor, ANIM_SPIN, arg(actor, 0) == 0 ? 1 : 0);
    // Agility quickens the clip: at 128 the value is 49152, or 62259 in the arcade style.
    ANIM_setspeed(actor->figure, (actor->agility * 128 + (arcade() ? 45875 : 32768)));
    s(actor, 0) = 0;
    int32_t speed = speedof(actor->figure);
    // A slow carrier still spins at 73018 or more. The speed is not applied until stage 1, so he
    // keeps his own velocity up to the first animation event.
    s(actor, 1) = speed < 73018 ? 73018 : speed;
    s(actor, 2) = ACT_getfacing(actor);
    return 0;
}

uint16_t spinupdate(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    const int32_t facing = ACT_getfacing(actor);
    const bool left = arg(actor, 0) == 0;
    // Two animation events drive the stages, one per call at most. The first throws him a quarter
    // turn (1024 of 4096) to the side, the second brings the course back to 341 off his facing,
    // and stage 2 turns the figure onto that course until the clip ends.
    if (s(actor, 0) == 0 && event(figure)) {
        s(actor, 2) = (facing + (left ? -1024 : 1024)) & 0xFFF;
        // The speed kept grows with agility: about 0.30 of it at 0 and 0.75 at 255. The second
        // event's factor runs from 0.70 to nearly 1.
        s(actor, 1) = FX_mul(s(actor, 1), ((actor->agility * 0x7333) >> 8) + 0x4CCC, 16);
        s(actor, 0) = 1;
    } else if (s(actor, 0) == 1 && event(figure)) {
        s(actor, 2) = (facing + (left ? -341 : 341)) & 0xFFF;
        s(actor, 1) = FX_mul(s(actor, 1), ((actor->agility * 0x4CCC) >> 8) + 0xB333, 16);
        s(actor, 0) = 2;
    } else if (s(actor, 0) == 2 && BODY_has(figure, BODY_CLIPBUSY)) {
        // The turn is limited per tick and not per frame, so its pace doesn't hang on the frame
        // rate: a 341 gap closes in about ten ticks.
        int32_t turn = ANGLE_fold(s(actor, 2), facing), most = 34 * ticks();
        if (turn > most) turn = most;
        if (turn < -most) turn = -most;
        ACT_setfacing(actor, (facing + turn) & 0xFFF);
    }
    if (s(actor, 0) != 0) setvelocity(actor, s(actor, 2), s(actor, 1));
    if (BODY_has(figure, BODY_CLIPBUSY)) return 0;
    return endmove(actor, false);
}

// ---- opcode 21, the hurdle ---------------------------------------------------------

uint16_t hurdlestart(ActorRecord* actor)
{
    startmove(actor, ANIM_HURDLE, 0);
    ACT_move(actor, ACT_getfacing(actor), 10922);
    ACT_jump(actor, arcade() ? -14979 : -34952);
    // This overwrites the player's first shape, so hurdleupdate has to put COLL_PLAYERSHAPE back
    // on landing.
    COLL_setshape(actor->figure, &HURDLESHAPE);
    lowerspeed(actor, 16);
    return 0;
}

uint16_t hurdleupdate(ActorRecord* actor)
{
    // Contact wears off by one a tick during the jump, stopping at 0. CARRY_trackprogress takes a
    // nonzero impact as being held up.
    actor->impact = static_cast<int16_t>(actor->impact > ticks() ? actor->impact - ticks() : 0);
    if (actor->figure->z > 0) return 0;
    COLL_setshape(actor->figure, &COLL_PLAYERSHAPE);
    return endmove(actor, true);
}

// ---- opcodes 24, 50 and 58: a timed move along a heading: W0 timer ------------------

uint16_t sidestepstart(ActorRecord* actor)
{
    startmove(actor, ANIM_SIDESTEP, 0);
    // The timer is in ticks: break-tackle 200 and strength 184 give 384 >> 5 = 12, plus 20, so 32.
    s(actor, 0) = ((actor->breaktackle + actor->strength) >> 5) + 20;
    return 0;
}

uint16_t timedmove(ActorRecord* actor, int32_t heading)
{
    ACT_move(actor, heading, 0);
    // The move ends once the timer is below zero, so a timer standing at exactly 0 still gets one
    // more update.
    s(actor, 0) -= ticks();
    return s(actor, 0) < 0 ? endmove(actor, true) : 0;
}

uint16_t sidestepupdate(ActorRecord* actor)
{
    // The operand byte divides the circle into 256, so 64 becomes heading 1024.
    return timedmove(actor, arg(actor, 0) * 16);
}

uint16_t stiffarmstart(ActorRecord* actor)
{
    int32_t side = arg(actor, 0);
    // Operand 0 leaves the side to the crowd: the three octants on each side of his facing are
    // summed, leaving out the ones straight ahead and behind. Facing octant 6, right is 7, 0, 1
    // and left is 5, 4, 3. A tie gives side 1.
    if (side == 0) {
        STEER_crowdmap(actor);
        const int32_t o = ACT_facingoctant(actor);
        int32_t right = 0, left = 0;
        for (int32_t i = 1; i <= 3; ++i) {
            right += STEER_crowdsums[(o + i) & 7];
            left += STEER_crowdsums[(o - i) & 7];
        }
        side = right < left ? 2 : 1;
    }
    startmove(actor, ANIM_STIFFARM, side == 1 ? 1 : 0);
    s(actor, 0) = actor->breaktackle / 16 + 20;
    return 0;
}

uint16_t stiffarmupdate(ActorRecord* actor)
{
    return timedmove(actor, ACT_getfacing(actor));
}

uint16_t burststart(ActorRecord* actor)
{
    startmove(actor, ANIM_BURST, 0);
    // The timer must be worked out before the bonus is added, or the bonus would lengthen the
    // burst too. Speed 100 and acceleration 92 give 12 + 15 = 27 ticks.
    s(actor, 0) = ((actor->speed + actor->acceleration) >> 4) + 15;
    // The bonus is kept so that burstupdate or burstresume takes off the same amount that was
    // added.
    s(actor, 1) = arcade() ? 144 : 80;
    actor->speed = static_cast<int16_t>(actor->speed + s(actor, 1));
    return 0;
}

// Back from human control: the bonus given at the start is taken back first.
uint16_t burstresume(ActorRecord* actor)
{
    // Without this a resumed burst would stack its bonus: 100 would become 180, then 260.
    lowerspeed(actor, s(actor, 1));
    return burststart(actor);
}

uint16_t burstupdate(ActorRecord* actor)
{
    ACT_move(actor, arg(actor, 0) * 16, 0);
    s(actor, 0) -= ticks();
    if (s(actor, 0) >= 0) return 0;
    lowerspeed(actor, s(actor, 1));
    return endmove(actor, true);
}

// ---- opcode 57, the juke cut: W0 stage, W1 timer, W2 cut heading, W3 push heading,
// W4 the course kept, W5 push speed ------------------------------------------------------

uint16_t cutstart(ActorRecord* actor)
{
    if (ONF_play.carrier != actor) return 1;
    DisplayObject* figure = actor->figure;
    int32_t a = PHYS_vectorangle({BODY_vx(figure), BODY_vy(figure)});
    // Headings between 1024 and 3072 point back towards his own goal. Without the flag he cuts
    // from his facing instead, and from 3072, straight across the field, if that points back as
    // well.
    if ((actor->flags & ACTF_HUMANSUSPENDED) == 0 && a > 1024 && a < 3072) {
        a = ACT_getfacing(actor);
        if (a > 1024 && a < 3072) a = 3072;
    }
    const int32_t speed = speedof(figure);
    const int32_t x = figure->x;
    // More than 22.5 yards from the middle the side of the field decides, and the operand's
    // heading is ignored.
    const bool right = (((arg(actor, 0) * 16 - a) & 4095) <= 2048 && x >= -45 * YARD / 2) || x > 45 * YARD / 2;
    int32_t cut, pushheading;
    if (right) {
        // The cut goes 273 to one side and the push crosses to 409 on the other: with a at 0, cut
        // is 273 and pushheading 3687.
        cut = (a + 273) & 0xFFF;
        pushheading = (cut - 682) & 0xFFF;
    } else {
        cut = (a - 273) & 0xFFF;
        pushheading = (cut + 682) & 0xFFF;
    }
    BODY_clear(figure, BODY_ANIMLOCK);
    AnimContext context = *ACT_requestanim(actor, ANIM_CUT);
    context.params[0] = static_cast<int16_t>(right ? 0 : 1);
    ACT_startanim(actor, ANIM_CUT, &context);
    setvelocity(actor, cut, speed);
    ACT_setfacing(actor, cut);
    // W1 holds the cut heading, which a defender fooled by the cut reads;
    // W6 marks a cut that has fooled one.
    s(actor, 0) = 0;
    s(actor, 1) = cut;
    // The countdown is in this word: 7 ticks for the cut, which cutupdate reloads with 30 for the
    // push.
    s(actor, 2) = 7;
    s(actor, 3) = pushheading;
    s(actor, 4) = a;
    // Agility under 153 costs a third of the speed in the push: 90000 becomes 60000.
    s(actor, 5) = actor->agility < 153 ? speed * 2 / 3 : speed;
    s(actor, 6) = 0;
    BODY_set(figure, BODY_ANIMLOCK);
    ++ONF_play.call.jukes;
    return 0;
}

uint16_t cutupdate(ActorRecord* actor)
{
    if (ONF_play.carrier != actor) return endmove(actor, false);
    const int32_t heading = s(actor, 0) == 0 ? s(actor, 1) : s(actor, 3);
    // He faces the leg's heading for the move call and is then turned back to the course kept, so
    // the figure doesn't show the push heading until the move ends.
    ACT_setfacing(actor, heading);
    ACT_move(actor, heading, 0);
    ACT_setfacing(actor, s(actor, 4));
    s(actor, 2) -= ticks();
    if (s(actor, 2) > 0) return 0;
    if (s(actor, 0) == 0) {
        s(actor, 0) = 1;
        s(actor, 2) = 30;
        setvelocity(actor, s(actor, 3), s(actor, 5));
        ACT_setfacing(actor, s(actor, 4));
        return 0;
    }
    ACT_setfacing(actor, s(actor, 3));
    return endmove(actor, false);
}

// ---- opcode 41, the high step: W0 ticks ----------------------------------------------

uint16_t highstepstart(ActorRecord* actor)
{
    startmove(actor, ANIM_HIGHSTEP, 0);
    s(actor, 0) = 0;
    return 0;
}

uint16_t highstepupdate(ActorRecord* actor)
{
    actor->figure->flags &= static_cast<uint8_t>(~0x20u);
    s(actor, 0) += ticks();
    // The goal line is at 50 yards, so he stops five yards into the end zone, or after 60 ticks if
    // sooner.
    if (s(actor, 0) > 60 || actor->figure->y > 55 * YARD) return endmove(actor, false);
    return 0;
}

} // namespace

bool ASGN_moverows(uint32_t opcode, AssignmentHandlers* out)
{
    // An opcode not listed returns false and leaves *out untouched. The last handler is the
    // resume: the stiff arm and the cut start afresh, while the burst first gives back its bonus.
    switch (opcode) {
    case 20:
        *out = {spinstart, spinupdate, nullptr, ASGN_no, ASGN_no};
        return true;
    case 21:
        *out = {hurdlestart, hurdleupdate, nullptr, ASGN_no, ASGN_no};
        return true;
    case 24:
        *out = {sidestepstart, sidestepupdate, nullptr, ASGN_no, ASGN_no};
        return true;
    case 41:
        *out = {highstepstart, highstepupdate, nullptr, ASGN_no, ASGN_no};
        return true;
    case 50:
        *out = {stiffarmstart, stiffarmupdate, nullptr, ASGN_yes, stiffarmstart};
        return true;
    case 57:
        *out = {cutstart, cutupdate, nullptr, ASGN_no, cutstart};
        return true;
    case 58:
        *out = {burststart, burstupdate, nullptr, ASGN_no, burstresume};
        return true;
    default:
        return false;
    }
}
