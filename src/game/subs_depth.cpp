// "GLOBALoffense"/"GLOBALdefense": one position's players in the order of
// their depth; a player marked to sub out and another chosen to sub in
// change places in every formation of the offence or the defence.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/list.h"
#include "frontend/menuctl.h"
#include "frontend/screen.h"
#include "frontend/statscreentable.h"
#include "frontend/toolkit.h"
#include "game/subs.h"
#include "game/subsint.h"

#include "game/lineup.h"
#include "platform/report.h"

#include <cstdio>
#include <cstring>

namespace {

// Lists one position's players by depth and swaps two of them in two steps, all on the static
// record ds. ds.out carries the state between events: NOBODY while nobody is marked, else the
// roster slot marked by the first selection and left out of the list until a second selection, ESC
// or a change of position clears it. Each of these steps ends in rebuild, which reads the depth
// order again and refills rows, the source of the table's texts and the fatigue bars.
constexpr const char* HELP =
    "TAB = CHANGE FOCUS.|WHILE POSITION:|   ~H ~J = CHANGE POSITION.|OTHERWISE TO SUB OUT/IN:|   ~G ~I = SCROLL "
    "PLAYERS.|   ~H ~J = SCROLL ATTRIBUTES.|   ENTER = SELECT PLAYER.|   ESC = CANCEL SUB OUT.|ESC = ~9.";
constexpr int32_t OFFENCEPOSITIONS = 10, DEFENCEPOSITIONS = 11;
constexpr int32_t COLUMNS = 23; // jersey .. height and the ratings STR .. INJ
constexpr int32_t NOBODY = -1;

ChoiceEntry OFFENCE[OFFENCEPOSITIONS] = {{"QB", 0}, {"HB", 1}, {"FB", 2}, {"WR", 3}, {"TE", 4},
                                         {"LT", 5}, {"LG", 6}, {"C", 7},  {"RG", 8}, {"RT", 9}};
// The values go on from the offence's at 10, so position takes the entry's value and not its place
// in the menu.
ChoiceEntry DEFENCE[DEFENCEPOSITIONS] = {{"LE", 10},   {"RE", 11},   {"DT", 12},   {"LOLB", 13},
                                         {"LILB", 14}, {"RILB", 15}, {"ROLB", 16}, {"LCB", 17},
                                         {"RCB", 18},  {"FS", 19},   {"SS", 20}};

struct DepthScreen {
    int32_t defence;
    ChoiceSet positions;
    MenuItem item;
    const char* texts[FE_MENUSLOTS];
    MessageLines strings;
    MenuSpec shape;
    OptionList options;
    StatTable table;
    uint8_t shownposition;
    int32_t out; // the player marked to sub out, NOBODY
    int32_t count;
    int32_t rows[SUBS_ROSTER];
};
DepthScreen ds;

int32_t position()
{
    return static_cast<int32_t>(ds.positions.entries[ds.positions.current].value);
}

void cell(int32_t row, int32_t column, char* out, size_t size)
{
    out[0] = 0;
    if (row < 0 || row >= ds.count) return;
    SUBS_playercolumn(SUBS_side(), ds.rows[row], column, out, size);
}

// The list's position and each listed player's, for the log.
void report()
{
    char line[16 + 5 * SUBS_ROSTER];
    int32_t n = std::snprintf(line, sizeof line, "SUBS LIST %s %d", SUBS_positionname(position()), ds.count);
    // snprintf returns the length it wanted, so n can pass the buffer's size; the test then ends
    // the loop before the remaining size wraps round.
    for (int32_t i = 0; i < ds.count && n > 0 && n < static_cast<int32_t>(sizeof line); ++i)
        n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), " %s",
                           SUBS_positionname(LINEUP_playerposition(SUBS_side(), ds.rows[i]) & 0x3F));
    APP_report("%s\n", line);
}

// NOBODY for a row past the end leads SUBS_fatiguebar to -1, and the row gets no bar.
int32_t rowplayer(int32_t row)
{
    return row >= 0 && row < ds.count ? ds.rows[row] : NOBODY;
}

