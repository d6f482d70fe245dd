// The passer: the computer quarterback's drop, read and throw (19), the throw
// itself (14), the hand-off or pitch (11), the pump and play fakes (54) and
// the quarterback's specials (42: kick meter off, kneel, spike, step back);
// and the rows of the offence's opcodes.
#include "game/penalty.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "league/stats.h"
#include "onfield/asgnhelpers.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/carry.h"
#include "onfield/defence.h"
#include "onfield/kick.h"
#include "onfield/launch.h"
#include "onfield/markers.h"
#include "onfield/move.h"
#include "onfield/offence.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "onfield/steer.h"
#include "onfield/user.h"
#include "platform/framestate.h"
#include "plays/records.h"
#include "sound/fx.h"

#include <cstdlib>

namespace {

// Drives the quarterback as a chain of assignments that replace or precede one another. qbupdate
// decides at intervals: it scores the lanes from STEER_crowdsums, moves him, and lets read test
// one receiver of ONF_play.call. A throw replaces the front entry, while a pump fake is pushed
// before it and the read resumes afterwards. Throw, hand-off and fake start a locked animation and
// act when its marker event comes up, so each must release the lock on its way out. The scratch
// words change meaning with each assignment, and ONF_play.carrier decides whether he still has the
// ball.
constexpr int32_t YARD = 0x100000;
constexpr uint8_t OP_CARRIER = 9, OP_THROW = 14, OP_BLOCK = 17, OP_KNOCKED = 26, OP_PENALTYWINDOW = 38, OP_FAKE = 54,
                  OP_MANCOVER = 25, OP_DEEPZONE = 43, OP_REACT = 23;
constexpr int32_t ANIM_THROW = 41, ANIM_RUNTHROW = 42, ANIM_STAND = 54, ANIM_KNEEL = 32;
// Values of the throw's argument outside the slots 0 to 10, so they cannot be mistaken for a
// receiver.
constexpr uint8_t THROWAWAY = 255, SPIKE = 254;
// In 12.20 yards a tick, about 0.07 yard a tick.
constexpr int32_t RUNNINGTHROW = 73019;
constexpr int32_t CENTRE = 16;

using asgn::arg;
using asgn::rnd;
using asgn::s;
using offence::event;
using offence::flag;
using offence::suspended;
using offence::ticks;

// Lane weights of the quarterback: reading, still dropping, deep in his own
// end zone, at the line, drifting right and drifting left.
constexpr int8_t P1[8] = {2, 2, 3, 1, 0, 1, 3, 2};
// The index is the lane's octant, heading divided by 512: 0 is upfield, 2 toward positive x, 4
// straight back. A higher weight makes the lane more welcome.
constexpr int8_t P2[8] = {0, 0, 3, 2, 1, 2, 3, 0};
// The large negative weights all but rule out going further back.
constexpr int8_t P3[8] = {4, 2, 3, -55, -60, -55, 3, 2};
constexpr int8_t Q[8] = {4, 3, 2, 1, 0, 1, 2, 3};
constexpr int8_t P4[8] = {5, -3, -7, -10, -12, -3, 2, 6};
// P4 mirrored left for right, entry i standing at (8 - i) & 7 there; a change to one belongs in
// the other too.
constexpr int8_t P5[8] = {5, 6, 2, -3, -12, -10, -7, -3};

FieldVector position(const ActorRecord* actor)
{
    return {actor->figure->x, actor->figure->y};
}

// Falls back on the holder's own position when there is no ball object, so callers need no test.
FieldVector ballposition(const ActorRecord* holder)
{
    DisplayObject* ball = ONF_play.ball;
    return ball != nullptr ? FieldVector{ball->x, ball->y} : position(holder);
}

int32_t headingto(const ActorRecord* from, const ActorRecord* to)
{
    return PHYS_vectorangle({to->figure->x - from->figure->x, to->figure->y - from->figure->y});
}

int32_t distance(const ActorRecord* a, const ActorRecord* b)
{
    return PHYS_octdistance(a->figure->x - b->figure->x, a->figure->y - b->figure->y);
}

// Lifts the lock for the change and leaves the figure locked whatever its state was before. The
// caller's assignment has to clear it when it ends.
void startlocked(ActorRecord* actor, int32_t key, const AnimContext* context)
{
    BODY_clear(actor->figure, BODY_ANIMLOCK);
    ACT_startanim(actor, key, context);
    BODY_set(actor->figure, BODY_ANIMLOCK);
}

void startmirrored(ActorRecord* actor, int32_t key, bool mirror)
{
    // Works on a copy, so the mirror parameter does not stay behind in the requested context.
    AnimContext context = *ACT_requestanim(actor, key);
    context.params[0] = static_cast<int16_t>(mirror ? 1 : 0);
    startlocked(actor, key, &context);
}

void stop(ActorRecord* actor)
{
    BODY_vx(actor->figure) = 0;
    BODY_vy(actor->figure) = 0;
}

void logevent(uint8_t code, ActorRecord* actor)
{
    FieldVector at = ballposition(actor);
    PLOG_staging.code = code;
    PLOG_staging.team = GAME_teams[actor->team & 1].info[0];
    PLOG_staging.actor = actor;
    // Shifting 12.20 down by 16 leaves sixteenths of a yard: 10 yards is logged as 160.
    PLOG_staging.x = static_cast<int16_t>(at.x >> 16);
    PLOG_staging.y = static_cast<int16_t>(at.y >> 16);
    PLOG_add();
}

void credit(const ActorRecord* actor, int32_t id)
{
    // A slot outside the eleven is credited to the player in slot 0, which keeps the roster index
    // in range.
    const int32_t team = actor->team & 1, slot = actor->slot < 11 ? actor->slot : 0;
    STAT_logplaystat(team, GAME_teams[team].fieldroster[slot], id, 1);
}

// ---- opcode 19, the computer quarterback --------------------------------------------
// W0 decision timer, W1 drop counter, W2 read offset, W3 lane octant (-1 none).

uint16_t qbstart(ActorRecord* actor)
{
    if (suspended(actor)) return 0;
    const bool carrier = ONF_play.carrier == actor;
    if (carrier && flag(PLAY_CROSSEDLINE)) {
        ASGN_frontbecomes(actor, OP_CARRIER);
        return 0;
    }
    ASGN_buildreads();
    s(actor, 0) = 0;
    // The drop lasts three decisions, 2 to 1 to 0 to -1, and the fourth is the first that reads.
    s(actor, 1) = 2;
    s(actor, 2) = 0;
    s(actor, 3) = -1;
    if (!ACT_human(actor)) {
        // The quick read looks at a receiver who is still behind the line.
        const uint32_t entry = rnd(100) > 29 ? 5 : 6;
        const uint8_t slot = ONF_play.analysis.roleslots[entry];
        const ActorRecord* quick = slot < 11 ? ACT_lookup(actor->team, slot) : nullptr;
        if (quick != nullptr && quick->figure->y < GAME_play.line) {
            // The quick read skips the drop and lowers the limit for a forced throw: four crowded
            // octants are then enough instead of five.
            s(actor, 2) = -20;
            s(actor, 1) = -1;
        }
    }
    if (carrier) CAM_setcue(3);
    return 0;
}

// The coverage around the receiver: whether the quarterback throws to him.
bool open(ActorRecord* actor, ActorRecord* receiver, int32_t urgency)
{
    const FieldVector ball = ballposition(actor);
    DisplayObject* r = receiver->figure;
    const int32_t h = PHYS_octdistance(ball.x - r->x, ball.y - r->y);
    const int32_t toball = PHYS_vectorangle({ball.x - r->x, ball.y - r->y});
    // The spot ahead of him along his run; the further he is from the ball, the further ahead it
    // lies.
    const FieldVector lead = {r->x + FX_mul(BODY_vx(r), h / 8, 16), r->y + FX_mul(BODY_vy(r), h / 8, 16)};
    // The circle around that spot widens with distance: 7 yards for a receiver 32 yards away.
    const int32_t radius = 5 * YARD + h / 16;
    const int32_t facing = ACT_getfacing(receiver);
    int32_t tight = 0, near = 0, atspot = 0;
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* d = ACT_lookup(1 - actor->team, slot);
        if (d == nullptr) continue;
        const uint8_t opcode = d->queue[0].opcode;
        // Just man coverage and opcodes 43 to 45 count, so rushers and other defenders near the
        // receiver are ignored.
        if (opcode != OP_MANCOVER && (opcode < OP_DEEPZONE || opcode > 45)) continue;
        int32_t gap = distance(d, receiver);
        const int32_t todefender = headingto(receiver, d);
        // A defender more than about 60 degrees off the receiver's facing, or about 50 off the
        // line to the ball, counts as twice as far away. One 3 yards off who meets both tests
        // counts as 12 and threatens nobody.
        if (std::abs(ANGLE_fold(facing, todefender)) > 682) gap *= 2;
        if (std::abs(ANGLE_fold(todefender, toball)) > 568) gap *= 2;
        if (gap < 4 * YARD) ++tight;
        if (gap < 7 * YARD) ++near;
        if (PHYS_octdistance(d->figure->x - lead.x, d->figure->y - lead.y) < radius) ++atspot;
    }
    // A spot close to the sideline or beyond 50 yards from midfield counts like one more defender.
    if (std::abs(lead.x) > 25 * YARD) ++atspot;
    if (std::abs(lead.y) > 50 * YARD) ++atspot;
    if (atspot > near) near = atspot;
    // Open means nobody tight and at most one near. Otherwise a rare gamble is taken under
    // pressure, with at most one tight and two near.
    if (tight == 0 && near <= 1) return true;
    return tight <= 1 && rnd(100) < 5 && urgency < -40 && near <= 2;
}

