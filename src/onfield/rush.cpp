// The pass rush and the jam: rush lanes (22), shadowing the carrier (28), the
// lunge (31), the rush move past a blocker (48) and the jam of a receiver at
// the line (60), with the rows of the defence's opcodes.
#include "game/state.h"
#include "onfield/asgnhelpers.h"
#include "onfield/assign.h"
#include "onfield/carry.h"
#include "onfield/defence.h"
#include "onfield/move.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "scene/fixmath.h"

namespace {

// Runs the defence's work at the line of scrimmage as start, update and resume callbacks, which
// ASGN_defencehandlers hands out by opcode. A start prepares the actor's scratch words or his
// animation; the update then works frame by frame, answering 0 to go on and 1 when the entry is
// finished. The lane keeps its target and origin in scratch words 0 to 3, the jam its hold timer,
// hold flag and failed ticks in words 0 to 2. The lunge and the rush move share one ending, which
// undoes what their starts set.
constexpr int32_t YARD = 0x100000;
constexpr uint8_t OP_PURSUE = 18, OP_RUSHMOVE = 48;
constexpr int32_t ANIM_LUNGE = 34, ANIM_RUSHMOVE = 58, ANIM_JAM = 9;
constexpr int32_t LUNGE_SPEED = 80;
// A released receiver's speed along the jam's line (0.139 yard a tick).
constexpr int32_t JAM_RELEASE = 146037;

int32_t& W(ActorRecord* actor, int i)
{
    return actor->scratch[i];
}

using asgn::arg;
using asgn::rnd;

bool suspended(const ActorRecord* actor)
{
    return (actor->flags & ACTF_HUMANSUSPENDED) != 0;
}

bool reacting(ActorRecord* actor)
{
    if ((actor->flags2 & ACTF2_REACTION) == 0) return false;
    STEER_reaction(actor);
    return true;
}

// Answers 1 so that an update can swap its own entry and finish in a single return statement.
uint16_t replaceby(ActorRecord* actor, uint8_t opcode, uint8_t a1 = 0)
{
    AssignmentEntry entry = {opcode, {a1, 0, 0}};
    ASGN_replace(actor, &entry);
    return 1;
}

int32_t absolute(int32_t v)
{
    return v < 0 ? -v : v;
}

// Argument 0 is the lane's length in quarter yards, so 20 gives 5 yards. The mask wraps the angle
// into the 4096-unit circle. Words 2 and 3 keep the origin, against which the update measures how
// far he has come.
void lanespot(ActorRecord* actor, int32_t angle)
{
    FieldVector lane;
    PHYS_anglevector(angle & 0xFFF, &lane, arg(actor, 0) * (YARD / 4));
    W(actor, 0) = actor->figure->x + lane.x;
    W(actor, 1) = actor->figure->y + lane.y;
    W(actor, 2) = actor->figure->x;
    W(actor, 3) = actor->figure->y;
}

int32_t jamstrength(const ActorRecord* actor)
{
    return actor->strength + actor->speed + actor->acceleration;
}

// Dividing both components by the same number keeps the direction of travel and only shortens the
// step.
void slowdown(DisplayObject* figure, int32_t by)
{
    BODY_vx(figure) /= by;
    BODY_vy(figure) /= by;
}

// The ending of the scripted lunge and rush move: 1 once the animation ran.
uint16_t scriptedstep(ActorRecord* actor, bool lunge)
{
    DisplayObject* figure = actor->figure;
    if (lunge) {
        // One byte covers the whole circle in steps of 16 units: argument 64 is heading 1024, a
        // quarter turn.
        ACT_move(actor, arg(actor, 0) * 16, 0);
        // A lunging player hits with double mass: the momentum bonus is
        // cleared every frame and refilled here.
        BODY_bonus(figure) = static_cast<int16_t>(BODY_mass(figure));
    }
    // Nothing is undone while the clip is busy. Afterwards the sequence flag and the animation
    // lock, both set by the start callbacks, have to be cleared together.
    if (BODY_has(figure, BODY_CLIPBUSY)) return 0;
    BODY_bonus(figure) = 0;
    actor->flags &= ~ACTF_SEQUENCE;
    BODY_clear(figure, BODY_ANIMLOCK);
    // Takes back the bonus that ASGN_lungestart added, with a floor of 0 in case the speed has
    // dropped below it meanwhile. The rush move added none.
    if (lunge) actor->speed = static_cast<int16_t>(actor->speed > LUNGE_SPEED ? actor->speed - LUNGE_SPEED : 0);
    BODY_vx(figure) /= 2;
    BODY_vy(figure) /= 2;
    return 1;
}

uint16_t none(ActorRecord*)
{
    return 0;
}

} // namespace