// The position's players in depth order, without the one marked to sub out;
// the cursor goes to the player asked for.
void rebuild(int32_t cursorplayer)
{
    int32_t all[SUBS_ROSTER];
    const int32_t n = SUBS_depthlist(SUBS_side(), position(), all);
    ds.count = 0;
    int32_t cursor = 0;
    for (int32_t i = 0; i < n; ++i) {
        // With depth order 7, 12, 30, player 12 marked and 30 asked for, rows becomes 7, 30 and
        // the cursor 1. A player not found leaves it at 0.
        if (all[i] == ds.out) continue;
        if (all[i] == cursorplayer) cursor = ds.count;
        ds.rows[ds.count++] = all[i];
    }
    ds.shownposition = ds.positions.current;
    report();
    STATS_tablesize(&ds.table, ds.count, COLUMNS);
    if (ListState* state = MENU_liststate(&ds.table.list)) UI_listscrollto(state, cursor, 0);
    // Comes after the sizing and scrolling, since the bars are placed by the list's window.
    SUBS_barsshow(&ds.table, FE_SUBSFATIGUECOLUMN, rowplayer);
}

void enter(void*)
{
    ds.positions = ds.defence == 0 ? ChoiceSet{OFFENCEPOSITIONS, 0, OFFENCE} : ChoiceSet{DEFENCEPOSITIONS, 0, DEFENCE};
    ds.item = {" ", UI_ITEMCHOICE, UI_ITEMNOCALL, &ds.positions, nullptr};
    for (const char*& text : ds.texts)
        text = nullptr;
    ds.strings = {FE_MENUSLOTS, ds.texts};
    ds.shape = {UI_MENUTWOCOLUMNS | UI_MENUSOUNDS,
                0,
                nullptr,
                0,
                FE_FIRSTSLOT,
                FE_secondslot(FE_STATSMENUROWS),
                FE_STATSMENUROWS,
                1,
                &ds.item,
                &ds.item};
    OptionListSpec shape = {
        &ds.options,   &ds.shape, &ds.strings, FE_PRIM_STATSMENU, FE_PRIM_STATSMENUBAR, {FE_PRIM_MENUPOPUP, -1},
        MENU_SLIDENONE};
    MENU_createoptionlist(&shape);
    ds.out = NOBODY;
    // The table's narrow first column holds the jersey number, its wide
    // second the name.
    STATS_tablecreate(&ds.table, cell, 1, COLUMNS, 2, true, FE_PRIM_SUBSTABLE);
    // Has to come before the first rebuild: SUBS_barsshow does nothing until the bars are open.
    SUBS_barsopen();
    rebuild(NOBODY);
}

// The marked player is missing from the list, so he can't be swapped with himself.
void choose(int32_t row)
{
    if (row < 0 || row >= ds.count) return;
    const int32_t player = ds.rows[row];
    if (ds.out == NOBODY) {
        ds.out = player;
        rebuild(NOBODY);
        return;
    }
    const int32_t out = ds.out;
    // Cleared before rebuild so that he is listed again, with the cursor on him at his new depth;
    // when the swap is refused he is back at his old one.
    ds.out = NOBODY;
    SUBS_swapglobal(SUBS_side(), ds.defence, out, player);
    rebuild(out);
}

int32_t run(void*, Control* focus, int32_t event)
{
    const bool onlist = focus != nullptr && focus == ds.table.list.list;
    if (event == UI_SELECT && onlist) {
        choose(STATS_tablerow(&ds.table));
        return SCREEN_HANDLED;
    }
    // ESC with a player marked drops the mark and stays on the screen; without one it goes on to
    // the menu code below.
    if (event == UI_ESC && ds.out != NOBODY) {
        const int32_t out = ds.out;
        ds.out = NOBODY;
        rebuild(out);
        return SCREEN_HANDLED;
    }
    const int32_t code = MENU_optionscrollevent(&ds.options, &ds.table.list, event);
    if (ds.positions.current != ds.shownposition) {
        // The mark belongs to the old position's list, so it doesn't carry over.
        ds.out = NOBODY;
        rebuild(NOBODY);
    }
    // The list may have scrolled: the bars follow its window.
    SUBS_barsshow(&ds.table, FE_SUBSFATIGUECOLUMN, rowplayer);
    return code;
}

void leave(void*)
{
    SUBS_barsclose();
    STATS_tablefree(&ds.table);
    MENU_freeoptionlist(&ds.options);
}

// Not const, because SUBS_opendepth sets the title for each opening.
ScreenDescriptor depthscreen = {enter, run, leave, HELP, "GLOBALoffense ", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};

} // namespace

void SUBS_opendepth(int32_t defence)
{
    // Set before the push, as enter picks the positions from it.
    ds.defence = defence != 0 ? 1 : 0;
    depthscreen.title = ds.defence == 0 ? "GLOBALoffense" : "GLOBALdefense";
    SCREEN_push(&depthscreen);
}
