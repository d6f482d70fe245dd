// The one-button style: with button 2 alone the game picks the move for the
// human's player: the receiver of a throw, the carrier's move against the
// defenders around him, a switch, a catch, a dive or a burst.
#include "game/state.h"
#include "game/team.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "onfield/usercheck.h"
#include "onfield/usercontrol.h"
#include "platform/rand.h"
#include "plays/records.h"

#include <algorithm>

namespace {

// Field distances have 20 fractional bits, so the raw hex limits below read as yards: 0x380000 is
// 3.5, 0x280000 is 2.5 and 0x180000 is 1.5.
constexpr int32_t YARD = 0x100000;
constexpr uint8_t COOLDOWN = 30;

FieldVector at(const ActorRecord* actor)
{
    return {actor->figure->x, actor->figure->y};
}

int32_t distance(FieldVector a, FieldVector b)
{
    return PHYS_octdistance(a.x - b.x, a.y - b.y);
}

int32_t angleto(FieldVector from, FieldVector to)
{
    return PHYS_vectorangle({to.x - from.x, to.y - from.y});
}

// Always a burst, unlike USER_burstorjuke, which may side step. The hold ticks set here make the
// carrier's check ignore presses until they are back at 0.
void burst(ActorRecord* actor)
{
    USER_push(actor, 58, 0, 0);
    actor->holdticks = COOLDOWN;
}

// Whether the actor is the nearest of his team to the point.
bool nearestto(const ActorRecord* actor, FieldVector point)
{
    const int32_t own = distance(at(actor), point);
    // Only a strictly closer visible mate rules the actor out, so two players at equal distance
    // both count as nearest.
    for (int32_t s = 0; s < 11; ++s) {
        const ActorRecord* mate = ACT_lookup(actor->team, s);
        if (mate == nullptr || mate == actor || (mate->figure->flags & OBJ_VISIBLE) == 0) continue;
        if (distance(at(mate), point) < own) return false;
    }
    return true;
}

// The press has no effect while switching is not allowed; callers return after it without trying
// another move.
void switchfor(ActorRecord* actor)
{
    if (!USER_canswitch()) return;
    const int32_t slot = static_cast<int32_t>(USER_actorslot(actor));
    if (actor->team == GAME_play.offence)
        USER_switchoffense(slot);
    else
        USER_switchdefense(slot);
}

// The rules of a loose or passed ball, for either side.
void freeball(ActorRecord* actor)
{
    const DisplayObject* ball = ONF_play.ball;
    if (ball == nullptr) return;
    const FieldVector me = at(actor);
    if (ONF_play.ballstate == BALL_PASSED) {
        // Until a landing point is set, the ball's own position stands in. The ball's distance to
        // the landing point is then zero, so the catch below cannot be chosen, only a dive, burst
        // or switch.
        const FieldVector landing =
            ONF_play.landingset ? FieldVector{ONF_play.landing.x, ONF_play.landing.y} : FieldVector{ball->x, ball->y};
        // Nearness is measured to a point one yard short of the landing spot in y, which favours
        // players on that side of it.
        if (!nearestto(actor, {landing.x, landing.y - YARD})) {
            switchfor(actor);
            return;
        }
        if (BALL_state.flightleft <= 24) {
            // The angle at the landing point between the player and the ball, on a 4096-unit
            // circle. Below 341 (about 30 degrees) he stands under the incoming path; above 1706
            // (about 150) he is on the far side and must be within 4 yards to dive, not 5.
            const int32_t turn = std::abs(ANGLE_fold(angleto(landing, me), angleto(landing, {ball->x, ball->y})));
            const int32_t mine = distance(me, landing);
            if (turn < 341) {
                if (mine < distance({ball->x, ball->y}, landing)) {
                    ASGN_pushcatch(actor, 1);
                    return;
                }
                if (mine < 5 * YARD) {
                    USER_dive(actor);
                    return;
                }
            } else if (mine < (turn > 1706 ? 4 : 5) * YARD) {
                USER_dive(actor);
                return;
            }
        }
        burst(actor);
        return;
    }
    // Tested before the nearest-player rule, so a man within 3.5 yards dives even when a teammate
    // is closer.
    if (distance(me, {ball->x, ball->y}) < 0x380000) {
        USER_dive(actor);
        return;
    }
    if (!nearestto(actor, {ball->x, ball->y - YARD})) {
        switchfor(actor);
        return;
    }
    burst(actor);
}

} // namespace

