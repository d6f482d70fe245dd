// "FRONToffice": the menu of the seven roster actions, its launcher, and the
// roster edits written back when roster mode leaves it.
#include "frontend/frontoffice.h"

#include "frontend/controls.h"
#include "frontend/detail.h"
#include "frontend/feprims.h"
#include "frontend/files.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "frontend/menuctl.h"
#include "frontend/saveslot.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "league/office.h"
#include "league/rosteredits.h"
#include "league/stats.h"

// Runs the roster menu from launch to exit. FO_launch fixes the mode, prepares teams and edits
// when in roster mode, and pushes the screen. On entry the option list is built and each item is
// enabled by FO_itemenabled; a chosen item then passes through action to FO_action, which repeats
// the limits that matter and pushes the item's screen. Both exit keys call FO_leave so that roster
// edits are handed back, and the cursor's place is kept for the next visit.
uint8_t FO_rostermode = 0;
uint16_t FO_team = 0;

namespace {

constexpr const char* HELP =
    "~G ~I = MOVE CURSOR.|ENTER = SELECT OPTION.|SPACEBAR, ESC = ~9.| |~2 OR ~3.@~4|   ~5|   LEFT/~8 ~9.|   ~6| |~1 "
    "OR ~3.@~G ~I = MOVE CURSOR.|BUT2 = SELECT OPTION.|START, BUT3 = ~9.| |~1 OR ~2.";

void action(MenuItem* item);

constexpr uint8_t SKIP = UI_ITEMSKIP;
// The order must match FO_TRADE to FO_CUSTOMTEAMS, because an item's place in this array is used
// as its number. Items start out skipped, and enter sets each one's real state once the list
// exists.
MenuItem items[FO_ITEMS] = {
    {"TRADE PLAYER", 0, SKIP, nullptr, action},   {"SIGN PLAYER", 0, SKIP, nullptr, action},
    {"RELEASE PLAYER", 0, SKIP, nullptr, action}, {"REORDER ROSTER", 0, SKIP, nullptr, action},
    {"CREATE PLAYER", 0, SKIP, nullptr, action},  {"DELETE PLAYER", 0, SKIP, nullptr, action},
    {"CUSTOM TEAMS", 0, SKIP, nullptr, action},
};
// Item number of the cursor when the menu was last left; it outlives the list, which is freed each
// time.
int32_t remembered = 0;

const char* texts[FE_MENUSLOTS] = {};
MessageLines strings = {FE_MENUSLOTS, texts};
MenuSpec shape = {UI_MENUTWOCOLUMNS | UI_MENUSOUNDS,
                  0,
                  nullptr,
                  0,
                  FE_FIRSTSLOT,
                  FE_secondslot(FE_FRONTOFFICEROWS),
                  FE_FRONTOFFICEROWS,
                  FE_FRONTOFFICEROWS,
                  items,
                  &items[0]};
OptionList list = {};
const OptionListSpec LIST = {
    &list, &shape, &strings, FE_PRIM_FRONTOFFICE, FE_PRIM_FRONTOFFICEBAR, {FE_PRIM_MENUPOPUP, -1}, MENU_SLIDENONE};

void action(MenuItem* item)
{
    // The distance from the start of the array is the item number: &items[3] gives 3, FO_REORDER.
    FO_action(static_cast<int32_t>(item - items));
}

bool createdfull()
{
    return ROSTER_createdcount() >= ROSTER_CREATEDPLAYERS;
}

void enter(void*)
{
    // CREATE PLAYER is disabled while the created table is full, so the cursor must not open on
    // it.
    if (remembered == FO_CREATE && createdfull()) remembered = FO_TRADE;
    // Has to be set before the list is created, since the list is built from shape.
    shape.selected = &items[remembered >= 0 && remembered < FO_ITEMS ? remembered : 0];
    Control* menu = MENU_createoptionlist(&LIST);
    if (!menu) return;
    for (int32_t n = 0; n < FO_ITEMS; n++)
        UI_menuenableitem(menu, &items[n], FO_itemenabled(n) ? 1 : 0);
    UI_setfocus(menu);
}

// UI_PAUSE goes back by itself, while UI_ESC leaves that to the screen manager; calling
// SCREEN_back for both would go back twice. Either way the edits are handed over first.
int32_t run(void*, Control*, int32_t event)
{
    switch (event) {
    case UI_PAUSE:
        MENU_soundselect();
        FO_leave();
        SCREEN_back();
        return SCREEN_HANDLED;
    case UI_ESC:
        FO_leave(); // the screen manager goes back
        return SCREEN_HANDLED;
    default:
        return MENU_optionlistevent(&list, event);
    }
}

void leave(void*)
{
    // The cursor is read before the list is freed, as the menu is gone afterwards. There is no
    // menu to ask when enter could not create one.
    if (list.menu) {
        MenuItem* item = UI_menucurrentitem(list.menu);
        if (item) remembered = static_cast<int32_t>(item - items);
    }
    MENU_freeoptionlist(&list);
    // Clears the old menu pointer, so the next visit starts from an empty list.
    list = {};
}

int32_t box(const char* a, const char* b, const char* c)
{
    return FE_detailbox(a, b, c, "OK", nullptr, 0);
}

} // namespace

