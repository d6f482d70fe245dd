// The display-object layer: typed objects from fixed pools, kept in display
// layers, advanced by their callbacks and drawn through the current table of
// object types into a viewport's ordering table.
#pragma once

#include <cstdint>

struct DisplayObject;
struct DisplayLayer;
struct OrderingTable;

using ObjectRoutine = void (*)(DisplayObject* object);
using LayerRoutine = void (*)(DisplayLayer* layer);

// One row of a type table: the pool and the four operations of a type.
struct DisplayObjectType {
    uint32_t poolcount;    // instances that can exist at once; 0 makes no pool
    uint32_t instancesize; // bytes of the type's instance data
    void (*create)(DisplayObject* object, const void* parameters);
    void (*destroy)(DisplayObject* object);
    int32_t (*update)(DisplayObject* object); // reached only through OBJ_setvalue
    void (*draw)(DisplayObject* object, OrderingTable* table);
};

constexpr uint32_t OBJ_TYPES = 19;

struct DisplayObjectTypeTable {
    uint32_t objects; // records of the object pool
    uint32_t layers;  // records of the layer pool
    DisplayObjectType types[OBJ_TYPES];
};

// Type numbers the layer itself knows.
constexpr uint16_t OBJ_GROUP = 3;

struct DisplayLayer {
    DisplayLayer* newer; // the layer created after this one; null for the newest
    DisplayLayer* older;
    DisplayObject* first;
    DisplayObject* last;
    LayerRoutine beforedraw;
    LayerRoutine afterdraw;
};

// Object flags.
constexpr uint8_t OBJ_VISIBLE = 0x01;
// Collision flags, owned by the collision list.
constexpr uint8_t OBJ_INCOLLISIONLIST = 0x01;
constexpr uint8_t OBJ_COLLIDES = 0x02;
// Script flags, written by the move and animation scripts.
constexpr uint8_t OBJ_SCRIPTPLAYING = 0x02;

struct DisplayObject {
    DisplayObject* prev; // null at the front of its layer
    DisplayObject* next; // null at the back
    void* instance;      // from the type's pool
    ObjectRoutine callback;
    void* user;    // free for the owner (a player figure holds its actor)
    uint8_t flags; // OBJ_VISIBLE
    uint8_t collisionflags;
    uint8_t scriptflags;
    uint8_t spare;
    int32_t value; // current frame or value of the animating types
    int32_t x, y, z;
    uint32_t typeword;
    int32_t motion[3]; // pictures keep their animation timer in the first two
    uint8_t typebytes[4];
    uint16_t collisionsize;  // read by the collision tests
    int16_t collisionheight; //
    int32_t typewords[2];
    void* collisionrecord;
    DisplayObject* collisionnext;
    DisplayObject* collisionprev;
    uint16_t type;
};

// The two copies of the type table: front-end and in-game pool counts.
extern DisplayObjectTypeTable OBJ_fetypetable;
extern DisplayObjectTypeTable OBJ_gametypetable;

// The current table (null before the first switch and after shutdown), the
// newest layer, and the root layer, whose objects live until the end of the
// frame being built.
extern const DisplayObjectTypeTable* OBJ_typetable;
extern DisplayLayer* OBJ_layers;
extern DisplayLayer* OBJ_rootlayer;
// The head of the on-field collision list (onfield/coll.h): display objects
// linked through their collision records.  It is kept with the display-object
// layer, which empties it whenever it switches or shuts down its type table.
extern DisplayObject* COLL_listhead;

// Destroys every layer and object, rebuilds every pool for the table, creates
// the root layer and empties the collision list.
void OBJ_settypetable(const DisplayObjectTypeTable* table);
// Destroys every layer and object and frees every pool; no table is current.
void OBJ_shutdown();

// A new layer at the head of the layer list with count objects of the type
// in it; null when the layer pool is used up.
DisplayLayer* OBJ_createlayer(uint32_t count, uint32_t type, const void* parameters);
// Destroys the layer's objects from the front, then the layer.
void OBJ_destroylayer(DisplayLayer* layer);

// A new visible object at the front of the layer (so drawn first), made by
// the type's create; null, with a report, when a pool is used up or the type
// is unknown.
DisplayObject* OBJ_create(DisplayLayer* layer, uint32_t type, const void* parameters);
// The same for an object in no layer.
DisplayObject* OBJ_createunlinked(uint32_t type, const void* parameters);
// Pushes an object that is in no layer at the front of the layer.
DisplayLayer* OBJ_link(DisplayLayer* layer, DisplayObject* object);
void OBJ_unlink(DisplayLayer* layer, DisplayObject* object);
// Destroys an object of the layer (or in no layer) through its type.
void OBJ_destroy(DisplayLayer* layer, DisplayObject* object);
void OBJ_destroyunlinked(DisplayObject* object);

// What a screen-space type's create does to its object record first: the
// flags group is set to visible, the value, position and motion words cleared.
void OBJ_resetrecord(DisplayObject* object);

DisplayObject* OBJ_show(DisplayObject* object);
DisplayObject* OBJ_hide(DisplayObject* object);
// Before-draw routine, each visible object's draw from front to back, then
// the after-draw routine.
void OBJ_drawlayer(DisplayLayer* layer, OrderingTable* table);
// The type's draw of one object when it is visible.
void OBJ_draw(DisplayObject* object, OrderingTable* table);
// Every object's callback, front to back.
void OBJ_runcallbacks(DisplayLayer* layer);
DisplayLayer* OBJ_setlayercallbacks(DisplayLayer* layer, LayerRoutine beforedraw, LayerRoutine afterdraw);
// Stores the value word and returns the type's update result.
int32_t OBJ_setvalue(DisplayObject* object, int32_t value);
int32_t OBJ_getvalue(const DisplayObject* object);

// The group type: an object whose instance is a layer of its own (not in the
// layer list), drawn where the group stands.  Children are created, linked and
// destroyed with the group's instance as their layer.
void GROUP_create(DisplayObject* object, const void* parameters);
void GROUP_runcallbacks(DisplayObject* object);
void GROUP_destroy(DisplayObject* object);
int32_t GROUP_update(DisplayObject* object);
void GROUP_draw(DisplayObject* object, OrderingTable* table);
inline DisplayLayer* GROUP_layer(DisplayObject* group)
{
    return static_cast<DisplayLayer*>(group->instance);
}

// ---- inspection (tests) ----------------------------------------------------------

// Items left in the object pool, the layer pool and a type's pool (0 for a
// type without one).
uint32_t OBJ_freeobjects();
uint32_t OBJ_freelayers();
uint32_t OBJ_freeinstances(uint32_t type);
