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

// The player figures' detail level (0-3) and shadows.
void UNI_setdetail(int32_t level);
void UNI_setshadows(int32_t flag);
// Shows or hides the sideline figures.
void SCENE_showsidelines();
void SCENE_hidesidelines();
