// Two-endpoint objects (display type 10): a grey line on the ground between
// two display objects, 15 segments whose inner points shimmer a few world
// units about the straight line from frame to frame.
#include "graphics/framepool.h"
#include "graphics/objtypes.h"
#include "graphics/ordertable.h"
#include "platform/heap.h"
#include "platform/rand.h"
#include "platform/report.h"
#include "scene/view.h"
#include "scene/vlist.h"

const uint32_t TWOEND_instancebytes = sizeof(TwoEndpointInstance);

namespace {

constexpr double TWOEND_FIELDSTEP = 1.52587890625e-05; // 1 / 65536
constexpr double TWOEND_WORLD = 4.8;
constexpr uint32_t TWOEND_BUCKET = 1;
constexpr uint8_t TWOEND_GREY = 150;
constexpr uint8_t TWOEND_ALPHA = 200;

uint16_t TWOEND_noheading(const DisplayObject*)
{
    return 0;
}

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

void TWOEND_targets(const int32_t a[2], const int32_t b[2], ShortPoint* target)
{
    const int32_t dx = b[0] - a[0], dy = b[1] - a[1];
    for (int32_t i = 0; i < int32_t(TWOEND_POINTS); ++i) {
        target[i].x = static_cast<int16_t>(a[0] + i * dx / 15);
        target[i].y = static_cast<int16_t>(a[1] + i * dy / 15);
        target[i].z = 0;
    }
}

// One coordinate of drawn point i: a step of 0..3 units against the way the
// point and its neighbour lag behind their targets.
int16_t TWOEND_jitter(int32_t target, int32_t drawn, int32_t previoustarget, int32_t previousdrawn)
{
    const int32_t m = ((target - drawn) + (previoustarget - previousdrawn)) / 2;
    if (m < 0) return static_cast<int16_t>(target + int32_t(RAND_range(4)));
    if (m > 0) return static_cast<int16_t>(target - int32_t(RAND_range(4)));
    return static_cast<int16_t>(target);
}

} // namespace

uint16_t (*TWOEND_headinghook)(const DisplayObject* endpoint) = TWOEND_noheading;

void TWOEND_create(DisplayObject* object, const void* parameters)
{
    VLIST_resetobject(object);
    TwoEndpointInstance* instance = TWOEND_instance(object);
    *instance = {};
    const auto* record = static_cast<const TwoEndpointRecord*>(parameters);
    if (!record || !record->first || !record->second) {
        APP_report("TWOEND_create - NO ENDPOINTS\n");
        return;
    }
    instance->first = record->first;
    instance->second = record->second;
    auto* block = static_cast<uint8_t*>(MEM_alloc(0, TWOEND_BLOCKBYTES));
    if (!block) {
        APP_report("TWOEND_create - OUT OF MEMORY\n");
        return;
    }
    instance->drawn = reinterpret_cast<ShortPoint*>(block);
    instance->target = reinterpret_cast<ShortPoint*>(block + TWOEND_BLOCKBYTES / 2);
    int32_t a[2], b[2];
    TWOEND_end(record->first, false, a);
    TWOEND_end(record->second, false, b);
    TWOEND_targets(a, b, instance->drawn);
    TWOEND_targets(a, b, instance->target);
}

void TWOEND_destroy(DisplayObject* object)
{
    TwoEndpointInstance* instance = TWOEND_instance(object);
    MEM_free(0, instance->drawn);
    *instance = {};
}

int32_t TWOEND_update(DisplayObject*)
{
    return 0;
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
    drawn[0] = target[0];
    for (uint32_t i = 1; i < TWOEND_POINTS; ++i) {
        drawn[i].x = TWOEND_jitter(target[i].x, drawn[i].x, target[i - 1].x, drawn[i - 1].x);
        drawn[i].y = TWOEND_jitter(target[i].y, drawn[i].y, target[i - 1].y, drawn[i - 1].y);
        drawn[i].z = 0;
    }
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
