// The season record: a new season, the per-game state machine, playing a
// week around the user's games, standings, the tie-breaker chain, playoffs,
// dates and kick-off times, and the save and load with its checks.
#include "gamedates.h"
#include "seasonfixture.h"

#include "platform/rand.h"

#include <map>
#include <set>

namespace seasontest {
namespace {

TEST_F(SeasonTest, ANewSeasonHasTheBuiltInWeekZeroAndEmptyPlayoffWeeks)
{
    EXPECT_EQ(SEAS_activeleague(), SEAS_MARKSEASON);
    EXPECT_EQ(FE_saveslot, league) << "the league slot is the current one";
    EXPECT_EQ(SEAS_week(), 0);
    EXPECT_EQ(BYTES_le16(SEAS_record + SEAS_QUARTERAT), 300);
    EXPECT_EQ(SEAS_record[SEAS_STYLEAT], 1);
    EXPECT_EQ(SEAS_weekgamecount(0), 15u);
    const uint8_t first[] = {20, 12, 0, 0, 1 << 4, 0};
    EXPECT_EQ(std::memcmp(slotof(0, 0), first, 6), 0);
    for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
        EXPECT_EQ(state(slotof(0, s)), 0);
        EXPECT_EQ(slotof(0, s)[SLOT_USER], 0);
    }
    for (uint32_t week = 17; week < SEAS_WEEKS; week++)
        EXPECT_EQ(SEAS_weekgamecount(week), 0u) << week;
    // The built-in schedule: 16 games a team, 8 at home, one game a week,
    // one week off in weeks 2-8.
    std::map<uint32_t, int> games, home;
    for (uint32_t week = 0; week < SEAS_REGULARWEEKS; week++) {
        std::set<uint32_t> seen;
        for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
            const uint8_t* slot = slotof(week, s);
            if (slot[SLOT_HOME] == SLOT_NOTEAM) continue;
            EXPECT_TRUE(seen.insert(slot[SLOT_HOME]).second);
            EXPECT_TRUE(seen.insert(slot[SLOT_VISITORS]).second);
            games[slot[SLOT_HOME]]++, games[slot[SLOT_VISITORS]]++, home[slot[SLOT_HOME]]++;
        }
        if (week < 2 || week > 8) {
            EXPECT_EQ(seen.size(), 30u) << week;
        }
    }
    for (uint32_t p = 0; p < SEAS_POSITIONS; p++) {
        EXPECT_EQ(games[p], 16) << p;
        EXPECT_EQ(home[p], 8) << p;
    }
    EXPECT_EQ(BYTES_le16(SEAS_record + SEAS_OFFWEEKAT), 0xFFFF);
    EXPECT_EQ(SEAS_nextteam(29), 0u);
    EXPECT_EQ(SEAS_previousteam(0), 29u);
    EXPECT_EQ(SEAS_nextteam(30), 1u) << "a team not in the list";
    EXPECT_STREQ(SEAS_leagueteamname(3), ROSTER_teamname(3));
}

