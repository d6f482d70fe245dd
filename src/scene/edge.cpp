// Edge pointers: the pointer image, the placement of an arrow on the edge
// of the free box and its draw as one cell of the image.
#include "scene/edge.h"

#include "graphics/display.h"
#include "graphics/framepool.h"
#include "graphics/image.h"
#include "graphics/objtypes.h"
#include "graphics/ordertable.h"
#include "graphics/packet.h"
#include "graphics/palette.h"
#include "graphics/texpage.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "scene/proj.h"
#include "scene/uniform.h"
#include "scene/view.h"

#include <algorithm>
#include <cstring>

const uint32_t EDGE_instancebytes = sizeof(EdgePointer);

EdgeImage* EDGE_image = nullptr;

namespace {

EdgePointer* EDGE_instance(DisplayObject* object)
{
    return static_cast<EdgePointer*>(object->instance);
}

Texture* EDGE_loadtexture(ArchiveHandle archive, int32_t entry, uint16_t* width, uint16_t* height)
{
    const uint8_t* data = ARC_getentry(archive, entry);
    if (!data) return nullptr;
    const uint32_t size = ARC_entrysize(archive, entry);
    const uint32_t w = size >= 10 ? BYTES_le16(data + 4) : 0;
    const uint32_t h = size >= 10 ? BYTES_le16(data + 6) : 0;
    const uint32_t depth = size >= 10 ? data[8] : 0;
    const uint64_t pixels = uint64_t{w} * h * (depth / 8);
    Texture* texture = nullptr;
    if ((depth != 8 && depth != 16) || w == 0 || h == 0 || 10 + pixels + (depth == 8 ? 512 : 0) > size) {
        APP_report("EDGE_loadimage - BAD IMAGE\n");
    } else if (depth == 8) {
        uint16_t colours[256];
        for (uint32_t c = 0; c < 256; ++c)
            colours[c] = BYTES_le16(data + 10 + pixels + 2 * c);
        PaletteDesc desc = {0x7C00, 0x03E0, 0x001F, 0x8000, 256, 16, colours};
        const PaletteHandle palette = PAL_create(&desc);
        const PixelFormat format = {8, PF_PALETTISED | PF_ALPHA, 0, 0, 0, 0, 0, 0, 0, palette};
        texture = TEX_create(w, h, 0, &format);
        if (texture) TEX_upload(texture, data + 10, int32_t(w), &format);
        if (palette != -1) PAL_release(palette);
    } else {
        const PixelFormat format = {16, PF_MASKED, 0, 0, 0, 0x7C00, 0x03E0, 0x001F, 0x8000, -1};
        texture = TEX_create(w, h, 0, &format);
        if (texture) TEX_upload(texture, data + 10, int32_t(w * 2), &format);
    }
    *width = uint16_t(w);
    *height = uint16_t(h);
    ARC_release(archive, entry);
    return texture;
}

} // namespace

void EDGE_loadimage(ArchiveHandle archive, int32_t entry)
{
    EDGE_freeimage();
    EDGE_image = static_cast<EdgeImage*>(MEM_alloc(0, sizeof(EdgeImage)));
    if (!EDGE_image) return;
    *EDGE_image = {};
    EDGE_image->bucket = 40;
    EDGE_image->texture = EDGE_loadtexture(archive, entry, &EDGE_image->width, &EDGE_image->height);
}

void EDGE_freeimage()
{
    if (!EDGE_image) return;
    if (EDGE_image->texture) TEX_free(EDGE_image->texture);
    MEM_free(0, EDGE_image);
    EDGE_image = nullptr;
}

void EDGE_create(DisplayObject* object, const void*)
{
    EdgePointer* p = EDGE_instance(object);
    std::memset(static_cast<void*>(p), 0, sizeof(EdgePointer));
    p->red = p->green = p->blue = 255;
    object->x = object->y = object->z = 0;
}

void EDGE_draw(DisplayObject* object, OrderingTable* table)
{
    RENDER_adddrawcallback(table, EDGE_drawcallback, object, EDGE_LAYER);
}

void SCENE_setpointertarget(DisplayObject* pointer, DisplayObject* target)
{
    EDGE_instance(pointer)->target = target;
}

void EDGE_setfigure(DisplayObject* pointer, DisplayObject* figure)
{
    EDGE_instance(pointer)->figure = figure;
}

void EDGE_setbox(DisplayObject* pointer, int16_t a, int16_t b)
{
    EDGE_instance(pointer)->halfwidth = int16_t(2 * a);
    EDGE_instance(pointer)->halfheight = int16_t(2 * b);
}

void EDGE_setcolour(DisplayObject* pointer, uint8_t red, uint8_t green, uint8_t blue)
{
    EdgePointer* p = EDGE_instance(pointer);
    p->red = red;
    p->green = green;
    p->blue = blue;
}

uint32_t EDGE_place(int32_t x, int32_t y, const EdgeBox& box, int32_t quarter, int32_t* ax, int32_t* ay)
{
    const int32_t L = box.left, R = box.right, T = box.top, B = box.bottom;
    auto in = [quarter](int32_t distance, int32_t divisor) { return std::min(quarter, distance / divisor); };
    uint32_t direction;
    if (x < L || x > R) {
        const bool left = x < L;
        *ax = left ? L + in(L - x, 8) : R - in(x - R, 8);
        if (y < T) {
            *ay = T + in(T - y, 16);
            direction = left ? 7 : 1;
        } else if (y > B) {
            *ay = B - in(y - B, 16);
            direction = left ? 5 : 3;
        } else {
            *ay = y;
            direction = left ? 6 : 2;
        }
    } else {
        *ax = x;
        if (y < T) {
            *ay = T + in(T - y, 4);
            direction = 0;
        } else if (y > B) {
            *ay = B - in(y - B, 16);
            direction = 4;
        } else {
            *ay = y;
            direction = EDGE_INSIDE;
        }
    }
    return direction;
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
