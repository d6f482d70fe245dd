// pigskin3d's draw of vertex-list objects (display type 9): the quad's
// corners projected through the camera, or taken from the screen, as one
// flat packet.
#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "scene/view.h"
#include "scene/vlist.h"

namespace {

// Compared with the projected 16.16 depth of each corner; corners given in screen coordinates are
// not held to it.
constexpr int32_t VLIST_MINDEPTH = 0x800000; // 128.0
// The last two corners change places on the way into the packet: stored corner 3 becomes point 2
// and corner 2 becomes point 3. This turns row-by-row order into round-the-edge order.
constexpr uint32_t VLIST_CORNERS[4] = {0, 1, 3, 2};

VertexListInstance* VLIST_instance(const DisplayObject* object)
{
    return static_cast<VertexListInstance*>(object->instance);
}

} // namespace

// Only queues the draw. Corners, colour and the hidden flag are read when VLIST_drawcallback runs,
// so the object and its instance must stay alive until then.
void VLIST_draw(DisplayObject* object, OrderingTable* table)
{
    const uint32_t layer = (VLIST_instance(object)->flags & VLIST_TRANSLUCENT) ? VLIST_TRANSLUCENTLAYER : VLIST_LAYER;
    RENDER_adddrawcallback(table, VLIST_drawcallback, object, layer);
}

void VLIST_drawcallback(void* object)
{
    const VertexListInstance* instance = VLIST_instance(static_cast<DisplayObject*>(object));
    if (instance->hidden || !VIEW_current) return;
    FixPoint screen[4];
    const uint8_t flags = static_cast<uint8_t>(instance->flags);
    if (flags & VLIST_SCREEN) {
        for (uint32_t i = 0; i < 4; ++i)
            screen[i] = instance->points[i];
    } else {
        PROJ_projectpoints(instance->points, screen, 4);
        // One corner too near drops the whole quad, as nothing here clips it.
        for (const FixPoint& p : screen)
            if (p.z <= VLIST_MINDEPTH) return;
    }
    OrderingTable* table = VIEW_current->table;
    auto* packet = reinterpret_cast<PacketQuad*>(RENDER_allocpacket(table, PACKET_FLATQUAD));
    for (uint32_t i = 0; i < 4; ++i) {
        const FixPoint& p = screen[VLIST_CORNERS[i]];
        packet->points[i] = {p.x, p.y, p.z};
    }
    // Halves each colour channel, 200 becoming 100, and leaves alpha alone.
    const uint8_t shift = (flags & VLIST_HALFBRIGHT) ? 1 : 0;
    packet->colour = {uint8_t(instance->red >> shift), uint8_t(instance->green >> shift),
                      uint8_t(instance->blue >> shift), uint8_t((flags & VLIST_TRANSLUCENT) ? 128 : 255)};
    RENDER_insert(table, &packet->head, static_cast<uint32_t>(static_cast<int32_t>(instance->sortkey)));
}
