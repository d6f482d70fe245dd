// The play-calling screen's selection: each side's buttons walk its family,
// set and play page and pick a play; the computer's cursor buttons, the
// window modes the requests ask for, and the defence's countdown.
#include "plays/pcall.h"

#include "game/lineup.h"
#include "game/state.h"
#include "game/team.h"
#include "input/mouse.h"
#include "onfield/playcall.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "plays/records.h"
#include "sound/crowd.h"

#include <cstring>

namespace {

// The result is a reference into GAME_play, so assigning to it changes the side's called play
// itself. A side other than PCALL_OFFENCE gives the defence's word.
int16_t& playword(int32_t side)
{
    return side == PCALL_OFFENCE ? GAME_play.offenceplay : GAME_play.defenceplay;
}

int16_t& formationword(int32_t side)
{
    return side == PCALL_OFFENCE ? GAME_play.offenceformation : GAME_play.defenceformation;
}

// The lock bit is set when PCALL_windowmodes takes a PCALL_REQPICKED, and by sidestep when the
// computer offence's think timer runs out. A locked side no longer walks its lists.
bool locked(int32_t side)
{
    return (PCALL_sides[side].requests & PCALL_MODELOCKED) != 0;
}

// Up goes from 0 to the last item, down from the last to 0.
int16_t wrap(int16_t cursor, ControllerButtons buttons, int32_t count)
{
    // With both buttons held, up wins. The callers make sure that count is above 0, because an
    // empty list would give -1 here. With 5 items, up from 0 gives 4 and down from 4 gives 0.
    if ((buttons & PCALL_UP) != 0) return static_cast<int16_t>(cursor > 0 ? cursor - 1 : count - 1);
    return static_cast<int16_t>(cursor < count - 1 ? cursor + 1 : 0);
}

// The play-editor session's end of selection at a formation: the formation
// and the first visible entry are the side's call.
void editorpick(int32_t side, GroupItem setitem)
{
    PlayCallSide& s = PCALL_sides[side];
    const int32_t pick = side == PCALL_OFFENCE ? 0 : 2;
    formationword(side) = setitem.formation;
    // The entry comes from the visible table, so PCALL_fillpage must have run for this side just
    // before; both callers do that.
    playword(side) = static_cast<int16_t>(PCALL_screen.visible[side][0].link | PCALL_shared.flip);
    // The four words are the offence's play and formation at 0 and 1, then the defence's at 2 and
    // 3.
    PCALL_shared.practicepicks[pick] = playword(side);
    PCALL_shared.practicepicks[pick + 1] = formationword(side);
    // The side the practice leaves out has no pick to make: it is done with
    // the edited side's, or the screen would wait for it for ever.
    const int32_t other = 1 - side;
    const uint8_t otheroff = other == PCALL_OFFENCE ? GAME_state.practiceoffenceoff : GAME_state.practicedefenceoff;
    if (otheroff != 0) PCALL_sides[other].state = PCALL_DONE;
    (void)s;
}

// One side's step; answers true when a practice pick stops the frame's loop.
bool sidestep(int32_t side, ControllerButtons buttons, bool* dorow)
{
    PlayCallSide& s = PCALL_sides[side];
    PlayCallScreen& screen = PCALL_screen;
    PlayCallSide& other = PCALL_sides[1 - side];
    const bool practice = PCALL_practice();
    const bool kick = PCALL_kick();
    const int32_t editor = GAME_state.practiceeditor;
    // New requests gather in this local and reach s.requests only on the way out, so a path that
    // returns early must merge what it wants kept.
    uint16_t requests = 0;
    int32_t row = 1;
    // Step 2: the flip.
    if (side == PCALL_OFFENCE && !kick && (buttons & PCALL_B6) != 0 && editor != 1 && !locked(side)) {
        const GroupItem set = PCALL_item(side, s.setgroup, s.setcursor);
        if (PLAY_formationunflagged(0, set.formation) != 0) {
            requests |= PCALL_MODEFLIP;
            // What gets redrawn depends on the list on show: the family list needs labels only,
            // the set list both labels and diagrams, and the play page diagrams only.
            if ((s.requests & PCALL_MODEFAMILY) == 0) requests |= PCALL_REQDIAGRAMS;
            if ((s.requests & (PCALL_MODEFAMILY | PCALL_MODESET)) != 0) requests |= PCALL_REQLABELS;
            CROWD_cueright();
        }
    }
    // Step 3.
    if (s.state == PCALL_HUMAN) {
        // A held B5 or B7 moves the pick to the top or bottom row of the three; without them it
        // comes from row 1. The row counts only on the play page, where B5 with B2 picks visible
        // entry 0 * 3 + 1 = 1.
        if ((buttons & PCALL_B5) != 0)
            row = 0;
        else if ((buttons & PCALL_B7) != 0)
            row = 2;
    } else if (s.state == PCALL_COMPUTER && side == PCALL_OFFENCE && !practice) {
        const PlayCallSide& defence = PCALL_sides[PCALL_DEFENCE];
        // Once a defence not run by the computer has called a play, the computer offence is done
        // without waiting out its timer, except while the game clock and rundown flags are both
        // set.
        if (GAME_play.defenceplay != PCALL_NOPLAY && defence.state != PCALL_COMPUTER &&
            (GAME_play.flags & (PLAY_GAMECLOCK | PLAY_RUNDOWN)) != (PLAY_GAMECLOCK | PLAY_RUNDOWN)) {
            s.state = PCALL_DONE;
            PCALL_readysound();
        }
        if (s.state == PCALL_COMPUTER) {
            // The timer must fall below 0, not just reach it. It is left alone when the test above
            // has already finished the side.
            screen.thinktimer = static_cast<int16_t>(screen.thinktimer - VIEW_frameticks);
            if (screen.thinktimer < 0) {
                s.state = PCALL_DONE;
                if (defence.state == PCALL_COMPUTER) PCALL_readysound();
                if (!kick && defence.state != PCALL_COMPUTER) {
                    PCALL_hideside(side);
                    PCALL_showready(side);
                }
                // This goes straight into s.requests so that the locked test below already stops
                // the side in this same call.
                s.requests |= PCALL_MODELOCKED;
            }
        }
    } else if (s.state == PCALL_DONE && other.state == PCALL_DONE) {
        GAME_play.playcallstate = 5;
        PCALL_readysound();
    }
    (void)dorow;
    // Step 4.
    if (locked(side)) {
        // The flip step refuses a side that is already locked, so a request can be waiting here
        // only when the think timer set the lock during this very call.
        s.requests |= requests;
        return false;
    }
    const uint16_t mode = s.requests;
    // The family bit is tested first, then the set bit; with neither set the side is on its play
    // page. The bits change in PCALL_windowmodes, not here.
    if ((mode & PCALL_MODEFAMILY) != 0) {
        // Step 5: the family list.
        int32_t count = static_cast<int32_t>(PCALL_count(side, s.group));
        // The edit modes keep the end of the family list out of reach: the last entry in mode 2,
        // the last two in mode 1.
        if (practice && editor == 2) count -= 1;
        if (practice && editor == 1) count -= 2;
        if ((buttons & (PCALL_UP | PCALL_DOWN)) != 0 && count > 0) {
            s.familycursor = wrap(s.familycursor, buttons, count);
            // The three levels hang together by links: the family item names the set group, and a
            // set item names the play group. Moving the family cursor must therefore reset the set
            // cursor and derive both groups again, or the play page would still belong to the old
            // family.
            s.setgroup = static_cast<int16_t>(PCALL_item(side, s.group, s.familycursor).link);
            s.setcursor = 0;
            s.playgroup = static_cast<int16_t>(PCALL_item(side, s.setgroup, 0).link);
            if (count > 1) CROWD_cueleft();
            requests |= PCALL_REQTITLES | PCALL_REQLABELS;
            screen.familybar[side][1] = s.familycursor;
        } else if ((buttons & PCALL_B2) != 0) {
            s.setcursor = 0;
            s.playgroup = static_cast<int16_t>(PCALL_item(side, s.setgroup, 0).link);
            requests |= PCALL_REQTITLES;
            CROWD_cueright();
            // The defence and kicks have no set list of their own to walk, so B2 goes from the
            // family straight to the plays of its first set.
            if (side == PCALL_DEFENCE || kick) {
                if (practice && editor == 1) {
                    PCALL_fillpage(side);
                    editorpick(side, PCALL_item(side, s.setgroup, 0));
                    // Returning here skips the merge at step 8, so the pick request is written
                    // directly and the title request held in the local is dropped.
                    s.requests |= PCALL_REQPICKED;
                    return true;
                }
                s.pagestart = 0;
                requests |= PCALL_MODETOPAGE | PCALL_REQDIAGRAMS | PCALL_REQNAMES;
            } else {
                requests |= PCALL_REQSET;
            }
        }
    } else if ((mode & PCALL_MODESET) != 0) {
        // Step 6: the set list.
        const int32_t count = static_cast<int32_t>(PCALL_count(side, s.setgroup));
        if ((buttons & (PCALL_UP | PCALL_DOWN)) != 0 && count > 0) {
            s.setcursor = wrap(s.setcursor, buttons, count);
            s.playgroup = static_cast<int16_t>(PCALL_item(side, s.setgroup, s.setcursor).link);
            if (count > 1) CROWD_cueleft();
            requests |= PCALL_REQTITLES | PCALL_REQLABELS;
            screen.familybar[side][1] = s.setcursor;
        } else if ((buttons & PCALL_B4) != 0 && !PCALL_arcade()) {
            // Going back rewinds to the first set of the family. The family cursor and set group
            // stay as they were, so the family list reopens at the same entry.
            s.setcursor = 0;
            s.playgroup = static_cast<int16_t>(PCALL_item(side, s.setgroup, 0).link);
            requests |= PCALL_REQFAMILY | PCALL_REQTITLES;
            CROWD_cueright();
        } else if ((buttons & PCALL_B2) != 0) {
            if (practice && editor == 1) {
                PCALL_fillpage(side);
                editorpick(side, PCALL_item(side, s.setgroup, s.setcursor));
                s.requests |= PCALL_REQPICKED;
                // With the offence's formation taken, the defence's family list is asked for next.
                PCALL_sides[PCALL_DEFENCE].requests |= PCALL_REQFAMILY;
                return true;
            }
            s.pagestart = 0;
            requests |= PCALL_MODETOPAGE | PCALL_REQDIAGRAMS | PCALL_REQNAMES;
            CROWD_cueright();
        }
    } else {
        // Step 7: the play page.
        const int32_t count = static_cast<int32_t>(PCALL_count(side, s.playgroup));
        if ((buttons & PCALL_B4) != 0 && !PCALL_arcade()) {
            CROWD_cueright();
            requests |= PCALL_REQTITLES | PCALL_REQLABELS;
            // The way back mirrors the way in: the defence and kicks return to the family list,
            // while the offence returns to its set list with the set cursor where it was.
            if (side == PCALL_DEFENCE || kick) {
                s.setcursor = 0;
                s.playgroup = static_cast<int16_t>(PCALL_item(side, s.setgroup, 0).link);
                requests |= PCALL_REQFAMILY;
            } else {
                requests |= PCALL_REQSET;
            }
        } else if ((buttons & (PCALL_UP | PCALL_DOWN)) != 0 && count > 0) {
            // The page start moves in threes and stays a multiple of 3. With 8 plays the pages
            // start at 0, 3 and 6: up from 0 gives 7 - 7 % 3 = 6, and down from 6 gives 0 because
            // 9 is past the last index, 7. Unlike in wrap, down wins when both are held.
            if ((buttons & PCALL_DOWN) != 0)
                s.pagestart = static_cast<int16_t>(s.pagestart + 3 <= count - 1 ? s.pagestart + 3 : 0);
            else
                s.pagestart = static_cast<int16_t>(s.pagestart == 0 ? (count - 1) - (count - 1) % 3 : s.pagestart - 3);
            if (count > 3) CROWD_cueleft();
            requests |= PCALL_REQDIAGRAMS | PCALL_REQNAMES;
            screen.pagebar[side][1] = static_cast<int16_t>(s.pagestart / 3);
        } else if ((buttons & (PCALL_B1 | PCALL_B2 | PCALL_B3)) != 0) {
            int32_t column = 0;
            // The later tests override the earlier ones, so with several buttons held B3 beats B2
            // and B2 beats B1.
            if ((buttons & PCALL_B1) != 0) column = 0;
            if ((buttons & PCALL_B2) != 0) column = 1;
            if ((buttons & PCALL_B3) != 0) column = 2;
            // The visible table is rebuilt first so that the pick matches the current page start.
            // Its row 1 begins at the page start, which is why the default row picks from the page
            // itself.
            PCALL_fillpage(side);
            const GroupItem entry = screen.visible[side][row * 3 + column];
            const int16_t word = static_cast<int16_t>(entry.link | PCALL_shared.flip);
            playword(side) = word;
            formationword(side) = entry.formation;
            const int32_t pick = side == PCALL_OFFENCE ? 0 : 2;
            PCALL_shared.practicepicks[pick] = word;
            PCALL_shared.practicepicks[pick + 1] = entry.formation;
            bool stop = false;
            if (side == PCALL_OFFENCE) {
                if (practice) {
                    s.markersshown = 0;
                    // Stopping the loop keeps the defence from being stepped in the frame of the
                    // offence's pick.
                    stop = true;
                    if (GAME_state.practicedefenceoff == 0) {
                        PCALL_sides[PCALL_DEFENCE].markersshown = 1;
                        // In arcade mode the defence opens directly on its play page instead of
                        // the family list.
                        PCALL_sides[PCALL_DEFENCE].requests |= PCALL_arcade() ? PCALL_MODETOPAGE : PCALL_REQFAMILY;
                    }
                }
            } else {
                if (!kick) {
                    const int32_t team = PCALL_team(side);
                    // Only the low 13 bits are used to look up the play; the word stored as the
                    // call keeps all of its bits.
                    GAME_teams[team].currentplay = PLAY_getplay(1, word & 0x1FFF);
                    GAME_teams[team].currentformation = entry.formation;
                    GAME_teams[team].spottable = LINEUP_setformationspots(team, entry.formation, 0);
                    LINEUP_putformationonfield(team);
                    GAME_play.sideplaystate[team] = 0;
                    const PlayCallSide& offence = PCALL_sides[PCALL_OFFENCE];
                    // The ready sign is wanted only while an offence that is not the computer is
                    // still choosing.
                    if (!locked(PCALL_OFFENCE) && offence.state != PCALL_COMPUTER) PCALL_showready(side);
                }
                if (practice) {
                    s.markersshown = 0;
                    stop = true;
                }
            }
            CROWD_cueright();
            requests |= PCALL_REQPICKED;
            // This path returns before step 8, so the merge has to happen here.
            s.requests |= requests;
            if (editor == 2 && practice) {
                // In edit mode 2 one pick settles both sides: the other side gets the same pick
                // request, and PCALL_windowmodes then locks both.
                PCALL_sides[1 - side].requests |= requests;
                PCALL_sides[0].markersshown = PCALL_sides[1].markersshown = 0;
            }
            return stop;
        }
    }
    // Step 8.
    s.requests |= requests;
    if (practice && editor == 2 && (requests & PCALL_REQPICKED) != 0) {
        PCALL_sides[1 - side].requests |= requests;
        PCALL_sides[0].markersshown = PCALL_sides[1].markersshown = 0;
    }
    return false;
}

} // namespace

