// The play-calling screen in the test process on two small books, its calls
// outside itself recorded: the state machine's closes and pause, the
// computer's think times and the defence's countdown, the selection walk,
// and the pieces of its presentation (the slide, the texts, the labels).
#include "pcall_fixture.h"

#include "devdata/archive_writer.h"
#include "devdata/demoset.h"
#include "game/fieldtext.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "onfield/playcall.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "plays/pcall.h"
#include "plays/playbook.h"
#include "support/books.h"
#include "support/data_drive.h"
#include "support/heap_fixture.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pcalltest;

// Walks the state word only: 1 asks for an opening, and a forced close turns it into 5 before a
// frame has built the windows. With nothing to slide out, the next frame goes straight to 0
// instead of through 6 and 7.
TEST_F(PlayCall, ForcedCloseInOpeningBuildsNothing)
{
    GAME_play.playcallstate = 1;
    PCALL_forceclose(50);
    EXPECT_EQ(GAME_play.playcallstate, 5);
    // The argument of the forced close ends up as the whistle delay.
    EXPECT_EQ(GAME_play.whistledelay, 50);
    PCALL_frame();
    EXPECT_EQ(GAME_play.playcallstate, 0);
    EXPECT_EQ(PCALL_sides[PCALL_DEFENCE].requests & PCALL_MODEWINDOWSUP, 0);
    PCALL_forceclose(50); // a closed screen stays closed
    EXPECT_EQ(GAME_play.playcallstate, 0);
}

// Forces the close from both states that have windows: 2, while they are still sliding in, and 3,
// while the sides choose. Both must leave through the same slide-out.
TEST_F(PlayCall, ForcedCloseSlidesOut)
{
    for (const bool chosen : {false, true}) {
        GAME_play.playcallstate = 1;
        PCALL_frame();
        // open() sets the state word back to 1, so this pass goes through the opening again and
        // runs on until choosing.
        if (chosen) open();
        EXPECT_EQ(GAME_play.playcallstate, chosen ? 3 : 2);
        PCALL_forceclose(30);
        // This frame only turns the 5 of the request into 6; the loop below records what follows.
        PCALL_frame();
        EXPECT_EQ(GAME_play.playcallstate, 6);
        std::vector<int16_t> seen;
        // Only changes of the state word are kept, so the expected list does not depend on how
        // many frames the slide takes. The 0 is still recorded, because the push comes after the
        // frame and before the loop tests its condition.
        for (int32_t i = 0; i < 1000 && GAME_play.playcallstate != 0; ++i) {
            PCALL_frame();
            if (seen.empty() || seen.back() != GAME_play.playcallstate) seen.push_back(GAME_play.playcallstate);
        }
        EXPECT_EQ(seen, (std::vector<int16_t>{6, 7, 0}));
        EXPECT_EQ(PCALL_shared.suspended, 1);
    }
}

// Each queue hands out one entry a frame, and a 0 is a frame without buttons. The offence
// therefore picks in the fifth frame and the defence in the fourth, and the two picks together
// give a single ready sound.
TEST_F(PlayCall, BothDoneCloseWithOneReadySound)
{
    human(PCALL_OFFENCE);
    human(PCALL_DEFENCE);
    open();
    // Offence: family select, set select, pick; defence: family select, pick.
    press(PCALL_OFFENCE, {PCALL_B2, 0, PCALL_B2, 0, PCALL_B1});
    // B1 to B3 stand for the three plays of the page shown. The offence's B1 gives play 0 and the
    // defence's B3 gives play 2.
    press(PCALL_DEFENCE, {PCALL_B2, 0, 0, PCALL_B3});
    // The limit only keeps a screen that fails to close from looping on; the state check below
    // tells a real close from a spent limit.
    choose(20);
    EXPECT_EQ(GAME_play.playcallstate, 5);
    EXPECT_EQ(recorder.readysounds, 1);
    EXPECT_EQ(GAME_play.offenceplay, 0);
    EXPECT_EQ(GAME_play.defenceplay, 2);
    finish();
    // The outcomes are read after finish(), so they have to outlast the closed screen.
    EXPECT_EQ(PCALL_shared.outcomes[0], PCALL_DONE);
    EXPECT_EQ(PCALL_shared.outcomes[1], PCALL_DONE);
}

