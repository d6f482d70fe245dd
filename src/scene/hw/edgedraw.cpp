// pigskin3d's edge pointers: one image of five arrow cells as a texture with
// its palette, the pointers' colour bytes, and the arrow as one cell of the
// image, a textured quad on the edge of the free box.
#include "scene/hw/edgeimage.h"

#include "graphics/display.h"
#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "graphics/image.h"
#include "graphics/objtypes.h"
#include "graphics/packet.h"
#include "graphics/palette.h"
#include "graphics/texpage.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "scene/edge.h"
#include "scene/view.h"

#include <cstring>

const uint32_t EDGE_instancebytes = sizeof(EdgePointer);

EdgeImage* EDGE_image = nullptr;

namespace {

// Reads a ten-byte header (width at byte 4, height at 6, bits per pixel at 8), then the pixels,
// then 256 two-byte colours if the depth is 8. A missing entry returns before width and height are
// written, so the caller must have cleared them.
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
    // A header cut short reads as depth 0 and is refused here. The sum is taken in 64 bits, so
    // large sizes cannot wrap: a 64 by 96 image of depth 8 needs 10 + 6144 + 512 = 6666 bytes.
    if ((depth != 8 && depth != 16) || w == 0 || h == 0 || 10 + pixels + (depth == 8 ? 512 : 0) > size) {
        APP_report("EDGE_loadimage - BAD IMAGE\n");
        ARC_refusednote(archive, entry, "the edge pointers are not drawn");
    } else if (depth == 8) {
        uint16_t colours[256];
        for (uint32_t c = 0; c < 256; ++c)
            colours[c] = BYTES_le16(data + 10 + pixels + 2 * c);
        PaletteDesc desc = {0x7C00, 0x03E0, 0x001F, 0x8000, 256, 16, colours};
        const PaletteHandle palette = PAL_create(&desc);
        const PixelFormat format = {8, PF_PALETTISED | PF_ALPHA, 0, 0, 0, 0, 0, 0, 0, palette};
        texture = TEX_create(w, h, 0, &format);
        if (texture) TEX_upload(texture, data + 10, int32_t(w), &format);
        // The handle taken here is given back whether or not the texture was made; -1 means there
        // is no palette to give back.
        if (palette != -1) PAL_release(palette);
    } else {
        const PixelFormat format = {16, PF_MASKED, 0, 0, 0, 0x7C00, 0x03E0, 0x001F, 0x8000, -1};
        texture = TEX_create(w, h, 0, &format);
        if (texture) TEX_upload(texture, data + 10, int32_t(w * 2), &format);
    }
    *width = uint16_t(w);
    *height = uint16_t(h);
    // A refused image comes through here too, so the entry that was fetched is released on both
    // outcomes.
    ARC_release(archive, entry);
    return texture;
}

} // namespace

void EDGE_loadimage(ArchiveHandle archive, int32_t entry)
{
    // An earlier image goes first, since the pointer to it is about to be overwritten. If the
    // texture then fails, the record stays with a null texture, which the draw callback tests for.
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

void EDGE_setcolour(DisplayObject* pointer, int32_t, const EdgeColour& colour)
{
    EdgePointer* p = EDGE_instance(pointer);
    p->red = colour.red;
    p->green = colour.green;
    p->blue = colour.blue;
}

void EDGE_draw(DisplayObject* object, OrderingTable* table)
{
    // The arrow is placed in the callback, not here, so the object must still exist when the table
    // is drawn.
    RENDER_adddrawcallback(table, EDGE_drawcallback, object, EDGE_LAYER);
}

void EDGE_drawcallback(void* object)
{
    auto* o = static_cast<DisplayObject*>(object);
    EdgePointer* p = EDGE_instance(o);
    const Viewport* v = VIEW_current;
    if (!v || !v->table || !EDGE_image || !EDGE_image->texture) return;
    // A cell is half the image wide, so a quarter of the image is half a cell.
    const uint32_t direction = EDGE_locate(o, EDGE_image->width / 4);
    if (direction == EDGE_INSIDE) return;
    const Texture* t = EDGE_image->texture;
    const int32_t cw = EDGE_image->width / 2, ch = EDGE_image->height / 3;
    // Eight directions share five cells: 5, 6 and 7 use the cells of 3, 2 and 1 again, and
    // EDGE_corners is given the direction to tell them apart. The cells lie two across and three
    // down, with the sixth place unused.
    static constexpr uint8_t cells[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    static constexpr int32_t cellpos[5][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}};
    const uint32_t cell = cells[direction];
    // With a 64 by 96 image a cell is 32 by 32; direction 5 picks cell 3 at place (1, 1), so its
    // corner is 32 right of and 32 below the texture's own. The mask keeps the row within 256.
    const EdgeCorners c = EDGE_corners(direction, p->x, p->y, cw, ch, cellpos[cell][0] * cw + t->x,
                                       cellpos[cell][1] * ch + (t->y & 0xFF));
    auto* quad = reinterpret_cast<PacketTexGouraudQuad*>(RENDER_allocpacket(v->table, PACKET_TEXGOURAUDQUAD));
    if (!quad) return;
    quad->head.flags0 = PACKET_PRODUCED;
    quad->page = t->page;
    for (int n = 0; n < 4; ++n) {
        quad->points[n] = {c.x[n] * 65536, c.y[n] * 65536, int16_t(c.u[n]), int16_t(c.v[n]), 256 << 16};
        quad->colours[n] = {p->red, p->green, p->blue, 170};
    }
    // The image's bucket counts only while RENDER_depthkey is set; otherwise the quad goes into
    // bucket 1.
    if (RENDER_depthkey) {
        quad->head.key = 0;
        RENDER_insert(v->table, &quad->head, EDGE_image->bucket);
    } else {
        RENDER_insert(v->table, &quad->head, 1);
    }
}
