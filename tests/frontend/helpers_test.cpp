// The menus' shared helpers: the empty hooks' answers, the formatters and
// lookups, the QUIT button's visibility, and the on-field popup of commands
// with what each side may give when and what each command does.
#include "frontend/frontend.h"
#include "frontend/helpers.h"
#include "frontend/popup.h"
#include "game/audible.h"
#include "game/eventqueue.h"
#include "game/pause.h"
#include "game/sequence.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/object.h"
#include "graphics/prm_fixture.h"
#include "input/ctrl.h"
#include "input/mouse.h"
#include "input/pointer.h"
#include "menutest.h"
#include "onfield/assign.h"
#include "support/trace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

TEST(EmptyHooks, AnswerTheirFixedResults)
{
    // The range check takes a pointer, so its inputs need names. The rows place the accepted range
    // at 292 to 2090 with both ends inside: 291 and 2091 answer 0, and so does a null pointer.
    const int32_t word = 1000, low = 292, high = 2090, below = 291, above = 2091;
    // The calls run while this array is built, so all the answers exist before the loop compares
    // them. Where a row masks with 0xFF, only the low byte of the result is checked.
    const std::pair<int32_t, int32_t> answers[] = {
        {FE_stubpass(-7), -7},
        {FE_stubpassint(12), 12},
        {FE_stubpass2(0x12345), 0x12345},
        {FE_stubpass3(-1), -1},
        {FE_stubhookarg(101), 101},
        {FE_stubteam(5, 31, 1) & 0xFF, 0},
        {FE_stubfalse(9) & 0xFF, 0},
        {FE_stubtrue(1, 2, 3), 1},
        {FE_stubone(), 1},
        {FE_stubzero(1, 2, 3, 4), 0},
        {FE_stubzero2(), 0},
        {FE_stubcheck(), 0},
        {FE_stubfrontoffice(), 0},
        {FE_stubminusone(1), -1},
        {FE_stubrun28(nullptr, nullptr, 9), 28},
        {FE_stubrun9(nullptr, nullptr, 19), 9},
        {FE_stubrange(&word), 1},
        {FE_stubrange(&low), 1},
        {FE_stubrange(&high), 1},
        {FE_stubrange(&below), 0},
        {FE_stubrange(&above), 0},
        {FE_stubrange(nullptr), 0},
    };
    for (size_t i = 0; i < std::size(answers); i++)
        EXPECT_EQ(answers[i].first, answers[i].second) << "row " << i;
    // The ones without a result only have to be callable.
    FE_stubhook();
    // Nothing is compared from here on; a crash is the only way these calls can fail the test.
    FE_stubvoid();
    FE_stubvoid2();
    FE_stubweekhook();
    FE_stubdouble(1, 2);
    FE_stubtriple(1, 2, 3);
    FE_stubscreen(nullptr);
    FE_stubempty();
}

TEST(Formatters, HeightsAreFeetAndInches)
{
    // Twelve inches make a foot and the rest is printed even when it is zero: 74 is 6 * 12 + 2,
    // and 83 stays at 6 feet with a two-digit remainder of 11.
    const std::pair<int32_t, const char*> cases[] = {{74, "6'2\""}, {72, "6'0\""}, {83, "6'11\""}, {0, "0'0\""}};
    for (auto [inches, text] : cases) {
        char buffer[16];
        EXPECT_STREQ(FE_heighttext(inches, buffer), text);
    }
}

TEST(Formatters, ValuesScaleByTheirMagnitude)
{
    struct Case {
        int32_t value, kind, scaled;
    };
    // The results are fractions of 65536, rounded down, over a power of ten that depends on value
    // and kind. For kind 2, 5 is taken over 10 and gives 32768, while 999 is taken over 10000 and
    // gives 6547. For kind 5, 9 is already taken over 100 and gives 5898. Kinds 1 and 3 give 0.
    for (const Case& c :
         {Case{5, 2, 32768}, Case{9, 5, 5898}, Case{50, 2, 32768}, Case{98, 5, 64225}, Case{999, 2, 6547},
          Case{9999, 5, 6552}, Case{100000, 2, 65536}, Case{5, 1, 0}, Case{5, 3, 0}})
        EXPECT_EQ(FE_scalebymagnitude(c.value, c.kind), c.scaled) << c.value << " kind " << c.kind;
}

