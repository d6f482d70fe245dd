// Ordering tables: their layers and buckets, packet insertion by bucket and
// key, draw callbacks, and the drawing of a table at the end of its fill.
#include "graphics/hw/ordertable.h"
#include "graphics/fog.h"
#include "graphics/render.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "scene/view.h"

#include <cstring>

uint32_t RENDER_serialdepth = 1;
uint32_t RENDER_depthkey = 0;

FogSettings GAME_fog = {};

namespace {

// Render state 63, the second fog value; 62 is RS_FOGVALUE.
constexpr uint32_t RS_FOGDENSITY = 63;

// A packet's next word links within the packet buffer, so that every packet
// layout keeps its 32-bit size on any build: 0 ends a list (only the sentinel
// has it), all ones is the sentinel, else the offset into the buffer + 1.
constexpr uint32_t LINK_END = 0;
constexpr uint32_t LINK_SENTINEL = 0xFFFFFFFFu;

RenderPacket sentinel = {0, 0, 0, 0, 0, 0xFF, 0, LINK_END};

bool RENDER_inbuffer(const RenderPacket* packet)
{
    const PacketBuffer& buffer = RENDER_packets;
    auto at = reinterpret_cast<uintptr_t>(packet);
    auto start = reinterpret_cast<uintptr_t>(buffer.start);
    return buffer.start && at >= start && at - start + sizeof(RenderPacket) <= buffer.size;
}

uint32_t RENDER_linkto(const RenderPacket* packet)
{
    if (packet == &sentinel) return LINK_SENTINEL;
    return static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(packet) - RENDER_packets.start) + 1;
}

RenderPacket* RENDER_linked(uint32_t link)
{
    if (link == LINK_END) return nullptr;
    if (link == LINK_SENTINEL) return &sentinel;
    return reinterpret_cast<RenderPacket*>(RENDER_packets.start + (link - 1));
}

// Sets the fog states of a layer; the colour its clears use.
uint32_t RENDER_layerfog(uint32_t flags)
{
    const FogSettings& fog = GAME_fog;
    if ((flags & OT_FOG) && fog.on) {
        RENDER_setstate(RS_FOGMODE, 2);
        uint32_t colour = 0xFF000000u | fog.red << 16 | fog.green << 8 | fog.blue;
        RENDER_setstate(RS_FOGCOLOUR, colour);
        if (fog.density == 0) {
            RENDER_setstatef(RS_FOGDENSITY, 1.0f);
            RENDER_setstatef(RS_FOGVALUE, 0.9f);
        } else if (fog.density <= 3) {
            RENDER_setstatef(RS_FOGDENSITY, 2.0f);
            RENDER_setstatef(RS_FOGVALUE, 0.8f);
        }
        return colour;
    }
    RENDER_setstate(RS_FOGMODE, 0);
    const Viewport& root = VIEW_root;
    return 0xFF000000u | root.red << 16 | root.green << 8 | root.blue;
}

// Sets, clears and draws a layer that has work; the pending clears are done
// and forgotten.
void RENDER_drawlayer(OrderingTable* table, const OrderingLayer& layer, uint32_t clears)
{
    table->flags = (layer.flags & OT_ORDERED) ? table->flags | OT_TABLEORDERED : table->flags & ~OT_TABLEORDERED;
    uint32_t colour = RENDER_layerfog(layer.flags);
    if (clears) RENDER_clear(clears, colour);
    RENDER_setstate(RS_DEPTHWRITE, layer.flags & OT_DEPTHWRITE);
    RENDER_setstate(RS_DEPTHCOMPARE, layer.compare);
    uint32_t clip = (layer.flags & OT_NOCLIP) ? 0 : 1;
    RENDER_setflags(RENDER_CLIP, clip);
    for (DrawCallback* callback = layer.callbacks; callback; callback = callback->next) {
        RENDER_setflags(RENDER_CLIP, clip);
        callback->routine(callback->object);
    }
    if (!(layer.flags & OT_NOFLUSH)) RENDER_flushall();
}

} // namespace

OrderingTable* RENDER_createotable(uint32_t buckets, uint32_t layers)
{
    buckets = buckets ? buckets : 1;
    layers = layers ? layers : 1;
    auto* table = static_cast<OrderingTable*>(MEM_alloc(0, sizeof(OrderingTable)));
    auto* layer = static_cast<OrderingLayer*>(MEM_alloc(0, layers * sizeof(OrderingLayer)));
    auto* bucket = static_cast<RenderPacket**>(MEM_alloc(0, buckets * sizeof(RenderPacket*)));
    if (!table || !layer || !bucket) {
        MEM_free(0, bucket);
        MEM_free(0, layer);
        MEM_free(0, table);
        return nullptr;
    }
    *table = {OT_TABLEORDERED, buckets, layers, layer, bucket};
    for (uint32_t i = 0; i < layers; i++)
        layer[i] = {OT_DEPTHWRITE, OT_LESS, nullptr, 0.0f};
    RENDER_resetbuckets(table);
    return table;
}

