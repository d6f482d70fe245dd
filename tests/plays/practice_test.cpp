// Practice mode: the rating bars written back and the rating screen's
// selection, the re-spot offered only for an unchanged scrimmage drill, the
// practice pause resumed with and without a changed practice value, the
// drill rebuilt for a kick unit and with the defence benched, the players
// the play editor shows, and the playbook choice of both sides.
#include "frontend/controls.h"
#include "frontend/records/screen.h"
#include "game/pauseint.h"
#include "game/playstate.h"
#include "game/setup.h"
#include "game/state.h"
#include "game/team.h"
#include "host/window.h"
#include "league/roster.h"
#include "onfield/actor.h"
#include "onfield/records/figure.h"
#include "plays/editor.h"
#include "plays/practice.h"
#include "support/play_runner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A rating is a byte and a bar runs from 0 to 100, so many bytes share one bar. The round trip
// therefore starts from the bar: bar to byte and back must be exact, while byte to bar and back
// need not be.
TEST(Practice, ABarWrittenAsARatingReadsBackTheSame)
{
    for (int32_t bar = 0; bar <= 100; ++bar)
        EXPECT_EQ(PRACTICE_ratingbar(PRACTICE_barrating(bar)), bar) << bar;
    // The ends are pinned because the scale does not start at byte 0: bar 0 is written as 1, and
    // bar 100 fills the byte.
    EXPECT_EQ(PRACTICE_barrating(100), 255);
    EXPECT_EQ(PRACTICE_barrating(0), 1);
}

// Labels and bytes are parallel lists: entry n names the bar whose value lies at that offset in
// the player's record. Position 0 ends with THROW ACC at byte 25, the byte the rating screen test
// below changes.
TEST(Practice, EachPositionRatesItsOwnBars)
{
    struct Case {
        uint8_t position;
        std::vector<std::string> labels;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {0, {"AGILITY", "SPEED", "AWARENESS", "THROW PWR", "THROW ACC"}, {18, 19, 21, 24, 25}},
        {2, {"AGILITY", "SPEED", "CARRY", "BREAK TCK", "RUN BLOCK"}, {18, 19, 23, 28, 32}},
        {7, {"AGILITY", "SPEED", "AWARENESS", "PASS BLK", "RUN BLOCK"}, {18, 19, 21, 31, 32}},
        {12, {"AGILITY", "SPEED", "AWARENESS", "TACKLE"}, {18, 19, 21, 29}},
        {22, {"AWARENESS", "PUNT PWR", "PUNT ACC"}, {21, 26, 27}},
        {0x40 | 23, {"AGILITY", "SPEED", "AWARENESS", "CATCH", "CARRY"}, {18, 19, 21, 22, 23}},
        {30, {}, {}},
    };
    for (const Case& c : cases) {
        const char* labels[PRACTICE_BARS] = {};
        uint8_t bytes[PRACTICE_BARS] = {};
        const int32_t n = PRACTICE_ratingbars(c.position, labels, bytes);
        // This has to stop the test, since n is the length of the two ranges built below and a
        // wrong one could run past the arrays. Position 30 has no bars, so n is 0 and both ranges
        // are empty.
        ASSERT_EQ(n, static_cast<int32_t>(c.labels.size())) << int(c.position);
        EXPECT_EQ(std::vector<std::string>(labels, labels + n), c.labels) << int(c.position);
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + n), c.bytes) << int(c.position);
    }
}

// PRACTICE_start comes last in the setup, so the pending values begin equal to the drill set here.
// A test then makes a change by writing one pending value.
class PracticePause : public ::testing::Test {
protected:
    void SetUp() override
    {
        GAME_state = {};
        GAME_play = {};
        GAME_teams[0] = {};
        GAME_state.kind = GAMEKIND_PRACTICE;
        GAME_state.practicekind = 1;
        // Byte 109 is the team's offence book, the same byte PRACTICE_setbook writes.
        GAME_teams[0].info[109] = 4;
        PRACTICE_start();
    }
};

