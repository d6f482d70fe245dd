// Stat-line phrases: each form, plurals, the line count and a short buffer.
#include "league/roster.h"
#include "league/stats.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

namespace {

// The position decides what the five values mean: completions, attempts, yards and two touchdown
// counts for a passer; carries, yards, catches, yards and touchdowns for a runner or receiver;
// tackles, sacks, interceptions and fumbles for the rest. Expected holds exactly count strings.
struct LinesCase {
    const char* what;
    uint8_t position;
    int16_t values[5];
    int32_t count;
    std::vector<std::string> expected;
};

// Phrases with a zero count are left out and later ones move up; lines left over hold one space,
// not an empty string. Some positions carry a returner flag, which must not change the form
// chosen.
const LinesCase CASES[] = {
    {"a passer line even for nothing", POS_QB, {0, 0, 0, 0, 0}, 3, {"0 OF 0 FOR 0 YARDS", " ", " "}},
    {"passer with touchdowns",
     POS_QB,
     {12, 20, 1180, 1, 2},
     3,
     {"12 OF 20 FOR 1,180 YARDS", "1 TOUCHDOWN", "2 RUSHING TOUCHDOWNS"}},
    {"passer, one rushing touchdown", POS_QB, {1, 1, 5, 0, 1}, 3, {"1 OF 1 FOR 5 YARDS", "1 RUSHING TOUCHDOWN", " "}},
    {"passer, negative rushing touchdowns are not shown", POS_QB, {1, 1, 5, 0, -1}, 2, {"1 OF 1 FOR 5 YARDS", " "}},
    {"one carry", POS_HB, {1, 4, 0, 0, 0}, 2, {"1 CARRY FOR 4 YARDS", " "}},
    {"carries, catches, touchdowns",
     POS_HB | PLAYER_KICKRETURNER,
     {2, 9, 3, -2, 2},
     3,
     {"2 CARRIES FOR 9 YARDS", "3 CATCHES FOR -2 YARDS", "2 TOUCHDOWNS"}},
    {"a receiver", POS_WR, {0, 0, 1, 12, 1}, 3, {"1 CATCH FOR 12 YARDS", "1 TOUCHDOWN", " "}},
    {"lines run out", POS_WR, {3, 10, 4, 40, 1}, 2, {"3 CARRIES FOR 10 YARDS", "4 CATCHES FOR 40 YARDS"}},
    {"defender: no room for the fumble", POS_LE, {1, 1, 1, 1, 0}, 3, {"1 TACKLE", "1 SACK", "1 INTERCEPTION"}},
    {"defender with room", POS_SS, {5, 0, 2, 2, 0}, 3, {"5 TACKLES", "2 INTERCEPTIONS", "2 FUMBLES RECOVERED"}},
    {"a kicker takes the defender form", POS_K, {3, 0, 0, 1, 0}, 3, {"3 TACKLES", "1 FUMBLE RECOVERED", " "}},
    {"a punter too", POS_P | PLAYER_PUNTRETURNER, {0, 2, 0, 0, 0}, 2, {"2 SACKS", " "}},
    {"nothing to say", POS_DT, {0, 0, 0, 0, 0}, 2, {" ", " "}},
};

TEST(StatLines, EachFormWritesItsPhrases)
{
    for (const LinesCase& c : CASES) {
        char buffers[3][40];
        // Three buffers, so a case may ask for at most three lines.
        char* lines[3] = {buffers[0], buffers[1], buffers[2]};
        STAT_playerlines(c.position, c.count, lines, sizeof buffers[0], c.values);
        std::vector<std::string> got(lines, lines + c.count);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(StatLines, AShortBufferIsCut)
{
    // One byte more than the capacity passed below: the ninth keeps its 'x' unless the writer runs
    // over.
    char buffers[2][9];
    std::memset(buffers, 'x', sizeof buffers);
    char* lines[2] = {buffers[0], buffers[1]};
    const int16_t values[5] = {12, 20, 180, 3, 0};
    STAT_playerlines(POS_QB, 2, lines, 8, values);
    // Seven characters and the terminator fill the eight bytes.
    EXPECT_STREQ(lines[0], "12 OF 2");
    EXPECT_STREQ(lines[1], "3 TOUCH");
    EXPECT_EQ(buffers[0][8], 'x') << "nothing beyond the capacity";
    // A capacity of one has room for the terminator alone.
    STAT_playerlines(POS_QB, 2, lines, 1, values);
    EXPECT_STREQ(lines[0], "");
}

} // namespace
