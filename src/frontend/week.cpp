// The season's week menu: its title names the week or playoff round in the
// title font's large digits, its rows open the season's screens, SPACEBAR
// opens the week's game list and ESC closes the season's work and goes back.
#include "frontend/week.h"

#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/frontoffice.h"
#include "frontend/helpers.h"
#include "frontend/menuctl.h"
#include "frontend/screen.h"
#include "frontend/statscreens.h"
#include "frontend/toolkit.h"
#include "league/season.h"
#include "league/stats.h"
#include "platform/bytes.h"

#include <cstdio>

namespace {

// Runs the season's week menu. enter takes the title and the league's team list from the season,
// builds the option list and sets which rows are enabled. A chosen row reaches FE_weekaction
// through action or through a statistics choice's routine, and SPACEBAR in run takes the same way
// for PLAY WEEK; FE_weekaction then opens the screen that belongs to the item. The menu's objects
// are static and shared by the callbacks, and leave saves the cursor's row before it frees the
// list.
constexpr const char* HELP = "~G ~I = MOVE CURSOR.|ENTER = SELECT OPTION.|SPACEBAR = PLAY WEEK.|ESC = ~9.| |~2 OR "
                             "~3.@~4|   ~5|   ~8 PLAY WEEK.|   ~7 ~9.| |~1 OR ~3.@~G ~I = MOVE CURSOR.|BUT2 = SELECT "
                             "OPTION.|START = PLAY WEEK.|BUT3 = ~9.| |~1 OR ~2.";
constexpr const char* ROUNDS[5] = {"WILDCARD playoffs", "DIVISION playoffs", "CONF. playoffs", "VEXAL bowl",
                                   "KELDA bowl"};
constexpr uint32_t TITLECHARS = 24;

// FE_weekscreen points at this buffer, so new text written in place renames the screen. The
// longest round name, "WILDCARD playoffs", takes 17 characters and a terminator of the 24.
char title[TITLECHARS] = "WEEK !";

void action(MenuItem* item);

// ENTER on STATISTICS calls the shown choice's routine (the item has no
// action of its own).
void individualstats(int32_t)
{
    FE_weekaction(WEEK_STATISTICS, 0);
}
void teamstats(int32_t)
{
    FE_weekaction(WEEK_STATISTICS, 1);
}
void teamrankings(int32_t)
{
    FE_weekaction(WEEK_STATISTICS, 2);
}
ChoiceEntry STATCHOICES[] = {
    {"INDIVIDUAL STATS", 0, individualstats}, {"TEAM STATS", 1, teamstats}, {"TEAM RANKINGS", 2, teamrankings}};
ChoiceSet statset = {3, 0, STATCHOICES};

constexpr uint8_t SKIP = UI_ITEMSKIP;
// The rows must keep the order of the WEEK_ values: action uses an item's index as its number, and
// enter enables the items by the same index.
MenuItem items[WEEK_ITEMS] = {
    {"TEAM SELECT", 0, SKIP, nullptr, action},
    {"PLAY WEEK", 0, SKIP, nullptr, action},
    {"TEAM SCHEDULE", 0, SKIP, nullptr, action},
    {"TEAM STANDINGS", 0, SKIP, nullptr, action},
    {"STATISTICS", UI_ITEMCHOICE, SKIP, &statset, action},
    {"PLAYER AWARDS", 0, SKIP, nullptr, action},
    {"INJURY REPORT", 0, SKIP, nullptr, action},
    {"FRONT OFFICE", 0, SKIP, nullptr, action},
};
// The cursor's row when the screen was last left; it outlives the menu, so the next entry starts
// on the same row.
int32_t remembered = 0;

const char* texts[FE_MENUSLOTS] = {};
MessageLines strings = {FE_MENUSLOTS, texts};
MenuSpec shape = {UI_MENUTWOCOLUMNS | UI_MENUSOUNDS, 0,           nullptr,     0,     FE_FIRSTSLOT,
                  FE_secondslot(FE_WEEKROWS),        FE_WEEKROWS, FE_WEEKROWS, items, &items[0]};
OptionList list = {};
const OptionListSpec LIST = {
    &list, &shape, &strings, FE_PRIM_WEEKMENU, FE_PRIM_WEEKMENUBAR, {FE_PRIM_MENUPOPUP, -1}, MENU_SLIDENONE};

void action(MenuItem* item)
{
    // The distance from the first item is the row number: TEAM SCHEDULE gives 2, which is
    // WEEK_SCHEDULE.
    int32_t n = static_cast<int32_t>(item - items);
    FE_weekaction(n, UI_itemchoice(item));
}

void enter(void*)
{
    FE_weekrefreshtitle();
    // The league's team list is the season's order.
    SEAS_leagueteams.count = static_cast<uint16_t>(SEAS_POSITIONS);
    for (uint32_t p = 0; p < SEAS_POSITIONS; p++)
        SEAS_leagueteams.ids[p] = SEAS_record[SEAS_TEAMLISTAT + p];
    // Set before the list is created, because LIST hands this shape to MENU_createoptionlist. An
    // index outside the rows falls back to the first one.
    shape.selected = &items[remembered >= 0 && remembered < WEEK_ITEMS ? remembered : 0];
    Control* menu = MENU_createoptionlist(&LIST);
    if (!menu) return;
    for (int32_t n = 0; n < WEEK_ITEMS; n++)
        UI_menuenableitem(menu, &items[n], FE_weekitemenabled(n) ? 1 : 0);
    UI_setfocus(menu);
}

int32_t run(void*, Control*, int32_t event)
{
    switch (event) {
    case UI_PAUSE:
        MENU_soundselect();
        FE_weekaction(WEEK_PLAYWEEK, 0);
        return SCREEN_HANDLED;
    case UI_ESC:
        MENU_soundselect();
        SEAS_closework();
        SCREEN_back();
        return SCREEN_HANDLED;
    case UI_SCREENRESUMED:
        // The week may have moved while another screen was on top. The event still goes on to the
        // option list below.
        FE_weekrefreshtitle();
        break;
    default:
        break;
    }
    return MENU_optionlistevent(&list, event);
}

void leave(void*)
{
    if (list.menu) {
        // Asked before MENU_freeoptionlist, while the menu still exists.
        MenuItem* item = UI_menucurrentitem(list.menu);
        if (item) remembered = static_cast<int32_t>(item - items);
    }
    MENU_freeoptionlist(&list);
    list = {};
}

} // namespace