void PCALL_readysound()
{
    PlayCallScreen& screen = PCALL_screen;
    // The flag is set only once the sound really starts, so a call turned away because players are
    // not set can succeed later. After that, further calls do nothing until the flag is cleared.
    if (screen.readysound != 0 || PCALL_kick() || PCALL_calls.playersnotset() != 0) return;
    screen.readysound = 1;
    PCALL_calls.readysound();
    GAME_state.crowdsoundword = 1;
}

void PCALL_input()
{
    PlayCallScreen& screen = PCALL_screen;
    const bool practice = PCALL_practice();
    if (screen.mouseside >= 0) {
        // The mask is cleared before the hotspots are updated, so that a click from an earlier
        // frame is not read again below.
        screen.mousemask = 0;
        MOUSE_updatehotspots();
    }
    // The offence goes first, and a true answer from its step ends the loop before the defence is
    // reached.
    for (int32_t side = PCALL_OFFENCE; side >= PCALL_DEFENCE; --side) {
        // Step 1: the side's buttons.
        const int32_t controller = practice ? PCALL_practicecontroller() : PCALL_controller(side);
        ControllerButtons buttons = 0;
        // Either of the top two bits marks a real controller, and the low six bits are its number:
        // 0x41 reads controller 1. With neither bit set, the computer supplies the buttons.
        if ((controller & 0xC0) != 0)
            buttons = PCALL_calls.buttons(controller & 0x3F);
        else
            buttons = PCALL_cpubuttons(side);
        // The mouse counts only when the side has no other button down. In practice it serves
        // whichever side is being stepped.
        if (screen.mouseside >= 0 && buttons == 0 && (screen.mouseside == side || practice)) buttons = screen.mousemask;
        // Practice reads one controller for both sides, so the defence is kept deaf until the
        // offence is locked; otherwise one press would drive both lists.
        if (practice && side == PCALL_DEFENCE && !locked(PCALL_OFFENCE)) buttons = 0;
        bool row = false;
        if (sidestep(side, buttons, &row)) break;
    }
}

