// Camera modes: bounds, the shot and rate tables, the following, sideline,
// diagonal, helmet, scripted-path, tracking and high-side updates, the cue
// rules, the receiver-view swing, the field-turn operations and the user's
// views.
#include "onfield/camera.h"

#include "game/closeup.h"
#include "game/replay.h"
#include "game/state.h"
#include "input/ctrl.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/play.h"
#include "platform/framestate.h"
#include "scene/anim.h"
#include "scene/fixmath.h"
#include "scene/hooks.h"
#include "scene/sceneobj.h"
#include "scene/uniform.h"
#include "scene/view.h"

#include <cstdlib>

namespace {

constexpr int32_t YARD = CAM_YARD;
constexpr int32_t HEADJOINT = 17;

// Yard distances become the integer position units at compile time, with any fraction of a unit
// dropped toward zero. YARD itself is used directly where a whole number of yards is wanted.
constexpr int32_t yd(double yards)
{
    return static_cast<int32_t>(yards * YARD);
}

// Distance is measured back from the followed object, height up from the ground. Tilt is a 12-bit
// angle, 4096 to a full turn, with 1024 level and larger values looking down, so 1792 is 768 units
// or 67.5 degrees below level.
struct Shot {
    int32_t distance, height;
    uint16_t tilt;
};
constexpr Shot S(double distance, double height, uint16_t tilt)
{
    return {yd(distance), yd(height), tilt};
}

// Columns: modes 0, 1, 2, 3, 4, 6, 7, 8, 9, 14; rows: cues 0..15.
constexpr int32_t SHOTCOLUMNS = 10;
// The row is the cue and the column comes from shotcolumn, not from the mode number itself. Mode 3
// with cue 4, for example, reads row 4, column 3: 10 yards back, 4 yards up, tilt 1220. A new
// column needs SHOTCOLUMNS, shotcolumn and all sixteen rows changed together.
constexpr Shot SHOTS[16][SHOTCOLUMNS] = {
    {S(12.875, 5.25, 1260), S(15.5, 6.875, 1266), S(18, 4.6875, 1120), S(7.75, 4, 1208), S(11, 7, 1376),
     S(27, 10.875, 1248), S(14, 11.875, 1430), S(10, 25.5, 1792), S(17, 6.875, 1266), S(12, 8.9375, 1430)},
    {S(15.875, 5.25, 1400), S(22.125, 6.875, 1266), S(18, 4.6875, 1120), S(15.875, 4, 1208), S(13, 7, 1376),
     S(27, 10.875, 1248), S(14, 11.875, 1430), S(10, 25.5, 1792), S(17, 6.875, 1266), S(12, 8.9375, 1430)},
    {S(12.875, 5.25, 1260), S(16, 6.875, 1166), S(18, 4.6875, 1120), S(7.75, 4, 1230), S(11, 7, 1376),
     S(27, 10.875, 1248), S(20, 11.875, 1430), S(10, 25.5, 1792), S(16, 6.875, 1166), S(12, 8.9375, 1400)},
    {S(15, 8.25, 1320), S(16, 7.5, 1166), S(34, 12.9375, 1200), S(15, 8.25, 1250), S(12, 8.5, 1320),
     S(27, 10.875, 1248), S(24, 11.875, 1390), S(13, 26.0625, 1552), S(16, 7.5, 1166), S(14, 12.5, 1320)},
    {S(17, 8.25, 1250), S(19, 6.875, 1166), S(30, 5.875, 1120), S(10, 4, 1220), S(17, 8.75, 1250), S(27, 10.875, 1248),
     S(28, 11.875, 1360), S(10, 25.5, 1792), S(19, 6.875, 1160), S(19, 9.75, 1250)},
    {S(10.375, 4.75, 1260), S(12, 6.25, 1166), S(12, 4.6875, 1120), S(6.5, 3.125, 1220), S(6, 6, 1376),
     S(23, 10.875, 1248), S(14, 11.875, 1430), S(6, 19.9375, 1792), S(12, 6.25, 1166), S(9.5, 8.9375, 1400)},
    {S(7.5, 4.75, 1280), S(10, 6.25, 1166), S(12, 4.6875, 1120), S(5, 3.125, 1220), S(6, 6, 1376), S(23, 10.875, 1248),
     S(12, 11.875, 1430), S(6, 18.125, 1792), S(12, 6.25, 1166), S(9.5, 8.9375, 1400)},
    {S(18, 4.0625, 1120), S(19, 6.875, 1160), S(21, 4.6875, 1120), S(14, 4, 1208), S(17, 8.75, 1160),
     S(27, 10.875, 1248), S(28, 11.875, 1360), S(10, 25.5, 1792), S(19, 6.875, 1160), S(19, 9.75, 1160)},
    {S(14, 4.6875, 1200), S(19, 6.875, 1160), S(30, 5.875, 1120), S(13, 4, 1208), S(17, 8.75, 1160),
     S(27, 10.875, 1248), S(28, 11.875, 1360), S(10, 25.5, 1792), S(19, 6.875, 1160), S(19, 9.75, 1250)},
    {S(14, 6.375, 1216), S(15.5, 6.875, 1266), S(12, 8.75, 1120), S(11, 4, 1240), S(12, 6.875, 1400),
     S(27, 10.875, 1248), S(14, 11.875, 1430), S(10, 25.5, 1792), S(17, 6.875, 1266), S(12, 8.9375, 1430)},
    {S(8, 8.9375, 1450), S(8, 8.9375, 1450), S(8, 8.9375, 1450), S(8, 8.9375, 1250), S(8, 8.9375, 1450),
     S(8, 8.9375, 1450), S(8, 8.9375, 1450), S(8, 8.9375, 1450), S(8, 8.9375, 1450), S(8, 8.9375, 1450)},
    {S(8, 8.9375, 1450), S(8, 8.9375, 1450), S(8, 5, 1200), S(8, 8.9375, 1250), S(8, 8.9375, 1450), S(8, 8.9375, 1450),
     S(8, 8.9375, 1450), S(8, 8.9375, 1450), S(8, 8.9375, 1450), S(8, 8.9375, 1450)},
    {S(11, 3.1875, 1104), S(19, 9.75, 1250), S(19, 9.75, 1250), S(15, 9.75, 1200), S(19, 9.75, 1250), S(19, 9.75, 1250),
     S(19, 9.75, 1250), S(19, 9.75, 1250), S(19, 9.75, 1250), S(19, 9.75, 1250)},
    {S(8, 8.9375, 1450), S(8, 8.9375, 1450), S(8, 8.9375, 1450), S(8, 8.9375, 1250), S(8, 8.9375, 1450),
     S(8, 8.9375, 1450), S(8, 8.9375, 1450), S(8, 8.9375, 1450), S(8, 8.9375, 1450), S(8, 8.9375, 1450)},
    {S(12, 8.125, 1300), S(12, 8.125, 1300), S(12, 8.125, 1300), S(12, 8.125, 1300), S(12, 8.125, 1300),
     S(12, 8.125, 1300), S(12, 8.125, 1300), S(12, 8.125, 1300), S(12, 8.125, 1300), S(12, 8.125, 1300)},
    {S(12.875, 5.25, 1260), S(15.5, 6.875, 1266), S(18, 4.6875, 1120), S(7.75, 4, 1208), S(11, 7, 1376),
     S(27, 10.875, 1248), S(14, 11.875, 1430), S(10, 25.5, 1792), S(17, 6.875, 1266), S(12, 8.9375, 1430)},
};

// Mode 5 has no column, so the modes from 6 up are shifted: 6 reads column 5 and 14 reads column
// 9. A mode without its own column falls back to column 0, which keeps the index inside the table.
int32_t shotcolumn(int32_t mode)
{
    switch (mode) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        return mode;
    case 6:
        return 5;
    case 7:
        return 6;
    case 8:
        return 7;
    case 9:
        return 8;
    case 14:
        return 9;
    default:
        return 0;
    }
}

