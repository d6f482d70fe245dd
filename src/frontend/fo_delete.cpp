// "DELETEplayer": the created players with their teams ("(FA)" for free
// agents); ENTER deletes the highlighted one when the rules allow it.
#include "frontend/controls.h"
#include "frontend/frontoffice.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "frontend/statscreentable.h"
#include "league/rosteredits.h"
#include "league/stats.h"

#include <cstdio>

namespace {

constexpr const char* HELP = "~G ~I = SCROLL PLAYERS.|ENTER = DELETE PLAYER.|SPACEBAR, ESC = ~9.";
constexpr int32_t COLUMNS = 4; // jersey, name, position, team

// The table's rows are indexes into keys, of which the first count are valid. The cell routine
// gets no context pointer, so this state lives at file scope.
struct Screen {
    StatTable table;
    StatCard card;
    uint16_t keys[ROSTER_CREATEDPLAYERS];
    int32_t count;
};
Screen screen;

// Walks the created players from key 0 until a key of 0 comes back; the bound on count keeps the
// list inside the array.
void collect()
{
    screen.count = 0;
    for (uint16_t key = ROSTER_nextcreated(0); key && screen.count < static_cast<int32_t>(ROSTER_CREATEDPLAYERS);
         key = ROSTER_nextcreated(key))
        screen.keys[screen.count++] = key;
}

// The team whose edit row holds the key, "(FA)" for none.
const char* teamof(uint16_t key)
{
    const uint8_t* edits = ROSTER_editsdata();
    const LeagueTeamList& list = SEAS_leagueteams;
    for (uint32_t at = 0; edits && at < EDITS_SLOTS; at++) {
        // Keys are stored low byte first, two bytes to a slot. Without edit data the loop does not
        // run and the player shows as a free agent.
        if ((edits[EDITS_KEYS + 2 * at] | edits[EDITS_KEYS + 2 * at + 1] << 8) != key) continue;
        // The slots run team after team, ROSTER_SLOTS to each, so slot ROSTER_SLOTS is the first
        // of row 1. A row past the league's team list gives an empty text.
        uint32_t row = at / ROSTER_SLOTS;
        return row < list.count ? ROSTER_teamname(list.ids[row]) : "";
    }
    return "(FA)";
}

void cell(int32_t row, int32_t column, char* out, size_t size)
{
    // The text is emptied first, so the early returns below leave a blank cell.
    if (size) out[0] = 0;
    if (screen.count == 0) {
        if (row == 0 && column == 1) std::snprintf(out, size, "NO CREATED PLAYERS");
        return;
    }
    if (row < 0 || row >= screen.count) return;
    if (column == FO_FROZEN)
        std::snprintf(out, size, "%s", teamof(screen.keys[row]));
    else
        FO_recordcell(ROSTER_getplayer(screen.keys[row])->bytes, column, out, size);
}

// Keys and table size have to change together, otherwise the table could show rows that keys no
// longer holds.
void rebuild()
{
    collect();
    STATS_tablesize(&screen.table, screen.count, COLUMNS);
}

void enter(void*)
{
    collect();
    STATS_cardcreate(&screen.card);
    STATS_cardset(&screen.card, FE_STATSCARDHEADING, "CREATED PLAYERS");
    STATS_tablecreate(&screen.table, cell, screen.count, COLUMNS, COLUMNS);
}

int32_t run(void*, Control*, int32_t event)
{
    switch (event) {
    case UI_SELECT: {
        MENU_soundselect();
        int32_t row = STATS_tablerow(&screen.table);
        // The row is checked because an empty list has no player behind its message row.
        // FO_deletecreated asks its own question and shows its own refusals, so its result is not
        // needed: the list is rebuilt either way.
        if (row >= 0 && row < screen.count) FO_deletecreated(screen.keys[row]);
        rebuild();
        return SCREEN_HANDLED;
    }
    case UI_ESC:
    case UI_PAUSE:
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    default:
        return MENU_scrolllistevent(&screen.table.list, event);
    }
}

void leave(void*)
{
    STATS_tablefree(&screen.table);
    STATS_cardfree(&screen.card);
}

} // namespace

const ScreenDescriptor FO_deletescreen = {
    enter, run, leave, HELP, "DELETEplayer", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, SCREEN_ESCSTAYS};