TEST_F(SeasonTest, ANewScheduleRestartsTheSeasonKeepingItsKindTeamsAndUsers)
{
    // A custom season some weeks in: results counted, a user team, honours,
    // a filled playoff slot and a loaded marker.
    SEAS_record[SEAS_KINDAT] = SEAS_CUSTOMKIND;
    SEAS_record[SEAS_USERFLAGSAT + 3] = 1;
    std::swap(SEAS_record[SEAS_TEAMLISTAT + 1], SEAS_record[SEAS_TEAMLISTAT + 2]);
    result(2, 0, 15, 21, 7);
    SEAS_record[SEAS_WEEKAT] = 5;
    SEAS_record[SEAS_LOADEDAT] = SEAS_LOADEDMARK;
    BYTES_putle16(SEAS_record + SEAS_MVPAT, 0x1234);
    BYTES_putle16(SEAS_record + SEAS_OFFWEEKAT, 0x0101);
    slotof(17, 0)[SLOT_HOME] = 1;
    slotof(17, 0)[SLOT_VISITORS] = 2;
    uint8_t teams[SEAS_POSITIONS];
    std::memcpy(teams, SEAS_record + SEAS_TEAMLISTAT, sizeof teams);
    GAME_state.quarterlength = 600;
    GAME_state.style = 2;

    RAND_setseed(4242);
    uint32_t variant = RAND_range(15);
    RAND_setseed(4242);
    SEAS_generateschedule();

    // The generator ran with a variant drawn from RAND_range(15): running it
    // again with that variant writes the same weeks.
    std::vector<uint8_t> weeks(SEAS_record + SEAS_SCHEDULEAT, SEAS_record + SEAS_STANDINGSAT);
    SCHED_generate(variant);
    EXPECT_TRUE(std::equal(weeks.begin(), weeks.end(), SEAS_record + SEAS_SCHEDULEAT));
    EXPECT_EQ(SEAS_activeleague(), SEAS_MARKSEASON);
    EXPECT_EQ(SEAS_week(), 0);
    EXPECT_EQ(SEAS_record[SEAS_KINDAT], SEAS_CUSTOMKIND);
    EXPECT_EQ(std::memcmp(SEAS_record + SEAS_TEAMLISTAT, teams, sizeof teams), 0);
    EXPECT_EQ(SEAS_record[SEAS_USERFLAGSAT + 3], 1);
    EXPECT_EQ(SEAS_leagueteams.ids[1], teams[1]) << "the league team list follows the record's";
    EXPECT_EQ(SEAS_record[SEAS_LOADEDAT], 0);
    EXPECT_EQ(BYTES_le16(SEAS_record + SEAS_QUARTERAT), 600);
    EXPECT_EQ(SEAS_record[SEAS_STYLEAT], 2);
    EXPECT_EQ(BYTES_le16(SEAS_record + SEAS_MVPAT), 0);
    EXPECT_EQ(BYTES_le16(SEAS_record + SEAS_OFFWEEKAT), 0xFFFF);
    for (uint32_t p = 0; p < SEAS_POSITIONS; p++)
        for (uint32_t b = 0; b < SEAS_RECORDBYTES; b++)
            ASSERT_EQ(standing(p)[b], 0) << p << " " << b;
    for (uint32_t week = 17; week < SEAS_WEEKS; week++)
        EXPECT_EQ(SEAS_weekgamecount(week), 0u) << week;
    // Week 0's games of the user's team are user games, the others not.
    uint32_t usergames = 0;
    for (uint32_t s = 0; s < SEAS_weekgamecount(0); s++) {
        const uint8_t* slot = slotof(0, s);
        bool user = slot[SLOT_HOME] == 3 || slot[SLOT_VISITORS] == 3;
        EXPECT_EQ(slot[SLOT_USER], user ? 1 : 0) << s;
        EXPECT_EQ(state(slot), 0) << s;
        usergames += user;
    }
    EXPECT_EQ(usergames, 1u);
}