TEST(Formatters, BacksAreTheirPositionCodes)
{
    InGameTeam& team = GAME_teams[1];
    struct Case {
        uint8_t position;
        int32_t back;
    };
    // Codes 0 to 9, 21 and 22 count as backs. The last two rows set high bits above the code: 0x45
    // still counts as 5, so the lookup must mask before it compares.
    for (const Case& c : {Case{0, 1}, Case{9, 1}, Case{10, 0}, Case{20, 0}, Case{21, 1}, Case{22, 1}, Case{23, 0},
                          Case{0x40 | 5, 1}, Case{0x80 | 30, 0}}) {
        team.players[7][PLAYER_POSITION] = c.position;
        EXPECT_EQ(FE_isbackposition(1, 7), c.back) << int(c.position);
    }
    // A team index of 2 or a player index of 55 answers 0 instead of reading a record.
    EXPECT_EQ(FE_isbackposition(2, 7), 0);
    EXPECT_EQ(FE_isbackposition(1, 55), 0);
    // The teams are globals shared with the other tests, so the changed byte is put back to zero.
    team.players[7][PLAYER_POSITION] = 0;
}

TEST(Formatters, TheFirstSlotWithABitOfTheMask)
{
    CTRL_slotcount = 3;
    CTRL_slots[0].state = CTRL_UP;
    CTRL_slots[1].state = CTRL_PAUSE | CTRL_BUTTON2;
    CTRL_slots[2].state = CTRL_PAUSE;
    // Slots 1 and 2 both hold the pause bit and the lower index wins. In the next check one
    // matching bit is enough, so slot 0 answers for up alone.
    EXPECT_EQ(FE_firstslotwith(CTRL_PAUSE), 1);
    EXPECT_EQ(FE_firstslotwith(CTRL_UP | CTRL_PAUSE), 0);
    // No slot holds this button, and the answer is 0, the same as for a match in slot 0. A caller
    // can't tell the two apart from the result.
    EXPECT_EQ(FE_firstslotwith(CTRL_BUTTON1), 0) << "none";
    CTRL_slotcount = 0;
    for (ControllerSlot& slot : CTRL_slots)
        slot = {};
}

TEST(Formatters, PortraitsComeFromThePlayersRecord)
{
    uint8_t player[TEAM_PLAYERBYTES] = {};
    player[0] = 0x21;
    // The portrait number is stored high byte first in bytes 33 and 34 and counts from one: 0x02
    // and 0x10 swapped would give another portrait.
    player[33] = 0x10;
    player[34] = 0x02;
    EXPECT_EQ(FE_playerportrait(player), 0x0210 - 1);
    // With both bytes zero there is no portrait number, and byte 0 is used as it stands, without
    // subtracting one.
    player[33] = player[34] = 0;
    EXPECT_EQ(FE_playerportrait(player), 0x21);
    EXPECT_EQ(FE_playerbyte(player), 0x21);
}

using FitText = prmtest::PrmTest;

// The block font: capitals 8 pixels apart.
TEST_F(FitText, CutsFromTheEndToTheWidthButKeepsOneCharacter)
{
    const int32_t whole = FONT_textwidth(font, "ABCDEF");
    // The first two widths leave the text whole, one pixel less forces a cut, and zero and a
    // negative width reach the one-character floor.
    for (int32_t width : {whole, whole + 5, whole - 1, 20, 0, -5}) {
        SCOPED_TRACE(width);
        char text[] = "ABCDEF";
        FE_fittext(text, width, font);
        size_t n = std::strlen(text);
        ASSERT_GE(n, 1u);
        EXPECT_EQ(std::string(text), std::string("ABCDEF").substr(0, n));
        // A single character may be wider than the limit, because the last one is kept whatever
        // the width.
        if (n > 1) {
            EXPECT_LE(FONT_textwidth(font, text), width);
        }
        // The cut must also stop as soon as the text fits: one more character would have been too
        // wide.
        if (n < 6) {
            std::string longer = std::string("ABCDEF").substr(0, n + 1);
            EXPECT_GT(FONT_textwidth(font, longer.c_str()), width);
        }
    }
    char fits[] = "ABC";
    EXPECT_STREQ(FE_fittext(fits, 1000, font), "ABC");
    // The one-character floor applies only to text that has a character; an empty string comes
    // back empty.
    char empty[] = "";
    EXPECT_STREQ(FE_fittext(empty, 0, font), "");
}

