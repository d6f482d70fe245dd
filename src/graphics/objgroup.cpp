// The group type: an object whose instance is a display layer of its own, so
// that a set of objects moves, hides and goes away together.
#include "graphics/object.h"
#include "graphics/ordertable.h"

void GROUP_create(DisplayObject* object, const void*)
{
    *GROUP_layer(object) = {};
    object->x = object->y = object->z = 0;
    object->callback = GROUP_runcallbacks;
    RENDER_objecthook(object);
}

void GROUP_runcallbacks(DisplayObject* object)
{
    OBJ_runcallbacks(GROUP_layer(object));
}

void GROUP_destroy(DisplayObject* object)
{
    DisplayLayer* children = GROUP_layer(object);
    while (children->first)
        OBJ_destroy(children, children->first);
}

int32_t GROUP_update(DisplayObject*)
{
    return 0;
}

void GROUP_draw(DisplayObject* object, OrderingTable* table)
{
    RENDER_objecthook(object);
    OBJ_drawlayer(GROUP_layer(object), table);
}