// Throws to the picked receiver in single-target mode; otherwise draws among the open receivers,
// weighted by the play's priorities. The throw replaces the passer's assignment, and the result is
// 0 on every path.
uint16_t USER_onebuttonpasser(ActorRecord* actor, ControllerButtons pressed)
{
    if ((pressed & CTRL_BUTTON2) == 0) return 0;
    if ((GAME_play.flags & PLAY_RECEIVERICONS) != 0 && USER_state.singletarget == 1) {
        // The bound also rejects USER_NONE (255), so a press with nobody picked does nothing.
        if (USER_state.picked < 11) USER_throw(actor, USER_state.picked);
        return 0;
    }
    struct Receiver {
        ActorRecord* actor;
        int32_t priority;
    };
    Receiver order[5];
    int32_t n = 0;
    for (uint32_t place = 0; place < 5; ++place) {
        const uint8_t byte = PLAY_receiver(GAME_teams[actor->team & 1].currentplay, place);
        // The high four bits hold the priority and the low four the formation slot: 0x32 is slot 2
        // with priority 3. Priority 0 and slots past 10 are left out.
        if ((byte & 0xF0) == 0 || (byte & 0x0F) >= 11) continue;
        ActorRecord* receiver = ACT_lookup(actor->team, byte & 0x0F);
        if (receiver != nullptr) order[n++] = {receiver, byte >> 4};
    }
    if (n == 0) return 0;
    // Highest priority first, so order[0] can serve as the fallback; equal priorities keep the
    // play's order.
    std::stable_sort(order, order + n, [](const Receiver& a, const Receiver& b) { return a.priority > b.priority; });
    // A passer more than 5 yards behind the line may also throw to receivers level with or behind
    // him.
    const bool deep = GAME_play.line - actor->figure->y > 5 * YARD;
    int32_t chosen = -1;
    for (int32_t i = 0; i < n; ++i) {
        ActorRecord* receiver = order[i].actor;
        const bool counts = (receiver->figure->flags & OBJ_VISIBLE) != 0 && order[i].priority != 0 &&
                            distance(at(receiver), at(actor)) > 8 * YARD &&
                            (receiver->figure->y - actor->figure->y > 0 || deep) && USER_openness(receiver) >= -0x20000;
        if (!counts) continue;
        if (chosen < 0)
            chosen = i;
        else if (RAND_range(static_cast<uint32_t>(order[chosen].priority + order[i].priority)) <
                 static_cast<uint32_t>(order[i].priority))
            chosen = i;
    }
    // With no receiver passing the tests, the ball still goes to the top priority.
    if (chosen < 0) chosen = 0;
    USER_throw(actor, order[chosen].actor->slot);
    USER_state.receiverbuttons = CTRL_BUTTON2;
    return 0;
}

// Sorts nearby defenders into three sectors around the carrier's facing, keeps the closest in
// each, and picks a move from which sectors are filled.
uint16_t USER_onebuttoncarrier(ActorRecord* actor, ControllerButtons pressed)
{
    if ((pressed & CTRL_BUTTON2) == 0 || actor->holdticks != 0) return 0;
    const FieldVector me = at(actor);
    const int32_t facing = ACT_getfacing(actor);
    const ActorRecord* nearest[3] = {}; // front right, front left, side
    int32_t distances[3] = {};
    int32_t angles[3] = {};
    for (int32_t s = 0; s < 11; ++s) {
        const ActorRecord* defender = ACT_lookup(1 - actor->team, s);
        if (defender == nullptr || (defender->figure->flags & OBJ_VISIBLE) == 0) continue;
        const int32_t d = distance(me, at(defender));
        // Defenders beyond 4.5 yards are ignored.
        if (d > 0x480000) continue;
        const int32_t a = ANGLE_wrap(angleto(me, at(defender)) - facing);
        int32_t kind = -1;
        // Within 45 degrees either way is front, and dead ahead (0) counts as right. The side
        // sector reaches about 110 degrees but only 2.5 yards; anyone further behind is ignored.
        if (a < 0x200)
            kind = 0;
        else if (a > 0xE00)
            kind = 1;
        else if (d <= 0x280000 && (a > 0xB1C || a < 0x4E3))
            kind = 2;
        if (kind < 0 || (nearest[kind] != nullptr && distances[kind] <= d)) continue;
        nearest[kind] = defender;
        distances[kind] = d;
        angles[kind] = a;
    }
    const bool right = nearest[0] != nullptr, left = nearest[1] != nullptr;
    if (!right && !left) {
        if (nearest[2] != nullptr)
            USER_push(actor, 50, angles[2] < 0x800 ? 2 : 1, 0);
        else
            USER_burstorjuke(actor);
        return 0;
    }
    // Needs both front defenders more than 2.75 yards away; one closer falls through to the random
    // choice.
    if (right && left && distances[0] > 0x2C0000 && distances[1] > 0x2C0000) {
        USER_push(actor, 57, 0, 0);
        actor->holdticks = COOLDOWN;
        return 0;
    }
    if (right != left) {
        const ActorRecord* front = right ? nearest[0] : nearest[1];
        if (distances[right ? 0 : 1] <= 0x180000 && front->reachtop <= 8) {
            USER_push(actor, 21, 0, 0);
            return 0;
        }
    }
    // Between two front defenders roughly three draws in four give a spin; against one, roughly
    // one in four.
    const uint32_t threshold = right && left ? 25 : 75;
    if (RAND_range(100) > threshold)
        USER_push(actor, 20, static_cast<uint8_t>(USER_spinside(actor)), 0);
    else
        USER_burstorjuke(actor);
    return 0;
}

