// The input checks of a human's player: presses turned into dives, bursts,
// spins, jukes, stiff arms, hurdles, laterals, catches, rush moves, throws and
// switches, per kind of assignment, and the dispatch of the table's rows.
#include "onfield/usercheck.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/sprite.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/markers.h"
#include "onfield/move.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "onfield/usercontrol.h"
#include "platform/framestate.h"
#include "plays/records.h"

#include <algorithm>

namespace {

// Turns a human player's input into assignment entries. USER_rowcheck picks a check by opcode; the
// check has USER_begincheck gather the buttons and, if asked, steer, and then tests new presses in
// a chain whose order decides between buttons pressed together. A chosen move is pushed in front
// of the queue, while a throw replaces the current entry. USER_state.receiverbuttons carries the
// pressed throw button from USER_passercheck to USER_throwcheck, and holdticks spaces out repeated
// moves.
constexpr int32_t YARD = 0x100000;
constexpr uint8_t COOLDOWN = 30;
// Goes where a receiver's slot would, above the 0 to 10 a receiver can have.
constexpr uint8_t THROWAWAY = 255;

// While this holds, the carrier check takes no new move and USER_callforball cannot make the
// carrier throw.
bool moving(const ActorRecord* actor)
{
    return BODY_has(actor->figure, BODY_ANIMLOCK);
}

bool hasqueued(const ActorRecord* actor, uint8_t opcode)
{
    for (const AssignmentEntry& entry : actor->queue) {
        // The first idle entry ends the used part of the queue, so whatever lies behind it is
        // ignored.
        if (entry.opcode == ASGN_IDLE) break;
        if (entry.opcode == opcode) return true;
    }
    return false;
}

bool nearball(const ActorRecord* actor)
{
    const DisplayObject* ball = ONF_play.ball;
    // Only the signed distance along y counts: a player at a lower y than the ball passes however
    // far off he is, and one at a higher y passes within 12 yards. With no ball everyone passes.
    return ball == nullptr || actor->figure->y - ball->y < 12 * YARD;
}

bool ballwaspass()
{
    return ONF_play.ballstate == BALL_PASSED || BALL_state.previousstate == BALL_PASSED;
}

// The receiver at a place of the offence's play, when eligible.
ActorRecord* receiverat(int32_t team, uint32_t place)
{
    const uint8_t byte = PLAY_receiver(GAME_teams[team & 1].currentplay, place);
    // The high half of the byte marks eligibility and the low half is the slot: 0x13 is slot 3,
    // 0x03 is not eligible, and 0x1B is refused because slot 11 is off the field.
    if ((byte & 0xF0) == 0 || (byte & 0x0F) >= 11) return nullptr;
    ActorRecord* actor = ACT_lookup(team, byte & 0x0F);
    return actor != nullptr && (actor->figure->flags & OBJ_VISIBLE) != 0 ? actor : nullptr;
}

void switchbyrule(ActorRecord* actor, uint32_t slot)
{
    if (!USER_canswitch()) return;
    if (actor->team == GAME_play.offence)
        USER_switchoffense(static_cast<int32_t>(slot));
    else
        USER_switchdefense(static_cast<int32_t>(slot));
}

// The first controller's player, where the camera goes after a called switch.
void cameraonfirst()
{
    const uint8_t slot = USER_listslot(0);
    if (slot != USER_NONE && ACT_controlled[slot] != nullptr) CAM_settarget(ACT_controlled[slot]->figure);
}

} // namespace

// ---- shared steps --------------------------------------------------------------

bool USER_begincheck(ActorRecord* actor, CheckInput* in, bool steer)
{
    *in = {};
    in->slot = USER_actorslot(actor);
    // Minus one means no direction, which the checks tell apart from heading 0.
    in->heading = -1;
    if ((GAME_play.flags & PLAY_CONTROLSUSPENDED) != 0 || in->slot >= USER_CONTROLLERS) {
        // Dropping the suspend bit hands the player back to his assignment when the input may not
        // count.
        actor->flags &= ~ACTF_HUMANSUSPENDED;
        return false;
    }
    in->current = USER_state.current[in->slot];
    in->previous = USER_state.previous[in->slot];
    in->pressed = USER_newlypressed(in->slot);
    // Steering acts on the player as well as returning a heading, so it is done only on request
    // and not during a sequence.
    if (steer && (actor->flags & ACTF_SEQUENCE) == 0) in->heading = USER_steer(actor);
    in->onebutton = USER_isonebutton(actor);
    return true;
}