// The mask keeps the row within the sixteen cues even if the stored cue carries higher bits.
Shot shotof(int32_t mode, int32_t cue)
{
    return SHOTS[cue & 15][shotcolumn(mode)];
}

// Position step, position pull, orientation step, orientation pull.
struct Rates {
    int16_t step[3], pull[3], turnstep[3], turnpull[3];
};
constexpr Rates RATES_BEHIND = {{4, 4, 4}, {7, 7, 7}, {4, 4, 4}, {5, 5, 3}};
constexpr Rates RATES_HIGH = {{4, 4, 4}, {7, 7, 7}, {4, 4, 4}, {5, 5, 5}};
constexpr Rates RATES_SIDE = {{4, 4, 4}, {8, 8, 8}, {4, 4, 4}, {5, 5, 5}};
constexpr Rates RATES_HELMET = {{4, 4, 4}, {7, 7, 7}, {4, 4, 5}, {5, 5, 6}};
constexpr Rates RATES_HIGHSIDE = {{3, 3, 3}, {5, 5, 5}, {2, 3, 3}, {3, 4, 4}};

// The following updates call this first, so a rate that a cue changes afterwards holds for that
// one update. When the cue goes away, the next update restores the mode's normal rates without any
// clean-up.
void setrates(CameraRecord* camera, const Rates& rates)
{
    for (int i = 0; i < 3; ++i) {
        camera->steprate[i] = rates.step[i];
        camera->pullrate[i] = rates.pull[i];
        camera->turnsteprate[i] = rates.turnstep[i];
        camera->turnpullrate[i] = rates.turnpull[i];
    }
}

void setpositionrates(CameraRecord* camera, int16_t step, int16_t pull)
{
    for (int i = 0; i < 3; ++i) {
        camera->steprate[i] = step;
        camera->pullrate[i] = pull;
    }
}

// Limits are given in whole yards. The x range is symmetric about the middle of the field, while
// the y range may be lopsided: boundsA allows 28 yards to either side but runs from -74 to 54
// along the field.
void setbounds(CameraRecord* camera, int32_t x, int32_t ylow, int32_t yhigh)
{
    camera->xmin = -x * YARD;
    camera->xmax = x * YARD;
    camera->ymin = ylow * YARD;
    camera->ymax = yhigh * YARD;
}

void boundsA(CameraRecord* camera)
{
    setbounds(camera, 28, -74, 54);
}

void boundsB(CameraRecord* camera)
{
    setbounds(camera, 41, -79, 79);
}

void boundsC(CameraRecord* camera)
{
    setbounds(camera, 43, -89, 89);
}

// A camera that has no viewport yet counts as not flipped, so the mode updates can run on it.
bool flipped(const CameraRecord* camera)
{
    return camera->viewport != nullptr && VIEW_isflipped(camera->viewport) != 0;
}

bool live()
{
    return (GAME_play.flags & PLAY_BALLLIVE) != 0;
}

bool crossed()
{
    return (GAME_play.flags & PLAY_CROSSEDLINE) != 0;
}

// The trig factor is 16.16 fixed point: 65536 returns the length unchanged and 32768 halves it.
// The product is formed in 64 bits because a field length times such a factor would overflow 32
// bits.
int32_t scaled(int32_t length, int32_t trig)
{
    return static_cast<int32_t>(static_cast<int64_t>(length) * trig >> 16);
}

