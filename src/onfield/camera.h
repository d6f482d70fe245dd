// The game camera: the camera record (what a camera mode wants, where the
// camera is, how it is smoothed and bounded), the two camera slots, mode
// switches, the per-frame callback with its three smoothing kinds, the play's
// shot cues, the user's views and the field turn.  The main camera is one
// static record (CAM_main) that its viewport's camera callback (CAM_frame)
// receives as its camera data.
#pragma once

#include "onfield/records/camera.h"

#include <cstdint>

struct DisplayObject;
struct Viewport;

// The mode operations and fields of view, by mode.
using CameraOperation = void (*)(CameraRecord* camera);
struct CameraModeTable {
    CameraOperation enter[CAM_MODES];
    CameraOperation update[CAM_MODES];
    CameraOperation fieldturn[CAM_MODES];
    uint16_t fieldofview[CAM_MODES];
};
extern const CameraModeTable CAM_modes;

void CAM_clearslots();
// The first free slot (cue 0, no position velocity, no flags, the
// registration bounds), or -1 when both are taken.
int32_t CAM_register(CameraRecord* camera);
int32_t CAM_registerwithfov(CameraRecord* camera);
void CAM_unregister(CameraRecord* camera);
void CAM_setposition(CameraRecord* camera, int32_t x, int32_t y, int32_t z);
void CAM_setorientation(CameraRecord* camera, uint16_t tilt, uint16_t roll, uint16_t turn);
// The camera follows the node (both followed objects).
CameraRecord* CAM_settarget(CameraRecord* camera, DisplayObject* node);
// The same for the main camera.
void CAM_settarget(DisplayObject* node);
void CAM_settargetposition(CameraRecord* camera, int32_t x, int32_t y, int32_t z);
void CAM_settargetorientation(CameraRecord* camera, uint16_t tilt, uint16_t roll, uint16_t turn);
void CAM_snap(CameraRecord* camera);
void CAM_cutmode(CameraRecord* camera, int32_t subvalue, int32_t mode, int32_t heading);
void CAM_blendmode(CameraRecord* camera, int32_t subvalue, int32_t mode, int32_t heading);
CameraRecord* CAM_detach(CameraRecord* camera);
// The per-frame camera callback of a camera's viewport.
void CAM_frame(Viewport* view);
// A shot cue on both registered cameras.
void CAM_setcue(int32_t cue);
// Both registered cameras look at the node with the cue; kind 1 also
// behind-the-play mode 0, kind 2 the diagonal mode 6.
void CAM_focuson(int32_t cue, DisplayObject* node, int32_t kind);
// A fixed camera at the placement {x, y, z, tilt, roll, turn}.
void CAM_setfixed(CameraRecord* camera, const int32_t placement[6]);
// The easing rule on three values sharing one velocity.
void CAM_easevector(int32_t values[3], const int32_t targets[3], int32_t* velocity, int32_t pullrate, int32_t steprate);
// One easing step of a value or a 12-bit angle: 1 when it arrived.
int32_t CAM_easevalue(int32_t* value, int32_t* velocity, int32_t target, int32_t pullrate, int32_t steprate,
                      int32_t minspeed = 0);
int32_t CAM_easeangle(uint16_t* angle, int16_t* velocity, uint16_t target, int32_t pullrate, int32_t steprate);
// One smoothing step (one game tick) of the camera's kind.
void CAM_smooth(CameraRecord* camera);

// The user's camera view (0..10) of the main camera.
int32_t CAM_getview();
void CAM_setview(CameraRecord* camera, int32_t view);
// The helmet view's hidden figure, null when none; the reset forgets it and
// the eye point (game set-up).
DisplayObject* CAM_hiddenfigure();
// The helmet view hides the figure it looks out of (the previous one shows again).
void CAM_hidefigure(DisplayObject* figure);
void CAM_resethelmet();
// The view-lock option: non-zero keeps the behind-the-play cameras from
// turning toward a short pass.
extern uint8_t CAM_viewlock;
// Starts the scripted path (mode 10) of count 4-byte steps {frame within the
// page, action, 16-bit value}; the steps stay the caller's.
void CAM_startpath(CameraRecord* camera, const uint8_t* steps, uint32_t count);

// The follow-player flag (the camera goes to a player who gets the ball) and
// the followed-player byte.
int32_t CAM_followsplayer();
int32_t CAM_followedplayer();

// Turns the play scene end for end (a change of possession during a play).
void ACT_mirrorfield();
