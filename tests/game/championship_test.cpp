// The championship screen a game hands to the front end: its kind by the
// game's kind, the season week and the tournament record in the save store,
// and the game end's way back, through the loading transition that passes
// the kind on to the front end.
#include "frontend/femode.h"
#include "frontend/saveslot.h"
#include "game/fieldmode.h"
#include "game/state.h"
#include "game/team.h"
#include "league/records/week.h"
#include "league/seasonrecord.h"
#include "platform/app/gamemain.h"
#include "platform/mode.h"
#include "platform/save.h"
#include "support/game_end.h"
#include "support/game_entry.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr int16_t TOURNAMENT = 5, EXHIBITION = 8;

TEST(Championship, TheKindFollowsTheGameWeekAndTheSavedBracket)
{
    support::heap_start();
    uint8_t header[SAVE_HEADERBYTES] = {'K', 'V', '9', '8', 0, 32};
    SAVE_openstore(header);
    FE_saveslot = SAVE_createimage(&SAVE_seasonlayout);
    ASSERT_GE(FE_saveslot, 0);
    struct Case {
        const char* what;
        int16_t kind;
        uint8_t week, entries, game;
        uint16_t winner, loser;
        int32_t expected;
    };
    const Case cases[] = {
        {"the league final won", GAMEKIND_SEASON, 20, 0, 0, 24, 17, CELEBRATE_LEAGUEFINAL},
        {"the league final lost", GAMEKIND_SEASON, 20, 0, 0, 17, 24, 0},
        {"the league final tied", GAMEKIND_SEASON, 20, 0, 0, 17, 17, 0},
        {"a conference final", GAMEKIND_SEASON, 19, 0, 0, 24, 17, 0},
        {"the all-star game", GAMEKIND_SEASON, 21, 0, 0, 24, 17, 0},
        {"week 20 of an exhibition", EXHIBITION, 20, 8, 6, 24, 17, 0},
        {"an 8-entry final", TOURNAMENT, 0, 8, 6, 10, 3, CELEBRATE_TOURNAMENTFINAL},
        {"a 16-entry final", TOURNAMENT, 0, 16, 14, 10, 3, CELEBRATE_TOURNAMENTFINAL},
        {"a 16-entry semi-final", TOURNAMENT, 0, 16, 13, 10, 3, 0},
        {"game 6 of 16 entries", TOURNAMENT, 0, 16, 6, 10, 3, 0},
        {"game 14 of 8 entries", TOURNAMENT, 0, 8, 14, 10, 3, 0},
        {"an 8-entry final lost", TOURNAMENT, 0, 8, 6, 3, 10, 0},
    };
    for (const Case& c : cases) {
        GAME_state.kind = c.kind;
        SEAS_fieldweek = c.week;
        uint8_t chunk[SEAS_RECORDBYTES_ALL] = {};
        chunk[TOUR_COUNTAT] = c.entries;
        chunk[TOUR_GAMEAT] = c.game;
        ASSERT_EQ(SAVE_writechunk("SEAS", chunk, FE_saveslot), -1); // -1: written
        for (int32_t winner : {0, 1}) {
            GAME_teams[winner].score = c.winner;
            GAME_teams[1 - winner].score = c.loser;
            EXPECT_EQ(GAME_celebrationkind(winner, 1 - winner), c.expected) << c.what << ", side " << winner;
        }
    }
    GAME_teams[0].score = 24;
    GAME_teams[1].score = 17;
    EXPECT_EQ(GAME_celebrationkind(2, 1), 0) << "no third side";
    // Without the season's chunk no tournament game is the final.
    GAME_state.kind = TOURNAMENT;
    SAVE_freeall();
    FE_saveslot = -1;
    EXPECT_EQ(GAME_celebrationkind(0, 1), 0);
    support::heap_stop(false);
    GAME_state = {};
    SEAS_fieldweek = 0;
    GAME_teams[0].score = GAME_teams[1].score = 0;
}

// The game's first frame ends it as played; the set-up's kind, which the
// front end reads, is an exhibition's, so that nothing is booked after it.
class ChampionshipEntry : public support::GameEntry {
protected:
    void play(const support::PlayedGame& game)
    {
        support::gameendplayed = game;
        support::gameendleft = support::gameendfrontend = {};
        EXPECT_EQ(startgame(
                      40,
                      [](GameSetup& setup) {
                          setup.kind = EXHIBITION;
                          setup.teams[0] = 19;
                          setup.teams[1] = 3;
                      },
                      support::gameendstart),
                  0);
        EXPECT_EQ(logged("GAME START"), 1u);
    }
};

// A won league final leaves kind 6 for the front end and ends through the
// loading transition, which passes the kind on, ends the argument list and
// installs the front end; a lost one goes to the front end at once.  With
// humans on both sides the winner is taken from the score.
TEST_F(ChampionshipEntry, AWonFinalReachesTheFrontEndThroughTheLoadingTransition)
{
    using support::gameendfrontend, support::gameendleft;
    play({GAMEKIND_SEASON, 20, false, {24, 17}});
    EXPECT_EQ(gameendleft.args[0], CELEBRATE_LEAGUEFINAL);
    EXPECT_EQ(gameendleft.count, 1);
    EXPECT_EQ(gameendleft.mode, LOAD_finishmode);
    EXPECT_EQ(gameendleft.next, FE_mode);
    EXPECT_EQ(gameendfrontend.args[0], CELEBRATE_LEAGUEFINAL) << "passed on";
    EXPECT_EQ(gameendfrontend.args[1], -1) << "the argument list ended after the kind";
    EXPECT_EQ(gameendfrontend.count, 0);
    EXPECT_EQ(gameendfrontend.mode, support::gameendfrontendmode) << "the front end follows the transition";
    EXPECT_EQ(logged("SCREEN MAINmenu"), 1u);

    play({GAMEKIND_SEASON, 20, true, {17, 24}});
    EXPECT_EQ(gameendleft.args[0], CELEBRATE_LEAGUEFINAL) << "side 1 won";
    EXPECT_EQ(gameendleft.mode, LOAD_finishmode);

    play({GAMEKIND_SEASON, 20, false, {17, 24}});
    EXPECT_EQ(gameendleft.mode, FE_mode) << "the human's side lost";
    EXPECT_EQ(gameendfrontend.mode, support::gameendfrontendmode);
    EXPECT_EQ(logged("SCREEN MAINmenu"), 1u);
}

} // namespace
