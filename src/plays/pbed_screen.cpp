// "PLAYBOOKeditor": the launcher, the focus states and their events, the
// exit prompt, and leaving, which restarts both playbook slots.
#include "frontend/controls.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "frontend/profilescreens.h"
#include "frontend/screen.h"
#include "game/state.h"
#include "game/team.h"
#include "plays/editor.h"
#include "plays/pbeditor.h"
#include "plays/playbook_internal.h"

#include <algorithm>

// Shared by all the handlers below. The focus decides what an event means, formation, set, page
// and place say where the cursor is, and the handlers only add bits to redraw. run() passes the
// event on first and refreshes the view afterwards.
PbedState PBED_state;

namespace {

constexpr const char* HELPFORMATIONS =
    "LEFT/RIGHT SHIFT = TOGGLE MARQUEE.|~G ~I = SCROLL FORMATIONS.|WHILE WHITE MARQUEE:|   ENTER = SELECT "
    "FORMATION.|WHILE RED MARQUEE:|   ENTER = DELETE FORMATION.|ESC = ~9.| |~2 OR ~3.@~4|   ~13 FORMATIONS.|   ~7 "
    "~9.|   ~6|   WHILE WHITE MARQUEE, ~11|      FORMATION = SELECT FORMATION.| |~1 OR ~3.@BUT5/BUT6 = TOGGLE "
    "MARQUEE.|~G ~I = SCROLL FORMATIONS.|WHILE WHITE MARQUEE:|   BUT2 = SELECT FORMATION.|WHILE RED MARQUEE:|   "
    "BUT2 = DELETE FORMATION.|BUT3 = ~9.| |~1 OR ~2.";
constexpr const char* HELPSETS =
    "LEFT/RIGHT SHIFT = TOGGLE MARQUEE.|~G ~I = SCROLL SETS.|WHILE WHITE MARQUEE:|   ENTER = SELECT SET.|WHILE "
    "RED MARQUEE:|   ENTER = DELETE SET.|ESC = BACK UP TO FORMATION.| |~2 OR ~3.@~4|   ~13 SETS.|   ~7 BACK UP TO "
    "FORMATION.|   ~6|   WHILE WHITE MARQUEE, ~11|      SET = SELECT SET.| |~1 OR ~3.@BUT5/BUT6 = TOGGLE "
    "MARQUEE.|~G ~I = SCROLL SETS.|WHILE WHITE MARQUEE:|   BUT2 = SELECT SET.|WHILE RED MARQUEE:|   BUT2 = DELETE "
    "SET.|BUT3 = BACK UP TO FORMATION.| |~1 OR ~2.";
constexpr const char* HELPPLAYS =
    "LEFT/RIGHT SHIFT = TOGGLE MARQUEE.|~G ~I, ~H ~J = SCROLL PLAYS.|WHILE WHITE MARQUEE:|   ENTER = SELECT "
    "PLAY.|   ESC = CANCEL SELECTION.|WHILE RED MARQUEE:|   ENTER = DELETE PLAY.|ESC = BACK UP TO SET.| |~2 OR "
    "~3.@~4|   ~13 PLAYS.|   ~7 BACK UP TO SET.|   ~6|   WHILE WHITE MARQUEE:|      SELECT PLAY BY DRAGGING IT TO "
    "THE DESIRED SLOT.| |~1 OR ~3.@BUT5/BUT6 SHIFT = TOGGLE MARQUEE.|~G ~I, ~H ~J = SCROLL PLAYS.|WHILE WHITE "
    "MARQUEE:|   BUT2 = SELECT PLAY.|   BUT3 = CANCEL SELECTION.|WHILE RED MARQUEE:|   BUT2 = DELETE PLAY.|BUT3 = "
    "BACK UP TO SET.| |~1 OR ~2.";

PbedState& st()
{
    return PBED_state;
}

// The count is added because C++ keeps the sign of a remainder: stepping back from 0 among 5 gives
// -1, then 4. An empty list yields 0 rather than a division by zero.
int32_t wrap(int32_t value, int32_t count)
{
    if (count <= 0) return 0;
    return ((value % count) + count) % count;
}

void setfocus(int32_t focus)
{
    st().previousfocus = st().focus;
    st().focus = focus;
    st().redraw |= PBED_REDRAWLABELS | PBED_REDRAWROWS;
    // Relies on the numeric order of the focus values: formations, then sets, then plays. updown()
    // and sideways() compare them in the same way, so a new focus must be placed within its group.
    PBED_screen.help = focus <= PBED_FOCUSFORMATIONSRED ? HELPFORMATIONS
                       : focus <= PBED_FOCUSSETSRED     ? HELPSETS
                                                        : HELPPLAYS;
}

// The row the focus works on: 0 the stock plays, 1 the custom places.
int32_t row()
{
    return st().focus == PBED_FOCUSSTOCK ? 0 : 1;
}

int32_t rowcount(int32_t r)
{
    if (r == 0) return PBED_stockplays(st().formation, st().set);
    const uint32_t entry = PBED_customplays(st().formation, st().set);
    // Entry 0 means the set has no custom list yet, so it counts as empty and no list is read.
    return entry != 0 ? PBED_tree.lists[entry].count : 0;
}

// The last custom place the cursor may take: the first open place.
int32_t lastcustomplace()
{
    const uint32_t entry = PBED_customplays(st().formation, st().set);
    if (entry == 0) return -1;
    const PbedList& plays = PBED_tree.lists[entry];
    // With places filled, filled, open, open the result is 2, so the cursor can reach the first
    // gap but not skip past it. A full list gives its last place, and a missing one gives -1.
    for (uint32_t i = 0; i < plays.count; i++)
        if (plays.items[i].link == PBED_OPEN) return static_cast<int32_t>(i);
    return static_cast<int32_t>(plays.count) - 1;
}

// Needed whenever the formation or set changes, because pages and places are positions within the
// previous set's plays.
void resetrows()
{
    st().page[0] = st().page[1] = 0;
    st().place[0] = st().place[1] = 0;
}

void updown(int32_t by, bool sound)
{
    PbedState& s = st();
    if (s.focus <= PBED_FOCUSFORMATIONSRED) {
        s.formation = wrap(s.formation + by, PBED_stockformations());
        // Back to the first set, as the old number may not exist in the new formation.
        s.set = 0;
        resetrows();
        s.redraw |= PBED_REDRAWLABELS | PBED_REDRAWPREVIEW;
        if (sound) MENU_soundmove();
    } else if (s.focus <= PBED_FOCUSSETSRED) {
        const int32_t sets = PBED_stocksets(s.formation);
        s.set = wrap(s.set + by, sets);
        resetrows();
        s.redraw |= PBED_REDRAWLABELS;
        // With fewer than two sets the step wraps onto the same one, so no move is sounded.
        if (sound && sets >= 2) MENU_soundmove();
    } else {
        const int32_t r = row(), count = rowcount(r);
        // Rounds up to pages of three: 7 plays need 3 pages.
        const int32_t pages = (count + 2) / 3;
        // The page is kept as the index of its first play, a multiple of 3. From 6, one step down
        // with 3 pages gives 3, which wraps to 0.
        s.page[r] = 3 * wrap(s.page[r] / 3 + by, pages);
        s.place[r] = 0;
        s.redraw |= PBED_REDRAWROWS;
        if (sound && count >= 4) MENU_soundmove();
    }
}

void sideways(int32_t by)
{
    PbedState& s = st();
    if (s.focus < PBED_FOCUSSTOCK) return;
    const int32_t r = row();
    int32_t last = r == 0 ? rowcount(0) - 1 : lastcustomplace();
    // Turns the last usable index into a place on the visible page. If the last is 7 and the page
    // starts at 6, places 0 and 1 can be reached. A negative result means the page lies beyond the
    // last usable place, and the cursor stays put.
    last = std::min(2, last - s.page[r]);
    if (last < 0) return;
    s.place[r] = wrap(s.place[r] + by, last + 1);
    s.redraw |= PBED_REDRAWROWS;
    MENU_soundmove();
}

void toggle()
{
    PbedState& s = st();
    switch (s.focus) {
    case PBED_FOCUSFORMATIONS:
        setfocus(PBED_FOCUSFORMATIONSRED);
        break;
    case PBED_FOCUSFORMATIONSRED:
        setfocus(PBED_FOCUSFORMATIONS);
        break;
    case PBED_FOCUSSETS:
        setfocus(PBED_FOCUSSETSRED);
        break;
    case PBED_FOCUSSETSRED:
        setfocus(PBED_FOCUSSETS);
        break;
    case PBED_FOCUSPLACERED:
        setfocus(PBED_FOCUSSTOCK);
        break;
    // Reached from the stock row and from choosing a place. The red marquee returns to the stock
    // row, so a play that was waiting for its place has to be chosen again.
    default:
        setfocus(PBED_FOCUSPLACERED);
        break;
    }
}

void select()
{
    PbedState& s = st();
    MENU_soundselect();
    switch (s.focus) {
    case PBED_FOCUSFORMATIONS:
        setfocus(PBED_FOCUSSETS);
        break;
    case PBED_FOCUSFORMATIONSRED:
        PBED_deleteformation(s.formation);
        break;
    case PBED_FOCUSSETS:
        // When the path cannot be added the focus stays on the sets, and no place is opened.
        if (!PBED_addpath(s.formation, s.set)) break;
        resetrows();
        // Paired with PBED_closeplace(), which escape() calls when the user backs out of the stock
        // row to the sets.
        PBED_openplace(s.formation, s.set);
        setfocus(PBED_FOCUSSTOCK);
        break;
    case PBED_FOCUSSETSRED:
        PBED_deleteset(s.formation, s.set);
        break;
    case PBED_FOCUSSTOCK:
        // An empty stock row still has a cursor at 0, so this keeps a play that does not exist
        // from being chosen.
        if (s.page[0] + s.place[0] >= PBED_stockplays(s.formation, s.set)) break;
        // Remembered as an index into the whole stock list, for example page 3 plus place 2 is 5,
        // because the focus now moves to the custom row until the play is put down.
        s.chosen = s.page[0] + s.place[0];
        setfocus(PBED_FOCUSPLACE);
        break;
    case PBED_FOCUSPLACE:
        PBED_putplay(s.formation, s.set, s.chosen, s.page[1] + s.place[1]);
        setfocus(PBED_FOCUSSTOCK);
        break;
    case PBED_FOCUSPLACERED:
        PBED_removeplay(s.formation, s.set, s.page[1] + s.place[1]);
        break;
    default:
        break;
    }
    // Deleting or removing does not go through setfocus(), so the redraw has to be asked for here.
    s.redraw |= PBED_REDRAWLABELS | PBED_REDRAWROWS;
}

void prompt()
{
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    if (PBED_empty()) {
        box.lines[0] = "WARNING: CUSTOM PLAYBOOK";
        box.lines[1] = "IS EMPTY AND WILL NOT BE";
        box.lines[2] = "UPDATED.";
        box.buttons[0] = "EXIT";
        box.buttons[1] = "CANCEL";
        // The initially selected button, CANCEL here as in the other box, where it is button 2.
        // The button order must match what PBED_answer() expects.
        box.flags = 1;
    } else {
        box.lines[0] = "UPDATE CUSTOM PLAYBOOK OR";
        box.lines[1] = "KEEP PREVIOUS CUSTOM PLAYBOOK.";
        box.buttons[0] = "UPDATE";
        box.buttons[1] = "KEEP PREVIOUS";
        box.buttons[2] = "CANCEL";
        box.flags = 2;
    }
    PBED_answer(MENU_messagebox(&box));
}

void escape()
{
    PbedState& s = st();
    // Only the top level leads to the exit prompt; from every other focus ESC goes back one step.
    if (s.focus == PBED_FOCUSFORMATIONS) {
        prompt();
        return;
    }
    MENU_soundselect();
    switch (s.focus) {
    case PBED_FOCUSFORMATIONSRED:
    case PBED_FOCUSSETS:
        setfocus(PBED_FOCUSFORMATIONS);
        break;
    case PBED_FOCUSSETSRED:
        setfocus(PBED_FOCUSSETS);
        break;
    case PBED_FOCUSSTOCK:
        PBED_closeplace(s.formation, s.set);
        setfocus(PBED_FOCUSSETS);
        break;
    // Choosing a place or the red marquee in the custom row returns to the stock row without
    // putting or removing a play.
    default:
        setfocus(PBED_FOCUSSTOCK);
        break;
    }
}

void enter(void*)
{
    // Also clears leaving, without which a reopened screen would ignore its events.
    PBED_state = {};
    PBED_begin();
    setfocus(PBED_FOCUSFORMATIONS);
    // setfocus() has just recorded the cleared state's focus as the previous one; this makes both
    // the same at the start.
    PBED_state.previousfocus = PBED_FOCUSFORMATIONS;
    PBED_state.redraw = 0xFF;
    PBED_viewcreate();
    PBED_viewrefresh();
}

int32_t run(void*, Control*, int32_t event)
{
    PBED_event(event);
    PBED_viewrefresh();
    return SCREEN_HANDLED;
}

void exitscreen(void*)
{
    PBED_viewfree();
    PBED_tree = {};
    // The books come back from the archive the play editor's record names.
    ArchiveHandle archive = PLAY_books.archive;
    if (EDIT_practicestate) archive = static_cast<ArchiveHandle>(EDIT_practicestate->bookarchive);
    PLAY_freebooks();
    PLAY_initbooks(PLAY_OFFENCEBYTES, PLAY_DEFENCEBYTES, archive, PLAY_COACHENTRY, PLAY_GLYPHENTRY);
    // The playbooks are chosen and loaded with no profile flags set; bit 0 is raised again only
    // once both loads are done.
    for (InGameTeam& team : GAME_teams)
        team.profileflags = 0;
    PLAY_chooseteamplaybooks();
    PLAY_loadteamoffense(0);
    PLAY_loadteamdefense(0);
    // The next playbook wait applies the profile.
    for (InGameTeam& team : GAME_teams)
        team.profileflags |= 1;
}

} // namespace

