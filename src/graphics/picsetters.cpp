// The picture setters screen code uses after creating a picture: shown,
// position, depth, the upside-down bit and the colours in use.
#include "graphics/d3d.h"
#include "graphics/palette.h"
#include "graphics/picint.h"

namespace {

PictureInstance* PIC_of(DisplayObject* picture)
{
    return picture ? PIC_instance(picture) : nullptr;
}

} // namespace

PictureInstance* PIC_show(DisplayObject* picture)
{
    PictureInstance* instance = PIC_of(picture);
    if (instance) instance->shown = 1;
    return instance;
}

PictureInstance* PIC_hide(DisplayObject* picture)
{
    PictureInstance* instance = PIC_of(picture);
    if (instance) instance->shown = 0;
    return instance;
}

PictureInstance* PIC_setposition(DisplayObject* picture, int16_t x, int16_t y)
{
    PictureInstance* instance = PIC_of(picture);
    if (instance) {
        instance->x = x;
        instance->y = y;
    }
    return instance;
}

const PicturePosition* PIC_getposition(DisplayObject* picture)
{
    static PicturePosition position;
    if (PictureInstance* instance = PIC_of(picture)) position = {instance->x, instance->y};
    return &position;
}

PictureInstance* PIC_setdepth(DisplayObject* picture, int16_t depth)
{
    PictureInstance* instance = PIC_of(picture);
    if (instance) instance->depth = depth;
    return instance;
}

int16_t PIC_getdepth(DisplayObject* picture)
{
    PictureInstance* instance = PIC_of(picture);
    return instance ? instance->depth : 0;
}

PictureInstance* PIC_flipvertical(DisplayObject* picture)
{
    PictureInstance* instance = PIC_of(picture);
    if (instance) instance->options |= PIC_OPTUPSIDEDOWN;
    return instance;
}

PictureInstance* PIC_unflipvertical(DisplayObject* picture)
{
    PictureInstance* instance = PIC_of(picture);
    if (instance) instance->options &= uint8_t(~PIC_OPTUPSIDEDOWN);
    return instance;
}

void PIC_setpalettebank(DisplayObject* picture, uint32_t bank)
{
    PIC_setpaletteoffset(picture, bank * PIC_BANKENTRIES);
}

// A first entry whose sixteen entries would run past the colour table changes
// nothing.
void PIC_setpaletteoffset(DisplayObject* picture, uint32_t first)
{
    PictureInstance* instance = PIC_of(picture);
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

DisplayObject* PIC_hook(DisplayObject* picture)
{
    return picture;
}

uint32_t PIC_reservecount(uint32_t count)
{
    return count;
}
