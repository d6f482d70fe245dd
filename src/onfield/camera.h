// The game camera as the rest asks it: the camera record (what a camera mode
// wants, where the camera is, how it is smoothed and bounded), its target and
// the play's cues.  The main camera is one static record that its
// viewport's camera callback (CAM_frame) receives as its camera data.
#pragma once

#include <cstdint>

struct DisplayObject;
struct Viewport;

struct CameraRecord {
    int16_t subvalue;     // free mode parameter passed with a mode switch
    int16_t mode;         // 0..16, -1 detached
    int16_t savedmode;    // restored by a cue change
    int16_t heading;      // 12-bit base heading of the mode
    int16_t savedheading; //
    int16_t cue;          // 0..15
    DisplayObject* followed;
    DisplayObject* savedfollowed;
    Viewport* viewport; // the viewport that calls this camera
    int32_t distance;   // yards with 20 fraction bits
    int32_t x, y, z;    // position, yards with 20 fraction bits
    int32_t targetx, targety, targetz;
    int32_t velocity[3];
    int16_t steprate[3];
    int16_t pullrate[3];
    uint16_t orientation[3]; // tilt, roll, turn (12-bit)
    uint16_t targetorientation[3];
    int16_t turnvelocity[3];
    int16_t turnsteprate[3];
    int16_t turnpullrate[3];
    uint8_t flags;
    uint8_t flags2;
    int32_t placement[3];
    int32_t orbitstate, ratevalue, orbitoffset, minimumtilt;
    uint32_t anglepairs[2];
    int32_t xmin, xmax, ymin, ymax; // yards with 20 fraction bits
};

// Camera modes the scene names.
constexpr int16_t CAM_MODEEXTRA = 5;  // shows the extra camera node
constexpr int16_t CAM_MODEFOCUS = 16; // the focus camera on a model's points

// The main camera, and the extra node that camera mode 5 shows.
extern CameraRecord CAM_main;
extern DisplayObject* CAM_extranode;

// The per-frame camera callback of a camera's viewport.
void CAM_frame(Viewport* view);
// Runs the mode's update and moves position and orientation to their targets.
void CAM_snap(CameraRecord* camera);
// Mode -1, flag bytes and viewport link cleared; returns the record.
CameraRecord* CAM_detach(CameraRecord* camera);
// The camera follows the object.
void CAM_settarget(DisplayObject* object);
// The follow-player flag (the camera goes to a player who gets the ball) and
// the followed-player byte.
int32_t CAM_followsplayer();
int32_t CAM_followedplayer();
// A camera cue of the play (2 fumble, 5 catch, 6 deep pass).
void CAM_setcue(int32_t cue);
// The user's camera view (0..10; 5 the view behind the quarterback).
int32_t CAM_getview();
void CAM_setview(CameraRecord* camera, int32_t view);