TEST_F(SeasonTest, AGameIsRevealedQuarterByQuarter)
{
    const struct {
        const char* what;
        uint8_t row[10];
        std::vector<uint8_t> states;
        uint8_t home, visitors;
    } cases[] = {
        {"untied", {7, 0, 3, 7, 0, 0, 14, 3, 0, 0}, {2, 3, 4, 5, 7, 7}, 24, 10},
        {"tied", {7, 0, 0, 7, 3, 3, 0, 0, 6, 0}, {2, 3, 4, 5, 6, 7}, 16, 10},
        {"saturating", {200, 0, 100, 0, 0, 0, 0, 0, 0, 0}, {2, 3, 4, 5, 7, 7}, 255, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::memcpy(simrows[2], c.row, 10);
        uint8_t* slot = slotof(0, 2);
        slot[SLOT_HOMESCORE] = slot[SLOT_VISITORSCORE] = 0;
        slot[SLOT_STATE] = static_cast<uint8_t>((slot[SLOT_STATE] & 0xF0) | SLOT_DUE);
        std::vector<uint8_t> states;
        for (int i = 0; i < 6; i++) {
            SEAS_stepgame(2);
            states.push_back(state(slot));
        }
        EXPECT_EQ(states, c.states);
        EXPECT_EQ(slot[SLOT_HOMESCORE], c.home);
        EXPECT_EQ(slot[SLOT_VISITORSCORE], c.visitors);
        EXPECT_EQ(slot[SLOT_STATE] >> 4, 1) << "the kind is kept";
    }
    // A user game is never stepped.
    uint8_t* user = slotof(0, 3);
    user[SLOT_USER] = 1;
    user[SLOT_STATE] |= SLOT_DUE;
    SEAS_stepgame(3);
    EXPECT_EQ(state(user), SLOT_DUE);
}

TEST_F(SeasonTest, TheWeekPlaysTheComputerGamesAroundTheUsersGames)
{
    // Week 0: slot 13 (kind 3) and slot 9 (kind 2) are the user's games.
    SEAS_record[SEAS_USERFLAGSAT + 7] = 1; // 7-22/3 in slot 13
    SEAS_record[SEAS_USERFLAGSAT + 9] = 1; // 9-5/2 in slot 9
    SEAS_markusergames();
    for (uint32_t s = 0; s < 15; s++)
        simrows[s][0] = static_cast<uint8_t>(10 + s); // every home team wins
    uint8_t game[6] = {};
    EXPECT_EQ(SEAS_playweek(game, 13), 2u);
    EXPECT_EQ(game[0], 7) << "the preferred user game";
    EXPECT_EQ(SEAS_chosenkind(), 3);
    for (uint32_t s = 0; s < 15; s++) {
        uint8_t kind = slotof(0, s)[SLOT_STATE] >> 4;
        bool user = s == 9 || s == 13;
        EXPECT_EQ(state(slotof(0, s)), user || kind > 3 ? 0 : SLOT_FINAL) << s;
    }
    // The user's first game ends; the last one plays every other game.
    slotof(0, 13)[SLOT_STATE] = (3 << 4) | SLOT_FINAL;
    EXPECT_EQ(SEAS_playweek(game, 0), 1u);
    EXPECT_EQ(game[0], 9);
    EXPECT_EQ(state(slotof(0, 14)), SLOT_FINAL) << "kind 4, later than the user's kind 2";
    EXPECT_EQ(standing(20)[STAND_WINS], 1);
    EXPECT_EQ(standing(12)[STAND_LOSSES], 1);
    EXPECT_EQ(BYTES_le16(standing(20) + STAND_FOR), 10);
    slotof(0, 9)[SLOT_STATE] = (2 << 4) | SLOT_FINAL;
    EXPECT_EQ(SEAS_playweek(game, 0), 0u);

    // The last week stays: 21 in a standard season, 20 in a custom one.
    SEAS_record[SEAS_WEEKAT] = 21;
    SEAS_advanceweek();
    EXPECT_EQ(SEAS_week(), 21);
    SEAS_record[SEAS_KINDAT] = SEAS_CUSTOMKIND;
    SEAS_record[SEAS_WEEKAT] = 20;
    SEAS_advanceweek();
    EXPECT_EQ(SEAS_week(), 20);
}

TEST_F(SeasonTest, TheStandingsCountConferenceAndDivisionGames)
{
    blankleague();
    result(0, 0, 1, 21, 14); // same division
    result(1, 0, 5, 10, 10); // same conference
    result(2, 15, 0, 30, 3); // other conference
    result(17, 0, 1, 40, 0); // playoffs count nowhere
    const uint8_t* s = standing(0);
    const uint8_t want[] = {1, 1, 1, 1, 0, 1, 1, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(s, s + 9), std::vector<uint8_t>(want, want + 9));
    EXPECT_EQ(BYTES_le16(s + STAND_FOR), 34);
    EXPECT_EQ(BYTES_le16(s + STAND_AGAINST), 54);
    EXPECT_EQ(state(slotof(17, 0)), SLOT_FINAL);
}

// Tie-breakers among teams of equal records.
TEST_F(SeasonTest, TiesAreBrokenByTheChain)
{
    struct Game {
        uint32_t week;
        uint8_t home, visitors, hs, vs;
    };
    const struct {
        const char* what;
        std::vector<Game> games;
        std::vector<uint16_t> tied;
        uint16_t winner;
    } cases[] = {
        // Head to head among three: 0 and 1 take 4 points of 3 games, 2 is
        // out; the two start again at head to head, where 0 beat 1 (the
        // division percentage would have given it to 1).
        {"three-way restart",
         {{0, 0, 1, 7, 0}, {1, 1, 2, 7, 0}, {2, 1, 2, 7, 0}, {3, 0, 2, 7, 0}, {4, 2, 0, 7, 0}, {5, 1, 3, 7, 0}},
         {0, 1, 2},
         0},
        {"two never restart: division percentage", {{0, 0, 1, 7, 7}, {1, 0, 2, 7, 0}, {2, 1, 15, 7, 0}}, {0, 1}, 0},
        // Different divisions: 0 swept 5 and 10 by the sweep rule.
        {"sweep",
         {{0, 0, 5, 7, 0}, {1, 10, 0, 0, 7}, {2, 5, 10, 3, 0}, {3, 5, 15, 7, 0}, {4, 10, 15, 7, 0}},
         {0, 5, 10},
         0},
        // Different divisions, never met: the conference percentage.
        {"conference", {{0, 1, 0, 7, 0}, {1, 5, 6, 7, 0}}, {0, 5}, 5},
        // Common opponent 20: 0 beat it, 5 lost to it.
        {"common opponents", {{0, 0, 20, 7, 0}, {1, 20, 5, 7, 0}, {2, 5, 21, 7, 0}, {3, 22, 0, 7, 0}}, {0, 5}, 0},
        // Net points in conference games.
        {"conference net points", {{0, 0, 6, 30, 0}, {1, 5, 7, 10, 0}, {2, 20, 0, 1, 0}, {3, 20, 5, 1, 0}}, {0, 5}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        blankleague();
        for (const Game& g : c.games)
            result(g.week, g.home, g.visitors, g.hs, g.vs);
        std::vector<uint16_t> tied = c.tied;
        EXPECT_EQ(SEAS_breaktie(tied.data(), static_cast<uint32_t>(tied.size())), c.winner);
    }
    // Nothing separates them: the seeded draw picks, the same on the same seed.
    blankleague();
    const uint16_t pair[] = {3, 18};
    RAND_setseed(7);
    uint16_t first = SEAS_breaktie(pair, 2);
    RAND_setseed(7);
    EXPECT_EQ(SEAS_breaktie(pair, 2), first);
    // Equal record values: fewer games ranks higher.
    blankleague();
    result(0, 0, 1, 7, 0);
    result(1, 0, 2, 0, 7);
    result(2, 3, 4, 7, 0);
    uint16_t teams[] = {0, 3};
    SEAS_sortteams(teams, 2);
    EXPECT_EQ(teams[0], 3) << "1-0 before 1-1";
}

TEST_F(SeasonTest, PlayoffsSeedAndPairEachRound)
{
    blankleague();
    // Division leaders by wins: 15, 20, 25 and 0, 5, 10; then the wild cards
    // 16, 21, 26 and 6, 11, 1.
    const uint8_t wins[SEAS_POSITIONS] = {5, 1, 0, 0, 0, 4, 3, 0, 0, 0, 3, 2, 0, 0, 0,
                                          5, 3, 0, 0, 0, 4, 2, 0, 0, 0, 3, 1, 0, 0, 0};
    for (uint32_t p = 0; p < SEAS_POSITIONS; p++) {
        uint8_t* s = const_cast<uint8_t*>(standing(p));
        s[STAND_WINS] = wins[p];
        s[STAND_LOSSES] = static_cast<uint8_t>(16 - wins[p]);
    }
    SEAS_record[SEAS_WEEKAT] = 16;
    SEAS_advanceweek();
    EXPECT_EQ(SEAS_week(), 17);
    const uint8_t seeds[12] = {15, 20, 25, 16, 21, 26, 0, 5, 10, 6, 11, 1};
    for (uint32_t n = 0; n < 12; n++)
        EXPECT_EQ(SEAS_record[SEAS_SEEDSAT + 3 * n], seeds[n]) << n;
    EXPECT_EQ(SEAS_record[SEAS_SEEDSAT + 1], 10) << "2 x wins + ties";
    auto game = [](uint32_t week, uint32_t s) {
        return std::vector<uint8_t>{slotof(week, s)[SLOT_HOME], slotof(week, s)[SLOT_VISITORS],
                                    static_cast<uint8_t>(slotof(week, s)[SLOT_STATE] >> 4)};
    };
    EXPECT_EQ(game(17, 0), (std::vector<uint8_t>{25, 26, 9}));
    EXPECT_EQ(game(17, 1), (std::vector<uint8_t>{16, 21, 11}));
    EXPECT_EQ(game(17, 3), (std::vector<uint8_t>{6, 11, 12}));
    auto finish = [](uint32_t week, uint32_t s, bool homewins) {
        uint8_t* slot = slotof(week, s);
        slot[SLOT_HOMESCORE] = homewins ? 20 : 10;
        slot[SLOT_VISITORSCORE] = homewins ? 10 : 20;
        slot[SLOT_STATE] = static_cast<uint8_t>((slot[SLOT_STATE] & 0xF0) | SLOT_FINAL);
    };
    finish(17, 0, false); // seed 6 (26) upsets seed 3: it meets seed 1
    finish(17, 1, true);
    finish(17, 2, true); // seed 3 (10) wins: it meets seed 2
    finish(17, 3, true);
    SEAS_advanceweek();
    EXPECT_EQ(game(18, 0), (std::vector<uint8_t>{15, 26, 9}));
    EXPECT_EQ(game(18, 1), (std::vector<uint8_t>{20, 16, 11}));
    EXPECT_EQ(game(18, 2), (std::vector<uint8_t>{0, 6, 10}));
    EXPECT_EQ(game(18, 3), (std::vector<uint8_t>{5, 10, 12}));
    finish(18, 0, false); // seed 1 loses: the seed-2 game's winner is at home
    finish(18, 1, true);
    finish(18, 2, true);
    finish(18, 3, true);
    SEAS_advanceweek();
    EXPECT_EQ(game(19, 0), (std::vector<uint8_t>{20, 26, 0}));
    EXPECT_EQ(game(19, 1), (std::vector<uint8_t>{0, 5, 2}));
    finish(19, 0, true);
    finish(19, 1, false);
    SEAS_advanceweek();
    EXPECT_EQ(game(20, 0), (std::vector<uint8_t>{5, 20, 1})) << "conference 0's champion at home";
    EXPECT_EQ(SEAS_weekgamecount(20), 1u);
    EXPECT_NE(BYTES_le16(SEAS_record + SEAS_MVPAT), 0) << "the most valuable player is chosen";
    EXPECT_EQ(SEAS_winsinweeks(20, 17, 19), 2u);
    finish(20, 0, false);
    slotof(20, 0)[SLOT_STATE] = (1 << 4) | SLOT_COMPLETE;
    HOST_logtaken();
    SEAS_applyresults();
    SEAS_advanceweek();
    std::vector<std::string> reports = HOST_logtaken();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], "SEASON CHAMPION 20 " + std::string(ROSTER_teamname(20)) + "\n");
    EXPECT_EQ(reports[1].rfind("SEASON WEEK 20 1 ", 0), 0u) << reports[1];
    EXPECT_EQ(reports[1].size(), std::string("SEASON WEEK 20 1 01234567\n").size());
    EXPECT_EQ(game(21, 0), (std::vector<uint8_t>{95, 94, 1}));
    EXPECT_EQ(SEAS_weekgamecount(21), 1u);

    // A custom season stops at the championship.
    SEAS_record[SEAS_KINDAT] = SEAS_CUSTOMKIND;
    SEAS_record[SEAS_WEEKAT] = 20;
    SEAS_advanceweek();
    EXPECT_EQ(SEAS_week(), 20);
}

