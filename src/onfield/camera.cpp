// Camera records: the slots, mode switches, the per-frame callback, the
// easing rule and the three smoothing kinds, cues and focus, fixed cameras.
#include "onfield/camera.h"

#include "graphics/object.h"
#include "platform/framestate.h"
#include "scene/fixmath.h"
#include "scene/hooks.h"
#include "scene/view.h"

#include <cstdlib>

// The record used by the CAM_settarget form that takes no camera.
CameraRecord CAM_main;
// Slots borrow their records: a null slot is free, and a registered camera must be unregistered
// before its memory goes away.
CameraRecord* CAM_slots[CAM_SLOTS];

namespace {

constexpr int32_t REGISTER_X = 33 * CAM_YARD;
constexpr int32_t REGISTER_Y = 64 * CAM_YARD;
constexpr int32_t LOWEST = CAM_YARD + CAM_YARD / 4; // 1.25 yards
// A sixty-fourth of a yard in 12.20, used as the least speed per tick while CAMF2_FAST is set.
constexpr int32_t FASTSPEED = 0x4000;

int32_t sign(int64_t v)
{
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// Folds a difference into -2048 to 2047, the shorter way round: 4000 becomes -96. The mask also
// brings negative differences into range first.
int32_t wrapangle(int32_t d)
{
    d &= 4095;
    return d >= 2048 ? d - 4096 : d;
}

bool flipped(const CameraRecord* camera)
{
    return camera->viewport != nullptr && VIEW_isflipped(camera->viewport) != 0;
}

// CAM_detach leaves mode -1, which fails this test, so a detached camera runs no mode callbacks.
bool validmode(int32_t mode)
{
    return mode >= 0 && mode < static_cast<int32_t>(CAM_MODES);
}

void runenter(CameraRecord* camera)
{
    if (validmode(camera->mode) && CAM_modes.enter[camera->mode]) CAM_modes.enter[camera->mode](camera);
}

void runupdate(CameraRecord* camera)
{
    if (validmode(camera->mode) && CAM_modes.update[camera->mode]) CAM_modes.update[camera->mode](camera);
}

void setfov(CameraRecord* camera)
{
    if (camera->viewport == nullptr || !validmode(camera->mode)) return;
    uint16_t fov = CAM_modes.fieldofview[camera->mode];
    // Called every frame by CAM_frame, so the focal value is passed on only when it differs.
    if (camera->viewport->focal != fov) VIEW_setfocal(camera->viewport, fov);
}

void totargets(CameraRecord* camera)
{
    camera->x = camera->targetx;
    camera->y = camera->targety;
    camera->z = camera->targetz;
    for (int i = 0; i < 3; ++i)
        camera->orientation[i] = camera->targetorientation[i];
}

void clearvelocities(CameraRecord* camera)
{
    for (int i = 0; i < 3; ++i) {
        camera->velocity[i] = 0;
        camera->turnvelocity[i] = 0;
    }
}

void handtoview(CameraRecord* camera)
{
    if (camera->viewport == nullptr) return;
    VIEW_setangles(camera->viewport, camera->orientation);
    // 12.20 yards are 16.16 field units (16 a yard) as they stand.
    const int32_t position[3] = {camera->x, camera->y, camera->z};
    VIEW_setcamerapos(camera->viewport, position);
}

int32_t scaled(int32_t length, int32_t trig)
{
    // The product needs 64 bits: 10 yards times a sine near 65536 is already beyond 32.
    return static_cast<int32_t>(static_cast<int64_t>(length) * trig >> 16);
}

void standard(CameraRecord* camera)
{
    // The target is clamped, not the position, so a camera outside the box eases back in. Its
    // speed on that axis is dropped, as it belonged to the old target.
    if (camera->targetx < camera->xmin || camera->targetx > camera->xmax) {
        camera->targetx = camera->targetx < camera->xmin ? camera->xmin : camera->xmax;
        camera->velocity[0] = 0;
    }
    if (camera->targety < camera->ymin || camera->targety > camera->ymax) {
        camera->targety = camera->targety < camera->ymin ? camera->ymin : camera->ymax;
        camera->velocity[1] = 0;
    }
    if (camera->targetz < LOWEST) {
        camera->targetz = LOWEST;
        camera->velocity[2] = 0;
    }
    // Counts the axes at rest, three of position and three of angle.
    int32_t arrived = 0;
    if (camera->x == camera->targetx && camera->y == camera->targety && camera->z == camera->targetz) {
        arrived = 3;
    } else {
        const int32_t minspeed = (camera->flags2 & CAMF2_FAST) != 0 ? FASTSPEED : 0;
        int32_t* values[3] = {&camera->x, &camera->y, &camera->z};
        const int32_t targets[3] = {camera->targetx, camera->targety, camera->targetz};
        for (int i = 0; i < 3; ++i)
            arrived += CAM_easevalue(values[i], &camera->velocity[i], targets[i], camera->pullrate[i],
                                     camera->steprate[i], minspeed);
    }
    for (int i = 0; i < 3; ++i)
        arrived += CAM_easeangle(&camera->orientation[i], &camera->turnvelocity[i], camera->targetorientation[i],
                                 camera->turnpullrate[i], camera->turnsteprate[i]);
    // Only with all six at rest is the hold lifted, and CAM_frame then lets the mode's update set
    // targets again.
    if (arrived == 6) camera->flags &= static_cast<uint8_t>(~(CAMF_HELD | CAMF_TARGETCHANGED));
}

void orbit(CameraRecord* camera)
{
    int16_t& w = camera->turnvelocity[2];
    uint16_t& turn = camera->orientation[2];
    const uint16_t target = camera->targetorientation[2];
    turn = static_cast<uint16_t>((turn + w) & 4095);
    int32_t left = wrapangle(target - turn);
    // Reaching or passing the target ends the orbit exactly on it: from 100 with speed 50 toward
    // 130, the turn becomes 150, the sign flips, and 130 is set. A speed of zero or one pointing
    // the longer way also ends it at once.
    if (w == 0 || left == 0 || sign(left) != sign(w)) {
        turn = target;
        w = 0;
        camera->flags &= static_cast<uint8_t>(~CAMF_ORBIT);
    }
    const DisplayObject* object = camera->followed;
    // Without a followed object the turn still advances, but the position stays.
    if (object == nullptr) return;
    int32_t sine = 0;
    int32_t cosine = 0;
    FIX_sincos(turn, &sine, &cosine);
    const int32_t s = flipped(camera) ? -1 : 1;
    // Places the camera on a level circle around the followed object. The height is left alone,
    // and a flipped view uses the opposite side.
    camera->x = object->x + s * scaled(camera->distance, sine);
    camera->y = object->y - s * scaled(camera->distance, cosine);
    if (camera->y < camera->ymin) camera->y = camera->ymin;
    if (camera->y > camera->ymax) camera->y = camera->ymax;
}

void spherical(CameraRecord* camera)
{
    // In this mode orbitstate holds the wanted distance, and the y velocity slot carries the speed
    // of the distance.
    CAM_easevalue(&camera->distance, &camera->velocity[1], camera->orbitstate, camera->pullrate[1],
                  camera->steprate[2]);
    for (int i = 0; i < 3; ++i)
        CAM_easeangle(&camera->orientation[i], &camera->turnvelocity[i], camera->targetorientation[i],
                      camera->turnpullrate[i], camera->turnsteprate[i]);
    int32_t base[3] = {camera->targetx, camera->targety, camera->targetz};
    // A nonzero ratevalue makes the target an offset from the followed object; otherwise it is a
    // fixed point on the field.
    if (camera->ratevalue != 0 && camera->followed != nullptr) {
        base[0] += camera->followed->x;
        base[1] += camera->followed->y;
        base[2] += camera->followed->z;
    }
    // The camera stands back from the base point along its line of sight:
    // the viewport's tilt 1024 looks level and more looks down, so the
    // placement angle is the tilt turned a quarter further, which puts a
    // camera looking down above the base, never below the field.
    int32_t tilts = 0, tiltc = 0, turns = 0, turnc = 0;
    FIX_sincos((camera->orientation[0] + 1024) & 4095, &tilts, &tiltc);
    FIX_sincos(camera->orientation[2], &turns, &turnc);
    // The level part of the distance. At tilt 1536 the placement angle is 2560, so 10 yards split
    // into about 7 back and 7 up.
    const int32_t flat = scaled(camera->distance, tiltc);
    int32_t dx = scaled(flat, turns);
    if (!flipped(camera)) dx = -dx;
    camera->x = base[0] + dx;
    camera->y = base[1] + scaled(flat, turnc);
    camera->z = base[2] - scaled(camera->distance, tilts);
    // Cleared on every tick without waiting for arrival, unlike the standard kind, so a hold ends
    // after one step.
    camera->flags &= static_cast<uint8_t>(~(CAMF_HELD | CAMF_TARGETCHANGED));
}

} // namespace

int32_t CAM_easevalue(int32_t* value, int32_t* velocity, int32_t target, int32_t pullrate, int32_t steprate,
                      int32_t minspeed)
{
    // Taken in 64 bits, since two far apart 32-bit values can differ by more than 32 bits hold.
    const int64_t d = static_cast<int64_t>(target) - *value;
    if (d == 0) {
        *velocity = 0;
        return 1;
    }
    int64_t w = *velocity + (d >> pullrate);
    // The speed gains a share of the remaining way and is capped by a larger share. For a gap of
    // 1600 with shifts 6 and 4, it gains 25 a tick up to 101. As the gap shrinks the cap shrinks
    // too, which slows the approach.
    const int64_t limit = (std::llabs(d) >> steprate) + 1;
    if (std::llabs(w) > limit) w = sign(d) * limit;
    if (std::llabs(w) < minspeed) w = sign(d) * static_cast<int64_t>(minspeed);
    const int64_t v = *value + w;
    const int64_t left = target - v;
    // Passing the target counts as arriving, so the value lands exactly on it and does not swing
    // back.
    if (left == 0 || sign(left) != sign(d)) {
        *value = target;
        *velocity = 0;
        return 1;
    }
    *value = static_cast<int32_t>(v);
    *velocity = static_cast<int32_t>(w);
    return 0;
}

int32_t CAM_easeangle(uint16_t* angle, int16_t* velocity, uint16_t target, int32_t pullrate, int32_t steprate)
{
    // Eases the shorter way round: from 4000 to 50 the difference is 146, not -3950.
    const int32_t d = wrapangle(target - *angle);
    if (d == 0) {
        *velocity = 0;
        return 1;
    }
    // The extra 1 adds at least one unit toward the target each tick, so a small remaining angle
    // is still closed.
    int32_t w = *velocity + sign(d) * ((std::abs(d) >> pullrate) + 1);
    const int32_t limit = (std::abs(d) >> steprate) + 1;
    if (std::abs(w) > limit) w = sign(d) * limit;
    const int32_t left = d - w;
    if (left == 0 || sign(left) != sign(d)) {
        *angle = target;
        *velocity = 0;
        return 1;
    }
    *angle = static_cast<uint16_t>((*angle + w) & 4095);
    *velocity = static_cast<int16_t>(w);
    return 0;
}

void CAM_easevector(int32_t values[3], const int32_t targets[3], int32_t* velocity, int32_t pullrate, int32_t steprate)
{
    for (int i = 0; i < 3; ++i)
        CAM_easevalue(&values[i], velocity, targets[i], pullrate, steprate);
}

void CAM_smooth(CameraRecord* camera)
{
    // An orbit takes precedence over the sphere flag; when it finishes it clears its own flag, and
    // the next tick uses one of the other kinds.
    if ((camera->flags & CAMF_ORBIT) != 0)
        orbit(camera);
    else if ((camera->flags2 & CAMF2_SPHERE) != 0)
        spherical(camera);
    else
        standard(camera);
}

void CAM_clearslots()
{
    for (CameraRecord*& slot : CAM_slots)
        slot = nullptr;
}

// Takes the first free slot and resets cue, velocities, flags and the bounding box; position,
// angles and mode stay as the caller set them. Returns -1 with the record untouched when all slots
// are taken.
int32_t CAM_register(CameraRecord* camera)
{
    for (uint32_t i = 0; i < CAM_SLOTS; ++i) {
        if (CAM_slots[i] != nullptr) continue;
        CAM_slots[i] = camera;
        camera->cue = 0;
        for (int32_t& v : camera->velocity)
            v = 0;
        camera->flags = 0;
        camera->flags2 = 0;
        camera->xmin = -REGISTER_X;
        camera->xmax = REGISTER_X;
        camera->ymin = -REGISTER_Y;
        camera->ymax = REGISTER_Y;
        return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t CAM_registerwithfov(CameraRecord* camera)
{
    for (uint32_t i = 0; i < CAM_SLOTS; ++i) {
        if (CAM_slots[i] != nullptr) continue;
        CAM_slots[i] = camera;
        // Needs the viewport and mode set beforehand, or no focal value is applied. Flags and
        // bounds are left as they are, unlike in CAM_register.
        setfov(camera);
        return static_cast<int32_t>(i);
    }
    return -1;
}

void CAM_unregister(CameraRecord* camera)
{
    // Goes through all the slots without stopping, because registering does not check whether a
    // camera is already in one.
    for (CameraRecord*& slot : CAM_slots)
        if (slot == camera) slot = nullptr;
}

void CAM_setposition(CameraRecord* camera, int32_t x, int32_t y, int32_t z)
{
    // Writing position and target together leaves the smoothing nothing to ease.
    camera->x = camera->targetx = x;
    camera->y = camera->targety = y;
    camera->z = camera->targetz = z;
}

void CAM_setorientation(CameraRecord* camera, uint16_t tilt, uint16_t roll, uint16_t turn)
{
    const uint16_t angles[3] = {tilt, roll, turn};
    for (int i = 0; i < 3; ++i)
        camera->orientation[i] = camera->targetorientation[i] = angles[i] & 4095;
}

CameraRecord* CAM_settarget(CameraRecord* camera, DisplayObject* node)
{
    // The saved copy is what CAM_setcue goes back to after CAM_focuson has pointed the camera
    // elsewhere.
    camera->followed = camera->savedfollowed = node;
    return camera;
}

void CAM_settarget(DisplayObject* node)
{
    CAM_settarget(&CAM_main, node);
}

void CAM_settargetposition(CameraRecord* camera, int32_t x, int32_t y, int32_t z)
{
    // An unchanged target raises no flags, so a mode may set the same target every frame.
    if (camera->targetx == x && camera->targety == y && camera->targetz == z) return;
    camera->targetx = x;
    camera->targety = y;
    camera->targetz = z;
    camera->flags |= CAMF_CHANGED | CAMF_TARGETCHANGED;
}

void CAM_settargetorientation(CameraRecord* camera, uint16_t tilt, uint16_t roll, uint16_t turn)
{
    const uint16_t angles[3] = {tilt, roll, turn};
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
        if (camera->targetorientation[i] == angles[i]) continue;
        camera->targetorientation[i] = angles[i];
        changed = true;
    }
    if (changed) camera->flags |= CAMF_CHANGED | CAMF_TARGETCHANGED;
}

void CAM_snap(CameraRecord* camera)
{
    // Refreshes the targets before the jump, except during a hold, where the blend's own targets
    // are kept.
    if ((camera->flags & CAMF_HELD) == 0) runupdate(camera);
    if ((camera->flags & CAMF_FIXED) != 0) return;
    if ((camera->flags2 & CAMF2_SPHERE) != 0) camera->distance = camera->orbitstate;
    totargets(camera);
    // A second update lets the mode work from the position the camera has just jumped to.
    runupdate(camera);
    camera->flags &= static_cast<uint8_t>(~(CAMF_HELD | CAMF_TARGETCHANGED));
}

void CAM_cutmode(CameraRecord* camera, int32_t subvalue, int32_t mode, int32_t heading)
{
    camera->subvalue = static_cast<int16_t>(subvalue);
    camera->mode = static_cast<int16_t>(mode);
    camera->heading = static_cast<int16_t>(heading);
    camera->flags &= static_cast<uint8_t>(~CAMF_FIXED);
    camera->flags2 &= static_cast<uint8_t>(~CAMF2_FAST);
    // The mode must already be stored, since this call and both callbacks look up their table
    // entry by it.
    setfov(camera);
    runenter(camera);
    runupdate(camera);
    totargets(camera);
    camera->flags &= static_cast<uint8_t>(~(CAMF_CHANGED | CAMF_HELD | CAMF_TARGETCHANGED));
}

void CAM_blendmode(CameraRecord* camera, int32_t subvalue, int32_t mode, int32_t heading)
{
    camera->subvalue = static_cast<int16_t>(subvalue);
    camera->mode = static_cast<int16_t>(mode);
    camera->heading = static_cast<int16_t>(heading);
    clearvelocities(camera);
    camera->flags &= static_cast<uint8_t>(~(CAMF_CHANGED | CAMF_FIXED | CAMF_TARGETCHANGED));
    setfov(camera);
    // The callbacks may move the camera as they set its targets, so its place is saved and put
    // back; the blend then starts from what the viewer sees now.
    const int32_t position[3] = {camera->x, camera->y, camera->z};
    uint16_t orientation[3];
    for (int i = 0; i < 3; ++i)
        orientation[i] = camera->orientation[i];
    runenter(camera);
    runupdate(camera);
    camera->x = position[0];
    camera->y = position[1];
    camera->z = position[2];
    for (int i = 0; i < 3; ++i) {
        camera->orientation[i] = orientation[i];
        // Set after the callbacks so that these rates win over theirs: the speed gains a
        // sixty-fourth of the gap per tick and is capped at about a sixteenth.
        camera->steprate[i] = 4;
        camera->pullrate[i] = 6;
        camera->turnsteprate[i] = 4;
        camera->turnpullrate[i] = 6;
    }
    // The hold stops CAM_frame from running the mode's update, so the targets stay still until the
    // standard smoothing arrives.
    camera->flags |= CAMF_CHANGED | CAMF_HELD | CAMF_TARGETCHANGED;
}

CameraRecord* CAM_detach(CameraRecord* camera)
{
    camera->mode = -1;
    camera->flags = 0;
    camera->flags2 = 0;
    // Without a viewport the calls that hand over the view and the focal value do nothing. The
    // record keeps its slot until CAM_unregister.
    camera->viewport = nullptr;
    return camera;
}

void CAM_frame(Viewport* view)
{
    auto* camera = static_cast<CameraRecord*>(view->cameradata);
    if (camera == nullptr) return;
    // Cleared before the update, so a mode that wants the fast minimum speed has to ask for it
    // each frame.
    camera->flags2 &= static_cast<uint8_t>(~CAMF2_FAST);
    if ((camera->flags & CAMF_HELD) == 0) runupdate(camera);
    if ((camera->flags & CAMF_FIXED) == 0) {
        // One smoothing step per elapsed tick keeps the camera's pace independent of the frame
        // rate; with no ticks it stands still.
        for (uint32_t tick = 0; tick < VIEW_frameticks; ++tick)
            CAM_smooth(camera);
        camera->flags &= static_cast<uint8_t>(~CAMF_CHANGED);
    }
    // A fixed camera skips the smoothing but still passes its placement on each frame.
    handtoview(camera);
    setfov(camera);
}

void CAM_setcue(int32_t cue)
{
    for (CameraRecord* camera : CAM_slots) {
        if (camera == nullptr) continue;
        camera->cue = static_cast<int16_t>(cue);
        // Brings back the saved subject, mode and heading, which undoes an earlier CAM_focuson.
        camera->followed = camera->savedfollowed;
        camera->mode = camera->savedmode;
        camera->heading = camera->savedheading;
        camera->minimumtilt = 0;
        runenter(camera);
    }
}

void CAM_focuson(int32_t cue, DisplayObject* node, int32_t kind)
{
    // Makes the hidden figure visible again before the cameras turn to a new subject.
    if (DisplayObject* hidden = CAM_hiddenfigure()) hidden->flags |= OBJ_VISIBLE;
    for (CameraRecord* camera : CAM_slots) {
        if (camera == nullptr) continue;
        camera->flags2 &= static_cast<uint8_t>(~CAMF2_SPHERE);
        camera->cue = static_cast<int16_t>(cue);
        // Only the current subject changes; the saved one stays for CAM_setcue to restore.
        camera->followed = node;
        // Kinds other than 1 and 2 keep each camera's mode and heading and change only its subject
        // and cue.
        if (kind == 1) {
            camera->mode = 0;
            camera->heading = 0;
        } else if (kind == 2) {
            camera->mode = 6;
            camera->heading = 3327;
        }
        runenter(camera);
    }
}

void CAM_setfixed(CameraRecord* camera, const int32_t placement[6])
{
    // The six numbers are x, y, z, then tilt, roll and turn.
    CAM_setposition(camera, placement[0], placement[1], placement[2]);
    CAM_setorientation(camera, static_cast<uint16_t>(placement[3]), static_cast<uint16_t>(placement[4]),
                       static_cast<uint16_t>(placement[5]));
    camera->distance = 0;
    handtoview(camera);
    clearvelocities(camera);
    // The flag makes CAM_frame skip the smoothing and CAM_snap stop before its jump. CAM_cutmode
    // and CAM_blendmode clear it.
    camera->flags |= CAMF_FIXED;
    camera->flags2 &= static_cast<uint8_t>(~(CAMF2_PAUSE | CAMF2_PATHEND));
}

namespace {

// The focus camera stands in for the main camera and gives the view back; the field fades by it.
[[maybe_unused]] const bool scenehookset = [] {
    // The hooks are set during static initialisation, before main runs, so no start-up call is
    // needed for the scene code to reach the camera.
    SCENE_hooks.cameraframe = CAM_frame;
    SCENE_hooks.cameradetach = CAM_detach;
    SCENE_hooks.camerasnap = CAM_snap;
    return true;
}();

} // namespace
