// The substitution lists' fatigue bars: while a list is up in a game the ten
// bar pictures sit in the screen's object slots, and each window row's
// picture slot, which the table's prim draws in the fatigue column, points at
// the bar of the player on that row.
#include "frontend/feprims.h"
#include "frontend/list.h"
#include "frontend/screen.h"
#include "frontend/statscreentable.h"
#include "frontend/toolkit.h"
#include "game/pause.h"
#include "game/subs.h"
#include "game/subsint.h"
#include "graphics/prm.h"

#include <cstdint>

namespace {

constexpr uint32_t BARDEPTH = 7; // with the table's texts, over its shade and cursor bar
bool opened = false;

DisplayObject* slotobject(const PrmPictureTable* slots, uint32_t slot)
{
    return slot + 1 < slots->count ? slots->pictures[slot + 1] : nullptr;
}

void setrow(PrmPictureTable* slots, uint32_t row, DisplayObject* bar)
{
    if (FE_FATIGUEROWSLOT + row + 1 < slots->count) slots->pictures[FE_FATIGUEROWSLOT + row + 1] = bar;
}

} // namespace

void SUBS_barsopen()
{
    opened = PAUSE_state.menuup != 0 && SCREEN_objects() != nullptr;
    if (!opened) return;
    for (uint32_t b = 0; b < FE_FATIGUEBARS; b++)
        SCREEN_addobject(FE_PIC_FATIGUEBAR + static_cast<int32_t>(b), FE_FATIGUEBARSLOT + b, BARDEPTH);
}

void SUBS_barsshow(const StatTable* table, int32_t column, SubsRowPlayer player)
{
    PrmPictureTable* slots = SCREEN_objects();
    const ListState* list = MENU_liststate(&table->list);
    if (!opened || !slots || !list) return;
    // The prim draws the bars where the fatigue column stands while no
    // scrolled column has gone past it.
    const bool inplace = column < list->frozen || list->firstcolumn == 0;
    for (uint32_t r = 0; r < FE_STATSROWS; r++) {
        const int32_t row = list->firstrow + static_cast<int32_t>(r);
        const bool shown = inplace && r < list->visiblerows && row < list->rows;
        const int32_t bar = shown ? SUBS_fatiguebar(SUBS_side(), player(row)) : -1;
        setrow(slots, r, bar >= 0 ? slotobject(slots, FE_FATIGUEBARSLOT + static_cast<uint32_t>(bar)) : nullptr);
    }
}

void SUBS_barsclose()
{
    PrmPictureTable* slots = SCREEN_objects();
    if (!opened || !slots) return;
    opened = false;
    // The rows' slots only borrow the bars: cleared before the bars go.
    for (uint32_t r = 0; r < FE_STATSROWS; r++)
        setrow(slots, r, nullptr);
    for (uint32_t b = 0; b < FE_FATIGUEBARS; b++)
        SCREEN_removeobject(FE_FATIGUEBARSLOT + b);
}
