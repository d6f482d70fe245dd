// Viewports: a rectangle of the screen with its own camera, and the one being drawn.
#pragma once

#include <cstdint>

struct Viewport {
    Viewport* next;
    uint16_t focal;  // focal length in pixels
    uint16_t right;  // x + width
    uint16_t bottom; // y + height
    uint16_t x, y, width, height;
};

// The viewport being drawn: the projection reads its focal length and size.
extern Viewport* VIEW_current;
