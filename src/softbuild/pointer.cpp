// pigskinsw's edge pointers: the raw image set, the pointers' own textures
// and their arrows drawn at once with the triangle set-up.
#include "softbuild/pointer.h"

#include "graphics/image.h"
#include "graphics/objtypes.h"
#include "graphics/ordertable.h"
#include "graphics/texpage.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "raster/setup.h"
#include "softbuild/texstore.h"

#include <cstring>

// Owned by EDGE_loadimage and EDGE_freeimage; the pointers read it at create, upload and draw and
// must cope with null.
SoftPointerSet* SW_pointerset = nullptr;
const uint32_t SW_pointerbytes = sizeof(SoftEdgePointer);

namespace {

// The image of each direction 0-7; 5, 6 and 7 are 3, 2 and 1 mirrored.
constexpr uint8_t IMAGES[8] = {0, 1, 2, 3, 4, 3, 2, 1};
constexpr uint8_t FLAGS = RAST_KEYED | RAST_CLIPX;

// Header fields are little-endian 16-bit words: width at byte 4, height at 6, bits per texel at 8.
uint16_t imagewidth(const uint8_t* image)
{
    return BYTES_le16(image + 4);
}

uint16_t imageheight(const uint8_t* image)
{
    return BYTES_le16(image + 6);
}

// Puts image k of the set into the pointer's texture through its palette.
void upload(SoftEdgePointer* p, uint32_t k)
{
    const SoftPointerSet* set = SW_pointerset;
    // On refusal p->image keeps its old value, which is how FX_drawpointer learns that the upload
    // did not happen.
    if (!set || !p->texture || k >= SW_POINTERIMAGES || !set->images[k]) return;
    const uint8_t* image = set->images[k];
    PixelFormat format = page_format8;
    // Without a palette handle the texels go up in the page's own 8-bit format; with one they are
    // converted through the colour's palette.
    if (p->palette != -1) {
        format = {};
        format.bits = 8;
        format.kind = PF_PALETTISED;
        format.palette = p->palette;
    }
    TEX_upload(p->texture, image + SW_POINTERHEADER, set->width, &format);
    p->image = uint8_t(k);
}

} // namespace

SoftEdgePointer* SW_pointer(DisplayObject* object)
{
    return static_cast<SoftEdgePointer*>(object->instance);
}

uint8_t* FX_loadimage(ArchiveHandle archive, int32_t entry)
{
    const uint8_t* data = ARC_getentry(archive, entry);
    if (!data) {
        APP_report("FX_loadimage - NO ENTRY %d\n", entry);
        return nullptr;
    }
    const uint32_t size = ARC_entrysize(archive, entry);
    uint8_t* copy = nullptr;
    // The size is tested before any header field is read, so a short entry is not read past its
    // end.
    const bool header = size >= SW_POINTERHEADER;
    const uint64_t texels = header ? uint64_t{imagewidth(data)} * imageheight(data) : 0;
    // The product is formed in 64 bits and cannot wrap. A 32 x 16 image needs at least 10 + 512 =
    // 522 bytes; a longer entry is accepted and copied whole.
    if (!header || BYTES_le16(data + 8) != 8 || texels == 0 || SW_POINTERHEADER + texels > size) {
        APP_report("FX_loadimage - BAD IMAGE %d\n", entry);
        ARC_refusednote(archive, entry, "the edge pointers are not drawn");
    } else {
        copy = static_cast<uint8_t*>(MEM_alloc(0, size));
        if (copy) std::memcpy(copy, data, size);
    }
    // The entry is released on both paths, and the caller owns the separate copy, to be freed with
    // MEM_free.
    ARC_release(archive, entry);
    return copy;
}