// The read weights after a look that did not throw: the favourite's index.
uint32_t reweigh()
{
    OffenceCall& call = ONF_play.call;
    for (uint32_t i = 0; i < call.readcount; ++i) {
        uint8_t& weight = call.reads[i].weight;
        if (i == call.readindex) {
            if (weight >= 1 && weight <= 125) ++weight;
        } else if (weight > 3) {
            weight = static_cast<uint8_t>(weight - 3);
        }
    }
    uint32_t favourite = 0;
    for (uint32_t i = 1; i < call.readcount; ++i)
        if (call.reads[i].weight > call.reads[favourite].weight) favourite = i;
    return favourite;
}

// Goes round the list; the test keeps an empty one from dividing by zero.
void nextread()
{
    OffenceCall& call = ONF_play.call;
    if (call.readcount != 0) call.readindex = static_cast<uint8_t>((call.readindex + 1) % call.readcount);
}

// The read of one decision: 1 when the quarterback threw.
bool read(ActorRecord* actor, int32_t urgency, int32_t best)
{
    OffenceCall& call = ONF_play.call;
    if (call.readcount == 0) return false;
    ActorRecord* receiver = ACT_lookup(actor->team, call.reads[call.readindex].slot);
    // A receiver within 8 yards is passed over, and the turn goes to the next read for the
    // following decision.
    if (receiver == nullptr || distance(actor, receiver) < 8 * YARD ||
        (receiver->figure->z <= 0 && receiver->reachbottom == 0)) {
        nextread();
        return false;
    }
    // Without the quick offset an urgency of -95 or lower forces the throw whatever the coverage.
    // From 0, five crowded octants give -100 and do so; four give -80 and still need an open
    // receiver.
    if (urgency + s(actor, 2) + 96 >= 2 && !open(actor, receiver, urgency)) {
        const uint32_t favourite = reweigh();
        nextread();
        // ACTF2_FAKED limits him to one pump fake, and the answer is true for a fake as well since
        // the front entry has changed.
        if ((actor->flags2 & ACTF2_FAKED) == 0 && rnd(100) < 10) {
            const uint32_t pick = favourite < call.readcount ? favourite : rnd(call.readcount);
            AssignmentEntry fake = {OP_FAKE, {0, call.reads[pick].slot, 0}};
            ASGN_pushfront(actor, &fake);
            return true;
        }
        return false;
    }
    ACT_wearinjury(actor, 20);
    // The touch must be stored before the throw takes over, because launch reads it when the ball
    // leaves.
    call.passtouch = ASGN_passtouch(receiver, best);
    ASGN_frontbecomes(actor, OP_THROW, receiver->slot);
    return true;
}

