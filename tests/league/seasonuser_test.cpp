// A user's season game booked after the field (a game without a result, a
// regular-season win, a playoff game, the week's last game), the league
// pickers' team steps and test, and a custom season's start.
#include "seasonfixture.h"

#include "game/records/state.h"
#include "game/records/team.h"
#include "league/seasonint.h"
#include "league/seasonuser.h"

#include <numeric>

namespace seasontest {
namespace {

// Books a user's games into the season and checks what the booking leaves in the slot, the
// standings and the season statistics; team steps, the team limit and a custom season's start
// follow. pick marks slots as the user's, runs the week's play and fills the game records. A test
// then sets the period and the scores and calls SEAS_recordusergame. pick has to come first,
// because the booking works on the slot that the week's play chose.
class SeasonUserGame : public SeasonTest {
protected:
    void SetUp() override
    {
        SeasonTest::SetUp();
        // Zeroed records mean that a score a test leaves alone is 0, as for the visitors in the 7
        // to 0 game below.
        for (InGameTeam& team : GAME_teams)
            team = InGameTeam{};
        // The tests overwrite this global, so TearDown puts the value back.
        period = GAME_state.period;
    }
    void TearDown() override
    {
        for (InGameTeam& team : GAME_teams)
            team = InGameTeam{};
        GAME_state.period = period;
        // The picked game is a global too; left set, it would carry over into the next test.
        SEAS_picked = nullptr;
        SeasonTest::TearDown();
    }
    // The user plays the home team of each named slot of the current week;
    // the week's play picks the first, the game records carry the teams.
    const uint8_t* pick(std::initializer_list<uint32_t> slots)
    {
        uint32_t week = SEAS_week();
        for (uint32_t s : slots) {
            slotof(week, s)[SLOT_USER] = 1;
            // These flags are indexed by league position, which is what SLOT_HOME holds, not by
            // roster team number.
            SEAS_record[SEAS_USERFLAGSAT + slotof(week, s)[SLOT_HOME]] = 1;
        }
        uint8_t game[SEAS_SLOTBYTES];
        // The list must not be empty, as its first element is read here. The play returns how many
        // user games wait: {0, 1} chooses slot 0 and must give 2.
        EXPECT_EQ(SEAS_playweek(game, *slots.begin()), slots.size());
        const uint8_t* slot = SEAS_chosenslot();
        // Slots name teams by league position, game records by roster number. Side 0 is the home
        // team.
        GAME_teams[0].info[0] = static_cast<uint8_t>(SEAS_rosterteam(slot[SLOT_HOME]));
        GAME_teams[1].info[0] = static_cast<uint8_t>(SEAS_rosterteam(slot[SLOT_VISITORS]));
        // A nonzero word in each statistic makes a booked game show in the season sum.
        for (InGameTeam& team : GAME_teams)
            std::fill(std::begin(team.teamstats), std::end(team.teamstats), uint16_t{3});
        return slot;
    }
    // Adds up ids 0 to 22 of a roster team, so two calls compared tell whether a game was counted.
    static uint32_t seasonstats(uint32_t team)
    {
        uint32_t sum = 0;
        for (int32_t id = 0; id < 23; id++)
            sum += STAT_teamseasonstat(team, id);
        return sum;
    }
    int16_t period = 0;
};

TEST_F(SeasonUserGame, AGameWithoutAResultStaysUnplayedAndCountsNothing)
{
    const uint8_t* slot = pick({0});
    uint32_t home = slot[SLOT_HOME];
    uint32_t before = seasonstats(SEAS_rosterteam(home));
    // With period 7 the booking finds no result, even at 21 to 0; the tests that set 8 get theirs
    // booked.
    GAME_state.period = 7;
    GAME_teams[0].score = 21;
    SEAS_recordusergame();
    EXPECT_EQ(state(slot), 0);
    EXPECT_EQ(slot[SLOT_HOMESCORE], 0);
    EXPECT_EQ(slot[SLOT_VISITORSCORE], 0);
    EXPECT_EQ(standing(home)[STAND_WINS] + standing(home)[STAND_LOSSES], 0);
    EXPECT_EQ(seasonstats(SEAS_rosterteam(home)), before);
    EXPECT_EQ(SEAS_week(), 0) << "the week waits for the game";
    EXPECT_EQ(SEAS_chosenslot(), nullptr) << "nothing is booked twice";
}

TEST_F(SeasonUserGame, AWinBooksStandingsAndSeasonStatisticsAndTheLastGameAdvancesTheWeek)
{
    const uint8_t* slot = pick({0});
    uint32_t home = slot[SLOT_HOME], visitors = slot[SLOT_VISITORS];
    // Read after the week's play, so that a rise comes from the booking.
    uint32_t before = seasonstats(SEAS_rosterteam(home));
    GAME_state.period = 8;
    GAME_teams[0].score = 24;
    GAME_teams[1].score = 300; // a score past a byte keeps to 255
    SEAS_recordusergame();
    EXPECT_EQ(state(slot), SLOT_FINAL);
    EXPECT_EQ(slot[SLOT_HOMESCORE], 24);
    // Keeping just the low byte of 300 would give 44.
    EXPECT_EQ(slot[SLOT_VISITORSCORE], 255);
    EXPECT_EQ(standing(visitors)[STAND_WINS], 1);
    EXPECT_EQ(standing(home)[STAND_LOSSES], 1);
    EXPECT_GT(seasonstats(SEAS_rosterteam(home)), before);
    EXPECT_EQ(STAT_leaguemode(), STATMODE_SEASON);
    EXPECT_EQ(SEAS_week(), 1) << "every other game of the week was the computer's";
    EXPECT_TRUE(reported("SEASON WEEK 0 15"));
}

TEST_F(SeasonUserGame, AWeekWithAUserGameLeftWaitsForIt)
{
    const uint8_t* first = pick({0, 1});
    GAME_state.period = 8;
    GAME_teams[0].score = 7;
    SEAS_recordusergame();
    EXPECT_EQ(state(first), SLOT_FINAL);
    EXPECT_EQ(SEAS_week(), 0);
    EXPECT_EQ(SEAS_pendingusergames(0), 1u);
}

TEST_F(SeasonUserGame, APlayoffGameCountsNoSeasonStatistics)
{
    // This also clears the standings, so the 0 wins checked at the end show that the booking added
    // none.
    blankleague();
    SEAS_record[SEAS_WEEKAT] = 17;
    for (uint32_t s = 0; s < 2; s++) {
        uint8_t* slot = slotof(17, s);
        slot[SLOT_HOME] = static_cast<uint8_t>(2 * s);
        slot[SLOT_VISITORS] = static_cast<uint8_t>(2 * s + 1);
        slot[SLOT_STATE] = 0;
    }
    // Picking both games leaves one open after the booking, which keeps the week from advancing.
    const uint8_t* slot = pick({0, 1});
    uint32_t before = seasonstats(SEAS_rosterteam(0));
    GAME_state.period = 8;
    GAME_teams[0].score = 10;
    GAME_teams[1].score = 3;
    SEAS_recordusergame();
    EXPECT_EQ(state(slot), SLOT_FINAL);
    EXPECT_EQ(seasonstats(SEAS_rosterteam(0)), before);
    EXPECT_EQ(standing(0)[STAND_WINS], 0) << "playoff games are not standings";
}

TEST_F(SeasonTest, TheTeamStepWrapsThroughTheLeagueList)
{
    SEAS_leagueteams.count = 3;
    SEAS_leagueteams.ids[0] = 40, SEAS_leagueteams.ids[1] = 7, SEAS_leagueteams.ids[2] = 12;
    const struct {
        uint32_t team;
        int32_t direction;
        // A team outside the list, 99 here, enters it at the first entry going forward (40) and at
        // the last going back (12).
        uint32_t expected;
    } cases[] = {{40, 1, 7}, {12, 1, 40}, {40, -1, 12}, {7, -1, 40}, {99, 1, 40}, {99, -1, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(LEAGUE_stepteam(c.team, c.direction), c.expected) << c.team << " " << c.direction;
}

TEST_F(SeasonTest, ATeamIsAllowedBelowTheLimitWithFortyPlayers)
{
    // The demo roster's fantasy nickname teams (108 on) have no players.
    uint32_t teams = ROSTER_teamcount();
    // Makes teams - 1 at least 109, inside the range without players.
    ASSERT_GT(teams, 109u);
    EXPECT_TRUE(LEAGUE_teamallowed(0, 109));
    EXPECT_TRUE(LEAGUE_teamallowed(95, 109));
    EXPECT_FALSE(LEAGUE_teamallowed(95, 95)) << "the limit";
    // The high limit of 1000 leaves the file's end, and then the missing players, as the ground
    // for refusal.
    EXPECT_FALSE(LEAGUE_teamallowed(teams, 1000)) << "past the file";
    EXPECT_FALSE(LEAGUE_teamallowed(teams - 1, 1000)) << "no players";
}

TEST_F(SeasonTest, ACustomSeasonKeepsItsTeamsAndEndsAfterTheChampionship)
{
    std::iota(SEAS_record + SEAS_TEAMLISTAT, SEAS_record + SEAS_TEAMLISTAT + 30, uint8_t{0});
    SEAS_record[SEAS_TEAMLISTAT + 4] = 40;
    // A week other than 0, so that the return to the season's start shows.
    SEAS_record[SEAS_WEEKAT] = 9;
    SEAS_customstart();
    EXPECT_EQ(SEAS_activeleague(), SEAS_MARKSEASON);
    EXPECT_EQ(SEAS_customseason(), 1);
    EXPECT_EQ(SEAS_week(), 0);
    EXPECT_EQ(SEAS_record[SEAS_TEAMLISTAT + 4], 40);
    EXPECT_EQ(SEAS_leagueteams.ids[4], 40);
    EXPECT_EQ(SEAS_weekgamecount(0), 15u);
    SEAS_record[SEAS_WEEKAT] = 20;
    SEAS_advanceweek();
    EXPECT_EQ(SEAS_week(), 20) << "no all-star week";
}

} // namespace
} // namespace seasontest
