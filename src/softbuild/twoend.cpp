// pigskinsw's two-endpoint objects (display type 10): the points at 4.0
// world units a field unit, and the line drawn straight into the target
// with the 8-bit line filler in one palette index, with no depth test.
#include "graphics/objtypes.h"
#include "graphics/ordertable.h"
#include "platform/build.h"
#include "scene/proj.h"
#include "scene/view.h"
#include "scene/vlist.h"
#include "softbuild/fill.h"

namespace {

constexpr uint32_t TWOEND_SWBUCKET = 20;
constexpr uint8_t TWOEND_INDEX = 9;
constexpr int32_t TWOEND_SIDE = 16; // world units beside the endpoints

TwoEndpointInstance* TWOEND_instance(const DisplayObject* object)
{
    return static_cast<TwoEndpointInstance*>(object->instance);
}

// A 16.16 field coordinate in whole world units, truncated toward zero.
int32_t TWOEND_toworld(int64_t field)
{
    return static_cast<int32_t>(field * BUILD_variant.worldunits / (int64_t{1} << 32));
}

// The side offset from the first endpoint's heading (4096 a turn): 16 units
// one way or the other when it faces along the line's sides, else none.
int32_t TWOEND_side(const DisplayObject* first)
{
    const uint32_t sector = (TWOEND_headinghook(first) >> 8) & 0xF;
    return sector == 4 ? -TWOEND_SIDE : sector == 12 ? TWOEND_SIDE : 0;
}

// An endpoint in world units as the view shows the field, moved d along x.
void TWOEND_end(const DisplayObject* end, bool flipped, int32_t d, int32_t out[2])
{
    if (flipped) {
        out[0] = TWOEND_toworld(-int64_t{end->x}) + d;
        out[1] = TWOEND_toworld(-int64_t{end->y});
    } else {
        out[0] = TWOEND_toworld(end->x) - d;
        out[1] = TWOEND_toworld(end->y);
    }
}

} // namespace

void TWOEND_worldpoint(const DisplayObject* end, int32_t out[2])
{
    TWOEND_end(end, false, 0, out);
}

void TWOEND_draw(DisplayObject* object, OrderingTable* table)
{
    RENDER_adddrawcallback(table, TWOEND_drawcallback, object, TWOEND_SWBUCKET);
}

void TWOEND_drawcallback(void* object)
{
    TwoEndpointInstance* instance = TWOEND_instance(static_cast<DisplayObject*>(object));
    if (!instance->drawn || !VIEW_current) return;
    const bool flipped = VIEW_isflipped(VIEW_current) != 0;
    const int32_t d = TWOEND_side(instance->first);
    int32_t a[2], b[2];
    TWOEND_end(instance->first, flipped, d, a);
    TWOEND_end(instance->second, flipped, d, b);
    TWOEND_targets(a, b, instance->target);
    TWOEND_jitterline(instance->target, instance->drawn);
    ProjectedVertex projected[TWOEND_POINTS] = {};
    PROJ_projectshortpoints(instance->drawn, projected, int32_t(TWOEND_POINTS));
    for (uint32_t i = 0; i + 1 < TWOEND_POINTS; ++i) {
        ClippedVertex ends[2] = {};
        if (PROJ_clipline(&projected[i], ends) != 2) continue;
        const SoftVertex from{static_cast<int16_t>(ends[0].x), static_cast<int16_t>(ends[0].y), 0, 0};
        const SoftVertex to{static_cast<int16_t>(ends[1].x), static_cast<int16_t>(ends[1].y), 0, 0};
        SW_line8(&from, &to, TWOEND_INDEX);
    }
}
