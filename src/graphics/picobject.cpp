// Picture objects: creating a picture (copy, text, animation or image),
// destroying it, and releasing what it owns.
#include "graphics/font.h"
#include "graphics/objtypes.h"
#include "graphics/picint.h"
#include "graphics/texpage.h"
#include "platform/build.h"
#include "platform/bytes.h"
#include "platform/heap.h"

#include <cstring>

// An in-memory record only: it holds pointers, so it takes the host's size.
const uint32_t PIC_instancebytes = sizeof(PictureInstance);

namespace {

// Null for a slot outside 0 to FONT_SLOTS - 1 or one not in use. The range is tested first, so the
// flags are read only from a slot inside the table.
const FontSlot* PIC_font(int32_t slot)
{
    if (slot < 0 || slot >= FONT_SLOTS || !(FONT_slots[slot].flags & FONT_INUSE)) return nullptr;
    return &FONT_slots[slot];
}

// The text as the font renders it: an empty text stands for one space.
const char* PIC_rendered(const char* text)
{
    return text && *text ? text : " ";
}

// The copy shares the source's texture-page areas through records of its own,
// so that either picture can go first without the other losing its records.
void PIC_copy(PictureInstance* instance, const PictureCreate* create)
{
    DisplayObject* source = create->source;
    if (!source || source->type != PIC_TYPE || !source->instance) return; // an empty copy
    PictureInstance* original = PIC_instance(source);
    *instance = *original;
    // Holds just the latest copy: a second copy of the same source overwrites it.
    original->copylink = reinterpret_cast<intptr_t>(instance);
    instance->copylink = -1;
    // These flags include PIC_COPY, which makes PIC_release leave the palette and colour table
    // taken over from the source alone. Options, depth and scale stay the source's, whatever the
    // create record says.
    instance->flags = create->flags;
    instance->x = create->x;
    instance->y = create->y;
    // The holder is read once, here, so a table stored in it later does not reach this copy.
    if ((create->flags & PIC_SHAREDCOLOURS) && create->colourholder) instance->colours = *create->colourholder;
    // The text stays the source's: the copy neither renders it again nor frees it.
    instance->text = nullptr;
    instance->textimage = nullptr;

    instance->pieces = nullptr;
    // The tail is the link to fill next, which keeps the pieces in the source's order.
    ImagePiece** tail = &instance->pieces;
    for (const ImagePiece* from = original->pieces; from; from = from->next) {
        auto* piece = static_cast<ImagePiece*>(MEM_alloc(0, sizeof(ImagePiece)));
        if (!piece) break;
        *piece = *from;
        // The assignment brought the source's link along. Left in place, a failed allocation for
        // the next piece would end the copy's list in the source's pieces, and PIC_destroy would
        // free those.
        piece->next = nullptr;
        if (from->texture) {
            piece->texture = static_cast<Texture*>(MEM_alloc(0, sizeof(Texture)));
            if (!piece->texture) {
                // Not linked yet, so nothing else could free it. The copy keeps the pieces made so
                // far.
                MEM_free(0, piece);
                break;
            }
            *piece->texture = *from->texture;
        }
        *tail = piece;
        tail = &piece->next;
    }
}

void PIC_maketext(PictureInstance* instance, const PictureCreate* create)
{
    instance->depth = create->depth;
    instance->x = create->x;
    instance->y = create->y;
    instance->font = create->font;
    instance->flags |= PIC_SELFMARKED;
    instance->colourset = 0;
    // The table is borrowed from the font; PIC_TEXT in the flags keeps PIC_release from freeing
    // it.
    if (const FontSlot* font = PIC_font(create->font)) instance->colours = font->displaycolours;
    const char* text = create->text ? create->text : "";
    uint32_t length = uint32_t(std::strlen(text));
    // The picture keeps its own text, terminator included, so it can be rendered again after the
    // caller's string is gone. Without memory it stays null and PIC_rendertext makes nothing.
    instance->text = static_cast<char*>(MEM_alloc(0, length + 1));
    if (instance->text) std::memcpy(instance->text, text, length + 1);
    PIC_rendertext(instance, 0);
}

// The size of picture data in memory when the caller gave none: a plain
// entry's own; a packed stream cannot be bounded, so it is refused.
uint32_t PIC_memorysize(const uint8_t* data, uint16_t flags)
{
    if (!data) return 0;
    uint16_t marker = BYTES_le16(data + PIC_MARKER);
    // A size of 0 makes PIC_loadimage fail. PIC_FROMMEMORY alone turns the packing check on, so a
    // marker of 0 passes as plain only under PIC_NEVERPACKED.
    if (marker == 0 && PIC_checkpacking(flags)) return 0;
    // The ten header bytes must be readable, as no size is known yet. An 8-bit entry of 64 x 32
    // gives 10 + 2048 + 512 = 2570 bytes.
    uint64_t bytes =
        PIC_entrybytes(BYTES_le16(data + PIC_WIDTH), BYTES_le16(data + PIC_HEIGHT), BYTES_le16(data + PIC_BITS));
    return bytes <= UINT32_MAX ? uint32_t(bytes) : 0;
}

} // namespace

