// The list and the keys the front office's player screens share.
#include "frontend/fo_list.h"

#include "frontend/controls.h"
#include "frontend/frontoffice.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "game/team.h"
#include "graphics/portrait.h"
#include "graphics/prm.h"
#include "league/office.h"

static_assert(FE_FOPORTRAITENTRY == PIC_PORTRAITOBJECTSLOT, "the card's portrait is the first portrait slot's");

namespace {

// A click on an arrow: the sub-prim's reference is the item.
int32_t arrowpress(int32_t reference, int32_t, intptr_t)
{
    TRADE_arrowclick(reference);
    return 2;
}

// Gives both arrows the click handler, on each item of their sub-prims. Returns null when the prim
// cannot be made, and passes over an arrow that the prim lacks.
DisplayObject* createarrows()
{
    DisplayObject* arrows = MENU_createprim(nullptr, FE_PRIM_FOARROWS, MENU_TEXTDEPTH);
    if (!arrows) return nullptr;
    PrmInstance* instance = PRM_instance(arrows);
    for (int32_t reference : {FE_FOARROWPREVIOUS, FE_FOARROWNEXT}) {
        SubPrim* sub = prmFindSubPrim(instance, reference);
        if (!sub) continue;
        PrimOverride record;
        prmClearOverride(&record);
        record.press = arrowpress;
        record.flags = PRM_ITEMENABLED;
        for (uint32_t item = 0; item < sub->itemcount; item++)
            prmSetOverride(sub, static_cast<int32_t>(item), &record);
    }
    return arrows;
}

} // namespace

// The caller must have set rows, refresh and columns, which are used here unchecked. The side is
// loaded before the rows are counted from it, and refresh comes last because it works from the
// highlighted row of a finished table and fills the card.
void FO_listopen(FoList* list, StatCellRoutine cell)
{
    OFFICE_loadside(0, FO_team);
    STATS_cardcreate(&list->card);
    PIC_openportraits(1);
    list->arrows = createarrows();
    STATS_tablecreate(&list->table, cell, list->rows(), list->columns, FO_FROZEN);
    list->refresh();
}

void FO_listclose(FoList* list)
{
    STATS_tablefree(&list->table);
    STATS_cardfree(&list->card);
    MENU_freeprim(list->arrows);
    list->arrows = nullptr;
    PIC_closeportraits();
    // The icon is the front end's helmet: the screen manager must not free
    // it with its own objects.
    if (PrmPictureTable* slots = SCREEN_objects(); slots && FE_FOICONENTRY < slots->count)
        slots->pictures[FE_FOICONENTRY] = nullptr;
}

void FO_listpictures(uint16_t team, const uint8_t* record)
{
    MENU_setteamicon(team, FE_FOICONENTRY);
    // The two bytes form one number: 1 and 44 give 1 * 256 + 44 = 300. Without a record the id is
    // -1.
    int32_t id = record ? record[PLAYER_PORTRAIT] << 8 | record[PLAYER_PORTRAIT + 1] : -1;
    PIC_loadportraitslot(id, 0);
}

// Checks the slot first, so callers get null and not the bytes of an unused slot.
const uint8_t* FO_siderecord(int32_t side, uint32_t slot)
{
    return OFFICE_usedslot(side, slot) ? GAME_teams[side].players[slot] : nullptr;
}

void FO_listrebuild(FoList* list)
{
    // The table is resized before the refresh, so that the card is filled for a row of the new
    // list.
    STATS_tablesize(&list->table, list->rows(), list->columns);
    list->refresh();
}

int32_t FO_listevent(FoList* list, int32_t event)
{
    switch (event) {
    case UI_BUTTON5:
    case UI_BUTTON6:
        MENU_soundmove();
        if (list->teamchange)
            list->teamchange(event);
        else
            FO_stepteam(event);
        // The other team can have a different number of players, so the rows are counted again
        // after the change.
        FO_listrebuild(list);
        return SCREEN_HANDLED;
    case UI_SELECT:
        MENU_soundselect();
        // The row is cast to unsigned, so a negative one arrives as a very large number; choose
        // has to check its range.
        list->choose(static_cast<uint32_t>(STATS_tablerow(&list->table)));
        FO_listrebuild(list);
        return SCREEN_HANDLED;
    case UI_ESC:
    case UI_PAUSE:
        MENU_soundselect();
        // A cancelled selection keeps the screen open and only redraws the list. Without a cancel
        // routine, or with nothing to cancel, the key leaves the screen.
        if (list->cancel && list->cancel())
            FO_listrebuild(list);
        else
            SCREEN_back();
        return SCREEN_HANDLED;
    default: {
        int32_t code = MENU_scrolllistevent(&list->table.list, event);
        // The card is refreshed whatever the event was, so it follows the highlight when scrolling
        // moves it.
        list->refresh();
        return code;
    }
    }
}

void FO_listtitles(FoList* list)
{
    // The frozen columns keep their own titles; the others shift by the scroll offset. With first
    // at 2, header FO_FROZEN shows the title of column FO_FROZEN + 2.
    int32_t first = STATS_tablefirstcolumn(&list->table);
    for (int32_t c = 0; c < FE_STATSCOLUMNS; c++)
        STATS_cardset(&list->card, FE_STATSCARDHEADER + c, FO_columntitle(c < FO_FROZEN ? c : c + first));
}

void FO_sidecell(int32_t side, uint32_t slot, int32_t column, char* out, size_t size)
{
    FO_recordcell(FO_siderecord(side, slot), column, out, size);
}
