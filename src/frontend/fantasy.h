// The fantasy league's screens: the name entry, the nickname choice, the
// draft board with its round summary, the roster view, the league's menu and
// its week screen, and the launcher that starts a draft or resumes a league.
#pragma once

#include <cstddef>
#include <cstdint>

struct ScreenDescriptor;

extern const ScreenDescriptor FE_fantasynamescreen;
extern const ScreenDescriptor FE_fantasyteamscreen;
extern const ScreenDescriptor FE_fantasydraftscreen;
extern const ScreenDescriptor FE_viewrosterscreen;
extern const ScreenDescriptor FE_fantasymenuscreen;
extern const ScreenDescriptor FE_fantasyweekscreen;

// With a fantasy league active: the league entered and its menu; otherwise,
// once nothing unsaved would be lost, the team-count question, default names
// and the name entry.  Refused with a report when the roster file lacks the
// fantasy teams.
void DRAFT_launch();
// The league menu's items: the first FANTMENU_SHOWN are shown, the others
// held hidden (reached only through FE_fantasymenuaction).
enum : int32_t {
    FANTMENU_PLAYWEEK,
    FANTMENU_STANDINGS,
    FANTMENU_STATISTICS,
    FANTMENU_INJURIES,
    FANTMENU_VIEWROSTER,
    FANTMENU_REORDER,
    FANTMENU_TRADE,
    FANTMENU_ITEMS,
    FANTMENU_SHOWN = FANTMENU_VIEWROSTER,
};
// Whether the draft board shows its round summary.
bool FE_draftsummaryshown();
// An item's action (choice: the STATISTICS item's shown choice).
void FE_fantasymenuaction(int32_t item, int32_t choice);
// A new draft's record: the count, names "PLAYER n", team 1 a user's.
void DRAFT_newrecord(uint32_t teams);
// Back in the front end after a fantasy game: the result booked, the menu
// and the week screen pushed again.
void FANT_returnfromgame();

// ---- the week screen's model ---------------------------------------------------------------

constexpr int32_t FWEEK_COLUMNS = 10;
constexpr uint32_t FWEEK_TEXTBYTES = 32;
// The screen's entry: the displayed and last weeks the current one; a game
// left started goes back to unplayed.
void FE_fantweekopen();
uint32_t FE_fantweekshown();
int32_t FE_fantweekrows();
// LEFT (-1) / RIGHT (+1) within 0..the last browsable week; 1 when it moved.
int32_t FE_fantweekbrowse(int32_t direction);
// ENTER on a row: 1 when the game's selection toggled (an unstarted game).
int32_t FE_fantweektoggle(int32_t row);
// A cell: away name, W, L, T, score, home name, W, L, T, and the home score
// or, for a selected game of the current week not yet played, the marker.
void FE_fantweekcell(int32_t row, int32_t column, char* out, size_t size);
void FE_fantweektitle(char* out, size_t size);
const char* FE_fantweekheading();
enum : int32_t {
    FWEEK_NOTHING = 0,
    FWEEK_BACK,      // the screen goes back
    FWEEK_USERGAME,  // a selected game goes to the field
    FWEEK_SIMULATED, // the week simulated
    FWEEK_STAY,      // a box answered NO to SPACEBAR
};
// SPACEBAR (esc 0) or ESC (esc 1).
int32_t FE_fantweekkey(int32_t esc);
