// The replay viewer's controls: the playback modes and their steps, the
// orbit, the camera distance and the target cursor that captures the ball or
// a player.
#include "game/replay.h"
#include "game/replayint.h"

#include "game/records/state.h"
#include "input/ctrl.h"
#include "platform/framestate.h"
#include "scene/fixmath.h"

#include <algorithm>
#include <cstdlib>

// Turns one frame of buttons and stick into changes of REPLAY_cam and of the playback mode, then
// moves the recording on. REPLAY_viewercontrols sends the directions either to the target cursor
// or to the orbit, limits the distance, settles the mode and ends in RPV_modestep, which shifts
// REPLAY_g.position and calls REPLAY_applyframe. Cursor and followed object share
// REPLAY_cam.target: moving off an object sets it to RPC_CURSOR, coming near one sets it to that
// object. Angles run 4096 to the turn.
ReplayCamera REPLAY_cam;

namespace {

int32_t clampi(int32_t v, int32_t lo, int32_t hi)
{
    return std::min(std::max(v, lo), hi);
}

// The larger of |dx| and |dy| plus half the smaller.
int32_t nearness(int32_t dx, int32_t dy)
{
    // A distance estimate without a square root, not below the true one apart from rounding:
    // offsets of 8 and 6 give 8 + 3 = 11 where the true distance is 10.
    const int32_t ax = std::abs(dx), ay = std::abs(dy);
    return std::max(ax, ay) + std::min(ax, ay) / 2;
}

// The direction buttons' angle from the camera's heading, or -1.
int32_t directionangle(uint32_t held)
{
    // Up wins over down and right over left, so opposite buttons held together still give one
    // direction: up, down and left give 3584, an eighth of a turn left of the heading.
    const bool up = (held & CTRL_UP) != 0, right = (held & CTRL_RIGHT) != 0;
    const bool down = !up && (held & CTRL_DOWN) != 0, left = !right && (held & CTRL_LEFT) != 0;
    if (up) return right ? 512 : left ? 3584 : 0;
    if (down) return right ? 1536 : left ? 2560 : 2048;
    if (right) return 1024;
    if (left) return 3072;
    return -1;
}

void capture(int32_t target)
{
    ReplayCamera& c = REPLAY_cam;
    c.target = target;
    c.cursorx = target == RPC_BALL ? c.ballx : c.actorx[target];
    c.cursory = target == RPC_BALL ? c.bally : c.actory[target];
    c.cursorvisible = 0;
    // For the next 20 ticks targetmode ignores the directions, so a button still held does not
    // pull the cursor straight off what it has just caught.
    c.settle = 20;
}

// Moves the target cursor by (dx, dy); the first move leaves the followed
// object and makes the cursor the target.
void movecursor(int32_t dx, int32_t dy, int32_t angle)
{
    ReplayCamera& c = REPLAY_cam;
    if (c.target != RPC_CURSOR) {
        const int32_t fx = c.target == RPC_BALL ? c.ballx : c.actorx[c.target];
        const int32_t fy = c.target == RPC_BALL ? c.bally : c.actory[c.target];
        // The cursor starts half a yard out, beyond the 3/8 yard at which RPV_capture catches, so
        // the object just left does not hold it. dx and dy are not used on this first move.
        c.cursorx = fx + static_cast<int32_t>(int64_t{FIX_sin(angle)} * (RPC_YARD / 2) / 65535);
        c.cursory = fy + static_cast<int32_t>(int64_t{FIX_cos(angle)} * (RPC_YARD / 2) / 65535);
        c.cursorvisible = 1;
        c.target = RPC_CURSOR;
        return;
    }
    c.cursorx = clampi(c.cursorx + dx, -25 * RPC_YARD, 25 * RPC_YARD);
    c.cursory = clampi(c.cursory + dy, -60 * RPC_YARD, 60 * RPC_YARD);
    if (dx != 0 || dy != 0) c.cursorvisible = 1;
    const int32_t caught = RPV_capture(c.cursorx, c.cursory);
    if (caught >= 0) capture(caught);
}

void targetmode(uint32_t held, int32_t ticks, int32_t sx, int32_t sy)
{
    ReplayCamera& c = REPLAY_cam;
    if (c.settle > 0) {
        c.settle -= ticks;
        return;
    }
    const int32_t step = RPC_YARD / 8;
    const int32_t angle = directionangle(held);
    if (angle >= 0) {
        const int32_t a = (c.heading + angle) & 0xFFF;
        const int32_t dx = static_cast<int32_t>(int64_t{FIX_sin(a)} * step * ticks / 65535);
        const int32_t dy = static_cast<int32_t>(int64_t{FIX_cos(a)} * step * ticks / 65535);
        movecursor(dx, dy, a);
    } else if (sx != 0 || sy != 0) {
        // Sideways by stick x, forwards against stick y.
        const int32_t side = (c.heading + 1024) & 0xFFF, ahead = c.heading & 0xFFF;
        // The division drops the remainder: 7 gives 0, 8 to 15 give 1 and 16 gives 2, so a full
        // push moves the cursor twice as fast as a direction button.
        const int64_t along = int64_t{sx / 8} * step * ticks, back = int64_t{sy / 8} * step * ticks;
        const int32_t dx = static_cast<int32_t>((FIX_sin(side) * along - FIX_sin(ahead) * back) / 65535);
        const int32_t dy = static_cast<int32_t>((FIX_cos(side) * along - FIX_cos(ahead) * back) / 65535);
        movecursor(dx, dy, side);
    }
}

} // namespace

