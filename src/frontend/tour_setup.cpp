// The tournament's two set-up screens on one list of the entries:
// "TOURNEYnames" (each entry's name, edited in place) and "TOURNEYteams"
// (each entry's team, stepped, picked from a pop-up and accepted one entry
// at a time).  Both end on "ENTERED CORRECTLY?".
#include "frontend/controls.h"
#include "frontend/entrylist.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/popup.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "frontend/tour.h"
#include "league/roster.h"
#include "league/tour.h"
#include "platform/report.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* NAMESHELP =
    "~G ~I = MOVE CURSOR.|ENTER ON ANY NAME = EDIT NAME.|SPACEBAR = ACCEPT NAMES.|ESC = ~9.";
constexpr const char* TEAMSHELP = "~H ~J = CHANGE TEAM.|SPACEBAR = ACCEPT TEAM.|ENTER = LIST TEAMS.|ESC = ~9.";
// One byte of the name field is left for the terminator.
constexpr uint32_t NAMECHARS = TOUR_NAMEBYTES - 1;
constexpr uint32_t TEXTBYTES = ELIST_TEXTBYTES;
// Each entry needs a row in the shared list, and a whole name has to fit the list's name buffer.
static_assert(TOUR_ENTRIES <= ELIST_ROWS && TOUR_NAMEBYTES <= ELIST_NAMEBYTES);
// Two further step events that teamsrun treats like UI_LEFT and UI_RIGHT.
constexpr int32_t EVENTSTEPLEFT = 23, EVENTSTEPRIGHT = 24;
// Must stay at 255 or less, because openpopup narrows the row count to uint8_t.
constexpr uint8_t POPUPROWS = 128;

// One static state serves both screens. The pop-up's arrays live here because the set points at
// the choices and the choices at the row texts, which must outlast openpopup.
struct Setup {
    EntryList table;    // with TOURNEYnames' editor
    bool teams = false; // TOURNEYteams, else TOURNEYnames
    // TOURNEYteams' work block and pop-up.
    TourTeamsWork work = {};
    uint16_t rows[POPUPROWS] = {};
    char rowtexts[POPUPROWS][TEXTBYTES] = {};
    ChoiceEntry choices[POPUPROWS] = {};
    ChoiceSet set = {};
};
Setup setup;

void cell(int32_t row, void* out, intptr_t, int32_t index)
{
    char* text = static_cast<char*>(out);
    // The cell is emptied first, so a row outside the list or an unknown column shows as blank.
    text[0] = 0;
    if (row < 0 || row >= static_cast<int32_t>(setup.table.count)) return;
    uint32_t entry = static_cast<uint32_t>(row);
    int32_t column = FE_entrylistcolumn(&setup.table, index);
    if (column == 0) {
        // Entries count from 0 but are shown from 1.
        std::snprintf(text, TEXTBYTES, "%u", entry + 1);
    } else if (column == 1) {
        // The precision limits the read to the name field, even if its last byte is not zero.
        std::snprintf(text, TEXTBYTES, "%.*s", static_cast<int>(NAMECHARS),
                      reinterpret_cast<const char*>(TOUR_entry(entry)));
    } else if (setup.teams) {
        // A team shows once it is accepted or while its entry is being chosen. With entries 0 and
        // 1 accepted and 2 active, rows 0 to 2 show teams and the rest "----". A team without a
        // name gives an empty cell.
        bool shown = setup.work.accepted[entry] || entry == setup.work.active;
        const char* team = shown ? ROSTER_teamname(setup.work.teams[entry]) : nullptr;
        std::snprintf(text, TEXTBYTES, "%s", shown ? (team ? team : "") : "----");
    }
}

int32_t cursorrow()
{
    return FE_entrylistcursor(&setup.table);
}

void redraw()
{
    FE_entrylistredraw(&setup.table);
}

void openlist(bool teams, uint8_t initialrow)
{
    TOUR_syncteams();
    // Set before the list opens, since cell reads it to decide what the third column holds.
    setup.teams = teams;
    FE_entrylistopen(&setup.table, cell, TOUR_entrycount(), initialrow);
}

void closelist()
{
    FE_entrylistclose(&setup.table);
}

void leavesetup()
{
    MENU_soundselect();
    TOUR_leavescreens();
    SCREEN_back();
}

// ---- TOURNEYnames ------------------------------------------------------------------------

void endediting(bool keep)
{
    // The entry being edited is remembered by the table; keep is true for ENTER and false for ESC.
    if (uint8_t* name = TOUR_entry(setup.table.editing)) FE_entrylistendedit(&setup.table, name, TOUR_NAMEBYTES, keep);
}

void editname(uint32_t entry)
{
    // The starting "A" is no name: the editor starts empty.
    if (const uint8_t* name = TOUR_entry(entry)) FE_entrylistedit(&setup.table, entry, name, NAMECHARS, "A");
}

void namesenter(void*)
{
    // A leftover editor pointer would make namesrun swallow the events of the new visit.
    setup.table.entry = nullptr;
    openlist(false, 0);
}

