// The fantasy league's weeks: the layouts, the group round robins, the
// knock-out rounds from the standings, simulated and user games, the reset,
// and the check a loaded record passes.
#include "fantasyfixture.h"
#include "host/log.h"
#include "league/seasonuser.h"
#include "platform/rand.h"
#include "platform/save.h"

#include <map>
#include <utility>

namespace seasontest {
namespace {

// Simulates every week up to and with the final.
void playall()
{
    // The week count bounds the loop, so a league that failed to reach its end would fail the test
    // and not hang it.
    for (uint32_t w = 0; w < FANT_weeks() && !FANT_leagueover(); w++)
        FANT_simulateweek();
}

// Keeps only the SEAS_load lines, in order. The tests call HOST_logtaken just before a load to
// drop earlier lines, so what is returned here belongs to that load.
std::vector<std::string> loadreports()
{
    std::vector<std::string> out;
    for (const std::string& line : HOST_logtaken())
        if (line.find("SEAS_load") != std::string::npos) out.push_back(line);
    return out;
}

// The visitors come first and the home team second. The bytes are widened so that an unset game
// compares equal to the pair (255, 255).
std::pair<uint32_t, uint32_t> game(uint32_t week, uint32_t g)
{
    const uint8_t* s = FANT_slot(week, g);
    return {s[SLOT_VISITORS], s[SLOT_HOME]};
}

// The slots are the group games plus the knock-out games. 4 teams: 6 weeks of 2 and a final, 13. 8
// teams: 6 weeks of 4, two semi-finals and a final, 27. 16 teams: 10 weeks of 8, then 4, 2 and 1,
// 87.
struct LayoutCase {
    uint8_t teams;
    uint32_t weeks, slots, groupweeks;
};

class FantasyLayouts : public FantasyTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(FantasyLayouts, GroupWeeksAreFullAndEachPairMeetsAsItsGroupsSay)
{
    const LayoutCase& c = GetParam();
    makeleague(c.teams);
    EXPECT_EQ(FANT_weeks(), c.weeks);
    EXPECT_EQ(FANT_groupweeks(), static_cast<int32_t>(c.groupweeks));
    uint32_t slots = 0;
    for (uint32_t w = 0; w < c.weeks; w++)
        slots += static_cast<uint32_t>(FANT_weekgames(w));
    EXPECT_EQ(slots, c.slots);
    // A week past the end answers -1, which is why the sum above stops at the last week before
    // casting to unsigned.
    EXPECT_EQ(FANT_weekgames(c.weeks), -1);

