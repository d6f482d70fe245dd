// The textures of a picture: its palette, the cutting into pieces of at most
// 256 x 256 texels and the upload of each piece; and freeing them again.
#include "graphics/image.h"
#include "graphics/palette.h"
#include "graphics/picint.h"
#include "graphics/texpage.h"
#include "platform/heap.h"

namespace {

// A palette of count 1-5-5-5 entries; -1 without entries or memory.
PaletteHandle PIC_makepalette(const uint8_t* entries, uint32_t count)
{
    if (!entries) return -1;
    PaletteDesc desc = {PIC_RED, PIC_GREEN, PIC_BLUE, PIC_ALPHA, count, 16, const_cast<uint8_t*>(entries)};
    return PAL_create(&desc);
}

// The first byte of a piece's rectangle in the source rows.
const uint8_t* PIC_piecestart(const uint8_t* pixels, uint32_t pitch, uint32_t bits, const PicturePiece& piece)
{
    return pixels + uint64_t(piece.y) * pitch + uint64_t(piece.x) * bits / 8;
}

} // namespace

void PIC_maketextures(PictureInstance* instance, const uint8_t* pixels, uint32_t pitch, const uint8_t* palette)
{
    if (!instance || !pixels) return;
    uint32_t flags = (instance->options & PIC_OPT16BITFALLBACK) ? TEX_ALPHAPAGE : 0;
    PixelFormat format = {};
    PaletteHandle handle = -1;
    switch (instance->bits) {
    case 4:
        handle = PIC_makepalette(palette, PIC_BANKENTRIES);
        format = {4, PF_PALETTISED, 0, 0, 0, 0, 0, 0, 0, handle};
        break;
    case 8:
        handle = PIC_makepalette(palette, PIC_TABLEENTRIES);
        format = {8, PF_PALETTISED, 0, 0, 0, 0, 0, 0, 0, handle};
        flags |= TEX_OWNPOW2;
        break;
    case 16:
        IMG_parseformat(&format, "a1 r5 g5 b5");
        format.palette = -1;
        break;
    default:
        return; // no other depth is read from an entry
    }
    // An indexed picture whose palette could not be made has nothing to show.
    if (instance->bits != 16 && handle < 0) return;
    if (instance->options & PIC_OPTOWNSPALETTE) PAL_release(instance->palette);
    instance->palette = handle;
    if (handle >= 0)
        instance->options |= PIC_OPTOWNSPALETTE;
    else
        instance->options &= uint8_t(~PIC_OPTOWNSPALETTE);

    ImagePiece** tail = &instance->pieces;
    while (*tail)
        tail = &(*tail)->next;
    for (const PicturePiece& cut : PIC_cut(instance->cutwidth, instance->cutheight)) {
        auto* piece = static_cast<ImagePiece*>(MEM_alloc(0, sizeof(ImagePiece)));
        if (!piece) break;
        *piece = {TEX_create(cut.width, cut.height, flags, &format), cut.x, cut.y, cut.width, cut.height, nullptr};
        if (piece->texture)
            TEX_upload(piece->texture, PIC_piecestart(pixels, pitch, instance->bits, cut), int32_t(pitch), &format);
        *tail = piece;
        tail = &piece->next;
    }
}

void PIC_freepieces(PictureInstance* instance)
{
    ImagePiece* piece = instance->pieces;
    while (piece) {
        ImagePiece* next = piece->next;
        if (piece->texture) TEX_free(piece->texture);
        MEM_free(0, piece);
        piece = next;
    }
    instance->pieces = nullptr;
}

void PIC_colourbytes(const uint16_t* table, uint32_t first, uint8_t out[2 * PIC_BANKENTRIES])
{
    for (uint32_t i = 0; i < PIC_BANKENTRIES; i++) {
        uint16_t colour = table[first + i];
        out[2 * i] = uint8_t(colour);
        out[2 * i + 1] = uint8_t(colour >> 8);
    }
}
