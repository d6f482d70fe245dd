// What the on-field parts ask of the game camera.
#pragma once

#include <cstdint>

struct DisplayObject;

// The camera follows the object.
void CAM_settarget(DisplayObject* object);
// A camera cue of the play (2 fumble, 5 catch, 6 deep pass).
void CAM_setcue(int32_t cue);