// The guards come in order: a human steering him, the play being over, the ball gone, the line
// crossed. After them come the timed decision and the movement.
uint16_t qbupdate(ActorRecord* actor)
{
    if (suspended(actor)) return flag(PLAY_CROSSEDLINE) ? ASGN_frontbecomes(actor, OP_CARRIER) : 0;
    if (ASGN_postplayhandover(actor)) return 1;
    if (ONF_play.carrier != actor) return 0;
    if (flag(PLAY_CROSSEDLINE)) return ASGN_frontbecomes(actor, OP_CARRIER);
    s(actor, 0) -= ticks();
    if (s(actor, 0) < 0) {
        // Awareness sets the pause between decisions: 255 gives 0 ticks, 100 gives 2 and 0 gives
        // 3.
        s(actor, 0) = (255 - actor->awareness) >> 6;
        STEER_crowdmap(actor);
        s(actor, 3) = -1;
        int32_t urgency = 0, best = -160;
        DisplayObject* figure = actor->figure;
        const int8_t* weights = nullptr;
        // Within a yard of the line, or past it, the forward lanes are favoured. The urgency of 96
        // is so high that even eight crowded octants cannot force a throw.
        if (GAME_play.line - figure->y < YARD) {
            weights = Q;
            urgency = 96;
        } else {
            int32_t total = 0;
            for (int16_t v : STEER_crowdsums)
                total += v;
            // The sums fall as the surroundings fill. Above this limit no table is chosen, the
            // lane stays -1 and he stands where he is.
            if (total < -7) {
                weights = s(actor, 1) < 0 ? P1 : P2;
                if (figure->y < -52 * YARD) {
                    weights = P3;
                    urgency = -20;
                }
                // The later tests override the earlier ones: this far back the urgency alone
                // forces the throw, and a drift toward a sideline replaces the table but keeps the
                // urgency.
                if (figure->y < -58 * YARD) urgency = -100;
                if (figure->x > 20 * YARD && BODY_vx(figure) > 0) weights = P4;
                if (figure->x < -20 * YARD && BODY_vx(figure) < 0) weights = P5;
            }
        }
        if (weights != nullptr) s(actor, 3) = ASGN_passerlane(weights, &urgency, &best);
        // The lane above was chosen with the counter before this step, so P2 serves during the
        // drop and P1 once reading begins.
        if (s(actor, 1) >= 0)
            --s(actor, 1);
        else if (read(actor, urgency, best))
            return (actor->flags & ACTF_RESTARTED) != 0 && actor->queue[0].opcode == OP_THROW ? 1 : 0;
    }
    // Runs on each update, so the lane of the last decision is followed until the next one.
    if (s(actor, 3) >= 0) ACT_move(actor, s(actor, 3) * 512, 0);
    return 0;
}

