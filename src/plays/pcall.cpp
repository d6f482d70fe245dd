// The play-calling screen's state machine: its creation at game start, the
// opening with the sides' start states, the close and finish that hand the
// two calls to the play sequence, and a pause taken inside one frame.
#include "plays/pcall.h"

#include "frontend/popup.h"
#include "frontend/records/usersettings.h"
#include "game/clock.h"
#include "game/fieldmode.h"
#include "game/fieldtext.h"
#include "game/lineup.h"
#include "game/onebutton.h"
#include "game/pause.h"
#include "game/playstate.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/display.h"
#include "graphics/prm.h"
#include "input/mouse.h"
#include "input/pointer.h"
#include "onfield/markers.h"
#include "onfield/playcall.h"
#include "onfield/usercontrol.h"
#include "platform/framestate.h"
#include "platform/heap.h"
#include "platform/rand.h"
#include "platform/report.h"
#include "plays/diagram.h"
#include "plays/records.h"
#include "scene/frame.h"
#include "scene/sceneobj.h"
#include "sound/fx.h"

#include <cstring>

// Drives the screen from one word, GAME_play.playcallstate, on which PCALL_frame switches: 1
// opens, 2 slides in, 3 takes input and redraws, 4 pauses, 5 closes, 6 slides out, 7 finishes.
// Opening builds the windows, gives each side a start state and leaves the word at 2; finishing
// stores the sides' states as outcomes and sets it to 0. A pause closes, runs the menus and opens
// inside one call, and the word at 4 tells the opening to restore the outcomes. The windows-up
// flag lives in the defence's request word, so code rewriting that word must keep it.
PlayCallShared PCALL_shared = {};
PlayCallSide PCALL_sides[2] = {};
// The computer cursors' timers start at 60 with the program and are never
// reset: a game goes on from the values the last one left.
PlayCallScreen PCALL_screen = {0, {'5', 0}, 90, {60, 60}, -1, 0, 0, 0, 0, {}, {}, {}, {}, {}, {}, 0};

