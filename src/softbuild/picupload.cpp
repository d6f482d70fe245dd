// pigskinsw's uploads into a picture's textures.  The pages hold converted
// texels, so a picture's colours are applied when its pixels are uploaded: a
// colour-bank change uploads the text picture's kept image again, and FLIC
// frames are converted through their own palette (16-bit display) or taken as
// game-palette indices (8-bit display).
#include "graphics/flic.h"
#include "graphics/palette.h"
#include "graphics/picint.h"
#include "graphics/texpage.h"
#include "platform/heap.h"
#include "raster/setup.h"
#include "softbuild/texstore.h"

namespace {

// Bytes of one row of the picture's own pixels; 0 for a depth it cannot have.
uint32_t rowbytesof(const PictureInstance* instance)
{
    switch (instance->bits) {
    case 4:
        return instance->width / 2u;
    case 8:
        return instance->width;
    case 16:
        return instance->width * 2u;
    default:
        return 0;
    }
}

void uploadrectangles(const PictureInstance* instance, const uint8_t* frame, uint32_t width, const PixelFormat* format)
{
    for (ImagePiece* piece = instance->pieces; piece; piece = piece->next) {
        if (!piece->texture) continue;
        const uint8_t* from = frame + static_cast<size_t>(piece->y) * width + static_cast<size_t>(piece->x);
        TEX_upload(piece->texture, from, static_cast<int32_t>(width), format);
    }
}

} // namespace

void PIC_uploadimage(const uint8_t* pixels, DisplayObject* picture, uint32_t)
{
    PictureInstance* instance = picture ? PIC_instance(picture) : nullptr;
    if (!instance || !pixels || !instance->width) return;
    uint32_t rowbytes = rowbytesof(instance);
    if (!rowbytes) return;
    PixelFormat format = format_1555;
    if (instance->bits != 16) format = {instance->bits, PF_PALETTISED, 0, 0, 0, 0, 0, 0, 0, instance->palette};
    for (ImagePiece* piece = instance->pieces; piece; piece = piece->next) {
        if (!piece->texture) continue;
        size_t start =
            static_cast<size_t>(piece->x) * rowbytes / instance->width + static_cast<size_t>(piece->y) * rowbytes;
        TEX_upload(piece->texture, pixels + start, static_cast<int32_t>(rowbytes), &format);
    }
}

// A bank whose sixteen entries would run past the colour table changes
// nothing; a picture without a kept image has only its palette changed.
void PIC_setpalettebank(DisplayObject* picture, uint32_t bank)
{
    PictureInstance* instance = picture ? PIC_instance(picture) : nullptr;
    if (!instance || bank > PIC_TABLEENTRIES / PIC_BANKENTRIES - 1) return;
    instance->colourset = static_cast<uint16_t>(bank);
    if (!instance->colours) return;
    uint8_t entries[2 * PIC_BANKENTRIES];
    PIC_colourbytes(instance->colours, bank * PIC_BANKENTRIES, entries);
    PaletteDesc desc = {PIC_RED, PIC_GREEN, PIC_BLUE, PIC_ALPHA, PIC_BANKENTRIES, 16, entries};
    if (instance->palette >= 0) PAL_setentries(instance->palette, 0, PIC_BANKENTRIES, &desc);
    if (instance->textimage) PIC_uploadimage(instance->textimage, picture, 0);
}

void FLIC_maketextures(FlicPlayer* player, PictureInstance* instance)
{
    if (!player->pixels || !player->palette || !player->stream) return;
    uint32_t width = player->stream->width;
    PixelFormat format = page_format8;
    PaletteHandle framepalette = -1;
    if (RAST_targetdepth == 16) {
        PaletteDesc desc = {0x0000FF, 0x00FF00, 0xFF0000, 0, 256, 24, player->palette};
        framepalette = PAL_create(&desc);
        if (framepalette < 0) return;
        format = {8, PF_PALETTISED, 0, 0, 0, 0, 0, 0, 0, framepalette};
    }
    if (!instance->pieces) {
        ImagePiece** tail = &instance->pieces;
        for (const PicturePiece& cut : PIC_cut(width, player->stream->height)) {
            auto* piece = static_cast<ImagePiece*>(MEM_alloc(0, sizeof(ImagePiece)));
            if (!piece) break;
            *piece =
                ImagePiece{TEX_create(cut.width, cut.height, 0, &format), cut.x, cut.y, cut.width, cut.height, nullptr};
            *tail = piece;
            tail = &piece->next;
        }
    }
    uploadrectangles(instance, player->pixels, width, &format);
    if (framepalette >= 0) PAL_release(framepalette);
}
