// Drag and drop with the pointer: drag items, the drag image that follows the
// pointer, and the drop on a target spot.
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "host/cursor.h"
#include "input/mouseint.h"
#include "platform/heap.h"

namespace {

// Carries a drag item from grab to drop. MOUSE_begindrag makes the image and notes where the group
// was grabbed, MOUSE_dragmove keeps the image under the pointer until button 1 is released and
// then calls the item's drop routine, and that routine uses MOUSE_enddrag to deliver the item to a
// target. The image lives in the cursor's layer, and the item stays allocated until
// MOUSE_freedragitem.
void MOUSE_destroyimage(DragItem* item)
{
    if (item->image && MOUSE_state.layer) OBJ_destroy(MOUSE_state.layer, item->image);
    item->image = nullptr;
}

} // namespace

DragItem* MOUSE_newdragitem(const DragRoutines* routines, uint16_t flags)
{
    auto* item = static_cast<DragItem*>(MEM_allocorfail(0, sizeof(DragItem), "MOUSE_newdragitem"));
    *item = {};
    // The routines are copied, so the caller's struct need not outlive this call.
    item->begin = routines->begin;
    item->move = routines->move;
    item->drop = routines->drop;
    item->flags = flags;
    return item;
}

void MOUSE_freedragitem(DragItem* item)
{
    if (!item) return;
    MOUSE_destroyimage(item);
    PointerContext* context = MOUSE_state.top;
    // Detaches the item from the top context before the memory goes, so the context is not left
    // pointing at it.
    if (context && context->dragitem == item) {
        context->drag = nullptr;
        context->dragitem = nullptr;
    }
    MEM_free(0, item);
}

int32_t MOUSE_begindrag(int32_t reference, int32_t, DragItem* item)
{
    item->flags |= MOUSE_DRAGGING;
    PrmInstance* instance = prmGetStackObject(item->prim);
    PointerContext* context = MOUSE_state.top;
    if (instance) {
        // The drag image goes into the cursor's layer, so that it is drawn
        // above every screen.
        if (!item->image && MOUSE_state.layer) item->image = prmMakeGroupImage(instance, reference, MOUSE_state.layer);
        int32_t position = prmGetGroupPosition(instance, reference);
        if (context) {
            // With the pointer at 110 and the group at 100 the offset is 10, so a pointer at 150
            // later puts the image at 140. The inner cast restores the sign of a negative x.
            item->grabx = static_cast<int16_t>(context->x - static_cast<int16_t>(position & 0xFFFF));
            item->graby = static_cast<int16_t>(context->y - (position >> 16));
        }
    }
    MOUSE_setshape(MOUSE_SHAPEDRAG);
    return 0;
}

int32_t MOUSE_dragmove(int32_t reference, int32_t key, DragItem* item)
{
    PointerContext* context = MOUSE_state.top;
    if (context && (context->events & MOUSE_B1DOWN)) {
        if (item->image)
            PIC_setposition(item->image, static_cast<int16_t>(context->x - item->grabx),
                            static_cast<int16_t>(context->y - item->graby));
        return 0;
    }
    // Having no context counts as a release too. The item is not touched after its drop routine,
    // which may therefore free it.
    if (context) context->drag = nullptr;
    if (item->drop) item->drop(reference, key, item);
    return 1;
}

int32_t MOUSE_enddrag(int32_t, int32_t, DragItem* item)
{
    // Found before the spots are cleared below, since the target is itself an entry in that list.
    const HotSpot* target = MOUSE_finddroptarget(item);
    if (target) {
        item->target = target->record;
        // The target's routine must not free the item, which is still used afterwards.
        if (target->record->drop) target->record->drop(target->reference, target->key, item);
    }
    MOUSE_destroyimage(item);
    item->source = nullptr;
    item->flags &= static_cast<uint16_t>(~MOUSE_DRAGGING);
    MOUSE_clearhotspots();
    MOUSE_setshape(0);
    return 0;
}

const HotSpot* MOUSE_finddroptarget(const DragItem* item)
{
    // The list ascends by sort key, so among several matching targets the one with the lowest key
    // wins.
    for (const HotSpot* spot = MOUSE_state.spots; spot; spot = spot->next)
        if ((spot->record->flags & PRM_ITEMDROPTARGET) && spot->record->drag == item) return spot;
    return nullptr;
}