namespace {

void gamereadysound()
{
    SND_playfx(2, 127, 16);
}

ControllerButtons gamebuttons(int32_t slot)
{
    return CTRL_getbuttons(slot);
}

// Gives a reference, so sideoff can store through it and nameof can read through it.
int16_t& playword(int32_t side)
{
    return side == PCALL_OFFENCE ? GAME_play.offenceplay : GAME_play.defenceplay;
}

int16_t& formationword(int32_t side)
{
    return side == PCALL_OFFENCE ? GAME_play.offenceformation : GAME_play.defenceformation;
}

bool practiceoff(int32_t side)
{
    return side == PCALL_OFFENCE ? GAME_state.practiceoffenceoff != 0 : GAME_state.practicedefenceoff != 0;
}

// A side a practice leaves out: done with play 0 of its book.
void sideoff(int32_t side)
{
    PlayCallSide& s = PCALL_sides[side];
    PCALL_hideside(side);
    if (side == PCALL_DEFENCE) PCALL_screen.places[PCALL_OFFREADY].shown = 0;
    // The lock makes PCALL_openfinish pass this side over when it hands out the first family or
    // page request.
    s.requests |= PCALL_MODELOCKED;
    s.markersshown = 0;
    s.state = PCALL_DONE;
    playword(side) = 0;
    formationword(side) = 0;
    const int32_t team = PCALL_team(side);
    // The team's record, spots and line-up have to agree with the two zero words above, so play 0
    // and formation 0 go through all of them.
    GAME_teams[team].currentplay = PLAY_getplay(PCALL_book(side), 0);
    GAME_teams[team].currentformation = 0;
    GAME_teams[team].spottable = LINEUP_setformationspots(team, 0, 0);
    LINEUP_putformationonfield(team);
    GAME_play.sideplaystate[team] = 0;
}

// Step 11 of the opening for one side.
void openside(int32_t side)
{
    PlayCallSide& s = PCALL_sides[side];
    PlayCallScreen& screen = PCALL_screen;
    // At a kick a computer offence opens like a human one, with its cursors at 0.
    const bool cpuoffence = side == PCALL_OFFENCE && s.initialstate == PCALL_COMPUTER && !PCALL_kick();
    s.state = s.initialstate;
    // Each step feeds the next: the item under the family cursor links to the set group, and the
    // item under the set cursor links to the play group. A changed order would look up a group
    // left from the last opening.
    s.familycursor = cpuoffence ? PCALL_findfamily(side) : 0;
    s.setgroup = static_cast<int16_t>(PCALL_item(side, s.group, s.familycursor).link);
    s.setcursor = cpuoffence ? PCALL_findset(side) : 0;
    s.playgroup = static_cast<int16_t>(PCALL_item(side, s.setgroup, s.setcursor).link);
    s.pagestart = 0;
    PCALL_fillpage(side);
    // A plain assignment, so all bits of the previous opening go; PCALL_openfinish puts the
    // windows-up bit back afterwards.
    s.requests = PCALL_MODEFAMILY | PCALL_REQNAMES | PCALL_REQLABELS | PCALL_REQTITLES;
    if (PCALL_arcade()) {
        PCALL_showplaywindow(side);
        s.requests = static_cast<uint16_t>((s.requests & ~PCALL_MODEFAMILY) | PCALL_MODETOPAGE);
    }
    // Has to come after the request word is assigned, which would otherwise wipe the lock sideoff
    // adds.
    if (PCALL_practice() && practiceoff(side) && GAME_state.practiceeditor != 1) sideoff(side);
    if (cpuoffence) {
        s.requests &= static_cast<uint16_t>(~(PCALL_MODEFAMILY | PCALL_MODESET));
        PCALL_showplaywindow(side);
    }
    if (side == PCALL_OFFENCE && PCALL_controller(side) != 0) {
        // The low six bits of the controller byte are its slot. A missing flag counts as not 1 and
        // selects symbols 1.
        const uint8_t* flag = USER_controllerflag(PCALL_controller(side) & 0x3F);
        PLAY_setdiagramsymbols(flag != nullptr && *flag == 1 ? 0 : 1);
    } else {
        PLAY_setdiagramsymbols(1);
    }
    screen.familybar[side][0] = static_cast<int16_t>(PCALL_count(side, s.group) - 1);
    screen.familybar[side][1] = s.familycursor;
    // The bar's range is the last page number: 7 plays give (7 - 1) / 3 = 2, for pages 0 to 2. The
    // count is made signed first so that an empty group gives -1 / 3 = 0 and not a huge unsigned
    // quotient.
    screen.pagebar[side][0] = static_cast<int16_t>((static_cast<int32_t>(PCALL_count(side, s.playgroup)) - 1) / 3);
    screen.pagebar[side][1] = static_cast<int16_t>(s.pagestart / 3);
    // Runs last because it replaces the whole word: the side named by the practice kind (offence
    // for 1, defence for the others) opens locked whatever was requested above.
    if (GAME_state.practiceeditor == 2 && side == (GAME_state.practicekind == 1 ? PCALL_OFFENCE : PCALL_DEFENCE))
        s.requests = PCALL_MODELOCKED | PCALL_MODEWINDOWSUP;
}

// The think time of a computer offence.
int16_t thinktime()
{
    // Hurry-up is tested first and wins over the long wait, which needs both clock flags together
    // and more than 13 left on the clock. The random part is added to each of the three bases.
    const uint32_t flags = GAME_play.flags;
    int32_t base = 270;
    if ((flags & PLAY_HURRYUP) != 0)
        base = 60;
    else if ((flags & (PLAY_GAMECLOCK | PLAY_RUNDOWN)) == (PLAY_GAMECLOCK | PLAY_RUNDOWN) && GAME_state.timeleft > 13)
        base = 630;
    return static_cast<int16_t>(base + static_cast<int32_t>(RAND_range(180)));
}

const char* nameof(int32_t side)
{
    // A word with its top bit set, PCALL_NOPLAY among them, has no name. Otherwise the low 13 bits
    // are the play's index, so 0x2005 names play 5, and the record's first two bytes, low byte
    // first, number its string.
    const int16_t word = playword(side);
    if (word < 0) return "-";
    const ByteSpan record = PLAY_getplay(PCALL_book(side), word & 0x1FFF);
    if (record.size < 2) return "-";
    const char* name = PLAY_getstring(PCALL_book(side), BYTES_le16(record, 0));
    return name != nullptr && name[0] != 0 ? name : "-";
}

} // namespace

