// Placeholder until pictures are built: their display type notes creation and
// destruction and draws nothing.
#include "graphics/objtypes.h"
#include "graphics/picture.h"
#include "pending/trace.h"

const uint32_t PIC_instancebytes = 76;

void PIC_create(DisplayObject*, const void* parameters)
{
    if (const auto* create = static_cast<const PictureCreate*>(parameters))
        PENDING_note("PIC_create(picture %d at %d,%d)", create->picture, create->x, create->y);
    else
        PENDING_note("PIC_create");
}

void PIC_destroy(DisplayObject*)
{
    PENDING_note("PIC_destroy");
}

void PIC_draw(DisplayObject*, OrderingTable*) {}
