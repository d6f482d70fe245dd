// The textures of animated pictures: made from the FLIC pixel buffer the
// first time and refreshed from it afterwards, frames of a strip uploaded
// into a picture, and the small animation setters.
#include "graphics/flic.h"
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

PictureInstance* PIC_startanimation(DisplayObject* picture, int32_t period)
{
    picture->motion[0] = period;
    picture->motion[1] = period;
    PictureInstance* instance = PIC_instance(picture);
    instance->shown = 1;
    return instance;
}

void PIC_setplayflags(DisplayObject* picture, uint8_t flags)
{
    PictureInstance* instance = PIC_instance(picture);
    // The streaming markers stay: they say where the frame just decoded ends.
    if (FlicPlayer* player = instance->player)
        player->flags = static_cast<uint8_t>(flags | (player->flags & (FLIC_LOADNEXT | FLIC_LOADLAST)));
}

int32_t PIC_passvalue(int32_t value)
{
    return value;
}