// Kinds 0 and 1 offer the re-spot, kinds 2 and 3 do not, and call state 4 withholds it even in
// kind 1. In the last row both the current kind 1 and the pending kind 0 would qualify alone, so
// only the difference between them refuses it.
TEST_F(PracticePause, TheRespotIsOfferedOnlyForAnUnchangedScrimmageDrill)
{
    struct Case {
        uint8_t kind;
        int16_t callstate;
        int32_t pendingkind; // -1 unchanged
        bool offered;
    } cases[] = {{1, 0, -1, true},  {0, 3, -1, true},  {2, 0, -1, false},
                 {3, 0, -1, false}, {1, 4, -1, false}, {1, 0, 0, false}};
    for (const Case& c : cases) {
        GAME_state.practicekind = c.kind;
        // Started again for each row, so the pending kind follows the kind just set and a row with
        // -1 really is unchanged.
        PRACTICE_start();
        GAME_play.playcallstate = c.callstate;
        if (c.pendingkind >= 0) PRACTICE_values.pendingkind = static_cast<uint8_t>(c.pendingkind);
        EXPECT_EQ(PRACTICE_respotallowed(), c.offered) << int(c.kind) << " " << c.callstate << " " << c.pendingkind;
    }
}

TEST_F(PracticePause, ResumingAppliesAPendingChangeAsANewPlay)
{
    ScreenDescriptor* screen = PRACTICE_pausescreen();
    ASSERT_STREQ(screen->title, "PRACTICEpause");
    // The live ball is the marker: a plain resume must leave it set, and a resume that starts a
    // new play must clear it.
    GAME_play.flags = PLAY_BALLLIVE;
    screen->run(nullptr, nullptr, UI_ESC);
    EXPECT_EQ(GAME_state.practiceflag, 0) << "nothing changed: the same spot and play";
    EXPECT_EQ(GAME_play.flags, PLAY_BALLLIVE);

    // Two values are left pending, so the resume has to carry both into GAME_state and not just
    // the kind.
    PRACTICE_values.pendingkind = 3;
    PRACTICE_values.pendingdefenceoff = 1;
    GAME_play.playcallstate = 4;
    screen->run(nullptr, nullptr, UI_ESC);
    EXPECT_EQ(GAME_state.practiceflag & 0x40, 0x40) << "a new play";
    EXPECT_EQ(GAME_play.flags & PLAY_BALLLIVE, 0u);
    EXPECT_EQ(GAME_play.playcallstate, 5) << "the paused play-calling screen closes";
    EXPECT_EQ(GAME_state.practicekind, 3);
    EXPECT_EQ(GAME_state.practicedefenceoff, 1);
}

// The rating screen over a team of one position code per slot: the players
// wrap 10 -> 0, each bar walks 0..100 and back through the rating bytes.
TEST(Practice, TheRatingScreenStepsPlayersAndBarsWithinTheirRanges)
{
    InGameTeam& team = GAME_teams[1];
    team = {};
    // Field slots lead to roster places 20 to 30, so slot 0 is players[20] and slot 10 is
    // players[30]. A screen that used the slot as the roster index would find zeroed players here.
    for (uint16_t slot = 0; slot < 11; ++slot) {
        team.fieldroster[slot] = static_cast<uint16_t>(20 + slot);
        team.players[20 + slot][PLAYER_POSITION] = static_cast<uint8_t>(slot == 10 ? POS_K : POS_QB);
    }
    PRACTICE_rateselect(1, 9);
    // A reference to the screen's own state, so the checks below see what each event did to it.
    PracticeRating& r = PRACTICE_rating();
    ASSERT_EQ(r.bars, 5);
    EXPECT_EQ(PRACTICE_rateevent(UI_RIGHT), 1);
    EXPECT_EQ(r.player, 10);
    PRACTICE_rateselect(1, r.player);
    EXPECT_EQ(r.bars, 3) << "a kicker's three bars";
    EXPECT_EQ(PRACTICE_rateevent(UI_DOWN), 1);
    EXPECT_EQ(r.player, 0) << "10 -> 0";
    EXPECT_EQ(PRACTICE_rateevent(UI_UP), 1);
    EXPECT_EQ(r.player, 10);

    PRACTICE_rateselect(1, 0);
    // With the focus on the bars the keys change meaning: UP now moves the bar cursor, and LEFT
    // and RIGHT change the value instead of the player.
    EXPECT_EQ(PRACTICE_rateevent(UI_NEXTCONTROL), 1);
    ASSERT_EQ(r.focus, PRACTICE_FOCUSBARS);
    EXPECT_EQ(PRACTICE_rateevent(UI_UP), 1);
    EXPECT_EQ(r.bar, 4) << "the bar cursor wraps";
    uint8_t& thrown = team.players[20][25]; // THROW ACC
    // Byte 0 also counts as bar 0, although the screen would write that bar as 1. The first step
    // right must still arrive at bar 1.
    thrown = 0;
    EXPECT_EQ(PRACTICE_rateevent(UI_LEFT), 0) << "not below 0";
    // The value is compared as a bar because the byte moves unevenly: 100 steps cover 1 to 255,
    // about 2.5 a step.
    for (int32_t bar = 1; bar <= 100; ++bar) {
        ASSERT_EQ(PRACTICE_rateevent(UI_RIGHT), 1) << bar;
        ASSERT_EQ(PRACTICE_ratingbar(thrown), bar);
    }
    EXPECT_EQ(thrown, 255);
    EXPECT_EQ(PRACTICE_rateevent(UI_RIGHT), 0) << "not above 100";
    for (int32_t bar = 99; bar >= 0; --bar) {
        ASSERT_EQ(PRACTICE_rateevent(UI_LEFT), 1) << bar;
        ASSERT_EQ(PRACTICE_ratingbar(thrown), bar);
    }
    // Byte 18 is AGILITY, the first of the quarterback's bars, and was zeroed with the team.
    EXPECT_EQ(team.players[20][18], 0) << "the other bars untouched";
    EXPECT_EQ(r.player, 0) << "the bars do not move the player";
}

