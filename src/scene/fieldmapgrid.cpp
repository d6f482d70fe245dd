// The field surfaces' grid edits that the shared scene set-up makes: the
// placed vertices back on the flat grid, the draw mode, the opacity
// (pigskin3d's surface itself: scene/hw/fieldmap.cpp).
#include "scene/fieldmap.h"

void FMAP_resetgrid(FieldSurface* s)
{
    if (!s->vertices) return;
    for (uint32_t r = 0; r < s->vertexrows; ++r)
        for (uint32_t c = 0; c < s->vertexcolumns; ++c)
            s->vertices[r * s->vertexcolumns + c] = {float(s->originx + int32_t(c) * s->cellwidth),
                                                     float(s->originy + int32_t(r) * s->cellheight), 0.0f};
}

void FMAP_flatten(DisplayObject* object, uint32_t mode)
{
    FieldSurface* s = FMAP_instance(object);
    s->mode = mode;
    FMAP_resetgrid(s);
}

void FMAP_setalpha(DisplayObject* object, uint8_t opacity)
{
    FMAP_instance(object)->opacity = opacity;
}

void FMAP_setmode(DisplayObject* object, uint32_t mode)
{
    FMAP_instance(object)->mode2 = mode;
}
