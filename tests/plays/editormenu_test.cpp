// The play-editor menu's keys: SPACEBAR's new play of each kind (after the
// unsaved-play warning, which CANCEL answers by staying), and ESC's way out;
// the items it offers.
#include "frontend/controls.h"
#include "frontend/records/screen.h"
#include "game/state.h"
#include "game/team.h"
#include "host/window.h"
#include "plays/editor.h"
#include "plays/practice.h"
#include "plays/profile.h"
#include "plays/slot.h"
#include "support/profiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Each test gets a zeroed game and a blank play in the fixture's own member, and answers the
// host's message boxes from a script instead of a person. Tests drive the menu by key through
// run() or by item number through EDIT_menuchoose(), then read the result from the play,
// GAME_state and GAME_play.
class EditorMenu : public ::testing::Test {
protected:
    // Offence is side 0 and defence side 1, which the formation and controller checks below rely
    // on. The menu reaches the play through EDIT_practicestate, so the pointer has to be set
    // before a test calls the editor.
    void SetUp() override
    {
        GAME_state = {};
        GAME_play = {};
        GAME_state.kind = GAMEKIND_PRACTICE;
        GAME_state.practiceeditor = 2;
        GAME_play.offence = 0;
        GAME_play.defence = 1;
        play = {};
        EDIT_practicestate = &play;
        HOST_msgboxscript({});
        // Taking the list discards boxes recorded earlier, so a test's count starts from nothing.
        HOST_msgboxtaken();
    }
    void TearDown() override
    {
        // The play is a member and dies with the fixture, so the global pointer must not outlive
        // it.
        EDIT_practicestate = nullptr;
        HOST_msgboxscript({});
    }
    // Reads up to the terminating zero. A zeroed slot therefore gives an empty name.
    std::string name() const { return reinterpret_cast<const char*>(play.slot + EDIT_NAMEAT); }
    EditedPlay play;
};

