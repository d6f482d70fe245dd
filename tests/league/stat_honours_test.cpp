// Game leaders and honours: game and season scores, stars, the leaders of a
// statistic, the players of the week and the most valuable player.
#include "statfixture.h"

#include "league/season.h"

namespace stattest {
namespace {

// Gives players hand-made game statistics and checks the scores, stars and honours drawn from
// them. A test loads two teams and gives words to their slots, then asks for game results directly
// or lets STAT_addgame add the game to the season totals and the week's tables in SEAS_record. The
// totals build up from game to game, so later figures in a test rest on earlier ones. Players are
// checked by key: slot n of ALPHA is key n and slot n of BETA is 8 + n, so BETA's slot 3 is 11.
uint16_t weekkey(uint32_t table, uint32_t week)
{
    return BYTES_le16(SEAS_record + table + POW_KEYSAT + 2 * week);
}

// A table has one best score, not one per week, so it belongs to the current week.
uint16_t weekbest(uint32_t table)
{
    return BYTES_le16(SEAS_record + table + POW_BESTAT);
}

void newseason(uint8_t week)
{
    // Bytes of 0xFF make a week's key 0xFFFF, which stands for no player chosen.
    std::memset(SEAS_record + SEAS_OFFWEEKAT, 0xFF, 36);
    std::memset(SEAS_record + SEAS_DEFWEEKAT, 0xFF, 36);
    SEAS_record[SEAS_WEEKAT] = week;
}

struct ScoreCase {
    const char* what;
    // Pairs of a statistic's id and its value.
    std::initializer_list<std::pair<int, int>> words;
    int16_t ownscore, otherscore;
    uint16_t expected;
};

TEST_F(StatTest, GameScoresFollowTheFormula)
{
    // In the first case 350 of statistic 5 gives 8 and a bonus of 2, 3 of statistic 6 give 6, -30
    // of statistic 10 takes 1 away and the win adds 4, 19 in all.
    const ScoreCase cases[] = {
        {"passer who won", {{5, 350}, {6, 3}, {10, -30}}, 21, 10, 8 + 2 + 6 - 1 + 4},
        {"receiver who lost", {{14, 250}, {15, 2}}, 10, 21, 12 + 4 + 8},
        {"rusher over 300", {{10, 301}, {11, 1}}, 0, 0, 12 + 7 + 4},
        {"passing bonus above 500", {{5, 501}}, 0, 0, 12 + 10},
        {"defender", {{19, 9}, {20, 1}, {23, 2}, {28, 1}}, 0, 0, 4 + 3 + 10 + 5},
        {"a negative total counts as 0", {{10, -100}}, 0, 3, 0},
    };
    for (const ScoreCase& c : cases) {
        loadgame(0, 1);
        give(0, 0, c.words);
        // Level scores count as no win: the cases at 0 to 0 get no 4 points.
        GAME_teams[0].score = c.ownscore;
        GAME_teams[1].score = c.otherscore;
        EXPECT_EQ(STAT_gamescore(0, 0), c.expected) << c.what;
    }
    EXPECT_EQ(STAT_gamescore(0, 40), 0) << "an empty slot";
}

TEST_F(StatTest, PlayersOfTheWeekAreSetThenReplacedOnlyByHigherScores)
{
    STAT_setleaguemode(STATMODE_SEASON);
    newseason(3);
    // The first game of the week sets both, however low.
    loadgame(0, 1);
    give(0, 0, {{0, 1}, {6, 1}});  // ALPHA's passer: 2
    give(0, 5, {{0, 1}, {19, 2}}); // ALPHA's end: 1
    STAT_addgame();
    EXPECT_EQ(weekkey(SEAS_OFFWEEKAT, 3), 0);
    EXPECT_EQ(weekkey(SEAS_DEFWEEKAT, 3), 5);
    EXPECT_EQ(weekbest(SEAS_OFFWEEKAT), 2);
    EXPECT_EQ(weekbest(SEAS_DEFWEEKAT), 1);
    EXPECT_EQ(SEAS_record[SEAS_OFFWEEKAT + POW_TEAMSAT + 3], 0);
    // A week's line is five 16-bit values, 10 bytes, so week 3 begins at 30.
    EXPECT_EQ(BYTES_les16(SEAS_record + SEAS_OFFWEEKAT + POW_LINESAT + 30 + 0), 0) << "completions";
    EXPECT_EQ(weekkey(SEAS_OFFWEEKAT, 2), 0xFFFF) << "other weeks untouched";

    // Equal does not replace; higher does.
    loadgame(1, 0);
    give(0, 0, {{0, 1}, {6, 1}});  // BETA's passer: 2
    give(0, 3, {{0, 1}, {19, 4}}); // BETA's corner: 2
    STAT_addgame();
    // BETA's passer ties at 2 and ALPHA's stays, while the corner's 2 beats the 1 held so far.
    EXPECT_EQ(weekkey(SEAS_OFFWEEKAT, 3), 0);
    EXPECT_EQ(weekkey(SEAS_DEFWEEKAT, 3), 11);
    EXPECT_EQ(SEAS_record[SEAS_DEFWEEKAT + POW_TEAMSAT + 3], 1);

    // A kick returner is a star like anyone of his position.
    loadgame(0, 1);
    give(0, 1, {{0, 1}, {9, 20}, {10, 90}, {11, 3}, {42, 1}});
    STAT_addgame();
    EXPECT_EQ(weekkey(SEAS_OFFWEEKAT, 3), 1);
    EXPECT_EQ(weekbest(SEAS_OFFWEEKAT), 12 + 3);
    // The last value joins the 3 of statistic 11 and the 1 of statistic 42, though the score of 15
    // counts just the 3.
    const int16_t line[5] = {20, 90, 0, 0, 4};
    for (int v = 0; v < 5; v++)
        EXPECT_EQ(BYTES_les16(SEAS_record + SEAS_OFFWEEKAT + POW_LINESAT + 30 + 2 * v), line[v]) << v;

    // Playoff weeks leave the tables alone.
    uint8_t before[SEAS_RECORDBYTES_ALL];
    std::memcpy(before, SEAS_record, sizeof before);
    SEAS_record[SEAS_WEEKAT] = 18;
    // Copied after the week is set, so that the week byte itself is no difference.
    std::memcpy(before, SEAS_record, sizeof before);
    loadgame(0, 1);
    // Worth 18, above the best of 15, so in a regular week it would replace the player.
    give(0, 0, {{0, 1}, {6, 9}});
    STAT_addgame();
    EXPECT_EQ(std::memcmp(before, SEAS_record, sizeof before), 0);
}

TEST_F(StatTest, TheSeasonScoreCountsWinsAndTheMvpTieGoesToTheLaterKey)
{
    STAT_setleaguemode(STATMODE_SEASON);
    loadgame(0, 1);
    give(0, 0, {{0, 1}, {6, 1}});
    give(1, 0, {{0, 1}, {6, 1}});
    give(0, 6, {{0, 1}, {30, 3}, {37, 2}});
    STAT_addgame();
    EXPECT_EQ(SEAS_playerscore(6), 9 + 4);
    EXPECT_EQ(SEAS_playerscore(0), 2);
    EXPECT_EQ(SEAS_choosemvp(), 6);
    // The teams are not loaded again, so words given before are set to 0 here; otherwise they
    // would be added twice.
    give(0, 6, {{0, 1}, {30, 0}, {37, 0}});
    give(0, 0, {{0, 0}, {6, 6}});
    give(1, 0, {{0, 0}, {6, 6}});
    STAT_addgame();
    // 1 and 6 of statistic 6 make 7 over the two games, at 2 points apiece.
    EXPECT_EQ(SEAS_playerscore(0), 14);
    EXPECT_EQ(SEAS_playerscore(8), 14);
    EXPECT_EQ(SEAS_choosemvp(), 8) << "the later of two equal players";

    // ALPHA (league position 0) won a wild-card game: +5 each.
    uint8_t* wildcard = SEAS_slotat(17, 0);
    wildcard[SLOT_HOME] = 0;
    wildcard[SLOT_VISITORS] = 2;
    wildcard[SLOT_HOMESCORE] = 21;
    wildcard[SLOT_VISITORSCORE] = 7;
    // The state is in the low four bits; the 9 sits above them and must not hide that the game is
    // final.
    wildcard[SLOT_STATE] = (9 << 4) | SLOT_FINAL;
    EXPECT_EQ(SEAS_playerscore(0), 19);
    EXPECT_EQ(SEAS_playerscore(6), 18);
    EXPECT_EQ(SEAS_choosemvp(), 0);
    SEAS_record[SEAS_STANDINGSAT + SEAS_STANDINGBYTES * 1] = 2; // BETA's wins: +8 each
    // Two wins lift 14 to 22, past the 19 of key 0.
    EXPECT_EQ(SEAS_playerscore(8), 22);
    EXPECT_EQ(SEAS_choosemvp(), 8);
    wildcard[SLOT_STATE] = 0;
    EXPECT_EQ(SEAS_playerscore(FREEAGENT0), 0) << "a free agent has no team wins";
}

TEST_F(StatTest, GameLeadersTakeTheFirstOfEqualsAndRatingsNeedFifteenAttempts)
{
    loadgame(0, 1);
    give(0, 0, {{3, 14}, {4, 14}, {5, 300}, {6, 4}}); // perfect, but 14 attempts
    give(1, 0, {{3, 15}, {4, 8}, {5, 90}, {7, 1}});
    give(1, 1, {{9, 20}});
    give(0, 1, {{9, 20}});
    int32_t value = -1, slot = -1;
    // Returns the side and writes the value and slot. Both slots 1 have 20, and side 0 comes
    // first.
    EXPECT_EQ(STAT_gameleader(9, &value, &slot), 0);
    EXPECT_EQ(value, 20);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(STAT_gameleader(3, &value, &slot), 1);
    EXPECT_EQ(value, 15);
    EXPECT_EQ(STAT_gameleader(STAT_RATING, &value, &slot), 1);
    // The rating is fixed point with 16 fraction bits; the leader's value is its whole part.
    EXPECT_EQ(value, static_cast<int32_t>(STAT_passerrating(15, 8, 90, 0, 1) >> 16));
    EXPECT_EQ(slot, 0);
    // Leaves side 0's passer with 14 attempts as the highest, one short of the 15 needed.
    give(1, 0, {{3, 0}});
    STAT_gameleader(STAT_RATING, &value, &slot);
    EXPECT_EQ(value, 0) << "nobody qualifies";
    STAT_gameleader(57, &value, &slot);
    EXPECT_EQ(value, 0);
}

TEST_F(StatTest, StarsNeedAScoreAndKeepTheFirstOfEquals)
{
    loadgame(0, 1);
    EXPECT_EQ(STAT_offencestar(), 0) << "nobody scored: side 0's first key";
    give(0, 2, {{15, 1}});
    give(1, 1, {{15, 1}});
    give(1, 3, {{23, 1}});
    // Keys 2 and 9 score alike, and the first of them is kept.
    EXPECT_EQ(STAT_offencestar(), 2);
    EXPECT_EQ(STAT_defencestar(), 11);
    int16_t line[5];
    STAT_gameline(1, 3, line);
    EXPECT_EQ(line[2], 1);
    EXPECT_EQ(line[4], 0);
}

} // namespace
} // namespace stattest
