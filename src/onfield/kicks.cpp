// The kicking game: the punter (opcode 32), the place kicker (33) with his
// holder (34) and the kickoff kicker (35) approach, kick at the animation's
// contact and send the ball on its launch; the kick coverage and return
// lanes (36) run until the ball comes down.
#include "game/rules.h"
#include "game/state.h"
#include "onfield/asgnhelpers.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/defence.h"
#include "onfield/launch.h"
#include "onfield/line.h"
#include "onfield/lineup.h"
#include "onfield/mirror.h"
#include "onfield/move.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "onfield/steer.h"
#include "platform/framestate.h"
#include "sound/fx.h"

namespace {

// A yard is 16 of the SIXTEENTH steps, so dividing a position by SIXTEENTH gives sixteenths of a
// yard: 3 * YARD becomes 48.
constexpr int32_t YARD = 0x100000;
constexpr int32_t SIXTEENTH = 0x10000;
constexpr int16_t BALL_PLACEKICK = 7; // a field goal or extra point in flight
constexpr uint8_t OP_CARRIER = 9, OP_GOFORBALL = 12, OP_BLOCK = 17, OP_PURSUE = 18, OP_COVERAFTER = 38,
                  OP_EXCHANGE = 53;
constexpr int32_t ANIM_PUNT = 35, ANIM_PLACEKICK = 30, ANIM_REFUSED = 45, ANIM_HOLD = 25;
constexpr int32_t KICK_SOUND = 26, KICK_VOLUME = 102, KICK_PAN = 16, KICK_MUSIC = 10;
// The kick's contact: the animation's first event marker.
constexpr uint32_t CONTACT = BODY_MARKER0;
// Any value other than 0 in slot 1 tells the kickers' updates that the approach is over and the
// contact is awaited.
constexpr int32_t APPROACH_DONE = -15;
// The play-state bits a kickoff's contact clears: the mirrored scene, the
// ball past the line, the run play, the game clock, the pending pitch and the
// kick's hold on human control.
constexpr uint32_t KICKOFF_CLEARS =
    PLAY_TURNOVER | PLAY_CROSSEDLINE | PLAY_RUNPLAY | PLAY_GAMECLOCK | PLAY_PITCHPENDING | PLAY_CONTROLSUSPENDED;

using asgn::arg;
using asgn::rnd;
using asgn::s;

bool mirrored()
{
    return (GAME_play.flags & PLAY_TURNOVER) != 0;
}

bool freekick()
{
    return (GAME_play.flags & PLAY_FREEKICK) != 0;
}

// Returns 1 so that a handler can replace its entry and report that in one statement.
uint16_t replaceby(ActorRecord* actor, uint8_t opcode, uint8_t a1 = 0, uint8_t a2 = 0, uint8_t a3 = 0)
{
    AssignmentEntry entry = {opcode, {a1, a2, a3}};
    ASGN_replace(actor, &entry);
    return 1;
}

// The kick meter draws its bars from ONF_play.kicker, so each kicker's start routine registers him
// here.
void becomekicker(ActorRecord* actor)
{
    ONF_play.kicker = actor;
    if ((GAME_play.flags & PLAY_KICKMETER) != 0) actor->flags |= ACTF_HUMANSUSPENDED;
}

void lookatball(ActorRecord* actor, int16_t ticks)
{
    if (ONF_play.ball != nullptr) ANIM_lookatfor(&actor->lookat, actor->figure, ONF_play.ball, ticks);
}

// The approach's meter value from the distance left (1/16 yard).
int32_t approachvalue(int32_t a16)
{
    // The value climbs to its peak of 48 at 12 sixteenths from the end and then drops by 4 for
    // each step. A distance of 48 gives 12, 30 gives 30, 12 gives 48, 6 gives 24 and 0 gives 0.
    return 48 - (a16 > 12 ? a16 - 12 : 48 - 4 * a16);
}

// The kick animation at the end of the approach; a refused one still kicks.
void kickanimation(ActorRecord* actor, int32_t anim)
{
    if (ACT_startanim(actor, anim, nullptr) != 0) {
        ACT_startanim(actor, ANIM_REFUSED, nullptr);
        // The substitute animation is not relied on for a contact marker, so it is set by hand.
        // Without it contact() could stay false and the ball would never leave.
        BODY_set(actor->figure, CONTACT);
    }
    BODY_set(actor->figure, BODY_ANIMLOCK);
    s(actor, 1) = APPROACH_DONE;
}

// After the approach: the lock is let go once the animation ends; true at the contact.
bool contact(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    if (!BODY_has(figure, BODY_CLIPBUSY)) BODY_clear(figure, BODY_ANIMLOCK);
    return BODY_has(figure, CONTACT);
}

void kicksound()
{
    SND_playfx(KICK_SOUND, KICK_VOLUME, KICK_PAN);
    SND_trackmarker(KICK_MUSIC);
}

void logkick(uint8_t code, ActorRecord* kicker)
{
    PLOG_staging = {};
    PLOG_staging.code = code;
    PLOG_staging.actor = kicker;
    // Positions are logged in sixteenths of a yard, so 10 yards is stored as 160. Without a ball
    // the cleared zeros stay.
    if (DisplayObject* ball = ONF_play.ball) {
        PLOG_staging.x = static_cast<int16_t>(ball->x / SIXTEENTH);
        PLOG_staging.y = static_cast<int16_t>(ball->y / SIXTEENTH);
    }
    PLOG_add();
}

uint16_t none(ActorRecord*)
{
    return 0;
}

} // namespace

