// pigskin3d's ordering tables: draw callbacks hung on layers and render
// packets sorted into depth buckets, drawn far buckets first with each
// layer's clears, fog and depth state.
#pragma once

#include "graphics/framepool.h"
#include "graphics/ordertable.h"
#include "graphics/packet.h"

#include <cstdint>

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

void RENDER_setlayerfloat(OrderingTable* table, uint32_t layer, float value);

// Puts a packet into a bucket in descending key order, in front of older
// packets of its key; a bucket beyond the table means the last one.  While
// the table is not ordered the packet is drawn at once, and so is a packet
// that does not live in the packet buffer; the spill packet is dropped.
void RENDER_insert(OrderingTable* table, RenderPacket* packet, uint32_t bucket);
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

// ---- inspection (tests) ----------------------------------------------------------

// The packet that ends every bucket list (type 255, draws nothing).
const RenderPacket* RENDER_sentinel();
// The packet after this one in its bucket, or null after the sentinel.
RenderPacket* RENDER_nextpacket(const RenderPacket* packet);
