// "PLAYERstats": the players of a group of teams or of one team ranked by a
// statistic of a category, with the filter, category and sort column in an
// option list, the list in a table and the cursor player on a card.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "frontend/statscreen.h"
#include "frontend/statscreens.h"
#include "frontend/statscreentable.h"
#include "graphics/picture.h"
#include "graphics/portrait.h"
#include "graphics/prm.h"
#include "platform/archive.h"

#include <cstdio>

namespace {

constexpr const char* HELP =
    "TAB = CHANGE FOCUS.|WHILE MENU:|   ~G ~I = MOVE CURSOR.|   ~H ~J = CHANGE OPTION.|OTHERWISE:|   ~G ~I = "
    "SCROLL PLAYERS.|   ~H ~J = SCROLL STATISTICS.|SPACEBAR, ESC = ~9.| |~2 OR ~3.@~4|   BUTTON = CHANGE OPTION.|   "
    "~13 PLAYERS.|   ~14 STATISTICS.|   LEFT/~8 ~9.|   ~6| |~1 OR ~3.@BUT1 = CHANGE FOCUS.|WHILE MENU:|   ~G ~I = "
    "MOVE CURSOR.|   ~H ~J = CHANGE OPTION.|OTHERWISE:|   ~G ~I = SCROLL PLAYERS.|   ~H ~J = SCROLL "
    "STATISTICS.|START, BUT3 = ~9.| |~1 OR ~2.";
// Room for the largest case, every group plus a full array of teams.
constexpr int32_t MAXFILTERS = STAT_GROUPS + RANK_MAXTEAMS;
constexpr int32_t MAXCOLUMNS = 16;
constexpr uint32_t TITLEDEPTH = 14;
constexpr int32_t ITEMFILTER = 0, ITEMCATEGORY = 1, ITEMSORT = 2, ITEMS = 3;

// The menu is a chain of pointers within this object: items point to sets, sets to entries, and
// entries to the text buffers. The object is static, so the chain stays valid for as long as the
// option list uses it.
struct PlayerStats {
    StatScreenState model;
    char filtertexts[MAXFILTERS][STATS_TEXTBYTES];
    ChoiceEntry filterentries[MAXFILTERS];
    ChoiceEntry categoryentries[STAT_CATEGORIES];
    char sorttexts[MAXCOLUMNS][STATS_TEXTBYTES];
    ChoiceEntry sortentries[MAXCOLUMNS];
    ChoiceSet sets[ITEMS];
    MenuItem items[ITEMS];
    const char* menutexts[FE_MENUSLOTS];
    MessageLines menustrings;
    MenuSpec menuspec;
    OptionList options;
    StatTable table;
    StatCard card;
    DisplayObject* pictures; // the player's portrait and his team's icon
    // The row the card was last drawn for; -1 matches no list row and so forces a redraw.
    int32_t shownrow;
    // The first scrolled column the headers were last drawn for, which run compares with the
    // table's present one.
    int32_t showncolumn;
};
PlayerStats ps;

void cell(int32_t row, int32_t column, char* out, size_t size)
{
    STATS_celltext(&ps.model, row, column, out, size);
}

// Refills the sort item's choices from the current category. The selected choice goes back to 0,
// which agrees with STATS_setcategory setting the model's sort column to 0.
void sortchoices()
{
    int32_t n = ps.model.columns < MAXCOLUMNS ? ps.model.columns : MAXCOLUMNS;
    for (int32_t c = 0; c < n; c++) {
        STATS_columnname(&ps.model, c, ps.sorttexts[c], STATS_TEXTBYTES);
        ps.sortentries[c] = {ps.sorttexts[c], c};
    }
    ps.sets[ITEMSORT] = {static_cast<uint8_t>(n), 0, ps.sortentries};
}

// The statistic headers over the table's scrolled columns.
void headers()
{
    STATS_cardset(&ps.card, FE_STATSCARDHEADER, "");
    int32_t first = STATS_tablefirstcolumn(&ps.table);
    for (int32_t c = 1; c < FE_STATSCOLUMNS; c++) {
        char name[STATS_TEXTBYTES] = "";
        // Slot c names category column first + c - 1, so with first at 3, slot 1 shows column 3
        // and the next slot column 4. Slots past the category's last column come out blank.
        STATS_columnname(&ps.model, first + c - 1, name, sizeof name);
        STATS_cardset(&ps.card, FE_STATSCARDHEADER + c, name);
    }
    ps.showncolumn = first;
}

// The icon is the front end's helmet: the screen manager must not free it
// with its own objects.
void clearicon()
{
    // Only the pointer is dropped and the picture itself is left alone. The checks cover a missing
    // slot table and one too short to hold the icon.
    if (PrmPictureTable* slots = SCREEN_objects(); slots && FE_FOICONENTRY < slots->count)
        slots->pictures[FE_FOICONENTRY] = nullptr;
}

void playercard()
{
    int32_t row = STATS_tablerow(&ps.table);
    StatPlayerCard card;
    STATS_playercard(&ps.model, row, &card);
    char line[STATS_LINEBYTES];
    STATS_cardset(&ps.card, FE_STATSCARDLINE, card.name);
    // Without a player the text is empty, and the plain format keeps a bare "#" from showing. The
    // height and weight lines below do the same with their labels.
    std::snprintf(line, sizeof line, card.jersey[0] ? "#%s" : "%s", card.jersey);
    STATS_cardset(&ps.card, FE_STATSCARDLINE + 1, line);
    std::snprintf(line, sizeof line, card.height[0] ? "HT: %s" : "%s", card.height);
    STATS_cardset(&ps.card, FE_STATSCARDLINE + 2, line);
    std::snprintf(line, sizeof line, card.weight[0] ? "WT: %s" : "%s", card.weight);
    STATS_cardset(&ps.card, FE_STATSCARDLINE + 3, line);
    STATS_cardset(&ps.card, FE_STATSCARDLINE + 4, card.position);
    STATS_cardset(&ps.card, FE_STATSCARDLINE + 5, card.team);
    MENU_setteamicon(card.teamid, FE_FOICONENTRY);
    // Clears the slot for a player without a team, so no helmet can stay there from the player
    // shown before.
    if (card.teamid < 0) clearicon();
    PIC_loadportraitslot(card.portrait, 0);
    // Remembered so that run redraws the card only when the cursor has moved to another row.
    ps.shownrow = row;
}

void heading()
{
    STATS_cardset(&ps.card, FE_STATSCARDHEADING, STAT_categories[ps.model.category].title);
}

// The table follows a new list: rows, columns, back to the top.
void listchanged(int32_t column)
{
    STATS_tablesize(&ps.table, STATS_rows(&ps.model), STATS_listcolumns(&ps.model));
    if (ListState* state = MENU_liststate(&ps.table.list)) UI_listscrollto(state, 0, column);
    UI_listrebuild(MENU_liststate(&ps.table.list));
    // The cursor may be on the same row number as before while the row now holds a different
    // player, so comparing rows alone would not redraw the card.
    ps.shownrow = -1;
    headers();
}

// Finds what the user changed by comparing each item's choice with the model, and handles one
// difference per call. Filter and category changes start the list at a fixed column, while a sort
// change scrolls to the column now ranked by.
void choicechanged()
{
    if (ps.sets[ITEMFILTER].current != ps.model.filter) {
        STATS_setfilter(&ps.model, ps.sets[ITEMFILTER].current);
        listchanged(0);
    } else if (ps.sets[ITEMCATEGORY].current != ps.model.category) {
        STATS_setcategory(&ps.model, ps.sets[ITEMCATEGORY].current);
        // Run after the model has the new category, whose columns it lists. It also puts the sort
        // choice back to 0, in step with the model; otherwise the next call would take the old
        // choice for a new sort request.
        sortchoices();
        // The item's choices were replaced in place, so its line on the menu has to be drawn
        // again.
        if (ps.options.menu) UI_menuredrawitem(ps.options.menu, &ps.items[ITEMSORT]);
        heading();
        listchanged(1);
    } else if (ps.sets[ITEMSORT].current != ps.model.sort) {
        STATS_setsort(&ps.model, ps.sets[ITEMSORT].current);
        // The name takes list column 0, so sort column 4 is found at list column 5.
        listchanged(ps.model.sort + 1);
    }
}

// The title band's three pictures in the screen's object slots, or their
// release; a picture the archive lacks is left out.
void titles(bool shown)
{
    // On release each slot is emptied without asking the archive, including any that was left out
    // when the titles were put up.
    for (uint32_t k = 0; k < FE_STATSTITLES; k++) {
        const int32_t picture = FE_PIC_STATSTITLE + static_cast<int32_t>(k);
        if (!shown)
            SCREEN_removeobject(FE_STATSTITLESLOT + k);
        else if (ARC_entrysize(PIC_getarchive(), picture) > 0)
            SCREEN_addobject(picture, FE_STATSTITLESLOT + k, TITLEDEPTH);
    }
}

void enter(void*)
{
    titles(true);
    // The model comes before the menu and the table, since the filter texts, the sort columns and
    // the table's size are all read from it.
    STATS_open(&ps.model);
    int32_t filters = STATS_filtercount(&ps.model);
    if (filters > MAXFILTERS) filters = MAXFILTERS;
    for (int32_t i = 0; i < filters; i++) {
        STATS_filtertext(&ps.model, i, ps.filtertexts[i], STATS_TEXTBYTES);
        ps.filterentries[i] = {ps.filtertexts[i], i};
    }
    for (int32_t i = 0; i < STAT_CATEGORIES; i++)
        ps.categoryentries[i] = {STAT_categorynames[i], i};
    // All three sets start at choice 0, the same values STATS_open leaves in the model, so
    // choicechanged sees no difference until the user makes one.
    ps.sets[ITEMFILTER] = {static_cast<uint8_t>(filters), 0, ps.filterentries};
    ps.sets[ITEMCATEGORY] = {STAT_CATEGORIES, 0, ps.categoryentries};
    sortchoices();
    // Each item refers to its set by address, which is why sortchoices can swap the sort choices
    // later without building the menu again.
    for (int32_t i = 0; i < ITEMS; i++)
        ps.items[i] = {" ", UI_ITEMCHOICE, UI_ITEMNOCALL, &ps.sets[i], nullptr};
    for (const char*& text : ps.menutexts)
        text = nullptr;
    ps.menustrings = {FE_MENUSLOTS, ps.menutexts};
    ps.menuspec = {UI_MENUTWOCOLUMNS | UI_MENUSOUNDS,
                   0,
                   nullptr,
                   0,
                   FE_FIRSTSLOT,
                   FE_secondslot(FE_STATSMENUROWS),
                   FE_STATSMENUROWS,
                   ITEMS,
                   ps.items,
                   &ps.items[0]};
    OptionListSpec shape = {&ps.options,       &ps.menuspec,         &ps.menustrings,
                            FE_PRIM_STATSMENU, FE_PRIM_STATSMENUBAR, {FE_PRIM_MENUPOPUP, -1},
                            MENU_SLIDENONE};
    MENU_createoptionlist(&shape);
    STATS_cardcreate(&ps.card);
    // Opened before the first playercard call below, which loads a portrait into slot 0.
    PIC_openportraits(1);
    ps.pictures = MENU_createprim(nullptr, FE_PRIM_STATSPICTURES, MENU_TEXTDEPTH);
    STATS_tablecreate(&ps.table, cell, STATS_rows(&ps.model), STATS_listcolumns(&ps.model), 1);
    heading();
    STATS_cardset(&ps.card, FE_STATSCARDHEADER, "NAME");
    ps.shownrow = -1;
    headers();
    // Draws the first card and records its row, so run does not draw it a second time.
    playercard();
}

int32_t run(void*, Control*, int32_t event)
{
    // Compared before the event is handled, so a cursor move caused by this event reaches the card
    // and headers on the next call.
    if (STATS_tablerow(&ps.table) != ps.shownrow) playercard();
    if (STATS_tablefirstcolumn(&ps.table) != ps.showncolumn) headers();
    int32_t code = MENU_optionscrollevent(&ps.options, &ps.table.list, event);
    switch (event) {
    case UI_POPUPCHOICE:
        choicechanged();
        // The list has been replaced, so the card is drawn at once instead of waiting for the next
        // call.
        playercard();
        return SCREEN_HANDLED;
    case UI_PAUSE:
        MENU_soundselect();
        SCREEN_unstack(&FE_seasonstatsscreen);
        SCREEN_back();
        return SCREEN_HANDLED;
    default:
        return code;
    }
}

// Releases the widgets before the model: the table's cells and the menu's choices come from it, so
// STATS_close goes last.
void leave(void*)
{
    STATS_tablefree(&ps.table);
    STATS_cardfree(&ps.card);
    MENU_freeprim(ps.pictures);
    ps.pictures = nullptr;
    titles(false);
    PIC_closeportraits();
    // The helmet must be out of the object slots before the screen manager frees what is in them.
    clearicon();
    MENU_freeoptionlist(&ps.options);
    STATS_close(&ps.model);
}

} // namespace

const ScreenDescriptor FE_playerstatsscreen = {enter, run, leave, HELP, "PLAYERstats", nullptr, SCREEN_DEFAULTBACKDROP,
                                               0xFF,  0,   0};

void FE_playerstatsopen()
{
    SCREEN_push(&FE_playerstatsscreen);
}
