// The demo roster: every league team has its returners and the file lists
// free agents, so that the statistics store's records and returner tables
// are not empty on the demo set.
#include "devdata/demoset.h"

#include <gtest/gtest.h>

#include <cstdint>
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

} // namespace
