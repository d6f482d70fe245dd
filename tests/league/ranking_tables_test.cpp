// The league's tables: ordinals, groups of teams in standings order, a
// team's ranks, the fantasy league's groups and the scouting ratings.
#include "statfixture.h"

#include "frontend/femode.h"
#include "game/lineup.h"
#include "league/ranking.h"
#include "league/season.h"
#include "league/seasonint.h"
#include "league/seasonrecord.h"
#include "league/statint.h"
#include "plays/playbook.h"

#include <string>
#include <vector>

namespace stattest {
namespace {

TEST(RankingTables, OrdinalsAndWinningPercentages)
{
    // The teens end in TH whatever their last digit, so 11, 12 and 13 are tried beside 21, 22 and
    // 23, which take ST, ND and RD.
    const std::pair<int, const char*> ordinals[] = {{1, "1ST"},   {2, "2ND"},   {3, "3RD"},   {4, "4TH"},
                                                    {11, "11TH"}, {12, "12TH"}, {13, "13TH"}, {20, "20TH"},
                                                    {21, "21ST"}, {22, "22ND"}, {23, "23RD"}, {30, "30TH"}};
    for (auto [rank, text] : ordinals) {
        char out[8];
        STAT_ordinaltext(rank, out, sizeof out);
        EXPECT_STREQ(out, text) << rank;
    }
    // Wins, losses and ties. A tie counts as half a win: (8 + 0.5) / 16 = 0.53125, shown to three
    // digits without the leading zero. Leaving the tie out would give 8 / 15, or .533.
    const uint8_t eightsevenone[] = {8, 7, 1};
    EXPECT_STREQ(FE_winpercenttext(eightsevenone), ".531");
}

TEST(RankingTables, TheFantasyLeagueHasTheGroupsOfItsSize)
{
    // Groups are numbered from the whole league down: 0 is everybody, 1 and 2 are the halves, 3 to
    // 6 the quarters. Eight teams stop at the halves and four at group 0; the number just past the
    // last group of those two sizes has an empty title and holds no slot.
    struct Case {
        uint32_t teams;
        int32_t group;
        const char* title;
        std::vector<uint32_t> slots;
    } cases[] = {
        {4, 0, "FANTASY LG.", {0, 1, 2, 3}},
        {4, 1, "", {}},
        {8, 0, "FANTASY LG.", {0, 1, 2, 3, 4, 5, 6, 7}},
        {8, 1, "CONF. A", {0, 1, 2, 3}},
        {8, 2, "CONF. B", {4, 5, 6, 7}},
        {8, 3, "", {}},
        {16, 2, "CONF. B", {8, 9, 10, 11, 12, 13, 14, 15}},
        {16, 3, "DIV. A1", {0, 1, 2, 3}},
        {16, 6, "DIV. B2", {12, 13, 14, 15}},
    };
    EXPECT_EQ(STAT_fantasygroups(4), 1);
    EXPECT_EQ(STAT_fantasygroups(8), 3);
    EXPECT_EQ(STAT_fantasygroups(16), 7);
    for (const Case& c : cases) {
        EXPECT_STREQ(STAT_fantasygrouptitle(c.teams, c.group), c.title) << c.teams << " " << c.group;
        std::vector<uint32_t> held;
        // All 16 slots are tried even for the smaller leagues, so a four-team group that also
        // claimed slot 4 would be noticed.
        for (uint32_t slot = 0; slot < 16; slot++)
            if (STAT_fantasygroupholds(c.teams, c.group, slot)) held.push_back(slot);
        EXPECT_EQ(held, c.slots) << c.teams << " " << c.group;
    }
}

void setstanding(uint32_t position, uint8_t won, uint8_t lost)
{
    uint8_t* s = SEAS_standing(position);
    s[STAND_WINS] = won;
    s[STAND_LOSSES] = lost;
}

TEST_F(StatTest, GroupsGatherTheirTeamsInStandingsOrderAndRankThem)
{
    STAT_setleaguemode(STATMODE_SEASON);
    BYTES_putle16(SEAS_record + SEAS_MAGICAT, SEAS_MARKSEASON);
    setstanding(0, 5, 3); // ALPHA: conference 0, division 0
    setstanding(1, 6, 2); // BETA: conference 0, division 1
    setstanding(2, 2, 6); // GAMMA: conference 1, division 0
    // Conference 1 comes before conference 0, and the divisions follow in the same order: 3 and 4
    // belong to conference 1, 6 to 8 to conference 0. BETA at 6-2 is listed ahead of ALPHA at 5-3,
    // and a division without teams gives a count of zero.
    struct GroupCase {
        int32_t group;
        std::vector<uint16_t> expected;
    } groups[] = {{0, {1, 0, 2}}, {1, {2}}, {2, {1, 0}}, {3, {2}}, {4, {}}, {6, {0}}, {7, {1}}, {8, {}}};
    for (const GroupCase& c : groups) {
        uint16_t teams[LEAGUE_TEAMS];
        uint32_t count = STAT_groupteams(c.group, teams);
        EXPECT_EQ(std::vector<uint16_t>(teams, teams + count), c.expected) << STAT_grouptitles[c.group];
    }

    const uint16_t yards[] = {300, 200, 400}, giveaways[] = {5, 2, 9};
    for (uint32_t t = 0; t < 3; t++) {
        BYTES_putle16(STAT_teamrecord(STAT_chunk(), t) + 2 * 10, yards[t]);
        BYTES_putle16(STAT_teamrecord(STAT_chunk(), t) + 2 * 3, giveaways[t]);
    }
    // The three teams are in three different divisions, so the division rank stays 1 and the
    // league rank carries the test. With 400, 300 and 200 yards, GAMMA is first, ALPHA second and
    // BETA third.
    struct RankCase {
        uint8_t week;
        int32_t row;
        uint32_t position;
        int32_t league, division;
    } ranks[] = {
        {0, 0, 1, 1, 1},                                   // every rank 1 before the first week
        {0, 9, 2, 1, 1}, {3, 0, 0, 2, 1},                  // TOTAL YARDS: GAMMA, ALPHA, BETA
        {3, 0, 1, 3, 1}, {3, 0, 2, 1, 1}, {3, 9, 1, 1, 1}, // GIVEAWAYS, fewest first: BETA, ALPHA, GAMMA
        {3, 9, 2, 3, 1},
    };
    for (const RankCase& c : ranks) {
        SEAS_record[SEAS_WEEKAT] = c.week;
        // Both start at 0, which is no rank, so a call that left either of them unwritten would
        // fail the comparison.
        int32_t league = 0, division = 0;
        STAT_teamranks(c.row, c.position, &league, &division);
        EXPECT_EQ(league, c.league) << STAT_teamrows[c.row].label << " position " << c.position;
        EXPECT_EQ(division, c.division) << STAT_teamrows[c.row].label << " position " << c.position;
    }
    EXPECT_EQ(STAT_teamrows[STAT_TEAMROWS].kind, STATKIND_END);
}

// Two teams of the same players' positions and ratings, the second with its
// defensive-front byte set.
class ScoutLeague : public StatTest {
protected:
    devdata::RosterArchive league() const override
    {
        const uint8_t positions[] = {POS_QB,   POS_HB,  POS_FB,  POS_WR, POS_WR, POS_WR, POS_TE,   POS_LT,   POS_LG,
                                     POS_C,    POS_RG,  POS_RT,  POS_LE, POS_RE, POS_DT, POS_LOLB, POS_LILB, POS_RILB,
                                     POS_ROLB, POS_LCB, POS_RCB, POS_FS, POS_SS, POS_K,  POS_P};
        devdata::RosterArchive a;
        a.date = 400;
        for (uint8_t team = 0; team < 2; team++) {
            devdata::RosterTeam t{team == 0 ? "FOUR" : "THREE", 0, team, {}};
            t.defencebook = static_cast<uint8_t>(team);
            for (uint16_t i = 0; i < sizeof positions; i++) {
                uint16_t key = static_cast<uint16_t>(a.players.size());
                devdata::RosterPlayer p{"P" + std::to_string(key), static_cast<uint8_t>(10 + i), positions[i],
                                        static_cast<uint16_t>(key)};
                // The figure depends on the player's place in the list and not on his key, so both
                // teams get equal ratings. They run from 40 to 94: place 12, rating 2 gives 40 +
                // 90 % 55 = 75. The 99 set below therefore beats them all.
                for (int r = 0; r < 21; r++)
                    p.ratings[r] = static_cast<uint8_t>(40 + (i * 7 + r * 3) % 55);
                // The fourth linebacker stands out so that counting him shows.
                if (positions[i] == POS_RILB)
                    for (uint8_t& r : p.ratings)
                        r = 99;
                a.players.push_back(p);
                t.keys.push_back(key);
            }
            a.teams.push_back(t);
        }
        return a;
    }
};

TEST_F(ScoutLeague, AFrontByteRatesTheLineWithOneTackleAndTheLinebackersWithFour)
{
    if (PLAY_booksactive() != 0) PLAY_freebooks();
    setmode(STATMODE_GAME);
    loadgame(0, 1);
    ASSERT_EQ(GAME_teams[0].info[SCOUT_FRONTBYTE], 0);
    ASSERT_EQ(GAME_teams[1].info[SCOUT_FRONTBYTE], 1);
    // The built-in defensive rows, with the places the groups read set by
    // hand: row 0 RE, DT, DT 2, LE, ROLB, LILB, LOLB; row 1's RILB at place 4.
    for (int32_t side = 0; side < 2; side++) {
        // The charts are built before the places are set by hand, so that the hand-set players are
        // the ones the ratings find.
        LINEUP_builddepthcharts(side);
        const int32_t row0[] = {13, 14, LINEUP_EMPTY, 12, 18, 16, 15};
        for (int32_t place = 0; place < 7; place++)
            LINEUP_setslotplayer(side, row0[place], 1, 0, place);
        LINEUP_setslotplayer(side, 17, 1, 1, 4);
    }
    // Side 0 can supply the expected figures for both sides, because the two rosters have the same
    // ratings slot by slot.
    auto rating = [](int32_t slot) { return LINEUP_overallpercent(GAME_teams[0].players[slot]); };
    // Roster slots: 12 LE, 13 RE, 14 DT, 15-18 LOLB LILB RILB ROLB; nobody for a second tackle.
    int32_t four[SCOUT_RATINGS], three[SCOUT_RATINGS];
    SCOUT_groupratings(0, four);
    SCOUT_groupratings(1, three);
    // The empty place adds nothing to the sum but still counts in the divisor, so three linemen
    // are divided by four here.
    EXPECT_EQ(four[4], (rating(12) + rating(13) + rating(14)) / 4) << "two tackle places, one empty";
    EXPECT_EQ(three[4], (rating(12) + rating(13) + rating(14)) / 3) << "one tackle";
    EXPECT_EQ(four[5], (rating(15) + rating(16) + rating(18)) / 3) << "three linebackers";
    EXPECT_EQ(three[5], (rating(15) + rating(16) + rating(17) + rating(18)) / 4) << "four linebackers";
    // Slot 17 is rated 99 throughout and the other three linebackers at most 94, so counting him
    // has to raise the average.
    EXPECT_GT(three[5], four[5]);
    for (int32_t group : {0, 1, 2, 3, 6, 7})
        EXPECT_EQ(four[group], three[group]) << STAT_scoutgroupnames[group];
    EXPECT_EQ(four[0], rating(0));
}

} // namespace
} // namespace stattest