TEST(Practice, ChoosingAPlaybookSetsItForBothSides)
{
    for (InGameTeam& team : GAME_teams)
        team = {};
    PRACTICE_values = {};
    PRACTICE_setbook(17);
    EXPECT_EQ(PRACTICE_values.pendingbook, 17);
    EXPECT_EQ(GAME_teams[0].info[109], 17);
    EXPECT_EQ(GAME_teams[1].info[109], 17);
}

TEST(Practice, TheQuitBoxStopsTheGameOnlyOnYesAndGivesTheTeamsBack)
{
    // The test overwrites both globals, so it keeps copies and puts them back at the end. It uses
    // only EXPECT checks, which do not return early, so the restore is reached.
    const GameSetup setup = GAME_setup;
    const GameState state = GAME_state;
    // Set before PRACTICE_preparemenu, which replaces them with 0xFFFF. The YES row expects this 4
    // and 9 back.
    GAME_setup.teams[0] = 4;
    GAME_setup.teams[1] = 9;
    PRACTICE_preparemenu();
    EXPECT_EQ(GAME_setup.kind, GAMEKIND_PRACTICE);
    EXPECT_EQ(GAME_setup.teams[0], 0xFFFF) << "no team chosen yet";
    struct Case {
        int answer;
        int16_t period;
        uint16_t teams[2];
    } cases[] = {{HOST_IDNO, 0, {0xFFFF, 0xFFFF}}, {HOST_IDYES, 7, {4, 9}}};
    // The order of the rows matters: NO must leave the teams unchosen, which can only be seen
    // before YES has given them back.
    for (const Case& c : cases) {
        GAME_state.period = 0;
        HOST_msgboxscript({c.answer});
        EXPECT_EQ(PRACTICE_quit(), c.period == 7 ? 1 : 0) << c.answer;
        EXPECT_EQ(GAME_state.period, c.period) << c.answer;
        EXPECT_EQ(GAME_setup.teams[0], c.teams[0]) << c.answer;
        EXPECT_EQ(GAME_setup.teams[1], c.teams[1]) << c.answer;
    }
    HOST_msgboxscript({});
    GAME_setup = setup;
    GAME_state = state;
}

