// Placeholder until pictures, prims, text objects and the screen-space UI
// primitives are built: their display types exist in the type tables, note
// their creation and destruction and draw nothing.
#include "graphics/objtypes.h"
#include "graphics/picture.h"
#include "pending/trace.h"

const uint32_t PIC_instancebytes = 76;
const uint32_t PRM_instancebytes = 64;
const uint32_t PRM_stringinstancebytes = 12;
const uint32_t TXT_instancebytes = 18;
const uint32_t BOX_instancebytes = 27;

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

void PRM_create(DisplayObject*, const void*)
{
    PENDING_note("PRM_create");
}

void PRM_destroy(DisplayObject*)
{
    PENDING_note("PRM_destroy");
}

void PRM_draw(DisplayObject*, OrderingTable*) {}

void PRM_stringcreate(DisplayObject*, const void*)
{
    PENDING_note("PRM_stringcreate");
}

void PRM_stringdraw(DisplayObject*, OrderingTable*) {}

void TXT_create(DisplayObject*, const void*)
{
    PENDING_note("TXT_create");
}

void TXT_destroy(DisplayObject*)
{
    PENDING_note("TXT_destroy");
}

void TXT_draw(DisplayObject*, OrderingTable*) {}

void BOX_create(DisplayObject*, const void*)
{
    PENDING_note("BOX_create");
}

void BOX_draw(DisplayObject*, OrderingTable*) {}