ScreenDescriptor FE_weekscreen = {enter, run, leave,          HELP, title, nullptr, SCREEN_DEFAULTBACKDROP,
                                  0xFF,  0,   SCREEN_ESCSTAYS};

void FE_weektitletext(uint32_t week, char* out, size_t size)
{
    if (size == 0) return;
    // ROUNDS holds five names, so the weeks from SEAS_PLAYOFFWEEK to SEAS_LASTWEEK may number five
    // at most.
    if (week >= SEAS_PLAYOFFWEEK && week <= SEAS_LASTWEEK) {
        std::snprintf(out, size, "%s", ROUNDS[week - SEAS_PLAYOFFWEEK]);
        return;
    }
    // Weeks count from 0. Week 11 gives n = 12 and the codes 0x21 and 0x40, the font's 1 and 2;
    // the zeroed third character ends the string. The tens' second % 10 keeps the index inside the
    // ten codes.
    uint32_t n = week + 1;
    char digits[3] = {};
    if (n >= 10) {
        digits[0] = FE_TITLEDIGITS[n / 10 % 10];
        digits[1] = FE_TITLEDIGITS[n % 10];
    } else {
        digits[0] = FE_TITLEDIGITS[n];
    }
    std::snprintf(out, size, "WEEK %s", digits);
}

void FE_weekrefreshtitle()
{
    FE_weektitletext(SEAS_week(), title, sizeof title);
}

// Awards are closed in the season's first week, number 0, and the front office is closed in a
// custom season. Other numbers pass if they name a row.
bool FE_weekitemenabled(int32_t item)
{
    if (item == WEEK_AWARDS) return SEAS_week() != 0;
    if (item == WEEK_FRONTOFFICE) return SEAS_record[SEAS_KINDAT] != SEAS_CUSTOMKIND;
    return item >= 0 && item < WEEK_ITEMS;
}

void FE_weekaction(int32_t item, int32_t choice)
{
    switch (item) {
    case WEEK_TEAMSELECT:
        SCREEN_push(&FE_teamselectscreen);
        break;
    case WEEK_PLAYWEEK:
        // The first two bytes of DRAFT_record mark a fantasy league, which opens its week in its
        // own way instead of the game list.
        if (BYTES_le16(DRAFT_record) == SEAS_MARKFANTASY)
            FANT_weekopen();
        else
            SCREEN_push(&FE_gamelistscreen);
        break;
    case WEEK_SCHEDULE:
        SCREEN_push(&FE_teamschedulescreen);
        break;
    case WEEK_STANDINGS:
        FE_standingsopen();
        break;
    case WEEK_STATISTICS:
        if (choice == 1)
            FE_teamstatsopen();
        else if (choice == 2)
            FE_teamrankingsopen();
        else
            FE_playerstatsopen();
        break;
    case WEEK_AWARDS:
        // Tested again here because callers other than the menu can reach this function, and they
        // do not see its disabled rows.
        if (FE_weekitemenabled(WEEK_AWARDS)) FE_awardsopen();
        break;
    case WEEK_INJURIES:
        FE_injuryreportopen(0);
        break;
    case WEEK_FRONTOFFICE:
        if (FE_weekitemenabled(WEEK_FRONTOFFICE)) {
            // The front office works for the first team of the season's list, set before the
            // launch.
            FO_team = SEAS_record[SEAS_TEAMLISTAT];
            FO_launch(0);
        }
        break;
    default:
        break;
    }
}