// Pausing takes the windows down and puts them back within one frame, and the cursors, the side's
// state and the countdown digit must come through unchanged. The second half ends the pause with a
// timeout, which must not bring the windows back.
TEST_F(PlayCall, PauseTakesTheWindowsDownAndBack)
{
    human(PCALL_OFFENCE);
    open();
    press(PCALL_OFFENCE, {PCALL_B2, 0, PCALL_DOWN}); // to the set list, set 1
    // Three frames use up exactly the three queued entries, so the copy taken next holds the
    // settled cursor and no press is left to move it after the pause.
    choose(3);
    const PlayCallSide before = PCALL_sides[PCALL_OFFENCE];
    // The digit is set by hand to a value the test can recognise; the two bytes are the character
    // and its terminator.
    std::memcpy(PCALL_screen.digit, "3", 2);
    bool down = false;
    // Called through the pauserun hook from inside PCALL_frame, the only moment at which the
    // windows can be seen down. By the time the frame returns they are up again.
    recorder.pause = [&] { down = PCALL_screen.places[PCALL_OFFFAMILY].shown == 0; };
    GAME_play.playcallstate = 4;
    // Slot 2 is the one whose presses the fixture hands to the offence.
    PCALL_shared.pausingcontroller = 2;
    PCALL_frame();
    EXPECT_TRUE(down);
    EXPECT_EQ(GAME_play.playcallstate, 3);
    EXPECT_EQ(PCALL_shared.suspended, 0);
    EXPECT_STREQ(PCALL_screen.digit, "3");
    EXPECT_EQ(PCALL_sides[PCALL_OFFENCE].setcursor, before.setcursor);
    EXPECT_EQ(PCALL_sides[PCALL_OFFENCE].familycursor, before.familycursor);
    EXPECT_EQ(PCALL_sides[PCALL_OFFENCE].state, PCALL_HUMAN);
    EXPECT_EQ(PCALL_screen.places[PCALL_OFFFAMILY].shown, 1);

    // A timeout called from the pause menu leaves the screen down.
    recorder.pause = [] { PCALL_calls.calltimeout(0); };
    // The recorded timeout forces a close while the pause is still running. The windows are
    // already down, so the same frame ends at 0 without the states 6 and 7 of a slide-out.
    GAME_play.playcallstate = 4;
    PCALL_frame();
    EXPECT_EQ(GAME_play.playcallstate, 0);
    EXPECT_EQ(recorder.timeouts, std::vector<int32_t>{0});
    EXPECT_EQ(PCALL_shared.suspended, 1);
}

// With no human on either side the offence's timer alone decides how long the screen stays. The
// timer is a base chosen from the flags and the clock plus a random part below 180, so base 270
// gives 270 to 449 ticks.
TEST_F(PlayCall, ComputerThinkTimes)
{
    struct Case {
        uint32_t flags;
        int16_t timeleft;
        int32_t base;
    };
    // The long wait of 630 needs the game clock running, the run-down flag and at least 14 seconds
    // left. At 13 seconds, or with the run-down flag alone, the base is the ordinary 270; hurry-up
    // cuts it to 60.
    const Case cases[] = {{0, 600, 270},
                          {PLAY_HURRYUP, 600, 60},
                          {PLAY_GAMECLOCK | PLAY_RUNDOWN, 14, 630},
                          {PLAY_GAMECLOCK | PLAY_RUNDOWN, 13, 270},
                          {PLAY_RUNDOWN, 600, 270}};
    for (const Case& c : cases) {
        GAME_play.flags = c.flags;
        GAME_state.timeleft = c.timeleft;
        recorder.readysounds = 0;
        // The settling frame is left out because it would already take a tick off the timer read
        // on the next line.
        open(false);
        const int32_t think = PCALL_screen.thinktimer;
        EXPECT_GE(think, c.base);
        // The upper bound is exclusive. The longest wait, 630 + 179 = 809 ticks, stays well inside
        // the default limit of choose().
        EXPECT_LT(think, c.base + 180);
        // The offence is done in the frame its timer drops below 0, the
        // defence with it, and the screen closes on the next frame.
        EXPECT_EQ(choose(), think + 2) << c.base;
        EXPECT_EQ(recorder.readysounds, 1);
        finish();
    }
}

// A computer defence has no timer of its own here: it is done in the frame the human offence
// picks, which is the fifth. The state word still reads 3 then and turns to 5 one frame later, so
// the windows get a last frame up.
TEST_F(PlayCall, HumanOffenceAgainstTheComputer)
{
    human(PCALL_OFFENCE);
    open();
    press(PCALL_OFFENCE, {PCALL_B2, 0, PCALL_B2, 0, PCALL_B3});
    for (int32_t i = 0; i < 5; ++i)
        PCALL_frame();
    EXPECT_EQ(PCALL_sides[PCALL_OFFENCE].state, PCALL_DONE);
    EXPECT_EQ(PCALL_sides[PCALL_DEFENCE].state, PCALL_DONE);
    EXPECT_EQ(GAME_play.playcallstate, 3);
    EXPECT_EQ(PCALL_screen.places[PCALL_OFFPLAY].shown, 1); // up until the slide-out
    PCALL_frame();
    EXPECT_EQ(GAME_play.playcallstate, 5);
}

// Against a computer offence the human defence gets a countdown instead of unlimited time. When it
// runs out, the defence is done with the call it already had, here play 1 set before the opening.
TEST_F(PlayCall, DefenceCountdownAgainstAComputerOffence)
{
    human(PCALL_DEFENCE);
    GAME_play.defenceplay = 1; // the last play's call
    GAME_play.flags = PLAY_GAMECLOCK | PLAY_PLAYCLOCK;
    // Unsettled, so that the frame below is the first tick of the countdown and the counts that
    // follow are exact.
    open(false);
    PCALL_frame();
    EXPECT_EQ(PCALL_sides[PCALL_OFFENCE].state, PCALL_DONE); // done at once
    EXPECT_EQ(recorder.stops, 1);
    EXPECT_EQ(GAME_play.flags & PLAY_GAMECLOCK, 0u);
    // Records that the game clock was running when the screen stopped it; the end of the test sees
    // the flag set again after the close.
    EXPECT_EQ(PCALL_shared.clockrestart, 1);
    // Together with the frame above this makes 326 ticks at one tick a frame. The 327th shows 0
    // with the defence still choosing, the 328th makes it done, and the 329th moves the state word
    // to 5.
    for (int32_t i = 1; i < 326; ++i)
        PCALL_frame();
    EXPECT_STREQ(PCALL_screen.digit, "1");
    PCALL_frame();
    EXPECT_STREQ(PCALL_screen.digit, "0"); // 327 ticks
    EXPECT_EQ(PCALL_sides[PCALL_DEFENCE].state, PCALL_HUMAN);
    PCALL_frame();
    EXPECT_EQ(PCALL_sides[PCALL_DEFENCE].state, PCALL_DONE);
    EXPECT_EQ(GAME_play.defenceplay, 1);
    PCALL_frame();
    EXPECT_EQ(GAME_play.playcallstate, 5);
    finish();
    EXPECT_NE(GAME_play.flags & PLAY_GAMECLOCK, 0u); // started again
}

