// The audible set-up's walk through the play-calling tree, its assignment of
// plays to the audible buttons (flipped or not), what it offers, its
// legends, and the books read again when it is left.
#include "frontend/controls.h"
#include "frontend/frontend.h"
#include "frontend/screen.h"
#include "game/state.h"
#include "game/team.h"
#include "host/log.h"
#include "input/keymap.h"
#include "platform/mode.h"
#include "plays/audibles.h"
#include "plays/playbook.h"
#include "support/books.h"
#include "support/data_drive.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr uint8_t FLAGGED = 0x40; // a formation that may not be flipped

// Offence: root families PRO (two sets), SHOT, I, and the last family
// (never offered); PRO's first set holds seven plays.  Defence: root
// families 4-3 (four plays) and NICKEL, and the last.
support::PlaybookDesc offencebook(bool custom, uint8_t firstkind)
{
    support::PlaybookDesc b;
    const char* names[5][2] = {{"PRO", "SET"}, {"SHOT", "GUN"}, {"I", "FORM"}, {"GOAL", "LINE"}, {"USER", "CUSTOM"}};
    for (auto& n : names) {
        support::BookFormation f;
        f.prefix = n[0];
        f.label = n[1];
        b.formations.push_back(f);
    }
    // Only formation 0 takes the kind byte, and it is the formation a freshly opened screen points
    // at. TheFlipToggle passes FLAGGED here to make that one formation refuse the flip.
    b.formations[0].layout.kind = firstkind;
    for (int32_t i = 0; i < 10; i++) {
        support::BookPlay p;
        p.name = "P" + std::to_string(i);
        // Odd plays get 0x2000 and even plays 0x4000. This is the play's own script word and has
        // nothing to do with the 0x2000 that a flipped audible carries in its stored play number.
        p.script.word = static_cast<uint16_t>(i % 2 ? 0x2000 : 0x4000);
        b.plays.push_back(p);
    }
    std::vector<support::BookGroupItem> root = {{0, 3}, {1, 4}, {2, 5}, {3, 3}};
    // A fifth entry for formation 4, so that WhatIsOffered can see the count stay at 3: five
    // entries less CUSTOM and the last family.
    if (custom) root.push_back({4, 3});
    // Items chain by group index until a list of plays is reached. PRO leads to group 3, whose
    // sets {0, 6} and {1, 7} lead to groups 6 and 7; there the second number is a play. Set 0 thus
    // holds plays 0 to 6 and set 1 plays 7 and 8. Inserting a group anywhere but at the end shifts
    // these links and the walks expected below.
    b.groups = {{{0, 3}},
                root,
                {{0, 3}},
                {{0, 6}, {1, 7}},
                {{1, 7}},
                {{2, 8}},
                {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}},
                {{1, 7}, {1, 8}},
                {{2, 9}}};
    return b;
}

// Defence has no level of sets: a root item leads straight to its plays, 43 to group 3 with plays
// 0 to 3 and NICKEL to group 4 with play 4. That is why ENTER on a defence formation is expected
// to go to focus 2, not 1.
support::PlaybookDesc defencebook()
{
    support::PlaybookDesc b;
    for (const char* n : {"43", "NICKEL", "LAST"}) {
        support::BookFormation f;
        f.prefix = n;
        b.formations.push_back(f);
    }
    for (int32_t i = 0; i < 5; i++) {
        support::BookPlay p;
        p.name = "D" + std::to_string(i);
        p.script.word = 0;
        b.plays.push_back(p);
    }
    b.groups = {{{0, 3}}, {{0, 3}, {1, 4}, {2, 3}}, {{0, 3}}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}, {{1, 4}}};
    return b;
}

