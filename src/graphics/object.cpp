// Display objects: creation from the pools through the type's create, the
// links of a layer, destruction through the type's destroy, visibility and
// the value word.
#include "graphics/objint.h"
#include "platform/report.h"
#include "scene/frame.h"

#include <cstring>

Pool* OBJ_objectpool = nullptr;
Pool* OBJ_layerpool = nullptr;
Pool* OBJ_typepools[OBJ_TYPES] = {};

namespace {

// A cleared record with an instance of the type, flags group 1 (visible),
// or null with a report when the type is unknown or a pool is used up.
DisplayObject* OBJ_newobject(uint32_t type, const char* who)
{
    if (!OBJ_typetable || type >= OBJ_TYPES) {
        APP_report("%s - BAD TYPE %u\n", who, type);
        return nullptr;
    }
    auto* object = static_cast<DisplayObject*>(MEM_pooltake(OBJ_objectpool));
    if (!object) {
        APP_report("%s - NO FREE OBJECT\n", who);
        return nullptr;
    }
    Pool* instances = OBJ_typepools[type];
    void* instance = MEM_pooltake(instances);
    if (instances && !instance) {
        MEM_poolgive(OBJ_objectpool, object);
        APP_report("%s - NO FREE INSTANCE OF TYPE %u\n", who, type);
        return nullptr;
    }
    // Instances are cleared too, so that no type starts from what an earlier
    // object left behind.
    std::memset(object, 0, sizeof *object);
    if (instance) std::memset(instance, 0, instances->itemsize);
    object->flags = OBJ_VISIBLE;
    object->type = static_cast<uint16_t>(type);
    object->instance = instance;
    return object;
}

void OBJ_make(DisplayObject* object, const void* parameters)
{
    const DisplayObjectType& type = OBJ_typetable->types[object->type];
    if (type.create) type.create(object, parameters);
    object->collisionnext = nullptr;
    object->collisionprev = nullptr;
}

void OBJ_release(DisplayLayer* layer, DisplayObject* object)
{
    const DisplayObjectType& type = OBJ_typetable->types[object->type];
    if (type.destroy) type.destroy(object);
    MEM_poolgive(OBJ_typepools[object->type], object->instance);
    object->instance = nullptr;
    if (layer) OBJ_detach(layer, object);
    MEM_poolgive(OBJ_objectpool, object);
}

} // namespace

void OBJ_pushfront(DisplayLayer* layer, DisplayObject* object)
{
    object->prev = nullptr;
    object->next = layer->first;
    if (layer->first)
        layer->first->prev = object;
    else
        layer->last = object;
    layer->first = object;
}

void OBJ_detach(DisplayLayer* layer, DisplayObject* object)
{
    // The layer's ends move only when the object is at them: an object of
    // another layer leaves this one as it is.
    if (object->prev)
        object->prev->next = object->next;
    else if (layer->first == object)
        layer->first = object->next;
    if (object->next)
        object->next->prev = object->prev;
    else if (layer->last == object)
        layer->last = object->prev;
    object->prev = nullptr;
    object->next = nullptr;
}

DisplayObject* OBJ_create(DisplayLayer* layer, uint32_t type, const void* parameters)
{
    DisplayObject* object = OBJ_newobject(type, "OBJ_create");
    if (!object) return nullptr;
    if (layer) OBJ_pushfront(layer, object);
    OBJ_make(object, parameters);
    return object;
}

DisplayObject* OBJ_createunlinked(uint32_t type, const void* parameters)
{
    DisplayObject* object = OBJ_newobject(type, "OBJ_createunlinked");
    if (object) OBJ_make(object, parameters);
    return object;
}

DisplayLayer* OBJ_link(DisplayLayer* layer, DisplayObject* object)
{
    if (!layer || !object) return layer;
    OBJ_pushfront(layer, object);
    object->collisionnext = nullptr;
    object->collisionprev = nullptr;
    return layer;
}

void OBJ_unlink(DisplayLayer* layer, DisplayObject* object)
{
    if (layer && object) OBJ_detach(layer, object);
}

void OBJ_destroy(DisplayLayer* layer, DisplayObject* object)
{
    if (!object || !OBJ_typetable) return;
    // Objects of the root layer are destroyed only after their frame was drawn.
    if (layer != OBJ_rootlayer) VIEW_syncdraw();
    OBJ_release(layer, object);
}

void OBJ_destroyunlinked(DisplayObject* object)
{
    if (!object || !OBJ_typetable) return;
    VIEW_syncdraw();
    OBJ_release(nullptr, object);
}

void OBJ_resetrecord(DisplayObject* object)
{
    object->flags = OBJ_VISIBLE;
    object->collisionflags = 0;
    object->scriptflags = 0;
    object->spare = 0;
    object->value = 0;
    object->x = object->y = object->z = 0;
    object->motion[0] = object->motion[1] = object->motion[2] = 0;
}

DisplayObject* OBJ_show(DisplayObject* object)
{
    if (object) object->flags |= OBJ_VISIBLE;
    return object;
}

DisplayObject* OBJ_hide(DisplayObject* object)
{
    if (object) object->flags &= static_cast<uint8_t>(~OBJ_VISIBLE);
    return object;
}

int32_t OBJ_setvalue(DisplayObject* object, int32_t value)
{
    if (!object || !OBJ_typetable) return 0;
    object->value = value;
    const DisplayObjectType& type = OBJ_typetable->types[object->type];
    return type.update ? type.update(object) : 0;
}

int32_t OBJ_getvalue(const DisplayObject* object)
{
    return object ? object->value : 0;
}