bool USER_isonebutton(const ActorRecord* actor)
{
    const uint8_t* flag = USER_controllerflag(static_cast<int32_t>(USER_actorslot(actor)));
    return flag != nullptr && *flag == 1;
}

void USER_push(ActorRecord* actor, uint8_t opcode, uint8_t a1, uint8_t a2)
{
    const AssignmentEntry entry = {opcode, {a1, a2, 0}};
    ASGN_pushfront(actor, &entry);
}

void USER_throw(ActorRecord* passer, uint8_t slot)
{
    const AssignmentEntry entry = {14, {slot, 0, 0}};
    ASGN_replace(passer, &entry);
}

void USER_dive(ActorRecord* actor)
{
    // Sixteenths fit the facing into one argument byte: 1024 is stored as 64.
    USER_push(actor, 5, static_cast<uint8_t>(ACT_getfacing(actor) / 16), 0);
}

void USER_burstorjuke(ActorRecord* actor)
{
    const FieldVector at = {actor->figure->x, actor->figure->y};
    // The move depends on the nearest opponent ahead: one under 3 yards away brings opcode 24 to a
    // side, otherwise opcode 58 is pushed. The caller has to test holdticks first, as it is only
    // set here.
    const ActorRecord* opponent = ACT_nearestinarc(at, 1 - actor->team, 0, 11, ACT_getfacing(actor), 1024);
    const bool close =
        opponent != nullptr && PHYS_octdistance(opponent->figure->x - at.x, opponent->figure->y - at.y) < 3 * YARD;
    if (close)
        USER_push(actor, 24, static_cast<uint8_t>(USER_spinside(actor)), 0);
    else
        USER_push(actor, 58, 0, 0);
    actor->holdticks = COOLDOWN;
}

// The moves the carrier and the quarterback share, in order from the spin.
static void carriermoves(ActorRecord* actor, const CheckInput& in, bool fromspin)
{
    const uint32_t s = in.slot;
    // A player without the ball gets only the two moves tested first; the rest need him to be the
    // carrier.
    const bool carrier = ONF_play.carrier == actor;
    if (fromspin && USER_action(s, in.pressed, A3)) {
        USER_push(actor, 20, static_cast<uint8_t>(USER_spinside(actor)), 0);
    } else if (fromspin && USER_action(s, in.pressed, A2)) {
        USER_push(actor, 21, 0, 0);
    } else if (carrier && USER_action(s, in.pressed, A1) && actor->holdticks == 0) {
        USER_burstorjuke(actor);
    } else if (carrier && USER_action(s, in.pressed, A4)) {
        USER_push(actor, 50, 1, 0);
    } else if (carrier && USER_action(s, in.pressed, A5)) {
        USER_push(actor, 50, 2, 0);
    } else if (carrier && USER_action(s, in.pressed, A7)) {
        USER_lateral(actor, USER_action(s, in.current, A6) ? 1 : 11);
    }
}

// ---- the checks ----------------------------------------------------------------