// Calls the deadline directly, without opening the screen, so the sides' states and the digit have
// to be set by hand first. In practice a countdown at 0 goes back to 5 and the defence keeps
// choosing, where a game would end its turn.
TEST_F(PlayCall, PracticeCountdownStartsAgain)
{
    PCALL_sides[PCALL_OFFENCE].state = PCALL_DONE;
    PCALL_sides[PCALL_DEFENCE].state = PCALL_HUMAN;
    GAME_state.kind = GAMEKIND_PRACTICE;
    std::memcpy(PCALL_screen.digit, "0", 2);
    PCALL_defencedeadline();
    EXPECT_STREQ(PCALL_screen.digit, "5");
    EXPECT_EQ(PCALL_sides[PCALL_DEFENCE].state, PCALL_HUMAN);
}

// Creating a play, the user picks only the edited side's formation: the
// side the practice leaves out is done with it and the screen closes.  The
// practice controller serves both sides (its presses are read once a side):
// the offence's in an offensive drill, the defence's in a defensive one,
// where the offence has no human.
TEST_F(PlayCall, AnEditorPickClosesTheScreenOverTheSideLeftOut)
{
    struct Case {
        int32_t edited;
        uint8_t kind, offenceoff, defenceoff;
        std::vector<ControllerButtons> presses;
    };
    // In the first case two entries are used a frame, the offence's before the defence's. The
    // pairs are B2 and 0, then 0 and 0, then B2 for the offence, so its formation is picked in the
    // third frame.
    const Case cases[] = {{PCALL_OFFENCE, 1, 0, 1, {PCALL_B2, 0, 0, 0, PCALL_B2}},
                          {PCALL_DEFENCE, 0, 1, 0, {0, PCALL_B2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edited);
        GAME_state.kind = GAMEKIND_PRACTICE;
        GAME_state.practiceeditor = 1;
        GAME_state.practicekind = c.kind;
        GAME_state.practiceoffenceoff = c.offenceoff;
        GAME_state.practicedefenceoff = c.defenceoff;
        // human() sets one side only, so the controller of the case before would otherwise still
        // count as a second human.
        recorder.controllers[0] = recorder.controllers[1] = 0;
        human(c.edited);
        open();
        press(c.edited, c.presses);
        // A count below the limit means the state word left 3 by itself.
        EXPECT_LT(choose(50), 50);
        EXPECT_EQ(GAME_play.playcallstate, 5);
        EXPECT_EQ(PCALL_sides[c.edited].state, PCALL_DONE);
        // Entries 1 and 3 hold the picked formation of the offence and the defence; entries 0 and
        // 2 hold their play words.
        EXPECT_EQ(PCALL_shared.practicepicks[c.edited == PCALL_OFFENCE ? 1 : 3], 0) << "the first formation";
        finish();
        // The screen can close with entries still queued, and those would be read as the first
        // presses of a later case.
        recorder.presses[c.edited].clear();
    }
}

// Practising the edited play, the screen holds the edited side to it (locked
// with the windows up) and the practice controller calls the other side's
// play against it; that pick closes the screen over both sides.  The
// controller's presses are read once a side, the offence first.
TEST_F(PlayCall, PractisingAnEditedPlayTheOtherSideCallsAPlayAgainstIt)
{
    struct Case {
        int32_t edited;
        uint8_t kind;
        std::vector<ControllerButtons> presses; // the other side's family, (set,) play
        int16_t pick;                           // its play word
    };
    // Read in pairs, offence first, the first case gives the defence B2, 0, B3 over three frames
    // and so play 2. The second gives the offence B2, B2, B1 and so play 0. The zeros between are
    // the locked side's reads.
    const Case cases[] = {{PCALL_OFFENCE, 1, {0, PCALL_B2, 0, 0, 0, PCALL_B3}, 2},
                          {PCALL_DEFENCE, 0, {PCALL_B2, 0, PCALL_B2, 0, PCALL_B1}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edited);
        // The sides are numbered 0 for the defence and 1 for the offence, so this is the opposite
        // one.
        const int32_t other = 1 - c.edited;
        GAME_state.kind = GAMEKIND_PRACTICE;
        GAME_state.practiceeditor = 2;
        GAME_state.practicekind = c.kind;
        recorder.controllers[0] = recorder.controllers[1] = 0;
        human(c.edited);
        open();
        EXPECT_EQ(PCALL_sides[c.edited].requests & PCALL_MODELOCKED, PCALL_MODELOCKED);
        EXPECT_EQ(PCALL_sides[other].requests & PCALL_MODELOCKED, 0) << "the other side calls";
        EXPECT_STREQ(PCALL_text(5), "SELECT A FORMATION AND A PLAY");
        // The presses go into the edited side's queue although the other side uses them, because
        // the one controller in play is in the edited side's slot.
        press(c.edited, c.presses);
        EXPECT_LT(choose(50), 50);
        EXPECT_EQ(GAME_play.playcallstate, 5);
        EXPECT_EQ(PCALL_sides[PCALL_OFFENCE].state, PCALL_DONE);
        EXPECT_EQ(PCALL_sides[PCALL_DEFENCE].state, PCALL_DONE);
        EXPECT_EQ(other == PCALL_OFFENCE ? GAME_play.offenceplay : GAME_play.defenceplay, c.pick);
        EXPECT_EQ(PCALL_shared.practicepicks[other == PCALL_OFFENCE ? 0 : 2], c.pick);
        finish();
        recorder.presses[c.edited].clear();
    }
}

// A down of -1 means a kick: there is no countdown, so the digit is a dash. The offence uses group
// 2 in both passes, while the defence falls back to group 0 when the kick is a free kick.
TEST_F(PlayCall, KickGroupsAndNoCountdown)
{
    for (const bool safety : {false, true}) {
        GAME_play.down = -1;
        GAME_play.flags = safety ? PLAY_FREEKICK : 0;
        human(PCALL_OFFENCE);
        human(PCALL_DEFENCE);
        open();
        EXPECT_STREQ(PCALL_screen.digit, "-");
        EXPECT_EQ(PCALL_sides[PCALL_OFFENCE].group, 2);
        EXPECT_EQ(PCALL_sides[PCALL_DEFENCE].group, safety ? 0 : 2);
        // At a kick the family select goes straight to the play page.
        press(PCALL_OFFENCE, {PCALL_B2});
        PCALL_frame();
        EXPECT_EQ(PCALL_sides[PCALL_OFFENCE].requests & (PCALL_MODEFAMILY | PCALL_MODESET), 0);
        // Neither side has finished its pick, so the close has to be forced before the next pass
        // can open the screen.
        PCALL_forceclose(0);
        finish();
    }
}

// A page is three plays long and page starts are multiples of three. In the group of seven, down
// goes 0, 3, 6 and back to 0; in the group of six, the last start is 3.
TEST_F(PlayCall, PageStartsWrapBothWays)
{
    // Up from the first page goes to the last page's start: 6 of seven plays,
    // 3 of six (not 6, past the group's end).
    struct Case {
        int16_t group;
        std::vector<ControllerButtons> moves;
        std::vector<int16_t> starts;
    } cases[] = {
        {5, {PCALL_DOWN, PCALL_DOWN, PCALL_DOWN, PCALL_UP, PCALL_UP}, {3, 6, 0, 6, 3}},
        {7, {PCALL_UP, PCALL_UP, PCALL_DOWN, PCALL_DOWN}, {3, 0, 3, 0}},
    };
    human(PCALL_OFFENCE);
    open();
    press(PCALL_OFFENCE, {PCALL_B2, 0, PCALL_B2, 0});
    choose(4);
    // Up and down turn pages only on the play page, so the checks below mean nothing unless both
    // the family and the set list have been left.
    ASSERT_EQ(PCALL_sides[PCALL_OFFENCE].requests & (PCALL_MODEFAMILY | PCALL_MODESET), 0);
    for (const Case& c : cases) {
        // Set by hand, as no set of the book leads to group 7.
        PCALL_sides[PCALL_OFFENCE].playgroup = c.group;
        PCALL_sides[PCALL_OFFENCE].pagestart = 0;
        std::vector<int16_t> starts;
        for (ControllerButtons b : c.moves) {
            press(PCALL_OFFENCE, {b});
            PCALL_frame();
            starts.push_back(PCALL_sides[PCALL_OFFENCE].pagestart);
        }
        EXPECT_EQ(starts, c.starts) << "group " << c.group;
    }
}

// The ten visible entries are the page before, the current page, the page after and one entry of
// the page beyond. A page with fewer than three plays repeats its play: the third page of the
// seven is 6, 6, 6.
TEST_F(PlayCall, FillPageRowsAndWrap)
{
    PlayCallSide& s = PCALL_sides[PCALL_OFFENCE];
    s.playgroup = 5; // seven plays
    struct Case {
        int16_t start;
        std::vector<uint16_t> links;
    };
    // A start outside the group is brought back by whole pages. With three pages, -6 is page -2,
    // which wraps to page 1, so its entries equal those of start 3.
    const Case cases[] = {{0, {6, 6, 6, 0, 1, 2, 3, 4, 5, 6}},
                          {3, {0, 1, 2, 3, 4, 5, 6, 6, 6, 0}},
                          {6, {3, 4, 5, 6, 6, 6, 0, 1, 2, 3}},
                          {-6, {0, 1, 2, 3, 4, 5, 6, 6, 6, 0}}};
    for (const Case& c : cases) {
        s.pagestart = c.start;
        PCALL_fillpage(PCALL_OFFENCE);
        std::vector<uint16_t> links;
        for (const GroupItem& item : PCALL_screen.visible[PCALL_OFFENCE])
            links.push_back(item.link);
        EXPECT_EQ(links, c.links) << c.start;
    }
}

// A row button alone picks from the page shown, with B5 from the page before and with B7 from the
// page after. From start 0 the first plays of those pages are 0, 6 (wrapped to the last page) and
// 3.
TEST_F(PlayCall, RowButtonsPickThePagesAround)
{
    for (const auto& [modifier, expected] :
         std::vector<std::pair<ControllerButtons, int16_t>>{{PCALL_B5, 6}, {0, 0}, {PCALL_B7, 3}}) {
        human(PCALL_OFFENCE);
        human(PCALL_DEFENCE);
        open();
        press(PCALL_OFFENCE, {PCALL_B2, 0, PCALL_B2, 0, PCALL_B1 | modifier});
        for (int32_t i = 0; i < 5; ++i)
            PCALL_frame();
        EXPECT_EQ(GAME_play.offenceplay, expected);
        // The defence is human and has no presses, so the screen would stay in choosing.
        PCALL_forceclose(0);
        finish();
    }
}

// The flip adds 0x2000 to the play word at the moment of the pick, for both sides. Two flips
// cancel out, and a defence that picked before the flip keeps its plain word 0.
TEST_F(PlayCall, FlipReachesOnlyLaterPicks)
{
    struct Case {
        int32_t flips;
        bool defencefirst;
        int16_t offence, defence;
    };
    const Case cases[] = {{2, false, 0, 0}, {1, false, 0x2000, 0x2000}, {1, true, 0x2000, 0}};
    for (const Case& c : cases) {
        human(PCALL_OFFENCE);
        human(PCALL_DEFENCE);
        open();
        if (c.defencefirst) {
            press(PCALL_DEFENCE, {PCALL_B2, 0, PCALL_B1});
            for (int32_t i = 0; i < 3; ++i)
                PCALL_frame();
        }
        for (int32_t f = 0; f < c.flips; ++f) {
            press(PCALL_OFFENCE, {PCALL_B6, 0});
            PCALL_frame();
            PCALL_frame();
        }
        press(PCALL_OFFENCE, {PCALL_B2, 0, PCALL_B2, 0, PCALL_B1});
        // The five empty frames let the offence finish first; the defence then picks in the eighth
        // of the nine frames run below.
        if (!c.defencefirst) press(PCALL_DEFENCE, {0, 0, 0, 0, 0, PCALL_B2, 0, PCALL_B1});
        for (int32_t i = 0; i < 9; ++i)
            PCALL_frame();
        EXPECT_EQ(GAME_play.offenceplay, c.offence);
        EXPECT_EQ(GAME_play.defenceplay, c.defence);
        finish();
        // No case can then pass on a play word left over from the one before it.
        GAME_play.offenceplay = GAME_play.defenceplay = -1;
    }
}

// In this style both sides skip the family and set lists. B4 must then change neither the requests
// nor the window.
TEST_F(PlayCall, ArcadeOpensOnThePlayPages)
{
    GAME_state.style = 1;
    human(PCALL_OFFENCE);
    human(PCALL_DEFENCE);
    open();
    for (int32_t side = 0; side < 2; ++side) {
        EXPECT_EQ(PCALL_sides[side].requests & (PCALL_MODEFAMILY | PCALL_MODESET | PCALL_MODETOPAGE), 0) << side;
        EXPECT_EQ(PCALL_screen.places[side == 0 ? PCALL_DEFPLAY : PCALL_OFFPLAY].shown, 1);
    }
    const PlayCallSide before = PCALL_sides[PCALL_OFFENCE];
    press(PCALL_OFFENCE, {PCALL_B4});
    PCALL_frame();
    EXPECT_EQ(PCALL_sides[PCALL_OFFENCE].requests, before.requests);
    EXPECT_EQ(PCALL_screen.places[PCALL_OFFPLAY].shown, 1);
}

// The opening looks for the called formation family by family and stops at the first match. Family
// 0 leads to group 3, whose item 1 has formation 1 and links to play group 6; family 1 would match
// too but comes later.
TEST_F(PlayCall, ComputerOffenceStartsOnItsFormation)
{
    GAME_play.offenceformation = 1; // called by the coach: family 0's set 1, or family 1
    GAME_play.playcallstate = 1;
    PCALL_frame();
    const PlayCallSide& s = PCALL_sides[PCALL_OFFENCE];
    EXPECT_EQ(s.familycursor, 0);
    EXPECT_EQ(s.setcursor, 1);
    EXPECT_EQ(s.playgroup, 6);
    EXPECT_EQ(s.requests & (PCALL_MODEFAMILY | PCALL_MODESET), 0);
}

TEST_F(PlayCall, ComputerCursorButtonsDraw)
{
    // The defence in its family list draws from 7, elsewhere from 5; the offence from 2.
    PCALL_sides[PCALL_DEFENCE].requests = PCALL_MODEFAMILY;
    // One tick takes the timer below 0, which is what lets the computer press a button. The
    // fixture starts both timers at 30000 to keep such presses out of the other tests.
    PCALL_screen.inputtimers[0] = 0;
    VIEW_frameticks = 1;
    RAND_setseed(3);
    const ControllerButtons b = PCALL_cpubuttons(PCALL_DEFENCE);
    // Seeding again replays the same numbers, so the order of the two draws matters: first the
    // button out of seven, then the reload out of 35. The new timer is therefore between 35 and
    // 69.
    RAND_setseed(3);
    const uint32_t draw = RAND_range(7);
    const uint32_t reload = RAND_range(35);
    const ControllerButtons expected[7] = {PCALL_UP, PCALL_DOWN, PCALL_LEFT, PCALL_RIGHT, PCALL_B2, PCALL_B2, PCALL_B2};
    EXPECT_EQ(b, expected[draw]);
    EXPECT_EQ(PCALL_screen.inputtimers[0], static_cast<int16_t>(35 + reload));
    // At a kick the timer runs down without buttons and is not reloaded.
    GAME_play.down = -1;
    PCALL_screen.inputtimers[1] = 0;
    EXPECT_EQ(PCALL_cpubuttons(PCALL_OFFENCE), 0u);
    EXPECT_EQ(PCALL_screen.inputtimers[1], -1);
}

// A step covers an eighth of the remaining distance, rounded towards zero, but at least 1 so that
// the slide arrives. From 0 to 812 that is 101, from 0 to 7 it is 1, and at the target nothing
// moves.
TEST_F(PlayCall, SlideSteps)
{
    struct Case {
        int32_t current, target, next;
    };
    for (const Case& c : {Case{5, 5, 5}, Case{0, 1, 1}, Case{1, 0, 0}, Case{0, 7, 1}, Case{0, 8, 1}, Case{0, -9, -1},
                          Case{0, 812, 101}, Case{0, -16, -2}})
        EXPECT_EQ(PCALL_step(c.current, c.target), c.next) << c.current << " to " << c.target;
    EXPECT_EQ(PCALL_offscreen(PCALL_HEADERA, 1024, 768, false), -812);
    EXPECT_EQ(PCALL_offscreen(PCALL_HEADERB, 1024, 768, false), -812);
    EXPECT_EQ(PCALL_offscreen(PCALL_DEFFAMILY, 1024, 768, false), -384);
    EXPECT_EQ(PCALL_offscreen(PCALL_OFFPLAY, 1024, 768, false), 384);
    EXPECT_EQ(PCALL_offscreen(PCALL_OFFREADY, 640, 480, true), 180);
    EXPECT_EQ(PCALL_offscreen(PCALL_DEFREADY, 640, 480, true), -180);
}

// Field positions carry 20 fractional bits, so 20 << 20 is yard 20. The texts clamp and replace
// values: 0 yards to go shows as 1, a first down at yard 50 as GOAL, and period 5 as OT.
TEST_F(PlayCall, HeaderTexts)
{
    struct Case {
        int16_t down;
        int32_t togo; // yards, -1 the goal line
        int16_t period, timeleft, playclock, score;
        const char *downtext, *distance, *periodtext, *clock, *playclocktext, *scoretext;
    };
    // Scores use other characters for their digits: 1 is an exclamation mark, 7 an ampersand and 0
    // a closing bracket, so 17 becomes the pair in the first case. At a kick the down, the
    // distance and the play clock are dashes.
    const Case cases[] = {{3, 0, 2, 125, 25, 17, "3", "1", "2", " 2:05", ":25", "!&"},
                          {1, -1, 5, 59, 40, 0, "1", "GOAL", "OT", " 0:59", ":40", ")"},
                          {-1, 10, 1, 900, 10, 7, "-", "-", "1", "15:00", "-", "&"}};
    for (const Case& c : cases) {
        GAME_play.down = c.down;
        GAME_play.line = 20 << 20;
        GAME_play.firstdown = c.togo < 0 ? 50 << 20 : (20 + c.togo) << 20;
        GAME_state.period = c.period;
        GAME_state.timeleft = c.timeleft;
        GAME_state.playclock = c.playclock;
        GAME_teams[GAME_play.defence].score = c.score;
        PCALL_header();
        EXPECT_STREQ(PCALL_text(14), c.downtext);
        EXPECT_STREQ(PCALL_text(15), c.distance);
        EXPECT_STREQ(PCALL_text(11), c.periodtext);
        EXPECT_STREQ(PCALL_text(12), c.clock);
        EXPECT_STREQ(PCALL_text(13), c.playclocktext);
        EXPECT_STREQ(PCALL_text(1), c.scoretext);
        EXPECT_STREQ(PCALL_text(49), "-");
    }
}

TEST_F(PlayCall, TitlesNamesAndLabels)
{
    human(PCALL_OFFENCE);
    open();
    // Moving down before the second B2 chooses set 1 of family 0. That set has formation 1, whose
    // prefix and label make the title, and leads to group 6 with its single play.
    press(PCALL_OFFENCE, {PCALL_B2, 0, PCALL_DOWN, 0, PCALL_B2});
    choose(5);
    EXPECT_STREQ(PCALL_text(59), "IFORM - TWIN");
    // The page of set 1: play 6 alone, repeated along its row.
    EXPECT_STREQ(PCALL_text(74 + 1), "PLAY6");
    EXPECT_STREQ(PCALL_text(86), "BTN 1"); // slot 2 is no keyboard
    EXPECT_STREQ(PCALL_text(83), "-");     // the computer defence
}

TEST_F(PlayCall, TimeoutMarkersAndBoxCodes)
{
    uint8_t entries[3];
    PCALL_timeoutentries(0, 2, entries);
    EXPECT_EQ(entries[0] + entries[1], 2);
    EXPECT_EQ(entries[2], 0);
    struct Case {
        int32_t code;
        ControllerButtons mask;
    };
    // Codes 1 to 9 form a grid: the row gives B1 to B3, the column adds B5, nothing or B7. Code 6
    // is row 2, column 3, hence B2 with B7. An unknown code such as 99 leaves the mask empty, yet
    // the call still returns 1.
    const Case cases[] = {{1, PCALL_B1 | PCALL_B5},
                          {2, PCALL_B1},
                          {3, PCALL_B1 | PCALL_B7},
                          {4, PCALL_B2 | PCALL_B5},
                          {6, PCALL_B2 | PCALL_B7},
                          {8, PCALL_B3},
                          {9, PCALL_B3 | PCALL_B7},
                          {11, PCALL_B6},
                          {12, PCALL_B2},
                          {14, PCALL_B4},
                          {15, PCALL_B1},
                          {16, PCALL_B2},
                          {17, PCALL_B3},
                          {18, PCALL_B4},
                          {99, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(PCALL_boxclick(c.code), 1);
        EXPECT_EQ(PCALL_screen.mousemask, c.mask) << c.code;
    }
    // Set by hand because the screen was not opened. Codes 10 and 13 call the defence's and the
    // offence's timeout; the first forces the close and the second finds the state word at 5 and
    // leaves it there.
    GAME_play.playcallstate = 3;
    PCALL_boxclick(10);
    PCALL_boxclick(13);
    EXPECT_EQ(recorder.timeouts, (std::vector<int32_t>{GAME_play.defence, GAME_play.offence}));
    EXPECT_EQ(GAME_play.playcallstate, 5);
}

// The screen picture table while the windows are up: the timeout markers by
// the timeouts left, the arrow's entry by the line, the team pictures, the
// flip indicator following the flip word; the game's table again after the
// close, and the screen's entries cleared at the teardown.
TEST_F(PlayCall, ScreenPictureTable)
{
    // Pictures need the display's object types: the screen is made again with them.
    PCALL_destroy();
    OBJ_settypetable(&OBJ_gametypetable);
    PCALL_create(nullptr, 0);
    PictureCreate blank;
    DisplayObject* timeout = OBJ_createunlinked(PIC_TYPE, &blank);
    DisplayObject* teams[2] = {OBJ_createunlinked(PIC_TYPE, &blank), OBJ_createunlinked(PIC_TYPE, &blank)};
    // Kept to be put back at the end, since the overlay table is global and outlives the test.
    DisplayObject* const overlay = MSG_overlay.pictures[PCALL_TIMEOUTPICTURE];
    MSG_overlay.pictures[PCALL_TIMEOUTPICTURE] = timeout;
    for (int32_t team = 0; team < 2; ++team)
        GAME_teams[team].pictures[0] = teams[team];
    PrmPictureTable game = {};
    prmSetGlobalPictures(&game);
    struct Case {
        int16_t defence, offence; // timeouts left
        int32_t line;
    };
    // The line takes a positive, a negative and a zero value; zero shares the second arrow entry
    // with the negative side.
    const Case cases[] = {{3, 0, 1 << 20}, {2, 1, -(1 << 20)}, {0, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.defence) + " and " + std::to_string(c.offence) + " timeouts");
        GAME_teams[GAME_play.defence].timeouts = c.defence;
        GAME_teams[GAME_play.offence].timeouts = c.offence;
        GAME_play.line = c.line;
        human(PCALL_OFFENCE);
        open();
        // Six entries in a row: the defence's three markers, then the offence's three, each filled
        // from the front.
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(PCALL_picture(PCALL_PICTIMEOUTS + i), i < c.defence ? timeout : nullptr) << i;
            EXPECT_EQ(PCALL_picture(PCALL_PICTIMEOUTS + 3 + i), i < c.offence ? timeout : nullptr) << i;
        }
        EXPECT_EQ(PCALL_picture(PCALL_PICARROW) != nullptr, c.line > 0);
        EXPECT_EQ(PCALL_picture(PCALL_PICARROW + 1) != nullptr, c.line <= 0);
        EXPECT_EQ(PCALL_picture(PCALL_PICTEAMS), teams[GAME_play.defence]);
        EXPECT_EQ(PCALL_picture(PCALL_PICTEAMS + 1), teams[GAME_play.offence]);
        for (int32_t entry :
             {PCALL_PICDEFDIAGRAMS + 2, PCALL_PICOFFDIAGRAMS, PCALL_PICOFFMARKS + 10, PCALL_PICDEFLABELS + 10})
            EXPECT_NE(PCALL_picture(entry), nullptr) << entry;
        // The setter returns the table that was installed before. Passing the screen's own table
        // therefore asks which one is in use without changing it.
        EXPECT_EQ(prmSetGlobalPictures(&PCALL_picturetable), &PCALL_picturetable) << "installed while up";
        DisplayObject* const unflipped = PCALL_picture(PCALL_PICFLIP);
        ASSERT_NE(unflipped, nullptr);
        press(PCALL_OFFENCE, {PCALL_B6, 0});
        PCALL_frame();
        EXPECT_NE(PCALL_picture(PCALL_PICFLIP), unflipped);
        EXPECT_NE(PCALL_picture(PCALL_PICFLIP), nullptr);
        PCALL_forceclose(0);
        finish();
        EXPECT_NE(prmSetGlobalPictures(&game), &PCALL_picturetable) << "the game's table again";
        open();
        EXPECT_EQ(PCALL_picture(PCALL_PICFLIP), unflipped) << "every opening starts unflipped";
        PCALL_forceclose(0);
        finish();
        // Clears the queues and controllers for the next case; rec still points at the same
        // object.
        recorder = {};
    }
    PCALL_destroy();
    for (int32_t entry : {PCALL_PICARROW, PCALL_PICFLIP, PCALL_PICTEAMS, PCALL_PICTIMEOUTS, PCALL_PICOFFMARKS})
        EXPECT_EQ(PCALL_picture(entry), nullptr) << entry;
    EXPECT_EQ(PIC_getdepth(teams[0]), 2);
    // The table installed last is a local of this test, so it has to be taken out before the test
    // returns.
    prmSetGlobalPictures(nullptr);
    MSG_overlay.pictures[PCALL_TIMEOUTPICTURE] = overlay;
    for (int32_t team = 0; team < 2; ++team) {
        GAME_teams[team].pictures[0] = nullptr;
        OBJ_destroyunlinked(teams[team]);
    }
    OBJ_destroyunlinked(timeout);
    OBJ_shutdown();
}

