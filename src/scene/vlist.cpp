// Vertex-list objects (display type 9): a flat quad whose four corners are
// given in the field or on the screen; each program draws it its own way.
#include "scene/vlist.h"

#include "graphics/objtypes.h"
#include "platform/build.h"

const uint32_t VLIST_instancebytes = sizeof(VertexListInstance);

namespace {

// Field units to the program's world units.
int32_t VLIST_toworld(int32_t value)
{
    return static_cast<int32_t>((int64_t{value} * BUILD_variant.worldunits) >> 16);
}

VertexListInstance* VLIST_instance(const DisplayObject* object)
{
    return static_cast<VertexListInstance*>(object->instance);
}

} // namespace

void VLIST_resetobject(DisplayObject* object)
{
    object->flags = OBJ_VISIBLE;
    object->collisionflags = object->scriptflags = object->spare = 0;
    object->value = 0;
    object->x = object->y = object->z = 0;
}

void VLIST_create(DisplayObject* object, const void* parameters)
{
    VLIST_resetobject(object);
    VertexListInstance* instance = VLIST_instance(object);
    *instance = {};
    const auto* record = static_cast<const VertexListRecord*>(parameters);
    if (!record) {
        instance->hidden = 1;
        return;
    }
    const bool screen = (record->flags & VLIST_SCREEN) != 0;
    for (uint32_t i = 0; i < 4; ++i) {
        const FixPoint& p = record->points[i];
        instance->points[i] = screen ? FixPoint{p.x, p.y, p.z, 0}
                                     : FixPoint{VLIST_toworld(p.x), VLIST_toworld(p.y), VLIST_toworld(p.z), 0};
    }
    instance->hidden = record->hidden;
    instance->red = record->red;
    instance->green = record->green;
    instance->blue = record->blue;
    instance->flags = record->flags;
    instance->sortkey = static_cast<int16_t>(record->sortkey);
}

void VLIST_noop(DisplayObject*) {}
