// The collision list of the on-field simulation: display objects ordered by
// their y word, linked through their collision links, each with a record of
// up to two cylindrical shapes and a kind.
#pragma once

// The head of the list, COLL_listhead, is kept with the display-object layer.
#include "graphics/object.h"

#include <cstdint>

// A cylinder, all values in 1/16 yard.
struct CollisionShape {
    int16_t xoffset, yoffset, bottom, top, radius;
};

struct CollisionRecord {
    CollisionShape shape1, shape2;
    uint16_t flags; // bit 0 shape 1 active, bit 1 shape 2 active
    uint16_t kind;  // 0 player, 1 ball, 2 official, 3 field object
};

constexpr CollisionShape COLL_PLAYERSHAPE = {0, 0, -26, 34, 8};

void COLL_createpool(uint32_t count);
void COLL_destroypool();
// Enters the object in the list and returns its record (shapes cleared).
CollisionRecord* COLL_add(DisplayObject* object);
void COLL_setshape(DisplayObject* object, const CollisionShape* shape);
void COLL_test(DisplayObject* object);
void COLL_resort(DisplayObject* object);
