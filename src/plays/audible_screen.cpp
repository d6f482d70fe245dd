// "SETaudibles": the launchers, the screen's walk through the play-calling
// tree (formations, sets, pages of plays), the assignment of a play to an
// audible button, the flip toggle, and the books read again on leaving.
#include "frontend/controls.h"
#include "frontend/frontend.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "game/state.h"
#include "game/team.h"
#include "input/keymap.h"
#include "platform/mode.h"
#include "platform/report.h"
#include "plays/audibles.h"
#include "plays/playbook.h"
#include "plays/records.h"

#include <algorithm>
#include <cstdio>

// Lets a user pick a play from the playbook and put it on an audible button. The launchers load
// the user's book, store side and team in AUD_state and push the screen, whose enter keeps those
// two and resets the rest. Events then reach AUD_event through run; it moves the focus between
// formations, sets, plays and buttons, and the view is refreshed after each event. The list
// functions work out counts and plays afresh from the current indices, so these must be reset
// whenever a choice above them changes. Assigned plays go straight into the team record.
AudibleState AUD_state;

namespace {

constexpr const char* HELP =
    "SELECT FORMATION:|   ~G ~I = SCROLL FORMATIONS.|SELECT SET (OFFENSE ONLY):|   ~G ~I = SCROLL SETS.|SELECT PLAY "
    "TO SWAP IN/OUT:|   ~G ~I, ~H ~J  = SCROLL PLAYS.|   ESC = CANCEL SELECTION.|ENTER = SELECT FORM/SET/PLAY.|ESC "
    "= BACK UP TO SET/FORM OR GO TO ~9.|~2 OR ~3.@~4|   ~13 FORMATIONS/SETS.|   ~7 BACK UP TO SET/FORM OR GO TO "
    "~9.|   ~6|~11|   FORMATION = SELECT FORMATION.|   SET = SELECT SET (OFFENSE ONLY).|SELECT PLAYS TO SWAP BY "
    "DRAGGING IT TO NEW LOCATION.| |~1 OR ~3.@SELECT FORMATION:|   ~G ~I = SCROLL FORMATIONS.|SELECT SET (OFFENSE "
    "ONLY):|   ~G ~I = SCROLL SETS.|SELECT PLAY TO SWAP IN/OUT:|   ~G ~I, ~H ~J  = SCROLL PLAYS.|   BUT3 = CANCEL "
    "SELECTION.|BUT2 = SELECT FORM/SET/PLAY.|BUT3 = BACK UP TO SET/FORM OR GO TO ~9.|~1 OR ~2.";

constexpr uint32_t ROOTLIST = 2; // group 1, the formations
constexpr uint8_t STYLE_ARCADE = 1;
constexpr int32_t ARCADEHIDDEN = 6; // the arcade book's last plays, kept for the computer

bool frontend()
{
    return GAME_moderecord.mode == FE_mode;
}

bool arcade()
{
    return GAME_state.style == STYLE_ARCADE;
}

// Book numbers run opposite to sides: the offence is side 1 but book 0.
int32_t book()
{
    return AUD_state.side == 1 ? 0 : 1;
}

// The team of the user who opened the screen: team record 0 in the front
// end, else the side his controller plays.
int32_t userteam()
{
    if (frontend()) return 0;
    const uint8_t controller = SCREEN_inputcontroller();
    // A controller that plays neither side has a value above 1 and falls back to team 0.
    if (controller < CTRL_SLOTS && GAME_state.controllers[controller] <= 1) return GAME_state.controllers[controller];
    return 0;
}

int32_t launch(int32_t side)
{
    const int32_t team = userteam();
    if (side == 1)
        PLAY_loadteamoffense(team);
    else
        PLAY_loadteamdefense(team);
    AUD_state = {};
    // Side and team must be stored before the push, since enter takes them from here.
    AUD_state.side = side;
    AUD_state.team = team;
    SCREEN_push(&AUD_screen);
    return SCREEN_HANDLED;
}

// The list a formation item leads to: its sets on offence, its plays on
// defence.
uint32_t formationlist()
{
    if (AUD_formationcount() == 0) return 0;
    // An item's link names a group and lists are numbered one higher, so link 5 leads to list 6.
    // That leaves 0 free to mean no list.
    return PLAY_groupitem(book(), ROOTLIST, static_cast<uint32_t>(AUD_state.formation)).link + 1u;
}

int32_t wrap(int32_t value, int32_t count)
{
    if (count <= 0) return 0;
    // The remainder of a negative value is negative in C++, so count is added and the remainder
    // taken again: -1 of 5 gives -1, then 4. An empty list gives 0.
    return ((value % count) + count) % count;
}

void moveformation(int32_t by)
{
    AUD_state.formation = wrap(AUD_state.formation + by, AUD_formationcount());
    // Set and page are indices within the old formation and could lie past the end of the new
    // one's lists.
    AUD_state.set = 0;
    AUD_state.page = 0;
    AUD_state.redraw |= AUD_REDRAWNAMES | AUD_REDRAWMARKERS | AUD_REDRAWAVAILABLE;
    MENU_soundmove();
}

void moveset(int32_t by)
{
    AUD_state.set = wrap(AUD_state.set + by, AUD_setcount());
    AUD_state.page = 0;
    AUD_state.redraw |= AUD_REDRAWNAMES | AUD_REDRAWMARKERS | AUD_REDRAWAVAILABLE;
    MENU_soundmove();
}

void movepage(int32_t by)
{
    const int32_t count = AUD_playcount();
    // The page is the index of its first play, a multiple of three. With 7 plays the last page
    // starts at 6: going up from 0 lands there, and going down from 6 returns to 0.
    const int32_t last = count > 0 ? (count - 1) / 3 * 3 : 0;
    int32_t page = AUD_state.page + 3 * by;
    if (page < 0) page = last;
    if (page > last) page = 0;
    AUD_state.page = page;
    AUD_state.redraw |= AUD_REDRAWAVAILABLE;
    MENU_soundmove();
}

void leave()
{
    if (AUD_state.leaving) return;
    // Makes leaving happen once: AUD_event drops whatever arrives after this until enter clears
    // the flag.
    AUD_state.leaving = true;
    MENU_soundselect();
    SCREEN_back();
}

void setfocus(int32_t focus)
{
    AUD_state.previousfocus = AUD_state.focus;
    AUD_state.focus = focus;
    AUD_state.redraw |= AUD_REDRAWNAMES;
}

void enter(void*)
{
    const AudibleState chosen = AUD_state;
    AUD_state = {};
    AUD_state.side = chosen.side;
    AUD_state.team = chosen.team;
    // The arcade style starts at the plays, so the formation and set stay at the 0 they were just
    // reset to.
    AUD_state.focus = arcade() ? AUD_FOCUSPLAYS : AUD_FOCUSFORMATIONS;
    AUD_state.redraw = 0xFF;
    AUD_viewcreate();
    AUD_viewrefresh();
}

int32_t run(void*, Control*, int32_t event)
{
    AUD_event(event);
    AUD_viewrefresh();
    return SCREEN_HANDLED;
}

void exitscreen(void*)
{
    AUD_viewfree();
    // launch may have loaded the book of a team that is not on that side now, so both are read
    // again for the teams in play.
    PLAY_loadteamoffense(GAME_play.offence);
    PLAY_loadteamdefense(GAME_play.defence);
}

// The flip button (state bit 0x8000000, the sixth button's event): the
// user's controller, or any inside the front end.
bool flippress(int32_t event)
{
    if (event != UI_BUTTON6) return false;
    if (frontend()) return true;
    const InputEvent* last = UI_lastevent();
    // Input controller 0xFF accepts a press from any controller, as does a missing last event.
    return last == nullptr || last->controller == SCREEN_inputcontroller() || SCREEN_inputcontroller() == 0xFF;
}

} // namespace

