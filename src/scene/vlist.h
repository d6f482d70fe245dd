// Vertex-list objects (display type 9: one flat quad in field or screen
// space) and two-endpoint objects (display type 10: a shimmering grey line
// on the ground between two display objects).
#pragma once

#include "graphics/object.h"
#include "scene/proj.h"

#include <cstdint>

constexpr uint16_t VLIST_TYPE = 9;
constexpr uint16_t TWOEND_TYPE = 10;

// Flag bits of a vertex list (only the low byte is read).
constexpr uint32_t VLIST_TRANSLUCENT = 0x01;
constexpr uint32_t VLIST_HALFBRIGHT = 0x02;
constexpr uint32_t VLIST_SCREEN = 0x04;

constexpr uint32_t VLIST_TRANSLUCENTLAYER = 5;
constexpr uint32_t VLIST_LAYER = 7;

// The create record of type 9, filled by its caller.  Points are 16.16 field
// coordinates, or with VLIST_SCREEN 16.16 pixels and a 16.16 depth; 0 and 1
// lie on one edge, 2 and 3 on the opposite one.
struct VertexListRecord {
    uint32_t hidden; // non-zero draws nothing
    FixPoint points[4];
    uint8_t unused;
    uint8_t red, green, blue;
    uint32_t flags;
    uint16_t sortkey; // the ordering table's bucket
};

struct VertexListInstance {
    uint32_t hidden;
    FixPoint points[4]; // world units (16.16), or as given in screen space
    uint8_t red, green, blue;
    uint32_t flags;
    int16_t sortkey;
};

void VLIST_drawcallback(void* object);

// What both creates do to their object first: visible, value 0, at (0, 0, 0).
void VLIST_resetobject(DisplayObject* object);

// The create record of type 10.
struct TwoEndpointRecord {
    DisplayObject* first;
    DisplayObject* second;
};

constexpr uint32_t TWOEND_POINTS = 16;
constexpr uint32_t TWOEND_BLOCKBYTES = 256;
constexpr uint32_t TWOEND_LAYER = 7;

struct TwoEndpointInstance {
    DisplayObject* first;
    DisplayObject* second;
    ShortPoint* drawn;  // start of the 256-byte block; null without one
    ShortPoint* target; // byte 128 of the block
};

void TWOEND_drawcallback(void* object);
// An endpoint's field position in whole world units at the program's scale,
// as an unflipped view shows it (each program's own rounding).
void TWOEND_worldpoint(const DisplayObject* end, int32_t out[2]);

// The 16 target points from a to b (whole world units), i / 15 of the way
// each, truncated toward zero; z 0.
void TWOEND_targets(const int32_t a[2], const int32_t b[2], ShortPoint* target);
// One coordinate of drawn point i: a step of 0..3 units (RAND_range(4))
// against the way the point and its neighbour lag behind their targets, or
// the target itself when their lags cancel.
int16_t TWOEND_jitter(int32_t target, int32_t drawn, int32_t previoustarget, int32_t previousdrawn);
// The drawn points moved toward the targets: the first on its target, the
// others jittered in turn, x then y.
void TWOEND_jitterline(const ShortPoint* target, ShortPoint* drawn);

// The heading (12-bit) of the line's first endpoint, a sprite figure: its
// bits 8-11 choose the line's sideways offset.  The sprite figures set it;
// without it the heading reads as 0.
extern uint16_t (*TWOEND_headinghook)(const DisplayObject* endpoint);
