// The substitution lists' fatigue bars: while a list is up in a game the bar
// pictures its rows show sit in the screen's object slots, and each window
// row's picture slot, which the table's prim draws in the fatigue column,
// points at the bar of the player on that row.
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

// Bar b's picture, made when a row first shows it: the display objects are
// few while the paused scene stands, so a list of fresh players holds one.
DisplayObject* bar(const PrmPictureTable* slots, int32_t b)
{
    const uint32_t slot = FE_FATIGUEBARSLOT + static_cast<uint32_t>(b);
    if (b < 0 || b >= static_cast<int32_t>(FE_FATIGUEBARS) || slot + 1 >= slots->count) return nullptr;
    if (!slots->pictures[slot + 1]) SCREEN_addobject(FE_PIC_FATIGUEBAR + b, slot, BARDEPTH);
    return slots->pictures[slot + 1];
}

void setrow(PrmPictureTable* slots, uint32_t row, DisplayObject* picture)
{
    if (FE_FATIGUEROWSLOT + row + 1 < slots->count) slots->pictures[FE_FATIGUEROWSLOT + row + 1] = picture;
}

} // namespace

void SUBS_barsopen()
{
    opened = PAUSE_state.menuup != 0 && SCREEN_objects() != nullptr;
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
        setrow(slots, r, shown ? bar(slots, SUBS_fatiguebar(SUBS_side(), player(row))) : nullptr);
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
