// The audible set-up and the custom playbook editor run as screens over a
// screen of nothing, with the keyboard: a flipped play assigned to the
// middle button and shown mirrored, the legends, the books read again on
// leaving; and a custom set built, stored through the exit prompt's UPDATE.
#include "frontscreens.h"
#include "game/state.h"
#include "game/team.h"
#include "input/keymap.h"
#include "plays/audibles.h"
#include "plays/editor.h"
#include "plays/pbeditor.h"
#include "plays/playbook.h"
#include "plays/profile.h"
#include "support/books.h"
#include "support/profiles.h"

#include <string>

namespace {

using frontscreens::BASE;
using frontscreens::FrontScreens;
using screentest::script;

// Two families (PRO with sets SET and WING, SHOT with GUN) and the last; a
// set's plays are P0-P4.
support::PlaybookDesc book()
{
    support::PlaybookDesc b;
    const char* names[4][2] = {{"PRO", "SET"}, {"PRO", "WING"}, {"SHOT", "GUN"}, {"LAST", "X"}};
    for (auto& n : names) {
        support::BookFormation f;
        f.prefix = n[0];
        f.label = n[1];
        b.formations.push_back(f);
    }
    for (int32_t i = 0; i < 5; i++) {
        support::BookPlay p;
        p.name = "P" + std::to_string(i);
        p.script.word = 0x2000;
        b.plays.push_back(p);
    }
    b.groups = {{{0, 3}},        {{0, 3}, {2, 4}, {3, 3}},
                {{0, 3}},        {{0, 5}, {1, 6}},
                {{2, 6}},        {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}},
                {{1, 2}, {1, 3}}};
    return b;
}

class PlayScreens : public FrontScreens {
protected:
    void SetUp() override
    {
        FrontScreens::SetUp();
        GAME_state = {};
        GAME_teams[0] = {};
        GAME_teams[1] = {};
        GAME_play.offence = 0;
        GAME_play.defence = 1;
        support::books_setfolder(dir);
        support::install_books(book(), book());
        GAME_teams[0].offencebook = GAME_teams[1].offencebook = support::BOOKS_OFFENCEENTRY;
        GAME_teams[0].defencebook = GAME_teams[1].defencebook = support::BOOKS_DEFENCEENTRY;
        EDIT_practicestate = nullptr;
        support::make_profiles({"ALICE"});
        PROF_select(0);
        SCREEN_create(screenview, screenview->layer, &BASE, 80, 2048, 20);
        running();
    }
    void TearDown() override
    {
        if (SCREEN_manager) SCREEN_destroy();
        PROF_resetstore();
        support::books_release();
        FrontScreens::TearDown();
    }
    static const char* title() { return SCREEN_current() ? SCREEN_current()->title : ""; }
};

TEST_F(PlayScreens, AFlippedPlayOnTheMiddleButton)
{
    AUD_setoffense();
    steps(4);
    running();
    ASSERT_STREQ(title(), "SETaudibles");
    EXPECT_STREQ(AUD_nametext(), "PRO");
    for (uint32_t k : {uint32_t(CTRL_KEY_DOWN), uint32_t(CTRL_KEY_UP), uint32_t(CTRL_KEY_RETURN)})
        key(k);
    EXPECT_EQ(AUD_state.focus, AUD_FOCUSSETS);
    key(CTRL_KEY_DOWN);
    EXPECT_STREQ(AUD_nametext(), "PRO - WING");
    key(CTRL_KEY_UP);
    key(CTRL_KEY_RETURN);
    key(CTRL_KEY_DOWN); // the second page: P3, P4
    key(CTRL_KEY_RIGHT);
    AUD_toggleflip(false); // the flip area
    EXPECT_EQ(AUD_state.flip, 1);
    key(CTRL_KEY_RETURN);
    ASSERT_EQ(AUD_state.focus, AUD_FOCUSBUTTONS);
    EXPECT_EQ(AUD_state.button, 1) << "the middle button first";
    key(CTRL_KEY_RETURN);
    EXPECT_EQ(GAME_teams[0].audibleplays[4][1], 0x2000 | 4);
    EXPECT_TRUE(AUD_buttonmirrored(1));
    EXPECT_FALSE(AUD_buttonmirrored(0));
    EXPECT_STREQ(AUD_buttontext(1), "P4");
    // The keyboard's legends are its keys' names.
    for (int32_t b = 0; b < 3; b++) {
        EXPECT_STRNE(AUD_legendtext(b), "") << b;
        EXPECT_NE(std::string(AUD_legendtext(b)), "BTN " + std::to_string(b + 1)) << b;
    }
    // Back out and leave: both books are read again.
    PLAY_loadbook(1, support::BOOKS_OFFENCEENTRY, 0, 0);
    for (int32_t i = 0; i < 3; i++)
        key(CTRL_KEY_ESCAPE);
    running();
    EXPECT_STREQ(title(), "BASEscreen");
    EXPECT_EQ(PLAY_bookentry(1), support::BOOKS_DEFENCEENTRY);
}

TEST_F(PlayScreens, ACustomSetStoredThroughUpdate)
{
    PBED_open();
    steps(4);
    running();
    ASSERT_STREQ(title(), "PLAYBOOKeditor");
    EXPECT_STREQ(PBED_paneltext(0, 3), "FORMATION NOT IN PLAYBOOK");
    // SHOT's set, its second play into the open place.
    for (uint32_t k :
         {CTRL_KEY_DOWN, CTRL_KEY_RETURN, CTRL_KEY_RETURN, CTRL_KEY_RIGHT, CTRL_KEY_RETURN, CTRL_KEY_RETURN})
        key(k);
    EXPECT_STREQ(PBED_caption(3), "P3");
    EXPECT_STREQ(PBED_caption(4), "-AVAILABLE-");
    EXPECT_STREQ(PBED_paneltext(2, 2), "1/12");
    key(CTRL_KEY_ESCAPE);
    key(CTRL_KEY_ESCAPE);
    EXPECT_STREQ(PBED_paneltext(0, 3), "FORMATION IN PLAYBOOK");
    // The prompt: UPDATE is two up from CANCEL.
    uint32_t at = script.frame + 8;
    for (uint32_t move : {CTRL_KEY_UP, CTRL_KEY_UP}) {
        press(move, at, at + 2);
        at += 6;
    }
    press(CTRL_KEY_RETURN, at, at + 2);
    key(CTRL_KEY_ESCAPE, 60);
    running();
    EXPECT_STREQ(title(), "BASEscreen");
    EXPECT_EQ(PROF_customcount(), 3) << "the formations, the sets, the plays";
    EXPECT_EQ(PROF_customflag(), 1);
    EXPECT_EQ(PROF_customentries()[0], 2) << "SHOT";
    EXPECT_EQ(PROF_customentries()[4], 1);
    EXPECT_EQ(PROF_customentries()[5], 3) << "P3";
    EXPECT_EQ(GAME_teams[0].profileflags & 1, 1) << "the next wait applies the profile";
}

} // namespace