void EDGE_loadimage(ArchiveHandle archive, int32_t entry)
{
    // The old set goes first, so if memory runs out below, the pointer set is null and no arrows
    // are drawn.
    EDGE_freeimage();
    auto* set = static_cast<SoftPointerSet*>(MEM_alloc(0, sizeof(SoftPointerSet)));
    if (!set) return;
    *set = {};
    for (uint32_t k = 0; k < SW_POINTERIMAGES; ++k) {
        set->images[k] = FX_loadimage(archive, entry + int32_t(k));
        if (set->images[k]) {
            // Each image that loads overwrites the size, so the last one present decides it: with
            // widths 32, 32, 32, 32 and 24, the first four are dropped below.
            set->width = imagewidth(set->images[k]);
            set->height = imageheight(set->images[k]);
        }
    }
    // The pointers' textures are the last image's size, and every image is
    // uploaded at its width: one of another size is not kept.
    for (uint8_t*& image : set->images) {
        if (!image || (imagewidth(image) == set->width && imageheight(image) == set->height)) continue;
        APP_report("FX_loadimage - IMAGE SIZE %dx%d\n", imagewidth(image), imageheight(image));
        MEM_free(0, image);
        image = nullptr;
    }
    SW_pointerset = set;
}

// Textures belong to the pointers and are freed by EDGE_destroy, not here.
void EDGE_freeimage()
{
    if (!SW_pointerset) return;
    for (uint8_t* image : SW_pointerset->images)
        if (image) MEM_free(0, image);
    MEM_free(0, SW_pointerset);
    SW_pointerset = nullptr;
}

void EDGE_create(DisplayObject* object, const void*)
{
    SoftEdgePointer* p = SW_pointer(object);
    std::memset(static_cast<void*>(p), 0, sizeof(SoftEdgePointer));
    object->x = object->y = object->z = 0;
    // Zero is a real image number, so the cleared record needs this mark to force the first
    // upload.
    p->image = EDGE_NOIMAGE;
    p->palette = -1;
    const SoftPointerSet* set = SW_pointerset;
    // The texture is sized from the set loaded at this moment, so the set has to be loaded before
    // pointers are created.
    if (set && set->width && set->height) p->texture = TEX_create(set->width, set->height, 0, &page_format8);
}

void EDGE_destroy(DisplayObject* object)
{
    SoftEdgePointer* p = SW_pointer(object);
    if (p->texture) TEX_free(p->texture);
    p->texture = nullptr;
}

void EDGE_setcolour(DisplayObject* pointer, int32_t image, const EdgeColour& colour)
{
    SoftEdgePointer* p = SW_pointer(pointer);
    // The image in the texture took the old colour: the next draw uploads.
    if (p->palette != colour.palette) p->image = EDGE_NOIMAGE;
    p->palette = colour.palette;
    // An image outside 0 to 4, such as -1, changes the colour alone and leaves the upload to the
    // next draw.
    if (image >= 0 && image < int32_t(SW_POINTERIMAGES)) upload(p, uint32_t(image));
}

void EDGE_draw(DisplayObject* object, OrderingTable* table)
{
    RENDER_adddrawcallback(table, FX_drawpointer, object, SW_POINTERBUCKET);
}

void FX_drawpointer(void* object)
{
    auto* o = static_cast<DisplayObject*>(object);
    SoftEdgePointer* p = SW_pointer(o);
    const SoftPointerSet* set = SW_pointerset;
    if (!set || !p->texture) return;
    const uint32_t direction = EDGE_locate(o, set->width / 4);
    if (direction == EDGE_INSIDE) return;
    // Mirrored directions share an image: turning from direction 2 to 6 keeps image 2 in the
    // texture and uploads nothing.
    if (p->image != IMAGES[direction]) upload(p, IMAGES[direction]);
    // Still different means that the image is missing from the set; drawing would show the arrow
    // of another direction.
    if (p->image != IMAGES[direction]) return;
    const Texture* t = p->texture;
    const EdgeCorners c = EDGE_corners(direction, p->edge.x, p->edge.y, set->width, set->height, t->x, t->y);
    SoftSetupVertex v[4];
    for (int n = 0; n < 4; n++)
        v[n] = {int16_t(c.x[n]), int16_t(c.y[n]), uint8_t(c.u[n]), uint8_t(c.v[n]), 0};
    // The triangle set-up takes its mode and flags from these variables, so they are set before
    // the two calls. The corners form a quad split along the line from corner 0 to corner 2.
    RAST_mode = RAST_MODECOPY;
    RAST_flags = FLAGS;
    RAST_triangle(&v[0], &v[1], &v[2], t->page);
    RAST_triangle(&v[0], &v[2], &v[3], t->page);
}
