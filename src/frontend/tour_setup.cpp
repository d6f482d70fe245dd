// The tournament's two set-up screens on one list of the entries:
// "TOURNEYnames" (each entry's name, edited in place) and "TOURNEYteams"
// (each entry's team, stepped, picked from a pop-up and accepted one entry
// at a time).  Both end on "ENTERED CORRECTLY?".
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/popup.h"
#include "frontend/screen.h"
#include "frontend/textentry.h"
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
constexpr char NAMEALPHABET[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr uint32_t NAMECHARS = TOUR_NAMEBYTES - 1;
constexpr uint32_t ROWS = TOUR_ENTRIES;
constexpr uint32_t CELLS = ROWS * FE_TOURLISTCOLUMNS;
constexpr uint32_t TEXTBYTES = 40;
constexpr int32_t EVENTSTEPLEFT = 23, EVENTSTEPRIGHT = 24;
constexpr uint8_t POPUPROWS = 128;

struct Setup {
    const char* texts[CELLS + 1] = {};
    char cells[CELLS][TEXTBYTES] = {};
    MessageLines strings = {CELLS + 1, texts};
    ScrollList list = {};
    uint32_t count = 0;
    bool teams = false; // TOURNEYteams, else TOURNEYnames
    // TOURNEYnames' editor.
    TextEntry desc = {};
    Control* entry = nullptr;
    char name[TOUR_NAMEBYTES + 1] = {};
    uint32_t editing = 0;
    // TOURNEYteams' work block and pop-up.
    TourTeamsWork work = {};
    uint16_t rows[POPUPROWS] = {};
    char rowtexts[POPUPROWS][TEXTBYTES] = {};
    ChoiceEntry choices[POPUPROWS] = {};
    ChoiceSet set = {};
};
Setup setup;

uint32_t visible()
{
    return setup.count == TOUR_LARGE ? TOUR_LARGE : TOUR_SMALL;
}

void cell(int32_t row, void* out, intptr_t, int32_t index)
{
    char* text = static_cast<char*>(out);
    text[0] = 0;
    if (row < 0 || row >= static_cast<int32_t>(setup.count)) return;
    uint32_t entry = static_cast<uint32_t>(row);
    int32_t column = (index - 1) / static_cast<int32_t>(visible());
    if (column == 0) {
        std::snprintf(text, TEXTBYTES, "%u", entry + 1);
    } else if (column == 1) {
        std::snprintf(text, TEXTBYTES, "%.*s", static_cast<int>(NAMECHARS),
                      reinterpret_cast<const char*>(TOUR_entry(entry)));
    } else if (setup.teams) {
        bool shown = setup.work.accepted[entry] || entry == setup.work.active;
        const char* team = shown ? ROSTER_teamname(setup.work.teams[entry]) : nullptr;
        std::snprintf(text, TEXTBYTES, "%s", shown ? (team ? team : "") : "----");
    }
}
const ListDrawRoutine DRAW[FE_TOURLISTCOLUMNS] = {cell, cell, cell};
const uint8_t WIDTHS[FE_TOURLISTCOLUMNS] = {TEXTBYTES, TEXTBYTES, TEXTBYTES};

void rowmoved(DisplayObject*, int32_t, intptr_t) {}

int32_t cursorrow()
{
    ListState* state = MENU_liststate(&setup.list);
    return state ? state->firstrow + state->cursorrow : 0;
}

void redraw()
{
    MENU_setlistrows(&setup.list, static_cast<int32_t>(setup.count), FE_TOURLISTCOLUMNS);
}

void openlist(bool teams, uint8_t initialrow)
{
    TOUR_syncteams();
    setup.count = TOUR_entrycount();
    setup.teams = teams;
    setup.list = {};
    setup.texts[0] = "";
    for (uint32_t i = 0; i < CELLS; i++) {
        setup.cells[i][0] = 0;
        setup.texts[1 + i] = setup.cells[i];
    }
    static uint8_t starts[FE_TOURLISTCOLUMNS];
    for (uint32_t c = 0; c < FE_TOURLISTCOLUMNS; c++)
        starts[c] = static_cast<uint8_t>(1 + visible() * c);
    ScrollListSpec layout = {};
    layout.cells = &setup.strings;
    layout.textprim = setup.count == TOUR_LARGE ? FE_PRIM_TOURLIST16 : FE_PRIM_TOURLIST8;
    layout.cursorbarprim = FE_PRIM_TOURLISTBAR;
    layout.visiblerows = static_cast<uint8_t>(visible());
    layout.rows = static_cast<uint16_t>(setup.count);
    layout.columns = FE_TOURLISTCOLUMNS;
    layout.widths = WIDTHS;
    layout.cellstarts = starts;
    layout.draw = DRAW;
    layout.rowroutine = rowmoved;
    layout.initialrow = initialrow;
    layout.cursorstyle = 1;
    layout.headerslot = UI_NOHEADER;
    Control* list = MENU_createscrolllist(&layout, &setup.list);
    if (list) UI_setfocus(list);
}

void closelist()
{
    if (setup.entry && UI_present(setup.entry)) UI_removecontrol(setup.entry);
    setup.entry = nullptr;
    MENU_freescrolllist(&setup.list);
    setup.list = {};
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
    if (setup.entry && UI_present(setup.entry)) UI_removecontrol(setup.entry);
    setup.entry = nullptr;
    if (keep) {
        uint8_t* name = TOUR_entry(setup.editing);
        std::memset(name, 0, TOUR_NAMEBYTES);
        std::memcpy(name, setup.name, strnlen(setup.name, NAMECHARS));
    }
    if (setup.list.list) UI_setfocus(setup.list.list);
    redraw();
}

void editname(uint32_t entry)
{
    if (entry >= setup.count || !setup.list.text) return;
    setup.editing = entry;
    std::snprintf(setup.name, sizeof setup.name, "%.*s", static_cast<int>(NAMECHARS),
                  reinterpret_cast<const char*>(TOUR_entry(entry)));
    // The starting "A" is no name: the editor starts empty.
    if (std::strcmp(setup.name, "A") == 0) std::snprintf(setup.name, sizeof setup.name, " ");
    ListState* state = MENU_liststate(&setup.list);
    uint32_t row = state ? state->cursorrow : 0;
    setup.desc = {};
    setup.desc.prim = setup.list.text;
    setup.desc.alphabet = NAMEALPHABET;
    setup.desc.flags = UI_TEXTOWNSLOT;
    setup.entry = MENU_createtextentry(&setup.desc, static_cast<int32_t>(1 + visible() + row), setup.name, NAMECHARS);
}

void namesenter(void*)
{
    setup.entry = nullptr;
    openlist(false, 0);
}

int32_t namesrun(void*, Control* focus, int32_t event)
{
    if (setup.entry) {
        if (focus == setup.entry && (event == UI_SELECT || event == UI_ESC)) endediting(event == UI_SELECT);
        return SCREEN_HANDLED;
    }
    switch (event) {
    case UI_SELECT:
        editname(static_cast<uint32_t>(cursorrow()));
        return SCREEN_HANDLED;
    case UI_PAUSE:
        MENU_soundselect();
        if (TOUR_confirmentries("NAME")) {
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
        return MENU_scrolllistevent(&setup.list, event);
    }
}

void setupleave(void*)
{
    closelist();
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
    TOUR_teamschoose(setup.work, static_cast<uint32_t>(item - popup->items));
    showactive();
}

void openpopup()
{
    uint32_t current = 0;
    uint32_t n = TOUR_teamspopup(setup.work, setup.rows, POPUPROWS, &current);
    for (uint32_t k = 0; k < n; k++) {
        const char* name = ROSTER_teamname(setup.rows[k]);
        std::snprintf(setup.rowtexts[k], TEXTBYTES, "%s", name ? name : "");
        setup.choices[k] = {setup.rowtexts[k], static_cast<intptr_t>(setup.rows[k]), nullptr, popupchosen};
    }
    setup.set = {static_cast<uint8_t>(n), static_cast<uint8_t>(current), setup.choices};
    UI_popupopen(FE_PRIM_MENUPOPUP, &setup.set, 0, setup.list.list, 1);
}

void teamsenter(void*)
{
    TOUR_syncteams();
    TOUR_teamsbegin(setup.work);
    openlist(true, static_cast<uint8_t>(setup.work.active));
    showactive();
}

int32_t teamsrun(void*, Control*, int32_t event)
{
    if (UI_popup()) return SCREEN_HANDLED;
    switch (event) {
    case UI_LEFT:
    case UI_RIGHT:
    case EVENTSTEPLEFT:
    case EVENTSTEPRIGHT:
        MENU_soundmove();
        TOUR_teamsstep(setup.work, event == UI_LEFT || event == EVENTSTEPLEFT ? -1 : 1);
        showactive();
        return SCREEN_HANDLED;
    case UI_SELECT:
        openpopup();
        return SCREEN_HANDLED;
    case UI_PAUSE: {
        MENU_soundselect();
        int32_t result = TOUR_teamsaccept(setup.work);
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
        return MENU_scrolllistevent(&setup.list, event);
    }
}

} // namespace

const ScreenDescriptor FE_tourneynamesscreen = {
    namesenter, namesrun, setupleave,     NAMESHELP, "TOURNEYnames", nullptr, SCREEN_DEFAULTBACKDROP,
    0xFF,       0,        SCREEN_ESCSTAYS};
const ScreenDescriptor FE_tourneyteamsscreen = {
    teamsenter, teamsrun, setupleave,     TEAMSHELP, "TOURNEYteams", nullptr, SCREEN_DEFAULTBACKDROP,
    0xFF,       0,        SCREEN_ESCSTAYS};
