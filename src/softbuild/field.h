// The field surface as pigskinsw's frame reads it.
#pragma once

#include <cstdint>

// The top screen row of the field area for the current camera: the smallest
// row of the field's corners in front of the camera, or the screen height +
// 20 when none is.
int32_t FIELD_groundtop();