// Not constant, because setfocus() swaps the help text to suit the focus.
ScreenDescriptor PBED_screen = {
    enter, run, exitscreen,     HELPFORMATIONS, "PLAYBOOKeditor", nullptr, SCREEN_DEFAULTBACKDROP,
    0xFF,  0,   SCREEN_ESCSTAYS};

int32_t PBED_open()
{
    SCREEN_push(&PBED_screen);
    return SCREEN_HANDLED;
}

bool PBED_empty()
{
    // Custom entries exist only above base, so a tree that has not grown past it holds nothing to
    // store.
    return PBED_tree.count <= PBED_tree.base;
}

void PBED_answer(int32_t answer)
{
    // Keeps a second answer from storing and going back again.
    if (PBED_state.leaving) return;
    const bool empty = PBED_empty();
    // An empty book accepts only 0, EXIT. Otherwise 0 updates and 1 keeps the previous book; any
    // other answer stays on the screen.
    if (empty ? answer != 0 : (answer != 0 && answer != 1)) return;
    // Stored before going back, since exitscreen() clears the tree.
    if (!empty && answer == 0) PBED_store();
    // Set before SCREEN_back() so that scrolling or answers arriving while the screen closes do
    // nothing.
    PBED_state.leaving = true;
    SCREEN_back();
}

void PBED_scroll(int32_t by)
{
    // The same step as the up and down keys but without the sound. It only marks what to redraw;
    // the refresh is left to others.
    if (!PBED_state.leaving) updown(by, false);
}

int32_t PBED_event(int32_t event)
{
    if (PBED_state.leaving) return SCREEN_HANDLED;
    switch (event) {
    case UI_UP:
        updown(-1, true);
        break;
    case UI_DOWN:
        updown(1, true);
        break;
    case UI_LEFT:
        sideways(-1);
        break;
    case UI_RIGHT:
        sideways(1);
        break;
    case UI_BUTTON5:
    case UI_BUTTON6:
        toggle();
        break;
    case UI_SELECT:
        select();
        break;
    case UI_ESC:
        escape();
        break;
    case UI_SCREENLEAVING:
    case UI_SCREENENTERED:
        PBED_viewslide(event == UI_SCREENENTERED ? 1 : 0);
        break;
    default:
        break;
    }
    return SCREEN_HANDLED;
}
