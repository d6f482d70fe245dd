// pigskin3d's box draw: the outlines' callbacks on layer 3 and their lines
// as shaded line packets, centred on screens larger than the layout.
#include "graphics/box.h"
#include "graphics/display.h"
#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "scene/frame.h"
#include "scene/view.h"

namespace {

constexpr int32_t BOX_DEPTH = 600 << 16; // every end point, 600.0
// The size that box coordinates are laid out for; BOX_drawline centres this area on the actual
// display.
constexpr int32_t BOX_LAYOUTWIDTH = 640;
constexpr int32_t BOX_LAYOUTHEIGHT = 480;

BoxPrimInstance* BOX_instance(const DisplayObject* object)
{
    return static_cast<BoxPrimInstance*>(object->instance);
}

// The ordering table of the viewport being drawn; null outside a frame.
OrderingTable* BOX_table()
{
    // Read when a callback runs, not when it is registered. A null table is passed along the walk
    // and makes BOX_drawline return without a packet.
    return VIEW_current ? VIEW_current->table : nullptr;
}

int32_t BOX_fixed(int64_t value)
{
    // Turns whole pixels into 16.16 fixed point: 80 becomes 5242880. The product is formed in 64
    // bits, but the result only holds whole values from -32768 to 32767.
    return static_cast<int32_t>(value * 65536);
}

PacketColour BOX_packetcolour(BoxColour colour)
{
    return {colour.red, colour.green, colour.blue, 255};
}

// Carries the table and bucket through the outline walk's user pointer to BOX_packetline. It lives
// on the stack of the draw callback and is valid only while that runs.
struct BoxTarget {
    OrderingTable* table;
    uint32_t bucket;
};

void BOX_packetline(void* user, int32_t x1, int32_t y1, int32_t x2, int32_t y2, BoxColour a, BoxColour b)
{
    const auto* target = static_cast<const BoxTarget*>(user);
    BOX_drawline(target->table, x1, y1, x2, y2, a, b, target->bucket);
}

} // namespace

void BOX_draw(DisplayObject* object, OrderingTable* table)
{
    // Nothing is drawn yet: the object itself is handed to the callback, so it must still exist
    // when the layer is drawn. A box of any other kind registers nothing.
    const BoxPrimInstance* box = BOX_instance(object);
    if (box->kind == BOX_PLAIN)
        RENDER_adddrawcallback(table, BOX_drawplain, object, BOX_LAYER);
    else if (box->kind == BOX_MARCHING)
        RENDER_adddrawcallback(table, BOX_drawmarching, object, BOX_LAYER);
}

void BOX_drawline(OrderingTable* table, int32_t x1, int32_t y1, int32_t x2, int32_t y2, BoxColour a, BoxColour b,
                  uint32_t bucket)
{
    if (!table) return;
    // Half the spare space on each side, in the same 16.16 units as the end points. An 800 x 600
    // display gives 80 and 60 pixels; 640 x 480 gives none.
    const int64_t offsetx = BOX_fixed((DISP_width() - BOX_LAYOUTWIDTH) / 2);
    const int64_t offsety = BOX_fixed((DISP_height() - BOX_LAYOUTHEIGHT) / 2);
    auto* line = reinterpret_cast<PacketLine*>(RENDER_allocpacket(table, PACKET_LINE));
    line->points[0] = {static_cast<int32_t>(x1 + offsetx), static_cast<int32_t>(y1 + offsety), BOX_DEPTH};
    line->points[1] = {static_cast<int32_t>(x2 + offsetx), static_cast<int32_t>(y2 + offsety), BOX_DEPTH};
    // One colour for each end point, in the order of the points.
    line->colours[0] = BOX_packetcolour(a);
    line->colours[1] = BOX_packetcolour(b);
    // The packet has to be filled before it is linked by its head; the bucket sets its place in
    // the table.
    RENDER_insert(table, &line->head, bucket);
}

void BOX_drawplain(void* object)
{
    const BoxPrimInstance* box = BOX_instance(static_cast<DisplayObject*>(object));
    // The box's depth serves as the bucket, while the z of the points stays at BOX_DEPTH.
    BoxTarget target{BOX_table(), box->depth};
    BOX_walkoutline(box, BOX_packetline, &target);
}

void BOX_drawmarching(void* object)
{
    BoxPrimInstance* box = BOX_instance(static_cast<DisplayObject*>(object));
    BoxTarget target{BOX_table(), box->depth};
    // The frame's tick count goes into the walk, so the pattern depends on time and not on the
    // number of draws.
    BOX_walkrunning(box, VIEW_frameticks, BOX_packetline, &target);
}
