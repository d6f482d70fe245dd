// The operations the two type tables hold, by type number, with the instance
// size each type's module gives.  A module that owns a type defines its
// operations and its instance size (from its instance record) here named.
#pragma once

#include "graphics/object.h"

#include <cstdint>

// Types whose reserved slots and empty operations belong to the layer itself.
constexpr uint16_t OBJ_BACKDROP = 14;
constexpr uint16_t OBJ_RESERVED16 = 16; // a pool, no operations: never created
constexpr uint16_t OBJ_RESERVED18 = 18; // every operation returns at once

void OBJ_nocreate(DisplayObject* object, const void* parameters);
void OBJ_nodestroy(DisplayObject* object);
int32_t OBJ_noupdate(DisplayObject* object);
void OBJ_nodraw(DisplayObject* object, OrderingTable* table);

// 0: pictures, including FLIC animations.
extern const uint32_t PIC_instancebytes;
void PIC_create(DisplayObject* object, const void* parameters);
void PIC_destroy(DisplayObject* object);
void PIC_draw(DisplayObject* object, OrderingTable* table);

// 1: prm objects; 2: prm strings.
extern const uint32_t PRM_instancebytes;
extern const uint32_t PRM_stringinstancebytes;
void PRM_create(DisplayObject* object, const void* parameters);
void PRM_destroy(DisplayObject* object);
void PRM_draw(DisplayObject* object, OrderingTable* table);
void PRM_stringcreate(DisplayObject* object, const void* parameters);
void PRM_stringdraw(DisplayObject* object, OrderingTable* table);

// 4: edge pointers.
extern const uint32_t EDGE_instancebytes;
void EDGE_create(DisplayObject* object, const void* parameters);
void EDGE_draw(DisplayObject* object, OrderingTable* table);

// 5: text objects.
extern const uint32_t TXT_instancebytes;
void TXT_create(DisplayObject* object, const void* parameters);
void TXT_destroy(DisplayObject* object);
void TXT_draw(DisplayObject* object, OrderingTable* table);

// 6 and 11: sprite figures, upright and lying flat.
extern const uint32_t FIG_instancebytes;
void FIG_create(DisplayObject* object, const void* parameters);
void FIG_destroy(DisplayObject* object);
int32_t FIG_update(DisplayObject* object);
void FIG_draw(DisplayObject* object, OrderingTable* table);
void FIG_drawflat(DisplayObject* object, OrderingTable* table);

// 7: player figures with uniform textures.
extern const uint32_t UNI_instancebytes;
void UNI_create(DisplayObject* object, const void* parameters);
void UNI_destroy(DisplayObject* object);
int32_t UNI_update(DisplayObject* object);
void UNI_draw(DisplayObject* object, OrderingTable* table);

// 8: 3D models.
extern const uint32_t MODEL_instancebytes;
void MODEL_create(DisplayObject* object, const void* parameters);
void MODEL_destroy(DisplayObject* object);
int32_t MODEL_update(DisplayObject* object);
void MODEL_draw(DisplayObject* object, OrderingTable* table);

// 9: vertex-list objects; 10: two-endpoint objects.
extern const uint32_t VLIST_instancebytes;
extern const uint32_t TWOEND_instancebytes;
void VLIST_create(DisplayObject* object, const void* parameters);
void VLIST_noop(DisplayObject* object);
void VLIST_draw(DisplayObject* object, OrderingTable* table);
void TWOEND_create(DisplayObject* object, const void* parameters);
void TWOEND_destroy(DisplayObject* object);
int32_t TWOEND_update(DisplayObject* object);
void TWOEND_draw(DisplayObject* object, OrderingTable* table);

// 12: field surfaces.
extern const uint32_t FMAP_instancebytes;
void FMAP_create(DisplayObject* object, const void* parameters);
void FMAP_destroy(DisplayObject* object);
void FMAP_draw(DisplayObject* object, OrderingTable* table);

// 13: weather.
extern const uint32_t WX_instancebytes;
void WX_create(DisplayObject* object, const void* parameters);
void WX_destroy(DisplayObject* object);
void WX_draw(DisplayObject* object, OrderingTable* table);

// 15: the saved-game handler; its destroy releases the resumable-game buffers.
extern const uint32_t GAME_holdinstancebytes;
void GAME_holddestroy(DisplayObject* object);

// 17: screen-space UI primitives.
extern const uint32_t BOX_instancebytes;
void BOX_create(DisplayObject* object, const void* parameters);
void BOX_draw(DisplayObject* object, OrderingTable* table);