const PcallCalls PCALL_gamecalls = {gamebuttons,       USER_findteamcontrollers, GAME_playersnotset,
                                    gamereadysound,    RULE_stopplayclock,       RULE_startplayclock,
                                    RULE_readyforsnap, RULE_calltimeout,         PAUSE_run};
// The screen calls through this copy, so replacing an entry leaves PCALL_gamecalls intact to
// restore from.
PcallCalls PCALL_calls = PCALL_gamecalls;

int32_t PCALL_controller(int32_t side)
{
    return side == PCALL_OFFENCE ? CAI_offencecontroller : CAI_defencecontroller;
}

int32_t PCALL_practicecontroller()
{
    const bool defencedrill = GAME_state.practicekind == 0 || GAME_state.practicekind == 3;
    return defencedrill ? CAI_defencecontroller : CAI_offencecontroller;
}

bool PCALL_kick()
{
    // Down -1 stands for a kick; PCALL_open also writes it for practice kinds 2 and 3 so that they
    // take the same path.
    return GAME_play.down == -1;
}

bool PCALL_practice()
{
    return GAME_state.kind == GAMEKIND_PRACTICE;
}

bool PCALL_arcade()
{
    return GAME_state.style == 1;
}

int32_t PCALL_team(int32_t side)
{
    // The mask keeps the result at 0 or 1, as callers index the two teams with it.
    return (side == PCALL_OFFENCE ? GAME_play.offence : GAME_play.defence) & 1;
}

// Group g is list g + 1 of the side's book, so group 2 needs a book of at least 4 lists. A
// negative group or one past the end counts as empty.
uint32_t PCALL_count(int32_t side, int32_t group)
{
    if (group < 0) return 0;
    const uint32_t list = static_cast<uint32_t>(group) + 1;
    if (list >= PLAY_grouplists(PCALL_book(side))) return 0;
    return PLAY_groupcount(PCALL_book(side), list);
}

GroupItem PCALL_item(int32_t side, int32_t group, int32_t index)
{
    // A bad group has a count of 0, so this one test turns away bad groups and bad indices alike
    // with an empty item.
    if (index < 0 || static_cast<uint32_t>(index) >= PCALL_count(side, group)) return {};
    return PLAY_groupitem(PCALL_book(side), static_cast<uint32_t>(group) + 1, static_cast<uint32_t>(index));
}

void PCALL_create(DisplayLayer* parent, uint16_t archive)
{
    PCALL_setparent(parent);
    GAME_play.playcallstate = 0;
    GAME_play.offenceplay = GAME_play.defenceplay = PCALL_NOPLAY;
    GAME_play.offenceformation = GAME_play.defenceformation = PCALL_NOPLAY;
    // The value is PCALL_HUMAN. It takes effect on a reopen; a fresh opening overwrites the states
    // drawn from it.
    PCALL_shared.outcomes[0] = PCALL_shared.outcomes[1] = 1;
    PCALL_shared.flip = 0;
    PCALL_shared.suspended = 0;
    // Clearing the words also clears the windows-up bit that PCALL_close and PCALL_destroy test.
    for (PlayCallSide& s : PCALL_sides)
        s.requests = 0;
    std::memcpy(PCALL_screen.digit, "5", 2);
    PCALL_screen.countdownticks = 90;
    PCALL_screen.mouseside = -1;
    PCALL_loadart(archive);
    PCALL_screen.built = 1;
}

void PCALL_destroy()
{
    if (!PCALL_screen.built) return;
    // With the windows up, the close, the slide and the finish all run to their end here, not a
    // step a frame, before the art they draw goes.
    if ((PCALL_sides[PCALL_DEFENCE].requests & PCALL_MODEWINDOWSUP) != 0) {
        PCALL_close();
        while (GAME_play.playcallstate == 6)
            PCALL_slideout();
        PCALL_finish();
    }
    PCALL_teardownwindows();
    PCALL_clearart();
    PCALL_screen.built = 0;
}

