// What the files of the display-object layer share among themselves: the
// pools of the current type table.
#pragma once

#include "graphics/object.h"
#include "platform/heap.h"

extern Pool* OBJ_objectpool;
extern Pool* OBJ_layerpool;
extern Pool* OBJ_typepools[OBJ_TYPES]; // null where the type has no pool

// Pushes an object at the front of a layer.
void OBJ_pushfront(DisplayLayer* layer, DisplayObject* object);
// Takes an object out of a layer; its prev and next become null.
void OBJ_detach(DisplayLayer* layer, DisplayObject* object);