    // Pairs (home, away) of the group weeks; each team once a week.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> met;
    for (uint32_t w = 0; w < c.groupweeks; w++) {
        // A fresh set for the week: an insert that fails means a team is down for two games in it.
        std::set<uint32_t> playing;
        for (int32_t g = 0; g < FANT_weekgames(w); g++) {
            auto [away, home] = game(w, static_cast<uint32_t>(g));
            ASSERT_LT(home, c.teams) << "week " << w << " game " << g;
            EXPECT_TRUE(playing.insert(home).second && playing.insert(away).second) << "week " << w;
            met[{home, away}]++;
        }
    }
    for (uint32_t a = 0; a < c.teams; a++)
        for (uint32_t b = 0; b < c.teams; b++) {
            if (a == b) continue;
            bool group = a / 4 == b / 4;
            // With 16 teams a team plays 6 games in its group and 4 against the other group of its
            // half, which makes the 10 group weeks. For example 5 is at home to 2 once, since 5 >
            // 2 and both are in the first half, while 2 is not at home to 5.
            bool half = c.teams == 16 && a / 8 == b / 8;
            // 4 and 8 teams: home and away within the group; 16: the group
            // once (the lower seed at home), then the half reversed.
            uint32_t expected = c.teams < 16 ? (group ? 1 : 0) : (group ? 1 : a > b && half ? 1 : 0);
            // Looking up a pair that did not meet adds it with count 0, which is the value wanted.
            // The inner parentheses keep the comma in the braces from splitting the macro's
            // arguments.
            EXPECT_EQ((met[{a, b}]), expected) << a << " at home to " << b;
        }
    // The knock-out weeks wait for their round.
    for (uint32_t w = c.groupweeks; w < c.weeks; w++)
        EXPECT_EQ(game(w, 0), std::make_pair(255u, 255u)) << "week " << w;
}

INSTANTIATE_TEST_SUITE_P(Counts, FantasyLayouts,
                         ::testing::Values(LayoutCase{4, 7, 13, 6}, LayoutCase{8, 8, 27, 6},
                                           LayoutCase{16, 13, 87, 10}));

// The higher league slot wins every game, so each group's order is its
// seeds from the top; pairs are (away, home), the finalists lower first.
struct BracketCase {
    uint8_t teams;
    std::vector<std::pair<uint32_t, uint32_t>> quarters, semis; // (away, home)
    std::pair<uint32_t, uint32_t> final;
};

class FantasyBrackets : public FantasyTest, public ::testing::WithParamInterface<BracketCase> {};

TEST_P(FantasyBrackets, KnockOutRoundsFollowTheGroupStandings)
{
    const BracketCase& c = GetParam();
    makeleague(c.teams);
    uint32_t group = static_cast<uint32_t>(FANT_groupweeks());
    // The round robin must be played out first, because the last group week fills the first
    // knock-out round from the standings.
    for (uint32_t w = 0; w < group; w++)
        FANT_simulateweek();
    uint8_t standings[13 * DRAFT_TEAMS];
    std::memcpy(standings, DRAFT_record + DRAFT_STANDINGSAT, sizeof standings);
    uint32_t wins = 0, losses = 0;
    for (uint32_t t = 0; t < c.teams; t++)
        wins += standingof(t)[STAND_WINS], losses += standingof(t)[STAND_LOSSES];
    // One win for each group game: 6 weeks of 2, 6 of 4 or 10 of 8. Together with the equal number
    // of losses this shows that no game was tied.
    EXPECT_EQ(wins, c.teams == 4 ? 12u : c.teams == 8 ? 24u : 80u);
    EXPECT_EQ(wins, losses);

    uint32_t week = group;
    for (auto* round : {&c.quarters, &c.semis}) {
        // An empty round takes up no week. With 4 teams the final is in week 6, with 8 the
        // semi-final comes first and the final is in week 7, and with 16 the rounds are weeks 10,
        // 11 and 12.
        if (round->empty()) continue;
        ASSERT_EQ(FANT_weekgames(week), static_cast<int32_t>(round->size()));
        // The pairings are read before the week is simulated, so they must already have been
        // placed by the week before.
        for (uint32_t g = 0; g < round->size(); g++)
            EXPECT_EQ(game(week, g), (*round)[g]) << "week " << week << " game " << g;
        FANT_simulateweek();
        week++;
    }
    // The two finalists' records tie without a game between them: the
    // draw decides who is at home.
    auto final = game(week, 0);
    // Sorting the two teams makes the comparison independent of who was drawn at home.
    EXPECT_EQ(std::make_pair(std::min(final.first, final.second), std::max(final.first, final.second)), c.final);
    FANT_simulateweek();
    EXPECT_EQ(FANT_leagueover(), 1);
    // FANT_winner answers the league slot, not the team id. The highest slot wins its games, so
    // the champion of 8 teams is 7.
    EXPECT_EQ(FANT_winner(FANT_slot(week, 0)), c.teams - 1u);
    EXPECT_EQ(std::memcmp(standings, DRAFT_record + DRAFT_STANDINGSAT, sizeof standings), 0)
        << "simulated knock-out games leave the standings";
    uint8_t before[DRAFT_RECORDBYTES];
    std::memcpy(before, DRAFT_record, sizeof before);
    // Another advance once the league is over must change no byte of the record, neither the week
    // nor the schedule.
    FANT_buildoradvance();
    EXPECT_EQ(std::memcmp(before, DRAFT_record, sizeof before), 0) << "nothing follows the final";
}

// The first knock-out round pairs the top two of a group, the runner-up away: 2 at 3, 6 at 7. With
// 8 teams the winners 3 and 7 then make the final.
INSTANTIATE_TEST_SUITE_P(Counts, FantasyBrackets,
                         ::testing::Values(BracketCase{4, {}, {}, {2, 3}}, BracketCase{8, {}, {{2, 3}, {6, 7}}, {3, 7}},
                                           BracketCase{
                                               16, {{2, 3}, {6, 7}, {10, 11}, {14, 15}}, {{3, 7}, {11, 15}}, {7, 15}}));

TEST_F(FantasyTest, ATiedKnockOutGameSendsTheAwayTeamOn)
{
    makeleague(8);
    for (uint32_t w = 0; w < 6; w++)
        FANT_simulateweek();
    // Ties are switched on only after the six group weeks, so the standings that seeded the
    // semi-finals hold decided games.
    fantasyties = true;
    // The pairing is noted before the game, so the team that goes on can be compared with the
    // visitors as they were scheduled.
    auto semi = game(6, 0);
    FANT_simulateweek();
    EXPECT_EQ(FANT_slot(6, 0)[SLOT_HOMESCORE], 10);
    EXPECT_EQ(FANT_winner(FANT_slot(6, 0)), semi.first);
    // Either side of the final will do, because home advantage there may fall to the draw.
    EXPECT_EQ(game(7, 0).first == semi.first || game(7, 0).second == semi.first, true);
}

TEST_F(FantasyTest, AUserGameIsBookedIntoTheStandingsInAnyRoundOrGoesBackUnplayed)
{
    makeleague(4);
    for (uint32_t w = 0; w < 6; w++)
        FANT_simulateweek();
    ASSERT_EQ(DRAFT_record[DRAFT_WEEKAT], 6);
    // The final of 4 teams, in week 6. The home team's wins are read before the game so that the
    // one booked win can be told from those of the group weeks.
    auto [away, home] = game(6, 0);
    uint8_t homewins = standingof(home)[STAND_WINS];

    ASSERT_EQ(FANT_startusergame(0), 1);
    EXPECT_EQ(state(FANT_slot(6, 0)), SLOT_DUE);
    EXPECT_EQ(GAME_setup.kind, GAMEKIND_FANTASY);
    // The game set-up lists the home team first, the reverse of the pair from game(). GAME_teams
    // follows the same order, so the 21 to 3 below is a home win.
    EXPECT_EQ(GAME_setup.teams[0], DRAFT_FIRSTID + home);
    EXPECT_EQ(GAME_setup.teams[1], DRAFT_FIRSTID + away);
    // A game left in period 7 has no result to book. The slot falls back to state 0, which lets
    // the same game be started again.
    GAME_state.period = 7;
    FANT_recordusergame();
    EXPECT_EQ(state(FANT_slot(6, 0)), 0) << "no result: unplayed";

    ASSERT_EQ(FANT_startusergame(0), 1);
    GAME_state.period = 4;
    GAME_teams[0].score = 21;
    GAME_teams[1].score = 3;
    FANT_recordusergame();
    EXPECT_EQ(state(FANT_slot(6, 0)), SLOT_FINAL);
    // Unlike a simulated knock-out game, which leaves the standings alone, a game the user plays
    // in the same round adds to them.
    EXPECT_EQ(standingof(home)[STAND_WINS], homewins + 1) << "a user's final counts";
    EXPECT_EQ(FANT_leagueover(), 1);
    EXPECT_EQ(FANT_startusergame(0), 0) << "a final game is not played again";
}

TEST_F(FantasyTest, TheResetRebuildsTheScheduleFromTheFirstWeek)
{
    makeleague(4);
    playall();
    ASSERT_EQ(FANT_leagueover(), 1);
    FANT_resetleague();
    EXPECT_EQ(DRAFT_record[DRAFT_WEEKAT], 0);
    EXPECT_EQ(FANT_leagueover(), 0);
    for (uint32_t t = 0; t < 4; t++) {
        // The seeds are back in slot order, whatever order the played season had left.
        EXPECT_EQ(DRAFT_seed(t), t);
        EXPECT_EQ(standingof(t)[STAND_WINS] + standingof(t)[STAND_LOSSES], 0);
    }
    EXPECT_EQ(state(FANT_slot(0, 0)), 0);
    EXPECT_EQ(game(6, 0), std::make_pair(255u, 255u));
}

TEST_F(FantasyTest, AGameWithNoRoomIsDropped)
{
    makeleague(4);
    // Every slot of every week is full once the knock-out weeks are too.
    for (uint32_t w = 6; w < 7; w++)
        FANT_slot(w, 0)[SLOT_HOME] = FANT_slot(w, 0)[SLOT_VISITORS] = 0;
    uint8_t before[DRAFT_RECORDBYTES];
    std::memcpy(before, DRAFT_record, sizeof before);
    // The answer 0 reports that the game was not placed, and the comparison below covers the whole
    // record, so no other slot may have been overwritten.
    EXPECT_EQ(FANT_placegame(1, 2), 0u);
    EXPECT_EQ(std::memcmp(before, DRAFT_record, sizeof before), 0);
}

TEST_F(FantasyTest, TheWonLostCountsCoverTheGroupWeeksBeforeTheGivenWeek)
{
    makeleague(4);
    playall();
    for (uint32_t t = 0; t < 4; t++) {
        // Week 99 lies beyond the schedule and stands for the whole season. The count still ends
        // at the group weeks, so it matches the standings that simulated knock-out games do not
        // touch.
        EXPECT_EQ(FANT_wins(t, 99), standingof(t)[STAND_WINS]) << "the knock-out games are not counted";
        EXPECT_EQ(FANT_losses(t, 99), standingof(t)[STAND_LOSSES]);
        EXPECT_EQ(FANT_wins(t, 0) + FANT_losses(t, 0) + FANT_ties(t, 0), 0u);
        // The given week itself is left out: 0 counts nothing, and 2 counts weeks 0 and 1, one
        // game in each.
        EXPECT_EQ(FANT_wins(t, 2) + FANT_losses(t, 2), 2u);
    }
}

// ---- the saved record -------------------------------------------------------------------

TEST_F(FantasyTest, ALeagueSavedAndLoadedIsByteForByteTheSame)
{
    makeleague(4);
    FANT_simulateweek();
    ASSERT_EQ(SEAS_save(), 0);
    uint8_t saved[DRAFT_RECORDBYTES];
    std::memcpy(saved, DRAFT_record, sizeof saved);
    // The record in memory is wiped first, so the match below can only come from what the load
    // read back.
    std::memset(DRAFT_record, 0, sizeof DRAFT_record);
    HOST_logtaken();
    ASSERT_EQ(SEAS_load(league), 1);
    EXPECT_EQ(loadreports(), std::vector<std::string>{"SEAS_load FANTASY ACCEPTED\n"});
    EXPECT_EQ(std::memcmp(saved, DRAFT_record, sizeof saved), 0);
    EXPECT_EQ(SEAS_activeleague(), SEAS_MARKFANTASY);
    EXPECT_EQ(SEAS_leagueteams.count, 4);
}

// The pickers of the front office (its trades among them) step through the
// active list: in the league's mode only its own teams, wrapping both ways;
// back in the season the 30 league teams.
TEST_F(FantasyTest, TeamStepsCrossOnlyTheLeaguesTeams)
{
    makeleague(4);
    LEAGUE_setfantasylist();
    const uint32_t ids[4] = {DRAFT_teamid(0), DRAFT_teamid(1), DRAFT_teamid(2), DRAFT_teamid(3)};
    for (uint32_t i = 0; i < 4; i++) {
        EXPECT_EQ(LEAGUE_stepteam(ids[i], 1), ids[(i + 1) % 4]) << i;
        // Adding 3 modulo 4 is a step back without going below zero: from 0 it gives 3.
        EXPECT_EQ(LEAGUE_stepteam(ids[i], -1), ids[(i + 3) % 4]) << i;
    }
    EXPECT_EQ(LEAGUE_stepteam(3, 1), ids[0]) << "a league team outside the list starts at its first";
    EXPECT_EQ(LEAGUE_stepteam(3, -1), ids[3]);
    LEAGUE_setseasonlist();
    // The same rules hold for the season list: 29 wraps to 0, and a fantasy id, now outside the
    // list, starts at the first team.
    EXPECT_EQ(LEAGUE_stepteam(29, 1), 0u);
    EXPECT_EQ(LEAGUE_stepteam(ids[0], 1), 0u);
}

// One way to break a valid record, with the field name that the refusal must report. The function
// alters a copy of the record in place.
struct Hostile {
    const char* field;
    void (*spoil)(uint8_t* r);
};

// The entries break different rules, sometimes two for one field. Team ids fail both for a value
// of 300 and for a repeat of the first id. The name case fills all 12 bytes of the second name,
// which leaves no room for a terminator. The schedule case names team 17 in a league of 16.
const Hostile HOSTILE[] = {
    {"TEAM COUNT", [](uint8_t* r) { r[DRAFT_COUNTAT] = 5; }},
    {"WEEK", [](uint8_t* r) { r[DRAFT_WEEKAT] = 40; }},
    {"TEAM IDS", [](uint8_t* r) { BYTES_putle16(r + DRAFT_IDSAT + 2, 300); }},
    {"TEAM IDS", [](uint8_t* r) { BYTES_putle16(r + DRAFT_IDSAT + 2, BYTES_le16(r + DRAFT_IDSAT)); }},
    {"SEEDS", [](uint8_t* r) { BYTES_putle16(r + DRAFT_SEEDSAT + 2, 20); }},
    {"SEEDS", [](uint8_t* r) { BYTES_putle16(r + DRAFT_SEEDSAT + 2, 0); }},
    {"SCHEDULE TEAMS", [](uint8_t* r) { r[DRAFT_SCHEDULEAT + SLOT_VISITORS] = 17; }},
    {"SCHEDULE STATES", [](uint8_t* r) { r[DRAFT_SCHEDULEAT + SLOT_STATE] = 5; }},
    {"NAMES", [](uint8_t* r) { std::memset(r + DRAFT_NAMESAT + 12, 'A', 12); }},
    {"HUMAN FLAGS", [](uint8_t* r) { r[DRAFT_HUMANAT + 3] = 2; }},
    {"ROUNDS", [](uint8_t* r) { r[DRAFT_ROUNDSAT] = 49; }},
    {"STRATEGIES", [](uint8_t* r) { r[DRAFT_STRATEGYAT] = 3; }},
};

TEST_F(FantasyTest, AHostileRecordIsRefusedWholeWithOneReport)
{
    makeleague(16);
    // A null answer means the record passes. Without this check a refusal below might come from
    // the starting record and not from the change made to it.
    ASSERT_EQ(DRAFT_checkrecord(DRAFT_record), nullptr);
    // The saved chunk is the larger size, so the bytes after the fantasy record are set to zero
    // and not left undefined.
    uint8_t good[SEAS_RECORDBYTES_ALL] = {};
    std::memcpy(good, DRAFT_record, DRAFT_RECORDBYTES);
    for (const Hostile& h : HOSTILE) {
        uint8_t chunk[SEAS_RECORDBYTES_ALL];
        // Starts again from the good record, so just one rule is broken at a time and the reported
        // field is certain.
        std::memcpy(chunk, good, sizeof chunk);
        h.spoil(chunk);
        ASSERT_EQ(SAVE_writechunk("SEAS", chunk, league), -1);
        // Zeroing the live record lets the last check show that a refused load copied nothing into
        // it.
        std::memset(DRAFT_record, 0, sizeof DRAFT_record);
        HOST_logtaken();
        EXPECT_EQ(SEAS_load(league), 0) << h.field;
        EXPECT_EQ(loadreports(),
                  std::vector<std::string>{"SEAS_load - FANTASY " + std::string(h.field) + " REFUSED\n"});
        EXPECT_EQ(BYTES_le16(DRAFT_record), 0) << "nothing of it is taken";
    }
}

TEST_F(FantasyTest, MutatedRecordsAreRefusedOrPlayWithoutFault)
{
    makeleague(8);
    uint8_t good[DRAFT_RECORDBYTES];
    std::memcpy(good, DRAFT_record, sizeof good);
    RAND_setseed(99);
    uint32_t accepted = 0;
    for (uint32_t n = 0; n < 10000; n++) {
        uint8_t chunk[DRAFT_RECORDBYTES];
        std::memcpy(chunk, good, sizeof chunk);
        // Changes 1 to 4 bytes of a fresh copy. A byte may be hit twice or get the value it
        // already had, so some copies still pass.
        for (uint32_t k = 0, flips = 1 + n % 4; k < flips; k++)
            chunk[std::rand() % DRAFT_RECORDBYTES] = static_cast<uint8_t>(std::rand());
        // Refused copies are left here, before the live record is written, so the league functions
        // below only see records that passed the check.
        if (DRAFT_checkrecord(chunk)) continue;
        accepted++;
        std::memcpy(DRAFT_record, chunk, sizeof chunk);
        // The active team list has to be rebuilt from the record just copied in, since its team
        // ids may have changed.
        LEAGUE_setfantasylist();
        uint32_t selected = 0;
        FANT_unfinished(DRAFT_record[DRAFT_WEEKAT], &selected);
        FANT_wins(0, 99);
        // Simulating a week is tried only on accepted copies at multiples of 50, while the two
        // queries above run on each accepted one.
        if (n % 50 == 0) FANT_simulateweek();
    }
    // Guards the test itself: a check that refused everything would leave the calls above unrun
    // and the loop would prove nothing.
    EXPECT_GT(accepted, 0u);
}

} // namespace
} // namespace seasontest