// With the flip the offence's labels trade places across the line: the
// label painted at the right tackle's place is the left tackle's.
TEST_F(PlayCall, FlippedLabelsTradePlaces)
{
    constexpr uint32_t ENTRIES = 80;
    // Every member is empty except the label font, the one piece of art this test needs.
    std::vector<devdata::ArchiveMember> members(ENTRIES, devdata::stored_member({}));
    members[PCALL_ARTLABELFONT] = devdata::stored_member(devdata::demo_labelfont(true));
    write_file(drive->folder() / "holding.dat", devdata::make_archive(members).bytes);
    const ArchiveHandle holding = ARC_open("holding.dat", ENTRIES * devdata::ARCHIVE_ENTRYBYTES);
    PCALL_destroy();
    PCALL_create(nullptr, holding);
    human(PCALL_OFFENCE);
    open();
    const PlayCallSide& offence = PCALL_sides[PCALL_OFFENCE];
    const int32_t formation = PCALL_item(PCALL_OFFENCE, offence.setgroup, offence.setcursor).formation;
    uint8_t* chart = GAME_teams[PCALL_team(PCALL_OFFENCE)].offencecharts[formation];
    std::memset(chart, 0, 22); // every slot a quarterback, roster slot 0
    // The label of slot 10 (painted last), slot 10 and slot 3 being the two tackles.
    auto label = [&](uint8_t code, bool flipped) {
        // The two tackles swap slots as well: code 5 (left) in slot 10 puts 9 (right) in slot 3,
        // and the other way round. A flipped slot 10 can then find its opposite in slot 3.
        chart[10] = code;
        chart[3] = code == 9 ? 5 : 9;
        PCALL_shared.flip = flipped ? PCALL_FLIPPED : 0;
        PCALL_positionlabels(PCALL_OFFENCE);
        const uint8_t* image = PCALL_labelimage();
        // Returns a copy, because the next call paints over the same image.
        return std::vector<uint8_t>(image, image + PCALL_LABELBYTES);
    };
    const std::vector<uint8_t> left = label(5, false), right = label(9, false);
    EXPECT_NE(left, right);
    EXPECT_NE(left, std::vector<uint8_t>(PCALL_LABELBYTES, 0)) << "a label is painted";
    EXPECT_EQ(label(9, true), left) << "the right tackle's place shows the left tackle's label";
    EXPECT_EQ(label(5, true), right);
    PCALL_shared.flip = 0;
    // The screen was created on this archive, so it goes before the archive is closed.
    PCALL_destroy();
    ARC_close(holding);
}