// Each test runs on freshly installed books and cleared screen, team and game state. The tests
// drive the screen through AUD_event or by setting AUD_state directly, then read AUD_state,
// GAME_teams and the captured log.
class Audibles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The heap comes first and is stopped last in TearDown, with the data drive and the books
        // living inside that span. Keep the two orders mirrored.
        support::heap_start(16 << 20, 4096);
        drive = std::make_unique<support::DataDrive>();
        GAME_state = {};
        GAME_teams[0] = {};
        GAME_teams[1] = {};
        GAME_play.offence = 0;
        GAME_play.defence = 1;
        HOST_logcapture(true);
        install(false, 0);
    }
    void TearDown() override
    {
        HOST_logcapture(false);
        AUD_state = {};
        // Some tests point the mode at FE_mode, which changes what is offered, so it is put back
        // for the next test.
        GAME_moderecord.mode = nullptr;
        support::books_release();
        drive.reset();
        support::heap_stop(true);
    }
    void install(bool custom, uint8_t firstkind)
    {
        // Tests call install again halfway through, so the books already loaded are freed first.
        // Both book slots are then waited for, because the tests read the books straight away.
        PLAY_freebooks();
        support::install_books(offencebook(custom, firstkind), defencebook());
        PLAY_waitbook(0);
        PLAY_waitbook(1);
    }
    // The screen as its launcher leaves it, entered at focus 0.
    static void open(int32_t side)
    {
        AUD_state = {};
        // The focus depends on the style, so a test for ARCADE must set GAME_state.style to 1
        // before it calls this; the screen then starts at the plays.
        AUD_state.side = side;
        AUD_state.focus = GAME_state.style == 1 ? AUD_FOCUSPLAYS : AUD_FOCUSFORMATIONS;
    }
    static void events(std::initializer_list<int32_t> codes)
    {
        for (int32_t code : codes)
            AUD_event(code);
    }
    // Takes the captured log and keeps the lines that begin with the given text. Taking also
    // empties the log, so a test drains it just before the event it wants to observe.
    static std::vector<std::string> reported(const char* start)
    {
        std::vector<std::string> out;
        for (const std::string& line : HOST_logtaken())
            if (line.rfind(start, 0) == 0) out.push_back(line);
        return out;
    }
    std::unique_ptr<support::DataDrive> drive;
};

TEST_F(Audibles, TheCursorsWalkTheTreeAndWrap)
{
    constexpr int32_t U = UI_UP, D = UI_DOWN, L = UI_LEFT, R = UI_RIGHT, E = UI_SELECT, X = UI_ESC;
    struct Case {
        const char* what;
        int32_t side;
        std::initializer_list<int32_t> codes;
        int32_t focus, formation, set, page, column, button;
    };
    // The numbers are focus (0 formations, 1 sets, 2 plays, 3 buttons), formation, set, page,
    // column and button. The page is the index of its first play, not a page number: seven plays
    // give pages 0, 3 and 6, so three steps down go 3, 6, 0 and one step up from 0 gives 6.
    const Case cases[] = {
        {"three formations offered, down wraps", 1, {D, D, D}, 0, 0, 0, 0, 0, 0},
        {"up from the first goes to the last offered", 1, {U}, 0, 2, 0, 0, 0, 0},
        {"offence: ENTER goes to the sets", 1, {E}, 1, 0, 0, 0, 0, 0},
        {"sets wrap both ways", 1, {E, U}, 1, 0, 1, 0, 0, 0},
        {"pages of three, past the last back to 0", 1, {E, E, D, D, D}, 2, 0, 0, 0, 0, 0},
        {"up from page 0 to the last page", 1, {E, E, U}, 2, 0, 0, 6, 0, 0},
        {"a second set of two plays: one page", 1, {E, D, E, D}, 2, 0, 1, 0, 0, 0},
        {"columns wrap", 1, {E, E, L}, 2, 0, 0, 0, 2, 0},
        {"ENTER on a play: the buttons from the middle", 1, {E, E, R, E}, 3, 0, 0, 0, 1, 1},
        {"buttons wrap", 1, {E, E, E, R, R}, 3, 0, 0, 0, 0, 0},
        {"ESC from the buttons back to the plays", 1, {E, E, E, X}, 2, 0, 0, 0, 0, 1},
        {"offence: ESC from the plays to the sets", 1, {E, E, X}, 1, 0, 0, 0, 0, 0},
        {"ESC from the sets to the formations", 1, {E, X}, 0, 0, 0, 0, 0, 0},
        {"defence: ENTER on a formation goes to its plays", 0, {D, E}, 2, 1, 0, 0, 0, 0},
        {"defence: ESC from the plays to the formations", 0, {E, X}, 0, 0, 0, 0, 0, 0},
        {"defence: two formations offered", 0, {D, D}, 0, 0, 0, 0, 0, 0},
        {"defence: four plays, up wraps to page 3", 0, {E, U}, 2, 0, 0, 3, 0, 0},
    };
    for (const Case& c : cases) {
        open(c.side);
        events(c.codes);
        EXPECT_EQ(AUD_state.focus, c.focus) << c.what;
        EXPECT_EQ(AUD_state.formation, c.formation) << c.what;
        EXPECT_EQ(AUD_state.set, c.set) << c.what;
        EXPECT_EQ(AUD_state.page, c.page) << c.what;
        EXPECT_EQ(AUD_state.column, c.column) << c.what;
        EXPECT_EQ(AUD_state.button, c.button) << c.what;
        // No walk presses ESC at its first level, so none may ask to leave.
        EXPECT_FALSE(AUD_state.leaving) << c.what;
    }
}

