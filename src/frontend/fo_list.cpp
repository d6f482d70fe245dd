// The list and the keys the front office's player screens share.
#include "frontend/fo_list.h"

#include "frontend/controls.h"
#include "frontend/frontoffice.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "game/team.h"
#include "graphics/prm.h"
#include "league/office.h"

namespace {

// A click on an arrow: the sub-prim's reference is the item.
int32_t arrowpress(int32_t reference, int32_t, intptr_t)
{
    TRADE_arrowclick(reference);
    return 2;
}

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

void FO_listopen(FoList* list, StatCellRoutine cell)
{
    OFFICE_loadside(0, FO_team);
    STATS_cardcreate(&list->card);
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
}

void FO_listrebuild(FoList* list)
{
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
        FO_listrebuild(list);
        return SCREEN_HANDLED;
    case UI_SELECT:
        MENU_soundselect();
        list->choose(static_cast<uint32_t>(STATS_tablerow(&list->table)));
        FO_listrebuild(list);
        return SCREEN_HANDLED;
    case UI_ESC:
    case UI_PAUSE:
        MENU_soundselect();
        if (list->cancel && list->cancel())
            FO_listrebuild(list);
        else
            SCREEN_back();
        return SCREEN_HANDLED;
    default: {
        int32_t code = MENU_scrolllistevent(&list->table.list, event);
        list->refresh();
        return code;
    }
    }
}

void FO_listtitles(FoList* list)
{
    int32_t first = STATS_tablefirstcolumn(&list->table);
    for (int32_t c = 0; c < FE_STATSCOLUMNS; c++)
        STATS_cardset(&list->card, FE_STATSCARDHEADER + c, FO_columntitle(c < FO_FROZEN ? c : c + first));
}

void FO_sidecell(int32_t side, uint32_t slot, int32_t column, char* out, size_t size)
{
    FO_recordcell(OFFICE_usedslot(side, slot) ? GAME_teams[side].players[slot] : nullptr, column, out, size);
}
