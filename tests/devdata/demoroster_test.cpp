// The demo roster: every league team has its returners and the file lists
// free agents, so that the statistics store's records and returner tables
// are not empty on the demo set; the older file is the same league with a
// few players moved and a few others in place of the newer file's.
#include "devdata/demoset.h"
#include "devdata/roster_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

uint32_t le(const std::vector<uint8_t>& bytes, size_t at, int n)
{
    uint32_t value = 0;
    for (int i = n - 1; i >= 0; i--)
        value = value << 8 | bytes.at(at + i);
    return value;
}

TEST(DemoRoster, TeamsHaveReturnersAndTheFileListsFreeAgents)
{
    std::vector<uint8_t> file = devdata::demo_roster();
    // Three 12-byte directory entries {offset, size, packed}: teams, players, header.
    uint32_t teams = le(file, 0, 4), players = le(file, 12, 4), header = le(file, 24, 4);
    ASSERT_EQ(le(file, 8, 4), 0u) << "stored, not packed";
    uint32_t playercount = le(file, header + 8, 4);
    uint32_t freeagents = le(file, header + 12, 2);
    uint32_t first = le(file, header + 16, 4);
    EXPECT_EQ(freeagents, 10u);
    EXPECT_EQ(first + freeagents, playercount);

    for (uint32_t t = 0; t < devdata::DEMO_TEAMS; t++) {
        uint32_t kick = 0, punt = 0;
        for (uint32_t slot = 0; slot < 55; slot++) {
            uint32_t key = le(file, teams + 221 * t + 111 + 2 * slot, 2);
            if (key == 0xFFFF) continue;
            ASSERT_LT(key, playercount);
            uint8_t position = file.at(players + 54 * key + 14);
            EXPECT_LE(position & 0x3F, 22) << "a position code under the returner bits";
            kick += (position & 0x80) != 0;
            punt += (position & 0x40) != 0;
        }
        EXPECT_EQ(kick, 2u) << t;
        EXPECT_EQ(punt, 1u) << t;
    }
}

// The identity of the player in a team's slot.
uint32_t identityat(const std::vector<uint8_t>& file, uint32_t team, uint32_t slot)
{
    uint32_t teams = le(file, 0, 4), players = le(file, 12, 4);
    uint32_t key = le(file, teams + 221 * team + 111 + 2 * slot, 2);
    return le(file, players + 54 * key + 50, 2);
}

TEST(DemoRoster, TheOlderFileDiffersByMovedAddedAndRemovedPlayers)
{
    std::vector<uint8_t> newer = devdata::demo_roster(), older = devdata::demo_oldroster();
    uint32_t header = le(older, 24, 4);
    EXPECT_EQ(le(older, header, 4), devdata::DEMO_OLDROSTERDATE);
    EXPECT_LT(devdata::DEMO_OLDROSTERDATE, devdata::DEMO_ROSTERDATE);
    ASSERT_EQ(older.size(), newer.size());

    uint32_t differ = 0;
    for (uint32_t t = 0; t < devdata::DEMO_TEAMS; t++)
        for (uint32_t slot = 0; slot < 45; slot++)
            differ += identityat(older, t, slot) != identityat(newer, t, slot);
    EXPECT_EQ(differ, 2 * std::size(devdata::DEMO_MOVES) + std::size(devdata::DEMO_CHANGES));
    for (const devdata::DemoMove& move : devdata::DEMO_MOVES) {
        EXPECT_EQ(identityat(older, move.from, move.slot), identityat(newer, move.to, move.slot));
        EXPECT_EQ(identityat(older, move.to, move.slot), identityat(newer, move.from, move.slot));
    }
    for (const devdata::DemoChange& change : devdata::DEMO_CHANGES)
        EXPECT_EQ(identityat(older, change.team, change.slot), devdata::DEMO_VETERANIDENTITY + change.team);
}

} // namespace

namespace {

// Each team names its playbooks: its own offensive book (30, the general
// one, past team 29) and one of the two defensive fronts, in both files.
TEST(DemoRoster, TeamsNameTheirPlaybooks)
{
    for (const std::vector<uint8_t>& file : {devdata::demo_roster(), devdata::demo_oldroster()}) {
        const uint32_t teams = le(file, 0, 4);
        for (uint32_t t = 0; t < devdata::DEMO_TEAMS; t++) {
            EXPECT_EQ(file.at(teams + 221 * t + 109), t < 30 ? t : 30u) << t;
            EXPECT_EQ(file.at(teams + 221 * t + 110), t % 2) << t;
        }
    }
}

} // namespace

