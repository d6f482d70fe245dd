// Edge pointers: the pointer image and the placement of an arrow on the
// edge of the free box (pigskin3d's draw: scene/hw/edgedraw.cpp).
#include "scene/edge.h"

#include "graphics/display.h"
#include "graphics/framepool.h"
#include "graphics/image.h"
#include "graphics/objtypes.h"
#include "graphics/ordertable.h"
#include "graphics/packet.h"
#include "graphics/palette.h"
#include "graphics/texpage.h"
#include "platform/build.h"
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

EdgePointer* EDGE_instance(DisplayObject* object)
{
    return static_cast<EdgePointer*>(object->instance);
}

namespace {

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
    // The output is left as it was for a target so counted.
    if (BUILD_variant.pointerscreen && x >= 0 && x <= 640 && y >= 0 && y <= 480) return EDGE_INSIDE;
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