const ScreenDescriptor AUD_screen = {enter, run, exitscreen,     HELP, "SETaudibles", nullptr, SCREEN_DEFAULTBACKDROP,
                                     0xFF,  0,   SCREEN_ESCSTAYS};

int32_t AUD_setoffense()
{
    return launch(1);
}

int32_t AUD_setdefense()
{
    return launch(0);
}

// With 10 root entries 9 are offered, or 8 when the book has a custom group.
int32_t AUD_formationcount()
{
    const int32_t count = static_cast<int32_t>(PLAY_groupcount(book(), ROOTLIST));
    // The root's last entry is never offered, nor the user's own formation
    // before it.
    return std::max(0, count - (PLAY_hascustomgroup(book()) ? 2 : 1));
}

// Defence has no sets, so the count is 0 there and callers must not take that for an empty
// formation.
int32_t AUD_setcount()
{
    if (AUD_state.side != 1) return 0;
    const uint32_t list = formationlist();
    return list != 0 ? static_cast<int32_t>(PLAY_groupcount(book(), list)) : 0;
}

// On defence the formation's own list already holds the plays; on offence the chosen set leads one
// step further. Returns 0 when there is nothing to follow.
uint32_t AUD_playlist()
{
    const uint32_t list = formationlist();
    if (list == 0 || AUD_state.side != 1) return list;
    if (AUD_setcount() == 0) return 0;
    return PLAY_groupitem(book(), list, static_cast<uint32_t>(AUD_state.set)).link + 1u;
}