// The practice's field on the play rig: the drill after a pause that
// changed it, the sides the play editor shows.
class PracticeRebuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig = std::make_unique<support::PlayRig>();
        support::RunConfig config;
        config.situation.line = -20 * YARD;
        for (uint32_t slot = 0; slot < 11; ++slot) {
            // Eleven players in a row centred on the ball: slot 0 stands at -240, slot 5 at 0 and
            // slot 10 at 240.
            const int16_t x = static_cast<int16_t>((static_cast<int32_t>(slot) - 5) * 48);
            config.formations[0].spots[slot] = {x, -16};
            config.formations[1].spots[slot] = {x, -32};
            config.plays[0].slots[slot] = {{0}};
            config.plays[1].slots[slot] = {{0}};
        }
        rig->setup(config);
        GAME_state.kind = GAMEKIND_PRACTICE;
        GAME_state.practiceeditor = 0;
        GAME_state.practicedefenceoff = 0;
        GAME_play.down = 3;
    }
    void TearDown() override { rig.reset(); }
    // True when no player of the team is hidden, which also holds for a team with no actors in the
    // list.
    static bool shown(int32_t team)
    {
        for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next)
            if (actor->team == team && !BODY_has(actor->figure, BODY_VISIBLE)) return false;
        return true;
    }
    // Needs both signs of a benched defence: no visible defender and the side's hidden flag. One
    // visible defender is enough to make it false, so a test of the return must check the flag
    // separately.
    bool defencebenched() const
    {
        for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next)
            if (actor->team == GAME_play.defence && BODY_has(actor->figure, BODY_VISIBLE)) return false;
        return ACT_sidehidden[1] == 1;
    }
    static constexpr int32_t YARD = 0x100000;
    std::unique_ptr<support::PlayRig> rig;
};

TEST_F(PracticeRebuild, AKickUnitStartsWithAFreeKickFromTheTurnedLine)
{
    struct Case {
        uint8_t kind;
        int16_t down;
        int32_t line;
    } cases[] = {{3, -1, 20 * YARD}, {2, -1, 20 * YARD}, {1, 1, -20 * YARD}};
    for (const Case& c : cases) {
        // The rebuild overwrites the down and the line, so each row starts again from third down
        // at -20 yards. Kinds 2 and 3 turn the line to +20 and give down -1, while kind 1 keeps
        // the line and gives first down.
        GAME_play.down = 3;
        GAME_play.line = -20 * YARD;
        GAME_state.practicekind = c.kind;
        PAUSE_practicerebuild(1);
        EXPECT_EQ(GAME_play.down, c.down) << int(c.kind);
        EXPECT_EQ(GAME_play.line, c.line) << int(c.kind);
        if (c.kind >= 2) {
            EXPECT_EQ(GAME_play.ballspotx, 0) << "the free kick's place";
            EXPECT_EQ(GAME_play.sideplaystate[0], 2);
        }
    }
}

TEST_F(PracticeRebuild, DefenceOffBenchesTheDefenceAndOnBringsItBack)
{
    GAME_state.practicekind = 1;
    GAME_state.practicedefenceoff = 1;
    PAUSE_practicerebuild(1);
    EXPECT_TRUE(defencebenched());
    GAME_state.practicedefenceoff = 0;
    PAUSE_practicerebuild(1);
    EXPECT_FALSE(defencebenched());
    EXPECT_EQ(ACT_sidehidden[1], 0);
}

// A play being made shows only its own side's players; practised, both.
TEST_F(PracticeRebuild, TheEditorShowsTheEditedSideAloneUntilThePlayIsPractised)
{
    // The editor's pointer is aimed at this local, so it must be cleared before the test returns
    // or it would dangle.
    EditedPlay play{};
    EDIT_practicestate = &play;
    GAME_state.practiceeditor = 1;
    struct Case {
        int answer; // the host box's button: CANCEL DEFENSE, NO OFFENSE PASS
        bool offence, defence;
    } cases[] = {{HOST_IDCANCEL, false, true}, {HOST_IDNO, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The answer is scripted first because the box is answered inside the run call. CANCEL
        // picks the defence and NO the offence.
        HOST_msgboxscript({c.answer});
        EDIT_menuscreen()->run(nullptr, nullptr, UI_BUTTON8);
        EXPECT_EQ(shown(GAME_play.offence), c.offence);
        EXPECT_EQ(shown(GAME_play.defence), c.defence);
        play.edited = 1;
        EDIT_menuchoose(4); // PRACTICE CURRENT PLAY
        // Both sides are visible again when the second row begins, so its choice has to hide the
        // defence afresh.
        EXPECT_TRUE(shown(GAME_play.offence));
        EXPECT_TRUE(shown(GAME_play.defence));
    }
    HOST_msgboxscript({});
    EDIT_practicestate = nullptr;
}

} // namespace