// The tilt that looks from the camera down at the object, at least level.
uint16_t elevation(const CameraRecord* camera, const DisplayObject* object)
{
    const int32_t across = std::abs(object->x - camera->x) >> 8;
    const int32_t along = std::abs(object->y - camera->y) >> 8;
    // The ground distance is approximated as the longer side plus half the shorter, which avoids a
    // square root. Sides of 300 and 400 give 550 where the true distance is 500, so the tilt comes
    // out slightly flatter than exact.
    const int32_t flat = across > along ? across + along / 2 : along + across / 2;
    const int32_t drop = (camera->z - object->z) >> 8;
    // An object level with the camera or above it gives no downward angle, so the tilt stays at
    // 1024. With equal ground distance and drop, the angle is 512 and the tilt 1536, 45 degrees
    // down.
    const int32_t below = drop > 0 ? FIX_atan2(flat, drop) : 0;
    const int32_t tilt = 1024 + (below > 2048 ? 0 : below);
    return static_cast<uint16_t>(tilt < 1024 ? 1024 : tilt);
}

// Angles are wrapped to 12 bits here, so callers may pass sums that ran below zero or past a full
// turn: a turn of -100 is stored as 3996. Roll is forced to 0. The comparison has to come before
// the stores, since the change flags are raised only when some target really differs.
void writetargets(CameraRecord* camera, int32_t x, int32_t y, int32_t z, uint16_t tilt, uint16_t turn)
{
    const uint16_t angles[3] = {static_cast<uint16_t>(tilt & 4095), 0, static_cast<uint16_t>(turn & 4095)};
    bool changed = camera->targetx != x || camera->targety != y || camera->targetz != z;
    for (int i = 0; i < 3; ++i)
        changed = changed || camera->targetorientation[i] != angles[i];
    camera->targetx = x;
    camera->targety = y;
    camera->targetz = z;
    for (int i = 0; i < 3; ++i)
        camera->targetorientation[i] = angles[i];
    if (changed) camera->flags |= CAMF_CHANGED | CAMF_TARGETCHANGED;
}

int32_t humancount()
{
    int32_t n = 0;
    for (uint8_t slot : GAME_state.activecontrollers) {
        // The list of active controllers is ended by 0xFF, so entries after the first 0xFF are not
        // counted.
        if (slot == 0xFF) break;
        ++n;
    }
    return n;
}

bool ondefence(const ActorRecord* actor)
{
    return actor->team == GAME_play.defence;
}

// The ball carrier is in the open (cues 5 and 6).
bool carrierinopen()
{
    const ActorRecord* carrier = ONF_play.carrier;
    if (carrier == nullptr) return false;
    const DisplayObject* at = carrier->figure;
    // With fewer than two human players the test is simple: on a kick, 10 yards or more from the
    // middle of the field; otherwise past the line with an offensive carrier more than 8 yards
    // from it, or 2 yards in view 3. With two or more, the nearby defenders decide.
    if (humancount() < 2) {
        if (ONF_play.kicker != nullptr) return std::abs(at->x) >= 10 * YARD;
        const int32_t margin = (CAM_getview() == 3 ? 2 : 8) * YARD;
        return crossed() && !ondefence(carrier) && std::abs(at->y - GAME_play.line) > margin;
    }
    if (!crossed() || ONF_play.kicker != nullptr || ondefence(carrier)) return false;
    for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next) {
        if (!ondefence(actor)) continue;
        const int32_t behind = at->y - actor->figure->y;
        // Defenders farther up the field than the carrier are passed over. Those level with him or
        // behind him close the shot when they are within 8 yards.
        if (behind < 0) continue;
        if (PHYS_octdistance(actor->figure->x - at->x, behind) < 8 * YARD) return false;
    }
    return true;
}

// During cue 9 the low four bits of ratevalue name the controller that steers the swing. The field
// has other uses elsewhere: tracking reads it as a divisor and the helmet view clears it.
ControllerButtons heldbuttons(const CameraRecord* camera)
{
    const int32_t slot = camera->ratevalue & 15;
    return CTRL_slots[slot].state;
}

// The swing state rules of cue 9: 1 when the swing has ended.
bool swingstate(CameraRecord* camera, int32_t limit, bool offset)
{
    // The step grows with the ticks in this frame, so the swing runs at the same speed at any
    // frame rate. A limit of 238 is reached after 14 ticks of 17 units.
    const int32_t step = 17 * VIEW_frameticks;
    const ControllerButtons held = heldbuttons(camera);
    if (offset && (GAME_play.flags & PLAY_RECEIVERICONS) == 0) GAME_play.flags |= PLAY_RECEIVERICONS;
    switch (camera->orbitstate) {
    case 0:
        if ((held & CTRL_BUTTON5) == 0) {
            camera->orbitstate = 2;
        } else if (offset) {
            camera->orbitoffset -= step;
            if (camera->orbitoffset < -limit) camera->orbitoffset = -limit;
        }
        return false;
    case 1:
        if ((held & CTRL_BUTTON6) == 0) {
            camera->orbitstate = 2;
        } else if (offset) {
            camera->orbitoffset += step;
            if (camera->orbitoffset > limit) camera->orbitoffset = limit;
        }
        return false;
    default:
        if (!offset) {
            CAM_setcue(0);
            return true;
        }
        // The return stops exactly at zero and does not overshoot: with a step of 17, an offset of
        // 20 goes to 3 and then to 0. Only at zero are the receiver icons switched off and the cue
        // cleared.
        if (camera->orbitoffset > 0) camera->orbitoffset = camera->orbitoffset > step ? camera->orbitoffset - step : 0;
        if (camera->orbitoffset < 0) camera->orbitoffset = -camera->orbitoffset > step ? camera->orbitoffset + step : 0;
        if (camera->orbitoffset != 0) return false;
        GAME_play.flags &= ~PLAY_RECEIVERICONS;
        camera->cue = 0;
        return true;
    }
}