uint16_t USER_onebuttonoffence(ActorRecord* actor, ControllerButtons pressed)
{
    if ((pressed & CTRL_BUTTON2) == 0) return 0;
    if (ONF_play.carrier == nullptr) {
        freeball(actor);
        return 0;
    }
    if (GAME_play.playerlock == 0) {
        switchfor(actor);
        return 0;
    }
    if (USER_callforball(actor)) return 0;
    const bool pass = ONF_play.ballstate == BALL_PASSED || BALL_state.previousstate == BALL_PASSED;
    if (GAME_play.down == -1 || pass) {
        switchfor(actor);
        const uint8_t first = USER_listslot(0);
        // The switch may have changed who is controlled, so the camera is aimed again at the
        // player of the first listed controller, whoever pressed.
        if (first != USER_NONE && ACT_controlled[first] != nullptr) CAM_settarget(ACT_controlled[first]->figure);
    }
    return 0;
}

uint16_t USER_onebuttondefence(ActorRecord* actor, ControllerButtons pressed)
{
    if ((pressed & CTRL_BUTTON2) == 0) return 0;
    const ActorRecord* carrier = ONF_play.carrier;
    if (carrier == nullptr) {
        freeball(actor);
        return 0;
    }
    const FieldVector from = at(carrier);
    const int32_t d = distance(from, at(actor));
    // How far the defender lies off the carrier's facing: 0 means the carrier is heading straight
    // at him.
    const int32_t headon = std::abs(ANGLE_fold(angleto(from, at(actor)), ACT_getfacing(carrier)));
    if (!nearestto(actor, {from.x, from.y + YARD})) {
        // A defender who is not nearest still keeps control when close enough: 7 yards within
        // about 70 degrees of the carrier's front, otherwise 3.5. A carrier with run ticks left
        // forces the switch at any distance.
        const int32_t far = headon <= 797 ? 7 * YARD : 0x380000;
        if (carrier->runticks != 0 || d > far) {
            switchfor(actor);
            return 0;
        }
    }
    if (d > 4 * YARD) {
        // The facing is divided by 16 to fit the move's byte argument: 2048 becomes 128.
        if (actor->blockersonhim > 0)
            USER_push(actor, 48, static_cast<uint8_t>(ACT_getfacing(actor) / 16), 0);
        else
            burst(actor);
        return 0;
    }
    const int32_t facing = ACT_getfacing(actor);
    // Requires the carrier within 3 yards and heading at him within about 30 degrees, while he
    // himself faces into the half circle around 2048.
    if (d < 3 * YARD && headon < 341 && facing >= 1025 && facing <= 3071) {
        USER_dive(actor);
        return 0;
    }
    // The carrier has not yet passed him in y; once level or beyond, the defender bursts after him
    // instead.
    if (from.y < actor->figure->y) {
        ASGN_pushdive(actor);
        actor->holdticks = COOLDOWN;
        return 0;
    }
    burst(actor);
    return 0;
}
