// Display layers and the type tables: switching tables with their pools,
// creating and destroying layers, and drawing and advancing a layer.
#include "graphics/objint.h"
#include "graphics/ordertable.h"
#include "platform/build.h"
#include "platform/report.h"

// Keeps the list of live layers, from newest to oldest, and the pools that supply layers, objects
// and type instances. Switching tables tears down in dependency order: objects go through the old
// table's destroy routines, then the pools are freed, then the new table's pools are built and a
// root layer is made first, so it sits at the old end of the list. A null current table means no
// pools stand, and drawing does nothing. Each frame, a layer is walked front to back, once for
// callbacks and once for drawing.
const DisplayObjectTypeTable* OBJ_typetable = nullptr;
DisplayLayer* OBJ_layers = nullptr;
DisplayLayer* OBJ_rootlayer = nullptr;
DisplayObject* COLL_listhead = nullptr;

namespace {

// Every layer of the list with its objects, newest first.
void OBJ_destroyall()
{
    // Ends because destroying the head moves OBJ_layers on to the next older layer. The old table
    // must still be current, or the objects' destroy routines would be skipped.
    while (OBJ_layers)
        OBJ_destroylayer(OBJ_layers);
    OBJ_rootlayer = nullptr;
}

void OBJ_freepools()
{
    // The slots are taken by reference so that each becomes null; OBJ_makepools leaves the slots
    // of types without a pool untouched and relies on this.
    for (Pool*& pool : OBJ_typepools) {
        MEM_pooldestroy(pool);
        pool = nullptr;
    }
    MEM_pooldestroy(OBJ_layerpool);
    MEM_pooldestroy(OBJ_objectpool);
    OBJ_layerpool = nullptr;
    OBJ_objectpool = nullptr;
}

bool OBJ_makepools(const DisplayObjectTypeTable& table)
{
    OBJ_layerpool = MEM_poolcreate(0, table.layers, sizeof(DisplayLayer));
    OBJ_objectpool = MEM_poolcreate(0, table.objects, sizeof(DisplayObject));
    // A failure leaves the pools made so far in place for the caller to free.
    if (!OBJ_layerpool || !OBJ_objectpool) return false;
    for (uint32_t type = 0; type < OBJ_TYPES; type++) {
        const DisplayObjectType& row = table.types[type];
        if (row.poolcount == 0) continue;
        OBJ_typepools[type] = MEM_poolcreate(0, row.poolcount, row.instancesize);
        if (!OBJ_typepools[type]) return false;
    }
    return true;
}

} // namespace

void OBJ_settypetable(const DisplayObjectTypeTable* table)
{
    if (!table) {
        OBJ_shutdown();
        return;
    }
    OBJ_destroyall();
    OBJ_freepools();
    OBJ_typetable = nullptr;
    if (!OBJ_makepools(*table)) {
        OBJ_freepools();
        APP_report("OBJ_settypetable - ALLOC FAILED\n");
    } else {
        OBJ_typetable = table;
        OBJ_rootlayer = OBJ_createlayer(0, 0, nullptr);
    }
    // The collision list links objects whose pool memory has just been freed.
    COLL_listhead = nullptr;
    if (BUILD_variant.switchtables) BUILD_variant.switchtables(table);
}

void OBJ_shutdown()
{
    if (OBJ_typetable) OBJ_destroyall();
    OBJ_layers = nullptr;
    OBJ_freepools();
    OBJ_rootlayer = nullptr;
    OBJ_typetable = nullptr;
    COLL_listhead = nullptr;
}

DisplayLayer* OBJ_createlayer(uint32_t count, uint32_t type, const void* parameters)
{
    auto* layer = static_cast<DisplayLayer*>(MEM_pooltake(OBJ_layerpool));
    if (!layer) {
        APP_report("OBJ_createlayer - NO FREE LAYER\n");
        return nullptr;
    }
    *layer = {};
    layer->older = OBJ_layers;
    if (OBJ_layers) OBJ_layers->newer = layer;
    OBJ_layers = layer;
    // Each object is pushed at the front, so the last one made is drawn first. A failed creation
    // is only reported, and the layer may hold fewer than count.
    for (uint32_t i = 0; i < count; i++)
        OBJ_create(layer, type, parameters);
    return layer;
}

void OBJ_destroylayer(DisplayLayer* layer)
{
    if (!layer) return;
    // The front is read afresh each time: a destroy may take other objects of
    // the layer with it.
    while (layer->first && OBJ_typetable)
        OBJ_destroy(layer, layer->first);
    // With layers C, B, A from newest to oldest, destroying B sets C's older to A and A's newer to
    // C.
    if (layer->newer)
        layer->newer->older = layer->older;
    else if (OBJ_layers == layer)
        OBJ_layers = layer->older;
    if (layer->older) layer->older->newer = layer->newer;
    layer->newer = layer->older = nullptr;
    // Cleared only after the objects are gone, because OBJ_destroy compares against it to skip the
    // draw sync.
    if (layer == OBJ_rootlayer) OBJ_rootlayer = nullptr;
    MEM_poolgive(OBJ_layerpool, layer);
}

void OBJ_drawlayer(DisplayLayer* layer, OrderingTable* table)
{
    if (!layer || !OBJ_typetable) return;
    if (layer->beforedraw) layer->beforedraw(layer);
    for (DisplayObject* object = layer->first; object;) {
        // Saved before the draw, since detaching an object nulls its next link.
        DisplayObject* next = object->next;
        OBJ_draw(object, table);
        object = next;
    }
    if (layer->afterdraw) layer->afterdraw(layer);
}

void OBJ_draw(DisplayObject* object, OrderingTable* table)
{
    // A hidden group hides its children too, as their layer is drawn only from the group's own
    // draw.
    if (!object || !OBJ_typetable || !(object->flags & OBJ_VISIBLE)) return;
    RENDER_objecthook(object);
    const DisplayObjectType& type = OBJ_typetable->types[object->type];
    if (type.draw) type.draw(object, table);
}

// Hidden objects are advanced as well. A callback must leave its own object linked, because the
// walk continues through that object's next link.
void OBJ_runcallbacks(DisplayLayer* layer)
{
    if (!layer) return;
    // The next link is read after the callback: a callback may take the
    // object after it out of the layer.
    for (DisplayObject* object = layer->first; object; object = object->next)
        if (object->callback) object->callback(object);
}

DisplayLayer* OBJ_setlayercallbacks(DisplayLayer* layer, LayerRoutine beforedraw, LayerRoutine afterdraw)
{
    if (layer) {
        layer->beforedraw = beforedraw;
        layer->afterdraw = afterdraw;
    }
    return layer;
}

uint32_t OBJ_freeobjects()
{
    return OBJ_objectpool ? OBJ_objectpool->free : 0;
}

uint32_t OBJ_freelayers()
{
    return OBJ_layerpool ? OBJ_layerpool->free : 0;
}

uint32_t OBJ_freeinstances(uint32_t type)
{
    return type < OBJ_TYPES && OBJ_typepools[type] ? OBJ_typepools[type]->free : 0;
}
