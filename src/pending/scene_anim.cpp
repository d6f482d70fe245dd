// Placeholder until the celebrations are built: every celebration's bank is
// ready.
#include "graphics/object.h"
#include "pending/trace.h"
#include "scene/anim.h"

int32_t ANIM_celebrationready(int32_t kind)
{
    PENDING_note("ANIM_celebrationready(%d)", kind);
    return 1;
}