// The behind-the-play modes 0, 1, 3, 4, 8 and 9 (mode gives the tables).
void behindas(CameraRecord* camera, int32_t mode)
{
    setrates(camera, mode == 8 || mode == 9 ? RATES_HIGH : RATES_BEHIND);
    const DisplayObject* object = camera->followed;
    if (object == nullptr) return;
    const bool flip = flipped(camera);
    int32_t turn = flip ? 2047 : 0;
    // The fast flag is dropped on every update and raised again by cue 15 below, so it lasts no
    // longer than that cue.
    camera->flags2 &= static_cast<uint8_t>(~CAMF2_FAST);
    const int32_t cue = camera->cue & 15;
    const Shot shot = shotof(mode, cue);
    int32_t distance = shot.distance;
    int32_t height = shot.height;
    int32_t tilt = shot.tilt;
    const DisplayObject* ball = ONF_play.ball;
    if (ONF_play.ballstate == BALL_PASSED && ball != nullptr) {
        const int32_t past = ONF_play.landing.y - GAME_play.line;
        const bool viewlock = CAM_viewlock != 0;
        // On a pass landing less than 7 yards beyond the line, the view turns toward the ball in
        // proportion to its sideways distance from the camera. The view-lock option suppresses
        // this.
        if (mode <= 4 && past < 7 * YARD && !viewlock) turn += (ball->x - camera->x) >> 16;
        if ((mode == 0 || mode == 3 || mode == 4) && ball->z > height) {
            // The camera rises by two thirds of the ball's height above the shot and backs off by
            // the same amount. A ball 3 yards above the shot height moves it 2 yards up and 2
            // yards back.
            const int32_t rise = (ball->z - height) * 2 / 3;
            height += rise;
            distance += rise;
        }
        if (mode == 8 && past > 10 * YARD) {
            camera->turnpullrate[0] = 3;
            // On a long pass the overhead mode lifts its view toward the ball as the ball gets
            // farther ahead. The floor of 1552 keeps it looking at least 46 degrees down.
            tilt -= (ball->y - camera->y) >> 16;
            if (tilt < 1552) tilt = 1552;
        }
    }
    const bool closeup = mode == 3;
    switch (cue) {
    case 2:
        if (!live()) break;
        if (mode == 0) distance += YARD;
        if (closeup) {
            distance += YARD / 2;
            height += YARD / 2;
        }
        if (mode == 8) distance -= 5 * YARD;
        break;
    case 3:
        if (mode == 1 || mode == 9) {
            camera->steprate[0] = 3;
            camera->pullrate[0] = 6;
        } else if (closeup) {
            setpositionrates(camera, 4, 6);
        } else if (mode == 4) {
            camera->steprate[0] = camera->steprate[1] = 3;
            camera->steprate[2] = 4;
            camera->pullrate[0] = camera->pullrate[1] = 5;
            camera->pullrate[2] = 7;
        }
        break;
    case 4:
        if (mode == 0 || closeup) {
            // Until the line is crossed this is a low shot 5 yards back. Afterwards the table's
            // distance and height apply again and the tilt is aimed at the object from where the
            // camera is now, not from its new target.
            if (!crossed()) {
                distance = 5 * YARD;
                height = yd(2.0625);
                tilt = 1104;
            } else {
                tilt = elevation(camera, object);
            }
        } else if (mode == 1 || mode == 9 || live()) {
            setpositionrates(camera, 0, 0);
        }
        break;
    case 5:
    case 6:
        if (mode == 0 || closeup) {
            const bool open = carrierinopen();
            // Cues 5 and 6 swap as the carrier gets into the open or is closed down. The shot was
            // already read with the old cue, so the new framing starts with the next update. Both
            // tests use the local copy, so one update cannot switch there and back.
            if (cue == 5 && open && (crossed() || GAME_play.down == -1)) camera->cue = 6;
            if (cue == 6 && !open) camera->cue = 5;
        } else {
            camera->pullrate[1] = 6;
        }
        break;
    case 7:
    case 8:
        if (mode == 0 && cue == 7) {
            // Crossing the line lifts the camera and brings it closer: the table's 18 yards back
            // and 4.0625 up become 12 back and 8.0625 up.
            if (crossed()) {
                tilt = elevation(camera, object);
                height += 4 * YARD;
                distance -= 6 * YARD;
                setpositionrates(camera, 5, 4);
            }
        } else if (mode == 0) {
            if (live()) {
                tilt += 70;
                height += yd(1.875);
                if (!crossed()) distance -= 4 * YARD;
            }
        } else if (closeup) {
            if (live() && !crossed()) distance -= 4 * YARD;
            if (crossed()) tilt = elevation(camera, object);
        } else if (mode == 1 || (mode == 9 && cue == 8)) {
            setpositionrates(camera, 0, 0);
        } else if ((mode == 4 || (mode == 8 && cue == 8)) && live()) {
            setpositionrates(camera, 0, 0);
        }
        break;
    case 9:
        if (mode == 0 || closeup || mode == 4) distance += distance / 4;
        // The swing has to advance before its offset is added, so that this update shows the new
        // angle. The offset changes the turn but not the position: the camera pivots where it
        // stands, by at most 238 units, about 21 degrees.
        swingstate(camera, 238, true);
        turn += camera->orbitoffset;
        break;
    case 14:
        // The 2447 is 400 plus the flipped view's 2047, so both cases are the same shot, about 35
        // degrees off the field's long axis.
        turn = flip ? 2447 : 400;
        break;
    case 15:
        if (mode == 8 || mode == 9) break;
        camera->flags2 |= CAMF2_FAST;
        // A higher pace gives a smaller step rate. Mode 0 applies the same rates to its angles as
        // well as its position.
        setpositionrates(camera, static_cast<int16_t>(7 - ASGN_pace), 3);
        if (mode == 0)
            for (int i = 0; i < 3; ++i) {
                camera->turnsteprate[i] = static_cast<int16_t>(7 - ASGN_pace);
                camera->turnpullrate[i] = 3;
            }
        break;
    default:
        break;
    }
    int32_t x = object->x;
    int32_t y = object->y - distance;
    // For this cue the camera stands along its own angle and not straight behind. In mode 0 the 12
    // yards split into about 6.9 sideways and 9.8 back, and the extra eighth adds 1.5 more back.
    if (camera->cue == 14) {
        int32_t sine = 0, cosine = 0;
        FIX_sincos(turn, &sine, &cosine);
        const int32_t s = flip ? 1 : -1;
        x = object->x + s * scaled(distance, sine);
        y = object->y + s * scaled(distance, cosine) - distance / 8;
    }
    camera->distance = distance;
    writetargets(camera, x, y, height, static_cast<uint16_t>(tilt), static_cast<uint16_t>(turn));
}