int32_t RPV_maxdistance(int32_t x, int32_t y, bool practice)
{
    const int32_t yard = RPC_YARD;
    const int32_t nx = (practice ? 5 : 10) * yard, ny = (practice ? 25 : 30) * yard, top = (practice ? 40 : 50) * yard;
    const int32_t ax = clampi(std::abs(x) - nx, 0, 16 * yard), ay = clampi(std::abs(y) - ny, 0, 16 * yard);
    // Each yard past nx costs one and a half yards and each past ny costs two, down to a floor of
    // 18. In a game at x 14 and y 35 yards, ax is 4, ay is 5 and the limit is 50 - 6 - 10 = 34
    // yards.
    return clampi(top - ax - ax / 2 - 2 * ay, 18 * yard, top);
}

int32_t RPV_capture(int32_t x, int32_t y)
{
    const ReplayCamera& c = REPLAY_cam;
    const int32_t range = RPC_YARD * 3 / 8;
    if (nearness(c.ballx - x, c.bally - y) <= range) return RPC_BALL;
    int32_t found = -1;
    for (int32_t slot = 0; slot < 11; ++slot) {
        // Team 0's player ends the scan; team 1's may be replaced by a later one.
        if (nearness(c.actorx[slot] - x, c.actory[slot] - y) <= range) return slot;
        if (nearness(c.actorx[11 + slot] - x, c.actory[11 + slot] - y) <= range) found = 11 + slot;
    }
    return found;
}

void REPLAY_viewercontrols(uint32_t held, uint32_t pressed, uint32_t released)
{
    ReplayGlobals& g = REPLAY_g;
    ReplayCamera& c = REPLAY_cam;
    const int32_t ticks = std::min<int32_t>(VIEW_frameticks, 6);
    int32_t sx = 0, sy = 0;
    if (g.machinetest == 0) {
        sx = c.stickx + ((held & CTRL_RIGHT) != 0 ? 16 : 0) - ((held & CTRL_LEFT) != 0 ? 16 : 0);
        sy = c.sticky + ((held & CTRL_DOWN) != 0 ? 16 : 0) - ((held & CTRL_UP) != 0 ? 16 : 0);
        sx = clampi(sx, -16, 16);
        sy = clampi(sy, -16, 16);
    }
    if ((held & CTRL_BUTTON6) != 0) {
        targetmode(held, ticks, sx, sy);
    } else {
        c.yaw = (c.yaw + ticks * sx) & 0xFFF;
        c.pitch = clampi(c.pitch - ticks * sy, 1024, 2048);
    }
    if ((held & CTRL_BUTTON7) != 0) c.distance -= 2 * RPC_YARD;
    if ((held & CTRL_BUTTON8) != 0) c.distance += 2 * RPC_YARD;
    const bool practice = GAME_state.kind == GAMEKIND_PRACTICE;
    // Clamped on each call, zoom button or not, because moving the cursor can lower the limit.
    // That limit is at least 18 yards, so it stays above the 3 yard minimum.
    c.distance = clampi(c.distance, 3 * RPC_YARD, RPV_maxdistance(c.cursorx, c.cursory, practice));
    // The mode changes, in this order.
    if ((pressed & CTRL_BUTTON3) != 0) g.mode = 3;
    if ((released & CTRL_BUTTON3) != 0) g.mode = 1;
    if ((pressed & CTRL_BUTTON1) != 0) g.mode = 4;
    if ((released & CTRL_BUTTON1) != 0) g.mode = 1;
    if ((pressed & CTRL_BUTTON2) != 0) g.mode = 2;
    // Each test sees the mode left by those above: with buttons 2 and 4 pressed in one frame the
    // mode is already 2 here, so it becomes 1, not 5.
    if ((pressed & CTRL_BUTTON4) != 0) g.mode = g.mode == 1 ? 5 : 1;
    if ((released & CTRL_BUTTON4) != 0) g.mode = 1;
    if (g.machinetest != 0) g.mode = 6;
    RPV_modestep();
}

namespace {

// The machine test's script: the play runs at normal speed and starts again
// at its end, while the camera circles the ball at 20 yards, one turn every
// 512 ticks.
void machinescript(int32_t ticks)
{
    ReplayGlobals& g = REPLAY_g;
    ReplayCamera& c = REPLAY_cam;
    c.target = RPC_BALL;
    c.cursorvisible = 0;
    c.pitch = 1280;
    c.distance = 20 * RPC_YARD;
    c.yaw = (c.yaw + 8 * ticks) & 0xFFF;
    const int32_t before = g.position;
    g.position += ticks * 256;
    REPLAY_applyframe();
    // A position no further on than before the advance is taken as the end of the play; this
    // relies on REPLAY_applyframe holding the position back there.
    if (g.position <= before) {
        g.position = 0;
        REPLAY_applyframe();
    }
}

} // namespace

void RPV_modestep()
{
    ReplayGlobals& g = REPLAY_g;
    const int32_t ticks = VIEW_frameticks;
    switch (g.mode) {
    case 2: {
        const int32_t before = g.position;
        g.position += ticks * 256;
        REPLAY_applyframe();
        if (g.position <= before) g.mode = 1;
        break;
    }
    case 3:
        g.position += ticks * 768;
        REPLAY_applyframe();
        break;
    case 4:
        g.position -= ticks * 768;
        REPLAY_applyframe();
        break;
    case 5:
        // A fixed 64 for each call, whatever the frame's ticks: a quarter of what mode 2 adds for
        // a single tick.
        g.position += 64;
        REPLAY_applyframe();
        break;
    case 6:
        machinescript(ticks);
        break;
    default:
        break;
    }
}