// ---- opcode 32, the punt ------------------------------------------------------------------

uint16_t ASGN_puntstart(ActorRecord* actor)
{
    becomekicker(actor);
    // Slot 0 is the y at which the approach ends. A free kick runs toward lower y, so its point
    // lies three yards the other way.
    s(actor, 0) = actor->figure->y + (freekick() ? -3 : 3) * YARD;
    if (freekick()) GAME_play.flags |= PLAY_CONTROLSUSPENDED;
    s(actor, 2) = s(actor, 3) = s(actor, 1) = 0;
    actor->agility = freekick() ? 0 : 255;
    actor->speed = static_cast<int16_t>(freekick() ? -40 : 304);
    return 0;
}

// Runs in two stages: while slot 1 is 0 the punter approaches and feeds the meter value in slot 3,
// and afterwards each call waits for the contact, where the ball is launched. Until he is the
// carrier nothing happens.
uint16_t ASGN_puntupdate(ActorRecord* actor)
{
    if (ASGN_postplayhandover(actor)) return 1;
    if (ONF_play.carrier != actor) return 0;
    bool back = freekick();
    if (s(actor, 1) == 0) {
        // The distance left, counted in the direction of the run, so it turns negative once he has
        // passed the end point in either case.
        int32_t a = back ? actor->figure->y - s(actor, 0) : s(actor, 0) - actor->figure->y;
        if (a < 0) {
            kickanimation(actor, ANIM_PUNT);
        } else {
            ACT_move(actor, back ? 2048 : 0, 0);
            // A negative meter value is left as it stands, here and in the other two kicks.
            if (s(actor, 3) >= 0) s(actor, 3) = approachvalue(a / SIXTEENTH);
        }
        return 0;
    }
    if (!contact(actor)) return 0;
    GAME_play.flags |= PLAY_CROSSEDLINE;
    GAME_play.flags &= ~(PLAY_PASSPLAY | PLAY_RUNPLAY | PLAY_PITCHPENDING);
    lookatball(actor, 60);
    BALL_loose(back ? BALL_KICKOFF : BALL_PUNTED);
    if (back) GAME_play.flags &= ~PLAY_CONTROLSUSPENDED;
    kicksound();
    LAUNCH_punt(actor);
    // On a free kick the receivers are the side held as offence, as on a kickoff; on a punt they
    // are the defence.
    int16_t receiving = back ? GAME_play.offence : GAME_play.defence;
    ACT_sendreturner(receiving);
    logkick(PLOG_PUNTKICKED, actor);
    if (!back) replaceby(actor, OP_COVERAFTER, 1, 20);
    // The lock may still be held at this point, since contact() lets it go only when the clip is
    // no longer busy.
    BODY_clear(actor->figure, BODY_ANIMLOCK);
    GAME_play.flags |= PLAY_CROSSEDLINE | PLAY_KICKMARK;
    ASGN_returnflip(receiving);
    return 1;
}

// ---- opcodes 33 and 34, the place kick and its holder ------------------------------------------

uint16_t ASGN_fieldgoalstart(ActorRecord* actor)
{
    s(actor, 1) = s(actor, 3) = 0;
    becomekicker(actor);
    s(actor, 0) = actor->figure->y + 3 * YARD;
    s(actor, 2) = 0;
    lookatball(actor, 360);
    return 0;
}