void PCALL_forceclose(int32_t extra)
{
    const int16_t state = GAME_play.playcallstate;
    // A closed or already closing screen is left alone, so a second call cannot add its delay
    // again. State 4 is accepted too, which is how a close during the pause menus reaches
    // PCALL_pause.
    if (state < 1 || state > 4) return;
    GAME_play.playcallstate = 5;
    GAME_play.whistledelay = static_cast<int16_t>(GAME_play.whistledelay + extra);
}

void PCALL_frame()
{
    switch (GAME_play.playcallstate) {
    case 1:
        PCALL_open();
        break;
    case 2:
        PCALL_slidein();
        break;
    case 3:
        PCALL_input();
        PCALL_refreshbars();
        PCALL_flip();
        PCALL_windowmodes();
        PCALL_redrawrequests();
        PCALL_listtext();
        PCALL_fieldmarks();
        PCALL_defencedeadline();
        break;
    case 4:
        PCALL_pause();
        break;
    case 5:
        PCALL_close();
        PCALL_shared.suspended = 1;
        break;
    case 6:
        PCALL_slideout();
        break;
    case 7:
        PCALL_finish();
        // The finish leaves the two play words as they are, so they can still be reported here.
        APP_report("PLAYCALL offence %d %s defence %d %s\n", GAME_play.offenceplay, nameof(PCALL_OFFENCE),
                   GAME_play.defenceplay, nameof(PCALL_DEFENCE));
        break;
    default:
        break;
    }
    // Runs in every state, so the objects follow whatever the step above changed.
    PCALL_syncobjects();
}

void PCALL_initsides()
{
    // Relies on the state word still being 4 after a pause, so it has to run before
    // PCALL_openfinish sets it to 2.
    const bool reopen = GAME_play.playcallstate == 4;
    for (int32_t side = 0; side < 2; ++side) {
        PlayCallSide& s = PCALL_sides[side];
        s.initialstate = static_cast<uint8_t>(PCALL_shared.outcomes[side]);
        s.markersshown = 1;
        if (!PCALL_practice()) {
            if (reopen) {
                // The outcome saved by PCALL_finish comes back as it was, so a side that had
                // already called stays done.
                s.state = s.initialstate;
                if (s.state == PCALL_COMPUTER) s.markersshown = 0;
            } else if ((PCALL_controller(side) & 0xC0) != 0) {
                s.initialstate = s.state = PCALL_HUMAN;
            } else {
                s.initialstate = s.state = PCALL_COMPUTER;
                s.markersshown = 0;
            }
        } else if (reopen) {
            s.state = s.initialstate;
        } else {
            s.state = s.initialstate = PCALL_IDLE;
            // In a fresh practice both sides start idle, and the defence's markers show just when
            // practiceeditor is not 0.
            if (side == PCALL_DEFENCE) s.markersshown = GAME_state.practiceeditor != 0 ? 1 : 0;
        }
    }
}

