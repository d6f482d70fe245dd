// pigskin3d's uploads into a picture's textures: a FLIC picture's textures
// made from its pixel buffer the first time and refreshed from it afterwards,
// frames of a strip uploaded into a picture, and the colour-bank change, which
// a device with indexed textures shows through the palette and any other by
// rendering the text again.
#include "graphics/d3d.h"
#include "graphics/flic.h"
#include "graphics/palette.h"
#include "graphics/picint.h"
#include "graphics/texpage.h"
#include "platform/heap.h"

namespace {

// The pixels of a picture as its textures were made from them.
PixelFormat FLIC_pictureformat(const PictureInstance* instance)
{
    if (instance->bits == 16) return TEX_format1555;
    return PixelFormat{instance->bits, PF_PALETTISED, 0, 0, 0, 0, 0, 0, 0, instance->palette};
}

void FLIC_uploadpieces(const FlicPlayer* player, const PictureInstance* instance, const PixelFormat* format)
{
    uint32_t width = player->stream->width;
    for (ImagePiece* piece = instance->pieces; piece; piece = piece->next) {
        if (!piece->texture) continue;
        const uint8_t* from = player->pixels + static_cast<size_t>(piece->y) * width + piece->x;
        TEX_upload(piece->texture, from, static_cast<int32_t>(width), format);
    }
}

} // namespace

void FLIC_maketextures(FlicPlayer* player, PictureInstance* instance)
{
    if (!player->pixels || !player->palette || !player->stream) return;
    if (instance->pieces) {
        PixelFormat format = FLIC_pictureformat(instance);
        FLIC_uploadpieces(player, instance, &format);
        return;
    }
    if (instance->palette < 0) {
        PaletteDesc desc = {0x0000FF, 0x00FF00, 0xFF0000, 0, 256, 24, player->palette};
        instance->palette = PAL_create(&desc);
        if (instance->palette >= 0) instance->options |= PIC_OPTOWNSPALETTE;
    }
    PixelFormat format = FLIC_pictureformat(instance);
    uint32_t flags = TEX_OWNPOW2 | ((instance->options & PIC_OPT16BITFALLBACK) ? TEX_ALPHAPAGE : 0);
    ImagePiece** tail = &instance->pieces;
    for (const PicturePiece& cut : PIC_cut(player->stream->width, player->stream->height)) {
        auto* piece = static_cast<ImagePiece*>(MEM_alloc(0, sizeof(ImagePiece)));
        if (!piece) break;
        *piece =
            ImagePiece{TEX_create(cut.width, cut.height, flags, &format), cut.x, cut.y, cut.width, cut.height, nullptr};
        *tail = piece;
        tail = &piece->next;
    }
    FLIC_uploadpieces(player, instance, &format);
}

void PIC_uploadimage(const uint8_t* pixels, DisplayObject* picture, uint32_t frame)
{
    PictureInstance* instance = PIC_instance(picture);
    ImagePiece* piece = instance->pieces;
    if (!pixels || !piece || !piece->texture) return;
    size_t start = size_t{frame} * piece->width * piece->height * instance->bits / 8;
    auto pitch = static_cast<int32_t>(uint32_t{instance->cutwidth} * instance->bits / 8);
    PixelFormat format = FLIC_pictureformat(instance);
    TEX_upload(piece->texture, pixels + start, pitch, &format);
}

void PIC_setpalettebank(DisplayObject* picture, uint32_t bank)
{
    PIC_setpaletteoffset(picture, bank * PIC_BANKENTRIES);
}

// A first entry whose sixteen entries would run past the colour table changes
// nothing.
void PIC_setpaletteoffset(DisplayObject* picture, uint32_t first)
{
    PictureInstance* instance = picture ? PIC_instance(picture) : nullptr;
    if (!instance || first > PIC_TABLEENTRIES - PIC_BANKENTRIES) return;
    instance->colourset = uint16_t(first / PIC_BANKENTRIES);
    if (!instance->colours) return;
    uint8_t entries[2 * PIC_BANKENTRIES];
    PIC_colourbytes(instance->colours, first, entries);
    PaletteDesc desc = {PIC_RED, PIC_GREEN, PIC_BLUE, PIC_ALPHA, PIC_BANKENTRIES, 16, entries};
    if (instance->palette >= 0) PAL_setentries(instance->palette, 0, PIC_BANKENTRIES, &desc);

    // A device that takes indexed textures shows the new palette as it is;
    // otherwise the text is drawn again in the new colours.
    if ((instance->flags & PIC_TEXT) && instance->text && !(D3D_devicecaps & D3DCAPS_PALETTISED)) {
        PIC_release(instance);
        PIC_freepieces(instance); // those PIC_KEEPTEXTURES kept
        PIC_rendertext(instance, first);
    }
}
