// The frame state both programs keep: the game-tick stamp of the last frame,
// the page parity, the scene mode, the root layer's renewal, and the draw
// sync of the heap's deferred frees.
#include "scene/framestate.h"
#include "graphics/object.h"
#include "platform/heap.h"
#include "scene/frame.h"

uint32_t VIEW_tickstamp = 1;
uint32_t VIEW_frameparity = 0;

namespace {

uint32_t scenemode = 1;

// The heap's deferred frees wait for the frame being drawn through this.
[[maybe_unused]] const bool synchookset = [] {
    MEM_drawsynchook = VIEW_syncdraw;
    return true;
}();

} // namespace

void VIEW_renewroot(bool flipfirst)
{
    OBJ_destroylayer(OBJ_rootlayer);
    if (flipfirst) MEM_flipdeferred();
    OBJ_rootlayer = OBJ_createlayer(0, 0, nullptr);
    if (!flipfirst) MEM_flipdeferred();
}

void VIEW_cleartransient()
{
    if (OBJ_rootlayer) VIEW_renewroot(false);
}

void VIEW_syncdraw() {}

void VIEW_setscenemode(uint32_t mode)
{
    scenemode = mode;
}

uint32_t VIEW_getscenemode()
{
    return scenemode;
}

void VIEW_nop(Viewport*, ...) {}
