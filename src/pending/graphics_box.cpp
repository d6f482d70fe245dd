// Placeholder until the screen-space UI primitives are built: they note their
// creation and draw nothing.
#include "graphics/objtypes.h"
#include "pending/trace.h"

const uint32_t BOX_instancebytes = 27;

void BOX_create(DisplayObject*, const void*)
{
    PENDING_note("BOX_create");
}

void BOX_draw(DisplayObject*, OrderingTable*) {}