// ---- opcode 22, the rush lane ----------------------------------------------------------

uint16_t ASGN_rushlanestart(ActorRecord* actor)
{
    if (suspended(actor)) return 0;
    lanespot(actor, arg(actor, 1) * 32);
    return 0;
}

// A turnover adds 2048, half a circle, so argument 32 lays the lane at 3072 instead of 1024. The
// origin is renewed as well, so the full length has to be covered again.
uint16_t ASGN_rushlaneresume(ActorRecord* actor)
{
    // The lane is laid again from where he stands, turned with the scene.
    lanespot(actor, arg(actor, 1) * 32 + ((GAME_play.flags & PLAY_TURNOVER) != 0 ? 2048 : 0));
    return 0;
}

// The checks run by priority: the end of the play, a knockdown and a pending reaction each come
// before any decision about the lane.
uint16_t ASGN_rushlaneupdate(ActorRecord* actor)
{
    if (suspended(actor)) return 0;
    if (ASGN_postplayhandover(actor)) return 1;
    // The lane entry stays in front, with the pursuit queued behind it for when the lane is over.
    if (TACKLE_applyknockdown(actor) != 0) {
        AssignmentEntry entry = {OP_PURSUE, {0, 0, 0}};
        ASGN_insertsecond(actor, &entry);
        return 0;
    }
    if (reacting(actor)) return 0;
    DisplayObject* me = actor->figure;
    ActorRecord* carrier = ONF_play.carrier;
    int32_t bx = ONF_play.ball != nullptr ? ONF_play.ball->x : GAME_play.ballspotx;
    int32_t spot = GAME_play.ballspotx;
    // While the offence's slot 0 holds the ball he keeps his lane until the ball is more than 5
    // yards sideways of the spot. With a pass in the air and no carrier, neither branch applies
    // and the lane goes on.
    if (carrier != nullptr && carrier->team == GAME_play.offence && carrier->slot == 0) {
        if (absolute(bx - spot) > 5 * YARD) return replaceby(actor, OP_PURSUE);
    } else if (carrier != nullptr || ONF_play.ballstate != BALL_PASSED) {
        bool sameside = (bx < spot) == (me->x < spot);
        // An awareness of 160 gives a threshold of 10 against a roll from 200, drawn anew each
        // update. The roll comes before the side test, so a random number is used up even when the
        // ball is on the other side.
        if (rnd(200) < actor->awareness / 16 && sameside) return replaceby(actor, OP_PURSUE);
    }
    // Two yards behind the line he has run past the play's start, and the lane has no more use.
    if (me->y < GAME_play.line - 2 * YARD) return replaceby(actor, OP_PURSUE);
    int32_t heading = PHYS_vectorangle({W(actor, 0) - me->x, W(actor, 1) - me->y});
    int32_t facing = ACT_getfacing(actor);
    int32_t octant = ACT_facingoctant(actor);
    // Octants 3 to 5 look toward smaller y, into the offence's backfield. The cheap conditions and
    // the awareness roll come first, so the search through the blockers runs only when a move is
    // possible at all.
    if (octant >= 3 && octant <= 5 && actor->freeticks > 25 && rnd(150) < actor->awareness &&
        absolute(me->x - spot) > 2 * YARD) {
        for (int32_t slot = 0; slot < 11; ++slot) {
            ActorRecord* o = ACT_lookup(GAME_play.offence, slot);
            if (o == nullptr || o->blocktarget != actor) continue;
            int32_t dx = o->figure->x - me->x, dy = o->figure->y - me->y;
            int32_t off = absolute(ANGLE_fold(PHYS_vectorangle({dx, dy}), facing));
            // The blocker must stand more than 56 units, about 5 degrees, off his facing, within 2
            // yards and on the backfield side of him; one squarely in front gives no gap to use.
            if (off > 56 && PHYS_octdistance(dx, dy) <= 2 * YARD && o->figure->y < me->y) {
                replaceby(actor, OP_RUSHMOVE, static_cast<uint8_t>(facing / 16));
                return 0;
            }
        }
    }
    // Progress is measured from the origin, not as distance left to the target, so a rusher who
    // was pushed aside and never touches the exact spot still finishes.
    if (PHYS_octdistance(me->x - W(actor, 2), me->y - W(actor, 3)) > arg(actor, 0) * (YARD / 4)) return 1;
    ACT_move(actor, heading, 0);
    return 0;
}

// ---- opcode 28, shadowing the carrier --------------------------------------------------