TEST_F(EditorMenu, SpacebarStartsANewPlayOfTheChosenKind)
{
    // One row for each button of the kind box. The carrier is signed because -1 stands in the slot
    // as the byte 0xFF, hence the cast where slot[3] is read back.
    struct Case {
        int answer; // the host box's button for OFFENSE RUN, OFFENSE PASS, DEFENSE
        uint8_t type, offensive, kind, defenceoff;
        int8_t carrier;
        uint8_t variants;
        const char* name;
    } cases[] = {{HOST_IDYES, EDIT_TYPERUN, 1, 1, 1, 0, 1, "RUN"},
                 {HOST_IDNO, EDIT_TYPEPASS, 1, 1, 1, -1, 0, "PASS"},
                 {HOST_IDCANCEL, EDIT_TYPEDEFENCE, 0, 0, 0, -1, 0, "DEFENSE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play = {};
        // The saved mark and the block of fives are leftovers that a new play has to clear;
        // without them the zero checks below would pass on an untouched play.
        play.saved = 1;
        std::memset(play.slot + EDIT_CHOICESAT, 5, 22);
        GAME_state.practiceflag = 0x01;
        // One answer is enough: the play is not marked changed, so the unsaved-play warning stays
        // away and the answer goes to the kind box.
        HOST_msgboxscript({c.answer});
        EDIT_menuscreen()->run(nullptr, nullptr, UI_BUTTON8);
        EXPECT_EQ(play.playtype, c.type);
        EXPECT_EQ(play.offensive, c.offensive);
        EXPECT_EQ(static_cast<int8_t>(play.slot[3]), c.carrier);
        EXPECT_EQ(name(), c.name);
        EXPECT_EQ(play.slot[EDIT_CHOICESAT + 4], 0);
        EXPECT_EQ(play.slot[EDIT_VARIANTSAT + 10], c.variants);
        // The three marks are unsigned, so the sum is 0 only if each of them is 0.
        EXPECT_EQ(play.edited + play.changed + play.saved, 0);
        EXPECT_EQ(GAME_state.practicekind, c.kind);
        EXPECT_EQ(GAME_state.practicedefenceoff, c.defenceoff);
        EXPECT_TRUE(PRACTICE_unchanged()) << "the pending values follow";
        EXPECT_EQ(GAME_state.practiceeditor, 1);
        EXPECT_EQ(GAME_state.practiceflag, 0x40) << "a new play, the picks no longer in force";
    }
}

TEST_F(EditorMenu, AnUnsavedChangedPlayIsKeptWhenTheWarningIsCancelled)
{
    // The changed mark alone brings up the warning here, as edited is still 0 from the fixture.
    play.changed = 1;
    play.playtype = EDIT_TYPEPASS;
    std::strcpy(reinterpret_cast<char*>(play.slot + EDIT_NAMEAT), "SLANT");
    HOST_msgboxscript({HOST_IDCANCEL});
    EDIT_menuscreen()->run(nullptr, nullptr, UI_BUTTON8);
    EXPECT_EQ(name(), "SLANT");
    EXPECT_EQ(HOST_msgboxtaken().size(), 1u) << "the warning alone";
    // The answers are used in order. CANCEL means staying when it answers the warning, but DEFENSE
    // when it answers the kind box that follows.
    HOST_msgboxscript({HOST_IDOK, HOST_IDCANCEL});
    EDIT_menuscreen()->run(nullptr, nullptr, UI_BUTTON8);
    EXPECT_EQ(name(), "DEFENSE") << "CONTINUE, then DEFENSE";
}

TEST_F(EditorMenu, EscapeEndsThePracticeGameOnlyWhenConfirmed)
{
    // An unchanged play is asked about with YES and NO, a changed one with OK and CANCEL. Period 7
    // is the mark of an ended practice game, and 0 means that the game goes on.
    struct Case {
        uint8_t changed;
        int answer;
        int16_t period;
    } cases[] = {{0, HOST_IDNO, 0}, {0, HOST_IDYES, 7}, {1, HOST_IDCANCEL, 0}, {1, HOST_IDOK, 7}};
    for (const Case& c : cases) {
        // An accepted exit alters both values, so they are put back before the next case.
        GAME_state.period = 0;
        GAME_state.practiceeditor = 2;
        play.changed = c.changed;
        HOST_msgboxscript({c.answer});
        EDIT_menuscreen()->run(nullptr, nullptr, UI_ESC);
        EXPECT_EQ(GAME_state.period, c.period) << int(c.changed) << " " << c.answer;
        EXPECT_EQ(GAME_state.practiceeditor, c.period == 7 ? 1 : 2);
    }
}

TEST_F(EditorMenu, TheItemsOfferedFollowThePlayAndTheSavedPlays)
{
    support::make_profiles({"ALICE"});
    PROF_select(0);
    // The order gives the item numbers. Other tests here pass the same numbers to
    // EDIT_menuchoose(): 1 resumes, 2 edits an old play, 4 practises.
    enum { CREATE, RESUME, EDITOLD, SAVE, PRACTISE, RESPOT, CAMERA, EXIT };
    // In these rows EDITOLD follows a saved play of either side, while RESUME, SAVE and PRACTISE
    // follow the edited and changed marks. RESPOT also needs session 2 and no call screen, so the
    // last three rows differ in that column alone.
    struct Case {
        const char* what;
        uint8_t edited, changed;
        int32_t savedside; // -1 none
        int16_t callstate;
        uint8_t session;
        bool offered[8];
    } cases[] = {
        {"a fresh play, no saved plays", 0, 0, -1, 0, 1, {1, 0, 0, 0, 0, 0, 1, 1}},
        {"an offensive play saved", 0, 0, 0, 0, 1, {1, 0, 1, 0, 0, 0, 1, 1}},
        {"a defensive play saved", 0, 0, 1, 0, 1, {1, 0, 1, 0, 0, 0, 1, 1}},
        {"edited and changed, practised", 1, 1, -1, 0, 2, {1, 1, 0, 1, 1, 1, 1, 1}},
        {"changed, the call screen up", 1, 1, -1, 4, 2, {1, 1, 0, 1, 1, 0, 1, 1}},
        {"changed, being edited", 1, 1, -1, 0, 1, {1, 1, 0, 1, 1, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        PROF_resetplays();
        // Side 0 holds offensive plays and side 1 defensive ones; -1 leaves the store empty after
        // the reset.
        if (c.savedside >= 0) {
            uint8_t bytes[EDIT_SLOTBYTES] = {};
            std::strcpy(reinterpret_cast<char*>(bytes + EDIT_NAMEAT), "SLANT");
            PROF_storeplay(c.savedside, 5, bytes);
        }
        play.edited = c.edited;
        play.changed = c.changed;
        GAME_play.playcallstate = c.callstate;
        GAME_state.practiceeditor = c.session;
        for (int32_t item = CREATE; item <= EXIT; ++item)
            EXPECT_EQ(EDIT_menuitemenabled(item), c.offered[item] ? 1 : 0) << c.what << ", item " << item;
    }
    // The profile store is global, so it is emptied here for the tests that follow.
    PROF_resetstore();
}

// RESUME EDITING calls the edited play's formation for its side, whatever
// the practised play left called, so that the editor goes on with it.
TEST_F(EditorMenu, ResumeEditingCallsTheEditedPlaysFormation)
{
    // The low 13 bits of the word are the formation: 0xA003 & 0x1FFF is 3 and 0x8005 & 0x1FFF is
    // 5. The first row changes offence from 7 to 3 and leaves defence at 9; the second leaves
    // offence at 7 and changes defence from 9 to 5.
    struct Case {
        uint8_t offensive;
        uint16_t word;
        int16_t offenceformation, defenceformation;
    } cases[] = {{1, 0xA003, 3, 9}, {0, 0x8005, 7, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offensive);
        GAME_play.offenceformation = 7;
        GAME_play.defenceformation = 9;
        GAME_teams[0].currentformation = 7;
        GAME_teams[1].currentformation = 9;
        GAME_state.practiceeditor = 2;
        GAME_state.practiceflag = 0;
        play.offensive = c.offensive;
        play.changed = 1;
        // The slot keeps the word low byte first, so 0xA003 is stored as 0x03, 0xA0.
        play.slot[0] = static_cast<uint8_t>(c.word);
        play.slot[1] = static_cast<uint8_t>(c.word >> 8);
        EDIT_menuchoose(1);
        EXPECT_EQ(GAME_play.offenceformation, c.offenceformation);
        EXPECT_EQ(GAME_play.defenceformation, c.defenceformation);
        EXPECT_EQ(GAME_teams[c.offensive != 0 ? 0 : 1].currentformation, c.word & 0x1FFF);
        EXPECT_EQ(GAME_state.practiceeditor, 1);
        // Resuming leaves 0x80 in the flag, where a new play leaves 0x40.
        EXPECT_EQ(GAME_state.practiceflag, 0x80);
    }
}

// PRACTICE CURRENT PLAY lines both sides up (the defence off or the offence
// off only while the play was being made) and gives the practice
// controller the edited side; the other side's play is called against it.
TEST_F(EditorMenu, PractiseCurrentPlayLinesUpBothSidesForTheEditedSide)
{
    struct Case {
        uint8_t offensive, offenceoff, defenceoff; // as CREATE NEW PLAY left them
        uint8_t side;
    } cases[] = {{1, 0, 1, 0}, {0, 1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offensive);
        GAME_state.practiceeditor = 1;
        GAME_state.practiceflag = 0x01;
        // The live and pending values start out equal, as CREATE NEW PLAY leaves them. The pending
        // copy of the defence switch has to be cleared together with the live one.
        GAME_state.practicekind = PRACTICE_values.pendingkind = c.offensive;
        GAME_state.practiceoffenceoff = c.offenceoff;
        GAME_state.practicedefenceoff = PRACTICE_values.pendingdefenceoff = c.defenceoff;
        GAME_state.activecontrollers[0] = 3;
        // Controller 3 starts on the opposite side, so the check below passes only if the menu
        // moves it.
        GAME_state.controllerside[3] = static_cast<uint8_t>(1 - c.side);
        play.offensive = c.offensive;
        play.edited = 1;
        EDIT_menuchoose(4);
        EXPECT_EQ(GAME_state.practiceeditor, 2);
        EXPECT_EQ(GAME_state.practiceoffenceoff, 0);
        EXPECT_EQ(GAME_state.practicedefenceoff, 0);
        EXPECT_EQ(PRACTICE_values.pendingdefenceoff, 0);
        EXPECT_EQ(GAME_state.controllerside[3], c.side);
        EXPECT_EQ(GAME_state.practiceflag, 0x40) << "a new play, the picks no longer in force";
    }
}

// EDIT OLD PLAY asks "EDIT:" only when both sides have saved plays; with
// one side's plays it opens that side's slot screen at once.
TEST_F(EditorMenu, EditOldPlayAsksForTheSideOnlyWhenBothSidesHavePlays)
{
    support::make_profiles({"ALICE"});
    PROF_select(0);
    // The pointer is kept because later calls retitle the same descriptor, and the title then
    // tells which slot screen was opened last.
    ScreenDescriptor* slots = SLOT_screen(SLOT_SAVE, 1);
    struct Case {
        const char* what;
        bool offence, defence;
        // OK and CANCEL both pick a side here; only closing the box, scripted as HOST_IDABORT,
        // opens nothing.
        int answer; // the host box's button (OK OFFENSE, CANCEL DEFENSE), 0 none
        size_t boxes;
        const char* title; // null: no slot screen
    } cases[] = {
        {"offence only", true, false, 0, 0, "EDIToffense play"},
        {"defence only", false, true, 0, 0, "EDITdefense play"},
        {"both, OFFENSE", true, true, HOST_IDOK, 1, "EDIToffense play"},
        {"both, DEFENSE", true, true, HOST_IDCANCEL, 1, "EDITdefense play"},
        {"both, closed", true, true, HOST_IDABORT, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PROF_resetplays();
        uint8_t bytes[EDIT_SLOTBYTES] = {};
        std::strcpy(reinterpret_cast<char*>(bytes + EDIT_NAMEAT), "SLANT");
        if (c.offence) PROF_storeplay(0, 3, bytes);
        if (c.defence) PROF_storeplay(1, 7, bytes);
        // Puts the title back to "SAVEplay", so a case that opens no slot screen can be told from
        // one that does.
        SLOT_screen(SLOT_SAVE, 1);
        play.saved = 1;
        GAME_state.practiceeditor = 2;
        if (c.answer != 0)
            HOST_msgboxscript({c.answer});
        else
            HOST_msgboxscript({});
        // Drops boxes left from the previous case, so the count below covers this choice alone.
        HOST_msgboxtaken();
        EDIT_menuchoose(2);
        EXPECT_EQ(HOST_msgboxtaken().size(), c.boxes);
        EXPECT_STREQ(slots->title, c.title != nullptr ? c.title : "SAVEplay");
        // Opening the slot screen clears the saved mark and sets the session to 1; closing the box
        // leaves both as they were.
        EXPECT_EQ(play.saved, c.title != nullptr ? 0 : 1);
        EXPECT_EQ(GAME_state.practiceeditor, c.title != nullptr ? 1 : 2);
    }
    PROF_resetstore();
}

} // namespace