void behind(CameraRecord* camera)
{
    behindas(camera, camera->mode);
}

// The camera stands at the object minus the vector (turn, distance), plus
// it while flipped.
void standoff(const DisplayObject* object, int32_t turn, int32_t distance, bool flip, int32_t* x, int32_t* y)
{
    int32_t sine = 0, cosine = 0;
    FIX_sincos(turn, &sine, &cosine);
    // A flipped view's turn is about half a turn on, which negates sine and cosine. Changing the
    // sign here cancels that, so the camera stands on the same side of the object either way.
    const int32_t s = flip ? 1 : -1;
    *x = object->x + s * scaled(distance, sine);
    *y = object->y + s * scaled(distance, cosine);
}

void sideline(CameraRecord* camera)
{
    setrates(camera, RATES_SIDE);
    const DisplayObject* object = camera->followed;
    if (object == nullptr) return;
    const bool flip = flipped(camera);
    const bool mainflipped = GAME_mainview != nullptr && VIEW_isflipped(GAME_mainview) != 0;
    // The direction follows the main view while the sign in standoff follows this camera's own
    // view. When the two agree, the camera stands on the positive x side in both cases, since 3072
    // with a minus sign and 1024 with a plus sign both give plus distance.
    int32_t turn = mainflipped ? 1024 : 3072;
    int32_t divisor = 11;
    const Shot shot = shotof(2, camera->cue);
    int32_t distance = shot.distance;
    int32_t tilt = shot.tilt;
    switch (camera->cue) {
    case 3:
        divisor = 8;
        break;
    case 7:
        if (crossed()) tilt = 1000;
        // A tilt of 1000 is below level's 1024, so the camera looks up by about 2 degrees.
        break;
    case 9:
        // While the button is held the shot pulls back 12 yards or moves in 1 yard. swingstate
        // runs after these tests because it may change the state they read.
        if (camera->orbitstate == 1) distance += 12 * YARD;
        if (camera->orbitstate == 0) distance -= YARD;
        swingstate(camera, 0, false);
        break;
    case 14:
        turn = flip ? 2447 : 400;
        break;
    default:
        break;
    }
    int32_t x = 0, y = 0;
    standoff(object, turn, distance, flip, &x, &y);
    // The camera is set slightly up the field from the object, by an eleventh of the distance, or
    // an eighth for cue 3: 34 yards then give 4.25.
    y += distance / divisor;
    camera->distance = distance;
    writetargets(camera, x, y, shot.height, static_cast<uint16_t>(tilt), static_cast<uint16_t>(turn));
}

// The mode's heading picks the corner. Unflipped, mode 6 at heading 3583 stands behind the object
// on the positive x side; mode 7 at 1535 stands ahead of it on the negative side, looking back. At
// 27 yards mode 6 is about 19 yards across and, after the eighth added below, 15.7 back.
void diagonal(CameraRecord* camera)
{
    setrates(camera, RATES_SIDE);
    const DisplayObject* object = camera->followed;
    if (object == nullptr) return;
    const bool flip = flipped(camera);
    int32_t turn = camera->heading;
    const Shot shot = shotof(camera->mode, camera->cue);
    int32_t distance = shot.distance;
    int32_t height = shot.height;
    int32_t tilt = shot.tilt;
    int32_t shift = 0;
    switch (camera->cue) {
    case 9:
        if (camera->mode == 6 && camera->orbitstate == 1) distance += 16 * YARD;
        if (camera->mode == 6 && camera->orbitstate == 0) distance -= 12 * YARD;
        if (camera->mode == 7 && camera->orbitstate == 0) distance += 12 * YARD;
        // Besides changing the distance, the swing slides the camera along the field, and a
        // flipped view reverses that slide. In state 2 neither change applies, so the normal shot
        // returns at once as the target.
        if (camera->orbitstate == 0) shift = -8 * YARD;
        if (camera->orbitstate == 1) shift = 6 * YARD;
        if (flip) shift = -shift;
        swingstate(camera, 0, false);
        break;
    case 14:
        turn = flip ? 2447 : 400;
        break;
    case 2:
        if (camera->mode != 14) break;
        // Mode 14 goes almost overhead for cue 2: 32 yards up, 5 back and 77 degrees down.
        distance = 5 * YARD;
        tilt = 1900;
        height = 32 * YARD;
        break;
    default:
        break;
    }
    int32_t x = 0, y = 0;
    standoff(object, turn, distance, flip, &x, &y);
    y += distance / 8 + shift;
    camera->distance = distance;
    writetargets(camera, x, y, height, static_cast<uint16_t>(tilt), static_cast<uint16_t>(turn));
}

// The helmet view's globals: the hidden figure, the last cue it saw and its
// eased eye point.
struct HelmetState {
    DisplayObject* hidden;
    int32_t lastcue;
    int32_t eye[3];
    int32_t eyevelocity[3];
};
HelmetState helmet = {nullptr, -1, {0, 0, 0}, {0, 0, 0}};