// ---- opcode 14, the throw: W0 hold time (the launch's charge), W1 throw time,
// W2 throw heading ---------------------------------------------------------------------

uint16_t throwstart(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    BODY_clear(figure, BODY_ANIMLOCK);
    // The hold counts downward from -1, and a negative value means the ball has not been launched
    // yet.
    s(actor, 0) = -1;
    s(actor, 1) = 0;
    const uint8_t target = arg(actor, 0);
    int32_t heading = 0;
    bool running = false;
    if (target == THROWAWAY) {
        // Forward and outward at about 45 degrees, toward the sideline on his own side of the
        // field.
        heading = figure->x < 0 ? 3583 : 511;
    } else if (target != SPIKE) {
        ActorRecord* receiver = ACT_lookup(actor->team, target);
        if (receiver != nullptr) heading = headingto(actor, receiver);
        const int32_t course = PHYS_vectorangle({BODY_vx(figure), BODY_vy(figure)});
        // A running throw needs speed and both his course and his facing within about 50 degrees
        // of the receiver; otherwise he halts first.
        running = PHYS_vectorlength({BODY_vx(figure), BODY_vy(figure)}) >= RUNNINGTHROW &&
                  std::abs(ANGLE_fold(course, heading)) <= 567 &&
                  std::abs(ANGLE_fold(ACT_getfacing(actor), heading)) <= 567;
    }
    if (running) {
        heading = ACT_getfacing(actor);
        startmirrored(actor, ANIM_RUNTHROW, actor->hand != 0);
    } else {
        stop(actor);
        // The mirror sense is the opposite of the running throw's, so the two tests of his hand
        // must not be made alike.
        startmirrored(actor, ANIM_THROW, actor->hand == 0);
    }
    ACT_setfacing(actor, heading);
    s(actor, 2) = heading;
    return 0;
}

// Turns the hold into a power of 1 to 9 and releases the ball. For a human, a hold of -25 gives 6,
// stored as 26; the computer's touch of 10 is capped at 9.
void launch(ActorRecord* actor)
{
    const int32_t hold = s(actor, 0);
    int32_t power = ACT_human(actor) ? hold / 4 : ONF_play.call.passtouch;
    power = std::abs(power);
    if (power < 1) power = 1;
    if (power > 9) power = 9;
    s(actor, 0) = power + 20;
    const uint8_t target = arg(actor, 0);
    if (target == THROWAWAY || target == SPIKE) {
        LAUNCH_pass(actor, nullptr, target == SPIKE ? PASSAIM_SPIKE : PASSAIM_THROWAWAY);
    } else {
        LAUNCH_pass(actor, ACT_lookup(actor->team, target));
        // Rated after the launch because it reads the landing spot of this throw.
        STAT_passzone(actor->team, ASGN_passzone(ONF_play.landing.x, ONF_play.landing.y));
        SND_trackmarker(12);
    }
    USER_removereceivericons(0);
    logevent(PLOG_PASSTHROWN, actor);
}

