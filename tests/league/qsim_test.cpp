// The quick simulator: its routines against hand-worked cases with seeded
// draws (the expected outcome worked out from the same draws taken apart),
// the tie-break rates, and the invariants of 300 simulated games.
#include "game/lineup.h"
#include "game/team.h"
#include "host/log.h"
#include "league/qsim.h"
#include "platform/rand.h"
#include "seasonfixture.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace seasontest {
namespace {

// Far-apart generator states for consecutive trial numbers.
uint32_t mix(uint32_t n)
{
    // The multiplier is odd, so distinct n give distinct 32-bit states, and neighbouring trials
    // start 2654435761 apart modulo 2^32.
    return n * 2654435761u + 0x9E3779B9u;
}

// Most tests here share one pattern: seed the generator, take the draws by hand to predict the
// outcome, seed it again with the same value, then run the routine on a fresh copy of the state.
// The hand draws must match the routine's own in order and range, or the prediction drifts from
// the play.
class QsimTest : public SeasonTest {
protected:
    void SetUp() override
    {
        SeasonTest::SetUp();
        QSIM_testgame = nullptr;
    }
    // Teams 0 and 1 loaded with their depth charts and pick tables; team 0
    // has the ball at midfield, first and ten in the first quarter.
    QuickGameState ready()
    {
        QuickGameState g{};
        // The state refers to the fixture's row, so every copy made from it with "g = base" still
        // writes its result bytes to the same ten-byte array.
        g.result = row;
        LINEUP_loadgameteams(0, 1, 0);
        STAT_cleargame();
        LINEUP_builddepthcharts(0);
        LINEUP_builddepthcharts(1);
        QSIM_buildpicktables(g);
        g.secondsleft = 900;
        g.phase = 1;
        g.offence = 0;
        g.defence = 1;
        g.down = 1;
        g.togo = 10;
        g.kind = QSIM_PASS;
        // Both sides get equal strengths, so these values favour neither team.
        for (int t = 0; t < 2; t++) {
            g.offencecomposite[t] = g.defencecomposite[t] = 120;
            g.rundefence[t] = g.passdefence[t] = 5;
        }
        return g;
    }
    // The first seed from which draws(n) answers true (n: the draws' generator).
    static uint32_t seedwhere(const std::function<bool()>& draws)
    {
        // The search starts at 1 because 0 is the failure answer. Callers must seed again with
        // mix(seed), as the trial draws have already moved the generator on.
        for (uint32_t seed = 1; seed < 1000000; seed++) {
            RAND_setseed(mix(seed));
            if (draws()) return seed;
        }
        // ADD_FAILURE records the failure without leaving; the ASSERT macros cannot be used in a
        // function that returns a value.
        ADD_FAILURE() << "no seed";
        return 0;
    }
    static uint32_t roll(uint32_t n) { return RAND_range(n); }
    // Points by quarter, home and visitors interleaved (quarter q of side t at 2 * q + t), then
    // the tie-break points of each side at 8 and 9.
    uint8_t row[10] = {};
};

TEST_F(QsimTest, AFieldGoalFromTheOpponents35WithKPW200AndKAC150HasChance3)
{
    QuickGameState base = ready();
    int32_t kicker = LINEUP_findslotplayer(0, 0, 6, QP_K, 0);
    ASSERT_GE(kicker, 0);
    GAME_teams[0].players[kicker][PLAYER_RATINGS + QR_KPW] = 200;
    GAME_teams[0].players[kicker][PLAYER_RATINGS + QR_KAC] = 150;
    // The ball is counted in yards from midfield, positive in the offence's own half, with the
    // opponent's goal line at -50. The opponent's 35 is therefore -15.
    base.ball = -15;
    base.down = 4;
    uint32_t made = 0;
    for (uint32_t seed = 1; seed <= 2000; seed++) {
        RAND_setseed(mix(seed));
        // The declarators are evaluated left to right, which fixes the draw order. The limit runs
        // from 1 to 4: a limit draw of 70 gives 70 / 32 + 1 = 3, so a block draw of 2 blocks the
        // kick and one of 3 does not.
        uint32_t block = roll(256), limit = roll(120) / 32 + 1, kick = roll(256);
        QuickGameState g = base;
        RAND_setseed(mix(seed));
        QSIM_fieldgoal(g);
        bool expected = block >= limit && kick < 3;
        ASSERT_EQ(g.quarterpoints[0] == 3, expected) << seed;
        made += expected;
        if (!expected) {
            ASSERT_EQ(g.down, 5) << "a miss or a block hands the ball over";
        }
    }
    // Three chances in 256 over 2000 seeds give about 23 goals; without one the loop would have
    // checked only failures.
    EXPECT_GT(made, 0u);
}

TEST_F(QsimTest, AKickOffWithRolls0To4IsATouchbackAtOwn20)
{
    QuickGameState base = ready();
    base.kind = QSIM_KICKOFF;
    base.ball = 20;
    for (uint32_t seed = 1; seed <= 500; seed++) {
        RAND_setseed(mix(seed));
        int32_t c = static_cast<int32_t>(roll(20));
        QuickGameState g = base;
        RAND_setseed(mix(seed));
        QSIM_resolveplay(g);
        ASSERT_EQ(g.down, 5);
        // The kick lands at 20 - 74 + c: a roll of 4 gives -50, the goal line, while 5 gives -49,
        // one yard short of it and returnable. The touchback spot of -30 is the receiver's own 20,
        // still counted from the kicking side.
        if (c <= 4) {
            ASSERT_EQ(g.ball, -30) << c;
            ASSERT_EQ(g.kind, QSIM_PASS) << "no return";
        } else {
            ASSERT_EQ(g.ball, 20 - 74 + c) << c;
            ASSERT_EQ(g.kind, QSIM_KICKRETURN);
        }
    }
}

TEST_F(QsimTest, PenaltiesGainsAndPuntsAtTheGoalLines)
{
    // Each case names the draws its seed must produce, the play to run and the state expected
    // afterwards.
    const struct {
        const char* what;
        std::function<bool()> draws; // the seed's first draws
        std::function<void(QuickGameState&)> play;
        std::function<void(const QuickGameState&)> check;
    } cases[] = {
        {"an offensive 10 yards at own 5 is cut to 2",
         [] { return roll(100) < 12 && roll(100) >= 50 && roll(100) < 30; },
         [](QuickGameState& g) {
             // Own 5 is 45, with the own goal line at 50. Ten yards back would cross it, so half
             // the distance is taken, 5 / 2 = 2: the ball goes to 47 and 10 to go becomes 12. The
             // 4-yard gain does not count.
             g.ball = 45;
             g.kind = QSIM_RUN;
             EXPECT_EQ(QSIM_applygain(g, 4, QSIM_NONE, QSIM_NONE), QSIM_OFFACCEPTED);
         },
         [](const QuickGameState& g) {
             EXPECT_EQ(g.ball, 47);
             EXPECT_EQ(g.togo, 12);
             EXPECT_EQ(g.kind, QSIM_OFFPENALTY);
             EXPECT_EQ(GAME_teams[0].teamstats[9], 2) << "penalty yards";
         }},
        {"a 30-yard touchdown pass from the opponent's 20 credits 20 yards", [] { return true; },
         [](QuickGameState& g) {
             // Search the seed whose pass scores with no penalty.
             QuickGameState start = g;
             int32_t target = LINEUP_findslotplayer(0, 0, 0, QP_WR, 0);
             for (uint32_t seed = 1; seed < 100000; seed++) {
                 g = start;
                 // Every try credits statistics, so they are cleared along with the state; the
                 // check then sees the scoring try alone.
                 STAT_cleargame();
                 RAND_setseed(mix(seed));
                 QSIM_passyards(g, 0, target, LINEUP_findslotplayer(0, 0, 0, QP_QB, 0), 1);
                 if (g.kind == QSIM_EXTRAPOINT) return;
             }
             ADD_FAILURE() << "no touchdown";
         },
         [](const QuickGameState& g) {
             int32_t target = LINEUP_findslotplayer(0, 0, 0, QP_WR, 0);
             // From -30 only 20 yards remain to the goal line, and the credit stops there however
             // long the pass was.
             EXPECT_EQ(GAME_teams[0].stats[target][14], 20);
             EXPECT_EQ(GAME_teams[0].stats[target][15], 1);
             EXPECT_EQ(g.passing[0], 20);
             EXPECT_EQ(g.quarterpoints[0], 6);
         }},
        {"a punt that reaches the goal line is a touchback", [] { return roll(256) >= 2; },
         [](QuickGameState& g) {
             g.ball = -15; // every distance (35 or more) reaches -50
             EXPECT_NE(QSIM_punt(g) & 0x8000, 0u);
         },
         [](const QuickGameState& g) {
             EXPECT_EQ(g.ball, -30);
             int32_t punter = LINEUP_findslotplayer(0, 0, 5, QP_P, 0);
             // From -15 to -50 is 35 yards. The touchback brings the ball back to -30, but the
             // punter keeps the gross distance.
             EXPECT_EQ(GAME_teams[0].stats[punter][36], 35) << "gross yards to the goal line";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QuickGameState g = ready();
        // The pass case plays from here; the other two set their own spot.
        g.ball = -30;
        uint32_t seed = seedwhere(c.draws);
        RAND_setseed(mix(seed));
        c.play(g);
        c.check(g);
    }
}

TEST_F(QsimTest, FourthAndOneAtOwn45GoesForItOn35In100AndNeverPasses)
{
    QuickGameState base = ready();
    base.down = 4;
    base.togo = 1;
    base.ball = 5;
    uint32_t runs = 0;
    for (uint32_t seed = 1; seed <= 10000; seed++) {
        RAND_setseed(mix(seed));
        bool expected = roll(100) < 35;
        QuickGameState g = base;
        RAND_setseed(mix(seed));
        QSIM_chooseplay(g);
        // ready() leaves the kind at QSIM_PASS, so this also shows that the routine replaced it.
        ASSERT_NE(g.kind, QSIM_PASS) << seed;
        ASSERT_EQ(g.kind == QSIM_RUN, expected) << seed;
        runs += expected;
    }
    // Four standard deviations are about 191, allowing 3309 to 3691 runs. Since runs adds up the
    // predicted draws, this line measures the generator, while the assertions above measure the
    // choice.
    EXPECT_NEAR(runs, 3500.0, 4 * std::sqrt(10000 * 0.35 * 0.65));
}

TEST_F(QsimTest, TheTwoPointChanceTrailingByTwoGrowsByQuarter)
{
    const struct {
        int16_t margin;
        uint16_t quarter;
        uint32_t chance;
    } cases[] = {{-2, 0, 0}, {-2, 1, 20}, {-2, 2, 45}, {-2, 3, 70}, {3, 3, 2}, {-1, 1, 2}};
    // A chance of 0 can never be met by a draw, so that case expects a refusal from every seed.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.margin) + " in quarter " + std::to_string(c.quarter));
        QuickGameState g = ready();
        g.quarter = c.quarter;
        g.earlierpoints[1] = 20;
        // The margin is seen from team 0, which has the ball: -2 gives 18 to 20.
        g.earlierpoints[0] = static_cast<int16_t>(20 + c.margin);
        for (uint32_t seed = 1; seed <= 300; seed++) {
            RAND_setseed(mix(seed));
            bool expected = roll(100) < c.chance;
            RAND_setseed(mix(seed));
            ASSERT_EQ(QSIM_decidetwopoint(g) != 0, expected) << seed;
        }
    }
}

TEST_F(QsimTest, TiesAreBrokenAtTheLeaguesRates)
{
    STAT_setleaguemode(STATMODE_GAME);
    QuickGameState base = ready();
    base.earlierpoints[0] = base.earlierpoints[1] = 17;
    int32_t halfback[2], quarterback[2];
    for (int t = 0; t < 2; t++) {
        halfback[t] = LINEUP_findslotplayer(t, 0, 0, QP_HB, 0);
        quarterback[t] = LINEUP_findslotplayer(t, 0, 0, QP_QB, 0);
    }
    // One seed serves the whole run, and the games draw on from each other, because rates are
    // measured here and not single outcomes.
    RAND_setseed(2024);
    const int n = 10000;
    int broken = 0, fieldgoals = 0, touchdowns = 0, byhalfback = 0;
    for (int i = 0; i < n; i++) {
        QuickGameState g = base;
        STAT_cleargame();
        QSIM_endgame(g);
        // Both bytes at zero mean the tie stands. As row is shared by all passes, this relies on
        // QSIM_endgame setting both bytes each time.
        int w = row[8] ? 0 : row[9] ? 1 : -1;
        if (w < 0) {
            ASSERT_EQ(g.earlierpoints[0], g.earlierpoints[1]);
            continue;
        }
        broken++;
        ASSERT_EQ(g.earlierpoints[w], 17 + row[8 + w]);
        if (row[8 + w] == 3)
            fieldgoals++;
        else {
            touchdowns++;
            // The statistics were cleared for this pass, so a touchdown not credited to the
            // halfback must show as exactly one for the quarterback.
            if (GAME_teams[w].stats[halfback[w]][11])
                byhalfback++;
            else {
                ASSERT_EQ(GAME_teams[w].stats[quarterback[w]][6], 1);
            }
        }
    }
    // Allows four standard deviations plus one: for 10000 games at 0.98 that is 4 * 14 + 1 = 57
    // either side of 9800.
    auto within = [](int count, int total, double p) {
        return std::abs(count - total * p) <= 4 * std::sqrt(total * p * (1 - p)) + 1;
    };
    EXPECT_TRUE(within(broken, n, 0.98)) << broken;
    // This rate and the next are conditional: field goals among broken ties, halfback scores among
    // touchdowns.
    EXPECT_TRUE(within(fieldgoals, broken, 0.75)) << fieldgoals;
    EXPECT_TRUE(within(byhalfback, touchdowns, 0.40)) << byhalfback;
}

// The books of one side after a game: sums of player statistics.
struct Books {
    // Sums wrap at 16 bits like the team totals they are compared with, so a loss held as 65533
    // plus a gain of 10 makes 7.
    uint16_t sum[2][54] = {};
};

Books books()
{
    Books b;
    for (int t = 0; t < 2; t++)
        for (uint32_t p = 0; p < TEAM_ROSTER; p++)
            for (int id = 0; id < 54; id++)
                b.sum[t][id] = static_cast<uint16_t>(b.sum[t][id] + GAME_teams[t].stats[p][id]);
    return b;
}

// "QSIM h-a hs-as plays n" of the last game: the two final scores.
bool lastscores(int& home, int& visitors)
{
    bool found = false;
    // A later matching line overwrites an earlier one, so the last game in the log wins.
    for (const std::string& line : HOST_logtaken()) {
        int h, a, n;
        if (std::sscanf(line.c_str(), "QSIM %d-%d %d-%d plays %d", &h, &a, &home, &visitors, &n) == 5) found = true;
    }
    return found;
}

TEST_F(QsimTest, ThreeHundredGamesKeepTheirBooks)
{
    STAT_setleaguemode(STATMODE_GAME); // no merge: the game's books stay as the game left them
    // Takes out the lines logged so far, leaving the first game to find its own score.
    HOST_logtaken();
    int totalplays = 0;
    for (uint32_t i = 0; i < 300; i++) {
        SCOPED_TRACE(i);
        RAND_setseed(7000 + i);
        // 17 and 12 share no factor, so the pairs repeat only after 204 games and the 300 games
        // visit every one of these week slots.
        uint8_t* slot = SEAS_weekslot(i % 17, i % 12);
        ASSERT_NE(slot[SLOT_HOME], SLOT_NOTEAM);
        QSIM_playgame(slot, row);
        int scores[2];
        ASSERT_TRUE(lastscores(scores[0], scores[1]));
        Books b = books();
        for (int t = 0; t < 2; t++) {
            int sum = row[8 + t];
            for (int q = 0; q < 4; q++)
                sum += row[2 * q + t];
            ASSERT_EQ(sum, scores[t]) << "quarters and tie-break make the score, team " << t;
            const uint16_t* team = GAME_teams[t].teamstats;
            ASSERT_EQ(team[2], b.sum[t][10]) << "rushing yards";
            ASSERT_EQ(team[21], b.sum[t][9]) << "rushing plays";
            ASSERT_EQ(b.sum[t][13], b.sum[t][4]) << "receptions and completions";
            ASSERT_EQ(b.sum[t][14], b.sum[t][5]) << "receiving and passing yards";
            // What one side gives away must be credited to the other side's players, here and for
            // the sacks.
            ASSERT_EQ(b.sum[t][7], b.sum[1 - t][23]) << "interceptions";
            ASSERT_EQ(b.sum[t][8], b.sum[1 - t][20]) << "sacks";
            // The addition is done in int, so it must be cut back to 16 bits: 65532 + 10 is 65542,
            // which becomes 6.
            ASSERT_EQ(static_cast<uint16_t>(team[0]), static_cast<uint16_t>(team[1] + team[2])) << "total yards";
            for (uint32_t p = 0; p < TEAM_ROSTER; p++)
                if (GAME_teams[t].keys[p] == 0xFFFF) {
                    ASSERT_EQ(GAME_teams[t].stats[p][0], 0) << "empty slot " << p;
                }
        }
        totalplays += b.sum[0][3] + b.sum[1][3] + b.sum[0][9] + b.sum[1][9];
    }
    EXPECT_GT(totalplays, 300 * 80) << "a game is a few hundred play steps";
}

TEST_F(QsimTest, AGameMergesIntoTheSeasonOnlyInTheRegularWeeks)
{
    // Weeks 16 and 17 stand on either side of the boundary.
    const struct {
        uint8_t week;
        bool merged;
    } cases[] = {{0, true}, {16, true}, {17, false}, {20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.week));
        STAT_setleaguemode(STATMODE_SEASON);
        ASSERT_NE(STAT_chunk(), nullptr);
        // Only this week changes between cases. The slot played is always the first of week 0, so
        // the merge has to follow the record.
        SEAS_record[SEAS_WEEKAT] = c.week;
        // The copy is taken after the mode is set, so any difference found later comes from the
        // game.
        std::vector<uint8_t> before(STAT_chunk(), STAT_chunk() + STAT_CHUNKBYTES);
        RAND_setseed(55);
        uint8_t* slot = SEAS_weekslot(0, 0);
        QSIM_playgame(slot, row);
        bool changed = !std::equal(before.begin(), before.end(), STAT_chunk());
        EXPECT_EQ(changed, c.merged);
    }
}

TEST_F(QsimTest, ATeamWithEmptyDepthEntriesGetsNothingForAbsentPlayers)
{
    // Team 1 keeps its first 12 players: most formation slots stand empty.
    devdata::RosterArchive league = devdata::demo_league();
    league.teams[1].keys.resize(12);
    // The open roster is closed before its file is replaced, and the season is built again only
    // once the shortened league has been opened.
    ROSTER_close(FE_saveslot);
    put("rostdata.dat", league);
    ASSERT_EQ(ROSTER_open(), 1);
    SEAS_newseason();
    QSIM_testgame = nullptr;
    STAT_setleaguemode(STATMODE_GAME);
    uint8_t slot[6] = {0, 1, 0, 0, 1, 0};
    uint8_t* real = SEAS_weekslot(0, 0);
    // Overwrites the first scheduled game so that the shortened team 1 plays as the visitors.
    std::memcpy(real, slot, 6);
    for (uint32_t seed = 1; seed <= 20; seed++) {
        RAND_setseed(mix(seed));
        QSIM_playgame(real, row);
        for (uint32_t p = 12; p < TEAM_ROSTER; p++)
            for (int id = 0; id < 54; id++)
                ASSERT_EQ(GAME_teams[1].stats[p][id], 0) << p << " " << id;
    }
}

TEST_F(QsimTest, ASlotNamingNoTeamIsRefusedAndScoresNothing)
{
    // Outside the all-star week a byte of 30 or more names no league team.
    for (uint8_t byte : {uint8_t{30}, uint8_t{200}, SLOT_NOTEAM}) {
        uint8_t slot[6] = {0, byte, 0, 0, 1, 0};
        // Starting from ones makes the ten zeros expected below proof that the refused call
        // cleared the row itself.
        std::memset(row, 1, sizeof row);
        HOST_logtaken();
        QSIM_playgame(slot, row);
        std::vector<std::string> log = HOST_logtaken();
        EXPECT_NE(std::find(log.begin(), log.end(), "QSIM_playgame - NO TEAMS 0-" + std::to_string(byte) + "\n"),
                  log.end());
        EXPECT_EQ(std::count(row, row + 10, 0), 10);
    }
}

} // namespace
} // namespace seasontest
