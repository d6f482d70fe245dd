// The per-frame stores the ordering tables fill: the packet buffer every
// render packet of a frame comes from, and the pool of draw callbacks.  Both
// are bounded: what does not fit is reported and dropped.
#pragma once

#include "graphics/packet.h"

#include <cstdint>

struct OrderingTable;

constexpr uint32_t RENDER_PACKETBUFFER = 0x100000; // bytes
constexpr uint32_t RENDER_CALLBACKS = 256;         // per table fill

struct PacketBuffer {
    uint8_t* start;
    uint32_t size;
    uint8_t* current;
    uint32_t remaining;
};

extern PacketBuffer RENDER_packets;

// A routine that draws an object through the primitive interface.
struct DrawCallback {
    void (*routine)(void* object);
    void* object;
    DrawCallback* next;
};

// Allocates the packet buffer from heap 0; null when there is no memory.
PacketBuffer* RENDER_initpackets();
void RENDER_freepackets();
// Rewinds the buffer.
void RENDER_resetpackets();
// A packet of the type's size with header bytes 0-3 and the key cleared and
// the type stored.  When the buffer is full (or the type unknown) the report
// "RENDER_allocpacket - PACKET BUFFER FULL\n" is made and the spill packet is
// returned instead: it may be written, it is never drawn, and an ordering
// table must not link it (RENDER_isspill).
RenderPacket* RENDER_allocpacket(OrderingTable* table, uint32_t type);
// Takes bytes for a packet that sizes itself (a list); null, with the same
// report, when they do not fit.
void* RENDER_takepacketbytes(uint32_t bytes);
bool RENDER_isspill(const RenderPacket* packet);

// Empties the callback pool.
void RENDER_resetcallbacks();
// The next record of the pool; null, with the report
// "RENDER_adddrawcallback - TOO MANY CALLBACKS\n", when all 256 are taken.
DrawCallback* RENDER_takecallback();