// The attempt is given up if the kicker is hit, or if the man with the ball moves or has the
// exchange as his current entry. Otherwise it follows the same two stages as the punt.
uint16_t ASGN_fieldgoalupdate(ActorRecord* actor)
{
    if (ASGN_postplayhandover(actor)) return 1;
    ActorRecord* carrier = ONF_play.carrier;
    if (actor->impact != 0) return 1;
    if (carrier != nullptr &&
        (BODY_vx(carrier->figure) != 0 || BODY_vy(carrier->figure) != 0 || carrier->queue[0].opcode == OP_EXCHANGE))
        return 1;
    if (s(actor, 1) == 0) {
        int32_t a = s(actor, 0) - actor->figure->y;
        if (a < 0) {
            RULE_kickerset();
            kickanimation(actor, ANIM_PLACEKICK);
        } else {
            if (s(actor, 3) >= 0) s(actor, 3) = approachvalue(a / SIXTEENTH);
            // Heading 0 is toward higher y and 1024 toward higher x, so 512 is a diagonal run.
            // Only its y part counts against the distance left.
            ACT_move(actor, 512, 0);
        }
        return 0;
    }
    if (!contact(actor)) return 0;
    // With nobody holding the ball at the contact there is nothing to launch, and the entry ends
    // without a kick.
    if (carrier == nullptr) return 1;
    GAME_play.flags &= ~(PLAY_PASSPLAY | PLAY_RUNPLAY | PLAY_PITCHPENDING);
    kicksound();
    BALL_loose(BALL_PLACEKICK);
    LAUNCH_fieldgoal(actor);
    logkick(PLOG_FIELDGOALKICKED, actor);
    return replaceby(actor, OP_COVERAFTER, 1, 20);
}

uint16_t ASGN_holdstart(ActorRecord* actor)
{
    AnimContext context = {actor, 0, {1, 0, 0, 0}};
    ACT_startanim(actor, ANIM_HOLD, &context);
    return 0;
}

// The holder stays in place until something changes. If he is hit or moves with the ball, or if
// the kicker is hit, he turns into a carrier; once the place kick is in flight he goes over to
// pursuit.
uint16_t ASGN_holdupdate(ActorRecord* actor)
{
    if (ASGN_postplayhandover(actor)) return 1;
    DisplayObject* me = actor->figure;
    bool moved = BODY_vx(me) != 0 || BODY_vy(me) != 0;
    ActorRecord* kicker = ONF_play.kicker;
    if ((actor->impact != 0 || moved) && ONF_play.carrier == actor) {
        ACT_requestanim(actor, ANIMKEY_STAND);
        return replaceby(actor, OP_CARRIER);
    }
    if (kicker != nullptr && kicker->impact != 0) {
        ACT_requestanim(actor, ANIMKEY_STAND);
        return replaceby(actor, OP_CARRIER);
    }
    if (ONF_play.ballstate == BALL_PUNTED) {
        AnimContext context = {actor, 0, {0, 0, 0, 0}};
        ACT_startanim(actor, ANIM_HOLD, &context);
    } else if (ONF_play.ballstate == BALL_PLACEKICK) {
        return replaceby(actor, OP_PURSUE);
    }
    return 0;
}

// ---- opcode 35, the kickoff ---------------------------------------------------------------

uint16_t ASGN_kickoffstart(ActorRecord* actor)
{
    s(actor, 1) = s(actor, 2) = s(actor, 3) = 0;
    becomekicker(actor);
    // The run is 71 sixteenths of a yard, a little under four and a half yards, toward lower y.
    s(actor, 0) = actor->figure->y - 71 * YARD / 16;
    GAME_play.flags |= PLAY_CONTROLSUSPENDED;
    actor->speed = 255;
    actor->agility = 180;
    lookatball(actor, 360);
    return 0;
}

uint16_t ASGN_kickoffupdate(ActorRecord* actor)
{
    if (s(actor, 1) == 0) {
        int32_t a = actor->figure->y - s(actor, 0);
        if (a < 0) {
            kickanimation(actor, ANIM_PLACEKICK);
        } else {
            int32_t a16 = a / SIXTEENTH;
            // A quarter of the distance is taken off to stretch the meter over the longer run, and
            // the peak lies at 8. A distance of 71 gives 54 and the value 2, 10 gives 8 and the
            // value 48, and 0 ends at 16.
            int32_t near = a16 - a16 / 4;
            if (s(actor, 3) >= 0) s(actor, 3) = 48 - (near > 7 ? near - 8 : 4 * (8 - near));
            // 2048 is straight toward lower y; the extra 256 slants the run toward lower x.
            ACT_move(actor, 2304, 0);
        }
        return 0;
    }
    if (!contact(actor)) return 0;
    kicksound();
    if (DisplayObject* ball = ONF_play.ball) ball->z = SIXTEENTH;
    BALL_loose(BALL_KICKOFF);
    // The clear also ends the hold on human control that ASGN_kickoffstart set. PLAY_TURNOVER and
    // PLAY_CROSSEDLINE are set again on the next line, so from here on mirrored() is true for the
    // lanes.
    GAME_play.flags &= ~KICKOFF_CLEARS;
    GAME_play.flags |= PLAY_TURNOVER | PLAY_CROSSEDLINE;
    LAUNCH_kickoff(actor, arg(actor, 0));
    logkick(PLOG_KICKOFFKICKED, actor);
    ACT_sendreturner(GAME_play.offence);
    GAME_play.flags |= PLAY_CROSSEDLINE | PLAY_KICKMARK;
    ASGN_returnflip(GAME_play.offence);
    return 1;
}

