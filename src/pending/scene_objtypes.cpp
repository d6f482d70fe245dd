// Placeholder until the scene's display types are built (edge pointers,
// sprite and player figures, models, vertex lists, field surfaces, weather):
// they exist in the type tables, note their creation and destruction and
// draw nothing.
#include "graphics/objtypes.h"
#include "pending/trace.h"
#include "scene/anim.h"

const uint32_t EDGE_instancebytes = 24;
const uint32_t FIG_instancebytes = 187;
const uint32_t UNI_instancebytes = 251;
const uint32_t MODEL_instancebytes = 98;
const uint32_t VLIST_instancebytes = 77;
const uint32_t TWOEND_instancebytes = 16;
const uint32_t FMAP_instancebytes = 94;
const uint32_t WX_instancebytes = 12;

void EDGE_create(DisplayObject*, const void*)
{
    PENDING_note("EDGE_create");
}

void EDGE_draw(DisplayObject*, OrderingTable*) {}

void FIG_create(DisplayObject*, const void*)
{
    PENDING_note("FIG_create");
}

void FIG_destroy(DisplayObject*)
{
    PENDING_note("FIG_destroy");
}

int32_t FIG_update(DisplayObject*)
{
    return 0;
}

void FIG_draw(DisplayObject*, OrderingTable*) {}

void FIG_drawflat(DisplayObject*, OrderingTable*) {}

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

void MODEL_create(DisplayObject*, const void*)
{
    PENDING_note("MODEL_create");
}

void MODEL_destroy(DisplayObject*)
{
    PENDING_note("MODEL_destroy");
}

int32_t MODEL_update(DisplayObject*)
{
    return 0;
}

void MODEL_draw(DisplayObject*, OrderingTable*) {}

void VLIST_create(DisplayObject*, const void*)
{
    PENDING_note("VLIST_create");
}

void VLIST_noop(DisplayObject*) {}

void VLIST_draw(DisplayObject*, OrderingTable*) {}

void TWOEND_create(DisplayObject*, const void*)
{
    PENDING_note("TWOEND_create");
}

void TWOEND_destroy(DisplayObject*)
{
    PENDING_note("TWOEND_destroy");
}

int32_t TWOEND_update(DisplayObject*)
{
    return 0;
}

void TWOEND_draw(DisplayObject*, OrderingTable*) {}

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