// Until the ball leaves he keeps the stored heading and builds up the charge; afterwards he either
// gets knocked down or finishes the clip and moves on.
uint16_t throwupdate(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    s(actor, 1) += ticks();
    if (ONF_play.carrier == actor) {
        ACT_setfacing(actor, s(actor, 2));
        ONF_play.target = nullptr;
        // Launch leaves a positive value, so the charge does not go on counting after the release.
        if (s(actor, 0) < 0) s(actor, 0) -= ticks();
        if (event(figure)) launch(actor);
        return 0;
    }
    if (actor->impact > 24 && rnd(100) < 30) {
        // The queue is emptied first, so being knocked down is followed by the block and not by
        // leftovers of the play.
        ASGN_clear(actor);
        ASGN_frontbecomes(actor, OP_KNOCKED);
        AssignmentEntry block = {OP_BLOCK, {0, 0, 0}};
        ASGN_append(actor, &block);
        actor->impact = static_cast<int16_t>(actor->impact + 30);
        INJ_rollontackle(actor);
        if (actor->opponent != nullptr) credit(actor->opponent, 22);
        ACT_wearinjury(actor, 30);
        USER_removereceivericons(0);
        return 1;
    }
    if (BODY_has(figure, BODY_CLIPBUSY)) return 0;
    BODY_clear(figure, BODY_ANIMLOCK);
    ACT_startanim(actor, ANIM_STAND, ACT_requestanim(actor, ANIM_STAND));
    // The defender nearest to him, if closer than 3 yards, gets the credit, unless the ball has
    // already been turned over.
    if (!flag(PLAY_TURNOVER)) {
        ActorRecord* hurrier = nullptr;
        int32_t nearest = 3 * YARD;
        for (int32_t slot = 0; slot < 11; ++slot) {
            ActorRecord* d = ACT_lookup(1 - actor->team, slot);
            if (d == nullptr || distance(d, actor) >= nearest) continue;
            nearest = distance(d, actor);
            hurrier = d;
        }
        if (hurrier != nullptr) credit(hurrier, 21);
    }
    // A human's suspension is lifted before the new entry starts, because a suspended actor's
    // assignments would wait.
    actor->flags &= ~ACTF_HUMANSUSPENDED;
    ASGN_clear(actor);
    ASGN_frontbecomes(actor, OP_PENALTYWINDOW, 0, 20);
    USER_removereceivericons(0);
    return 1;
}

// ---- opcode 11, the hand-off or pitch: W0 the teammate (ACT_ref) ----------------------

// The exchange with the teammate in the slot: the animation the stance
// chose, started and locked; 0 when he is too far or ahead.
int32_t exchange(ActorRecord* actor, ActorRecord* mate)
{
    DisplayObject* f = mate->figure;
    PitchRecord record = {};
    // Relative to the passer and led by 22 ticks of the teammate's run: at 0.1 yard a tick the aim
    // lies 2.2 yards ahead of him.
    record.target = {f->x - actor->figure->x + 22 * BODY_vx(f), f->y - actor->figure->y + 22 * BODY_vy(f)};
    if (PHYS_octdistance(record.target.x, record.target.y) > 7 * YARD || f->y > actor->figure->y) return 0;
    AnimContext block = *ACT_requestanim(actor, LAUNCH_ANIMHANDOFF);
    record.block = &block;
    const int32_t key = LAUNCH_pitchstance(actor, &record);
    startlocked(actor, key, &block);
    stop(actor);
    return key;
}

// Answers 1 to skip the exchange. When the exchange cannot be made he keeps the ball and becomes a
// runner at once.
uint16_t handoffstart(ActorRecord* actor)
{
    GAME_play.flags &= ~PLAY_PITCHPENDING;
    if (flag(PLAY_PASSPLAY)) GAME_play.flags &= ~PLAY_RUNPLAY;
    if (ONF_play.carrier != actor) return 1;
    // A nonzero second argument makes the hand-off a matter of chance for the computer: 128 goes
    // through on about half the rolls. A human offence skips such an entry.
    if (!suspended(actor) && arg(actor, 1) != 0) {
        if (flag(PLAY_HUMANOFFENCE)) return 1;
        if (rnd(255) >= arg(actor, 1)) return 1;
    }
    ActorRecord* mate = ACT_lookup(actor->team, arg(actor, 0) & 0x7F);
    // Kept as a reference because the scratch word is an integer; handoffupdate turns it back and
    // tests for null.
    s(actor, 0) = mate != nullptr ? ACT_ref(mate) : ACT_NOREF;
    if (mate == nullptr || exchange(actor, mate) == 0) ASGN_frontbecomes(actor, OP_CARRIER);
    return 0;
}