// ---- opcode 36, the coverage and return lanes -----------------------------------------------------

uint16_t ASGN_coverlanestart(ActorRecord* actor)
{
    // Lane slots: 0 and 1 hold the target point, 2 the stage, 3 the mirror state last seen and 5
    // the heading, with -1 for standing still. An actor flagged ACTF_HUMANSUSPENDED keeps his
    // stage and heading.
    if ((actor->flags & ACTF_HUMANSUSPENDED) == 0) {
        s(actor, 5) = -1;
        s(actor, 2) = 0;
    }
    s(actor, 3) = mirrored() ? 1 : 0;
    return 0;
}

namespace {

// The lane's reads before its stages: 1 when the entry was replaced (with
// the handler's result in *result), or the handler waits.
bool lanereads(ActorRecord* actor, uint16_t* result)
{
    *result = 0;
    DisplayObject* me = actor->figure;
    ActorRecord* carrier = ONF_play.carrier;
    if (carrier == actor) {
        replaceby(actor, OP_CARRIER);
        return true;
    }
    // A place kick due to land less than 30 yards beyond the line makes the lane wait: true with a
    // result of 0, and the entry stays.
    if (ONF_play.ballstate == BALL_PLACEKICK && ONF_play.landingset && ONF_play.landing.y - GAME_play.line < 30 * YARD)
        return true;
    bool past = (GAME_play.flags & PLAY_CROSSEDLINE) != 0;
    bool passing = ONF_play.ballstate == BALL_PASSED;
    if (actor->team == GAME_play.defence) {
        if (carrier != nullptr && past) {
            *result = replaceby(actor, OP_PURSUE);
            return true;
        }
        // Outside kicking plays the defender notices the ball by chance, and more readily with
        // higher awareness: 160 gives a threshold of 10 against a roll from rnd(140).
        if ((carrier != nullptr || passing) && (GAME_play.flags & PLAY_KICKPLAY) == 0 &&
            asgn::rnd(140) < actor->awareness / 16) {
            *result = passing && past ? replaceby(actor, OP_GOFORBALL) : replaceby(actor, OP_PURSUE);
            return true;
        }
    } else if (mirrored()) {
        // The return is expected at the landing spot if one is set, else at the carrier;
        // 0x7FFFFFFF means neither is known. With the spot at 30 yards a man at 26 starts to block
        // and one at 24 runs on. A man already past the spot also blocks.
        int32_t y = ONF_play.landingset ? ONF_play.landing.y : carrier != nullptr ? carrier->figure->y : 0x7FFFFFFF;
        if (y != 0x7FFFFFFF && y - me->y < 5 * YARD) {
            *result = replaceby(actor, OP_BLOCK);
            return true;
        }
    }
    return false;
}

int32_t clampto(int32_t v, int32_t lo, int32_t hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

// Stage 2: on to the block (the line-play place of the slot argument 3 names), or on down the field.
uint16_t laneblock(ActorRecord* actor)
{
    // 10 sends the man on to stage 4 and 255 to a block without a place. Any other value is looked
    // up in the line order, whose entries are one higher: 3 looks for a 4, and if that stands at
    // place 6 the block gets 6 in all three arguments. A slot not found passes 10.
    uint8_t target = arg(actor, 2);
    if (target == 10) {
        s(actor, 2) = 4;
        return 0;
    }
    if (target == 255) return replaceby(actor, OP_BLOCK);
    uint8_t k = 10;
    for (uint8_t place = 0; place < 10; ++place)
        if (BLOCK_state.order[place] == target + 1) {
            k = place;
            break;
        }
    return replaceby(actor, OP_BLOCK, k, k, k);
}

uint16_t lanedownfield(ActorRecord* actor)
{
    DisplayObject* me = actor->figure;
    if (ActorRecord* carrier = ONF_play.carrier) {
        int32_t beyond = me->y - carrier->figure->y;
        // Keeps him 7 to 14 yards ahead of the carrier: closer than that he runs on toward higher
        // y, within the band he stands, and farther out he comes back.
        s(actor, 5) = beyond < 7 * YARD ? 0 : beyond < 14 * YARD ? -1 : 2048;
        return 0;
    }
    // With no carrier yet he stops once he is past the landing spot and more than 40 yards beyond
    // the line.
    if (ONF_play.landingset && me->y > ONF_play.landing.y && me->y - GAME_play.line > 40 * YARD) s(actor, 5) = -1;
    uint8_t last = STEER_defenceorder[ORDER_BYY][10];
    // Index 10 is the last man in the order by y. Teams other than 0 and 1 have no opponent here.
    // He blocks when that man is less than 4 yards ahead of him, or behind him.
    ActorRecord* other = actor->team <= 1 ? ACT_lookup(1 - actor->team, last) : nullptr;
    if (other != nullptr && other->figure->y - me->y < 4 * YARD) return replaceby(actor, OP_BLOCK);
    return 0;
}

} // namespace

// Stage 0 picks the target point, stage 1 runs to it, stage 2 chooses the block and stage 4 runs
// on downfield. The reads in lanereads come first and can end or hold the lane at any stage.
uint16_t ASGN_coverlaneupdate(ActorRecord* actor)
{
    bool suspended = (actor->flags & ACTF_HUMANSUSPENDED) != 0;
    if (!suspended && ASGN_postplayhandover(actor)) return 1;
    uint16_t result;
    if (lanereads(actor, &result)) return result;
    int32_t mirror = mirrored() ? 1 : 0;
    // ACT_mirrorfield negates the positions of all actors but not this stored target, so it is
    // negated here when the state differs from the one last seen.
    if (s(actor, 3) != mirror) {
        s(actor, 0) = -s(actor, 0);
        s(actor, 1) = -s(actor, 1);
    }
    DisplayObject* me = actor->figure;
    switch (s(actor, 2)) {
    case 0:
        if (ONF_play.returnside != 0) {
            // The direction is stored in steps of 32, 128 to a full turn, and the distance in
            // quarter yards: arguments 40 and 64 mean 10 yards along heading 2048. The half turn
            // for a mirrored scene may pass 4095, hence the mask below.
            int32_t angle = arg(actor, 1) * 32;
            if (GAME_play.down != -1 && mirrored()) angle += 2048;
            FieldVector lane;
            PHYS_anglevector(angle & 0xFFF, &lane, arg(actor, 0) * (YARD / 4));
            // The clamp holds the target within 25 yards of the middle in x and between -60 and 57
            // yards in y.
            s(actor, 0) = clampto(me->x + lane.x, -25 * YARD, 25 * YARD);
            s(actor, 1) = clampto(me->y + lane.y, -60 * YARD, 57 * YARD);
            s(actor, 2) = 1;
        }
        break;
    case 1: {
        FieldVector to = {s(actor, 0) - me->x, s(actor, 1) - me->y};
        // About two thirds of a yard counts as arrived. The heading then goes to -1, so he stands
        // until stage 2 runs at the next update.
        if (PHYS_octdistance(to.x, to.y) > 699049) {
            s(actor, 5) = PHYS_vectorangle(to);
        } else {
            s(actor, 5) = -1;
            s(actor, 2) = 2;
        }
        break;
    }
    case 2:
        if (laneblock(actor) != 0) return 1;
        break;
    case 4:
        if (lanedownfield(actor) != 0) return 1;
        break;
    default:
        break;
    }
    // 0 is a real heading, so only negative values mean no movement.
    if (s(actor, 5) >= 0) ACT_move(actor, s(actor, 5), 0);
    s(actor, 3) = mirror;
    return 0;
}

// Opcodes outside 32 to 36 return false and leave *out unchanged.
bool ASGN_kickhandlers(uint32_t opcode, AssignmentHandlers* out)
{
    switch (opcode) {
    case 32:
        *out = {ASGN_puntstart, ASGN_puntupdate, nullptr, ASGN_no, none};
        return true;
    case 33:
        *out = {ASGN_fieldgoalstart, ASGN_fieldgoalupdate, nullptr, ASGN_no, none};
        return true;
    case 34:
        *out = {ASGN_holdstart, ASGN_holdupdate, nullptr, ASGN_no, none};
        return true;
    case 35:
        *out = {ASGN_kickoffstart, ASGN_kickoffupdate, nullptr, ASGN_no, none};
        return true;
    case 36:
        *out = {ASGN_coverlanestart, ASGN_coverlaneupdate, nullptr, ASGN_yes, none};
        return true;
    default:
        return false;
    }
}
