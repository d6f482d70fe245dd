// The depth charts and the automatic choice of players: the choice's
// fallbacks, the charts of a league team loaded from the roster, a team with
// nobody to put in them, and the team ratings' edges.
#include "devdata/demoset.h"
#include "game/lineup.h"
#include "game/state.h"
#include "game/team.h"
#include "league/rating.h"
#include "league/rosterfixture.h"
#include "plays/playbook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint8_t QB = 0, HB = 1, FB = 2, WR = 3, TE = 4, K = 21, KR = 23;
constexpr uint8_t KICKRET = PLAYER_KICKRETURNER;
// Attribute bytes of a player record.
constexpr uint32_t SPD = PLAYER_RATINGS + 4, KAC = PLAYER_RATINGS + 12;

uint8_t code(uint8_t position, uint8_t variant = 0)
{
    return static_cast<uint8_t>(variant << 5 | position);
}

struct Player {
    uint8_t position;
    uint8_t fatigue = 0;
    uint32_t at = 0; // a rating byte set to value (0: none)
    uint8_t value = 0;
};

// Side 0 with these players in roster slots 0.., every other slot empty,
// and row 0 of its offensive charts with these slot codes and no players.
void team(const std::vector<Player>& players, const std::vector<uint8_t>& codes)
{
    InGameTeam& t = GAME_teams[0];
    t = InGameTeam{};
    for (uint32_t slot = 0; slot < TEAM_ROSTER; ++slot) {
        bool used = slot < players.size();
        t.keys[slot] = used ? static_cast<uint16_t>(100 + slot) : 0xFFFF;
        std::memset(t.players[slot], 50, TEAM_PLAYERBYTES);
        t.players[slot][PLAYER_POSITION] = used ? players[slot].position : PLAYER_NOPOSITION;
        if (used && players[slot].at != 0) t.players[slot][players[slot].at] = players[slot].value;
        t.game[slot].fatigue = used ? players[slot].fatigue : 0;
    }
    LINEUP_clearcharts(0);
    for (uint32_t slot = 0; slot < 11; ++slot)
        t.offencecharts[0][slot] = slot < codes.size() ? codes[slot] : code(TE, 7);
}

class Lineup : public ::testing::Test {
protected:
    void SetUp() override
    {
        state = GAME_state, play = GAME_play;
        GAME_play.offence = 0;
        GAME_play.defence = 1;
    }
    void TearDown() override
    {
        GAME_state = state, GAME_play = play;
        GAME_teams[0] = GAME_teams[1] = InGameTeam{};
    }
    GameState state;
    PlayState play;
};

