// Two-endpoint objects (display type 10): a line on the ground between two
// display objects, 15 segments whose inner points shimmer a few world units
// about the straight line from frame to frame.  What both programs share:
// the instance size, the create (at the program's world scale), the
// destroy, the update, the heading hook and the points' steps; each program
// draws the line its own way.
#include "graphics/objtypes.h"
#include "platform/heap.h"
#include "platform/rand.h"
#include "platform/report.h"
#include "scene/vlist.h"

const uint32_t TWOEND_instancebytes = sizeof(TwoEndpointInstance);

namespace {

uint16_t TWOEND_noheading(const DisplayObject*)
{
    return 0;
}

TwoEndpointInstance* TWOEND_instance(const DisplayObject* object)
{
    return static_cast<TwoEndpointInstance*>(object->instance);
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
    // A first set of drawn points, which the first draw replaces.
    int32_t a[2], b[2];
    TWOEND_worldpoint(record->first, a);
    TWOEND_worldpoint(record->second, b);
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

void TWOEND_targets(const int32_t a[2], const int32_t b[2], ShortPoint* target)
{
    const int32_t dx = b[0] - a[0], dy = b[1] - a[1];
    for (int32_t i = 0; i < int32_t(TWOEND_POINTS); ++i) {
        target[i].x = static_cast<int16_t>(a[0] + i * dx / 15);
        target[i].y = static_cast<int16_t>(a[1] + i * dy / 15);
        target[i].z = 0;
    }
}

int16_t TWOEND_jitter(int32_t target, int32_t drawn, int32_t previoustarget, int32_t previousdrawn)
{
    const int32_t m = ((target - drawn) + (previoustarget - previousdrawn)) / 2;
    if (m < 0) return static_cast<int16_t>(target + int32_t(RAND_range(4)));
    if (m > 0) return static_cast<int16_t>(target - int32_t(RAND_range(4)));
    return static_cast<int16_t>(target);
}

void TWOEND_jitterline(const ShortPoint* target, ShortPoint* drawn)
{
    drawn[0] = target[0];
    for (uint32_t i = 1; i < TWOEND_POINTS; ++i) {
        drawn[i].x = TWOEND_jitter(target[i].x, drawn[i].x, target[i - 1].x, drawn[i - 1].x);
        drawn[i].y = TWOEND_jitter(target[i].y, drawn[i].y, target[i - 1].y, drawn[i - 1].y);
        drawn[i].z = 0;
    }
}