ControllerButtons PCALL_cpubuttons(int32_t side)
{
    PlayCallScreen& screen = PCALL_screen;
    PlayCallSide& s = PCALL_sides[side];
    int16_t& timer = screen.inputtimers[side];
    // The timer runs down even on kicks, where no button is ever given. Up to the moment it drops
    // below 0 the answer is no buttons.
    timer = static_cast<int16_t>(timer - VIEW_frameticks);
    if (timer >= 0 || PCALL_kick()) return 0;
    ControllerButtons buttons = 0;
    if (side == PCALL_OFFENCE) {
        buttons = RAND_range(2) == 0 ? PCALL_UP : PCALL_DOWN;
    } else if ((s.requests & PCALL_MODEFAMILY) != 0) {
        // B2 fills three of the seven places, so the defence leaves the family list for a page in
        // about three draws of seven. sidestep has no action for left and right, so those draws
        // leave the cursor still.
        static constexpr ControllerButtons FAMILY[7] = {PCALL_UP, PCALL_DOWN, PCALL_LEFT, PCALL_RIGHT,
                                                        PCALL_B2, PCALL_B2,   PCALL_B2};
        buttons = FAMILY[RAND_range(7)];
    } else {
        // B1, B2 and B3 are absent, so this wandering cursor cannot pick a play from the page; B4
        // can take it back to the family list.
        static constexpr ControllerButtons OTHER[5] = {PCALL_UP, PCALL_DOWN, PCALL_LEFT, PCALL_RIGHT, PCALL_B4};
        buttons = OTHER[RAND_range(5)];
    }
    // The next press follows after a random wait of 35 to 69 ticks.
    timer = static_cast<int16_t>(35 + RAND_range(35));
    return buttons;
}