// New pieces are appended to the list by PIC_maketextures, so a caller rendering again must free
// the old ones first.
void PIC_rendertext(PictureInstance* instance, uint32_t first)
{
    int32_t slot = instance->font;
    const FontSlot* font = PIC_font(slot);
    if (!font || !instance->text || !instance->colours) return;
    const char* text = PIC_rendered(instance->text);
    int32_t measured = FONT_textwidth(slot, text);
    int32_t height = FONT_textheight(slot, text);
    // A negative measure would wrap to a huge unsigned width, so it counts as 0. A measure of 13
    // becomes 16, which at 4 bits makes rows of 8 whole bytes, the pitch passed below.
    uint32_t width = PIC_textwidth(uint32_t(measured > 0 ? measured : 0));
    instance->bits = 4;
    instance->width = instance->cutwidth = uint16_t(width);
    instance->rowlength = int16_t(width);
    instance->height = instance->cutheight = uint16_t(height > 0 ? height : 0);
    // The last usable first is 240, whose sixteen entries end at 255. The size fields are already
    // set when this returns.
    if (width == 0 || height <= 0 || first + PIC_BANKENTRIES > PIC_TABLEENTRIES) return;
    uint8_t* pixels = FONT_render(slot, instance->x, instance->y, text, FONT_ALLOCATE, nullptr);
    if (!pixels) return;
    uint8_t palette[2 * PIC_BANKENTRIES];
    PIC_colourbytes(instance->colours, first, palette);
    PIC_maketextures(instance, pixels, width / 2, palette);
    if (BUILD_variant.keeptextimage) {
        // The image of an earlier rendering is replaced, not leaked.
        MEM_free(0, instance->textimage);
        instance->textimage = pixels;
    } else {
        MEM_free(0, pixels);
    }
}

// The object's instance must already be allocated. It is cleared and given defaults before the
// parameters are looked at, so a null record still leaves a picture PIC_destroy can take.
void PIC_create(DisplayObject* object, const void* parameters)
{
    auto* instance = PIC_instance(object);
    std::memset(static_cast<void*>(instance), 0, sizeof *instance);
    OBJ_resetrecord(object);

    // The cleared value 0 would count as a valid handle, since PIC_maketextures accepts any from 0
    // up.
    instance->palette = -1;
    instance->xscale = instance->yscale = 0x10000;
    const auto* create = static_cast<const PictureCreate*>(parameters);
    if (!create) return;
    instance->flags = create->flags;
    instance->options = create->options;
    instance->spare = create->spare;
    if (create->options & PIC_OPTSCALED) {
        instance->xscale = create->xscale;
        instance->yscale = create->yscale;
    }

    // The order decides when several kinds are flagged: copy before text, text before animation,
    // and an image when none is set.
    if (create->flags & PIC_COPY) {
        PIC_copy(instance, create);
        return;
    }
    instance->copylink = 0;
    if (create->flags & PIC_TEXT) {
        PIC_maketext(instance, create);
    } else if (create->flags & PIC_ANIMATED) {
        object->motion[0] = object->motion[1] = 1;
        PIC_makeanimation(object, instance, create);
    } else {
        PIC_load(object, instance, create);
    }
}