TEST_F(Lineup, PickFallsBackThroughTheBackupListsAndTheKeyAttribute)
{
    struct Case {
        const char* what;
        std::vector<Player> players;
        uint8_t slotcode;
        bool fatigue;
        int32_t picked;
    };
    const Case cases[] = {
        {"the first of the position", {{HB}, {QB}, {QB}}, code(QB), false, 1},
        {"variant 1 takes the second", {{HB}, {QB}, {QB}}, code(QB, 1), false, 2},
        {"no fullback: the tight end stands in", {{QB}, {TE}, {HB}}, code(FB), false, 1},
        {"a second passer skips the passers in the backups and takes a back", {{QB}, {HB}}, code(QB, 1), false, 1},
        {"nobody of the position or its backups: the best key attribute",
         {{QB, 0, KAC, 10}, {WR, 0, KAC, 90}, {TE, 0, KAC, 40}},
         code(K),
         false,
         1},
        {"a kick returner by his bit", {{WR}, {TE | KICKRET}}, code(KR), false, 1},
        {"no returner: the fifth wide receiver", {{WR}, {WR}, {WR}, {WR}, {WR}, {WR}}, code(KR), false, 4},
        {"too few receivers: the fastest", {{WR, 0, SPD, 60}, {QB, 0, SPD, 90}, {WR, 0, SPD, 70}}, code(KR), false, 1},
        {"fatigue on: a tired first passer is passed over", {{QB, 30}, {QB, 0}}, code(QB), true, 1},
        {"fatigue off: tiredness does not count", {{QB, 30}, {QB, 0}}, code(QB), false, 0},
        {"fatigue on, 24 is still fresh", {{QB, 24}, {QB, 0}}, code(QB), true, 0},
        {"everyone tired: the first of the position all the same", {{QB, 30}, {HB, 30}}, code(QB), true, 0},
        {"an empty roster: nobody", {}, code(QB), false, LINEUP_NOPLAYER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        team(c.players, {c.slotcode});
        GAME_state.fatigueon = c.fatigue ? 1 : 0;
        EXPECT_EQ(LINEUP_pickplayer(0, 0, 0, 0), c.picked);
    }
    // A player who holds another slot of the row is not picked twice.
    team({{QB}, {QB}}, {code(QB), code(HB)});
    LINEUP_setslotplayer(0, 0, 0, 0, 1);
    EXPECT_EQ(LINEUP_pickplayer(0, 0, 0, 0), 1);
    EXPECT_EQ(LINEUP_pickplayer(0, 0, 0, 1), 0) << "his own slot may keep him";
    EXPECT_EQ(LINEUP_pickplayer(0, 0, 0, 11), LINEUP_NOPLAYER) << "no such slot";
    EXPECT_EQ(LINEUP_pickplayer(0, 0, 50, 0), LINEUP_NOPLAYER) << "no such formation";
}

TEST_F(Lineup, TiredPlayersAreReplacedOnlyByAFreshPlayerOfTheirPosition)
{
    GAME_state.lineupsource[0] = 1;
    GAME_teams[0].currentformation = 0;
    struct Case {
        const char* what;
        uint8_t fatigue; // of the starter in slot 0
        std::vector<Player> players;
        int32_t after;
    };
    const Case cases[] = {
        {"41: his backup comes in", 41, {{QB}, {QB}}, 1},
        {"40: he stays", 40, {{QB}, {QB}}, 0},
        {"worn out, but his backup is tired too", 41, {{QB}, {QB, 30}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        team(c.players, {code(QB)});
        GAME_state.fatigueon = 1;
        LINEUP_setslotplayer(0, 0, 0, 0, 0);
        GAME_teams[0].game[0].fatigue = c.fatigue;
        LINEUP_autosubstitute(0);
        EXPECT_EQ(LINEUP_slotplayer(0, 0, 0, 0), c.after);
    }
    // An earlier player of the slot's position takes the slot from a later one,
    // and one of the position from an out-of-place stand-in.
    team({{QB}, {QB}, {HB}}, {code(QB), code(HB)});
    GAME_state.fatigueon = 0;
    LINEUP_setslotplayer(0, 1, 0, 0, 0);
    LINEUP_setslotplayer(0, 0, 0, 0, 1);
    LINEUP_autosubstitute(0);
    EXPECT_EQ(LINEUP_slotplayer(0, 0, 0, 0), 1) << "the first passer holds the back's slot, so the second stays";
    EXPECT_EQ(LINEUP_slotplayer(0, 0, 0, 1), 2) << "the back takes his own slot";
    // Kick returner slots are never changed.
    team({{WR}, {WR | KICKRET}}, {code(KR)});
    LINEUP_setslotplayer(0, 0, 0, 0, 0);
    LINEUP_autosubstitute(0);
    EXPECT_EQ(LINEUP_slotplayer(0, 0, 0, 0), 0);
}

TEST_F(Lineup, ATeamWithNobodyLeavesEverySlotEmpty)
{
    if (PLAY_booksactive() != 0) PLAY_freebooks();
    team({}, {});
    LINEUP_builddepthcharts(0);
    EXPECT_EQ(GAME_teams[0].formations[0], 8) << "the built-in rows";
    EXPECT_EQ(GAME_teams[0].formations[1], 6);
    for (int32_t defence = 0; defence < 2; ++defence)
        for (int32_t formation = 0; formation < GAME_teams[0].formations[defence]; ++formation)
            for (int32_t slot = 0; slot < 11; ++slot)
                EXPECT_EQ(LINEUP_slotplayer(0, defence, formation, slot), LINEUP_EMPTY);
    EXPECT_EQ(LINEUP_findslotplayer(0, 0, 0, QB, 0), -1) << "an empty slot names nobody";
    EXPECT_EQ(LINEUP_findslotplayer(0, 0, 0, K, 0), -1) << "no such slot in the row";
    EXPECT_EQ(LINEUP_slotofplayer(0, 0, 0, 0), -1);
}

// 55 player records, empty until players are put in.
struct Rated {
    uint8_t records[TEAM_ROSTER][TEAM_PLAYERBYTES] = {};
    Rated()
    {
        for (auto& r : records)
            r[PLAYER_POSITION] = PLAYER_NOPOSITION;
    }
    // A player of the position at slot whose overall rating is the nearest
    // to overall that the position's window allows; his rating.
    int32_t put(uint32_t slot, uint8_t position, int32_t overall)
    {
        uint8_t* r = records[slot];
        r[PLAYER_POSITION] = position;
        int32_t best = -1000;
        uint32_t bestv = 0, bestawr = 0;
        for (uint32_t v = 0; v < 256; ++v)
            for (uint32_t awr = 0; awr < 256; ++awr) {
                std::memset(r + PLAYER_RATINGS, static_cast<int>(v), 23);
                r[PLAYER_RATINGS + 6] = static_cast<uint8_t>(awr);
                int32_t got = ROSTER_overallrating(records[0], slot, ROSTER_OVERALL);
                if (std::abs(got - overall) < std::abs(best - overall)) best = got, bestv = v, bestawr = awr;
            }
        std::memset(r + PLAYER_RATINGS, static_cast<int>(bestv), 23);
        r[PLAYER_RATINGS + 6] = static_cast<uint8_t>(bestawr);
        return best;
    }
};

// The rating of a weighted mean of overall ratings.
int32_t rating(int32_t sum, int32_t weights)
{
    int32_t value = (2 * (sum / weights) - 204) * 100 / 256;
    return value < 0 ? 0 : value > 100 ? 100 : value;
}

TEST_F(Lineup, RatingsRunFromOverall102To230)
{
    // A lone passer: the mean is his overall rating.
    for (auto [overall, expected] :
         {std::pair{102, 0}, {103, 0}, {104, 1}, {166, 50}, {229, 99}, {230, 100}, {255, 100}}) {
        SCOPED_TRACE(overall);
        Rated rated;
        ASSERT_EQ(rated.put(0, QB, overall), overall);
        EXPECT_EQ(LINEUP_offenserating(rated.records[0]), expected);
    }
    // Only the first players of a position count, with their weights: the
    // passer and the halfback 6, the fullback 2, the receivers 3, 3 and 1.
    Rated offence;
    int32_t qb = offence.put(0, QB, 230), qb2 = offence.put(1, QB, 0);
    int32_t fb = offence.put(2, FB, 102);
    int32_t wr[4] = {offence.put(3, WR, 230), offence.put(4, WR, 200), offence.put(5, WR, 150), offence.put(6, WR, 0)};
    EXPECT_NE(qb2, qb);
    EXPECT_EQ(LINEUP_offenserating(offence.records[0]),
              rating(6 * qb + 2 * fb + 3 * wr[0] + 3 * wr[1] + wr[2], 6 + 2 + 3 + 3 + 1));

    // The defence: a 4-3 counts two tackles and no right inside linebacker,
    // a 3-4 one tackle and him.
    Rated defence;
    int32_t le = defence.put(0, 10, 230), dt = defence.put(1, 12, 230), dt2 = defence.put(2, 12, 102);
    int32_t rilb = defence.put(3, 15, 230);
    EXPECT_EQ(LINEUP_defenserating(defence.records[0], 0), rating(le + dt + dt2, 3));
    EXPECT_EQ(LINEUP_defenserating(defence.records[0], 1), rating(le + dt + rilb, 3));

    // Special teams: every kicker and punter, and every returner by his
    // return attributes in the returners' window.
    Rated special;
    int32_t k = special.put(0, K, 230), p = special.put(1, 22, 230);
    EXPECT_EQ(LINEUP_specialteamsrating(special.records[0]), rating(k + p, 2));
    special.records[2][PLAYER_POSITION] = WR | KICKRET;
    std::memset(special.records[2] + PLAYER_RATINGS, 0, 23);
    EXPECT_EQ(LINEUP_specialteamsrating(special.records[0]), rating(k + p + 0, 3)) << "a returner of no ability";
    std::memset(special.records[2] + PLAYER_RATINGS, 255, 23);
    EXPECT_EQ(LINEUP_specialteamsrating(special.records[0]), rating(k + p + 255, 3));
    Rated empty;
    EXPECT_EQ(LINEUP_specialteamsrating(empty.records[0]), 0) << "nobody counted";
    EXPECT_EQ(LINEUP_teamrating(empty.records[0], 0), 0);
    // The team: (3 x offence + 3 x defence + special teams) / 7, up from a remainder of 4.
    Rated team;
    team.put(0, QB, 119); // 13
    EXPECT_EQ(LINEUP_teamrating(team.records[0], 0), 6) << "39 = 5 x 7 + 4";
    team.put(0, QB, 118);                            // 12
    team.records[1][PLAYER_POSITION] = 23 | KICKRET; // a returner rating 105: 2
    std::memset(team.records[1] + PLAYER_RATINGS, 112, 23);
    EXPECT_EQ(LINEUP_specialteamsrating(team.records[0]), 2);
    EXPECT_EQ(LINEUP_teamrating(team.records[0], 0), 5) << "38 = 5 x 7 + 3";
}

// A league team loaded from the demo roster for a game.
class LineupRoster : public rostertest::RosterTest {
protected:
    void SetUp() override
    {
        RosterTest::SetUp();
        if (HasFatalFailure()) return;
        put("rostdata.dat", devdata::demo_roster());
        state = GAME_state, play = GAME_play;
        GAME_state.saveslot = static_cast<int16_t>(slot);
        GAME_state.fatigueon = 0;
        GAME_play.offence = 0;
        GAME_play.defence = 1;
        if (PLAY_booksactive() != 0) PLAY_freebooks();
    }
    void TearDown() override
    {
        GAME_state = state, GAME_play = play;
        GAME_teams[0] = GAME_teams[1] = InGameTeam{};
        RosterTest::TearDown();
    }
    GameState state;
    PlayState play;
};

TEST_F(LineupRoster, AGameTeamComesFromTheRosterWithItsDepthCharts)
{
    GAME_teams[0].score = 21;
    GAME_teams[1].timeouts = 0;
    LINEUP_loadgameteams(19, 3, 1);
    EXPECT_EQ(ROSTER_fileheader(), nullptr) << "closed again after the load";
    ASSERT_EQ(ROSTER_open(), 1);
    for (int32_t side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        uint32_t id = side == 0 ? 19 : 3;
        const InGameTeam& t = GAME_teams[side];
        EXPECT_EQ(t.info[0], id);
        EXPECT_EQ(std::memcmp(t.info + 1, ROSTER_teamrecord(id) + 1, TEAM_INFOBYTES - 1), 0);
        uint16_t keys[TEAM_ROSTER];
        ROSTER_getteamplayers(id, keys);
        EXPECT_EQ(std::memcmp(t.keys, keys, sizeof keys), 0);
        EXPECT_EQ(std::memcmp(t.players[0], ROSTER_getplayer(keys[0])->bytes, PLAYER_JERSEY), 0) << "the name";
        EXPECT_EQ(t.timeouts, 3);
        EXPECT_EQ(t.score, 0);
    }

    LINEUP_builddepthcharts(0);
    const InGameTeam& t = GAME_teams[0];
    ASSERT_EQ(t.formations[0], 8);
    ASSERT_EQ(t.formations[1], 6);
    // Every slot of every built-in row holds a player, nobody twice in a row,
    // and a player of the slot's own position wherever the team has one.
    for (int32_t defence = 0; defence < 2; ++defence)
        for (int32_t formation = 0; formation < t.formations[defence]; ++formation) {
            SCOPED_TRACE(::testing::Message() << "defence " << defence << " row " << formation);
            std::vector<int32_t> seen;
            for (int32_t slot = 0; slot < 11; ++slot) {
                int32_t player = LINEUP_slotplayer(0, defence, formation, slot);
                ASSERT_LT(player, static_cast<int32_t>(TEAM_ROSTER));
                EXPECT_EQ(std::count(seen.begin(), seen.end(), player), 0);
                seen.push_back(player);
                int32_t position = LINEUP_slotposition(0, defence, formation, slot);
                int32_t variant = LINEUP_slotvariant(0, defence, formation, slot);
                int32_t own = 0;
                for (uint32_t p = 0; p < TEAM_ROSTER; ++p)
                    own += t.keys[p] != 0xFFFF && (position == KR ? (t.players[p][PLAYER_POSITION] & KICKRET) != 0
                                                                  : (t.players[p][PLAYER_POSITION] & 0x3F) == position);
                bool plain = defence == 0 ? formation <= 4 : formation <= 3; // no returners, no stand-ins
                if (plain && own > variant) {
                    EXPECT_EQ(t.players[player][PLAYER_POSITION] & 0x3F, position) << "slot " << slot;
                }
            }
        }
    // The first passer starts; ranks count the players of a position in roster order.
    int32_t starter = LINEUP_findslotplayer(0, 0, 0, QB, 0);
    ASSERT_GE(starter, 0);
    EXPECT_EQ(LINEUP_depthrank(0, starter), 0);
    for (int32_t p = 0; p < starter; ++p)
        EXPECT_NE(LINEUP_playerposition(0, p) & 0x3F, QB) << "an earlier passer";
    int32_t backup = LINEUP_findslotplayer(0, 0, 6, QB, 1);
    ASSERT_GE(backup, 0);
    if ((LINEUP_playerposition(0, backup) & 0x3F) == QB) {
        EXPECT_EQ(LINEUP_depthrank(0, backup), 1);
    }
    EXPECT_EQ(LINEUP_playerposition(0, 55), PLAYER_NOPOSITION);
}

TEST_F(Lineup, UniformsAndSides)
{
    for (int32_t id = 0; id < 100; ++id)
        EXPECT_EQ(LINEUP_swapsuniforms(id), id == 9 || id == 41 || id == 51 || id == 81 || id == 86 ? 1 : 0) << id;
    LINEUP_swapsides();
    EXPECT_EQ(GAME_play.offence, 1);
    EXPECT_EQ(GAME_play.defence, 0);
}

} // namespace
