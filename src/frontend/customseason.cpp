// "CUSTOMseason": the season's 30 league positions filled with roster-file
// teams, division by division: a division row and five team rows whose
// choices are the position's team and every team no position holds.
// SPACEBAR asks and starts the custom season; ESC leaves no season active.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "frontend/menuctl.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "frontend/week.h"
#include "league/roster.h"
#include "league/season.h"
#include "league/seasonuser.h"
#include "platform/bytes.h"

namespace {

constexpr const char* HELP = "~G ~I = MOVE CURSOR.|~H ~J = CHANGE DIVISION/TEAM.|ESC = CANCEL CHANGES AND GO TO "
                             "~9.|SPACEBAR = ACCEPT TEAMS.";
// Choice 0 is the position's own team, so a row needs one entry more than the highest number of
// teams the lists can offer.
constexpr uint32_t CAPACITY = 1 + CUSTOM_LISTLIMIT;
constexpr uint8_t NOTEAM = 255;
// CONFERENCEOF, DIVISIONOF and DIVISIONS share one index and must be reordered together: index 4
// is TKW CENTRAL, which matches teams with conference 0 and division 1.
constexpr uint8_t CONFERENCEOF[CUSTOM_DIVISIONS] = {1, 1, 1, 0, 0, 0};
constexpr uint8_t DIVISIONOF[CUSTOM_DIVISIONS] = {0, 1, 2, 0, 1, 2};

ChoiceEntry DIVISIONS[CUSTOM_DIVISIONS] = {{"YMV EAST", 0}, {"YMV CENTRAL", 0}, {"YMV WEST", 0},
                                           {"TKW EAST", 0}, {"TKW CENTRAL", 0}, {"TKW WEST", 0}};

// groups holds league positions, not teams; the team of a position lives in the season record's
// team list. For a row k, entries[k][n] is the text and teams[k][n] the team number of the same
// choice, and sets[k] points at entries[k], so the arrays must be filled in step.
struct Custom {
    uint8_t groups[CUSTOM_DIVISIONS][CUSTOM_ROWS] = {};
    uint32_t capacity = 0;
    ChoiceEntry entries[CUSTOM_ROWS][CAPACITY] = {};
    uint8_t teams[CUSTOM_ROWS][CAPACITY] = {};
    ChoiceSet divisionset = {CUSTOM_DIVISIONS, 0, DIVISIONS};
    ChoiceSet sets[CUSTOM_ROWS] = {};
    int32_t shown[CUSTOM_ROWS + 1] = {}; // the choices the screen last saw
    bool open = false;
};
Custom custom;

ChoiceSet* setof(int32_t row)
{
    if (row == 0) return &custom.divisionset;
    return row > 0 && row <= CUSTOM_ROWS ? &custom.sets[row - 1] : nullptr;
}

// k counts from 0 while FE_customposition counts team rows from 1. Entries past the last free team
// stay NONE with NOTEAM: with 40 allowed teams, 30 of them held, the row has 41 choices, namely
// its own team, 10 free ones and 30 NONE.
void fillrow(int32_t k)
{
    uint32_t position = FE_customposition(k + 1);
    uint8_t* teams = custom.teams[k];
    ChoiceEntry* entries = custom.entries[k];
    for (uint32_t n = 0; n < custom.capacity; n++) {
        teams[n] = NOTEAM;
        entries[n] = {"NONE", 0};
    }
    // The position's own team counts as taken, so the loop below would leave it out; it goes in
    // first and becomes the current choice.
    teams[0] = SEAS_record[SEAS_TEAMLISTAT + position];
    entries[0].text = SEAS_leagueteamname(position);
    uint32_t n = 1;
    for (uint32_t team = 0; team < CUSTOM_LISTLIMIT && n < custom.capacity; team++) {
        if (SEAS_teamtaken(team)) continue;
        teams[n] = static_cast<uint8_t>(team);
        entries[n].text = ROSTER_teamname(team);
        n++;
    }
    custom.sets[k].current = 0;
}

// Stores the choice of a team row, then rebuilds the other rows, so the team just taken leaves
// their lists and the one given up appears. The row itself keeps its list and index, so the user
// can go on stepping through it. Row 0 stores nothing and rebuilds all team rows for the new
// division. The store has to come first because fillrow reads the season record.
void refresh(int32_t row)
{
    if (row > 0 && row <= CUSTOM_ROWS) {
        uint8_t team = custom.teams[row - 1][custom.sets[row - 1].current];
        // An entry that names no team leaves the position's team as it was.
        if (team != NOTEAM) SEAS_record[SEAS_TEAMLISTAT + FE_customposition(row)] = team;
    }
    for (int32_t k = 0; k < CUSTOM_ROWS; k++)
        if (k + 1 != row) fillrow(k);
}

// ---- the screen's menu ----------------------------------------------------------------

constexpr uint8_t SKIP = UI_ITEMSKIP;
// The items keep the addresses of the choice sets, so opening and closing assign new values to the
// sets in place.
MenuItem items[FE_CUSTOMROWS] = {
    {"DIVISION", UI_ITEMCHOICE, SKIP, &custom.divisionset, nullptr},
    {"TEAM 1", UI_ITEMCHOICE, SKIP, &custom.sets[0], nullptr},
    {"TEAM 2", UI_ITEMCHOICE, SKIP, &custom.sets[1], nullptr},
    {"TEAM 3", UI_ITEMCHOICE, SKIP, &custom.sets[2], nullptr},
    {"TEAM 4", UI_ITEMCHOICE, SKIP, &custom.sets[3], nullptr},
    {"TEAM 5", UI_ITEMCHOICE, SKIP, &custom.sets[4], nullptr},
};
const char* texts[FE_MENUSLOTS] = {};
MessageLines strings = {FE_MENUSLOTS, texts};
MenuSpec shape = {UI_MENUTWOCOLUMNS | UI_MENUSOUNDS,
                  0,
                  nullptr,
                  0,
                  FE_FIRSTSLOT,
                  FE_secondslot(FE_CUSTOMROWS),
                  FE_CUSTOMROWS,
                  FE_CUSTOMROWS,
                  items,
                  &items[0]};
OptionList list = {};
const OptionListSpec LIST = {
    &list, &shape, &strings, FE_PRIM_CUSTOMSEASON, FE_PRIM_CUSTOMSEASONBAR, {FE_PRIM_MENUPOPUP, -1}, MENU_SLIDENONE};

// Takes the snapshot that run compares with to find the row an event changed.
void remember()
{
    for (int32_t row = 0; row <= CUSTOM_ROWS; row++)
        custom.shown[row] = setof(row)->current;
}

void redraw()
{
    if (!list.menu) return;
    for (MenuItem& item : items)
        UI_menuredrawitem(list.menu, &item);
}

// The sets must be filled before the menu is built on them, and the snapshot taken before the
// first event, or run would see a change nobody made.
void enter(void*)
{
    FE_customopen();
    remember();
    Control* menu = MENU_createoptionlist(&LIST);
    if (menu) UI_setfocus(menu);
}

int32_t run(void*, Control*, int32_t event)
{
    if (event == UI_PAUSE) {
        MENU_soundselect();
        return SEAS_confirmcustom();
    }
    if (event == UI_ESC) {
        MENU_soundselect();
        // The teams chosen so far are already in the season record; clearing its magic number is
        // what leaves no season active.
        BYTES_putle16(SEAS_record + SEAS_MAGICAT, 0);
        SCREEN_back();
        return SCREEN_HANDLED;
    }
    // The menu changes a set's current choice by itself, so the change is found afterwards by
    // comparison. One changed row is enough: FE_customchoose rebuilds the other rows and takes a
    // new snapshot.
    int32_t result = MENU_optionlistevent(&list, event);
    for (int32_t row = 0; row <= CUSTOM_ROWS; row++)
        if (setof(row)->current != custom.shown[row]) {
            FE_customchoose(row, setof(row)->current);
            redraw();
            break;
        }
    return result;
}

void leave(void*)
{
    MENU_freeoptionlist(&list);
    list = {};
    FE_customclose();
}

} // namespace