int32_t AUD_playcount()
{
    const uint32_t list = AUD_playlist();
    int32_t count = list != 0 ? static_cast<int32_t>(PLAY_groupcount(book(), list)) : 0;
    // The hidden plays are cut from the end, so the remaining indices still match the list: 15
    // plays become 9. The front end shows them all.
    if (arcade() && !frontend()) count = std::max(0, count - ARCADEHIDDEN);
    return count;
}

// c is the column on the current page, 0 to 2. The outputs are written only when the result is
// true, as on a last page with fewer than three plays.
bool AUD_availableplay(int32_t c, int16_t* play, int16_t* formation)
{
    const int32_t index = AUD_state.page + c;
    if (c < 0 || c >= 3 || index >= AUD_playcount()) return false;
    const GroupItem item = PLAY_groupitem(book(), AUD_playlist(), static_cast<uint32_t>(index));
    *play = static_cast<int16_t>(item.link & 0x1FFF);
    *formation = item.formation;
    return true;
}

void AUD_assign(int32_t c, int32_t button)
{
    int16_t play = 0, formation = 0;
    if (button < 0 || button >= AUD_BUTTONS || !AUD_availableplay(c, &play, &formation)) return;
    // Can only happen on offence, because the toggle refuses the defence and enter clears the
    // flip.
    if (AUD_state.flip) play = static_cast<int16_t>(play | AUD_FLIPPED);
    const int32_t slot = AUD_FIRSTBUTTONSLOT + button;
    // The mask keeps the index within the two team records.
    InGameTeam& team = GAME_teams[AUD_state.team & 1];
    team.audibleplays[slot][AUD_state.side] = play;
    team.audibleformations[slot][AUD_state.side] = formation;
    APP_report("AUDIBLE %d %d %d %d\n", AUD_state.side, slot, play, formation);
    AUD_state.redraw |= AUD_REDRAWBUTTONS;
}

// Works only once plays or buttons have the focus. It changes how the next assignment is stored,
// not plays already on a button.
void AUD_toggleflip(bool test)
{
    if (AUD_state.side != 1) return;
    if (AUD_state.focus != AUD_FOCUSPLAYS && AUD_state.focus != AUD_FOCUSBUTTONS) return;
    // Tested against the book's first formation, as the toggle always was;
    // the mouse's flip area skips the test.
    if (test && !PLAY_formationunflagged(book(), 0)) return;
    AUD_state.flip ^= 1;
    AUD_state.redraw |= AUD_REDRAWAVAILABLE;
    MENU_soundmove();
}

