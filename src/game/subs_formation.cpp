// "OFFENSIVE subs"/"DEFENSIVE subs", the formation groups of the side's
// playbook, and "NONGLOBALoff"/"NONGLOBALdef", one formation's eleven slots
// with the players who may take the chosen one.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/list.h"
#include "frontend/menuctl.h"
#include "frontend/screen.h"
#include "frontend/statscreentable.h"
#include "frontend/toolkit.h"
#include "game/lineup.h"
#include "game/pause.h"
#include "game/subs.h"
#include "game/subsint.h"
#include "plays/playbook.h"

#include <cstdio>
#include <cstring>

namespace {

// Runs two stacked screens for substitutions inside formations. The first lists the groups that
// SUBS_buildformations gathers from the loaded book; choosing a row copies the picked formation
// into fs and pushes the second, a table that shows either the eleven slots or the candidates for
// one of them, as fs.choosing says. SUBS_openformations has to set fl.defence before its push,
// since listenter reads it to decide which book to load. A chosen replacement goes straight into
// the lineup through SUBS_replaceslot.
constexpr const char* LISTHELP =
    "~G ~I = MOVE CURSOR.|ENTER = SELECT OPTION.|WHEN DROP DOWN LIST:|   ~G ~I = MOVE CURSOR.|   ENTER = SELECT "
    "OPTION.|   ESC = CANCEL DROP DOWN.|SPACEBAR, ESC = ~9.";
constexpr const char* FORMATIONHELP =
    "~G ~I = SCROLL ATTRIBUTES.|~H ~J = SCROLL PLAYER POSITIONS.|ENTER = SELECT PLAYER TO SUB OUT.|WHILE SUB IN:|  "
    " ~G ~I = SCROLL PLAYERS.|   ~H ~J = SCROLL ATTRIBUTES.|   ESC = CANCEL SUB OUT.|   ENTER = SELECT PLAYER TO SUB "
    "IN.|ESC = ~9.";
constexpr const char* NOPLAYERS = "NO PLAYERS AVAILABLE.";
constexpr int32_t SLOTS = 11;
constexpr int32_t COLUMNS = 24; // the slot's position, then the player columns
constexpr size_t TITLEBYTES = 64;

// ---- the formation list -------------------------------------------------------------------

struct FormationList {
    int32_t defence;
    SubsHeldBooks held;
    SubsFormationList groups;
    // Storage behind the menu: items point at sets and sets at entries, so all three have to
    // outlive the option list.
    ChoiceEntry entries[SUBS_GROUPS][SUBS_GROUPFORMATIONS];
    ChoiceSet sets[SUBS_GROUPS];
    // The choice of each row when listrun last looked; a difference from sets[row].current is how
    // a new pick is noticed.
    uint8_t shown[SUBS_GROUPS];
    MenuItem items[SUBS_GROUPS];
    const char* texts[FE_MENUSLOTS];
    MessageLines strings;
    MenuSpec shape;
    OptionList options;
};
FormationList fl;

// Declared ahead because chosen and listrun call it, while its body needs fs and formationscreen
// from further down.
void openformation(int32_t row);

void chosen(MenuItem* item)
{
    // The row is the item's distance from the start of the array, so an item with this callback
    // must sit in fl.items: &fl.items[3] gives row 3.
    openformation(static_cast<int32_t>(item - fl.items));
}

void listenter(void*)
{
    // Held before the load below changes a playbook slot, so that listleave puts back what was
    // there on entry.
    fl.held = SUBS_holdbooks();
    const int32_t side = SUBS_side();
    // The groups are read from the loaded book, so this load has to come before
    // SUBS_buildformations.
    if (fl.defence == 0)
        PLAY_loadteamoffense(side);
    else
        PLAY_loadteamdefense(side);
    SUBS_buildformations(fl.defence, &fl.groups);
    const int32_t book = fl.defence;
    for (int32_t row = 0; row < fl.groups.count; ++row) {
        const SubsGroup& g = fl.groups.groups[row];
        for (int32_t f = 0; f < g.count; ++f)
            fl.entries[row][f] = {PLAY_formationlabel(book, g.formations[f]), f};
        // The set and shown both start at 0, otherwise listrun would take the starting state for a
        // new pick.
        fl.sets[row] = {g.count, 0, fl.entries[row]};
        fl.shown[row] = 0;
        // A group with choices gets a popup of its formations; any other becomes a plain row, for
        // which openformation takes the first formation.
        fl.items[row] = g.choices != 0 && g.count > 0
                            ? MenuItem{g.name, UI_ITEMCHOICE | UI_ITEMPOPUP, 0, &fl.sets[row], chosen}
                            : MenuItem{g.name, 0, 0, nullptr, chosen};
    }
    for (const char*& text : fl.texts)
        text = nullptr;
    fl.strings = {FE_MENUSLOTS, fl.texts};
    // With no groups the menu still gets one row, a blank item without a callback, so choosing it
    // opens nothing.
    const uint8_t rows = static_cast<uint8_t>(fl.groups.count > 0 ? fl.groups.count : 1);
    if (fl.groups.count == 0) fl.items[0] = {" ", 0, 0, nullptr, nullptr};
    fl.shape = {UI_MENUSOUNDS, 0,    nullptr,  0,           FE_FIRSTSLOT, FE_secondslot(FE_GAMESETTINGSROWS),
                rows,          rows, fl.items, &fl.items[0]};
    OptionListSpec shape = {&fl.options,      &fl.shape,           &fl.strings,
                            FE_PRIM_SUBSMENU, FE_PRIM_SUBSMENUBAR, {FE_PRIM_POPUPFRAME, FE_PRIM_POPUPFRAME},
                            MENU_SLIDENONE};
    MENU_createoptionlist(&shape);
}

int32_t listrun(void*, Control*, int32_t event)
{
    // The list handles the event first, so a popup pick already stands in sets[row].current when
    // the rows are compared.
    const int32_t code = MENU_optionlistevent(&fl.options, event);
    for (int32_t row = 0; row < fl.groups.count; ++row)
        if (fl.sets[row].current != fl.shown[row]) {
            // Recorded before the event is tested, so a change that comes with another event is
            // noted once and opens nothing.
            fl.shown[row] = fl.sets[row].current;
            if (event == UI_POPUPCHOICE) {
                openformation(row);
                return SCREEN_HANDLED;
            }
        }
    if (event == UI_PAUSE) {
        MENU_soundselect();
        SCREEN_back();
        return SCREEN_HANDLED;
    }
    return code;
}

// Every way out gives the two playbook slots their books back.
void listleave(void*)
{
    MENU_freeoptionlist(&fl.options);
    SUBS_restorebooks(fl.held);
}

// Not const, because SUBS_openformations writes the title before each push.
ScreenDescriptor listscreen = {
    listenter, listrun, listleave, LISTHELP, "OFFENSIVE subs", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};

// ---- one formation ---------------------------------------------------------------------------

struct FormationScreen {
    int32_t defence;
    int32_t formation;
    char title[TITLEBYTES];
    StatTable table;
    uint8_t choosing; // 1 while the candidates are listed
    // The slot being filled while candidates are listed, and the row the cursor returns to
    // afterwards.
    int32_t slot;
    int32_t count;
    int32_t candidates[SUBS_ROSTER];
};
FormationScreen fs;

// Writes the text of one cell for the list in force. The buffer is emptied before any test, so a
// cell outside the list reads as blank; size must be at least 1.
void formationcell(int32_t row, int32_t column, char* out, size_t size)
{
    out[0] = 0;
    const int32_t side = SUBS_side();
    if (fs.choosing == 0) {
        if (row < 0 || row >= SLOTS) return;
        if (column == 0) {
            std::snprintf(out, size, "%s", SUBS_positionname(LINEUP_slotposition(side, fs.defence, fs.formation, row)));
            return;
        }
        // Table column 0 holds the position, so player columns are shifted by one: table column 3
        // asks for player column 2.
        SUBS_playercolumn(side, LINEUP_slotplayer(side, fs.defence, fs.formation, row), column - 1, out, size);
        return;
    }
    if (fs.count == 0) {
        if (row == 0 && column == 1) std::snprintf(out, size, "%s", NOPLAYERS);
        return;
    }
    if (row < 0 || row >= fs.count || column == 0) return;
    SUBS_playercolumn(side, fs.candidates[row], column - 1, out, size);
}

// The roster slot on an absolute row of the list, -1 none.
int32_t rowplayer(int32_t row)
{
    if (fs.choosing != 0) return row >= 0 && row < fs.count ? fs.candidates[row] : -1;
    return row >= 0 && row < SLOTS ? LINEUP_slotplayer(SUBS_side(), fs.defence, fs.formation, row) : -1;
}

// Fits the table to the list in force and puts the cursor on the given row. Set fs.choosing and
// fs.count before the call, because the row count and the cells come from them.
void showrows(int32_t cursor)
{
    const int32_t rows = fs.choosing != 0 ? (fs.count > 0 ? fs.count : 1) : SLOTS;
    STATS_tablesize(&fs.table, rows, COLUMNS);
    if (ListState* state = MENU_liststate(&fs.table.list)) {
        UI_listscrollto(state, cursor, 0);
        UI_listrebuild(state);
    }
    // Last, so that the bars are placed against the new size and scroll position.
    SUBS_barsshow(&fs.table, FE_FORMATIONFATIGUECOLUMN, rowplayer);
}

void formationenter(void*)
{
    // A visit starts on the slots, even if the previous one ended among the candidates.
    fs.choosing = 0;
    // The slot's position and the jersey number in narrow columns, the name
    // in the wide one after them.
    STATS_tablecreate(&fs.table, formationcell, SLOTS, COLUMNS, 3, true, FE_PRIM_FORMATIONTABLE);
    SUBS_barsopen();
    showrows(fs.slot);
}

// Works in two states: selecting a slot moves on to its candidates, selecting a candidate fills
// the slot and moves back, and ESC moves back with the lineup untouched. Remaining events go to
// the scrolling list.
int32_t formationrun(void*, Control* focus, int32_t event)
{
    const bool onlist = focus != nullptr && focus == fs.table.list.list;
    const int32_t side = SUBS_side();
    if (event == UI_SELECT && onlist) {
        const int32_t row = STATS_tablerow(&fs.table);
        if (fs.choosing == 0) {
            fs.slot = row;
            fs.count = SUBS_candidates(side, fs.defence, fs.formation, row, fs.candidates);
            // Nobody fits: the list says so and the focus stays on the slot.
            if (fs.count > 0) fs.choosing = 1;
            showrows(fs.count > 0 ? 0 : fs.slot);
        } else if (row >= 0 && row < fs.count) {
            // Here row counts candidates, while fs.slot still holds the earlier selection: with
            // fs.slot 4 and row 2, candidates[2] goes into slot 4.
            SUBS_replaceslot(side, fs.defence, fs.formation, fs.slot, fs.candidates[row]);
            fs.choosing = 0;
            showrows(fs.slot);
        }
        return SCREEN_HANDLED;
    }
    if (event == UI_ESC && fs.choosing != 0) {
        fs.choosing = 0;
        showrows(fs.slot);
        return SCREEN_HANDLED;
    }
    const int32_t code = MENU_scrolllistevent(&fs.table.list, event);
    // The list may have scrolled: the bars follow its window.
    SUBS_barsshow(&fs.table, FE_FORMATIONFATIGUECOLUMN, rowplayer);
    return code;
}

void formationleave(void*)
{
    SUBS_barsclose();
    STATS_tablefree(&fs.table);
}

// Kept writable because openformation sets the title and subtitle before the push.
ScreenDescriptor formationscreen = {formationenter,
                                    formationrun,
                                    formationleave,
                                    FORMATIONHELP,
                                    "NONGLOBALoffense ",
                                    nullptr,
                                    SCREEN_DEFAULTBACKDROP,
                                    0xFF,
                                    0,
                                    0};

void openformation(int32_t row)
{
    if (row < 0 || row >= fl.groups.count) return;
    const SubsGroup& g = fl.groups.groups[row];
    if (g.count == 0) return;
    // A group without choices uses its first formation. With formations 3, 7 and 9 and current 1,
    // formation 7 is opened; a pick past the count falls back to the first.
    const int32_t pick = g.choices != 0 ? fl.sets[row].current : 0;
    fs.defence = fl.defence;
    fs.formation = g.formations[pick < g.count ? pick : 0];
    fs.slot = 0;
    PAUSE_state.formation = static_cast<uint8_t>(fs.formation);
    if (fs.defence != 0)
        std::snprintf(fs.title, sizeof fs.title, "%s", PLAY_formationlabel(1, fs.formation));
    else
        std::snprintf(fs.title, sizeof fs.title, "%s - %s", g.name != nullptr ? g.name : "",
                      PLAY_formationlabel(0, fs.formation));
    // The descriptor keeps only a pointer, so the text lives in fs and not in a local buffer.
    formationscreen.subtitle = fs.title;
    formationscreen.title = fs.defence == 0 ? "NONGLOBALoff" : "NONGLOBALdef";
    SCREEN_push(&formationscreen);
}

} // namespace

void SUBS_openformations(int32_t defence)
{
    // Folded to 0 or 1 because listenter also uses it as the book number.
    fl.defence = defence != 0 ? 1 : 0;
    PAUSE_state.selector = static_cast<uint8_t>(fl.defence);
    listscreen.title = fl.defence == 0 ? "OFFENSIVE subs" : "DEFENSIVE subs";
    SCREEN_push(&listscreen);
}
