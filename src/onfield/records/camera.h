// The camera record: what a camera mode wants, where the camera is, how it is
// smoothed and bounded; its flags, and the main camera and the two slots.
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
    uint8_t flags;  // CAMF_*
    uint8_t flags2; // CAMF2_*
    int32_t placement[3];
    // The mode words: the orbit state (0 swing left, 1 swing right, 2 return;
    // the helmet view's distance target), the controller or rate word, the
    // swing offset and the minimum tilt.
    int32_t orbitstate, ratevalue, orbitoffset, minimumtilt;
    uint32_t anglepairs[2];
    int32_t xmin, xmax, ymin, ymax; // yards with 20 fraction bits
};

// flags
constexpr uint8_t CAMF_CHANGED = 0x01; // a target changed this frame
constexpr uint8_t CAMF_TRACKAXIS = 0x02;
constexpr uint8_t CAMF_ORBIT = 0x04; // orbit smoothing
constexpr uint8_t CAMF_HELD = 0x08;  // the mode update is held while a blend travels
constexpr uint8_t CAMF_FIXED = 0x10; // no smoothing
constexpr uint8_t CAMF_TARGETCHANGED = 0x20;
constexpr uint8_t CAMF_SLIDEX = 0x40; // the tracking camera slides along x
constexpr uint8_t CAMF_PLACED = 0x80; // the tracking camera has taken its placement
// flags2
constexpr uint8_t CAMF2_PAUSE = 0x01;   // path running (mode 10) / blend pause (mode 12)
constexpr uint8_t CAMF2_MINTILT = 0x02; // the minimum tilt is in force (mode 12)
constexpr uint8_t CAMF2_SPHERE = 0x04;  // spherical smoothing
constexpr uint8_t CAMF2_FAST = 0x08;    // fast travel this frame
constexpr uint8_t CAMF2_PATHEND = 0x10; // the path has ended (mode 10)

constexpr int32_t CAM_YARD = 1 << 20;
constexpr uint32_t CAM_SLOTS = 2;
constexpr uint32_t CAM_MODES = 17;
constexpr int32_t CAM_VIEWS = 11;
constexpr int16_t CAM_HELMET = 5;     // the helmet mode and view
constexpr int16_t CAM_MODEFOCUS = 16; // the focus camera on a model's points

// The game's main camera and the two slots of registered cameras.
extern CameraRecord CAM_main;
extern CameraRecord* CAM_slots[CAM_SLOTS];
