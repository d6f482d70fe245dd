// Statistic rows and columns as text, and the ranking builder's filters,
// values, order and limits over a small league and a full-sized one.
#include "statfixture.h"

#include "game/team.h"
#include "league/ranking.h"
#include "league/rating.h"
#include "league/season.h"
#include "league/seasonint.h"
#include "league/seasonrecord.h"
#include "league/statint.h"

#include <algorithm>
#include <string>
#include <vector>

namespace stattest {
namespace {

std::vector<int32_t> itemsof(const RankingList* list)
{
    return std::vector<int32_t>(list->items, list->items + list->count);
}
// For lists built on a column where everybody has the same value: their order says nothing, so
// only the membership is compared.
std::vector<int32_t> sorteditems(const RankingList* list)
{
    std::vector<int32_t> v = itemsof(list);
    std::sort(v.begin(), v.end());
    return v;
}

std::string teamtext(const TeamStatRow& row, int32_t side)
{
    char out[STAT_TEXTBYTES];
    STAT_formatteamrow(row, side, out, sizeof out);
    return out;
}
std::string columntext(int32_t player, const StatColumn& column, int32_t team, uint32_t flags)
{
    char out[STAT_TEXTBYTES];
    STAT_formatplayercolumn(player, column, team, out, sizeof out, flags);
    return out;
}

// A column every player has the same value in, so that only the filters decide.
constexpr StatColumn EVERYONE = {STATKIND_CONSTANT, 1, 0, 0, "ALL\0"};

void setstanding(uint32_t position, uint8_t won, uint8_t lost, uint8_t tied, uint16_t scored, uint16_t allowed)
{
    uint8_t* s = SEAS_standing(position);
    s[STAND_WINS] = won;
    s[STAND_LOSSES] = lost;
    s[STAND_TIES] = tied;
    BYTES_putle16(s + STAND_FOR, scored);
    BYTES_putle16(s + STAND_AGAINST, allowed);
}

TEST_F(StatTest, RowsAndColumnsFormatByKind)
{
    setmode(STATMODE_GAME);
    loadgame(0, 1);
    InGameTeam& own = GAME_teams[0];
    own.score = 24;
    own.teamstats[11] = 125;
    own.teamstats[2] = 45;
    own.teamstats[21] = 10;
    own.teamstats[18] = 4;
    own.teamstats[19] = 1;
    // Statistics 3 to 7 are the five numbers handed to STAT_passerrating below, in the same order.
    // Slot 1's pair, 4 and -2, gives the negative average.
    give(0, 0, {{3, 30}, {4, 20}, {5, 250}, {6, 2}, {7, 1}});
    give(0, 1, {{9, 4}, {10, -2}});

    // Team rows show percentages without a sign and averages with one decimal: 45 / 10 is 4.5, and
    // 125 seconds is 2:05. A zero divisor gives 0 or 0.0. The red-zone kind is 100 less the
    // percentage, 100 - 1 * 100 / 4 = 75, but with no trips it is 0 and not 100. Index 32 gives
    // the score, which is set in own.score and not among the numbered statistics. Kinds that make
    // no sense for a team give an empty text.
    struct TeamCase {
        TeamStatRow row;
        int side;
        const char* expected;
    } teams[] = {
        {{STATKIND_VALUE, 32, 0, "SCORE"}, 0, "24"},
        {{STATKIND_SECONDS, 11, 0, "TIME"}, 0, "2:05"},
        {{STATKIND_SECONDS, 11, 0, "TIME"}, 1, "0:00"},
        {{STATKIND_PERCENT, 5, 4, "ZERO DIVISOR"}, 0, "0"},
        {{STATKIND_AVERAGE, 2, 21, "AVERAGE"}, 0, "4.5"},
        {{STATKIND_AVERAGE, 1, 22, "ZERO DIVISOR"}, 0, "0.0"},
        {{STATKIND_REDZONE, 19, 18, "100 - 25"}, 0, "75"},
        {{STATKIND_REDZONE, 19, 18, "NO TRIPS"}, 1, "0"},
        {{STATKIND_CONSTANT, 7, 0, "CONSTANT"}, 0, ""},
        {{STATKIND_RATING, 0, 0, "RATING"}, 0, ""},
        {{7, 0, 0, "UNKNOWN"}, 0, ""},
    };
    for (const TeamCase& c : teams)
        EXPECT_EQ(teamtext(c.row, c.side), c.expected) << c.row.label << " side " << c.side;
    EXPECT_EQ(teamtext(STAT_gamerows[26], 0), "75") << "the GAME stats row of the defensive red zone";

    // The rating is packed in two halves, whole points in the upper 16 bits and the decimal digit
    // in the lower 16, so the expected text is put together from the halves.
    uint32_t rating = STAT_passerrating(30, 20, 250, 2, 1);
    std::string ratingtext = std::to_string(rating >> 16) + "." + std::to_string(rating & 0xFFFF);
    // Player columns add a percent sign and cut fractions off: 20 of 30 is 66%, and the red-zone
    // kind subtracts that cut figure to give 34%. A player with no attempts shows 0% or 0.0,
    // whereas slot 30, past ALPHA's players, shows nothing at all. Unlike a team row, a column has
    // no text for the seconds kind.
    struct ColumnCase {
        StatColumn column;
        int slot;
        std::string expected;
    } columns[] = {
        {{STATKIND_VALUE, 9, 0, 0, "V"}, 1, "4"},           {{STATKIND_PERCENT, 4, 3, 0, "P"}, 0, "66%"},
        {{STATKIND_PERCENT, 4, 3, 0, "P"}, 1, "0%"},        {{STATKIND_PERCENT, 4, 3, 0, "P"}, 30, ""},
        {{STATKIND_AVERAGE, 10, 9, 0, "A"}, 1, "-0.5"},     {{STATKIND_AVERAGE, 10, 9, 0, "A"}, 0, "0.0"},
        {{STATKIND_AVERAGE, 10, 9, 0, "A"}, 30, ""},        {{STATKIND_REDZONE, 4, 3, 0, "R"}, 0, "34%"},
        {{STATKIND_SECONDS, 9, 0, 0, "S"}, 1, ""},          {{STATKIND_CONSTANT, 9, 0, 0, "C"}, 1, ""},
        {{STATKIND_RATING, 56, 3, 0, "QB"}, 0, ratingtext}, {{7, 9, 0, 0, "U"}, 1, ""},
    };
    for (const ColumnCase& c : columns)
        EXPECT_EQ(columntext(c.slot, c.column, 0, 0), c.expected)
            << "kind " << int{c.column.kind} << " slot " << c.slot;
    // An unused slot has a value of its own, distinct from zero, and that is how the formatter can
    // tell "no player" from "nothing achieved".
    EXPECT_EQ(STAT_playervalue(30, {STATKIND_PERCENT, 4, 3, 0, "P"}, 0, 0), STAT_EMPTY);

    // Both halves of a packed average are signed. -1.5 is a whole part of -1 with a plain 5 below
    // it, but -0.5 has a whole part of 0, which cannot carry a sign, so the lower half holds -5
    // (0xFFFB). Taken as one integer that is 65531, more than the 5 that stands for 0.5, so packed
    // averages must not be compared raw.
    struct ValueCase {
        uint8_t kind;
        int32_t value;
        const char* expected;
    } values[] = {
        {STATKIND_AVERAGE, static_cast<int32_t>(0xFFFF0005u), "-1.5"},
        {STATKIND_AVERAGE, 0x0000FFFB, "-0.5"},
        {STATKIND_AVERAGE, 0x00030007, "3.7"},
        {STATKIND_PERCENT, STAT_EMPTY, ""},
        {STATKIND_REDZONE, 0, "100%"},
    };
    for (const ValueCase& c : values) {
        char out[STAT_TEXTBYTES];
        STAT_formatcolumnvalue(c.kind, c.value, out, sizeof out);
        EXPECT_STREQ(out, c.expected) << c.value;
    }
}

TEST_F(StatTest, TeamListsFollowStandingsConferencesAndTeamStatistics)
{
    STAT_setleaguemode(STATMODE_SEASON);
    BYTES_putle16(SEAS_record + SEAS_MAGICAT, SEAS_MARKSEASON);
    setstanding(0, 5, 3, 1, 200, 150); // ALPHA: conference 0, division 0
    setstanding(1, 6, 2, 0, 180, 100); // BETA: conference 0, division 1
    setstanding(2, 2, 6, 0, 120, 220); // GAMMA: conference 1, division 0
    // The two statistics order the teams differently on purpose: giveaways put BETA first with 2,
    // offence puts GAMMA first with 400. A list sorted in the wrong direction or on the wrong
    // number shows at once.
    const uint16_t giveaways[] = {5, 2, 9}, offence[] = {250, 300, 400};
    for (uint32_t t = 0; t < 3; t++) {
        BYTES_putle16(STAT_teamrecord(STAT_chunk(), t) + 2 * 3, giveaways[t]);
        BYTES_putle16(STAT_teamrecord(STAT_chunk(), t) + 2 * 0, offence[t]);
    }
    const TeamStatRow turnovers = {STATKIND_VALUE, 3, 0, "TURNOVERS"};
    const TeamStatRow total = {STATKIND_VALUE, 0, 0, "TOTAL OFFENSE"};

    // The direction depends on what is ranked. Points scored run downwards, 200, 180, 120, while
    // points allowed run upwards, 100, 150, 220. Division n of a conference is its division 0 bit
    // shifted left by n, and a division nobody plays in gives an empty list, not a null one.
    struct Case {
        const char* what;
        uint32_t flags;
        int32_t standing;
        const TeamStatRow* row;
        int32_t capacity;
        std::vector<int32_t> expected;
    } cases[] = {
        {"record, best first", RANK_TEAMS, STANDKIND_RECORD, nullptr, 30, {1, 0, 2}},
        {"losses, fewest first", RANK_TEAMS, STANDKIND_LOSSES, nullptr, 30, {1, 0, 2}},
        {"points scored, most first", RANK_TEAMS, STANDKIND_SCORED, nullptr, 30, {0, 1, 2}},
        {"points allowed, best defence first", RANK_TEAMS, STANDKIND_ALLOWED, nullptr, 30, {1, 0, 2}},
        {"capacity 2 looks at two teams", RANK_TEAMS, STANDKIND_ALLOWED, nullptr, 2, {1, 0}},
        {"second conference", RANK_TEAMS | RANK_CONF1, STANDKIND_RECORD, nullptr, 30, {2}},
        {"its division 0", RANK_TEAMS | RANK_CONF1DIV0, STANDKIND_RECORD, nullptr, 30, {2}},
        {"its division 1", RANK_TEAMS | (RANK_CONF1DIV0 << 1), STANDKIND_RECORD, nullptr, 30, {}},
        {"first conference", RANK_TEAMS | RANK_CONF0, STANDKIND_RECORD, nullptr, 30, {1, 0}},
        {"its division 0", RANK_TEAMS | RANK_CONF0DIV0, STANDKIND_RECORD, nullptr, 30, {0}},
        {"its division 1", RANK_TEAMS | (RANK_CONF0DIV0 << 1), STANDKIND_RECORD, nullptr, 30, {1}},
        {"its division 2", RANK_TEAMS | (RANK_CONF0DIV0 << 2), STANDKIND_RECORD, nullptr, 30, {}},
        {"giveaways, fewest first", RANK_TEAMS | RANK_TEAMSTATS, 0, &turnovers, 30, {1, 0, 2}},
        {"total offence, most first", RANK_TEAMS | RANK_TEAMSTATS, 0, &total, 30, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        // Either the standing kind or the row decides the value: the row is read when
        // RANK_TEAMSTATS is set, and the standing kind is used in the cases without it, where the
        // row is null.
        RankingSource source;
        source.standing = c.standing;
        source.row = c.row;
        RankingList* list = STAT_buildranking(c.flags, c.capacity, source, 0, {});
        ASSERT_NE(list, nullptr) << c.what;
        EXPECT_EQ(itemsof(list), c.expected) << c.what;
        // The caller owns the list it gets back, so it is freed on each pass before the next one
        // is built.
        STAT_freeranking(list);
    }
}

TEST_F(StatTest, LeagueWidePlayerFiltersKeepTheirPlayers)
{
    playseason();
    // Both ends are included, so range(0, 7) is eight keys.
    auto range = [](int32_t first, int32_t last) {
        std::vector<int32_t> v;
        for (int32_t k = first; k <= last; k++)
            v.push_back(k);
        return v;
    };
    // Keys follow the rosters: ALPHA has 0 to 7, BETA 8 to 12, GAMMA 13 and 14, and the free
    // agents are 15 and 16.
    std::vector<int32_t> conference0 = range(0, 12), all = range(0, 16);
    // Free agents are dropped unless a flag asks for them, even when both conferences are
    // selected; with RANK_KEEPOUTSIDE they come on top of the chosen conference, as in 13 to 16.
    // Codes 23 and 24 pick the kick and punt returners, who are listed at other positions on the
    // roster. The two offence filters split keys 0 to 14 between them with no overlap. When the
    // league and team bits are both set, the league bit wins and players are listed.
    struct Case {
        const char* what;
        uint32_t flags;
        int32_t code;
        std::vector<int32_t> expected;
    } cases[] = {
        {"no filter: free agents dropped", 0, -1, range(0, 14)},
        {"0x10 keeps free agents", RANK_KEEPOUTSIDE, -1, all},
        {"free-agent bit keeps them", RANK_FREEAGENTS, -1, all},
        {"second conference", RANK_CONF1, -1, {13, 14}},
        {"second conference and free agents", RANK_CONF1 | RANK_KEEPOUTSIDE, -1, {13, 14, 15, 16}},
        {"second conference division 0", RANK_CONF1DIV0, -1, {13, 14}},
        {"second conference division 1", RANK_CONF1DIV0 << 1, -1, {}},
        {"second conference division 2", RANK_CONF1DIV0 << 2, -1, {}},
        {"first conference", RANK_CONF0, -1, conference0},
        {"first conference division 0", RANK_CONF0DIV0, -1, range(0, 7)},
        {"first conference division 1", RANK_CONF0DIV0 << 1, -1, range(8, 12)},
        {"both conferences", RANK_CONF0 | RANK_CONF1, -1, range(0, 14)},
        {"position value of quarterbacks", RANK_POSITIONVALUE, POS_QB, {0, 8, 13}},
        {"roster position", RANK_ROSTERPOSITION, POS_WR, {2, 3, 7}},
        {"kick returners", RANK_ROSTERPOSITION, 23, {1, 3, 4}},
        {"punt returners", RANK_POSITION, 24, {2, 7}},
        {"fits the quarterback slot", RANK_POSITIONFIT, POS_QB, {0, 8, 13}},
        {"offence and kickers", RANK_OFFENCEONLY, -1, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 12, 13}},
        {"no offence or kickers", RANK_NOOFFENCE, -1, {5, 11, 14}},
        {"a team bit too gives the player list", RANK_TEAMS, -1, range(0, 14)},
    };
    for (const Case& c : cases) {
        RankingSource source;
        source.column = &EVERYONE;
        RankingExtra extra;
        extra.code = c.code;
        RankingList* list = STAT_buildranking(RANK_LEAGUE | c.flags, 600, source, 0, extra);
        ASSERT_NE(list, nullptr) << c.what;
        EXPECT_EQ(sorteditems(list), c.expected) << c.what;
        STAT_freeranking(list);
    }

    RankingSource source;
    source.column = &EVERYONE;
    // Seventeen players pass this filter, so the capacity of 3 is what ends the list.
    RankingList* capped = STAT_buildranking(RANK_LEAGUE | RANK_KEEPOUTSIDE, 3, source, 0, {});
    EXPECT_EQ(capped->count, 3) << "the list stops growing at its capacity";
    STAT_freeranking(capped);
    // Without a position code the filter keeps everyone in the rosters, and the stored value is
    // the position code itself instead of the column's constant.
    RankingList* positions = STAT_buildranking(RANK_LEAGUE | RANK_POSITIONVALUE, 600, source, 0, {});
    // One entry would count as sorted whatever the order, so at least two are required before the
    // check means anything.
    ASSERT_GT(positions->count, 1);
    EXPECT_TRUE(std::is_sorted(positions->values, positions->values + positions->count))
        << "position codes, smallest first";
    STAT_freeranking(positions);
}

TEST_F(StatTest, QualificationAndNegativeAveragesDecideTheLeaders)
{
    playseason();
    const StatColumn* passing = STAT_categories[0].columns;
    const StatColumn* rushing = STAT_categories[1].columns;
    constexpr uint32_t LEAGUE = 0x40020004 | RANK_KEEPOUTSIDE;

    // Player 8 leads player 0 in both rating and yards, but he has fewer than the 24 attempts
    // asked for after three weeks. He therefore drops out of the rating and percentage lists and
    // stays at the head of the yardage list, which has no minimum.
    struct Case {
        const char* what;
        uint8_t week;
        const StatColumn* table;
        int32_t sorted;
        std::vector<int32_t> expected;
    } cases[] = {
        {"first week: no minimum", 0, passing, 0, {8, 0}},
        {"three weeks in: 24 attempts by QB RTG", 3, passing, 0, {0}},
        {"and by PASS PCT", 3, passing, 3, {0}},
        {"not by PASS YDS", 3, passing, 4, {8, 0}},
        {"negative averages below zero", 0, rushing, 2, {1, 10, 9}},
    };
    for (const Case& c : cases) {
        SEAS_record[SEAS_WEEKAT] = c.week;
        // The minimum follows from the column's divisor statistic. A plain total such as PASS YDS
        // has no divisor that calls for one, so its minimum is 0 and nobody is left out.
        int32_t minimum = STAT_qualifyminimum(c.table[c.sorted].b);
        RankingList* list = STAT_buildrankingfromtable(LEAGUE, 600, c.table, c.sorted, 0, minimum);
        ASSERT_NE(list, nullptr) << c.what;
        EXPECT_EQ(itemsof(list), c.expected) << c.what;
        STAT_freeranking(list);
    }
    // With RANK_SEASONKEYS the first argument is a player's league key and not a roster slot: 10
    // and 9 are two of BETA's players although the team argument is 0.
    EXPECT_EQ(columntext(10, rushing[2], 0, RANK_SEASONKEYS), "-0.5");
    EXPECT_EQ(columntext(9, rushing[2], 0, RANK_SEASONKEYS), "-1.5");
    EXPECT_EQ(columntext(1, rushing[2], 0, RANK_SEASONKEYS), "2.5");

    // The minimum is a weekly figure times the week: 8 for divisor 3, 6 for 9 and 3 for 13, so
    // week 3 gives 24, 18 and 9. Other divisors, and week 0, give 0. The fantasy league counts its
    // own weeks, 8 * 2 = 16, and the tournament and single-game modes ask for no minimum.
    struct MinimumCase {
        uint16_t mode;
        uint8_t seasonweek, fantasyweek;
        int32_t divisor, expected;
    } minimums[] = {
        {STATMODE_SEASON, 3, 0, 3, 24},    {STATMODE_SEASON, 3, 0, 9, 18}, {STATMODE_SEASON, 3, 0, 13, 9},
        {STATMODE_SEASON, 3, 0, 29, 0},    {STATMODE_SEASON, 0, 0, 3, 0},  {STATMODE_FANTASY, 3, 2, 3, 16},
        {STATMODE_TOURNAMENT, 3, 2, 3, 0}, {STATMODE_GAME, 3, 2, 3, 0},
    };
    for (const MinimumCase& c : minimums) {
        setmode(c.mode);
        SEAS_record[SEAS_WEEKAT] = c.seasonweek;
        DRAFT_record[DRAFT_WEEKAT] = c.fantasyweek;
        EXPECT_EQ(STAT_qualifyminimum(c.divisor), c.expected) << "mode " << c.mode << " divisor " << c.divisor;
    }
    // The fantasy week lives in a shared record, so it is put back to 0 and does not carry over
    // into later tests.
    DRAFT_record[DRAFT_WEEKAT] = 0;
}

TEST_F(StatTest, OneTeamListsRankByRatingDepthAndLeaveOutExcludedSlots)
{
    setmode(STATMODE_GAME);
    loadgame(0, 1);
    InGameTeam& alpha = GAME_teams[0];
    // The receivers (slots 2, 3 and 7): attribute 2 and depth numbers.
    const uint8_t attribute[] = {40, 90, 60}, depth[] = {3, 1, 2};
    const int32_t receivers[] = {2, 3, 7};
    for (int i = 0; i < 3; i++) {
        // The offset of 2 within the player's ratings is the same number that extra.rating names
        // below, so the list must pick up exactly these bytes.
        alpha.players[receivers[i]][PLAYER_RATINGS + 2] = attribute[i];
        alpha.depthrank[receivers[i]] = depth[i];
    }
    RankingExtra extra;
    extra.code = POS_WR;
    extra.rating = 2;
    RankingList* byattribute = STAT_buildranking(RANK_ONETEAM | RANK_POSITION | RANK_RATING, 55, {}, 0, extra);
    EXPECT_EQ(itemsof(byattribute), (std::vector<int32_t>{3, 7, 2}));
    // Items and values run in parallel: entry i of one belongs to entry i of the other, so sorting
    // has to move both together.
    EXPECT_EQ(std::vector<int32_t>(byattribute->values, byattribute->values + 3), (std::vector<int32_t>{90, 60, 40}));
    STAT_freeranking(byattribute);

    // Depth sorts the other way from a rating: 1 is the starter, so the smallest number leads.
    RankingList* bydepth = STAT_buildranking(RANK_ONETEAM | RANK_POSITION | RANK_DEPTH, 55, {}, 0, extra);
    EXPECT_EQ(itemsof(bydepth), (std::vector<int32_t>{3, 7, 2})) << "depth 1 first";
    STAT_freeranking(bydepth);

    extra.rating = ROSTER_OVERALL;
    // extra.code still says POS_WR, but without a position flag it has no effect, and the
    // quarterback and backs are listed too. The overall rating is worked out with the importance
    // weighting, which is why the values are compared with ROSTER_ratingwithimportance and not
    // with a stored byte.
    RankingList* overall = STAT_buildranking(RANK_ONETEAM | RANK_OFFENCEONLY | RANK_RATING, 55, {}, 0, extra);
    ASSERT_EQ(overall->count, 7); // slots 0-4, 6 and 7
    for (int32_t i = 0; i < overall->count; i++)
        EXPECT_EQ(overall->values[i], ROSTER_ratingwithimportance(alpha.players[overall->items[i]], 0, 255));
    EXPECT_TRUE(std::is_sorted(overall->values, overall->values + overall->count, std::greater<int32_t>()));
    STAT_freeranking(overall);

    // One byte for each roster slot, nonzero to leave the slot out. The request holds a pointer to
    // this array, so it has to stay alive until the list is built.
    uint8_t excluded[ROSTER_SLOTS] = {};
    excluded[3] = 1;
    extra.excluded = excluded;
    RankingList* left = STAT_buildranking(RANK_ONETEAM | RANK_POSITION | RANK_EXCLUDE, 55, {}, 0, extra);
    EXPECT_EQ(sorteditems(left), (std::vector<int32_t>{2, 7}));
    STAT_freeranking(left);

    // Only used slots with a value in some column of the table.
    give(0, 1, {{9, 4}, {10, 10}});
    // A single count in one statistic is enough to keep slot 0 in the list. Slot 1 leads him in
    // both statistics given here, 4 to 1 and 10 to 0.
    give(0, 0, {{9, 1}});
    RankingList* rushers =
        STAT_buildrankingfromtable(RANK_ONETEAM | RANK_NONZERO, 55, STAT_categories[1].columns, 1, 0, 0);
    EXPECT_EQ(itemsof(rushers), (std::vector<int32_t>{1, 0}));
    STAT_freeranking(rushers);

    // The capacity is forced into the range 0 to RANK_MAXPLAYERS, so a negative or oversized
    // request still returns a list that can be freed.
    RankingList* none = STAT_newranking(-5);
    EXPECT_EQ(none->capacity, 0);
    STAT_freeranking(none);
    RankingList* most = STAT_newranking(5000);
    EXPECT_EQ(most->capacity, RANK_MAXPLAYERS);
    STAT_freeranking(most);
}

TEST_F(StatTest, ScoutingRowsWriteRatiosAndNotApplicable)
{
    playseason();
    BYTES_putle16(STAT_teamrecord(STAT_chunk(), 0) + 2 * 11, 187);
    BYTES_putle16(STAT_teamrecord(STAT_chunk(), 0) + 2 * 2, 45);
    BYTES_putle16(STAT_teamrecord(STAT_chunk(), 0) + 2 * 21, 10);
    // Ratios and percentages are cut after one decimal: 2 of 3 is 66.6%, not 66.7%. A zero divisor
    // gives N / A here, where the statistics screens above show 0. The TIME row differs from the
    // first one in its second field, and that field turns 187 into 3:07, 3 * 60 + 7.
    struct FormatCase {
        ScoutRow row;
        int32_t a, b;
        const char* expected;
    } formats[] = {
        {{"V", 0, 0, 0, SCOUTOP_NONE}, 12, 0, "12"},       {{"A-B", 1, 0, 0, SCOUTOP_MINUS}, 120, 45, "120 - 45"},
        {{"RATIO", 2, 0, 0, SCOUTOP_RATIO}, 10, 4, "2.5"}, {{"PERCENT", 2, 0, 0, SCOUTOP_PERCENT}, 2, 3, "66.6%"},
        {{"ZERO", 2, 0, 0, SCOUTOP_RATIO}, 5, 0, "N / A"}, {{"NEGATIVE", 2, 0, 0, SCOUTOP_RATIO}, -3, 2, "-1.5"},
        {{"TIME", 4, 0, 0, SCOUTOP_NONE}, 187, 0, "3:07"},
    };
    for (const FormatCase& c : formats) {
        char out[24];
        STAT_scoutformat(c.row, c.a, c.b, 0, out, sizeof out);
        EXPECT_STREQ(out, c.expected) << c.row.label;
    }
    // The names bring their own spaces, so two numbers can be joined around them directly, as in
    // "120 - 45".
    EXPECT_STREQ(STAT_scoutopname(SCOUTOP_PLUS), " + ");
    EXPECT_STREQ(STAT_scoutopname(SCOUTOP_PERCENT), " % ");

    char out[24];
    STAT_scoutteamrow(out, sizeof out, 3, 0); // RUSH AVG
    EXPECT_STREQ(out, "4.5");
    STAT_scoutteamrow(out, sizeof out, 8, 0);
    EXPECT_STREQ(out, "3:07");
    STAT_scoutteamrow(out, sizeof out, 5, 2); // PASS AVG without passes
    EXPECT_STREQ(out, "N / A");
    loadgame(0, 1);
    STAT_scoutgrouprow(out, sizeof out, 0, 1, 0); // CMP/ATT of ALPHA's quarterbacks
    EXPECT_STREQ(out, "20 / 30");
    // The row's separator and the number's own minus sign both appear, so a loss of yards reads as
    // a double dash.
    STAT_scoutgrouprow(out, sizeof out, 1, 0, 1); // RUSHING of BETA's backs: 4 carries for -4
    EXPECT_STREQ(out, "4 - -4");
    uint32_t rating = STAT_passerrating(30, 20, 250, 2, 1);
    STAT_scoutgrouprow(out, sizeof out, 0, 7, 0);
    EXPECT_EQ(std::string(out), std::to_string(rating >> 16) + "." + std::to_string(rating & 0xFFFF));
    // The group row above adds up all the backs, -4 yards; this call is limited to one position
    // and finds the halfback's -3.
    EXPECT_EQ(SCOUT_positionstat(1, POS_HB, 10, 1), -3);
}

// A league of 30 full teams and 128 free agents: 1,778 players.
class FullLeague : public StatTest {
protected:
    // Keys are dealt out 55 to a team in order, so team 2 holds 110 to 164, and the free agents
    // start at 30 * 55 = 1650. Team t is in conference t / 15 and division t % 15 / 5: team 27
    // falls in conference 1, division 2. That makes five teams in each division.
    devdata::RosterArchive league() const override
    {
        devdata::RosterArchive a;
        a.date = 300;
        for (uint32_t k = 0; k < RANK_MAXPLAYERS; k++)
            a.players.push_back({"F" + std::to_string(k), static_cast<uint8_t>(1 + k % 99),
                                 static_cast<uint8_t>(k % POS_COUNT), static_cast<uint16_t>(k)});
        for (uint16_t t = 0; t < 30; t++) {
            devdata::RosterTeam team{
                "T" + std::to_string(t), static_cast<uint8_t>(t / 15), static_cast<uint8_t>(t % 15 / 5), {}};
            for (uint16_t s = 0; s < ROSTER_SLOTS; s++)
                team.keys.push_back(static_cast<uint16_t>(t * ROSTER_SLOTS + s));
            a.teams.push_back(team);
        }
        a.freeagents = 128;
        a.firstfreeagent = 30 * ROSTER_SLOTS;
        return a;
    }
};

// The hook is a plain function pointer, so the lambda given to it cannot capture a local counter
// and the count has to live outside the test.
int frames = 0;

TEST_F(FullLeague, ALeagueWideBuildRendersAFrameEveryHundredPlayersAndHoldsAtMost600)
{
    STAT_setleaguemode(STATMODE_SEASON);
    void (*saved)() = STAT_rankingframehook;
    STAT_rankingframehook = [] { frames++; };
    RankingSource source;
    source.column = &EVERYONE;
    frames = 0;
    // The request for 5000 is cut to the 1,778 players there are room for. The hook runs after
    // each full hundred, 1778 / 100 = 17 times, and the last 78 players bring no further frame.
    RankingList* all = STAT_buildranking(RANK_LEAGUE | RANK_KEEPOUTSIDE, 5000, source, 0, {});
    EXPECT_EQ(all->count, RANK_MAXPLAYERS);
    EXPECT_EQ(frames, 17);
    STAT_freeranking(all);
    RankingList* screen = STAT_buildranking(RANK_LEAGUE | RANK_KEEPOUTSIDE, 600, source, 0, {});
    EXPECT_EQ(screen->count, 600);
    STAT_freeranking(screen);
    // The 275 players expected are well under the capacity of 600, so the count comes from the
    // filter and not from the limit.
    RankingList* division = STAT_buildranking(RANK_LEAGUE | (RANK_CONF1DIV0 << 2), 600, source, 0, {});
    EXPECT_EQ(division->count, 5 * 55) << "five teams of the second conference's division 2";
    STAT_freeranking(division);
    // The hook is global, so the old one is restored before the test ends; otherwise later builds
    // would go on counting frames here.
    STAT_rankingframehook = saved;
}

} // namespace
} // namespace stattest
