// Edge pointers (display type 4): arrows at the edge of the screen that
// point toward a human-controlled player who is off screen.
#pragma once

#include "graphics/object.h"
#include "platform/archive.h"

#include <cstdint>

struct Texture;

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

struct EdgeImage {
    Texture* texture;
    uint16_t width, height;
    uint32_t bucket;
};

extern EdgeImage* EDGE_image;

EdgePointer* EDGE_instance(DisplayObject* object);

struct EdgeBox {
    int32_t left, top, right, bottom;
};

void EDGE_loadimage(ArchiveHandle archive, int32_t entry);
void EDGE_freeimage();
void SCENE_setpointertarget(DisplayObject* pointer, DisplayObject* target);
void EDGE_setfigure(DisplayObject* pointer, DisplayObject* figure);
void EDGE_setbox(DisplayObject* pointer, int16_t a, int16_t b);
void EDGE_setcolour(DisplayObject* pointer, uint8_t red, uint8_t green, uint8_t blue);

// The direction 0-8 of a point against the box (8 inside) and the arrow
// position; quarter = the image width / 4.  Where the build counts the whole
// 640 x 480 screen as inside, a point on it gives 8 and no position.
uint32_t EDGE_place(int32_t x, int32_t y, const EdgeBox& box, int32_t quarter, int32_t* ax, int32_t* ay);
void EDGE_drawcallback(void* object);
