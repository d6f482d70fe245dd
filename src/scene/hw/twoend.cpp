// pigskin3d's two-endpoint objects (display type 10): the endpoints at 4.8
// world units a field unit, and the draw as grey translucent line packets
// sorted by depth.
#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "scene/view.h"
#include "scene/vlist.h"

namespace {

constexpr double TWOEND_FIELDSTEP = 1.52587890625e-05; // 1 / 65536
constexpr double TWOEND_WORLD = 4.8;
constexpr uint32_t TWOEND_BUCKET = 1;
constexpr uint8_t TWOEND_GREY = 150;
constexpr uint8_t TWOEND_ALPHA = 200;

TwoEndpointInstance* TWOEND_instance(const DisplayObject* object)
{
    return static_cast<TwoEndpointInstance*>(object->instance);
}

int32_t TWOEND_toworld(int64_t field)
{
    return static_cast<int32_t>(double(field) * TWOEND_FIELDSTEP * TWOEND_WORLD);
}

// The end's x and y in whole world units.
void TWOEND_end(const DisplayObject* end, bool flipped, int32_t out[2])
{
    const int64_t sign = flipped ? -1 : 1;
    out[0] = TWOEND_toworld(sign * end->x);
    out[1] = TWOEND_toworld(sign * end->y);
}

// The sideways offset from the first endpoint's heading: -38 or +38 world
// units kept to their upper 16 bits, which leaves -1 or 0.
int32_t TWOEND_sideways(const DisplayObject* first)
{
    const uint32_t octant = (TWOEND_headinghook(first) >> 8) & 0xF;
    const int32_t offset = octant == 4 ? -38 : octant == 12 ? 38 : 0;
    return offset >> 16;
}

} // namespace

void TWOEND_worldpoint(const DisplayObject* end, int32_t out[2])
{
    TWOEND_end(end, false, out);
}

void TWOEND_draw(DisplayObject* object, OrderingTable* table)
{
    RENDER_adddrawcallback(table, TWOEND_drawcallback, object, TWOEND_LAYER);
}

void TWOEND_drawcallback(void* object)
{
    TwoEndpointInstance* instance = TWOEND_instance(static_cast<DisplayObject*>(object));
    if (!instance->drawn || !VIEW_current) return;
    const bool flipped = VIEW_isflipped(VIEW_current) != 0;
    int32_t a[2], b[2];
    TWOEND_end(instance->first, flipped, a);
    TWOEND_end(instance->second, flipped, b);
    const int32_t sideways = TWOEND_sideways(instance->first);
    a[0] += flipped ? sideways : -sideways;
    b[0] += flipped ? sideways : -sideways;
    ShortPoint* target = instance->target;
    ShortPoint* drawn = instance->drawn;
    TWOEND_targets(a, b, target);
    TWOEND_jitterline(target, drawn);
    ProjectedVertex projected[TWOEND_POINTS] = {};
    PROJ_transformproject16(drawn, projected, int32_t(TWOEND_POINTS));
    OrderingTable* table = VIEW_current->table;
    for (uint32_t i = 0; i + 1 < TWOEND_POINTS; ++i) {
        ClippedVertex ends[2] = {};
        if (PROJ_clipline(&projected[i], ends) != 2) continue;
        auto* packet = reinterpret_cast<PacketLine*>(RENDER_allocpacket(table, PACKET_LINE));
        // A cut end takes the depth where it was cut, not the unprojected vertex's.
        packet->points[0] = {ends[0].x << 16, ends[0].y << 16, ends[0].depth};
        packet->points[1] = {ends[1].x << 16, ends[1].y << 16, ends[1].depth};
        packet->colours[0] = packet->colours[1] = {TWOEND_GREY, TWOEND_GREY, TWOEND_GREY, TWOEND_ALPHA};
        RENDER_insert(table, &packet->head, TWOEND_BUCKET);
    }
}
