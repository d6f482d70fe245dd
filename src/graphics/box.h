// Screen-space UI primitives (display type 17): rectangle outlines from line
// packets, plain or marching, in 640 x 480 layout units centred on larger
// screens.
#pragma once

#include "graphics/object.h"

#include <cstdint>

constexpr uint32_t BOX_TYPE = 17; // display-object type of a box

// Kinds; other values draw nothing.
constexpr uint32_t BOX_PLAIN = 0;
constexpr uint32_t BOX_MARCHING = 1;

// The ordering-table layer box callbacks hang on.
constexpr uint32_t BOX_LAYER = 3;

struct BoxColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// The instance, and the create record of type 17 (copied whole, the phase
// cleared).
struct BoxPrimInstance {
    uint32_t kind = BOX_PLAIN;
    BoxColour first;
    BoxColour second;
    int16_t x = 0, y = 0; // top-left corner in layout units
    int16_t width = 0, height = 0;
    uint8_t speed = 0;
    uint8_t divisor = 0;
    uint16_t dashlength = 0; // pixels
    uint8_t depth = 0;       // ordering-table bucket
    int32_t phase = 0;       // 16.16 offset of the dash pattern
};

// BOX_create and BOX_draw are the type's operations (graphics/objtypes.h);
// destroy and update do nothing.
BoxPrimInstance* BOX_setposition(DisplayObject* object, int16_t x, int16_t y);
void BOX_getposition(const DisplayObject* object, int16_t* x, int16_t* y);
BoxPrimInstance* BOX_setsecondcolour(DisplayObject* object, uint8_t red, uint8_t green, uint8_t blue);
BoxPrimInstance* BOX_setfirstcolour(DisplayObject* object, uint8_t red, uint8_t green, uint8_t blue);
BoxPrimInstance* BOX_setsize(DisplayObject* object, int16_t width, int16_t height);
void BOX_getsize(const DisplayObject* object, int16_t* width, int16_t* height);

// One line of a box from (x1, y1) to (x2, y2) in 16.16 layout pixels, from
// colour a at its first end to colour b at its second.
using BoxLineRoutine = void (*)(void* user, int32_t x1, int32_t y1, int32_t x2, int32_t y2, BoxColour a, BoxColour b);
// The four lines of the plain outline: top from right to left, left side
// down, bottom left to right, right side up.
void BOX_walkoutline(const BoxPrimInstance* box, BoxLineRoutine line, void* user);
// The marching outline: the phase advanced by the frame's ticks (a divisor
// of 0 holds it), then each edge's ramps, one every dash length shifted by
// the phase (one ramp an edge without a dash length).
void BOX_walkrunning(BoxPrimInstance* box, uint32_t ticks, BoxLineRoutine line, void* user);

// pigskin3d's draw callbacks, run while the current viewport's ordering
// table is drawn.
void BOX_drawplain(void* object);
void BOX_drawmarching(void* object);

// One line packet from (x1, y1) to (x2, y2), 16.16 layout units, shaded from
// colour a to colour b, opaque, every end at depth 600.0, into the bucket.
void BOX_drawline(OrderingTable* table, int32_t x1, int32_t y1, int32_t x2, int32_t y2, BoxColour a, BoxColour b,
                  uint32_t bucket);
