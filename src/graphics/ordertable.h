// Ordering tables: one viewport's drawing work for a frame.  Shared code
// holds a table only by pointer; pigskin3d defines the record (layers and
// packet buckets, graphics/hw/ordertable.h), and pigskinsw keeps a record of
// its own name behind the pointer (SoftOrderingTable, buckets of draw
// callbacks, softbuild/otable.h).
#pragma once

#include "graphics/framepool.h"
#include "graphics/packet.h"

#include <cstdint>

struct DisplayObject;
struct OrderingTable;

// Layer flag word, low byte.
constexpr uint32_t OT_DEPTHWRITE = 0x01;
constexpr uint32_t OT_ORDERED = 0x04;    // packets inserted under the layer go into buckets
constexpr uint32_t OT_NOFLUSH = 0x08;    // neither flush the batches nor draw the buckets after it
constexpr uint32_t OT_FLOAT = 0x10;      // the float word was set
constexpr uint32_t OT_CLEARDEPTH = 0x20; //
constexpr uint32_t OT_CLEARCOLOUR = 0x40;
constexpr uint32_t OT_FOG = 0x80;
// Second byte.
constexpr uint32_t OT_ALWAYS = 0x100; // processed without callbacks, buckets drawn after it
constexpr uint32_t OT_NOCLIP = 0x200; // its primitives are not clipped

// The table's own flag: inserted packets go into buckets (else drawn at once).
constexpr uint32_t OT_TABLEORDERED = 0x01;

// Depth compare codes of render state 58.
constexpr uint32_t OT_LESS = 4;

// A table of the counts (0 counts as 1) from heap 0, ordered, with empty
// buckets and layers {depth writes, less, no callbacks}; null without memory.
OrderingTable* RENDER_createotable(uint32_t buckets, uint32_t layers);
void RENDER_destroyotable(OrderingTable* table);
// Layers outside the table are ignored.
void RENDER_setlayer(OrderingTable* table, uint32_t layer, uint32_t flags, uint32_t compare);

// Hangs routine(object) in front of the layer's callbacks, so the callbacks
// of a layer run newest first.  Null, with a report, when the pool is used up
// or the layer is not in the table: the callback is dropped.
DrawCallback* RENDER_adddrawcallback(OrderingTable* table, void (*routine)(void* object), void* object, uint32_t layer);
// An empty hook of the display-object draws; returns the object.
DisplayObject* RENDER_objecthook(DisplayObject* object);
