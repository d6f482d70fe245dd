// The picture setters screen code uses after creating a picture: shown,
// position, depth and the upside-down bit.
#include "graphics/picint.h"

namespace {

// Null for a null picture or one without an instance. The setters then change nothing and return
// null, so screen code may pass a picture that was never created.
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
    // Without an instance the pair keeps what the previous call stored, or zeros before the first,
    // so the result is never null.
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
    // A depth of 0 can therefore also mean that there is no picture.
    return instance ? instance->depth : 0;
}

PictureInstance* PIC_flipvertical(DisplayObject* picture)
{
    PictureInstance* instance = PIC_of(picture);
    // Sets the bit rather than toggling it: a second call leaves the picture upside down, and only
    // PIC_unflipvertical turns it back.
    if (instance) instance->options |= PIC_OPTUPSIDEDOWN;
    return instance;
}

PictureInstance* PIC_unflipvertical(DisplayObject* picture)
{
    PictureInstance* instance = PIC_of(picture);
    if (instance) instance->options &= uint8_t(~PIC_OPTUPSIDEDOWN);
    return instance;
}

DisplayObject* PIC_hook(DisplayObject* picture)
{
    // Handed back unchanged, null included.
    return picture;
}

uint32_t PIC_reservecount(uint32_t count)
{
    return count;
}
