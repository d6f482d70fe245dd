// Finding and placing the sub-prims and items of a prm object, and the
// overrides the menu framework installs on items.
#include "graphics/prmint.h"
#include "platform/report.h"

namespace {

// Looks up the parts of a prm object and reads or changes their positions and item overrides. The
// head lives outside the sub-prim array and answers to index or reference -1. Positions travel as
// one integer with y in the high half and x in the low half, while a sub-prim stores its place
// relative to the object. Overrides are found by item key and written through one helper that
// protects their item pointer.
int32_t PRM_pack(int32_t x, int32_t y)
{
    // The casts to unsigned keep a negative x from spilling into y: x = -1, y = 2 gives
    // 0x0002FFFF.
    return static_cast<int32_t>(static_cast<uint32_t>(y) << 16 | (static_cast<uint32_t>(x) & 0xFFFF));
}

PrimOverride* PRM_overridebykey(SubPrim* prim, int32_t key)
{
    if (!prim) return nullptr;
    for (uint32_t i = 0; i < prim->itemcount; i++)
        if (PRM_itemkey(prim->overrides[i].item) == key) return &prim->overrides[i];
    return nullptr;
}

void PRM_copyoverride(PrimOverride* into, const PrimOverride* record)
{
    // A record without an item must not wipe the slot's own, because PRM_overridebykey reads the
    // key through that pointer and a null item reads as key 0.
    const uint8_t* item = record->item ? record->item : into->item;
    *into = *record;
    into->item = item;
}

} // namespace

SubPrim* prmGetSubPrim(PrmInstance* instance, int32_t index)
{
    if (index == -1) return &instance->head;
    if (index < 0 || static_cast<uint32_t>(index) >= instance->subprimcount) return nullptr;
    return &instance->subprims[index];
}

SubPrim* prmFindSubPrim(PrmInstance* instance, int32_t reference)
{
    if (reference == -1) return &instance->head;
    for (uint32_t i = 0; i < instance->subprimcount; i++)
        if (instance->subprims[i].reference == reference) return &instance->subprims[i];
    return nullptr;
}

// Leaves out the screen offset that prmGetGroupPosition adds; an unknown reference yields the
// object's own position.
int32_t prmGetSubPrimPosition(PrmInstance* instance, int32_t reference)
{
    int32_t x = instance->object->x, y = instance->object->y;
    const SubPrim* sub = reference == -1 ? nullptr : prmFindSubPrim(instance, reference);
    if (sub) x += sub->x, y += sub->y;
    return PRM_pack(x, y);
}

SubPrim* prmSetSubPrimPosition(PrmInstance* instance, int32_t reference, int32_t position)
{
    int32_t x = static_cast<int16_t>(position & 0xFFFF), y = position >> 16;
    if (reference == -1) {
        instance->object->x = x;
        instance->object->y = y;
        return &instance->head;
    }
    SubPrim* sub = prmFindSubPrim(instance, reference);
    if (!sub) {
        APP_report("Sub-Prim with reference %d does not exist", static_cast<int>(reference));
        return nullptr;
    }
    // The given position is absolute: with the object at x 100, a position of 130 is stored as 30.
    sub->x = static_cast<int16_t>(x - instance->object->x);
    sub->y = static_cast<int16_t>(y - instance->object->y);
    return sub;
}

int32_t prmForEachSubPrim(PrmInstance* instance, PrmSubPrimRoutine routine, intptr_t user)
{
    // Runs from the last sub-prim to the first, then the head; a result of zero or less ends the
    // walk and is returned.
    for (int32_t i = static_cast<int32_t>(instance->subprimcount) - 1; i >= 0; i--) {
        int32_t result = routine(instance->subprims[i].prim, i, user);
        if (result <= 0) return result;
    }
    return routine(instance->head.prim, -1, user);
}

int32_t prmGetItemPosition(PrmInstance* instance, int32_t reference, int32_t key)
{
    SubPrim* sub = prmFindSubPrim(instance, reference);
    // Keys from this value up count only while an enabled override carries them; otherwise the
    // answer is 0, which is also the packed position (0, 0).
    if (key >= PRM_KEYNEEDSOVERRIDE) {
        const PrimOverride* item = PRM_overridebykey(sub, key);
        if (!item || !(item->flags & PRM_OVERRIDEENABLED)) return 0;
    }
    return prmGetGroupPosition(instance, reference);
}

int32_t prmGetGroupPosition(PrmInstance* instance, int32_t reference)
{
    SubPrim* sub = prmFindSubPrim(instance, reference);
    int32_t x = instance->object->x + instance->screenx, y = instance->object->y + instance->screeny;
    if (sub && sub != &instance->head) x += sub->x, y += sub->y;
    return PRM_pack(x, y);
}

PrimOverride* prmClearOverride(PrimOverride* record)
{
    *record = {};
    return record;
}

void prmSetOverride(SubPrim* prim, int32_t index, const PrimOverride* record)
{
    if (!prim || !record || index < 0 || static_cast<uint32_t>(index) >= prim->itemcount) return;
    PRM_copyoverride(&prim->overrides[index], record);
}

PrimOverride* prmSetOverrideByKey(SubPrim* prim, int32_t key, const PrimOverride* record)
{
    PrimOverride* into = PRM_overridebykey(prim, key);
    if (into && record) PRM_copyoverride(into, record);
    // The slot found is returned even when record is null, so the call then serves as a plain
    // lookup.
    return into;
}
