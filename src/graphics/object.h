// The display-object layer: typed objects in layers, created and drawn through
// a table of object types.
#pragma once

#include <cstdint>

struct DisplayObject;
struct DisplayLayer;
struct OrderingTable;

struct DisplayObjectType {
    uint32_t poolcount;    // instances that can exist at once; 0 makes no pool
    uint32_t instancesize; // bytes of the type's instance data
    void (*create)(DisplayObject* object, const void* parameters);
    void (*destroy)(DisplayObject* object);
    int32_t (*update)(DisplayObject* object);
    void (*draw)(DisplayObject* object, OrderingTable* table);
};

constexpr uint32_t OBJ_TYPES = 19;

struct DisplayObjectTypeTable {
    uint32_t objects; // records of the object pool
    uint32_t layers;  // records of the layer pool
    DisplayObjectType types[OBJ_TYPES];
};

// The copy of the type table the front end and the splash screens use.
extern DisplayObjectTypeTable OBJ_fetypetable;

void OBJ_settypetable(DisplayObjectTypeTable* table);
void OBJ_shutdown();
DisplayLayer* OBJ_createlayer(uint32_t count, uint32_t type, const void* parameters);
DisplayObject* OBJ_create(DisplayLayer* layer, uint32_t type, const void* parameters);
void OBJ_destroy(DisplayLayer* layer, DisplayObject* object);
DisplayObject* OBJ_show(DisplayObject* object);