TEST_F(SeasonTest, DatesAndKickOffTimes)
{
    // Year 0 starts on SEPT. 6; every week and slot kind against the table
    // tests/tools/gamedates.py wrote with Python's datetime from that start.
    for (uint32_t week = 0; week < SEAS_WEEKS; week++)
        for (uint8_t kind = 0; kind < 16; kind++) {
            slotof(week, 14)[SLOT_STATE] = static_cast<uint8_t>(kind << 4);
            EXPECT_STREQ(SEAS_gamedate(week, 14), GAMEDATES[week][kind]) << week << " " << int(kind);
        }
    const struct {
        uint32_t week;
        uint8_t kind;
        const char* time;
    } times[] = {{0, 0, "12:35 PM"}, {0, 1, "1:01 PM"},  {0, 2, "4:15 PM"},   {0, 3, "8:20 PM"},  {0, 4, "8:20 PM"},
                 {0, 5, "12:35 PM"}, {0, 6, "4:15 PM"},  {0, 7, "8:20 PM"},   {0, 8, "12:35 PM"}, {0, 9, "1:01 PM"},
                 {0, 10, "4:15 PM"}, {0, 11, "1:01 PM"}, {0, 12, "4:15 PM"},  {0, 13, "8:20 PM"}, {0, 14, "8:20 PM"},
                 {0, 15, "0:00 PM"}, {16, 6, "4:15 PM"}, {19, 15, "0:00 PM"}, {20, 0, "6:18 PM"}, {20, 15, "6:18 PM"},
                 {21, 3, "5:00 PM"}, {21, 15, "5:00 PM"}};
    for (const auto& t : times) {
        slotof(t.week, 14)[SLOT_STATE] = static_cast<uint8_t>(t.kind << 4);
        EXPECT_STREQ(SEAS_gametime(t.week, 14), t.time) << t.week << " " << int(t.kind);
    }
}

} // namespace
} // namespace seasontest