// Glyph codes run through the letters (0 to 25), the digits (26 to 35), the dash and the full
// stop; a character without a glyph gives -1.
TEST_F(PlayCall, LabelGlyphsAndTheMirroredLine)
{
    EXPECT_EQ(PCALL_labelcode('A'), 0);
    EXPECT_EQ(PCALL_labelcode('Z'), 25);
    EXPECT_EQ(PCALL_labelcode('0'), 26);
    EXPECT_EQ(PCALL_labelcode('9'), 35);
    EXPECT_EQ(PCALL_labelcode('-'), 36);
    EXPECT_EQ(PCALL_labelcode('.'), 37);
    EXPECT_EQ(PCALL_labelcode(' '), -1);
    // QB, HB, FB, WR (left), WR (right), TE, LT, LG, C, RG, RT.
    const uint8_t codes[11] = {0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9};
    // Both wide receivers have code 3, and only the variant tells left (0) from right (1).
    const uint8_t variants[11] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(PCALL_mirrorslot(codes, variants, 10), 6); // the left tackle's label where the right tackle is
    EXPECT_EQ(PCALL_mirrorslot(codes, variants, 6), 10);
    // The mirror goes by position code, not by slot distance: the left guard in slot 7 finds the
    // right guard in slot 9. The receivers in slots 3 and 4 swap by variant, and the centre,
    // having no opposite, maps to itself.
    EXPECT_EQ(PCALL_mirrorslot(codes, variants, 7), 9);
    EXPECT_EQ(PCALL_mirrorslot(codes, variants, 3), 4);
    EXPECT_EQ(PCALL_mirrorslot(codes, variants, 8), 8);
}

} // namespace
