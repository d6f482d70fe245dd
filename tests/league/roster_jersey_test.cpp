// Tests of jersey numbers: the ranges by position, the next valid number
// with its wrap, free numbers within a team, unique numbers when a team is
// loaded, and position groups.
#include "rosterfixture.h"

namespace {

using rostertest::RosterTest;

// A team as the jersey routines see it: keys (0..n-1) and their records.
struct Team {
    std::vector<uint16_t> keys = std::vector<uint16_t>(ROSTER_SLOTS, ROSTER_NOKEY);
    std::vector<PlayerRecord> records = std::vector<PlayerRecord>(ROSTER_SLOTS);
    uint32_t size = 0;

    Team& add(uint8_t position, uint8_t jersey)
    {
        keys[size] = static_cast<uint16_t>(size);
        records[size].bytes[PLAYER_POSITION] = position;
        records[size].bytes[PLAYER_JERSEY] = jersey;
        size++;
        return *this;
    }
    // Players wearing every number from low to high.
    Team& wearing(uint8_t low, uint8_t high)
    {
        for (uint32_t n = low; n <= high; n++)
            add(POS_QB, static_cast<uint8_t>(n));
        return *this;
    }
};

TEST(RosterJersey, NextValidNumberWraps)
{
    struct Case {
        uint8_t position;
        uint8_t start;
        int32_t step;
        uint8_t expected;
    };
    const Case cases[] = {
        {POS_QB, 5, 1, 6},
        {POS_QB, 19, 1, 1},  // past the range and round through 99
        {POS_K, 1, -1, 19},  // down from 1 wraps to 99
        {POS_WR, 89, 1, 10}, // the second range after the wrap
        {POS_WR, 10, -1, 89},
        {POS_C, 79, 1, 50},
        {POS_LOLB, 59, 1, 90},
        {POS_LOLB, 99, 1, 50},
        {POS_DT, 90, -1, 79},
        {POS_HB, 49, 1, 20},
        {POS_WR | PLAYER_KICKRETURNER, 89, 1, 10}, // returner bits do not matter
        {POS_QB, 0, 1, 1},                         // numbers outside 1-99 start at the ends
        {POS_QB, 255, -1, 19},
        {40, 33, 1, 33}, // no range: the number stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.position) << " " << int(c.start) << " " << c.step);
        EXPECT_EQ(ROSTER_nextvalidnumber(c.position, c.start, c.step), c.expected);
    }
}

TEST(RosterJersey, FreeNumbers)
{
    struct Case {
        const char* what;
        Team team;
        uint8_t position;
        uint8_t start;
        uint8_t expected;
    };
    const Case cases[] = {
        {"next in range", Team().add(POS_WR, 80).add(POS_WR, 80), POS_WR, 80, 81},
        {"worn numbers are passed", Team().add(POS_WR, 80).add(POS_WR, 81).add(POS_WR, 80), POS_WR, 80, 82},
        {"first range full: the second", Team().wearing(80, 89), POS_WR, 80, 10},
        {"kicker, range full: first free above", Team().wearing(1, 19).add(POS_K, 19), POS_K, 19, 20},
        {"kicker from the middle", Team().wearing(1, 25).add(POS_K, 5), POS_K, 5, 26},
        {"kicker at 99 wraps", Team().wearing(1, 19).add(POS_K, 99), POS_K, 99, 20},
        {"no range at all", Team().add(40, 7).add(40, 7), 40, 7, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ROSTER_freejerseynumber(c.team.keys.data(), c.team.records.data(), c.position, c.start), c.expected);
    }
}

// A team's 55 players cannot wear all 99 numbers; a longer list can.
TEST(RosterJersey, AllNumbersWornGivesZero)
{
    std::vector<uint16_t> keys(99);
    std::vector<PlayerRecord> records(99);
    for (uint32_t n = 0; n < 99; n++) {
        keys[n] = static_cast<uint16_t>(n);
        records[n].bytes[PLAYER_JERSEY] = static_cast<uint8_t>(n + 1);
    }
    EXPECT_EQ(ROSTER_freejerseyin(keys.data(), records.data(), 99, POS_K, 5), 0);
    records[40].bytes[PLAYER_JERSEY] = 5; // 41 is free now
    EXPECT_EQ(ROSTER_freejerseyin(keys.data(), records.data(), 99, POS_K, 5), 41);
}

TEST(RosterJersey, FullTeamAndNoList)
{
    Team team;
    for (uint32_t n = 1; n <= ROSTER_SLOTS; n++)
        team.add(POS_QB, static_cast<uint8_t>(n));
    // 56-99 are free, but a QB's range is 1-19: the lowest free number above.
    EXPECT_EQ(ROSTER_freejerseynumber(team.keys.data(), team.records.data(), POS_QB, 3), 56);
    for (uint32_t n = 0; n < ROSTER_SLOTS; n++)
        team.records[n].bytes[PLAYER_JERSEY] = static_cast<uint8_t>(n < 44 ? 56 + n : n - 43);
    // Now 56..99 and 1..11 are worn, 12..55 are free: in range first.
    EXPECT_EQ(ROSTER_freejerseynumber(team.keys.data(), team.records.data(), POS_QB, 3), 12);
    // Without a key list the first number in range is taken, worn or not.
    EXPECT_EQ(ROSTER_freejerseynumber(nullptr, team.records.data(), POS_QB, 3), 4);
    EXPECT_EQ(ROSTER_freejerseynumber(nullptr, team.records.data(), POS_QB, 19), 1);
}

TEST(RosterJersey, PositionGroups)
{
    struct Case {
        uint8_t position;
        uint16_t group;
    };
    for (Case c : {Case{POS_QB, 0}, Case{POS_HB, 1}, Case{POS_RT, 1}, Case{POS_LE, 2}, Case{POS_SS, 2}, Case{POS_K, 3},
                   Case{POS_P, 3}, Case{POS_HB | PLAYER_PUNTRETURNER, 1}, Case{POS_QB | PLAYER_KICKRETURNER, 0}}) {
        SCOPED_TRACE(int(c.position));
        uint8_t record[28];
        std::memset(record, 0xAB, sizeof record);
        ROSTER_positiongroup(record, c.position);
        EXPECT_EQ(record[0], c.group);
        EXPECT_EQ(record[1], 0);
        EXPECT_EQ(record[2], 0xAB);
    }
}

// Loading a team makes its numbers unique: three receivers wearing 80 become
// 80, 81 and 82; the kicker whose range is full goes above his number.
TEST_F(RosterTest, LoadingATeamMakesNumbersUnique)
{
    devdata::RosterArchive a;
    a.date = 7;
    auto player = [&](uint8_t position, uint8_t jersey) {
        a.players.push_back({"P", jersey, position, 0});
        return static_cast<uint16_t>(a.players.size() - 1);
    };
    std::vector<uint16_t> keys = {player(POS_WR, 80), player(POS_TE, 80), player(POS_WR, 80)};
    for (uint8_t n = 1; n <= 19; n++)
        keys.push_back(player(POS_QB, n));
    keys.push_back(player(POS_K, 3));
    keys.push_back(player(POS_P, 20));
    a.teams.push_back({"KEEPERS", 0, 0, keys});
    put("rostdata.dat", a);
    ASSERT_EQ(ROSTER_open(), 1);

    uint16_t teamkeys[ROSTER_SLOTS];
    ASSERT_EQ(ROSTER_getteamplayers(0, teamkeys), ROSTER_KEYBYTES);
    std::vector<PlayerRecord> records(ROSTER_SLOTS);
    ROSTER_loadteamplayers(0, teamkeys, records.data());
    std::vector<uint8_t> numbers;
    for (size_t i = 0; i < keys.size(); i++)
        numbers.push_back(records[i].bytes[PLAYER_JERSEY]);
    std::vector<uint8_t> expected = {80, 81, 82};
    for (uint8_t n = 1; n <= 19; n++)
        expected.push_back(n);
    expected.push_back(21); // 1-19 worn, 20 worn by the punter
    expected.push_back(20);
    EXPECT_EQ(numbers, expected);
    // Slots past the team are empty.
    EXPECT_EQ(records[keys.size()].bytes[PLAYER_JERSEY], PLAYER_NOJERSEY);
    EXPECT_EQ(records[ROSTER_SLOTS - 1].bytes[PLAYER_POSITION], PLAYER_NOPOSITION);
}

} // namespace