// The hand-off puts the ball in the teammate's hands at once.
void handover(ActorRecord* mate)
{
    // The ball is let loose and moved to the teammate before it is given, so he receives it where
    // he stands.
    BALL_loose(BALL_PITCHED);
    ONF_play.target = mate;
    if (ONF_play.ball != nullptr) {
        ONF_play.ball->x = mate->figure->x;
        ONF_play.ball->y = mate->figure->y;
    }
    CAM_setcue(5);
    BALL_give(mate);
    SND_playfx(29, 127, CENTRE);
    ONF_play.target = nullptr;
    // Taken as a pitch is: a recovery, credited (event 8) 10 ticks on.
    BALL_state.result = BALLRESULT_RECOVERY;
    BALL_state.resultdelay = 10;
}

uint16_t handoffupdate(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    // Losing the ball before the event ends the exchange, and the lock has to go with it.
    if (ONF_play.carrier != actor) {
        BODY_clear(figure, BODY_ANIMLOCK);
        return 1;
    }
    if (!event(figure)) return 0;
    if (GAME_play.offence == 0) SND_trackmarker(9);
    ActorRecord* mate = ACT_fromref(s(actor, 0));
    if (mate != nullptr) {
        // The animation chosen by exchange decides between handing over and pitching, so it must
        // not be changed in between.
        if (actor->currentanim == LAUNCH_ANIMHANDOFF)
            handover(mate);
        else
            LAUNCH_pitch(actor, mate);
    }
    BODY_clear(figure, BODY_ANIMLOCK);
    return 1;
}

// ---- opcode 54, the pump fake and the play fake: W0 the heading ----------------------

// Whether the defender faces the passer (a plain difference, no wrap).
bool facespasser(const ActorRecord* defender, const ActorRecord* passer)
{
    return std::abs(ACT_getfacing(defender) - headingto(defender, passer)) < 1023;
}

// A defender bites on the fake by his awareness roll.
void bite(ActorRecord* defender, int32_t receiverslot)
{
    // A roll at or above his awareness fools him. The word packs the receiver's slot above bit 16
    // and a byte that grows with the margin: roll 200 against awareness 80 stores 120 / 6 + 10 =
    // 30.
    const int32_t r = rnd(255);
    if (r < defender->awareness) return;
    defender->scratch[7] = (receiverslot << 16) | (((r - defender->awareness) / 6 + 10) & 255);
    defender->flags2 |= ACTF2_REACTION;
}

// A man defender is tested by role, 1 to 5, through the play's role slots. In a deep zone a safety
// always counts, and others only when their zone lies on the receiver's side of the ball.
bool coversreceiver(const ActorRecord* defender, int32_t receiverslot)
{
    const AssignmentEntry& front = defender->queue[0];
    if (front.opcode == OP_MANCOVER) {
        const uint8_t role = front.args[0];
        return role >= 1 && role <= 5 && ONF_play.analysis.roleslots[role - 1] == receiverslot;
    }
    if (front.opcode != OP_DEEPZONE) return false;
    if (defender->role == ROLE_FS || defender->role == ROLE_SS) return true;
    const ActorRecord* receiver = ACT_lookup(1 - defender->team, receiverslot);
    if (receiver == nullptr) return false;
    const int32_t side = STEER_zoneside(front.args[0]);
    const int32_t receiverside = receiver->figure->x < GAME_play.ballspotx ? -1 : 1;
    return side == receiverside;
}

uint16_t fakestart(ActorRecord* actor)
{
    BODY_clear(actor->figure, BODY_ANIMLOCK);
    // Argument 0 selects the pump fake and 1 the play fake, which uses the hand-off's animation;
    // others end at once.
    if (arg(actor, 0) == 0) {
        ActorRecord* mate = ACT_lookup(actor->team, arg(actor, 1));
        const int32_t heading = mate != nullptr ? headingto(actor, mate) : ACT_getfacing(actor);
        ACT_setfacing(actor, heading);
        stop(actor);
        startmirrored(actor, ANIM_THROW, actor->hand == 0);
        s(actor, 0) = heading;
        // Marked at once as well, so a throw that raises no event never fakes twice.
        actor->flags2 |= ACTF2_FAKED;
    } else if (arg(actor, 0) == 1) {
        ActorRecord* mate = ACT_lookup(actor->team, arg(actor, 1) & 0x7F);
        if (mate == nullptr || exchange(actor, mate) == 0) return 1;
    } else {
        return 1;
    }
    BODY_set(actor->figure, BODY_ANIMLOCK);
    actor->flags |= ACTF_SEQUENCE;
    return 0;
}

