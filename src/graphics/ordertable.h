// Ordering tables: one viewport's drawing work for a frame, as draw callbacks
// hung on layers and render packets sorted into depth buckets, drawn far
// buckets first with each layer's clears, fog and depth state.
#pragma once

#include "graphics/framepool.h"
#include "graphics/packet.h"

#include <cstdint>

struct DisplayObject;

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

struct OrderingLayer {
    uint32_t flags;   // OT_* bits; the upper two bytes are not read
    uint32_t compare; // depth compare code
    DrawCallback* callbacks;
    float value; // set by RENDER_setlayerfloat, read by nothing
};

struct OrderingTable {
    uint32_t flags; // OT_TABLEORDERED
    uint32_t buckets;
    uint32_t layers;
    OrderingLayer* layer;
    RenderPacket** bucket; // each list ends at the shared sentinel packet
};

// The ordering switches: constant in this program (serial depths on, depth
// keys off).  Packet producers read them to choose depths, keys and buckets.
extern uint32_t RENDER_serialdepth;
extern uint32_t RENDER_depthkey;

// A table of the counts (0 counts as 1) from heap 0, ordered, with empty
// buckets and layers {depth writes, less, no callbacks}; null without memory.
OrderingTable* RENDER_createotable(uint32_t buckets, uint32_t layers);
void RENDER_destroyotable(OrderingTable* table);
// Layers outside the table are ignored.
void RENDER_setlayer(OrderingTable* table, uint32_t layer, uint32_t flags, uint32_t compare);
void RENDER_setlayerfloat(OrderingTable* table, uint32_t layer, float value);

// Puts a packet into a bucket in descending key order, in front of older
// packets of its key; a bucket beyond the table means the last one.  While
// the table is not ordered the packet is drawn at once, and so is a packet
// that does not live in the packet buffer; the spill packet is dropped.
void RENDER_insert(OrderingTable* table, RenderPacket* packet, uint32_t bucket);
// Hangs routine(object) in front of the layer's callbacks, so the callbacks
// of a layer run newest first.  Null, with a report, when the pool is used up
// or the layer is not in the table: the callback is dropped.
DrawCallback* RENDER_adddrawcallback(OrderingTable* table, void (*routine)(void* object), void* object, uint32_t layer);
// Every layer without callbacks.
void RENDER_clearcallbacks(OrderingTable* table);

// Draws the layers from the highest down, each with its clears, fog, depth
// state and callbacks, and the buckets after the layers that ask for it and
// at the end; then rewinds the packet buffer.
void RENDER_drawtable(OrderingTable* table);
// Draws every bucket from the highest down, without emptying them.
void RENDER_drawbuckets(OrderingTable* table);
// Points every bucket at the sentinel.
void RENDER_resetbuckets(OrderingTable* table);

// An empty hook of the display-object draws; returns the object.
DisplayObject* RENDER_objecthook(DisplayObject* object);

// ---- inspection (tests) ----------------------------------------------------------

// The packet that ends every bucket list (type 255, draws nothing).
const RenderPacket* RENDER_sentinel();
// The packet after this one in its bucket, or null after the sentinel.
RenderPacket* RENDER_nextpacket(const RenderPacket* packet);