const ScreenDescriptor FE_customseasonscreen = {
    enter, run, leave, HELP, "CUSTOMseason", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};

void FE_customopen()
{
    // Each position starts with the team of its own number, which is why the roster record of team
    // p can decide the division of position p below.
    for (uint32_t p = 0; p < SEAS_POSITIONS; p++)
        SEAS_record[SEAS_TEAMLISTAT + p] = static_cast<uint8_t>(p);
    uint32_t filled[CUSTOM_DIVISIONS] = {};
    for (uint32_t p = 0; p < SEAS_POSITIONS; p++) {
        const uint8_t* record = ROSTER_teamrecord(p);
        if (!record) continue;
        // Positions enter their division in ascending order, and a sixth match is dropped because
        // filled has reached CUSTOM_ROWS.
        for (int32_t d = 0; d < CUSTOM_DIVISIONS; d++)
            if (record[TEAM_CONFERENCE] == CONFERENCEOF[d] && record[TEAM_DIVISION] == DIVISIONOF[d] &&
                filled[d] < CUSTOM_ROWS)
                custom.groups[d][filled[d]++] = static_cast<uint8_t>(p);
    }
    // A division the roster file leaves short shows its first position in the
    // empty rows rather than a position of no team.
    for (int32_t d = 0; d < CUSTOM_DIVISIONS; d++)
        for (uint32_t r = filled[d]; r < CUSTOM_ROWS; r++)
            custom.groups[d][r] = filled[d] ? custom.groups[d][0] : 0;
    // Starts at 1 for the position's own team. The count stays fixed while the screen is open,
    // however many teams are free.
    custom.capacity = 1;
    for (uint32_t team = 0; team < CUSTOM_LISTLIMIT; team++)
        if (LEAGUE_teamallowed(team, CUSTOM_LISTLIMIT)) custom.capacity++;
    custom.divisionset.current = 0;
    for (int32_t k = 0; k < CUSTOM_ROWS; k++)
        custom.sets[k] = {static_cast<uint8_t>(custom.capacity), 0, custom.entries[k]};
    custom.open = true;
    refresh(0);
}