// Turns the requests left by PCALL_input into window modes. Each opening clears the other mode
// bits, so a side shows one list at a time; if several are asked for together, the later block
// decides, with the family list over the set list and both over the page.
void PCALL_windowmodes()
{
    PlayCallScreen& screen = PCALL_screen;
    for (int32_t side = PCALL_DEFENCE; side <= PCALL_OFFENCE; ++side) {
        PlayCallSide& s = PCALL_sides[side];
        const int32_t editor = PCALL_practice() ? GAME_state.practiceeditor : 0;
        if ((s.requests & PCALL_MODETOPAGE) != 0 && editor != 1) {
            PCALL_showplaywindow(side);
            // The bar holds the last page number and the current one: 7 plays give (7 - 1) / 3 =
            // 2, for pages 0 to 2. An empty group gives -1 / 3, which truncates to 0.
            screen.pagebar[side][0] =
                static_cast<int16_t>((static_cast<int32_t>(PCALL_count(side, s.playgroup)) - 1) / 3);
            screen.pagebar[side][1] = static_cast<int16_t>(s.pagestart / 3);
            s.requests &= static_cast<uint16_t>(~(PCALL_MODETOPAGE | PCALL_MODEFAMILY | PCALL_MODESET));
        }
        if ((s.requests & PCALL_REQSET) != 0) {
            PCALL_showfamilywindow(side);
            screen.familybar[side][0] = static_cast<int16_t>(PCALL_count(side, s.setgroup) - 1);
            screen.familybar[side][1] = s.setcursor;
            s.requests = static_cast<uint16_t>((s.requests | PCALL_MODESET) & ~(PCALL_REQSET | PCALL_MODEFAMILY));
        }
        if ((s.requests & PCALL_REQFAMILY) != 0) {
            PCALL_showfamilywindow(side);
            screen.familybar[side][0] =
                static_cast<int16_t>(PCALL_count(side, s.group) - 1 - (editor == 1 || editor == 2 ? 2 : 0));
            screen.familybar[side][1] = s.familycursor;
            s.requests = static_cast<uint16_t>((s.requests | PCALL_MODEFAMILY) & ~(PCALL_REQFAMILY | PCALL_MODESET));
        }
        if ((s.requests & PCALL_REQPICKED) != 0) {
            const uint8_t other = PCALL_sides[1 - side].state;
            // The side's window is hidden only while the other side still has a choice to make.
            // When both picks arrive together, the defence is handled first and becomes done, so
            // the offence then skips the hiding.
            if (other != PCALL_COMPUTER && other != PCALL_DONE) {
                PCALL_hideside(side);
                if (!PCALL_practice() && !PCALL_kick()) PCALL_showready(side);
            }
            s.requests = static_cast<uint16_t>((s.requests | PCALL_MODELOCKED) & ~PCALL_REQPICKED);
            s.state = PCALL_DONE;
        }
    }
}

