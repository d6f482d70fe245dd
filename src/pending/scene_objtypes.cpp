// Placeholder until the scene's display types are built (player
// figures):
// they exist in the type tables, note their creation and destruction and
// draw nothing.
#include "graphics/objtypes.h"
#include "pending/trace.h"

const uint32_t UNI_instancebytes = 251;

void UNI_create(DisplayObject*, const void*)
{
    PENDING_note("UNI_create");
}

void UNI_destroy(DisplayObject*)
{
    PENDING_note("UNI_destroy");
}

int32_t UNI_update(DisplayObject*)
{
    return 0;
}

void UNI_draw(DisplayObject*, OrderingTable*) {}