uint16_t ASGN_shadowupdate(ActorRecord* actor)
{
    if (suspended(actor)) return 0;
    if (ASGN_postplayhandover(actor)) return 1;
    if (reacting(actor)) return 0;
    ActorRecord* carrier = ONF_play.carrier;
    if (carrier == nullptr) return 0;
    // He only mirrors a carrier who is moving away from him: one on his left running left draws
    // heading 3072, one level or on his right running right draws 1024. In the other cases no
    // movement is requested.
    int32_t vx = BODY_vx(carrier->figure), cx = carrier->figure->x, x = actor->figure->x;
    if (vx < 0 && cx < x)
        ACT_move(actor, 3072, 0);
    else if (vx > 0 && cx >= x)
        ACT_move(actor, 1024, 0);
    return 0;
}

// ---- opcodes 31 and 48, the lunge and the rush move --------------------------------------

uint16_t ASGN_lungestart(ActorRecord* actor)
{
    ACT_startanim(actor, ANIM_LUNGE, nullptr);
    BODY_set(actor->figure, BODY_ANIMLOCK);
    actor->flags |= ACTF_SEQUENCE;
    // Lasts only for the lunge; scriptedstep subtracts the same amount when the clip is over.
    actor->speed = static_cast<int16_t>(actor->speed + LUNGE_SPEED);
    return 0;
}

uint16_t ASGN_lungeupdate(ActorRecord* actor)
{
    return scriptedstep(actor, true);
}

// Picks the nearest offensive player and describes him to the animation by distance, angle from
// the facing and side. With nobody found, all three stay 0.
uint16_t ASGN_rushmovestart(ActorRecord* actor)
{
    DisplayObject* me = actor->figure;
    ActorRecord* nearest = nullptr;
    int32_t best = 0x7FFFFFFF;
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* o = ACT_lookup(GAME_play.offence, slot);
        if (o == nullptr) continue;
        int32_t d = PHYS_octdistance(o->figure->x - me->x, o->figure->y - me->y);
        if (d < best) best = d, nearest = o;
    }
    int32_t d = 0, a = 0;
    if (nearest != nullptr) {
        // A yard is 1 << 20, so a blocker 1.5 yards away gives 24.
        d = best >> 16; // 1/16 yard
        // Relative to the facing and wrapped to 0..4095: a blocker a quarter turn to one side
        // gives 1024 and side 0, to the other side 3072 and side 1.
        a = (PHYS_vectorangle({nearest->figure->x - me->x, nearest->figure->y - me->y}) - ACT_getfacing(actor)) & 0xFFF;
    }
    AnimContext context = {
        actor, 0, {static_cast<int16_t>(d), static_cast<int16_t>(a), a > 2046 ? int16_t(1) : int16_t(0), -1}};
    ACT_startanim(actor, ANIM_RUSHMOVE, &context);
    BODY_set(me, BODY_ANIMLOCK);
    actor->flags |= ACTF_SEQUENCE;
    return 0;
}

uint16_t ASGN_rushmoveupdate(ActorRecord* actor)
{
    return scriptedstep(actor, false);
}

// ---- opcode 60, the jam ----------------------------------------------------------------

uint16_t ASGN_jamstart(ActorRecord* actor)
{
    // This also serves as the resume callback, so an interrupted hold is not continued but has to
    // be won again.
    W(actor, 0) = W(actor, 1) = W(actor, 2) = 0;
    return 0;
}

