// Placeholder until text objects are built: they note their creation and
// destruction and draw nothing.
#include "graphics/objtypes.h"
#include "pending/trace.h"

const uint32_t TXT_instancebytes = 18;

void TXT_create(DisplayObject*, const void*)
{
    PENDING_note("TXT_create");
}

void TXT_destroy(DisplayObject*)
{
    PENDING_note("TXT_destroy");
}

void TXT_draw(DisplayObject*, OrderingTable*) {}
