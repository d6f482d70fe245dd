// pigskinsw's vertex-list quads: the four corners, projected or given on the
// screen, filled as two flat 8-bit triangles in the quad's palette colour.
#include "softbuild/vquad.h"

#include "graphics/objtypes.h"
#include "scene/proj.h"
#include "scene/vlist.h"
#include "softbuild/fill.h"

namespace {

constexpr int32_t VQUAD_NEAREST = 0x800000; // 128.0

} // namespace

void VQUAD_draw(DisplayObject* object, OrderingTable* table)
{
    RENDER_adddrawcallback(table, VQUAD_drawcallback, object, VQUAD_BUCKET);
}

void VQUAD_drawcallback(void* object)
{
    const auto* quad = static_cast<const VertexListInstance*>(static_cast<DisplayObject*>(object)->instance);
    const auto flags = static_cast<uint8_t>(quad->flags);
    FixPoint screen[4];
    if (flags & VLIST_SCREEN) {
        for (int i = 0; i < 4; ++i)
            screen[i] = quad->points[i];
    } else {
        PROJ_projectpoints(quad->points, screen, 4);
        for (const FixPoint& p : screen)
            if (p.z <= VQUAD_NEAREST) return;
    }
    SoftVertex corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = {static_cast<int16_t>(screen[i].x >> 16), static_cast<int16_t>(screen[i].y >> 16), 0, 0};
    const int shift = (flags & VLIST_HALFBRIGHT) ? 1 : 0;
    const uint8_t index =
        SW_colourindexof(static_cast<uint8_t>(quad->red >> shift), static_cast<uint8_t>(quad->green >> shift),
                         static_cast<uint8_t>(quad->blue >> shift));
    // The corners run as a strip: 0, 1, 3, 2 around the quad.
    SW_flattri8(&corners[0], &corners[1], &corners[2], index);
    SW_flattri8(&corners[1], &corners[3], &corners[2], index);
}
