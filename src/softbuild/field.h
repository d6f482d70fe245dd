// The field surface as pigskinsw's frame reads it.
#pragma once

#include <cstdint>

// The top screen row of the field area for the current camera: the smallest
// row of the field's corners in front of the camera, or the screen height +
// 20 when none is.
int32_t FIELD_groundtop();

struct Viewport;

// The ground fill of a viewport whose flags allow it, run by its camera
// set-up: with the fill on and the ground top row above the screen's bottom,
// the viewport from that row (from its top when the row is 0 or less) down
// is filled with the ground colour.  The surface is unlocked around it.
void VIEW_groundfill(const Viewport* view);
