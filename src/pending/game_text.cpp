// Placeholder until game flow's on-field text layer is built: overlays are
// noted and numbered, and have no display object.
#include "game/fieldtext.h"
#include "pending/trace.h"

namespace {
int32_t nextslot = 0;
}

int32_t TEXT_addoverlay(int32_t prim, const PrmStringTable*, int32_t style)
{
    PENDING_note("TEXT_addoverlay(%d,%d)", prim, style);
    return nextslot++ & 15;
}

DisplayObject* TEXT_overlayobject(int32_t)
{
    return nullptr;
}

void TEXT_removeoverlay(int32_t slot)
{
    PENDING_note("TEXT_removeoverlay(%d)", slot);
}
