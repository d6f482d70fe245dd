// Placeholder until the player figures are built: the offset is added to the
// figure's position unturned and unscaled, a pose has no root offset, and
// every figure counts as drawn; the detail, shadow and sideline switches are
// only noted.
#include "graphics/object.h"
#include "pending/trace.h"
#include "scene/uniform.h"

void UNI_figureoffset(DisplayObject* character, FixVec* vector)
{
    PENDING_note("UNI_figureoffset(%d,%d,%d)", vector->x, vector->y, vector->z);
    vector->x = static_cast<int32_t>(static_cast<uint32_t>(character->x) + (static_cast<uint32_t>(vector->x) << 12));
    vector->y = static_cast<int32_t>(static_cast<uint32_t>(character->y) + (static_cast<uint32_t>(vector->y) << 12));
    vector->z = static_cast<int32_t>(static_cast<uint32_t>(character->z) + (static_cast<uint32_t>(vector->z) << 12));
}

FixVec UNI_rootoffset(DisplayObject*)
{
    return {0, 0, 0};
}

// Until the player figures draw, every figure counts as drawn.
uint32_t UNI_wasdrawn(const DisplayObject*)
{
    return 1;
}

void UNI_setdetail(int32_t level)
{
    PENDING_note("UNI_setdetail(%d)", level);
}

void UNI_setshadows(int32_t flag)
{
    PENDING_note("UNI_setshadows(%d)", flag);
}

void SCENE_showsidelines()
{
    PENDING_note("SCENE_showsidelines");
}

void SCENE_hidesidelines()
{
    PENDING_note("SCENE_hidesidelines");
}
