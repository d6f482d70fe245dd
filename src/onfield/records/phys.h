// The field's vectors and the physics state: bounds, wind, footing and the
// goal plane.
#pragma once

#include <cstdint>

struct FieldVector {
    int32_t x, y;
};
struct FieldVector3 {
    int32_t x, y, z;
};
struct LandingSpot {
    int32_t x, y, t;
};

// Module state.
struct FieldBounds {
    int16_t xmin, xmax, ymin, ymax; // 1/16 yard
};
extern FieldBounds PHYS_bounds;
extern int32_t PHYS_winddirection;
extern int32_t PHYS_windspeed;
extern int32_t PHYS_basewind;
// The footing factor (16.16): 1.0, 0.75 in rain, 0.625 in snow (set by the
// stadium set-up).
extern int32_t PHYS_traction;
// The goal plane the kicks measure against, kept with the physics state.
extern int32_t PHYS_goalplane;
