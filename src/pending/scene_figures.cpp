// Placeholder until the player figures are built: a joint lies at the
// figure's position 2 yards up with level angles, and the level-of-detail
// switches are noted.
#include "graphics/object.h"
#include "pending/trace.h"
#include "scene/uniform.h"

int32_t UNI_jointposition(DisplayObject* character, int32_t joint, FixVec* position, int16_t angles[3])
{
    position->x = character->x;
    position->y = character->y;
    position->z = character->z + (joint == 17 ? 2 << 20 : 0);
    angles[0] = angles[1] = angles[2] = 0;
    return 1;
}

void UNI_lodsoff()
{
    PENDING_note("UNI_lodsoff");
}

void UNI_lodson()
{
    PENDING_note("UNI_lodson");
}
