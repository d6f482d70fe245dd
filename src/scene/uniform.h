// Player figures and their uniforms.  So far only the placement that the
// sprite and animation scripts ask for, and the root offset the look-at
// chains read.
#pragma once

#include "scene/matrix.h"

struct DisplayObject;

// The field position reached from the figure's position by the offset
// (vector << 12), turned by the figure's heading and scaled by its size; the
// result replaces the vector.
void UNI_figureoffset(DisplayObject* character, FixVec* vector);
// The root offset of the character's blended pose (16.16).
FixVec UNI_rootoffset(DisplayObject* character);
// 1 when the figure was drawn in the last frame (its off-screen byte clear).
uint32_t UNI_wasdrawn(const DisplayObject* character);

// World position (16.16 field units) and angles of a joint 0-17 of the blended
// pose.
int32_t UNI_jointposition(DisplayObject* character, int32_t joint, FixVec* position, int16_t angles[3]);
// The finest level's threshold 0: near characters drawn at the finest level.
void UNI_lodsoff();
// The finest level's threshold back to 0.81: nearer characters are culled.
void UNI_lodson();