// Undoes the lock and the sequence flag set by fakestart; both kinds of fake must leave through
// here.
uint16_t fakeend(ActorRecord* actor)
{
    BODY_clear(actor->figure, BODY_ANIMLOCK);
    actor->flags &= ~ACTF_SEQUENCE;
    return 1;
}

uint16_t fakeupdate(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    if (arg(actor, 0) == 0) {
        if (event(figure)) {
            actor->flags2 |= ACTF2_FAKED;
            const int32_t receiverslot = arg(actor, 1);
            for (int32_t slot = 0; slot < 11; ++slot) {
                ActorRecord* d = ACT_lookup(1 - actor->team, slot);
                if (d == nullptr || ACT_human(d) || !facespasser(d, actor)) continue;
                // Roles before ROLE_LOLB do not roll against awareness: on a roll below 10 of 100
                // they get a reaction pushed in front of their assignment, unless an animation
                // holds them.
                if (d->role < ROLE_LOLB) {
                    if (!BODY_has(d->figure, BODY_ANIMLOCK) && rnd(100) < 10) {
                        AssignmentEntry react = {OP_REACT, {0, 0, 0}};
                        ASGN_pushfront(d, &react);
                    }
                } else if (coversreceiver(d, receiverslot)) {
                    bite(d, receiverslot);
                }
            }
        }
        return BODY_has(figure, BODY_CLIPBUSY) ? 0 : fakeend(actor);
    }
    if (BODY_has(figure, BODY_CLIPBUSY)) return 0;
    fakeend(actor);
    // The play fake works once the clip is over, and just on linebackers who face him and are not
    // suspended.
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* d = ACT_lookup(1 - actor->team, slot);
        if (d == nullptr || suspended(d) || d->role < ROLE_LOLB || d->role > ROLE_ROLB) continue;
        if (facespasser(d, actor)) bite(d, arg(actor, 1) & 0x7F);
    }
    return 1;
}

// ---- opcode 42, the quarterback's specials: W0 target y -------------------------------

uint16_t specialstart(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    switch (arg(actor, 0)) {
    case 0:
        GAME_play.flags &= ~PLAY_KICKPLAY;
        KICK_close(0);
        if (flag(PLAY_HUMANOFFENCE) && ONF_play.carrier != nullptr && !ACT_human(ONF_play.carrier))
            USER_autoswitch(ONF_play.carrier);
        return 1;
    case 1:
        stop(actor);
        ACT_startanim(actor, ANIM_KNEEL, ACT_requestanim(actor, ANIM_KNEEL));
        actor->flags |= ACTF_SEQUENCE;
        return 0;
    case 2:
        actor->flags |= ACTF_SEQUENCE;
        ASGN_frontbecomes(actor, OP_THROW, SPIKE);
        return 0;
    default:
        actor->flags &= ~(ACTF_HUMANSUSPENDED | ACTF_SEQUENCE);
        actor->flags |= ACTF_SEQUENCE;
        // Argument 3 goes back a yard and a half, the others one yard.
        s(actor, 0) = figure->y - (arg(actor, 0) == 3 ? 3 * YARD / 2 : YARD);
        return 0;
    }
}

uint16_t specialupdate(ActorRecord* actor)
{
    if (arg(actor, 0) == 1) {
        // The kneel ends the play on its first update, without waiting for the animation.
        logevent(PLOG_KNEELORSPIKE, actor);
        RULE_endplay(40, 210);
        return 1;
    }
    if (actor->figure->y > s(actor, 0)) {
        // Heading 2048 is straight back. Argument 3 turns and runs, while the others keep facing
        // upfield at 0.8 of the full factor.
        if (arg(actor, 0) == 3)
            ACT_move(actor, 2048, 0);
        else
            ACT_moveface(actor, 2048, 0, 52428);
        return 0;
    }
    if (arg(actor, 0) == 4) actor->flags &= ~ACTF_SEQUENCE;
    return 1;
}

} // namespace

// ---- shared ----------------------------------------------------------------------------

