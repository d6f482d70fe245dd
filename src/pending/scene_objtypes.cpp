// Placeholder until the scene's display types are built (edge pointers,
// player figures, field surfaces, weather):
// they exist in the type tables, note their creation and destruction and
// draw nothing.
#include "graphics/objtypes.h"
#include "pending/trace.h"
#include "scene/anim.h"

const uint32_t EDGE_instancebytes = 24;
const uint32_t UNI_instancebytes = 251;
const uint32_t FMAP_instancebytes = 94;
const uint32_t WX_instancebytes = 12;

void EDGE_create(DisplayObject*, const void*)
{
    PENDING_note("EDGE_create");
}

void EDGE_draw(DisplayObject*, OrderingTable*) {}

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

void FMAP_create(DisplayObject*, const void*)
{
    PENDING_note("FMAP_create");
}

void FMAP_destroy(DisplayObject*)
{
    PENDING_note("FMAP_destroy");
}

void FMAP_draw(DisplayObject*, OrderingTable*) {}

void WX_create(DisplayObject*, const void*)
{
    PENDING_note("WX_create");
}

void WX_destroy(DisplayObject*)
{
    PENDING_note("WX_destroy");
}

void WX_draw(DisplayObject*, OrderingTable*) {}