namespace {

// The whole roster: the league in six divisions of five, every team with
// players holding 45-53 of them, at least the least number of each position a
// team may keep, in numbers of its own and on no other team; the all-star
// squads and the fantasy nickname teams in their places.
TEST(DemoRoster, HoldsTheLeagueTheOtherTeamsAndTheFantasyTeams)
{
    const devdata::RosterArchive league = devdata::demo_league();
    ASSERT_EQ(league.teams.size(), devdata::DEMO_ROSTERTEAMS);
    const std::vector<uint8_t> file = devdata::demo_roster();
    EXPECT_EQ(le(file, 4, 4), devdata::DEMO_ROSTERTEAMS * 221) << "the team entry's size";

    uint32_t divisions[6] = {};
    for (uint32_t t = 0; t < 30; t++) {
        ASSERT_LE(league.teams[t].conference, 1) << t;
        ASSERT_LE(league.teams[t].division, 2) << t;
        divisions[league.teams[t].conference * 3 + league.teams[t].division]++;
    }
    for (uint32_t count : divisions)
        EXPECT_EQ(count, 5u);

    // QB, HB, FB, WR, TE, LT, LG, C, RG, RT, LE, RE, DT, the four linebackers,
    // LCB, RCB, FS, SS, K, P.
    constexpr uint32_t MINIMUMS[23] = {2, 2, 1, 4, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1};
    std::vector<uint32_t> onteam(league.players.size(), 0);
    uint32_t fewest = 55, most = 0;
    for (uint32_t t = 0; t < devdata::DEMO_FANTASYTEAMS; t++) {
        SCOPED_TRACE(t);
        const devdata::RosterTeam& team = league.teams[t];
        fewest = std::min<uint32_t>(fewest, team.keys.size());
        most = std::max<uint32_t>(most, team.keys.size());
        uint32_t positions[23] = {};
        bool worn[100] = {};
        for (uint16_t key : team.keys) {
            ASSERT_LT(key, league.players.size());
            onteam[key]++;
            const devdata::RosterPlayer& player = league.players[key];
            positions[player.position & 0x3F]++;
            EXPECT_FALSE(worn[player.jersey]) << "number " << int(player.jersey);
            worn[player.jersey] = true;
        }
        for (uint32_t p = 0; p < 23; p++)
            EXPECT_GE(positions[p], MINIMUMS[p]) << "position " << p;
        bool allstars = t == devdata::DEMO_ALLSTARS[0] || t == devdata::DEMO_ALLSTARS[1];
        EXPECT_EQ(team.name.find("ALL STARS") != std::string::npos, allstars) << team.name;
    }
    EXPECT_EQ(fewest, 45u);
    EXPECT_EQ(most, 53u);
    for (uint32_t key = 0; key < league.players.size(); key++)
        EXPECT_EQ(onteam[key], key < league.firstfreeagent ? 1u : 0u) << "player " << key;

    const std::pair<uint32_t, const char*> fantasy[] = {{108, "BANDITS"}, {119, "RANGERS"}, {125, "JACKETS"}};
    for (const auto& [t, name] : fantasy)
        EXPECT_EQ(league.teams[t].name, name);
    for (uint32_t t = devdata::DEMO_FANTASYTEAMS; t < devdata::DEMO_ROSTERTEAMS; t++)
        EXPECT_TRUE(league.teams[t].keys.empty()) << t;

    // Payrolls: the teams near the cap total theirs, the others stay well under it.
    for (uint32_t t = 0; t < 30; t++) {
        uint32_t payroll = 0;
        for (uint16_t key : league.teams[t].keys)
            payroll += league.players[key].ratings[19];
        uint32_t expected = 0;
        for (const devdata::DemoPayroll& near : devdata::DEMO_NEARCAP)
            if (near.team == t) expected = near.payroll;
        if (expected) {
            EXPECT_EQ(payroll, expected) << t;
        } else {
            EXPECT_LT(payroll, 1400u) << t;
        }
    }
}

} // namespace