// The speed gains an eighth of the remaining distance per call but is held to a quarter of it plus
// one, so the eye starts gently and slows near its target. From rest with 800 to go it moves 100,
// then with 700 left it would move 187 and is held to 176.
void easeeye(int32_t* value, int32_t* velocity, int32_t target)
{
    const int32_t d = target - *value;
    if (d == 0) {
        *velocity = 0;
        return;
    }
    int32_t w = *velocity + d / 8;
    const int32_t limit = std::abs(d) / 4 + 1;
    if (std::abs(w) > limit) w = d < 0 ? -limit : limit;
    const int32_t left = d - w;
    // A step that would reach or pass the target lands on it and clears the speed, so the eye does
    // not swing about the target.
    if (left == 0 || (left < 0) != (d < 0)) {
        *value = target;
        *velocity = 0;
        return;
    }
    *value += w;
    *velocity = w;
}

// Only the first active controller counts. If the list is empty, or that controller has no player,
// the view goes to the ball carrier, who may be null.
ActorRecord* helmetsubject()
{
    for (uint8_t slot : GAME_state.activecontrollers) {
        if (slot == 0xFF) break;
        if (slot < 8 && ACT_controlled[slot] != nullptr) return ACT_controlled[slot];
        break;
    }
    return ONF_play.carrier;
}

// The view looks out of the subject's head and needs a character figure outside practice.
// Otherwise it falls back to mode 9's shot, following the figure hidden last, or the ball if there
// is none.
void helmetview(CameraRecord* camera)
{
    ActorRecord* subject = helmetsubject();
    DisplayObject* figure = subject != nullptr ? subject->figure : nullptr;
    if (figure == nullptr || GAME_state.practiceflag != 0 || figure->type != ANIM_CHARACTERTYPE) {
        camera->followed = helmet.hidden != nullptr ? helmet.hidden : ONF_play.ball;
        behindas(camera, 9);
        helmet.lastcue = camera->cue;
        return;
    }
    CAM_hidefigure(figure);
    setrates(camera, RATES_HELMET);
    setpositionrates(camera, 2, 3);
    const bool flip = flipped(camera);
    if (camera->cue == 9) {
        // While the player looks around, the position target is the camera's present place, so
        // just the turn changes. The offset may reach 1672, about 147 degrees to either side.
        camera->flags2 &= static_cast<uint8_t>(~CAMF2_SPHERE);
        swingstate(camera, 1672, true);
        if (camera->orbitstate == 2) {
            camera->turnsteprate[2] = 2;
            camera->turnpullrate[2] = 3;
        }
        const int32_t turn = (flip ? 2047 : 0) + camera->orbitoffset;
        writetargets(camera, camera->x, camera->y, camera->z, camera->targetorientation[0],
                     static_cast<uint16_t>(turn));
        helmet.lastcue = 9;
        return;
    }
    camera->flags2 |= CAMF2_SPHERE;
    FixVec head = {figure->x, figure->y, figure->z};
    int16_t angles[3] = {0, 0, 0};
    UNI_jointposition(figure, HEADJOINT, &head, angles);
    head.z += YARD / 5;
    // The joint's 12-bit angle is sign-extended by moving its top bit into the sign of a 16-bit
    // value: 4000 becomes -96.
    const int32_t b = static_cast<int16_t>(static_cast<uint16_t>(angles[1]) << 4) >> 4;
    // Outside cue 9 orbitstate holds a length, one yard scaled by the cosine of the head angle,
    // and no longer a swing state. Code that starts cue 9 in this mode must set orbitstate and
    // ratevalue afresh.
    camera->orbitstate = scaled(YARD, FIX_cos(b));
    camera->ratevalue = 0;
    easeeye(&helmet.eye[0], &helmet.eyevelocity[0], head.x);
    easeeye(&helmet.eye[1], &helmet.eyevelocity[1], head.y);
    easeeye(&helmet.eye[2], &helmet.eyevelocity[2], head.z);
    // The eased eye is kept at least one yard above the ground, even when the player is down.
    if (helmet.eye[2] < YARD) helmet.eye[2] = YARD;
    const int32_t turn = ACT_getfacing(subject) + (flip ? 2047 : 0);
    // These targets are stored directly, so unlike writetargets this path raises no change flags.
    camera->targetx = helmet.eye[0];
    camera->targety = helmet.eye[1];
    camera->targetz = helmet.eye[2];
    camera->targetorientation[0] = 1024;
    camera->targetorientation[1] = 0;
    camera->targetorientation[2] = static_cast<uint16_t>(turn & 4095);
    helmet.lastcue = camera->cue;
}

// The eye point is kept outside the camera record, so a field turn has to reflect it here along
// with its speed. Otherwise the view would glide across the field to the player's new place.
void helmetturn(CameraRecord*)
{
    for (int i = 0; i < 2; ++i) {
        helmet.eye[i] = -helmet.eye[i];
        helmet.eyevelocity[i] = -helmet.eyevelocity[i];
    }
}

// The scripted path's state: its steps, the next step, the frame counter and
// the page base.
struct PathState {
    const uint8_t* steps;
    uint32_t count;
    uint32_t next;
    int32_t counter;
    // A step stores its frame in one byte, so later frames need a base. After a page step with
    // value 1, a step with frame byte 10 runs at counter 266.
    int32_t page;
};
PathState path = {nullptr, 0, 0, 0, 0};