void PCALL_defencedeadline()
{
    PlayCallScreen& screen = PCALL_screen;
    PlayCallSide& defence = PCALL_sides[PCALL_DEFENCE];
    // The deadline does not run until the offence is done.
    if (PCALL_sides[PCALL_OFFENCE].state != PCALL_DONE) return;
    if (defence.state == PCALL_COMPUTER) {
        defence.state = PCALL_DONE;
        PCALL_readysound();
        return;
    }
    if ((GAME_play.flags & PLAY_PLAYCLOCK) != 0) PCALL_calls.stopplayclock();
    if ((GAME_play.flags & PLAY_GAMECLOCK) != 0) {
        // Clearing the flag makes this block run once, and clockrestart remembers that the game
        // clock had been running.
        GAME_play.flags &= ~PLAY_GAMECLOCK;
        PCALL_shared.clockrestart = 1;
    }
    // The digit is tested before it is counted down, so a 0 reached in one call takes effect in
    // the next.
    if (std::strcmp(screen.digit, "0") == 0) {
        if (PCALL_practice()) {
            // Practice has no deadline: the digit starts again from 5. The two bytes copied are
            // the character and its terminator.
            std::memcpy(screen.digit, "5", 2);
            return;
        }
        defence.state = PCALL_DONE;
        PCALL_readysound();
        return;
    }
    PCALL_countdown();
}