// With a count of 0 the team rows refuse every choice and give empty texts. The division set keeps
// its count, so FE_customchoose also tests open.
void FE_customclose()
{
    custom.open = false;
    for (int32_t k = 0; k < CUSTOM_ROWS; k++)
        custom.sets[k] = {0, 0, custom.entries[k]};
}

// Works without the menu too. When run calls it, the set already holds the choice and only the
// refresh and the snapshot are new.
void FE_customchoose(int32_t row, int32_t choice)
{
    ChoiceSet* set = setof(row);
    if (!custom.open || !set || choice < 0 || choice >= set->count) return;
    set->current = static_cast<uint8_t>(choice);
    refresh(row);
    remember();
}

int32_t FE_customchoice(int32_t row)
{
    ChoiceSet* set = setof(row);
    return set ? set->current : -1;
}

int32_t FE_customchoicecount(int32_t row)
{
    ChoiceSet* set = setof(row);
    return set ? set->count : 0;
}

int32_t FE_customcapacity()
{
    return static_cast<int32_t>(custom.capacity);
}

const char* FE_customchoicetext(int32_t row, int32_t choice)
{
    ChoiceSet* set = setof(row);
    if (!set || choice < 0 || choice >= set->count) return "";
    return set->entries[choice].text;
}

// The answer depends on the division now chosen. A row that is no team row gives 0, which is also
// a real position, so the caller has to pass 1 to CUSTOM_ROWS.
uint32_t FE_customposition(int32_t row)
{
    if (row < 1 || row > CUSTOM_ROWS) return 0;
    return custom.groups[custom.divisionset.current][row - 1];
}

int32_t SEAS_confirmcustom()
{
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    box.lines[0] = "ARE ALL TEAMS IN ALL";
    box.lines[1] = "DIVISIONS CORRECT?";
    box.buttons[0] = "YES";
    box.buttons[1] = "NO";
    box.flags = 1;
    // The result is the button's index, so 0 is YES; any other answer leaves the screen and the
    // choices as they are.
    if (MENU_messagebox(&box) == 0) {
        SEAS_customstart();
        FE_weekrefreshtitle();
        SCREEN_replace(&FE_weekscreen);
    }
    return SCREEN_HANDLED;
}

// Looks through the positions of all divisions, not just the one shown. A team that is not allowed
// also counts as taken, which keeps it out of the rows' lists.
int32_t SEAS_teamtaken(uint32_t team)
{
    for (uint32_t p = 0; p < SEAS_POSITIONS; p++)
        if (SEAS_record[SEAS_TEAMLISTAT + p] == team) return 1;
    return LEAGUE_teamallowed(team, CUSTOM_LISTLIMIT) ? 0 : 1;
}
