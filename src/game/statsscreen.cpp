// "STATS": the players of one side ranked by a column of one category, with
// the team, category and sort column in a menu and the cursor's player on a
// card.
#include "game/statsscreen.h"
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/list.h"
#include "frontend/screen.h"
#include "frontend/statscreentable.h"
#include "game/lineup.h"
#include "game/pause.h"
#include "game/playbyplay.h"
#include "game/subs.h"
#include "graphics/prm.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Runs one pause screen on one static record, ss, whose model names the side, category and sort
// column and holds the ranked roster slots. The menu's choice sets hold what the user picked; run
// compares them with the model, and choicechanged copies a difference over and rebuilds. The table
// pulls its texts from the model through cell, while the card and the two header lines are pushed,
// so run checks shownrow and showncolumn to know when to fill them again. The STATSSCREEN routines
// work on the model they are given and don't touch ss.
constexpr const char* HELP = "TAB = CHANGE FOCUS.|WHILE MENU:|   ~G ~I = MOVE CURSOR.|   ~H ~J = CHANGE OPTION.|"
                             "OTHERWISE:|   ~G ~I = SCROLL PLAYERS.|   ~H ~J = SCROLL STATISTICS.|SPACEBAR, ESC = ~9.";
constexpr const char* NOPLAYERS = "NO PLAYERS WITH THIS STAT.";
constexpr int32_t MAXCOLUMNS = 8;
constexpr int32_t ITEMTEAM = 0, ITEMCATEGORY = 1, ITEMSORT = 2, ITEMS = 3;
constexpr size_t SORTBYTES = 16;

// A category outside 0 to 7 reads as category 0, so the column table is valid for a caller's model
// too.
const StatColumn* columnsof(const StatsScreenModel* model)
{
    const int32_t c = model->category >= 0 && model->category < STATSSCREEN_CATEGORIES ? model->category : 0;
    return STATSSCREEN_categories[c].columns;
}

struct StatsScreen {
    StatsScreenModel model;
    char teamnames[2][STATS_LINEBYTES];
    ChoiceEntry teams[2];
    ChoiceEntry categories[STATSSCREEN_CATEGORIES];
    char sorttexts[MAXCOLUMNS][SORTBYTES];
    ChoiceEntry sorts[MAXCOLUMNS];
    ChoiceSet sets[ITEMS];
    MenuItem items[ITEMS];
    const char* menutexts[FE_MENUSLOTS];
    MessageLines menustrings;
    MenuSpec menuspec;
    OptionList options;
    StatTable table;
    StatCard card;
    StatCard upper; // the labels' first lines, over the card's headers
    // The cursor row and scroll position the card and headers were last filled for; run refills
    // them when the table's differ.
    int32_t shownrow, showncolumn;
    int32_t sides[2]; // the team choice's sides, the pausing side first
};
StatsScreen ss;

void cell(int32_t row, int32_t column, char* out, size_t size)
{
    STATSSCREEN_cell(&ss.model, row, column, out, size);
}

// Joins a label's two lines into one menu text: "PASS " and "COMP" give "PASS COMP", the first
// line's trailing space being the gap. The set starts again at choice 0, so model.sort has to be 0
// as well when the category changes.
void sortchoices()
{
    const int32_t n = STATSSCREEN_columns(&ss.model);
    for (int32_t c = 0; c < n && c < MAXCOLUMNS; ++c) {
        std::snprintf(ss.sorttexts[c], SORTBYTES, "%s%s", STATSSCREEN_label(&ss.model, c, 0),
                      STATSSCREEN_label(&ss.model, c, 1));
        ss.sorts[c] = {ss.sorttexts[c], c};
    }
    ss.sets[ITEMSORT] = {static_cast<uint8_t>(n < MAXCOLUMNS ? n : MAXCOLUMNS), 0, ss.sorts};
}

// The two label lines of the visible columns: the table's column c shows
// its column c + first, whose cells are the category's column c + first - 1
// (the name comes first).  The second line stands in the card's header over
// the column, the first above it; a label of one line stands in the lower
// place, next to its column.
void headers()
{
    const int32_t first = STATS_tablefirstcolumn(&ss.table);
    STATS_cardset(&ss.card, FE_STATSCARDHEADER, "NAME");
    for (int32_t c = 1; c < FE_STATSCOLUMNS; ++c) {
        const int32_t column = first + c - 1;
        // Past the last column both lines come back empty, which blanks headers left from a wider
        // category.
        const char* top = STATSSCREEN_label(&ss.model, column, 0);
        const char* bottom = STATSSCREEN_label(&ss.model, column, 1);
        // For the label INT the second line is empty: after the swap INT stands in the card's
        // header and the line above is blank.
        if (*bottom == 0) std::swap(top, bottom);
        STATS_cardset(&ss.upper, FE_STATSCARDHEADER + c, top);
        STATS_cardset(&ss.card, FE_STATSCARDHEADER + c, bottom);
    }
    ss.showncolumn = first;
}