void PCALL_countdown()
{
    PlayCallScreen& screen = PCALL_screen;
    // A '-' in the digit turns the countdown off, and as it never becomes "0" the deadline does
    // not expire.
    if (screen.digit[0] == '-') return;
    screen.countdownticks = static_cast<int16_t>(screen.countdownticks - VIEW_frameticks);
    if (screen.countdownticks >= 0) return;
    // Adding 59 rather than setting it keeps the overshoot: 1 tick left and a frame of 3 gives -2,
    // then 57. The digit drops by at most one a call and stops at '0'.
    screen.countdownticks = static_cast<int16_t>(screen.countdownticks + 59);
    if (screen.digit[0] > '0') --screen.digit[0];
}

// Searches each family's sets for the side's current formation and gives the first family that
// holds it. A formation found nowhere also gives 0, so the caller cannot tell that from a match in
// the first family.
int16_t PCALL_findfamily(int32_t side)
{
    const PlayCallSide& s = PCALL_sides[side];
    const int16_t formation = side == PCALL_OFFENCE ? GAME_play.offenceformation : GAME_play.defenceformation;
    const int32_t families = static_cast<int32_t>(PCALL_count(side, s.group));
    for (int32_t f = 0; f < families; ++f) {
        const int32_t set = PCALL_item(side, s.group, f).link;
        const int32_t items = static_cast<int32_t>(PCALL_count(side, set));
        for (int32_t i = 0; i < items; ++i)
            if (PCALL_item(side, set, i).formation == formation) return static_cast<int16_t>(f);
    }
    return 0;
}

