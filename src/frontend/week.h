// The season's screens between its games: the week menu, the week's game
// list, a team's schedule, the user teams' selection and the custom season's
// set-up, with the launchers that start or resume a season on them.
#pragma once

#include <cstddef>
#include <cstdint>

struct ScreenDescriptor;

// The screen titles' font draws its large digits 0-9 at these codes; the
// week menu's title writes the week's number with them.
constexpr char FE_TITLEDIGITS[10] = {0x29, 0x21, 0x40, 0x23, 0x24, 0x25, 0x5E, 0x26, 0x2A, 0x28};
// Chosen: TEAMselect shows the highlighted team's picture in this object slot.
constexpr uint32_t FE_TEAMSELECTPICTURESLOT = 40;

// The week menu's title is rewritten from the season's week at each entry.
extern ScreenDescriptor FE_weekscreen;
extern const ScreenDescriptor FE_gamelistscreen;
extern const ScreenDescriptor FE_teamschedulescreen;
extern const ScreenDescriptor FE_teamselectscreen;
extern const ScreenDescriptor FE_customseasonscreen;

// ---- launchers -----------------------------------------------------------------------

// The running (loaded, or left with ESC) season resumed with the newer roster
// offered, else a new season once nothing unsaved would be lost; then the
// week menu.  A league whose teams 0-29 are not six divisions of five is
// reported and nothing starts.
void SEAS_launch();
// A custom season's set-up once nothing unsaved would be lost.
void SEAS_launchcustom();
// Whether teams 0-29 of the roster file form six divisions of five.
bool SEAS_leaguelayoutok();

// Owned by the fantasy league.
void FANT_weekopen();

// ---- the week menu ------------------------------------------------------------------

// The title of week w: the playoff rounds by name, else "WEEK " and w + 1 in
// the title font's large-digit codes.
void FE_weektitletext(uint32_t week, char* out, size_t size);
enum : int32_t {
    WEEK_TEAMSELECT = 0,
    WEEK_PLAYWEEK,
    WEEK_SCHEDULE,
    WEEK_STANDINGS,
    WEEK_STATISTICS,
    WEEK_AWARDS,
    WEEK_INJURIES,
    WEEK_FRONTOFFICE,
    WEEK_ITEMS
};
// Whether the item is offered in the season as it stands.
bool FE_weekitemenabled(int32_t item);
// The menu's title from the season's week: the screen's entry line names it
// before the menu is built, so whatever moves the week renames the menu.
void FE_weekrefreshtitle();
// Runs an item's action (STATISTICS with its choice 0-2).
void FE_weekaction(int32_t item, int32_t choice);

// ---- the game list -------------------------------------------------------------------

constexpr int32_t GLIST_COLUMNS = 10;
constexpr uint32_t GLIST_TEXTBYTES = 32;
// The list's state at entry: unfinished games reset, the current week shown.
void FE_gamelistopen();
uint32_t FE_gamelistweek();
uint32_t FE_gamelistlastweek();
int32_t FE_gamelistrows();
// LEFT (-1) or RIGHT (+1): the shown week, wrapping 0..last browsable week.
void FE_gamelistbrowse(int32_t direction);
// ENTER on a row: 1 when its game's selection toggled (never for a final game).
int32_t FE_gamelisttoggle(int32_t row);
// A cell: away name, W, L, T, score or date, home name, W, L, T, score or time.
void FE_gamelistcell(int32_t row, int32_t column, char* out, size_t size);
const char* FE_gamelistheading();
void FE_gamelisttitle(char* out, size_t size);
// The won, lost and tied counts the list shows for a league position.
void FE_gamelistrecord(uint32_t position, uint8_t* out);
// The scouting key on a row: 0 refused, 1 the report opened, 2 "UNAVAILABLE.".
int32_t FE_gamelistscout(int32_t row);
// SPACEBAR (esc 0) or ESC (esc 1) on a row; what happened.
enum : int32_t {
    GLIST_NOTHING = 0,
    GLIST_BACK,      // the screen goes back
    GLIST_USERGAME,  // a selected game goes to the field
    GLIST_SIMULATED, // the week (or weeks) simulated
    GLIST_DECLINED,  // a box answered NO
};
int32_t FE_gamelistkey(int32_t row, int32_t esc);
// Simulates the current week as the list does, its busy box drawn.
void FE_gamelistsimulate();
// The current week simulated at once, without frames: the all-star game's
// teams, the week's games, their results and the next week.
void FE_gamelistplayweek();
// Whether the row's game is selected for the field and not yet played.
int32_t FE_gamelistpicked(int32_t row);
// TAB: the focus goes from the list to the row's away playbook choice, the
// home one and back, only while the row's game is picked; 1 when it moved.
enum : int32_t { GLIST_FOCUSLIST = 0, GLIST_FOCUSAWAY, GLIST_FOCUSHOME };
int32_t FE_gamelistnextfocus(int32_t row);
int32_t FE_gamelistfocus();
// The cursor left the row: the list has the focus again.
void FE_gamelistdropfocus();
// A row's playbook choice of one side (0 away, 1 home): a team whose book
// the side plays, -1 for the team's own.
void FE_gamelistsetbook(int32_t row, int32_t side, int16_t book);
int16_t FE_gamelistbook(int32_t row, int32_t side);

// The user's game of the current week to the field: the week's play picks it
// (the slot preferred), the set-up is filled for a season game and
// CONTROLLERselect opens.  0 when the week's play picked no user game.
int32_t SEAS_startusergame(uint32_t slot, int16_t awaybook, int16_t homebook);

// ---- the team schedule -----------------------------------------------------------------

constexpr int32_t TSCHED_COLUMNS = 10;
constexpr int32_t TSCHED_MINROWS = 8;
// The league position shown, and the list built for it.
uint32_t FE_teamscheduleteam();
void FE_teamschedulebuild(uint32_t position);
int32_t FE_teamschedulerows();
void FE_teamschedulecell(int32_t row, int32_t column, char* out, size_t size);
// The header numbers: the team's won, lost, tied; its opponents' won, lost, tied.
void FE_teamscheduleheader(uint32_t* out);

// ---- TEAMselect ---------------------------------------------------------------------------

// ENTER on a league position: 1 when its flag changed.
int32_t FE_teamselecttoggle(uint32_t position);
uint32_t FE_teamselectmarked();
// What leaving the screen does: the week's user games marked again.
void FE_teamselectleave();

// ---- CUSTOMseason -------------------------------------------------------------------------

constexpr int32_t CUSTOM_DIVISIONS = 6;
constexpr int32_t CUSTOM_ROWS = 5;
constexpr uint32_t CUSTOM_LISTLIMIT = 109;
// Enter and leave the set-up (team list 0..29, groups and choice lists).
void FE_customopen();
void FE_customclose();
// The choice made in a row: row 0 the division (0-5), rows 1-5 the team
// choice lists; the lists are refreshed as after a change.
void FE_customchoose(int32_t row, int32_t choice);
int32_t FE_customchoice(int32_t row);
int32_t FE_customchoicecount(int32_t row);
int32_t FE_customcapacity();
const char* FE_customchoicetext(int32_t row, int32_t choice);
// The league position shown in team row 1-5.
uint32_t FE_customposition(int32_t row);
int32_t SEAS_confirmcustom();
int32_t SEAS_teamtaken(uint32_t team);
