// The pointer's hot spots: the prm items under the pointer, kept in one list
// by sort key, their enter, stay and leave routines, and the press dispatch.
#include "graphics/prm.h"
#include "host/cursor.h"
#include "input/mouseint.h"
#include "platform/heap.h"

namespace {

constexpr int32_t MOUSE_SECONDPRESS = 20; // ticks within which a press of button 1 is a second press

int16_t field16(const uint8_t* item, uint32_t offset)
{
    return static_cast<int16_t>(item[offset] | item[offset + 1] << 8);
}

// The prm object a spot of the current context refers to.
PrmInstance* MOUSE_spotprim(const PointerContext* context, int32_t prim)
{
    if (context && (context->flags & MOUSE_OWNPRIMS)) return context->primset;
    return prmGetStackObject(prim);
}

// The pointer is inside the item's rectangle (edges included) at its group's
// screen place, and the item, or its group, and the prim are enabled.
bool MOUSE_hit(const PointerContext* context, PrmInstance* instance, const SubPrim* group, const PrimOverride* record)
{
    if (!instance || !group || !record || !record->item) return false;
    if (!(record->flags & PRM_ITEMENABLED) && !(group->flags & PRM_VISIBLE)) return false;
    if (!(instance->head.flags & PRM_VISIBLE)) return false;
    const uint8_t* item = record->item;
    int32_t reference = group == &instance->head ? -1 : group->reference;
    int32_t position = prmGetItemPosition(instance, reference, PRM_itemkey(item));
    int32_t left = static_cast<int16_t>(position & 0xFFFF) + field16(item, PRM_ITEMX);
    int32_t top = (position >> 16) + field16(item, PRM_ITEMY);
    int32_t right = left + static_cast<uint16_t>(field16(item, PRM_ITEMWIDTH)) - 1;
    int32_t bottom = top + static_cast<uint16_t>(field16(item, PRM_ITEMHEIGHT)) - 1;
    return context->x >= left && context->x <= right && context->y >= top && context->y <= bottom;
}

void MOUSE_leave(const HotSpot* spot)
{
    if (spot->record && spot->record->leave) spot->record->leave(spot->reference, spot->key, spot->record->value);
}

int32_t MOUSE_enter(const HotSpot* spot)
{
    if (!spot->record->enter) return 1;
    return spot->record->enter(spot->reference, spot->key, spot->record->value);
}

bool MOUSE_hasspot(int32_t prim, int32_t group, int32_t item)
{
    for (const HotSpot* spot = MOUSE_state.spots; spot; spot = spot->next)
        if (spot->prim == prim && spot->group == group && spot->item == item) return true;
    return false;
}

// After the spots of equal or smaller key.
void MOUSE_insertspot(HotSpot* spot)
{
    HotSpot** at = &MOUSE_state.spots;
    while (*at && (*at)->sortkey <= spot->sortkey)
        at = &(*at)->next;
    spot->next = *at;
    *at = spot;
}

// Step 1: the spots the pointer left go; those it stays on may be told so.
void MOUSE_keepspots(const PointerContext* context)
{
    for (HotSpot** at = &MOUSE_state.spots; *at;) {
        HotSpot* spot = *at;
        PrmInstance* instance = MOUSE_spotprim(context, spot->prim);
        const SubPrim* group = instance ? prmGetSubPrim(instance, spot->group) : nullptr;
        if (!MOUSE_hit(context, instance, group, spot->record)) {
            *at = spot->next;
            MOUSE_leave(spot);
            MEM_free(0, spot);
            continue;
        }
        if (spot->record->flags & PRM_ITEMSTAY) MOUSE_enter(spot);
        at = &spot->next;
    }
}

// Step 2, one item group: its items from the last to the first.
void MOUSE_newspots(PrmInstance* instance, int32_t groupindex, void* user)
{
    const auto* context = static_cast<const PointerContext*>(user);
    SubPrim* group = prmGetSubPrim(instance, groupindex);
    if (!group || !group->overrides) return;
    int32_t prim = static_cast<int32_t>(instance->stackindex);
    for (int32_t i = static_cast<int32_t>(group->itemcount) - 1; i >= 0; i--) {
        PrimOverride* record = &group->overrides[i];
        if (!MOUSE_hit(context, instance, group, record) || MOUSE_hasspot(prim, groupindex, i)) continue;
        auto* spot = static_cast<HotSpot*>(MEM_allocorfail(0, sizeof(HotSpot), "MOUSE_updatehotspots"));
        *spot = {};
        spot->record = record;
        spot->prim = static_cast<int16_t>(prim);
        spot->group = static_cast<int16_t>(groupindex);
        spot->reference = static_cast<int8_t>(group->reference);
        spot->item = static_cast<int16_t>(i);
        spot->key = PRM_itemkey(record->item);
        spot->sortkey = (static_cast<int32_t>(instance->head.depth) << 16) - groupindex;
        MOUSE_insertspot(spot);
        if (MOUSE_enter(spot) <= 0) return;
    }
}

int32_t MOUSE_call(PrimItemRoutine routine, const HotSpot* spot, int32_t answer)
{
    return routine ? routine(spot->reference, spot->key, spot->record->value) : answer;
}

// A press on a drag source readies its drag item; the begin routine's 0
// makes the drag run.
int32_t MOUSE_startdrag(PointerContext* context, const HotSpot* spot, int32_t answer)
{
    DragItem* item = spot->record->drag;
    if (!item) return answer;
    item->source = spot->record;
    item->prim = spot->prim;
    if (item->begin) answer = item->begin(spot->reference, spot->key, item);
    if (answer == 0 && item->move) {
        context->drag = item->move;
        context->dragitem = item;
    }
    return answer;
}

// 1: not handled, go on; 2: handled, the press is not remembered.
int32_t MOUSE_dispatch(PointerContext* context)
{
    MouseState& s = MOUSE_state;
    int32_t now = CTRL_now();
    bool press1 = (context->events & MOUSE_B1PRESSED) == MOUSE_B1PRESSED;
    bool press2 = (context->events & MOUSE_B2PRESSED) == MOUSE_B2PRESSED;
    const HotSpot& pressed = s.pressed;

    int32_t answer = 1;
    if (context->drag) answer = context->drag(pressed.reference, pressed.key, context->dragitem);
    if (answer == 1 && press1 && now < context->tick) {
        if (pressed.record) answer = MOUSE_call(pressed.record->secondpress, &pressed, answer);
        context->tick = now;
    }
    if (answer != 1 || (!press1 && !press2)) return answer;

    const HotSpot* stopped = nullptr;
    for (const HotSpot* spot = s.spots; spot; spot = spot->next) {
        bool button2 = (spot->record->flags & PRM_ITEMBUTTON2) != 0;
        if (!(press1 && !button2) && !(press2 && button2)) continue;
        answer = MOUSE_call(spot->record->press, spot, answer);
        if (answer != 2 && (spot->record->flags & PRM_ITEMDRAGSOURCE)) answer = MOUSE_startdrag(context, spot, answer);
        if (answer != 1) {
            stopped = spot;
            break;
        }
    }
    if (press1 && answer != 2) {
        s.pressed = stopped ? *stopped : HotSpot{};
        s.pressed.next = nullptr;
        context->tick = now + MOUSE_SECONDPRESS;
    }
    return answer;
}

} // namespace