// Page plus column picks the play and 3 plus button picks the slot. The second case has page 3,
// column 1 and button 1: play 4 goes into slot 4, and the flip makes the stored value 0x2000 | 4 =
// 8196, logged as "AUDIBLE 1 4 8196 0".
TEST_F(Audibles, EnterOnTheButtonsWritesTheSlotOfTheSideOfBall)
{
    struct Case {
        int32_t side, flip, page, column, button;
        int16_t play, formation;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 0, 0, 0},
        {1, 1, 3, 1, 1, 0x2000 | 4, 0}, // flipped: bit 13
        {1, 0, 6, 0, 2, 6, 0},
        {0, 0, 3, 0, 2, 3, 0},
    };
    for (const Case& c : cases) {
        GAME_teams[0] = {};
        // No case stores -7, so any slot that still holds it was left alone. Only the tested side
        // of the ball is filled; the other stays at 0, which the check below relies on.
        for (int32_t slot = 0; slot < 10; slot++)
            GAME_teams[0].audibleplays[slot][c.side] = -7;
        open(c.side);
        AUD_state.focus = AUD_FOCUSBUTTONS;
        AUD_state.flip = c.flip;
        AUD_state.page = c.page;
        AUD_state.column = c.column;
        AUD_state.button = c.button;
        // Drops what was logged before the event, so that exactly one AUDIBLE line can be demanded
        // afterwards.
        HOST_logtaken();
        AUD_event(UI_SELECT);
        const int32_t slot = 3 + c.button;
        EXPECT_EQ(GAME_teams[0].audibleplays[slot][c.side], c.play) << slot;
        EXPECT_EQ(GAME_teams[0].audibleformations[slot][c.side], c.formation) << slot;
        EXPECT_EQ(AUD_state.focus, AUD_FOCUSPLAYS);
        for (int32_t other = 0; other < 10; other++) {
            if (other == slot) continue;
            EXPECT_EQ(GAME_teams[0].audibleplays[other][c.side], -7) << other;
        }
        EXPECT_EQ(GAME_teams[0].audibleplays[slot][1 - c.side], 0) << "the other side of ball";
        const std::string line = "AUDIBLE " + std::to_string(c.side) + " " + std::to_string(slot) + " " +
                                 std::to_string(c.play) + " " + std::to_string(c.formation) + "\n";
        EXPECT_EQ(reported("AUDIBLE"), std::vector<std::string>{line});
    }
}

// Page 6 and column 1 ask for index 7, while the list ends at index 6. The event must then leave
// no AUDIBLE line in the log.
TEST_F(Audibles, AnEmptyPlaceAssignsNothing)
{
    open(1);
    AUD_state.focus = AUD_FOCUSBUTTONS;
    AUD_state.page = 6;
    AUD_state.column = 1; // the seventh play is the page's only one
    HOST_logtaken();
    AUD_event(UI_SELECT);
    EXPECT_EQ(GAME_teams[0].audibleplays[4][1], 0);
    EXPECT_TRUE(reported("AUDIBLE").empty());
}

TEST_F(Audibles, WhatIsOffered)
{
    // With the user's CUSTOM family last, one entry fewer is offered.
    open(1);
    EXPECT_EQ(AUD_formationcount(), 3);
    install(true, 0);
    EXPECT_EQ(AUD_formationcount(), 3) << "the last family and CUSTOM";
    install(false, 0);

    // ARCADE keeps the last six plays of a list for the computer, in a game;
    // the front end offers them all.
    GAME_state.style = 1;
    open(1);
    EXPECT_EQ(AUD_state.focus, AUD_FOCUSPLAYS);
    // In a game the set's seven plays less the six kept back leave one. Place 0 is therefore the
    // only one filled, and asking for place 1 must fail.
    EXPECT_EQ(AUD_playcount(), 1);
    int16_t play = 0, formation = 0;
    EXPECT_FALSE(AUD_availableplay(1, &play, &formation));
    GAME_moderecord.mode = FE_mode;
    EXPECT_EQ(AUD_playcount(), 7);
    // The change from 1 to 7 came from the mode alone; clearing it puts the screen back in a game
    // before ESC is tried.
    GAME_moderecord.mode = nullptr;
    // ARCADE: ESC from the plays leaves.
    AUD_event(UI_ESC);
    EXPECT_TRUE(AUD_state.leaving);
}

