// PLAYERstats' lists over a played season: the filter choices by league
// mode, the ranking by category and column, the cells, the empty list and
// the player card.
#include "statfixture.h"

#include "frontend/statscreen.h"
#include "league/statint.h"
#include "league/statrec.h"

#include <algorithm>
#include <string>
#include <vector>

namespace stattest {
namespace {

// Column 0 is the player's name and the statistics start at column 1, so the statistic that
// STATS_setsort calls 4 is shown in cell column 5.
std::string cell(const StatScreenState& s, int32_t row, int32_t column)
{
    char out[STATS_TEXTBYTES];
    STATS_celltext(&s, row, column, out, sizeof out);
    return out;
}
std::string filter(const StatScreenState& s, int32_t choice)
{
    char out[STATS_TEXTBYTES];
    STATS_filtertext(&s, choice, out, sizeof out);
    return out;
}
// The names come in list order, so comparing the vector checks the ranking as well as who is
// listed. An empty list still has one row, which holds the placeholder text.
std::vector<std::string> names(const StatScreenState& s)
{
    std::vector<std::string> v;
    for (int32_t row = 0; row < STATS_rows(&s); row++)
        v.push_back(cell(s, row, 0));
    return v;
}

TEST_F(StatTest, PlayerStatisticsListRankAndDescribeThePlayers)
{
    playseason();
    // A free agent with a season of his own: key 15, a back.
    uint8_t line[2 * STAT_PLAYERSTATS] = {};
    // Statistic 9 is the carries and 10 the yards: 12 yards on 3 carries give the 4.0 average that
    // ranks him first further down.
    BYTES_putle16(line + 2 * 9, 3);
    BYTES_putle16(line + 2 * 10, 12);
    // The line is added straight to the free agent's record, so he enters the lists without having
    // played in a game of the season.
    STAT_addgame(STAT_playerrecord(STAT_chunk(), STAT_FREEAGENTRECORD), line);

    StatScreenState s;
    STATS_open(&s);
    // Choices 0 to 8 are the league and its groups, 9 to 11 the three teams.
    EXPECT_EQ(STATS_filtercount(&s), 9 + 3);
    EXPECT_EQ(filter(s, 0), "PGL");
    EXPECT_EQ(filter(s, 8), "TKW WEST");
    EXPECT_EQ(filter(s, 9), "ALPHA");
    EXPECT_EQ(filter(s, 11), "GAMMA");
    EXPECT_EQ(names(s), (std::vector<std::string>{"S8", "S0"})) << "passers by QB RTG";
    EXPECT_EQ(STATS_listcolumns(&s), 10);
    char name[STATS_TEXTBYTES];
    STATS_columnname(&s, 0, name, sizeof name);
    EXPECT_STREQ(name, "QB RTG");
    EXPECT_EQ(cell(s, 1, 5), "250") << "PASS YDS of the second row";
    EXPECT_EQ(cell(s, 1, 4), "66%");
    EXPECT_EQ(cell(s, 2, 0), "") << "past the list";

    StatPlayerCard card;
    STATS_playercard(&s, 0, &card);
    EXPECT_STREQ(card.name, "S8");
    EXPECT_STREQ(card.jersey, "18");
    EXPECT_STREQ(card.position, "QB");
    EXPECT_STREQ(card.team, "BETA");

    // The sort must be away from 0 first, or the reset by the category change could not be seen.
    STATS_setsort(&s, 4);
    EXPECT_EQ(s.sort, 4);
    STATS_setcategory(&s, 1);
    EXPECT_EQ(s.sort, 0) << "a category change ranks by its first column";
    std::vector<std::string> carriers = names(s);
    // Stops the test before the first two rows are indexed.
    ASSERT_EQ(carriers.size(), 4u);
    EXPECT_EQ(carriers[0], "S1") << "4 carries";
    EXPECT_EQ(carriers[1], "S15") << "3 carries";
    // Ranking by average swaps the leaders: S15 has fewer carries than S1 but 4.0 yards on each
    // against 2.5. Negative averages sort last.
    STATS_setsort(&s, 2);
    EXPECT_EQ(names(s), (std::vector<std::string>{"S15", "S1", "S10", "S9"})) << "4.0, 2.5, -0.5, -1.5";
    // Row 0 now means S15, because the card follows the current ranking; as a free agent he gets
    // the no-team text.
    STATS_playercard(&s, 0, &card);
    EXPECT_STREQ(card.team, STATS_NOTEAM);

    STATS_setfilter(&s, 1); // YMV: GAMMA alone, who has not run
    EXPECT_EQ(s.sort, 2) << "a filter change keeps the column";
    // An empty list is one row and one column with the placeholder in it, and its card has blank
    // strings and -1 for the numbers, so the caller needs no special case.
    EXPECT_EQ(STATS_rows(&s), 1);
    EXPECT_EQ(STATS_listcolumns(&s), 1);
    EXPECT_EQ(cell(s, 0, 0), STATS_EMPTYTEXT);
    EXPECT_EQ(cell(s, 0, 1), "");
    STATS_playercard(&s, 0, &card);
    EXPECT_EQ(card.portrait, -1) << "no portrait";
    EXPECT_EQ(card.teamid, -1);
    EXPECT_STREQ(card.name, "");
    EXPECT_STREQ(card.team, "");

    // Teams start at choice 9, so 10 is the second team. The column chosen earlier is still in
    // force, which puts -0.5 ahead of -1.5.
    STATS_setfilter(&s, 10); // BETA alone, by roster slot
    EXPECT_EQ(names(s), (std::vector<std::string>{"S10", "S9"}));
    EXPECT_EQ(cell(s, 1, 3), "-1.5");
    STATS_playercard(&s, 0, &card);
    EXPECT_STREQ(card.team, "BETA");
    STATS_close(&s);
    // Closing must leave no list pointer behind in the state.
    EXPECT_EQ(s.list, nullptr);
}

TEST_F(StatTest, KickAndPuntReturnersShowTheirReturnAverages)
{
    playseason();
    // ALPHA's kick returner returns 3 kicks for 70 yards, its punt returner
    // 4 punts for 30, in a game.
    loadgame(0, 1);
    // Finds the first roster slot that is filled and whose position byte has the flag set. The key
    // is tested first so that an empty slot is passed over; -1 means that nobody has the flag.
    auto returner = [](uint8_t flag) {
        for (int slot = 0; slot < static_cast<int>(TEAM_ROSTER); slot++)
            if (GAME_teams[0].keys[slot] != ROSTER_NOKEY && (GAME_teams[0].players[slot][PLAYER_POSITION] & flag))
                return slot;
        return -1;
    };
    const int kicks = returner(PLAYER_KICKRETURNER), punts = returner(PLAYER_PUNTRETURNER);
    // A slot of -1 would index in front of the roster arrays below, so the test has to stop here.
    ASSERT_GE(kicks, 0);
    ASSERT_GE(punts, 0);
    // Each pair is a statistic and its value: one game, 3 returns and 70 yards, which make 70 / 3
    // = 23.3. The punt returner's 30 / 4 gives 7.5.
    give(0, kicks, {{0, 1}, {40, 3}, {41, 70}});
    give(0, punts, {{0, 1}, {43, 4}, {44, 30}});
    STAT_addgame();

    struct Case {
        int32_t category;
        int slot;
        std::vector<std::string> cells; // returns, yards, average
    } cases[] = {{6, kicks, {"3", "70", "23.3"}}, {7, punts, {"4", "30", "7.5"}}};
    StatScreenState s;
    STATS_open(&s);
    for (const Case& c : cases) {
        STATS_setcategory(&s, c.category);
        const std::vector<std::string> rows = names(s);
        // The season's other returners may be in the list too, so the row is looked up by name,
        // which is S and the player's key.
        const auto at = std::find(rows.begin(), rows.end(), "S" + std::to_string(GAME_teams[0].keys[c.slot]));
        // Without a match the row computed next would lie past the list.
        ASSERT_NE(at, rows.end()) << c.category << " " << ::testing::PrintToString(rows);
        const int32_t row = static_cast<int32_t>(at - rows.begin());
        EXPECT_EQ((std::vector<std::string>{cell(s, row, 1), cell(s, row, 2), cell(s, row, 3)}), c.cells) << c.category;
    }
    STATS_close(&s);
}

TEST_F(StatTest, ATournamentOrTheFantasyLeagueFiltersWithOneGroup)
{
    struct Case {
        uint16_t mode;
        std::vector<std::string> choices;
    } cases[] = {
        {STATMODE_TOURNAMENT, {"TOURNEY", "ALPHA", "GAMMA"}},
        {STATMODE_FANTASY, {"FANTASY LG.", "BETA", "ALPHA"}},
    };
    // Two teams, with ids 0 and 2: the filter offers ALPHA and GAMMA and leaves BETA out.
    TOUR_teams = {2, {0, 2}};
    const LeagueTeamList saved = SEAS_leagueteams;
    // The ids are deliberately not in rising order, so a filter that sorted them would give ALPHA
    // before BETA and fail.
    SEAS_leagueteams = {2, {1, 0}}; // the fantasy league's teams in its slot order
    for (const Case& c : cases) {
        // The mode has to be set before the screen is opened, as the expected choices differ with
        // it.
        setmode(c.mode);
        StatScreenState s;
        STATS_open(&s);
        std::vector<std::string> choices;
        for (int32_t i = 0; i < STATS_filtercount(&s); i++)
            choices.push_back(filter(s, i));
        EXPECT_EQ(choices, c.choices) << c.mode;
        STATS_close(&s);
    }
    // The team list is a global that outlives this test, so the saved one is put back.
    SEAS_leagueteams = saved;
}

} // namespace
} // namespace stattest
