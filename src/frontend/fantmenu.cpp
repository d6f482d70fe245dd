// The fantasy league's launcher and its menu "FANTASYmain menu": PLAY WEEK,
// TEAM STANDINGS, STATISTICS and INJURY REPORT (VIEW ROSTER, REORDER ROSTER
// and TRADE PLAYER are held hidden); SPACEBAR plays the week, ESC leaves the
// league's work.  A fantasy game back from the field is booked here.
#include "frontend/controls.h"
#include "frontend/fantasy.h"
#include "frontend/femode.h"
#include "frontend/feprims.h"
#include "frontend/filekinds.h"
#include "frontend/frontoffice.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "frontend/menuctl.h"
#include "frontend/saveslot.h"
#include "frontend/screen.h"
#include "frontend/statscreens.h"
#include "frontend/toolkit.h"
#include "frontend/week.h"
#include "game/records/setup.h"
#include "league/draft.h"
#include "league/fantasy.h"
#include "league/roster.h"
#include "league/season.h"
#include "platform/bytes.h"
#include "platform/report.h"

#include <cstdio>
#include <cstring>

namespace {

// Starts, resumes and returns to the fantasy league, and runs the menu screen between those
// points. DRAFT_launch either pushes the menu for a league already active or clears the way for a
// new draft and pushes the name entry. On the menu screen, run() takes SPACEBAR and ESC itself and
// leaves other events to the option list, whose items come back through action() to
// FE_fantasymenuaction. The static list is built in enter() and freed in leave(), so it exists
// only while the screen is entered.
constexpr const char* HELP =
    "~G ~I = MOVE CURSOR.|~H ~J = CHANGE OPTION.|ENTER = SELECT OPTION.|SPACEBAR = PLAY WEEK.| |~2 OR ~3.@~4|  ~5|  "
    "~7 ~10|  ~8 PLAY WEEK.| |~1 OR ~3.@~G ~I = MOVE CURSOR.|~H ~J = CHANGE OPTION.|BUT2 = SELECT OPTION.|START = "
    "PLAY WEEK.| |~1 OR ~2.";
constexpr uint16_t HOMEAFTER = 3, AWAYAFTER = 19;

void action(MenuItem* item);
void individualstats(int32_t)
{
    FE_playerstatsopen();
}
void teamstats(int32_t)
{
    FE_teamstatsopen();
}
// FE_fantasymenuaction takes choice 1 as the team statistics, so a change of order or numbers here
// must be made there too.
ChoiceEntry STATCHOICES[] = {{"INDIVIDUAL STATS", 0, individualstats}, {"TEAM STATS", 1, teamstats}};
ChoiceSet statset = {2, 0, STATCHOICES};

constexpr uint8_t SKIP = UI_ITEMSKIP;
// The menu shows the first FANTMENU_SHOWN items; the rest are held hidden.
MenuItem items[FANTMENU_ITEMS] = {
    {"PLAY WEEK", 0, SKIP, nullptr, action},
    {"TEAM STANDINGS", 0, SKIP, nullptr, action},
    {"STATISTICS", UI_ITEMCHOICE, SKIP, &statset, action},
    {"INJURY REPORT", 0, SKIP, nullptr, action},
    {"VIEW ROSTER", 0, SKIP, nullptr, action},
    {"REORDER ROSTER", 0, SKIP, nullptr, action},
    {"TRADE PLAYER", 0, SKIP, nullptr, action},
};

const char* texts[FE_MENUSLOTS] = {};
MessageLines strings = {FE_MENUSLOTS, texts};
MenuSpec shape = {UI_MENUTWOCOLUMNS | UI_MENUSOUNDS, 0,           nullptr,        0,     FE_FIRSTSLOT,
                  FE_secondslot(FE_WEEKROWS),        FE_WEEKROWS, FANTMENU_SHOWN, items, &items[0]};
OptionList list = {};
const OptionListSpec LIST = {
    &list, &shape, &strings, FE_PRIM_WEEKMENU, FE_PRIM_WEEKMENUBAR, {FE_PRIM_MENUPOPUP, -1}, MENU_SLIDENONE};

void action(MenuItem* item)
{
    // The item's number is its distance from the start of items, so the array must stay in the
    // order of the FANTMENU_ numbers. STATISTICS, the third entry, gives 2.
    FE_fantasymenuaction(static_cast<int32_t>(item - items), UI_itemchoice(item));
}

void enter(void*)
{
    LEAGUE_setfantasylist();
    Control* menu = MENU_createoptionlist(&LIST);
    if (menu) UI_setfocus(menu);
}

int32_t run(void*, Control*, int32_t event)
{
    switch (event) {
    // SPACEBAR arrives as UI_PAUSE and opens the week whichever item holds the cursor.
    case UI_PAUSE:
        MENU_soundselect();
        FANT_weekopen();
        return SCREEN_HANDLED;
    case UI_ESC:
        MENU_soundselect();
        LEAGUE_leavefantasy();
        // Both team slots get fixed values on the way out, whatever pairing the league's work left
        // in them.
        GAME_setup.teams[0] = HOMEAFTER;
        GAME_setup.teams[1] = AWAYAFTER;
        SCREEN_back();
        return SCREEN_HANDLED;
    default:
        break;
    }
    return MENU_optionlistevent(&list, event);
}

void leave(void*)
{
    MENU_freeoptionlist(&list);
    // LIST keeps pointing at this same object, so it is emptied for the next enter().
    list = {};
}

} // namespace