TEST(QuitButton, ShowAndHideSetItsObjectsVisibleBit)
{
    DisplayObject object = {};
    QuitButton button = {&object};
    UI_hidequitbutton(&button);
    EXPECT_EQ(object.flags & 1u, 0u);
    UI_showquitbutton(&button);
    EXPECT_EQ(object.flags & 1u, 1u);
    UI_hidequitbutton(&button);
    EXPECT_EQ(object.flags & 1u, 0u);
    // A null button and a button without an object must both be accepted; there is no state to
    // check, only that the calls return.
    UI_showquitbutton(nullptr);
    UI_hidequitbutton(nullptr);
    QuitButton none = {nullptr};
    UI_showquitbutton(&none);
}

// ---- the on-field popup -------------------------------------------------------------------------

// Controller 1 plays side 0 (the offence) and controller 2 side 1 (the
// defence), both with their plays chosen and the snap pending; the command
// popup's prims are the demo set's.
class FieldPopup : public menutest::MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        MOUSE_pushcontext(0, MOUSE_MODESCREEN);
        // Whole copies are taken before reset() overwrites both records, and TearDown puts them
        // back.
        savedstate = GAME_state;
        savedplay = GAME_play;
        reset();
    }
    void TearDown() override
    {
        // A failed assertion can leave a popup open, so it is closed before the pointer context
        // pushed in SetUp is popped.
        UI_popupclose(UI_popup());
        MOUSE_popcontext(MOUSE_ANYCONTEXT);
        MOUSE_setcontrollerslot(-1);
        GAME_state = savedstate;
        GAME_play = savedplay;
        // The globals from here on are set to fixed idle values, not to what they held before the
        // test.
        GAME_currentplay = -1;
        GAME_originalplays[0] = GAME_originalplays[1] = -1;
        GAME_pendingplays[0] = GAME_pendingplays[1] = -1;
        GAME_notimeout = 0;
        GAME_teams[0].timeouts = GAME_teams[1].timeouts = 0;
        MSG_clearevents();
        ASGN_alignment = 0;
        GAME_teams[1].currentplay = {};
        GAME_sequence = {};
        CTRL_slots[1] = {};
        MenuTest::TearDown();
    }

    // Runs in SetUp and again before each table row, so that one row's change can't leak into the
    // next.
    static void reset()
    {
        GAME_state.kind = GAMEKIND_SEASON;
        GAME_state.flags = 0;
        // Fills the unused entries with all-ones bytes, so only the three controllers set below
        // count as listed.
        std::memset(GAME_state.activecontrollers, 0xFF, sizeof GAME_state.activecontrollers);
        GAME_state.activecontrollers[0] = 2;
        GAME_state.activecontrollers[1] = 1;
        GAME_state.activecontrollers[2] = 5; // listed with no side
        GAME_state.controllerside[1] = 0;
        GAME_state.controllerside[2] = 1;
        GAME_state.controllerside[3] = 0; // a side, but not listed
        GAME_state.controllerside[5] = 0xFF;
        GAME_play.offence = 0;
        GAME_play.defence = 1;
        GAME_play.choicestate[0] = GAME_play.choicestate[1] = 1;
        GAME_play.flags = PLAY_PRESNAP;
        GAME_currentplay = -1;
        GAME_originalplays[0] = GAME_originalplays[1] = 3;
        GAME_pendingplays[0] = GAME_pendingplays[1] = 4;
        GAME_notimeout = 0;
        GAME_state.timeleft = 100;
        GAME_teams[0].timeouts = GAME_teams[1].timeouts = 3;
        // Empty audible slots: a called audible changes no play, but closes
        // the side's audible window.
        for (InGameTeam& team : GAME_teams)
            for (auto& slot : team.audibleplays)
                slot[0] = slot[1] = -1;
        // Both audible windows start open, as 1. They are indexed by the side opposite the one
        // giving the command.
        GAME_sequence.pendingaudible[0] = GAME_sequence.pendingaudible[1] = 1;
        GAME_sequence.huddleplays[0] = GAME_sequence.huddleplays[1] = -1;
        MSG_clearevents();
        // Taking the notes discards what was recorded so far, and recording then starts again for
        // the test's own steps.
        PENDING_taken();
        PENDING_record();
    }

    // The entries of the popup the controller opens, or none; the popup is
    // closed again.
    static Texts popup(int32_t slot)
    {
        FE_controllerpopup(slot);
        PopupMenu* open = UI_popup();
        // No popup gives an empty list, which is what the refused rows expect.
        if (!open) return {};
        EXPECT_EQ(open->frame->x, 450);
        EXPECT_EQ(open->frame->y, 200);
        Texts out;
        for (int32_t i = 0; i < open->choices->count; i++)
            out.push_back(open->choices->entries[i].text);
        UI_popupclose(open);
        return out;
    }
    static Texts entries(std::initializer_list<const char*> labels) { return Texts(labels.begin(), labels.end()); }
    static Texts notes()
    {
        Texts out = PENDING_taken();
        PENDING_record();
        return out;
    }

    GameState savedstate;
    PlayState savedplay;
};

