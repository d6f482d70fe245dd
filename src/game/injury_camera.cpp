// The injured-player camera: the main camera handed to a circling close-up of
// a fallen player (camera mode 15) and given back when it is released or its
// 360 ticks have run.
#include "game/closeup.h"
#include "game/injury.h"

#include "graphics/object.h"
#include "onfield/actor.h"
#include "onfield/camera.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "scene/fixmath.h"
#include "scene/view.h"

#include <algorithm>

namespace {

constexpr int32_t YARD = 1 << 20;
constexpr int16_t CLOSEUPMODE = 15;
constexpr uint8_t RUNNING = 0x04; // the main camera's flag while a close-up runs
constexpr int32_t NEAR = 4 * YARD, FAR = 7 * YARD;
constexpr int32_t TURNRATE = 10485; // 1/65536 of a heading unit per tick
constexpr int32_t LIFETICKS = 360;
constexpr int32_t HEIGHT = 2 * YARD;
constexpr uint16_t TILT = 160;

struct InjuryCamera {
    ActorRecord* target;
    int32_t mode;
    int32_t distance;
    int32_t turn; // heading << 16
    int32_t turnrate;
    int32_t heightrate; // -1, 0 or 1: the distance's drift
    int32_t ticks;      // left before the view ends
    // The main camera's own words, given back at the release.
    int16_t savedmode, savedheading, savedsubvalue;
    DisplayObject* savedfollowed;
};
InjuryCamera closeup = {};

bool farside(const ActorRecord* actor)
{
    const bool flip = CAM_main.viewport != nullptr && VIEW_isflipped(CAM_main.viewport) != 0;
    return (actor->figure->x > 0) != flip;
}

} // namespace

void INJ_startcamera(ActorRecord* actor, int32_t mode)
{
    INJ_stopcamera();
    if (actor == nullptr || actor->figure == nullptr) return;
    InjuryCamera c = {};
    c.target = actor;
    c.mode = mode;
    c.ticks = LIFETICKS;
    const bool far = farside(actor);
    int32_t heading = 0;
    switch (mode) {
    case 2:
        heading = actor->figure->x > 0 ? 1023 : 3072;
        c.distance = 5 * YARD;
        break;
    case 3:
        heading = static_cast<int32_t>(RAND_range(4096));
        c.distance = FAR;
        break;
    case 4:
        c.distance = RAND_range(2) == 0 ? NEAR : FAR;
        heading = c.distance == NEAR ? 1024 : 3072;
        break;
    default:
        c.distance = far ? FAR : NEAR;
        c.turnrate = far ? -TURNRATE : TURNRATE;
        break;
    }
    c.turn = heading << 16;
    c.heightrate = static_cast<int32_t>(RAND_range(3)) - 1;
    c.savedmode = CAM_main.mode;
    c.savedheading = CAM_main.heading;
    c.savedsubvalue = CAM_main.subvalue;
    c.savedfollowed = CAM_main.followed;
    // The switch runs the mode once; the circle starts with the next frame.
    CAM_main.followed = actor->figure;
    CAM_cutmode(&CAM_main, 0, CLOSEUPMODE, heading);
    CAM_main.flags |= RUNNING;
    closeup = c;
}

void INJ_stopcamera()
{
    InjuryCamera& c = closeup;
    if (c.target == nullptr) return;
    CAM_main.followed = c.savedfollowed;
    CAM_cutmode(&CAM_main, c.savedsubvalue, c.savedmode, c.savedheading);
    CAM_main.flags &= static_cast<uint8_t>(~RUNNING);
    c = {};
}

void INJ_forgetcamera()
{
    closeup = {};
}

ActorRecord* INJ_cameratarget()
{
    return closeup.target;
}

int32_t INJ_cameramode()
{
    return closeup.target != nullptr ? closeup.mode : 0;
}

int32_t INJ_cameradistance()
{
    return closeup.distance;
}

// Each frame the camera circles the player at 4 to 7 yards.
void CLOSEUP_update(CameraRecord* camera)
{
    InjuryCamera& c = closeup;
    if (c.target == nullptr || c.target->figure == nullptr) return;
    const int32_t ticks = VIEW_frameticks;
    c.ticks -= ticks;
    if (c.ticks < 0) {
        INJ_stopcamera();
        return;
    }
    c.turn += c.turnrate * ticks;
    c.distance = std::clamp(c.distance + c.heightrate * ticks * (YARD / 64), NEAR, FAR);
    const int32_t heading = (c.turn >> 16) & 4095;
    const DisplayObject* at = c.target->figure;
    const int64_t dx = static_cast<int64_t>(FIX_sin(heading)) * c.distance >> 16;
    const int64_t dy = static_cast<int64_t>(FIX_cos(heading)) * c.distance >> 16;
    camera->distance = c.distance;
    CAM_settargetposition(camera, at->x - static_cast<int32_t>(dx), at->y - static_cast<int32_t>(dy), at->z + HEIGHT);
    CAM_settargetorientation(camera, TILT, 0, static_cast<uint16_t>(heading));
}

// A close-up of a player (a touchdown's celebration, a fallen player) is
// the injured-player camera in that mode.
void CLOSEUP_start(ActorRecord* actor, int32_t kind)
{
    INJ_stopcamera();
    INJ_startcamera(actor, kind);
}
