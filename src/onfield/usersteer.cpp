// Directions of a controller on the field: the direction bits and the stick as
// field headings, the steering of a human's player, the pass lead and the
// kicker's aim.
#include "game/state.h"
#include "onfield/actor.h"
#include "onfield/camera.h"
#include "onfield/move.h"
#include "onfield/play.h"
#include "onfield/usercontrol.h"
#include "platform/framestate.h"
#include "scene/fixmath.h"
#include "scene/view.h"

namespace {

// Screen angles by bits 20-23 (UP 1, RIGHT 2, DOWN 4, LEFT 8).
constexpr int16_t DIRECTIONS[16] = {-1, 0, 1024, 512, 2048, 0, 1536, 512, 3072, 3584, 1024, 512, 2560, 3584, 1536, 512};

// The view behind the quarterback, where the stick turns the passer's body.
constexpr int32_t PASSERVIEW = 5;

int32_t iabs(int32_t v)
{
    return v < 0 ? -v : v;
}

// The passer's facing and animation kind of a screen angle in the view
// behind him.
int32_t passerfacing(int32_t t, int32_t* kind)
{
    *kind = (t >= 0x400 && t <= 0xC00) ? 1 : 2;
    int32_t facing = t < 0x800 ? (0x400 - iabs(0x400 - t)) / 2 : 0xFFF - (0x400 - iabs(0xC00 - t)) / 2;
    if (facing == t) --facing;
    return facing;
}

// The move of one frame toward the wanted heading with the facing and factor.
void steermove(ActorRecord* actor, int32_t wanted, int32_t facing, int32_t factor, int32_t kind)
{
    if (facing == wanted) {
        ACT_move(actor, wanted, 0);
        return;
    }
    ACT_moveface(actor, wanted, facing, factor);
    if (kind != 0) ACT_startanim(actor, kind == 1 ? 37 : 47, ACT_requestanim(actor, kind == 1 ? 37 : 47));
}

// The steering of one screen angle t (or the view's passer rules).
void steerangle(ActorRecord* actor, int32_t t, int32_t wanted, int32_t facing, int32_t factor)
{
    int32_t kind = 0;
    if (CAM_getview() == PASSERVIEW) {
        if (actor->role == ROLE_QB && (GAME_play.flags & PLAY_PASSPLAY) != 0) {
            facing = passerfacing(t, &kind);
            if (t >= 0x5C7 && t <= 0xA38 && (GAME_play.flags & PLAY_PRESNAP) == 0) factor = factor * 65 / 100;
        } else if (iabs(ANGLE_fold(wanted, ACT_getfacing(actor))) > 1592) {
            facing = ACT_getfacing(actor);
        }
    }
    steermove(actor, wanted, facing, factor, kind);
}

} // namespace

int32_t USER_directionangle(ControllerButtons mask)
{
    return DIRECTIONS[(mask >> 20) & 0xF];
}

int32_t USER_fieldheading(int32_t screenangle)
{
    int32_t heading = screenangle;
    if (GAME_mainview != nullptr) {
        uint16_t angles[3];
        VIEW_getangles(GAME_mainview, angles);
        heading += angles[2];
        if (VIEW_isflipped(GAME_mainview)) heading -= 2047;
    }
    return ANGLE_wrap(heading);
}

int32_t USER_maskheading(uint32_t slot)
{
    if (slot >= USER_CONTROLLERS) return -1;
    const int32_t angle = USER_directionangle(USER_state.current[slot]);
    return angle < 0 ? -1 : USER_fieldheading(angle);
}

int32_t USER_stickangle(uint32_t slot, int32_t* magnitude)
{
    *magnitude = 0;
    if (slot >= CTRL_slotcount || slot >= USER_CONTROLLERS) return -1;
    int32_t x = 16, y = 16;
    CTRL_getstick(static_cast<int32_t>(slot), &x, &y);
    const ControllerButtons mask = USER_state.current[slot];
    if ((mask & (CTRL_LEFT | CTRL_RIGHT)) == 0) x = 16;
    if ((mask & (CTRL_UP | CTRL_DOWN)) == 0) y = 16;
    if (x == 16 && y == 16) return -1;
    const int32_t dx = x - 16, dy = 16 - y;
    const int32_t length = FIX_sqrt((dx * dx + dy * dy) << 16) >> 16;
    *magnitude = length >= 16 ? 15 : length;
    // Scaled up: the heading of a vector treats an x within 254 of 0 as on
    // the axis, which would take every stick position for straight up or down.
    return PHYS_vectorangle({dx << 16, dy << 16});
}

int32_t USER_stickfactor(int32_t magnitude)
{
    // 0.6 + 0.4 x (m + 1) / 16 = (24 + m + 1) / 40.
    return 0x10000 * (25 + magnitude) / 40;
}

int32_t USER_steerstick(ActorRecord* actor, int32_t t, int32_t m)
{
    const int32_t wanted = USER_fieldheading(t);
    const bool turns = m >= 8 || ONF_play.carrier == actor;
    steerangle(actor, t, wanted, turns ? wanted : ACT_getfacing(actor), USER_stickfactor(m));
    return wanted;
}

int32_t USER_steer(ActorRecord* actor)
{
    const uint32_t slot = USER_actorslot(actor);
    if (slot >= USER_CONTROLLERS) return -1;
    if (slot < CTRL_slotcount && CTRL_isanalog(slot)) {
        int32_t m = 0;
        const int32_t t = USER_stickangle(slot, &m);
        if (t >= 0) return USER_steerstick(actor, t, m);
    }
    const int32_t t = USER_directionangle(USER_state.current[slot]);
    if (t < 0) return -1;
    const int32_t wanted = USER_fieldheading(t);
    steerangle(actor, t, wanted, wanted, 0x10000);
    return wanted;
}

void USER_passlead(ActorRecord* passer, FieldVector* pass)
{
    if (!USER_state.passlead || !ACT_human(passer) || USER_state.handsoff) return;
    const uint32_t slot = USER_actorslot(passer);
    if (slot >= USER_CONTROLLERS || (USER_state.current[slot] & USER_DIRECTIONS) == 0) return;
    int32_t heading = -1;
    int32_t amount = 0; // 12.20 yards
    int32_t m = 0;
    const int32_t t = (slot < CTRL_slotcount && CTRL_isanalog(slot)) ? USER_stickangle(slot, &m) : -1;
    if (t >= 0) {
        heading = USER_fieldheading(t);
        amount = 0x80000 + 0x280000 * (m + 1) / 16;
    } else {
        heading = USER_maskheading(slot);
        amount = static_cast<int32_t>(static_cast<int64_t>(PHYS_vectorlength(*pass)) * 2560 / 65536);
    }
    if (heading < 0) return;
    if (amount < 0x80000) amount = 0x80000;
    if (amount > 0x300000) amount = 0x300000;
    FieldVector step = {};
    PHYS_anglevector(heading, &step, amount);
    pass->x += step.x;
    pass->y += step.y;
}