void playercard()
{
    const int32_t row = STATS_tablerow(&ss.table);
    // Noted before the early return below, or run would call again each time for a row without a
    // player.
    ss.shownrow = row;
    for (int32_t line = 0; line < 5; ++line)
        STATS_cardset(&ss.card, FE_STATSCARDLINE + line, "");
    // An empty list still has one table row for its message, so the cursor can be on row 0 with no
    // player behind it.
    if (row < 0 || row >= ss.model.count) return;
    const int32_t side = ss.model.side, player = ss.model.rows[row];
    char text[STATS_LINEBYTES], value[16];
    SUBS_playercolumn(side, player, 0, value, sizeof value);
    std::snprintf(text, sizeof text, "#%s", value);
    STATS_cardset(&ss.card, FE_STATSCARDLINE, text);
    SUBS_playername(side, player, text, sizeof text);
    STATS_cardset(&ss.card, FE_STATSCARDLINE + 1, text);
    STATS_cardset(&ss.card, FE_STATSCARDLINE + 2, SUBS_positionname(LINEUP_playerposition(side, player) & 0x3F));
    SUBS_playercolumn(side, player, 5, value, sizeof value);
    std::snprintf(text, sizeof text, "HT: %s", value);
    STATS_cardset(&ss.card, FE_STATSCARDLINE + 3, text);
    SUBS_playercolumn(side, player, 4, value, sizeof value);
    std::snprintf(text, sizeof text, "WT: %s", value);
    STATS_cardset(&ss.card, FE_STATSCARDLINE + 4, text);
}

// The rows again, the cursor at the top.
void rebuild()
{
    STATSSCREEN_build(&ss.model);
    // One row stays even without players, for the message; the extra column is the name.
    STATS_tablesize(&ss.table, ss.model.count > 0 ? ss.model.count : 1, STATSSCREEN_columns(&ss.model) + 1);
    if (ListState* state = MENU_liststate(&ss.table.list)) {
        UI_listscrollto(state, 0, 0);
        UI_listrebuild(state);
    }
    STATS_cardset(&ss.card, FE_STATSCARDHEADING, STATSSCREEN_categories[ss.model.category].title);
    headers();
    playercard();
}

// Copies one difference a call, tested in the order team, category, sort. A new category has to
// win over the sort choice, which still refers to the old category's columns; sortchoices then
// puts that choice at 0 like model.sort. A new team keeps category and sort.
void choicechanged()
{
    if (ss.sides[ss.sets[ITEMTEAM].current] != ss.model.side) {
        ss.model.side = ss.sides[ss.sets[ITEMTEAM].current];
    } else if (ss.sets[ITEMCATEGORY].current != ss.model.category) {
        ss.model.category = ss.sets[ITEMCATEGORY].current;
        ss.model.sort = 0;
        sortchoices();
        if (ss.options.menu != nullptr) UI_menuredrawitem(ss.options.menu, &ss.items[ITEMSORT]);
    } else if (ss.sets[ITEMSORT].current != ss.model.sort) {
        ss.model.sort = ss.sets[ITEMSORT].current;
    }
    rebuild();
}

// The team choice's value is a menu place that sides turns into a side: when side 1 paused, sides
// is {1, 0} and choice 0 means side 1. The emptied model has category and sort 0 like the fresh
// choice sets, so run finds no difference at first.
void enter(void*)
{
    const int32_t first = PAUSE_state.side & 1;
    ss.sides[0] = first;
    ss.sides[1] = 1 - first;
    ss.model = {};
    ss.model.side = first;
    for (int32_t i = 0; i < 2; ++i) {
        MSG_teamname(ss.sides[i], ss.teamnames[i], sizeof ss.teamnames[i]);
        ss.teams[i] = {ss.teamnames[i], i};
    }
    for (int32_t i = 0; i < STATSSCREEN_CATEGORIES; ++i)
        ss.categories[i] = {STATSSCREEN_categorynames[i], i};
    ss.sets[ITEMTEAM] = {2, 0, ss.teams};
    ss.sets[ITEMCATEGORY] = {STATSSCREEN_CATEGORIES, 0, ss.categories};
    sortchoices();
    for (int32_t i = 0; i < ITEMS; ++i)
        ss.items[i] = {" ", UI_ITEMCHOICE, UI_ITEMNOCALL, &ss.sets[i], nullptr};
    for (const char*& text : ss.menutexts)
        text = nullptr;
    ss.menustrings = {FE_MENUSLOTS, ss.menutexts};
    ss.menuspec = {UI_MENUTWOCOLUMNS | UI_MENUSOUNDS,
                   0,
                   nullptr,
                   0,
                   FE_FIRSTSLOT,
                   FE_secondslot(FE_STATSMENUROWS),
                   FE_STATSMENUROWS,
                   ITEMS,
                   ss.items,
                   &ss.items[0]};
    OptionListSpec shape = {&ss.options,       &ss.menuspec,         &ss.menustrings,
                            FE_PRIM_STATSMENU, FE_PRIM_STATSMENUBAR, {FE_PRIM_MENUPOPUP, -1},
                            MENU_SLIDENONE};
    MENU_createoptionlist(&shape);
    STATS_cardcreate(&ss.card);
    STATS_cardcreate(&ss.upper);
    // Both cards are created alike and so at the same place; the upper one is then moved by the
    // header rise.
    if (ss.upper.prim != nullptr) {
        int16_t x = 0, y = 0;
        prmGetScreenOffset(ss.upper.prim, &x, &y);
        prmSetScreenOffset(ss.upper.prim, x, static_cast<int16_t>(y - FE_STATSHEADERRISE));
    }
    STATS_tablecreate(&ss.table, cell, 1, 2, 1);
    rebuild();
}