void MOUSE_dropspots()
{
    MouseState& s = MOUSE_state;
    while (HotSpot* spot = s.spots) {
        s.spots = spot->next;
        MOUSE_leave(spot);
        MEM_free(0, spot);
    }
}

void MOUSE_clearhotspots()
{
    HOST_setcursor(nullptr);
    MOUSE_dropspots();
}

int32_t MOUSE_updatehotspots()
{
    PointerContext* context = MOUSE_state.top;
    if (!context) return 1;
    if (!(context->flags & MOUSE_SHOWN)) {
        MOUSE_clearhotspots();
        return 1;
    }
    MOUSE_keepspots(context);
    if (context->flags & MOUSE_OWNPRIMS) {
        prmForEachGroup(context->primset, MOUSE_newspots, context);
    } else {
        prmForEachStackGroup(MOUSE_newspots, context);
    }
    return MOUSE_dispatch(context);
}

int32_t MOUSE_rekeyhotspots(int32_t prim, int32_t newindex)
{
    MouseState& s = MOUSE_state;
    for (HotSpot** at = &s.spots; *at;) {
        HotSpot* spot = *at;
        if (spot->prim != prim) {
            at = &spot->next;
        } else if (newindex == -1) {
            *at = spot->next;
            MOUSE_leave(spot);
            MEM_free(0, spot);
        } else {
            spot->prim = static_cast<int16_t>(newindex);
            at = &spot->next;
        }
    }
    if (s.pressed.record && s.pressed.prim == prim) {
        if (newindex == -1) {
            s.pressed = {};
        } else {
            s.pressed.prim = static_cast<int16_t>(newindex);
        }
    }
    return 0;
}

const HotSpot* MOUSE_firsthotspot()
{
    return MOUSE_state.spots;
}

namespace {

// A prm object that leaves the stack takes its hotspots with it.
[[maybe_unused]] const bool hotspothookset = [] {
    PRM_hotspothook = MOUSE_rekeyhotspots;
    return true;
}();

} // namespace
