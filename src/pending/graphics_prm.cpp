// Placeholder until the prm layer is built: no prim set is ever loaded, and
// prm objects and strings note their creation and draw nothing.
#include "graphics/objtypes.h"
#include "graphics/prm.h"
#include "pending/trace.h"

const uint32_t PRM_instancebytes = 64;
const uint32_t PRM_stringinstancebytes = 12;

int32_t prmPrimsLoaded()
{
    return 0;
}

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