int32_t ASGN_passerlane(const int8_t weights[8], int32_t* urgency, int32_t* best)
{
    // Stays -1 if no lane scores above -160; callers must not use it as a heading then.
    int32_t lane = -1;
    *best = -160;
    for (int32_t octant = 7; octant >= 0; --octant) {
        const int32_t score = STEER_crowdsums[octant];
        // Each crowded octant adds pressure, whether or not it is the lane chosen.
        if (score < -4) *urgency -= 20;
        if (score + weights[octant] > *best) {
            *best = score + weights[octant];
            lane = octant;
        }
    }
    return lane;
}

int32_t ASGN_passtouch(const ActorRecord* receiver, int32_t bestlane)
{
    // Turned a quarter so that 0 to 2047 is the upfield half; from 2048 on he faces back toward
    // the passer.
    int32_t r = (ACT_getfacing(receiver) + 1024) & 4095;
    int32_t touch;
    if (r >= 2048) {
        touch = rnd(3) + 8;
    } else {
        // Folds left onto right: 1024 is straight upfield and 0 straight across. A facing of 300
        // becomes 1324, then 724, and counts as diagonal.
        if (r > 1024) r = 2048 - r;
        if (r > 853)
            touch = rnd(3) + 6;
        else if (r > 512)
            touch = receiver->figure->y - GAME_play.line < 10 * YARD ? rnd(6) + 5 : rnd(3) + 5;
        else
            touch = rnd(4) + 6;
    }
    if (rnd(6) == 0) touch = rnd(3) + 8;
    // Comes last and so overrides the rolls above: with his best lane this poor, half the throws
    // get a touch of 5 to 7.
    if (bestlane <= -8 && rnd(2) == 0) touch = rnd(3) + 5;
    return touch;
}

int32_t ASGN_passzone(int32_t x, int32_t y)
{
    // Deep spots are zones 0 to 2 and short ones 3 to 5. A landing 15 yards past the line at x 6
    // is zone 2, one 5 yards past it at x -10 is zone 3.
    const int32_t row = y - GAME_play.line < 10 * YARD ? 1 : 0;
    const int32_t column = x < -19 * YARD / 4 ? 0 : (x < 19 * YARD / 4 ? 1 : 2);
    return 3 * row + column;
}

void ASGN_buildreads()
{
    OffenceCall& call = ONF_play.call;
    if (call.readsbuilt) return;
    // Set before the side is checked, so a play without a valid offence keeps an empty list and is
    // not tried again.
    call.readsbuilt = true;
    call.readcount = 0;
    call.readindex = 0;
    const int16_t side = GAME_play.offence;
    if (side != 0 && side != 1) return;
    for (uint32_t place = 0; place < READ_ENTRIES; ++place) {
        const uint8_t receiver = PLAY_receiver(GAME_teams[side].currentplay, place);
        // The low half of the byte is the slot and the high half the weight: 0x93 is slot 3 with
        // weight 9. Weight 0 or a slot past 10 is left out.
        if ((receiver & 0xF0) == 0 || (receiver & 0x0F) >= 11) continue;
        call.reads[call.readcount++] = {static_cast<uint8_t>(receiver & 0x0F), static_cast<uint8_t>(receiver >> 4)};
    }
}

// Leaves *out untouched when the opcode is not the passer's. The read and the fakes may be
// interrupted and restart through their start; the others may not.
bool ASGN_passerrows(uint32_t opcode, AssignmentHandlers* out)
{
    switch (opcode) {
    case 11:
        *out = {handoffstart, handoffupdate, nullptr, ASGN_no, ASGN_no};
        return true;
    case 14:
        *out = {throwstart, throwupdate, nullptr, ASGN_no, ASGN_no};
        return true;
    case 19:
        *out = {qbstart, qbupdate, nullptr, ASGN_yes, qbstart};
        return true;
    case 42:
        *out = {specialstart, specialupdate, nullptr, ASGN_no, ASGN_no};
        return true;
    case 54:
        *out = {fakestart, fakeupdate, nullptr, ASGN_yes, fakestart};
        return true;
    default:
        return false;
    }
}

// The groups are asked in turn and the first to know the opcode fills the row, so an opcode
// claimed by two would go to the earlier one.
bool ASGN_offencehandlers(uint32_t opcode, AssignmentHandlers* out)
{
    return ASGN_carrierrows(opcode, out) || ASGN_moverows(opcode, out) || ASGN_passerrows(opcode, out) ||
           ASGN_receiverrows(opcode, out);
}