void PCALL_open()
{
    PlayCallScreen& screen = PCALL_screen;
    const bool reopen = GAME_play.playcallstate == 4;
    // Step 1.
    if (PopupMenu* popup = UI_popup(); popup != nullptr) UI_popupclose(popup);
    CTRL_restoreonebutton();
    USER_receiverbuttons();
    // Step 2: the play-calling camera option's close-up while the plays are called,
    // its point chosen by the game's own ticks so that a seeded game sees the same one.
    if (FE_usersettings.bytes[USET_FOCUSSTOP] != 0 && !PCALL_kick() && GAME_field.fieldside != nullptr)
        SCENE_startfocuscam(GAME_field.fieldside, (DISP_gameticks & 1) == 0 ? 1 : 0);
    // Step 3.
    GAME_state.crowdsoundword = 0;
    MSG_hidelayer();
    VIEW_cleartransient();
    MEM_flushdeferred();
    screen.readysound = 0;
    // Comes before the controller bytes are read below, so that they are the ones of this opening.
    PCALL_calls.findcontrollers();
    // Step 4.
    screen.mouseside = -1;
    const int32_t mouse = MOUSE_getcontrollerslot();
    const int32_t defence = PCALL_controller(PCALL_DEFENCE), offence = PCALL_controller(PCALL_OFFENCE);
    // Slot 0 is ruled out because a side without a controller has byte 0, whose slot bits would
    // match it. A mouse on neither side goes to the one side with bit 0x40 set; if both or neither
    // have it, no side gets the mouse.
    if (mouse > 0 && mouse == (defence & 0x3F))
        screen.mouseside = PCALL_DEFENCE;
    else if (mouse > 0 && mouse == (offence & 0x3F))
        screen.mouseside = PCALL_OFFENCE;
    else if (((defence & 0x40) != 0) != ((offence & 0x40) != 0))
        screen.mouseside = (defence & 0x40) != 0 ? PCALL_DEFENCE : PCALL_OFFENCE;
    // Step 5.
    PCALL_buildwindows();
    PCALL_initsides();
    // Steps 6-7.
    if (PCALL_practice() && (GAME_state.practicekind == 2 || GAME_state.practicekind == 3)) GAME_play.down = -1;
    // Tested after the kick drills have forced the down, so they get the kick groups as well. A
    // free kick gives the kicking side group 0 instead of 2.
    if (PCALL_kick()) {
        PCALL_sides[PCALL_OFFENCE].group = 2;
        PCALL_sides[PCALL_DEFENCE].group = (GAME_play.flags & PLAY_FREEKICK) != 0 ? 0 : 2;
        std::memcpy(screen.digit, "-", 2);
    } else {
        PCALL_sides[PCALL_OFFENCE].group = PCALL_sides[PCALL_DEFENCE].group = 1;
        if (!reopen) std::memcpy(screen.digit, "5", 2);
    }
    // Steps 8-9.
    if ((offence & 0xC0) == 0 && !reopen) screen.thinktimer = thinktime();
    PCALL_shared.clockrestart = 0;
    // Steps 10-11.
    if (reopen) {
        // The cursors, pages and flip word are kept from before the pause; openside would start
        // them over.
        PCALL_restorewindows();
    } else {
        // Cleared before PCALL_showflip, which reads it to choose the indicator.
        PCALL_shared.flip = 0;
        PCALL_showflip();
        screen.countdownticks = 90;
        // Both calls set the one diagram symbol choice, so the offence goes second and its
        // controller's setting stands.
        openside(PCALL_DEFENCE);
        openside(PCALL_OFFENCE);
    }
    PCALL_openfinish();
}

void PCALL_openfinish()
{
    const bool reopen = GAME_play.playcallstate == 4;
    PCALL_buttonlabels();
    PCALL_header();
    PCALL_fieldmarks();
    for (int32_t side = 0; side < 2; ++side)
        if ((PCALL_sides[side].requests & PCALL_MODEFAMILY) == 0) PCALL_drawdiagrams(side);
    if (PCALL_arcade()) PCALL_listtext();
    PCALL_placeoffscreen();
    // Set after openside, whose assignment would clear it; from here on PCALL_close takes the
    // slide-out path.
    PCALL_sides[PCALL_DEFENCE].requests |= PCALL_MODEWINDOWSUP;
    if (!reopen) {
        for (int32_t side = 0; side < 2; ++side) {
            PlayCallSide& s = PCALL_sides[side];
            if ((s.requests & PCALL_MODELOCKED) != 0) continue;
            const bool cpuoffence = side == PCALL_OFFENCE && s.state == PCALL_COMPUTER && !PCALL_kick();
            // The condition is arcade or computer offence together: those sides start on the play
            // page, the others on the family list.
            s.requests |= PCALL_arcade() || cpuoffence ? PCALL_MODETOPAGE : PCALL_REQFAMILY;
        }
    }
    GAME_play.playcallstate = 2;
    if (PCALL_practice()) {
        // Overwrites what was requested above, on a reopen as well. The windows-up bit is written
        // again because losing it from the defence's word would make PCALL_close skip the
        // slide-out.
        for (int32_t side = 0; side < 2; ++side)
            if (practiceoff(side)) PCALL_sides[side].requests = PCALL_MODELOCKED | PCALL_MODEWINDOWSUP;
    }
}