uint16_t ASGN_jamupdate(ActorRecord* actor)
{
    if (ASGN_postplayhandover(actor)) return 1;
    ActorRecord* r = ACT_lookup(GAME_play.offence, arg(actor, 0));
    if (r == nullptr || arg(actor, 0) > 10) return 1;
    DisplayObject* me = actor->figure;
    DisplayObject* rf = r->figure;
    FieldVector v = {rf->x - me->x, rf->y - me->y};
    int32_t d = PHYS_vectorangle(v);
    int32_t length = PHYS_vectorlength(v);
    bool held = W(actor, 1) == 1;
    // The receiver has got away: a quarter yard past the defender, 4.5 yards beyond the line, or 4
    // yards to the side. If he was held, he leaves with a sixteenth of his speed.
    if (rf->y > me->y + YARD / 4 || rf->y > GAME_play.line + 9 * YARD / 2 || absolute(v.x) > 4 * YARD) {
        if (held) slowdown(rf, 16);
        return 1;
    }
    bool left = me->x < GAME_play.ballspotx;
    if (held) {
        W(actor, 0) -= VIEW_frameticks;
        if (W(actor, 0) <= 0) {
            slowdown(rf, 16);
            return 1;
        }
        // 1366 is a third of the circle. With the receiver at d = 2048, h is 3414 and g is 682,
        // one to each side, so argument 1 can choose: 0 turns him toward the ball spot, 1 away
        // from it, 2 whichever is more sideways, and others straight back at the defender.
        int32_t h = (d + 1366) & 0xFFF, g = (d - 1366) & 0xFFF, push;
        switch (arg(actor, 1)) {
        case 0:
            push = left ? g : h;
            break;
        case 1:
            push = left ? h : g;
            break;
        case 2:
            push = absolute(FIX_sin(g)) >= absolute(FIX_sin(h)) ? g : h;
            break;
        default:
            push = (d - 2048) & 0xFFF;
            break;
        }
        FieldVector turned;
        // Only the direction changes; the receiver's present speed is carried over as the length.
        PHYS_anglevector(push, &turned, PHYS_vectorlength({BODY_vx(rf), BODY_vy(rf)}));
        BODY_vx(rf) = turned.x;
        BODY_vy(rf) = turned.y;
        // One roll per elapsed tick keeps the odds independent of the frame length. Tight ends are
        // exempt.
        if (r->role != ROLE_TE)
            for (int32_t tick = 0; tick < VIEW_frameticks; ++tick)
                if (rnd(200) == 0) {
                    FieldVector away;
                    PHYS_anglevector(d, &away, JAM_RELEASE);
                    BODY_vx(rf) = away.x;
                    BODY_vy(rf) = away.y;
                    TACKLE_knockdown(r);
                    break;
                }
    } else if (length > 5 * YARD / 4) {
        // Leads the receiver by a time that grows with the distance: at 2 yards, 1048576 / 285 is
        // 3679, shifted to 941824, or about 14.4 ticks of his velocity in 16.16.
        int32_t k = ((length / 2) / 285) << 8;
        FieldVector aim = {v.x + FX_mul(BODY_vx(rf), k, 16), v.y + FX_mul(BODY_vy(rf), k, 16)};
        // Shades a quarter yard to the side opposite the later push, so that he arrives with the
        // leverage for it.
        if (arg(actor, 1) == 0) aim.x += left ? -YARD / 4 : YARD / 4;
        if (arg(actor, 1) == 1) aim.x += left ? YARD / 4 : -YARD / 4;
        ACT_moveface(actor, PHYS_vectorangle(aim), d, 52428);
        return 0;
    } else {
        int32_t s = jamstrength(r) - jamstrength(actor);
        s = s < -255 ? -255 : s > 255 ? 255 : s;
        int32_t l = rnd(100);
        // Equal strengths give 76 - 25 = 51 as the threshold; the clamp keeps it between 76 for a
        // far stronger defender and 25 for a far weaker one.
        if (l < 76 - (s + 255) / 10) {
            W(actor, 1) = 1;
            slowdown(rf, 8);
            // The winning roll also sets the hold: 0 to 75 gives 18 to 36 ticks.
            W(actor, 0) = l / 4 + 18;
        } else {
            W(actor, 2) += VIEW_frameticks;
            // Failed attempts share one allowance of 10 ticks, after which the receiver is let go.
            if (W(actor, 2) > 10) return 1;
            ACT_requestanim(actor, ANIM_JAM);
            return 0;
        }
    }
    ACT_requestanim(actor, ANIM_JAM);
    ACT_setfacing(actor, d);
    return 0;
}

// Fills the callbacks for an opcode of the defence; for any other it answers false and leaves the
// output untouched.
bool ASGN_defencehandlers(uint32_t opcode, AssignmentHandlers* out)
{
    switch (opcode) {
    case 18:
        // Only the update is written here, so the other callbacks keep what the caller put in
        // them.
        out->update = ASGN_pursueupdate;
        return true;
    case 22:
        *out = {ASGN_rushlanestart, ASGN_rushlaneupdate, nullptr, ASGN_yes, ASGN_rushlaneresume};
        return true;
    case 25:
        *out = {ASGN_manstart, ASGN_manupdate, nullptr, ASGN_yes, ASGN_manstart};
        return true;
    case 28:
        *out = {none, ASGN_shadowupdate, nullptr, ASGN_yes, none};
        return true;
    case 31:
        *out = {ASGN_lungestart, ASGN_lungeupdate, nullptr, ASGN_no, none};
        return true;
    case 48:
        *out = {ASGN_rushmovestart, ASGN_rushmoveupdate, nullptr, ASGN_yes, ASGN_rushmovestart};
        return true;
    case 60:
        *out = {ASGN_jamstart, ASGN_jamupdate, nullptr, ASGN_yes, ASGN_jamstart};
        return true;
    default:
        return false;
    }
}