const ScreenDescriptor FO_menuscreen = {enter, run, leave, HELP, "FRONToffice", nullptr, SCREEN_DEFAULTBACKDROP,
                                        0xFF,  0,   0};

void FO_launch(int32_t rostermode)
{
    FO_rostermode = rostermode ? 1 : 0;
    if (FO_rostermode) {
        // Outside a league the edits of the current save and the roster file's teams are worked on.
        if (SEAS_leagueteams.count == 0)
            for (uint16_t t = 0; t < LEAGUE_TEAMS && t < ROSTER_teamcount(); t++)
                SEAS_leagueteams.ids[SEAS_leagueteams.count++] = t;
        // Edits that are already loaded are kept as they are, not fetched again from the save
        // slot.
        if (!ROSTER_editsloaded()) ROSTER_useedits(1, FE_saveslot);
        OFFICE_fillemptyrows();
    }
    SCREEN_push(&FO_menuscreen);
}

// Creating depends on room in the created table and custom teams on the mode; the other items are
// offered whenever the number is in range.
bool FO_itemenabled(int32_t item)
{
    switch (item) {
    case FO_CREATE:
        return !createdfull();
    case FO_CUSTOMTEAMS:
        return FO_rostermode != 0;
    default:
        return item >= 0 && item < FO_ITEMS;
    }
}

void FO_action(int32_t item)
{
    switch (item) {
    case FO_TRADE:
        // Roster mode is tested first, so the deadline is not even asked about outside a season.
        if (!FO_rostermode && FO_pasttradedeadline()) {
            box("CANNOT TRADE PLAYERS AFTER THE", "TRADE DEADLINE.", nullptr);
            return;
        }
        SCREEN_push(&FO_tradescreen);
        return;
    case FO_SIGN:
        SCREEN_push(&FO_signscreen);
        return;
    case FO_RELEASE:
        SCREEN_push(&FO_releasescreen);
        return;
    case FO_REORDER:
        SCREEN_push(&FO_reorderscreen);
        return;
    case FO_CREATE:
        // Repeats the menu's own check, because FO_action can also be called directly with an item
        // the menu would not offer.
        if (createdfull()) {
            if (FO_rostermode)
                box("MAX. NUMBER OF CREATED", "PLAYERS REACHED. DELETE", "PLAYERS TO CONTINUE.");
            else
                box("MAX. NUMBER OF CREATED", "PLAYERS REACHED.", nullptr);
            return;
        }
        SCREEN_push(&FO_createscreen);
        return;
    case FO_DELETE:
        SCREEN_push(&FO_deletescreen);
        return;
    case FO_CUSTOMTEAMS:
        if (FO_rostermode) FE_filescustomteam();
        return;
    default:
        return;
    }
}

void FO_leave()
{
    // The same call with 1 in FO_launch began the use of the edits; 0 ends it. Outside roster mode
    // there is nothing to hand back.
    if (FO_rostermode) ROSTER_useedits(0, FE_saveslot);
}