// The first two tests catch cursor moves and scrolling since the last call; what this event moves
// is caught by the next one.
int32_t run(void*, Control*, int32_t event)
{
    if (STATS_tablerow(&ss.table) != ss.shownrow) playercard();
    if (STATS_tablefirstcolumn(&ss.table) != ss.showncolumn) headers();
    const int32_t code = MENU_optionscrollevent(&ss.options, &ss.table.list, event);
    switch (event) {
    case UI_POPUPCHOICE:
    case UI_CHOICEPREVIOUS:
    case UI_CHOICENEXT:
        choicechanged();
        return SCREEN_HANDLED;
    case UI_PAUSE:
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    default:
        break;
    }
    // A choice that changed without one of the events above is found by comparison.
    if (ss.sides[ss.sets[ITEMTEAM].current] != ss.model.side || ss.sets[ITEMCATEGORY].current != ss.model.category ||
        ss.sets[ITEMSORT].current != ss.model.sort)
        choicechanged();
    return code;
}

void leave(void*)
{
    STATS_tablefree(&ss.table);
    STATS_cardfree(&ss.upper);
    STATS_cardfree(&ss.card);
    MENU_freeoptionlist(&ss.options);
}

const ScreenDescriptor screen = {enter, run, leave, HELP, "STATS", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};

} // namespace

int32_t STATSSCREEN_columns(const StatsScreenModel* model)
{
    return STAT_columncount(columnsof(model));
}

void STATSSCREEN_build(StatsScreenModel* model)
{
    // Stays 0 when no ranking comes back, which the cell routine shows as the message.
    model->count = 0;
    const StatColumn* table = columnsof(model);
    const int32_t columns = STAT_columncount(table);
    const int32_t sort = model->sort >= 0 && model->sort < columns ? model->sort : 0;
    RankingList* list = STAT_buildrankingfromtable(RANK_ONETEAM | RANK_NONZERO, 55, table, sort, model->side & 1, 0);
    if (list == nullptr) return;
    // The slots are copied out because the list is freed below; 55 is the size of rows.
    for (int32_t i = 0; i < list->count && i < 55; ++i)
        model->rows[model->count++] = list->items[i];
    STAT_freeranking(list);
}

void STATSSCREEN_cell(const StatsScreenModel* model, int32_t row, int32_t column, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    if (model->count == 0) {
        if (row == 0 && column == 0) std::snprintf(out, size, "%s", NOPLAYERS);
        return;
    }
    if (row < 0 || row >= model->count) return;
    const int32_t player = model->rows[row];
    if (column == 0) {
        SUBS_playername(model->side, player, out, size);
        return;
    }
    const StatColumn* table = columnsof(model);
    // Table column 3 is category column 2, PCT for passing, because the name takes column 0.
    if (column - 1 >= STAT_columncount(table)) return;
    STAT_formatplayercolumn(player, table[column - 1], model->side & 1, out, size, 0);
}

const char* STATSSCREEN_label(const StatsScreenModel* model, int32_t column, int32_t line)
{
    const StatColumn* table = columnsof(model);
    if (column < 0 || column >= STAT_columncount(table)) return "";
    const char* label = table[column].label;
    // The second line starts after the first one's terminator: PASS with its space is 5 characters
    // long, so COMP begins at 6.
    return line == 0 ? label : label + std::strlen(label) + 1;
}

void PAUSE_openstats()
{
    SCREEN_push(&screen);
}