void RENDER_destroyotable(OrderingTable* table)
{
    if (!table) return;
    MEM_free(0, table->bucket);
    MEM_free(0, table->layer);
    MEM_free(0, table);
}

void RENDER_setlayer(OrderingTable* table, uint32_t layer, uint32_t flags, uint32_t compare)
{
    if (!table || layer >= table->layers) return;
    table->layer[layer].flags = flags;
    table->layer[layer].compare = compare;
}

void RENDER_setlayerfloat(OrderingTable* table, uint32_t layer, float value)
{
    if (!table || layer >= table->layers) return;
    table->layer[layer].flags |= OT_FLOAT;
    table->layer[layer].value = value;
}

void RENDER_insert(OrderingTable* table, RenderPacket* packet, uint32_t bucket)
{
    if (!table || !packet || RENDER_isspill(packet)) return;
    if (!(table->flags & OT_TABLEORDERED) || !RENDER_inbuffer(packet)) {
        RENDER_dispatchpacket(packet);
        return;
    }
    if (bucket >= table->buckets) bucket = table->buckets - 1;
    RenderPacket** head = &table->bucket[bucket];
    if (RENDER_serialdepth && RENDER_depthkey) {
        packet->key = static_cast<uint16_t>(bucket);
        packet->next = RENDER_linkto(*head);
        *head = packet;
        return;
    }
    // Keys descend along the list; a packet goes before older ones of its key,
    // and the sentinel (key 0) stays last.
    RenderPacket* before = nullptr;
    RenderPacket* at = *head;
    while (at != &sentinel && at->key > packet->key) {
        before = at;
        at = RENDER_linked(at->next);
    }
    packet->next = RENDER_linkto(at);
    if (before)
        before->next = RENDER_linkto(packet);
    else
        *head = packet;
}

DrawCallback* RENDER_adddrawcallback(OrderingTable* table, void (*routine)(void* object), void* object, uint32_t layer)
{
    if (!table || layer >= table->layers) {
        APP_report("RENDER_adddrawcallback - BAD LAYER %u\n", layer);
        return nullptr;
    }
    DrawCallback* record = RENDER_takecallback();
    if (!record) return nullptr;
    OrderingLayer& target = table->layer[layer];
    *record = {routine, object, target.callbacks};
    target.callbacks = record;
    return record;
}

void RENDER_clearcallbacks(OrderingTable* table)
{
    if (!table) return;
    for (uint32_t i = 0; i < table->layers; i++)
        table->layer[i].callbacks = nullptr;
}

void RENDER_drawtable(OrderingTable* table)
{
    if (!table) return;
    // Clears asked for by layers without work wait for the next layer with work.
    uint32_t clears = 0;
    for (uint32_t i = table->layers; i-- > 0;) {
        const OrderingLayer& layer = table->layer[i];
        if (layer.flags & OT_CLEARDEPTH) clears |= RENDER_CLEAR_DEPTH;
        if (layer.flags & OT_CLEARCOLOUR) clears |= RENDER_CLEAR_COLOUR;
        if (layer.callbacks || (layer.flags & OT_ALWAYS)) {
            RENDER_drawlayer(table, layer, clears);
            clears = 0;
        }
        if ((layer.flags & OT_ALWAYS) || ((table->flags & OT_TABLEORDERED) && !(layer.flags & OT_NOFLUSH))) {
            RENDER_drawbuckets(table);
            RENDER_resetbuckets(table);
        }
    }
    // Packets inserted under layers that left their buckets.
    RENDER_drawbuckets(table);
    RENDER_resetbuckets(table);
    RENDER_resetpackets();
}

void RENDER_drawbuckets(OrderingTable* table)
{
    if (!table) return;
    // Each packet after a flush: packets keep strictly to bucket and key order.
    for (uint32_t i = table->buckets; i-- > 0;) {
        for (RenderPacket* packet = table->bucket[i]; packet && packet != &sentinel;
             packet = RENDER_linked(packet->next)) {
            RENDER_flushall();
            RENDER_dispatchpacket(packet);
        }
    }
}

void RENDER_resetbuckets(OrderingTable* table)
{
    if (!table) return;
    for (uint32_t i = 0; i < table->buckets; i++)
        table->bucket[i] = &sentinel;
}

DisplayObject* RENDER_objecthook(DisplayObject* object)
{
    return object;
}

const RenderPacket* RENDER_sentinel()
{
    return &sentinel;
}

RenderPacket* RENDER_nextpacket(const RenderPacket* packet)
{
    return packet ? RENDER_linked(packet->next) : nullptr;
}
