// Edge pointers (display type 4): arrows at the edge of the screen that
// point toward a human-controlled player who is off screen.
#pragma once

#include "graphics/object.h"
#include "platform/archive.h"

#include <cstdint>

constexpr uint32_t EDGE_TYPE = 4;
constexpr uint32_t EDGE_LAYER = 4;
constexpr uint32_t EDGE_INSIDE = 8;

struct EdgePointer {
    uint16_t spare;
    int16_t halfwidth, halfheight; // of the free screen box
    DisplayObject* target;         // its x and y are field positions
    DisplayObject* figure;         // the player figure tracked
    int16_t x, y;                  // the arrow last placed
    uint8_t red, green, blue;
};

// What a pointer's arrows are drawn in: pigskin3d tints them with the three
// bytes, pigskinsw uploads its images through the palette (-1: the texels
// are game colours as they stand).
struct EdgeColour {
    uint8_t red, green, blue;
    int32_t palette;
};

// An image number that uploads nothing.
constexpr int32_t EDGE_NOIMAGE = 0xFF;

EdgePointer* EDGE_instance(DisplayObject* object);

struct EdgeBox {
    int32_t left, top, right, bottom;
};

// Each program's own: the pointer image set from the archive's entry (the
// game start gives BUILD_variant.pointerentry), freed at the game's end.
void EDGE_loadimage(ArchiveHandle archive, int32_t entry);
void EDGE_freeimage();
void SCENE_setpointertarget(DisplayObject* pointer, DisplayObject* target);
void EDGE_setfigure(DisplayObject* pointer, DisplayObject* figure);
// The free box's half width 2a and half height 2b, moved out by half the
// display's excess over 640 x 480 where BUILD_variant.pointercentred.
void EDGE_setbox(DisplayObject* pointer, int16_t a, int16_t b);
// Each program's own: the pointer's colour, and (pigskinsw) the image of the
// set uploaded in it now, EDGE_NOIMAGE for none.
void EDGE_setcolour(DisplayObject* pointer, int32_t image, const EdgeColour& colour);

// The direction 0-8 of a point against the box (8 inside) and the arrow
// position; quarter = the image width / 4.  Where the build counts the whole
// 640 x 480 screen as inside, a point on it gives 8 and no position.
uint32_t EDGE_place(int32_t x, int32_t y, const EdgeBox& box, int32_t quarter, int32_t* ax, int32_t* ay);
// The four corners of an arrow of w x h pixels centred on (x, y), clockwise
// from the top left, and their texels from (u0, v0) to (u0 + w - 1,
// v0 + h - 1), mirrored left to right for directions 5, 6 and 7.
struct EdgeCorners {
    int32_t x[4], y[4], u[4], v[4];
};
EdgeCorners EDGE_corners(uint32_t direction, int32_t x, int32_t y, int32_t w, int32_t h, int32_t u0, int32_t v0);

// The arrow of a pointer this frame in the current view: its direction and
// position, kept in the pointer; EDGE_INSIDE when nothing is to be drawn (no
// target, the tracked figure drawn last frame, the target inside the box).
uint32_t EDGE_locate(DisplayObject* pointer, int32_t quarter);