uint16_t USER_carriercheck(ActorRecord* actor)
{
    const uint32_t flags = GAME_play.flags;
    // On a pure pass play the ball holder stays under the passer's rules as long as opcode 19 is
    // still in his queue.
    if ((flags & PLAY_PASSPLAY) != 0 && (flags & PLAY_RUNPLAY) == 0 && hasqueued(actor, 19))
        return USER_passercheck(actor);
    CheckInput in;
    if (!USER_begincheck(actor, &in, true)) return 0;
    if ((actor->flags & ACTF_SEQUENCE) != 0) return 0;
    // A pitch still to come before the line is crossed belongs to the assignment, so human control
    // is lifted until it is done.
    if ((flags & PLAY_PITCHPENDING) != 0 && (flags & PLAY_CROSSEDLINE) == 0 && GAME_play.passtarget >= 0) {
        actor->flags &= ~ACTF_HUMANSUSPENDED;
        return 0;
    }
    // A held direction alone gets past this test, and so also refreshes the end zone timer below.
    if ((in.pressed == 0 && in.heading < 0) || moving(actor)) return 0;
    // A press keeps a returner waiting in his end zone from being downed.
    if (BALL_state.postcatch >= 0) BALL_state.postcatch = 60;
    if (in.onebutton) return USER_onebuttoncarrier(actor, in.pressed);
    const uint32_t s = in.slot;
    if (USER_action(s, in.pressed, A0)) {
        USER_dive(actor);
        if (GAME_state.kind == GAMEKIND_PRACTICE && GAME_state.practiceflag) RULE_endplay(40, 210);
    } else if (USER_action(s, in.pressed, A6) && actor->holdticks == 0) {
        USER_push(actor, 57, 0, 0);
        actor->holdticks = COOLDOWN;
    } else {
        carriermoves(actor, in, true);
    }
    return 0;
}

// Works in two stages: until the receiver icons are up the buttons are moves and A1 brings the
// icons up; after that they choose a target. Only a throw-away returns 1.
uint16_t USER_passercheck(ActorRecord* actor)
{
    CheckInput in;
    if (!USER_begincheck(actor, &in, true)) return 0;
    if (in.onebutton) return USER_onebuttonpasser(actor, in.pressed);
    const uint32_t s = in.slot;
    if ((GAME_play.flags & PLAY_RECEIVERICONS) != 0) {
        // A remembered button means a throw is already under way, so further presses are ignored
        // until it is cleared.
        if (USER_state.receiverbuttons != 0) return 0;
        if ((in.pressed & USER_THROWAWAYBUTTON) != 0) {
            USER_throw(actor, THROWAWAY);
            return 1;
        }
        int32_t target = -1;
        ControllerButtons used = 0;
        if (USER_state.singletarget == 1) {
            if ((in.pressed & USER_THROWBUTTON) != 0 && USER_state.picked < 11) {
                target = USER_state.picked;
                used = USER_THROWBUTTON;
            }
        } else {
            // The loop does not stop at a match, so with two receivers' buttons pressed together
            // the later place wins. A press for an ineligible place is skipped and leaves an
            // earlier target standing.
            for (uint32_t place = 0; place < 5; ++place) {
                if ((in.pressed & USER_RECEIVERBUTTONS[place]) == 0) continue;
                const ActorRecord* receiver = receiverat(actor->team, place);
                if (receiver == nullptr) continue;
                target = receiver->slot;
                used = USER_RECEIVERBUTTONS[place];
            }
        }
        // USER_throwcheck watches for the release of this button. Without a target nothing is
        // added.
        USER_state.receiverbuttons |= used;
        if (target < 0) return 0;
        // Holding A6 turns the press into opcode 54 with the target as its second argument,
        // provided the cooldown is over and the passer is not marked as a carrier. No throw has
        // started then, so the button is forgotten again and the next press counts.
        if (!USER_action(s, in.current, A6) || actor->holdticks != 0 || (actor->flags2 & ACTF2_CARRIER) != 0) {
            USER_throw(actor, static_cast<uint8_t>(target));
        } else {
            USER_push(actor, 54, 0, static_cast<uint8_t>(target));
            USER_state.receiverbuttons = 0;
            actor->holdticks = COOLDOWN;
        }
        return 0;
    }
    if (USER_action(s, in.pressed, A1)) {
        USER_showreceivericons();
        CAM_setcue(3);
    } else if (USER_action(s, in.pressed, A0)) {
        USER_dive(actor);
    } else if (USER_action(s, in.pressed, A3)) {
        USER_push(actor, 20, static_cast<uint8_t>(USER_spinside(actor)), 0);
    } else if (USER_action(s, in.pressed, A2)) {
        USER_push(actor, 21, 0, 0);
    } else if (USER_action(s, in.pressed, A4)) {
        USER_push(actor, 50, 1, 0);
    } else if (USER_action(s, in.pressed, A5)) {
        USER_push(actor, 50, 2, 0);
    } else if (USER_action(s, in.pressed, A6)) {
        // The cooldown is tested inside the branch, so an early press is swallowed here and does
        // not reach A7.
        if (actor->holdticks == 0) {
            USER_push(actor, 57, 0, 0);
            actor->holdticks = COOLDOWN;
        }
    } else if (USER_action(s, in.pressed, A7)) {
        USER_lateral(actor, USER_action(s, in.current, A6) ? 1 : 11);
    }
    return 0;
}

