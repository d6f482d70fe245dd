// pigskin3d's edge-pointer draw: the arrow as one cell of the pointer image,
// a textured quad on the edge of the free box.
#include "graphics/display.h"
#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "graphics/packet.h"
#include "graphics/texpage.h"
#include "scene/edge.h"
#include "scene/proj.h"
#include "scene/uniform.h"
#include "scene/view.h"

void EDGE_draw(DisplayObject* object, OrderingTable* table)
{
    RENDER_adddrawcallback(table, EDGE_drawcallback, object, EDGE_LAYER);
}

void EDGE_drawcallback(void* object)
{
    auto* o = static_cast<DisplayObject*>(object);
    EdgePointer* p = EDGE_instance(o);
    const Viewport* v = VIEW_current;
    if (!v || !v->table || !p->target || !EDGE_image || !EDGE_image->texture) return;
    if (p->figure && UNI_wasdrawn(p->figure)) return;
    const int32_t sign = VIEW_isflipped(v) ? -1 : 1;
    const FixPoint point = {int32_t(int64_t{sign} * p->target->x * 0x4CCCC >> 16),
                            int32_t(int64_t{sign} * p->target->y * 0x4CCCC >> 16), 0, 0};
    FixPoint screen;
    PROJ_projectpoints(&point, &screen, 1);
    int32_t sx = screen.x >> 16, sy = screen.y >> 16;
    if (screen.z < (100 << 16)) {
        sx = v->width / 2;
        sy = v->height + 50;
    }
    const int32_t hw = p->halfwidth + (DISP_width() - 640) / 2, hh = p->halfheight + (DISP_height() - 480) / 2;
    const int32_t cx = v->width / 2, cy = v->height / 2;
    const EdgeBox box = {cx - hw, cy - hh, cx + hw, cy + hh};
    int32_t ax = 0, ay = 0;
    const uint32_t direction = EDGE_place(sx, sy, box, EDGE_image->width / 4, &ax, &ay);
    if (direction == EDGE_INSIDE) return;
    p->x = int16_t(ax);
    p->y = int16_t(ay);
    const Texture* t = EDGE_image->texture;
    const int32_t cw = EDGE_image->width / 2, ch = EDGE_image->height / 3;
    static constexpr uint8_t cells[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    static constexpr int32_t cellpos[5][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}};
    const uint32_t cell = cells[direction];
    const int16_t u0 = int16_t(cellpos[cell][0] * cw + t->x), v0 = int16_t(cellpos[cell][1] * ch + (t->y & 0xFF));
    const int16_t u1 = int16_t(u0 + cw - 1), v1 = int16_t(v0 + ch - 1);
    const bool mirrored = direction >= 5;
    const int16_t us[4] = {mirrored ? u1 : u0, mirrored ? u0 : u1, mirrored ? u0 : u1, mirrored ? u1 : u0};
    const int16_t vs[4] = {v0, v0, v1, v1};
    const int32_t left = ax - cw / 2, top = ay - ch / 2;
    const int32_t xs[4] = {left, left + cw, left + cw, left}, ys[4] = {top, top, top + ch, top + ch};
    auto* quad = reinterpret_cast<PacketTexGouraudQuad*>(RENDER_allocpacket(v->table, PACKET_TEXGOURAUDQUAD));
    if (!quad) return;
    quad->head.flags0 = PACKET_PRODUCED;
    quad->page = t->page;
    for (int n = 0; n < 4; ++n) {
        quad->points[n] = {xs[n] * 65536, ys[n] * 65536, us[n], vs[n], 256 << 16};
        quad->colours[n] = {p->red, p->green, p->blue, 170};
    }
    if (RENDER_depthkey) {
        quad->head.key = 0;
        RENDER_insert(v->table, &quad->head, EDGE_image->bucket);
    } else {
        RENDER_insert(v->table, &quad->head, 1);
    }
}