void scriptedpath(CameraRecord* camera)
{
    camera->flags |= CAMF_FIXED;
    if ((camera->flags2 & (CAMF2_PAUSE | CAMF2_PATHEND)) != 0) return;
    bool changed = false;
    // Ticks are played one by one, because a step runs only when the counter equals its frame
    // exactly. Jumping over several ticks at once would miss steps.
    for (uint32_t tick = 0; tick < VIEW_frameticks && (camera->flags2 & CAMF2_PATHEND) == 0; ++tick) {
        ++path.counter;
        while (path.next < path.count) {
            const uint8_t* step = path.steps + 4 * path.next;
            // Steps must be in frame order, and those sharing a frame run in the same pass. The
            // counter is already 1 at the first comparison, so the first step needs a frame of at
            // least 1.
            if (step[0] + path.page != path.counter) break;
            // The value is a signed 16-bit number, low byte first. Actions 0 to 2 add it to the
            // position in units of 256, while 3 to 5 replace an angle outright.
            const int32_t value = static_cast<int16_t>(step[2] | step[3] << 8);
            ++path.next;
            changed = true;
            switch (step[1]) {
            case 0:
                camera->x += value * 256;
                break;
            case 1:
                camera->y += value * 256;
                break;
            case 2:
                camera->z += value * 256;
                break;
            case 3:
            case 4:
            case 5:
                camera->orientation[step[1] - 3] = static_cast<uint16_t>(value & 4095);
                break;
            case 6:
                path.page += value * 256;
                break;
            case 7:
                path.next = path.count;
                break;
            default:
                break;
            }
        }
        // The path ends at its end step, or at its last step when it has none.
        if (path.next >= path.count) {
            path.counter = -1;
            camera->flags2 |= CAMF2_PATHEND;
        }
    }
    // The viewport is updated directly, and only in frames where a step ran.
    if (changed && camera->viewport != nullptr) {
        VIEW_setangles(camera->viewport, camera->orientation);
        const int32_t position[3] = {camera->x, camera->y, camera->z};
        VIEW_setcamerapos(camera->viewport, position);
    }
}

// Both angles are taken from the camera's actual position, not its target, so they stay right
// while the camera is still moving.
void pointat(CameraRecord* camera, const DisplayObject* object, int32_t* tilt, int32_t* turn)
{
    const int32_t dx = (object->x - camera->x) >> 8;
    const int32_t dy = (object->y - camera->y) >> 8;
    // Heading: 0 along +y, 1024 along +x.
    *turn = (1024 - FIX_atan2(dx, dy)) & 4095;
    *tilt = elevation(camera, object);
    if ((camera->flags2 & CAMF2_MINTILT) != 0 && *tilt < camera->minimumtilt) *tilt = camera->minimumtilt;
}

void tracking(CameraRecord* camera)
{
    const DisplayObject* object = camera->followed;
    if (object == nullptr) return;
    int32_t tilt = 0, turn = 0;
    // The first update jumps to the placement, aims at the object and records the angles.
    // Following starts with the next one. The bounds are set here because this mode has no enter
    // operation in CAM_modes.
    if ((camera->flags & CAMF_PLACED) == 0) {
        camera->flags |= CAMF_PLACED;
        setpositionrates(camera, 0, 0);
        for (int i = 0; i < 3; ++i)
            camera->turnsteprate[i] = camera->turnpullrate[i] = 0;
        boundsC(camera);
        CAM_setposition(camera, camera->placement[0], camera->placement[1], camera->placement[2]);
        pointat(camera, object, &tilt, &turn);
        CAM_setorientation(camera, static_cast<uint16_t>(tilt), 0, static_cast<uint16_t>(turn));
        camera->anglepairs[0] = camera->anglepairs[1] = static_cast<uint32_t>(tilt) | static_cast<uint32_t>(turn) << 16;
        return;
    }
    // A pause makes the present position and angles the targets, so the camera holds where it is.
    if ((camera->flags2 & CAMF2_PAUSE) != 0) {
        setpositionrates(camera, 32, 32);
        for (int i = 0; i < 3; ++i)
            camera->turnsteprate[i] = camera->turnpullrate[i] = 32;
        writetargets(camera, camera->x, camera->y, camera->z, camera->orientation[0], camera->orientation[2]);
        return;
    }
    const int axis = (camera->flags & CAMF_SLIDEX) != 0 ? 0 : 1;
    const int32_t objectat = axis == 0 ? object->x : object->y;
    int32_t* at = axis == 0 ? &camera->targetx : &camera->targety;
    int32_t slide = objectat - *at;
    const int32_t away = std::abs(*at - camera->placement[axis]);
    // Within orbitstate of its placement the camera keeps level with the object. Beyond that it
    // covers a small part of the gap per update: with ratevalue 2, a gap of 5120 gives a slide of
    // 10. A ratevalue of zero or less skips the division and follows fully.
    if (away > camera->orbitstate && camera->ratevalue > 0) slide /= camera->ratevalue * 256;
    *at += slide;
    pointat(camera, object, &tilt, &turn);
    // The turn is unwrapped so that it never jumps by more than half a turn.
    const int32_t previous = static_cast<int32_t>(camera->anglepairs[1] >> 16);
    int32_t step = (turn - previous) & 4095;
    if (step >= 2048) step -= 4096;
    turn = (previous + step) & 4095;
    camera->anglepairs[1] = static_cast<uint32_t>(tilt) | static_cast<uint32_t>(turn) << 16;
    writetargets(camera, camera->targetx, camera->targety, camera->targetz, static_cast<uint16_t>(tilt),
                 static_cast<uint16_t>(turn));
}

void highside(CameraRecord* camera)
{
    setrates(camera, RATES_HIGHSIDE);
    const DisplayObject* object = camera->followed;
    if (object == nullptr) return;
    // Only the object's progress along the field is followed. The camera stays over the middle at
    // 12.5 yards, looking about 5 degrees down.
    writetargets(camera, 0, object->y, yd(12.5), 1080, flipped(camera) ? 2047 : 0);
}