uint16_t USER_throwcheck(ActorRecord* actor)
{
    CheckInput in;
    if (!USER_begincheck(actor, &in, false)) return 0;
    // Once the ball has left him, the passer's input can only switch players.
    if (ONF_play.carrier != actor) {
        if (USER_action(in.slot, in.pressed, A1) && USER_canswitch()) USER_switchoffense(in.slot);
        return 0;
    }
    // Keeps buttons that were down before, are up now and started the throw. Previous 0x30,
    // current 0x10 and a remembered 0x20 leave 0x20, and flipping the sign of scratch[0] then
    // records the release.
    const ControllerButtons released = in.previous & ~in.current & USER_state.receiverbuttons;
    if (released != 0) actor->scratch[0] = -actor->scratch[0];
    return 0;
}

uint16_t USER_offensecheck(ActorRecord* actor)
{
    if (ONF_play.carrier == actor) return USER_carriercheck(actor);
    if ((GAME_play.flags & PLAY_BALLLIVE) == 0 || (actor->flags & ACTF_SEQUENCE) != 0) return 0;
    CheckInput in;
    if (!USER_begincheck(actor, &in, true)) return 0;
    if (in.onebutton) return USER_onebuttonoffence(actor, in.pressed);
    const uint32_t s = in.slot;
    if (USER_action(s, in.pressed, A1)) {
        // Without the lock A1 simply switches. With it, the press first asks the carrier for the
        // ball, and switches only if that fails and either the down is -1 or the ball was passed.
        if (GAME_play.playerlock == 0) {
            if (USER_canswitch()) USER_switchoffense(s);
            return 0;
        }
        if (USER_callforball(actor)) return 0;
        if (GAME_play.down == -1 || ballwaspass()) {
            if (USER_canswitch()) USER_switchoffense(s);
            cameraonfirst();
        }
    } else if (USER_action(s, in.pressed, A2)) {
        // While waiting under a punt the button means a fair catch, accepted only with the ball
        // more than 4 yards up; lower than that the press does nothing.
        const bool returning = actor->queue[0].opcode == 8 && ONF_play.ballstate == BALL_PUNTED;
        if (!returning)
            ASGN_pushcatch(actor, 1);
        else if (ONF_play.ball != nullptr && ONF_play.ball->z > 0x400000)
            ASGN_faircatch(actor);
    } else if (USER_action(s, in.pressed, A3)) {
        USER_push(actor, 20, static_cast<uint8_t>(USER_spinside(actor)), 0);
    } else if (USER_action(s, in.pressed, A0) && nearball(actor)) {
        USER_dive(actor);
    }
    return 0;
}

// The throw goes into the carrier's queue, not the caller's. It is refused after the line is
// crossed, while the carrier is busy, or for a caller in a slot above 5.
bool USER_callforball(ActorRecord* actor)
{
    const uint32_t flags = GAME_play.flags;
    ActorRecord* carrier = ONF_play.carrier;
    if ((flags & PLAY_PASSPLAY) == 0 || (flags & PLAY_CROSSEDLINE) != 0 || carrier == nullptr) return false;
    if ((carrier->flags & ACTF_SEQUENCE) != 0 || moving(carrier) || actor->slot > 5) return false;
    USER_throw(carrier, actor->slot);
    return true;
}