TEST_F(FieldPopup, EachSideGetsItsListOfWhatItMayDoNow)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        int32_t slot;
        Texts shown;
    };
    // Each row changes one condition from reset(). Losing the pending play removes both the
    // receivers view and the original play but keeps the audibles, while losing the original play
    // removes just its own entry. A controller must be listed and also have a side: 5 lacks the
    // side, 3 is not listed, and neither gets a popup.
    const Case cases[] = {
        {"offence", [] {}, 1,
         entries({"PAUSE GAME", "VIEW RECEIVERS", "AUDIBLE 0", "AUDIBLE 1", "AUDIBLE 2", "ORIGINAL PLAY", "TIMEOUT"})},
        {"defence", [] {}, 2,
         entries({"PAUSE GAME", "BUMP COVERAGE", "D-LINE SHIFT", "AUDIBLE 0", "AUDIBLE 1", "AUDIBLE 2", "ORIGINAL PLAY",
                  "TIMEOUT"})},
        {"practice, offence", [] { GAME_state.kind = GAMEKIND_PRACTICE; }, 1,
         entries({"PAUSE GAME", "VIEW RECEIVERS"})},
        {"practice, defence", [] { GAME_state.kind = GAMEKIND_PRACTICE; }, 2, entries({"PAUSE GAME"})},
        {"after the snap", [] { GAME_play.flags = PLAY_BALLLIVE; }, 1, entries({"PAUSE GAME"})},
        {"the computer has not chosen", [] { GAME_play.choicestate[1] = 2; }, 2, entries({"PAUSE GAME", "TIMEOUT"})},
        {"no play pending", [] { GAME_pendingplays[0] = -1; }, 1,
         entries({"PAUSE GAME", "AUDIBLE 0", "AUDIBLE 1", "AUDIBLE 2", "TIMEOUT"})},
        {"no original play", [] { GAME_originalplays[0] = -1; }, 1,
         entries({"PAUSE GAME", "VIEW RECEIVERS", "AUDIBLE 0", "AUDIBLE 1", "AUDIBLE 2", "TIMEOUT"})},
        {"no timeout allowed", [] { GAME_teams[1].timeouts = 0; }, 2,
         entries(
             {"PAUSE GAME", "BUMP COVERAGE", "D-LINE SHIFT", "AUDIBLE 0", "AUDIBLE 1", "AUDIBLE 2", "ORIGINAL PLAY"})},
        {"a listed controller of neither side", [] {}, 5, {}},
        {"a side's controller that is not listed", [] {}, 3, {}},
        {"no controller", [] {}, -1, {}},
        {"popups shut", [] { GAME_state.flags = FE_NOFIELDPOPUPS; }, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.change();
        EXPECT_EQ(popup(c.slot), c.shown);
    }
}

