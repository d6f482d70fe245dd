// Placeholder until player figures are built: the dirt shade is not drawn
// and every celebration's bank is ready.
#include "graphics/object.h"
#include "pending/trace.h"
#include "scene/anim.h"

void UNI_setdirt(DisplayObject*, float) {}

int32_t ANIM_celebrationready(int32_t kind)
{
    PENDING_note("ANIM_celebrationready(%d)", kind);
    return 1;
}
