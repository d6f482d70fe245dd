// The packet buffer and the draw-callback pool: a pointer bump and a fixed
// pool, rewound every frame, with bounds that drop what does not fit.
#include "graphics/framepool.h"
#include "platform/heap.h"
#include "platform/report.h"

#include <cstring>

PacketBuffer RENDER_packets = {};

namespace {

// Big enough for any packet of a fixed size; takes what does not fit.
alignas(8) uint8_t spill[128];

DrawCallback callbacks[RENDER_CALLBACKS];
uint32_t callbackcount = 0;

} // namespace

PacketBuffer* RENDER_initpackets()
{
    PacketBuffer& buffer = RENDER_packets;
    RENDER_freepackets();
    buffer.start = static_cast<uint8_t*>(MEM_alloc(0, RENDER_PACKETBUFFER));
    if (!buffer.start) return nullptr;
    buffer.size = RENDER_PACKETBUFFER;
    RENDER_resetpackets();
    return &buffer;
}

void RENDER_freepackets()
{
    MEM_free(0, RENDER_packets.start);
    RENDER_packets = {};
}

void RENDER_resetpackets()
{
    RENDER_packets.current = RENDER_packets.start;
    RENDER_packets.remaining = RENDER_packets.size;
}

void* RENDER_takepacketbytes(uint32_t bytes)
{
    PacketBuffer& buffer = RENDER_packets;
    if (!buffer.current || bytes > buffer.remaining) {
        APP_report("RENDER_allocpacket - PACKET BUFFER FULL\n");
        return nullptr;
    }
    uint8_t* packet = buffer.current;
    buffer.current += bytes;
    buffer.remaining -= bytes;
    return packet;
}

RenderPacket* RENDER_allocpacket(OrderingTable*, uint32_t type)
{
    void* bytes = type < RENDER_PACKETTYPES ? RENDER_takepacketbytes(RENDER_PACKETSIZE[type]) : nullptr;
    if (!bytes) {
        if (type >= RENDER_PACKETTYPES) APP_report("RENDER_allocpacket - PACKET BUFFER FULL\n");
        // The spill packet has no draw routine, whatever is written into it.
        std::memset(spill, 0, sizeof spill);
        auto* packet = reinterpret_cast<RenderPacket*>(spill);
        packet->type = 0xFF;
        return packet;
    }
    auto* packet = static_cast<RenderPacket*>(bytes);
    packet->flags0 = packet->flags1 = packet->flags2 = packet->unused3 = 0;
    packet->key = 0;
    packet->type = static_cast<uint8_t>(type);
    return packet;
}

bool RENDER_isspill(const RenderPacket* packet)
{
    return reinterpret_cast<const uint8_t*>(packet) == spill;
}

void RENDER_resetcallbacks()
{
    callbackcount = 0;
}

DrawCallback* RENDER_takecallback()
{
    if (callbackcount >= RENDER_CALLBACKS) {
        APP_report("RENDER_adddrawcallback - TOO MANY CALLBACKS\n");
        return nullptr;
    }
    return &callbacks[callbackcount++];
}