int32_t AUD_event(int32_t event)
{
    AudibleState& s = AUD_state;
    if (s.leaving) return SCREEN_HANDLED;
    // Checked ahead of the switch, so a press that counts as a flip is used up even when the
    // toggle refuses it.
    if (flippress(event)) {
        AUD_toggleflip(true);
        return SCREEN_HANDLED;
    }
    switch (event) {
    case UI_UP:
    case UI_DOWN: {
        const int32_t by = event == UI_UP ? -1 : 1;
        // The move functions leave the focus alone, so at most one of these three runs.
        if (s.focus == AUD_FOCUSFORMATIONS) moveformation(by);
        if (s.focus == AUD_FOCUSSETS) moveset(by);
        if (s.focus == AUD_FOCUSPLAYS) movepage(by);
        break;
    }
    case UI_LEFT:
    case UI_RIGHT: {
        const int32_t by = event == UI_LEFT ? -1 : 1;
        if (s.focus == AUD_FOCUSPLAYS) s.column = wrap(s.column + by, 3);
        if (s.focus == AUD_FOCUSBUTTONS) s.button = wrap(s.button + by, 3);
        // Relies on the order of the focus values, with plays and buttons after formations and
        // sets.
        if (s.focus >= AUD_FOCUSPLAYS) MENU_soundmove();
        break;
    }
    // Each press goes one level deeper: formation, set (offence only), play, button. At the button
    // the play is assigned and the focus returns to the plays with the column kept, ready for
    // another swap.
    case UI_SELECT:
        MENU_soundselect();
        if (s.focus == AUD_FOCUSFORMATIONS) {
            s.set = 0;
            if (s.side == 1) {
                setfocus(AUD_FOCUSSETS);
            } else {
                s.page = 0;
                s.redraw |= AUD_REDRAWAVAILABLE | AUD_REDRAWBUTTONS;
                setfocus(AUD_FOCUSPLAYS);
            }
        } else if (s.focus == AUD_FOCUSSETS) {
            s.redraw |= AUD_REDRAWAVAILABLE | AUD_REDRAWBUTTONS;
            setfocus(AUD_FOCUSPLAYS);
        } else if (s.focus == AUD_FOCUSPLAYS) {
            // The choice of button starts in the middle of the three.
            s.button = 1;
            setfocus(AUD_FOCUSBUTTONS);
        } else {
            AUD_assign(s.column, s.button);
            setfocus(AUD_FOCUSPLAYS);
        }
        break;
    case UI_ESC:
        // Esc goes back one level at a time and leaves from the top one. In the arcade style the
        // plays are the top level, since the screen starts there.
        if (s.focus == AUD_FOCUSFORMATIONS || (s.focus == AUD_FOCUSPLAYS && arcade())) {
            leave();
            break;
        }
        MENU_soundselect();
        if (s.focus == AUD_FOCUSSETS)
            setfocus(AUD_FOCUSFORMATIONS);
        else if (s.focus == AUD_FOCUSBUTTONS)
            setfocus(AUD_FOCUSPLAYS);
        else
            setfocus(s.side == 1 ? AUD_FOCUSSETS : AUD_FOCUSFORMATIONS);
        break;
    // Leaves at once from any level, unlike Esc.
    case UI_PAUSE:
        leave();
        break;
    case UI_SCREENLEAVING:
    case UI_SCREENENTERED:
        AUD_viewslide(event == UI_SCREENENTERED ? 1 : 0);
        break;
    case UI_SCREENREADY:
        AUD_viewready();
        break;
    default:
        break;
    }
    return SCREEN_HANDLED;
}

void AUD_keyname(int32_t controller, int32_t mode, int32_t b, char* out, uint32_t size)
{
    // Buttons count down from the top bit: b = 0 is 0x80000000 and b = 2 is 0x20000000, so b must
    // lie in 0 to 31.
    const ControllerButtons want = 0x80000000u >> b;
    uint32_t code = 0;
    if (controller >= 0 && controller < static_cast<int32_t>(CTRL_SLOTS))
        if (const KeyMap* map = CTRL_getkeymap(static_cast<uint32_t>(controller), mode))
            for (const KeyMapEntry& entry : map->entries)
                if (entry.output == want && entry.section == 0) {
                    code = entry.bit;
                    break;
                }
    char name[CTRL_KEYNAMEBYTES] = {};
    CTRL_keyname(code, name);
    // A name too long for the caller's buffer is cut short but still terminated.
    std::snprintf(out, size, "%s", name);
}

void AUD_legend(int32_t controller, int32_t b, char* out, uint32_t size)
{
    if (controller < 0 || controller >= static_cast<int32_t>(CTRL_SLOTS) ||
        CTRL_getkind(static_cast<uint32_t>(controller)) != CTRL_KINDKEYBOARD) {
        // Anything but a keyboard gets a number counted from one, so b = 0 reads "BTN 1"; a
        // keyboard shows the key mapped in field mode.
        std::snprintf(out, size, "BTN %d", b + 1);
        return;
    }
    AUD_keyname(controller, CTRL_MODEFIELD, b, out, size);
}