void PIC_load(DisplayObject*, PictureInstance* instance, const PictureCreate* create)
{
    uint16_t flags = create->flags;
    instance->shown = 0;
    instance->colourset = 0;
    instance->entry = create->picture;
    instance->depth = create->depth;
    instance->x = create->x;
    instance->y = create->y;

    // Fetched once, so the entry is released to the same archive it was read from.
    ArchiveHandle archive = PIC_getarchive();
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (flags & PIC_FROMMEMORY) {
        data = create->data;
        size = create->datasize ? create->datasize : PIC_memorysize(data, flags);
    } else {
        data = ARC_getentry(archive, create->picture);
        size = ARC_entrysize(archive, create->picture);
    }

    // Must outlive PIC_maketextures: for a packed entry the pixels and palette point into its
    // expanded bytes.
    PictureImage image;
    if (PIC_loadimage(data, size, flags, &image)) {
        const PictureEntry& entry = image.entry;
        instance->bits = entry.bits;
        instance->width = instance->cutwidth = entry.width;
        instance->height = instance->cutheight = entry.height;
        PIC_maketextures(instance, entry.pixels, entry.pitch, entry.palette);
    }
    // Only after the textures are made, because a plain entry's pixels lie in the archive's own
    // bytes. It also runs when the entry could not be read.
    if (!(flags & (PIC_KEEPENTRY | PIC_FROMMEMORY))) ARC_release(archive, create->picture);
}

void PIC_destroy(DisplayObject* object)
{
    auto* instance = PIC_instance(object);
    if (!instance) return;
    if (instance->flags & PIC_COPY) {
        // The records are the copy's own; the page areas are the source's.
        ImagePiece* piece = instance->pieces;
        while (piece) {
            ImagePiece* next = piece->next;
            // MEM_free rather than TEX_free, since only the record belongs to the copy.
            MEM_free(0, piece->texture);
            MEM_free(0, piece);
            piece = next;
        }
        instance->pieces = nullptr;
    }
    MEM_free(0, instance->text);
    instance->text = nullptr;
    MEM_free(0, instance->textimage);
    instance->textimage = nullptr;
    PIC_release(instance);
    // Textures kept past the release (PIC_KEEPTEXTURES with a colour table that
    // is not the picture's) would otherwise be lost with the instance.
    if (!(instance->flags & PIC_COPY)) PIC_freepieces(instance);
}

void PIC_release(PictureInstance* instance)
{
    if (!instance || (instance->flags & PIC_COPY)) return;
    if (instance->flags & PIC_ANIMATED) FLIC_release(instance);
    // PIC_freepieces leaves the list empty, so the second call below finds nothing to free twice.
    if (!(instance->flags & PIC_KEEPTEXTURES)) PIC_freepieces(instance);
    // A picture owning its colour table loses its pieces here even under PIC_KEEPTEXTURES.
    if (!(instance->flags & (PIC_TEXT | PIC_SHAREDCOLOURS | PIC_KEEPCOLOURS))) {
        MEM_free(0, instance->colours);
        instance->colours = nullptr;
        PIC_freepieces(instance);
    }
    if (instance->options & PIC_OPTOWNSPALETTE) {
        PAL_release(instance->palette);
        instance->palette = -1;
        // With the bit cleared, a later release, such as the one in PIC_destroy, does not give the
        // same palette back twice.
        instance->options &= uint8_t(~PIC_OPTOWNSPALETTE);
    }
}
