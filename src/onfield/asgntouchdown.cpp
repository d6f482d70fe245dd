// The touchdown scorer's celebration (opcode 37): skipped when another runs,
// memory is short, the team never celebrates, the scorer is the quarterback
// or the play is already over; otherwise the ball in hand or a walk to a spot
// in the end zone, the close-up and the team's celebration, and the ball
// thrown down, tossed back or dropped at the animation's event.
#include "game/closeup.h"
#include "game/lineup.h"
#include "game/present.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/asgnhelpers.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/blocking.h"
#include "onfield/camera.h"
#include "onfield/move.h"
#include "onfield/play.h"
#include "platform/heap.h"
#include "sound/fx.h"

namespace {

using asgn::rnd;
using asgn::s;

constexpr int32_t YARD = 0x100000;
constexpr int32_t SIXTEENTH = 0x10000;
constexpr uint32_t CELEBRATION_HEAP = 15000;
constexpr int32_t ANIM_WALK = 47;
constexpr uint8_t OP_GETUP = 7;
constexpr int32_t SOUND_BALLLAND = 26, BALL_VOLUME = 102, CENTRE = 16;

// Working values: W0 walking, W1 walk spot x, W2 walk spot y, W3 face the
// spot (-1) or the kept heading, W4 the kept heading, W5 the kind.
enum { WALKING, SPOTX, SPOTY, FACESPOT, KEPT, KIND };

bool nevercelebrates(int32_t id)
{
    return id == 17 || id == 85 || (id >= 30 && id <= 43);
}

bool showteam(int32_t id)
{
    return id == 3 || id == 92;
}

// The ball in the scorer's hand, stopped, loose in state 0.
void balltohand(ActorRecord* actor)
{
    DisplayObject* ball = ONF_play.ball;
    if (ball == nullptr) return;
    BALL_placeinhand(actor->figure);
    BODY_vx(ball) = BODY_vy(ball) = 0;
    BODY_vz(ball) = 1024;
    BALL_loose(0);
}

// At the event: the ball out of the hand with a velocity and the ball's sound.
void throwball(ActorRecord* actor, int32_t heading, int32_t speed, int32_t vz, int32_t lift)
{
    DisplayObject* ball = ONF_play.ball;
    if (ball == nullptr) return;
    BALL_placeinhand(actor->figure);
    ball->z += lift;
    FieldVector v = {0, speed};
    if (heading >= 0) PHYS_anglevector(heading, &v, speed);
    BODY_vx(ball) = v.x;
    BODY_vy(ball) = v.y;
    BODY_vz(ball) = vz;
    BALL_loose(0);
    CAM_settarget(&CAM_main, actor->figure);
    SND_playfx(SOUND_BALLLAND, BALL_VOLUME, CENTRE);
}

uint16_t touchdownstart(ActorRecord* actor)
{
    const InGameTeam& own = GAME_teams[actor->team & 1];
    const InGameTeam& other = GAME_teams[(actor->team & 1) ^ 1];
    const int32_t id = own.info[0];
    if ((GAME_state.options & GAMEOPT_CELEBRATION) != 0 || MEM_largest(0) < CELEBRATION_HEAP || nevercelebrates(id) ||
        actor->role == ROLE_QB || GAME_play.postplaytimer == 0) {
        RULE_sendofficialtoball();
        return 1;
    }
    if (showteam(id) || (showteam(other.info[0]) && other.score + 14 < own.score && rnd(100) < 15))
        GAME_play.celebrationkind = 11;
    const int32_t kind = GAME_play.celebrationkind;
    DisplayObject* figure = actor->figure;
    BODY_clear(figure, BODY_COLLIDES);
    GAME_play.postplaytimer = 30;
    actor->flags |= ACTF_SEQUENCE;
    actor->impact = 0;
    ACT_startanim(actor, ANIMKEY_STAND, nullptr);
    s(actor, WALKING) = 0;
    s(actor, KIND) = kind;
    s(actor, KEPT) = ACT_getfacing(actor);
    switch (kind) {
    case 0:
    case 1:
    case 6:
    case 8:
    case 10:
    case 11:
        balltohand(actor);
        CAM_settarget(&CAM_main, figure);
        break;
    case 4:
        ACT_startanim(actor, ANIM_WALK, nullptr);
        s(actor, WALKING) = 1;
        s(actor, SPOTX) = rnd(2) == 0 ? 2 * YARD : -2 * YARD;
        s(actor, SPOTY) = GAME_play.shortendzone != 0 ? 48 * YARD : 58 * YARD + 7 * YARD / 10;
        s(actor, FACESPOT) = 0;
        break;
    case 5: {
        ACT_startanim(actor, ANIM_WALK, nullptr);
        s(actor, WALKING) = 1;
        if (GAME_play.shortendzone != 0) {
            s(actor, SPOTX) = GAME_play.goalpostx * YARD - 3 * YARD / 4;
            s(actor, SPOTY) = 51 * YARD + YARD / 4;
        } else {
            s(actor, SPOTX) = -YARD / 10;
            s(actor, SPOTY) = 63 * YARD;
        }
        s(actor, FACESPOT) = -1;
        // The figure stays shown while the ball leaves the hand.
        const bool shown = BODY_has(figure, BODY_VISIBLE);
        BODY_set(figure, BODY_VISIBLE);
        balltohand(actor);
        if (!shown) BODY_clear(figure, BODY_VISIBLE);
        CAM_settarget(&CAM_main, figure);
        break;
    }
    default:
        break;
    }
    CLOSEUP_start(actor, 4);
    LINEUP_startidleanim(actor);
    const AssignmentEntry getup = {OP_GETUP, {0, 0, 0}};
    ASGN_insertsecond(actor, &getup);
    return 0;
}

void walk(ActorRecord* actor)
{
    const int32_t dx = s(actor, SPOTX) - actor->figure->x, dy = s(actor, SPOTY) - actor->figure->y;
    if (PHYS_octdistance(dx, dy) > 3 * YARD / 2) {
        ACT_move(actor, PHYS_vectorangle({dx, dy}), 0);
        return;
    }
    BODY_vx(actor->figure) = BODY_vy(actor->figure) = 0;
    ACT_setfacing(actor, s(actor, FACESPOT) == -1 ? PHYS_vectorangle({dx, dy}) : s(actor, KEPT));
    s(actor, WALKING) = 0;
}

void event(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    if (!BODY_has(figure, BODY_MARKER0)) return;
    BODY_clear(figure, BODY_MARKER0);
    const int32_t facing = ACT_getfacing(actor);
    switch (s(actor, KIND)) {
    case 2:
    case 9:
        throwball(actor, facing, 125829, -293601, 0);
        break;
    case 3:
        throwball(actor, (facing + 2048) & 4095, 125829, -188743, 0);
        break;
    case 4:
        throwball(actor, -1, 94371, -94371, 4 * SIXTEENTH);
        break;
    default:
        if (ONF_play.carrier == actor) balltohand(actor);
        break;
    }
}

uint16_t touchdownupdate(ActorRecord* actor)
{
    actor->impact = 0;
    LINEUP_idleanimframe(actor);
    if (LINEUP_idleanimactive() != 0) {
        GAME_play.postplaytimer = 30;
        if (s(actor, WALKING) != 0) walk(actor);
        event(actor);
        return 0;
    }
    actor->flags &= static_cast<uint8_t>(~ACTF_SEQUENCE);
    BODY_set(actor->figure, BODY_COLLIDES);
    RULE_sendofficialtoball();
    return 1;
}

} // namespace

bool ASGN_touchdownhandlers(uint32_t opcode, AssignmentHandlers* out)
{
    if (opcode != 37) return false;
    *out = {touchdownstart, touchdownupdate, nullptr, ASGN_no, ASGN_no};
    return true;
}