// Looks only in the current set group, so s.setgroup must already belong to the right family. As
// in PCALL_findfamily, no match gives 0.
int16_t PCALL_findset(int32_t side)
{
    const PlayCallSide& s = PCALL_sides[side];
    const int16_t formation = side == PCALL_OFFENCE ? GAME_play.offenceformation : GAME_play.defenceformation;
    const int32_t items = static_cast<int32_t>(PCALL_count(side, s.setgroup));
    for (int32_t i = 0; i < items; ++i)
        if (PCALL_item(side, s.setgroup, i).formation == formation) return static_cast<int16_t>(i);
    return 0;
}

void PCALL_fillpage(int32_t side)
{
    const PlayCallSide& s = PCALL_sides[side];
    const int32_t count = static_cast<int32_t>(PCALL_count(side, s.playgroup));
    GroupItem* visible = PCALL_screen.visible[side];
    // The table starts one row above the page. From page start 0 that row wraps to the last page:
    // with 7 plays, -3 + 9 = 6, and the rows become 6 6 6, 0 1 2 and 3 4 5.
    int32_t at = s.pagestart - 3;
    if (at < 0) at += (count + 2) / 3 * 3;
    // Only an empty group is still negative here, since one item or more adds at least 3.
    if (at < 0) at = 0;
    for (int32_t i = 0; i < PCALL_VISIBLE; ++i, ++at) {
        if (at >= count) {
            // A row starts again from the first item; inside a row the last
            // item repeats.
            if (i % 3 == 0)
                at = 0;
            else
                at = count - 1;
        }
        // An empty group gives blank entries and PCALL_item is not called, so the index, which can
        // be -1 then, is never used.
        visible[i] = count > 0 ? PCALL_item(side, s.playgroup, at) : GroupItem{};
    }
}
