// "REORDERroster": LEFT and RIGHT choose a position; the list shows the
// team's players at it, ENTER picks one, and the list becomes the team's
// other players ranked by their overall rating, where ENTER picks his
// partner: the two exchange places (each taking the other's position).  A
// position nobody plays lists the others at once, and the one picked takes
// the position.
#include "frontend/controls.h"
#include "frontend/fo_list.h"
#include "frontend/frontoffice.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "game/team.h"
#include "league/office.h"
#include "league/ranking.h"
#include "league/rosteredits.h"
#include "league/stats.h"

#include <cstdio>

namespace {

constexpr const char* HELP = "~G ~I = SCROLL PLAYERS.|~H ~J = CHOOSE POSITION.|LEFT/RIGHT SHIFT = CHANGE "
                             "TEAMS.|ENTER = SELECT PLAYER.|SPACEBAR, ESC = CANCEL SELECTION OR GO TO ~9.";
constexpr int32_t OVERALL = 255; // the rating index of the overall rating

int32_t rows();
void refresh();
void pick(uint32_t row);
void teamchange(int32_t event);
bool cancel();
FoList screen = {{}, {}, FO_FROZEN, rows, refresh, pick, teamchange, cancel};

struct Reorder {
    uint8_t position = 0;
    int32_t picked = -1; // the slot of the player at the position, -1 while none
    uint8_t atposition[ROSTER_SLOTS] = {};
    uint32_t count = 0;            // players at the position
    RankingList* others = nullptr; // the rest of the team, best first
    uint8_t excluded[ROSTER_SLOTS] = {};
};
Reorder order;

// Whether the list shows the ranked others: after a pick, or when nobody
// plays the position.
bool showingothers()
{
    return order.picked >= 0 || order.count == 0;
}

// The position's players and the ranking of the others, side 0 as loaded.
void buildlists()
{
    order.count = 0;
    for (uint32_t slot = 0; slot < ROSTER_SLOTS; slot++) {
        bool used = OFFICE_usedslot(0, slot);
        bool at = used && (GAME_teams[0].players[slot][PLAYER_POSITION] & PLAYER_POSITIONMASK) == order.position;
        if (at) order.atposition[order.count++] = static_cast<uint8_t>(slot);
        order.excluded[slot] = !used || at ? 1 : 0;
    }
    STAT_freeranking(order.others);
    RankingExtra extra;
    extra.rating = OVERALL;
    extra.excluded = order.excluded;
    order.others = STAT_buildranking(RANK_ONETEAM | RANK_RATING | RANK_EXCLUDE, ROSTER_SLOTS, {}, 0, extra);
}

// The roster slot of a row of the list shown, -1 past its end.
int32_t slotofrow(int32_t row)
{
    if (row < 0) return -1;
    if (!showingothers()) return row < static_cast<int32_t>(order.count) ? order.atposition[row] : -1;
    return order.others && row < order.others->count ? order.others->items[row] : -1;
}

int32_t rows()
{
    if (!showingothers()) return static_cast<int32_t>(order.count);
    return order.others ? order.others->count : 0;
}

void cell(int32_t row, int32_t column, char* out, size_t size)
{
    int32_t slot = slotofrow(row);
    if (slot < 0) {
        if (size) out[0] = 0;
        return;
    }
    FO_sidecell(0, static_cast<uint32_t>(slot), column, out, size);
}

void refresh()
{
    char text[STATS_LINEBYTES];
    STATS_cardset(&screen.card, FE_STATSCARDHEADING, ROSTER_teamname(FO_team));
    std::snprintf(text, sizeof text, "POSITION %s", FO_positionname(order.position));
    STATS_cardset(&screen.card, FE_STATSCARDLINE, text);
    if (order.picked >= 0) {
        char name[24];
        FO_recordcell(GAME_teams[0].players[order.picked], 1, name, sizeof name);
        std::snprintf(text, sizeof text, "SWAP %s WITH", name);
    } else if (order.count == 0) {
        std::snprintf(text, sizeof text, "NEW %s", FO_positionname(order.position));
    } else {
        text[0] = 0;
    }
    STATS_cardset(&screen.card, FE_STATSCARDLINE + 1, text);
    for (int32_t c = 0; c < FE_STATSCOLUMNS; c++)
        STATS_cardset(&screen.card, FE_STATSCARDHEADER + c, "");
    int32_t slot = slotofrow(STATS_tablerow(&screen.table));
    FO_listpictures(FO_team, slot >= 0 ? FO_siderecord(0, static_cast<uint32_t>(slot)) : nullptr);
}

void pick(uint32_t row)
{
    int32_t slot = slotofrow(static_cast<int32_t>(row));
    if (slot < 0 || !OFFICE_usedslot(0, static_cast<uint32_t>(slot))) return;
    if (order.count == 0) {
        // Nobody to swap with: the player takes the position.
        FO_reorderassign(static_cast<uint32_t>(slot), order.position);
        buildlists();
        return;
    }
    if (order.picked < 0) {
        if (!order.others || order.others->count == 0) {
            FO_reordernopartner();
            return;
        }
        order.picked = slot;
        return;
    }
    uint32_t first = static_cast<uint32_t>(order.picked);
    order.picked = -1;
    ROSTER_buildkeymaps();
    FO_reorderswap(first, static_cast<uint32_t>(slot));
    ROSTER_freekeymaps();
    buildlists();
}

void teamchange(int32_t event)
{
    FO_stepteam(event);
    order.picked = -1;
    buildlists();
}

// SPACEBAR and ESC cancel a picked player first.
bool cancel()
{
    if (order.picked < 0) return false;
    order.picked = -1;
    return true;
}

void enter(void*)
{
    order.picked = -1;
    order.position = 0;
    // Whatever an earlier visit left went with its heap.
    order.others = nullptr;
    OFFICE_loadside(0, FO_team);
    buildlists();
    FO_listopen(&screen, cell);
}

int32_t run(void*, Control*, int32_t event)
{
    if (event == UI_LEFT || event == UI_RIGHT) {
        MENU_soundmove();
        order.position = static_cast<uint8_t>((order.position + (event == UI_LEFT ? POS_COUNT - 1 : 1)) % POS_COUNT);
        order.picked = -1;
        buildlists();
        FO_listrebuild(&screen);
        return SCREEN_HANDLED;
    }
    return FO_listevent(&screen, event);
}

void leave(void*)
{
    FO_listclose(&screen);
    STAT_freeranking(order.others);
    order.others = nullptr;
}

} // namespace

const ScreenDescriptor FO_reorderscreen = {
    enter, run, leave, HELP, "REORDERroster", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, SCREEN_ESCSTAYS};
