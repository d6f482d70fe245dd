// What the animation asks of the player figures: the field position a move of
// the figure's root leads to, and the blended root offset of its pose.
#pragma once

#include "scene/matrix.h"

struct DisplayObject;

// The position the character's display object takes after a move of its
// root by vector (16.16 units scaled by the figure's scale).
FixVec UNI_figureoffset(DisplayObject* character, const FixVec* vector);
// The root offset of the character's blended pose (16.16).
FixVec UNI_rootoffset(DisplayObject* character);