TEST_F(FieldPopup, TheCommandsDoWhatTheTableSays)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        int32_t entry, side;
        Texts noted;
        // The default matches the three timeouts reset() gives, so only rows that spend or remove
        // timeouts need to state it.
        int16_t timeoutsleft = 3;  // the side's, after the command
        bool windowclosed = false; // the side's audible window (team 1 defends: play-calling side 0)
    };
    const Case cases[] = {
        {"pause", [] {}, FE_CMDPAUSE, 0, {}},
        {"audible 0 while no play is current", [] {}, FE_CMDAUDIBLE0, 1, {}, 3, true},
        {"audible 2 while no play is current", [] {}, FE_CMDAUDIBLE0 + 2, 0, {}, 3, true},
        {"audible 1 with a current play", [] { GAME_currentplay = 17; }, FE_CMDAUDIBLE0 + 1, 0, {}, 3, true},
        {"original play", [] {}, FE_CMDORIGINAL, 1, {}, 3, true},
        {"timeout", [] {}, FE_CMDTIMEOUT, 0, {}, 2},
        {"timeout refused", [] { GAME_teams[1].timeouts = 0; }, FE_CMDTIMEOUT, 1, {}, 0},
        {"timeout in the no-timeout state", [] { GAME_notimeout = 1; }, FE_CMDTIMEOUT, 0, {}, 3},
        {"entry 0", [] {}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.change();
        FE_commandrun(c.entry, c.side, 1);
        EXPECT_EQ(notes(), c.noted);
        EXPECT_EQ(GAME_teams[c.side].timeouts, c.timeoutsleft);
        // Side 0 has the offence, so its command closes window 1, and side 1 closes window 0. The
        // other window must stay open.
        const int32_t playside = c.side == GAME_play.offence ? 1 : 0;
        EXPECT_EQ(GAME_sequence.pendingaudible[playside] == 0, c.windowclosed);
        EXPECT_EQ(GAME_sequence.pendingaudible[1 - playside], 1);
    }
    // The loop's columns don't cover what a pause leaves behind, so it is run once more for
    // controller 1 and its slot and the pause record are checked.
    FE_commandrun(FE_CMDPAUSE, 0, 1);
    EXPECT_EQ(CTRL_slots[1].state, CTRL_PAUSE);
    EXPECT_EQ(PAUSE_state.controller, 1);
}

// The mouse's controller picks the third entry of the offence's popup.
TEST_F(FieldPopup, ChoosingAnEntryRunsItsCommandForTheMousesSide)
{
    MOUSE_setcontrollerslot(1);
    FE_controllerpopup(1);
    ASSERT_NE(UI_popup(), nullptr);
    // Drops anything noted while the popup opened, so the later check covers only the choice.
    notes();
    // The step reads the slot's state and returns the mask it handled. Two moves down from the
    // first entry pass VIEW RECEIVERS and land on AUDIBLE 0.
    for (ControllerButtons mask : {CTRL_DOWN, CTRL_DOWN}) {
        CTRL_slots[1].state = mask;
        EXPECT_EQ(UI_popupstep(), static_cast<int32_t>(mask));
    }
    CTRL_slots[1].state = CTRL_BUTTON2;
    // Choosing returns 28 instead of the mask, and the popup has closed itself by then.
    EXPECT_EQ(UI_popupstep(), 28);
    EXPECT_EQ(UI_popup(), nullptr);
    EXPECT_EQ(notes(), Texts{});
    EXPECT_EQ(GAME_sequence.pendingaudible[1], 0); // the offence's window is closed
    EXPECT_EQ(GAME_sequence.pendingaudible[0], 1);
}

TEST_F(FieldPopup, BumpCoverageTogglesTheDefencesAlignment)
{
    const uint8_t play[8] = {0, 0, 0x10, 0, 0, 0, 0, 0}; // a play with an alternative alignment
    GAME_teams[1].currentplay = {play, sizeof play};
    // The command is run directly for side 1 and controller 2. The alignment goes from 0 to 1, and
    // the same command again brings it back to 0.
    FE_commandrun(FE_CMDBUMP, 1, 2);
    EXPECT_EQ(ASGN_alignment, 1);
    FE_commandrun(FE_CMDBUMP, 1, 2);
    EXPECT_EQ(ASGN_alignment, 0);
}

} // namespace