uint16_t USER_defensecheck(ActorRecord* actor)
{
    if (GAME_state.kind == GAMEKIND_PRACTICE && GAME_state.practiceeditor == 1) return 0;
    if ((GAME_play.flags & PLAY_BALLLIVE) == 0 && GAME_play.down == -1) return 0;
    CheckInput in;
    if (!USER_begincheck(actor, &in, true)) return 0;
    const uint32_t s = in.slot;
    // Switching is tested ahead of the sequence check, so a defender in the middle of a sequence
    // can still be left for another.
    if (USER_action(s, in.pressed, A1)) {
        if (USER_canswitch() && (GAME_play.flags & PLAY_HUMANDEFENCE) != 0) USER_switchdefense(s);
        return 0;
    }
    if ((actor->flags & ACTF_SEQUENCE) != 0) return 0;
    if (in.onebutton) return USER_onebuttondefence(actor, in.pressed);
    if ((in.pressed == 0 && in.heading < 0) || !nearball(actor)) return 0;
    if (USER_action(s, in.pressed, A0)) {
        USER_dive(actor);
    } else if (USER_action(s, in.pressed, A2)) {
        ASGN_pushcatch(actor, 1);
    } else if (USER_action(s, in.pressed, A3)) {
        if (actor->holdticks == 0) {
            ASGN_pushdive(actor);
            actor->holdticks = COOLDOWN;
        }
    } else if (USER_action(s, in.pressed, A5)) {
        USER_push(actor, 48, static_cast<uint8_t>(ACT_getfacing(actor) / 16), 0);
    }
    return 0;
}

uint16_t USER_movecheck(ActorRecord* actor)
{
    CheckInput in;
    // No steering is asked for, so a player in one of these moves keeps his course and can only be
    // switched away from.
    if (!USER_begincheck(actor, &in, false)) return 0;
    if (USER_action(in.slot, in.pressed, A1)) switchbyrule(actor, in.slot);
    return 0;
}

uint16_t USER_steercheck(ActorRecord* actor)
{
    CheckInput in;
    // The result can be dropped because steering inside USER_begincheck is the whole purpose of
    // this check.
    USER_begincheck(actor, &in, true);
    return 0;
}

uint16_t USER_kickercheck(ActorRecord* actor)
{
    CheckInput in;
    if (!USER_begincheck(actor, &in, false)) return 0;
    // The top bit set by the button at the end makes this value negative, so the aim is frozen
    // after the press.
    if (actor->scratch[3] < 0) return 0;
    int32_t heading = USER_maskheading(in.slot);
    // In view 5 the defending team's directions are turned half round.
    if (heading >= 0 && CAM_getview() == 5 && actor->team == GAME_play.defence) heading = ANGLE_wrap(heading + 2048);
    const int32_t sector = heading < 0 ? 0 : heading >> 9;
    // Scaling by the frame's ticks keeps the sweep independent of the frame rate; from centre to
    // the limit of 240 takes 48 ticks.
    const int32_t step = 5 * VIEW_frameticks;
    int32_t aim = actor->scratch[2];
    // Headings 512 to 2047 raise the aim and 2560 to 4095 lower it. Sectors 0 and 4 leave it
    // alone, which is why no direction is treated as sector 0.
    if (sector >= 1 && sector <= 3) aim += step;
    if (sector >= 5 && sector <= 7) aim -= step;
    actor->scratch[2] = aim < -240 ? -240 : aim > 240 ? 240 : aim;
    if (USER_action(in.slot, in.pressed, A1)) actor->scratch[3] |= static_cast<int32_t>(0x80000000u);
    return 0;
}