// Formation 0 is selected in every case, since open leaves the cursor there, so firstkind decides
// whether the flip is permitted. The test flag says whether that permission is looked at: FLAGGED
// gives 0 with it and 1 without.
TEST_F(Audibles, TheFlipToggle)
{
    struct Case {
        const char* what;
        int32_t side, focus;
        uint8_t firstkind;
        bool test;
        int32_t flip;
    };
    const Case cases[] = {
        {"offence, plays", 1, AUD_FOCUSPLAYS, 0, true, 1},
        {"offence, buttons", 1, AUD_FOCUSBUTTONS, 0, true, 1},
        {"not in the formations", 1, AUD_FOCUSFORMATIONS, 0, true, 0},
        {"never on defence", 0, AUD_FOCUSPLAYS, 0, true, 0},
        {"the first formation may not be flipped", 1, AUD_FOCUSPLAYS, FLAGGED, true, 0},
        {"the mouse's area skips that test", 1, AUD_FOCUSPLAYS, FLAGGED, false, 1},
    };
    for (const Case& c : cases) {
        install(false, c.firstkind);
        open(c.side);
        // Set after open, which would otherwise put the focus on the formations.
        AUD_state.focus = c.focus;
        AUD_toggleflip(c.test);
        EXPECT_EQ(AUD_state.flip, c.flip) << c.what;
    }
    // Button 6 (the flip bit 0x8000000) in the front end toggles it, and
    // again back; button 5 (0x4000000) leaves it.
    install(false, 0);
    GAME_moderecord.mode = FE_mode;
    open(1);
    AUD_state.focus = AUD_FOCUSPLAYS;
    AUD_event(UI_BUTTON6);
    EXPECT_EQ(AUD_state.flip, 1);
    AUD_event(UI_BUTTON5);
    EXPECT_EQ(AUD_state.flip, 1);
    AUD_event(UI_BUTTON6);
    EXPECT_EQ(AUD_state.flip, 0);
}

TEST_F(Audibles, LegendsNameTheKeysOfAKeyboard)
{
    constexpr uint32_t SLOT = 3;
    // The controller slots are global and TearDown does not restore them, so the test keeps a copy
    // and puts it back at the end.
    const ControllerSlot kept = CTRL_slots[SLOT];
    CTRL_slots[SLOT].kind = CTRL_KINDKEYBOARD;
    KeyMap& map = CTRL_slots[SLOT].keymaps[CTRL_MODEFIELD];
    map = {};
    // Takes every entry out of use first, leaving just the three filled below to supply a key
    // name.
    for (KeyMapEntry& e : map.entries)
        e.section = -1;
    // The three bits run downwards from the top one, in the order of the legends: legend 0 finds
    // A, legend 1 S and legend 2 D. The positions 9 to 11 differ from the legend numbers, so a
    // lookup by position would fail.
    map.entries[9] = {0, CTRL_KEY_A, 0x80000000u};
    map.entries[10] = {0, CTRL_KEY_S, 0x40000000u};
    map.entries[11] = {0, CTRL_KEY_D, 0x20000000u};
    char want[CTRL_KEYNAMEBYTES], got[32];
    for (int32_t b = 0; b < 3; b++) {
        CTRL_keyname(b == 0 ? CTRL_KEY_A : b == 1 ? CTRL_KEY_S : CTRL_KEY_D, want);
        AUD_legend(SLOT, b, got, sizeof got);
        EXPECT_STREQ(got, want) << b;
        // Without this check, two empty names would count as a match.
        EXPECT_STRNE(got, "") << b;
    }
    // A gamepad is named by button number counted from 1, even though the key map still holds the
    // three keys.
    CTRL_slots[SLOT].kind = CTRL_KINDGAMEPAD;
    for (int32_t b = 0; b < 3; b++) {
        AUD_legend(SLOT, b, got, sizeof got);
        EXPECT_EQ(std::string(got), "BTN " + std::to_string(b + 1));
    }
    CTRL_slots[SLOT] = kept;
}

TEST_F(Audibles, LeavingReadsTheGameBooksAgain)
{
    // The user plays team 1: its defence book comes into slot 1 for the
    // screen; leaving brings the game's offence and defence back.
    GAME_moderecord.mode = nullptr;
    GAME_teams[0].offencebook = support::BOOKS_OFFENCEENTRY;
    GAME_teams[0].defencebook = support::BOOKS_DEFENCEENTRY;
    GAME_teams[1].offencebook = support::BOOKS_OFFENCEENTRY;
    // The other team's defence is given the offence entry, so slot 1 visibly changes: it holds
    // BOOKS_DEFENCEENTRY after the load for team 0 and must hold BOOKS_OFFENCEENTRY once the
    // screen has been left. With equal entries a missing reload would go unseen.
    GAME_teams[1].defencebook = support::BOOKS_OFFENCEENTRY;
    GAME_play.offence = 0;
    GAME_play.defence = 1;
    PLAY_loadteamdefense(0);
    PLAY_waitbook(1);
    EXPECT_EQ(AUD_setdefense(), 28);
    EXPECT_EQ(AUD_state.side, 0);
    AUD_screen.exit(nullptr);
    EXPECT_EQ(PLAY_bookentry(0), support::BOOKS_OFFENCEENTRY);
    EXPECT_EQ(PLAY_bookentry(1), support::BOOKS_OFFENCEENTRY) << "team 1's defence";
    EXPECT_EQ(PLAY_getbookid(1), 1);
}

} // namespace
