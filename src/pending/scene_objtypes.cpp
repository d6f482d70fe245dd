// Placeholder until the scene's display types are built (player
// figures):
// they exist in the type tables, note their creation and destruction and
// draw nothing.
#include "graphics/objtypes.h"
#include "pending/trace.h"
#include "scene/anim.h"

const uint32_t UNI_instancebytes = 251;

static_assert(sizeof(CharacterHead) <= 251, "the character instance begins with the animation head");

void UNI_create(DisplayObject* object, const void*)
{
    PENDING_note("UNI_create");
    ANIM_initcharacter(object);
    ANIM_clearchains(object);
    static_cast<CharacterHead*>(object->instance)->scale = 256;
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