void PCALL_close()
{
    if ((PCALL_sides[PCALL_DEFENCE].requests & PCALL_MODEWINDOWSUP) != 0) {
        for (int32_t side = 0; side < 2; ++side) {
            PCALL_screen.cursorbox[side] = 0;
            PCALL_screen.highlights[side] = 0;
        }
        if (PCALL_practice()) {
            PCALL_screen.places[PCALL_OFFFAMILY].shown = 0;
            PCALL_screen.places[PCALL_OFFPLAY].shown = 0;
        }
        // Popped just when the slide-in pushed it, and the flag is cleared so a second close
        // cannot pop another context.
        if (PCALL_screen.mousepushed) {
            MOUSE_popcontext(4);
            PCALL_screen.mousepushed = 0;
        }
        PCALL_screen.mouseside = -1;
        PCALL_screen.bars = 0;
        GAME_play.playcallstate = 6;
        return;
    }
    // Without windows there is nothing to slide, as when a close is forced before the opening ran,
    // so the screen ends here without PCALL_finish.
    GAME_play.playcallstate = 0;
    if (PCALL_practice()) {
        GAME_state.practiceflag |= 1;
        GAME_state.playclock = 25;
    }
}

void PCALL_fieldfonts()
{
    prmSetTextFonts(GAME_field.fonts[0], GAME_field.fonts[0], GAME_field.fonts[1], GAME_field.fonts[2]);
}

void PCALL_finish()
{
    PCALL_fieldfonts();
    PLAY_setdiagramsymbols(1);
    // PCALL_initsides reads these back when the screen reopens after a pause.
    PCALL_shared.outcomes[PCALL_DEFENCE] = PCALL_sides[PCALL_DEFENCE].state;
    PCALL_shared.outcomes[PCALL_OFFENCE] = PCALL_sides[PCALL_OFFENCE].state;
    PCALL_teardownwindows();
    CTRL_setpressmask(PCALL_FIELDPRESSMASK);
    // With the play clock at 0 the snap test is not called at all.
    if (GAME_state.playclock > 0 && PCALL_calls.readyforsnap() != 0) PCALL_calls.startplayclock();
    if (PCALL_shared.clockrestart != 0) GAME_play.flags |= PLAY_GAMECLOCK;
    MSG_showlayer();
    GAME_play.playcallstate = 0;
    if (PCALL_practice()) {
        GAME_state.practiceflag |= 1;
        GAME_state.playclock = 25;
    }
    // The close-up ends with the calls at a period's start (but a kick's) and
    // whenever the play-calling camera option made it.
    const bool periodstart = GAME_state.period <= 4 && GAME_state.timeleft == GAME_state.quarterlength;
    if ((periodstart && !PCALL_kick()) || FE_usersettings.bytes[USET_FOCUSSTOP] != 0) SCENE_stopfocuscam();
}

void PCALL_pause()
{
    CTRL_setpressmask(PCALL_PRESSMASK);
    PCALL_close();
    // The slide is stepped here because PCALL_frame does not return between its steps, so the
    // deferred frees are flushed by hand.
    while (GAME_play.playcallstate == 6) {
        PCALL_slideout();
        MEM_flushdeferred();
    }
    PCALL_finish();
    // The finish left 0, but PCALL_forceclose acts on 1 to 4, so the word must read 4 while the
    // menus run.
    GAME_play.playcallstate = 4;
    PCALL_shared.suspended = 1;
    // The pause kind is the pause menus' own choice; the controller says who paused.
    PCALL_calls.pauserun(PCALL_shared.pausingcontroller);
    // The screen was closed from within the menus. Its windows are already gone, so it ends at 0
    // without opening again.
    if (GAME_play.playcallstate == 5) {
        GAME_play.playcallstate = 0;
        return;
    }
    PCALL_shared.suspended = 0;
    // Written again so that PCALL_open takes this as a reopen whatever state the menus left.
    GAME_play.playcallstate = 4;
    PCALL_open();
    while (GAME_play.playcallstate == 2) {
        PCALL_slidein();
        MEM_flushdeferred();
    }
}