uint16_t USER_spotcheck(ActorRecord* actor)
{
    CheckInput in;
    if (!USER_begincheck(actor, &in, false)) return 0;
    DisplayObject* marker = USER_markers.landing;
    if (marker != nullptr) {
        if (USER_markers.landingshape != 271) SPR_setanimation(marker, 271);
        USER_markers.landingshape = 271;
        OBJ_show(marker);
    }
    DisplayObject* ball = ONF_play.ball;
    if ((in.current & CTRL_BUTTON2) != 0) {
        // Ball and player are both stopped before opcode 69 replaces the entry, so neither carries
        // old motion into it.
        if (ball != nullptr) BODY_vx(ball) = BODY_vy(ball) = BODY_vz(ball) = 0;
        BODY_vx(actor->figure) = BODY_vy(actor->figure) = 0;
        const AssignmentEntry kick = {69, {0, 0, 0}};
        ASGN_replace(actor, &kick);
        return 0;
    }
    if (actor->scratch[0] != 4 || marker == nullptr) return 0;
    int32_t m = 0;
    const bool analog = in.slot < CTRL_slotcount && CTRL_isanalog(in.slot);
    // Minus one, from a controller without a stick or a stick giving no angle, falls back to the
    // direction buttons.
    const int32_t t = analog ? USER_stickangle(in.slot, &m) : -1;
    const int32_t heading = t >= 0 ? USER_fieldheading(t) : USER_maskheading(in.slot);
    if (heading < 0) return 0;
    // Buttons move the marker a quarter yard per tick, so four ticks make a yard; the stick's step
    // grows with its deflection.
    const int32_t length = t >= 0 ? VIEW_frameticks * (m >> 3) * 3 : VIEW_frameticks * 0x40000;
    FieldVector step = {};
    PHYS_anglevector(heading, &step, length);
    // The limits are about 2.75 yards either side of the middle and 50 yards along the field. The
    // ball copies the clamped position, so the two stay together.
    marker->x = std::clamp(marker->x + step.x, -0x2BFFFF, 0x2C0000);
    marker->y = std::clamp(marker->y + step.y, -0x31FFFFE, 0x31FFFFF);
    if (ball != nullptr) {
        ball->x = marker->x;
        ball->y = marker->y;
    }
    return 0;
}

// ---- dispatch --------------------------------------------------------------------

namespace {

uint16_t commoncheck(ActorRecord* actor)
{
    return (actor->flags & ACTF_OFFENCE) != 0 ? USER_offensecheck(actor) : USER_defensecheck(actor);
}

uint16_t waitcheck(ActorRecord* actor)
{
    return (actor->flags & ACTF_OFFENCE) != 0 ? 0 : USER_defensecheck(actor);
}

uint16_t lineupcheck(ActorRecord* actor)
{
    if ((GAME_play.flags & PLAY_PRESNAP) != 0) return commoncheck(actor);
    // After the snap the line-up entry no longer takes input, and clearing the bit lets the
    // assignment go on.
    actor->flags &= ~ACTF_HUMANSUSPENDED;
    return 0;
}

uint16_t animcheck(ActorRecord* actor)
{
    return (GAME_play.flags & PLAY_BALLLIVE) != 0 ? commoncheck(actor) : 0;
}

} // namespace

// A null result means the opcode takes no human input. Opcodes not listed get the common check by
// side, except 61 to 69, of which only 68 has a check of its own.
UserCheck USER_rowcheck(uint32_t opcode)
{
    switch (opcode) {
    case 1:
        return waitcheck;
    case 4:
        return animcheck;
    case 8:
        return USER_offensecheck;
    case 9:
        return USER_carriercheck;
    case 14:
        return USER_throwcheck;
    case 19:
        return USER_passercheck;
    case 30:
        return lineupcheck;
    case 5:
    case 6:
    case 7:
    case 20:
    case 21:
    case 23:
    case 26:
    case 31:
    case 34:
        return USER_movecheck;
    case 24:
    case 40:
    case 57:
    case 58:
        return USER_steercheck;
    case 32:
    case 33:
    case 35:
        return USER_kickercheck;
    case 68:
        return USER_spotcheck;
    case 3:
    case 11:
    case 37:
    case 41:
    case 42:
    case 51:
    case 52:
    case 53:
    case 54:
    case 56:
        return nullptr;
    default:
        return opcode >= 61 && opcode <= 69 ? nullptr : commoncheck;
    }
}
