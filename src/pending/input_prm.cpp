// Placeholder until the pointer's hot spots are built: the prm layer's notes
// of moved stack entries are only recorded.
#include "input/mouse.h"
#include "pending/trace.h"

int32_t MOUSE_prmmoved(int32_t index, int32_t newindex)
{
    PENDING_note("MOUSE_prmmoved(%d,%d)", index, newindex);
    return 0;
}
