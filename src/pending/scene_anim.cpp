// Placeholder until the animation state is built: every character faces
// heading 0.
#include "scene/anim.h"

uint16_t ANIM_getheading(const CharacterAnimState*)
{
    return 0;
}