// Old speeds are cleared because they belong to the field before the turn. The mode's update must
// run before the angle is measured, since it writes the new target turn.
void orbitswing(CameraRecord* camera)
{
    for (int i = 0; i < 3; ++i) {
        camera->velocity[i] = 0;
        camera->turnvelocity[i] = 0;
    }
    camera->flags |= CAMF_CHANGED | CAMF_ORBIT;
    behind(camera);
    int32_t left = (camera->targetorientation[2] - camera->orientation[2]) & 4095;
    // The difference is taken the shorter way round and a thirty-second of it becomes the starting
    // speed: going from 0 to 2047 gives 63, and back gives -64.
    if (left >= 2048) left -= 4096;
    camera->turnvelocity[2] = static_cast<int16_t>(left >> 5);
}

// Position, target and speed are reflected through the field's centre together, so the smoothing
// carries on relative to the play as before. Height is not affected.
void pointreflect(CameraRecord* camera)
{
    camera->x = -camera->x;
    camera->y = -camera->y;
    camera->targetx = -camera->targetx;
    camera->targety = -camera->targety;
    camera->velocity[0] = -camera->velocity[0];
    camera->velocity[1] = -camera->velocity[1];
}

void noupdate(CameraRecord*) {}

int32_t userview = 0;

} // namespace

uint8_t CAM_viewlock = 0;

// Each list is indexed by mode number, so all four must stay in step. The enter list has null
// entries at 10, 12, 15 and 16, which a caller must check for, while the other two operation lists
// have none.
const CameraModeTable CAM_modes = {
    {boundsA, boundsB, boundsB, boundsA, boundsA, boundsA, boundsB, boundsB, boundsA, boundsA, nullptr, boundsC,
     nullptr, boundsC, boundsB, nullptr, nullptr},
    {behind, behind, sideline, behind, behind, helmetview, diagonal, diagonal, behind, behind, scriptedpath,
     REPLAY_cameraupdate, tracking, highside, diagonal, CLOSEUP_update, SCENE_focuscamupdate},
    {orbitswing, orbitswing, pointreflect, orbitswing, orbitswing, helmetturn, pointreflect, pointreflect, orbitswing,
     orbitswing, noupdate, noupdate, noupdate, noupdate, pointreflect, noupdate, noupdate},
    {600, 600, 600, 570, 568, 360, 600, 600, 600, 1200, 600, 600, 600, 600, 600, 600, 600},
};

void CAM_startpath(CameraRecord* camera, const uint8_t* steps, uint32_t count)
{
    // There is a single path state, so starting a path replaces the one in progress. Null steps
    // count as zero steps, which makes the path end on its first tick.
    path = {steps, steps != nullptr ? count : 0, 0, 0, 0};
    camera->flags2 &= static_cast<uint8_t>(~(CAMF2_PAUSE | CAMF2_PATHEND | CAMF2_FAST));
    camera->subvalue = 0;
    camera->mode = 10;
    camera->heading = 0;
    // The path moves the camera itself from where it stands.
    camera->flags |= CAMF_FIXED;
    if (camera->viewport != nullptr) VIEW_setfocal(camera->viewport, CAM_modes.fieldofview[10]);
}

DisplayObject* CAM_hiddenfigure()
{
    return helmet.hidden;
}

// The figure must not be null. The previous one is shown before the new one is hidden, so at most
// one figure is kept hidden by this view.
void CAM_hidefigure(DisplayObject* figure)
{
    if (helmet.hidden != nullptr && helmet.hidden != figure) helmet.hidden->flags |= OBJ_VISIBLE;
    figure->flags &= static_cast<uint8_t>(~OBJ_VISIBLE);
    helmet.hidden = figure;
}

// The hidden figure is forgotten without being made visible, so its pointer is not followed here.
void CAM_resethelmet()
{
    helmet = {nullptr, -1, {0, 0, 0}, {0, 0, 0}};
}

int32_t CAM_getview()
{
    return userview;
}

void CAM_setview(CameraRecord* camera, int32_t view)
{
    if (camera == nullptr) camera = &CAM_main;
    if (view < 0 || view >= CAM_VIEWS) return;
    camera->flags2 &= static_cast<uint8_t>(~CAMF2_PATHEND);
    // Leaving the helmet view has to be handled before userview is overwritten. The figure is
    // shown again, the ball becomes the target and UNI_lodson undoes the UNI_lodsoff made on
    // entry.
    if (userview == CAM_HELMET) {
        camera->flags2 &= static_cast<uint8_t>(~CAMF2_SPHERE);
        if (helmet.hidden != nullptr) helmet.hidden->flags |= OBJ_VISIBLE;
        helmet.hidden = nullptr;
        CAM_settarget(camera, ONF_play.ball);
        UNI_lodson();
    }
    userview = view;
    // View 10 is not mode 10: it is the sideline mode with cue 11. It returns before savedmode is
    // stored, so the saved mode and heading stay those of the view chosen earlier.
    if (view == 10) {
        camera->followed = ONF_play.ball;
        camera->cue = 11;
        CAM_blendmode(camera, 0, 2, 3071);
        return;
    }
    // For the other views the view number is also the mode number. Modes 2, 6 and 7 need a
    // heading, roughly 270, 315 and 135 degrees; the rest use 0.
    const int32_t heading = view == 2 ? 3071 : view == 6 ? 3583 : view == 7 ? 1535 : 0;
    CAM_blendmode(camera, 0, view, heading);
    camera->savedmode = static_cast<int16_t>(view);
    camera->savedheading = static_cast<int16_t>(heading);
    if (view == CAM_HELMET) UNI_lodsoff();
}

namespace {

// A focus shot shows the figure the helmet view hides.
[[maybe_unused]] const bool scenehookset = [] {
    // This runs while the program's static objects are initialised, so no set-up call is needed to
    // connect the hook.
    SCENE_hooks.hiddenfigure = CAM_hiddenfigure;
    return true;
}();

} // namespace