const ScreenDescriptor FE_fantasymenuscreen = {
    enter, run, leave, HELP, "FANTASYmain menu", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, SCREEN_ESCSTAYS};

void FE_fantasymenuaction(int32_t item, int32_t choice)
{
    switch (item) {
    case FANTMENU_PLAYWEEK:
        FANT_weekopen();
        break;
    case FANTMENU_STANDINGS:
        FE_standingsopen();
        break;
    case FANTMENU_STATISTICS:
        // Any choice but 1 opens the individual statistics.
        if (choice == 1)
            FE_teamstatsopen();
        else
            FE_playerstatsopen();
        break;
    case FANTMENU_INJURIES:
        FE_injuryreportopen(0);
        break;
    case FANTMENU_VIEWROSTER:
        SCREEN_push(&FE_viewrosterscreen);
        break;
    case FANTMENU_REORDER:
    case FANTMENU_TRADE:
        // The front office's screens start on the league's team of the
        // front office (a user's team on entering, then the last one left).
        SCREEN_push(item == FANTMENU_TRADE ? &FO_tradescreen : &FO_reorderscreen);
        break;
    default:
        break;
    }
}

void DRAFT_newrecord(uint32_t teams)
{
    // Clearing the whole record first means no name, flag or id of an earlier draft in it can
    // survive into the new one.
    std::memset(DRAFT_record, 0, sizeof DRAFT_record);
    DRAFT_record[DRAFT_COUNTAT] = static_cast<uint8_t>(teams);
    // The cleared byte would read as week 0, so the mark for "no week yet" has to be written after
    // the memset.
    DRAFT_record[DRAFT_WEEKAT] = DRAFT_NOWEEK;
    for (uint32_t t = 0; t < teams && t < DRAFT_TEAMS; t++) {
        // The name entry builds the same "PLAYER %u" text to recognise a default name, so the two
        // formats must stay alike.
        std::snprintf(reinterpret_cast<char*>(DRAFT_name(t)), DRAFT_NAMEBYTES, "PLAYER %u", t + 1);
        // Team 0 starts as the one HUMAN team; a draft of 4 has PLAYER 1 as HUMAN and PLAYER 2 to
        // PLAYER 4 as CPU.
        DRAFT_record[DRAFT_HUMANAT + t] = t == 0 ? 1 : 0;
        DRAFT_setseed(t, static_cast<uint16_t>(t));
    }
}

void DRAFT_launch()
{
    // The team select hands out roster ids from DRAFT_FIRSTID upwards, one for each nickname, so
    // the roster must reach past the last of them.
    if (ROSTER_teamcount() < DRAFT_FIRSTID + DRAFT_NICKNAMES) {
        APP_report("DRAFT_launch - THE ROSTER FILE HOLDS NO FANTASY TEAMS\n");
        return;
    }
    if (SEAS_activeleague() == SEAS_MARKFANTASY) {
        LEAGUE_enterfantasy();
        APP_report("FANTASY LEAGUE RESUMED\n");
        SCREEN_push(&FE_fantasymenuscreen);
        return;
    }
    if (!FE_confirmerase()) return;
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    box.lines[0] = "HOW MANY TEAMS ARE";
    box.lines[1] = "IN THIS FANTASY LEAGUE?";
    box.buttons[0] = "4";
    box.buttons[1] = "8";
    box.buttons[2] = "16";
    int32_t answer = MENU_messagebox(&box);
    // Only 0, 1 and 2 name a size. Nothing has been erased at this point, so a cancel leaves the
    // old league as it was.
    if (answer < 0 || answer > 2) {
        UI_expireevents();
        APP_report("DRAFT START CANCELLED\n");
        return;
    }
    // The marks of the season and the tournament are zeroed only after both questions are
    // answered.
    BYTES_putle16(SEAS_record + SEAS_MAGICAT, 0);
    BYTES_putle16(TOUR_record, 0);
    FE_saveslot = FE_saveslots[FE_KIND_DRAFT];
    // Buttons 0, 1 and 2 become 4, 8 and 16 teams.
    DRAFT_newrecord(answer == 0 ? 4 : answer == 1 ? 8 : 16);
    APP_report("DRAFT START %u\n", DRAFT_teamcount());
    SCREEN_push(&FE_fantasynamescreen);
}

void FANT_returnfromgame()
{
    // The game is booked before the league is entered again. The menu is pushed before the week
    // screen so that leaving the week uncovers the menu.
    FANT_recordusergame();
    LEAGUE_enterfantasy();
    SCREEN_push(&FE_fantasymenuscreen);
    SCREEN_push(&FE_fantasyweekscreen);
}