int32_t namesrun(void*, Control* focus, int32_t event)
{
    // While the editor exists, nothing reaches the list or the screen. ENTER or ESC ends the
    // editing, and only when the editor has the focus, so ESC there drops the edit instead of
    // leaving the tournament.
    if (setup.table.entry) {
        if (focus == setup.table.entry && (event == UI_SELECT || event == UI_ESC)) endediting(event == UI_SELECT);
        return SCREEN_HANDLED;
    }
    switch (event) {
    case UI_SELECT:
        editname(static_cast<uint32_t>(cursorrow()));
        return SCREEN_HANDLED;
    case UI_PAUSE:
        MENU_soundselect();
        if (TOUR_confirmentries("NAME")) {
            // The flag is set before the jump so that TOUR_resumescreen goes on to the teams from
            // now on. A NO clears it and stays on the list.
            TOUR_namesaccepted = 1;
            SCREEN_replace(&FE_tourneyteamsscreen);
        } else {
            TOUR_namesaccepted = 0;
            redraw();
        }
        return SCREEN_HANDLED;
    case UI_ESC:
        leavesetup();
        return SCREEN_HANDLED;
    default:
        return MENU_scrolllistevent(&setup.table.list, event);
    }
}

void setupleave(void*)
{
    closelist();
    // A team pop-up can still be open when the screen goes, and its entries point into setup.
    if (UI_popup()) UI_popupclose(UI_popup());
}

// ---- TOURNEYteams ------------------------------------------------------------------------

void showactive()
{
    redraw();
    APP_report("TOURNEYteams ENTRY %u TEAM %u\n", setup.work.active + 1u, setup.work.teams[setup.work.active]);
}

void popupchosen(MenuItem* item)
{
    PopupMenu* popup = UI_popup();
    if (!popup || !popup->items) return;
    // The distance from the first item is the row, the same index that openpopup used for rows and
    // choices: the third item gives 2.
    TOUR_teamschoose(setup.work, static_cast<uint32_t>(item - popup->items));
    showactive();
}

void openpopup()
{
    uint32_t current = 0;
    // Fills rows with the teams on offer and sets current to the row the pop-up starts on.
    uint32_t n = TOUR_teamspopup(setup.work, setup.rows, POPUPROWS, &current);
    for (uint32_t k = 0; k < n; k++) {
        const char* name = ROSTER_teamname(setup.rows[k]);
        // The names are copied into setup, and a team without one gets an empty line, so the row
        // numbers still match.
        std::snprintf(setup.rowtexts[k], TEXTBYTES, "%s", name ? name : "");
        setup.choices[k] = {setup.rowtexts[k], static_cast<intptr_t>(setup.rows[k]), nullptr, popupchosen};
    }
    setup.set = {static_cast<uint8_t>(n), static_cast<uint8_t>(current), setup.choices};
    UI_popupopen(FE_PRIM_MENUPOPUP, &setup.set, 0, setup.table.list.list, 1);
}

void teamsenter(void*)
{
    TOUR_syncteams();
    // The work block has to be set up before the list opens, because its active entry is the
    // starting row and cell reads its teams.
    TOUR_teamsbegin(setup.work);
    openlist(true, static_cast<uint8_t>(setup.work.active));
    showactive();
}

int32_t teamsrun(void*, Control*, int32_t event)
{
    // The open pop-up takes the input; without this the same key would also step the team or
    // accept it behind the pop-up.
    if (UI_popup()) return SCREEN_HANDLED;
    switch (event) {
    case UI_LEFT:
    case UI_RIGHT:
    case EVENTSTEPLEFT:
    case EVENTSTEPRIGHT:
        MENU_soundmove();
        // Both left events step by -1, the other two by 1.
        TOUR_teamsstep(setup.work, event == UI_LEFT || event == EVENTSTEPLEFT ? -1 : 1);
        showactive();
        return SCREEN_HANDLED;
    case UI_SELECT:
        openpopup();
        return SCREEN_HANDLED;
    case UI_PAUSE: {
        MENU_soundselect();
        int32_t result = TOUR_teamsaccept(setup.work);
        // The question comes only when the last open entry has been accepted. TOUR_teamsconfirm is
        // told either answer; after a NO the screen stays and shows the active entry again.
        if (result == TOUR_ALLACCEPTED) {
            bool yes = TOUR_confirmentries("TEAM") != 0;
            TOUR_teamsconfirm(setup.work, yes);
            if (yes) {
                SCREEN_replace(&FE_tournamentmenuscreen);
                return SCREEN_HANDLED;
            }
        }
        showactive();
        return SCREEN_HANDLED;
    }
    case UI_ESC:
        leavesetup();
        return SCREEN_HANDLED;
    default:
        return MENU_scrolllistevent(&setup.table.list, event);
    }
}

} // namespace

// Both set-up screens handle ESC in their own run routine, which calls SCREEN_back itself when the
// screen is to be left.
const ScreenDescriptor FE_tourneynamesscreen = {
    namesenter, namesrun, setupleave,     NAMESHELP, "TOURNEYnames", nullptr, SCREEN_DEFAULTBACKDROP,
    0xFF,       0,        SCREEN_ESCSTAYS};
const ScreenDescriptor FE_tourneyteamsscreen = {
    teamsenter, teamsrun, setupleave,     TEAMSHELP, "TOURNEYteams", nullptr, SCREEN_DEFAULTBACKDROP,
    0xFF,       0,        SCREEN_ESCSTAYS};
