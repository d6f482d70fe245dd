// A new game through the test-only game entry on the demo set: the title
// reported with its weather, the intro steps in order, the coin toss and its
// words, the opening kick-off by the side the toss named and the first play;
// the skip button cuts every step short, puts everybody on his kick-off spot
// and leaves the toss to run; after the kick-off the game plays on from
// scrimmage.
#include "game/cointoss.h"
#include "game/state.h"
#include "platform/rand.h"
#include "support/game_entry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

using support::GameEntry;

constexpr uint32_t GAMEFRAMES = 3600;
constexpr uint32_t SKIPFRAMES = 1500;
// Shown frames of a seeded game (one in twenty of those it plays): the
// kick-off and three plays from scrimmage.
constexpr uint32_t PLAYONFRAMES = 400;

void newgame(GameSetup& setup)
{
    setup.kind = 8;
    setup.teams[0] = 19;
    setup.teams[1] = 3;
    setup.quarterlength = 60;
    GAME_state.stadium = 0;
    GAME_state.weather = 0;
    // No controller plays: the computer calls and chooses for both teams.
    std::memset(GAME_state.controllers, 0xFF, sizeof GAME_state.controllers);
}

// The logged lines that begin with one of the prefixes, in order.
std::vector<std::string> lines(const std::vector<std::string>& log, std::initializer_list<const char*> prefixes)
{
    std::vector<std::string> out;
    for (const std::string& line : log)
        for (const char* prefix : prefixes)
            if (line.rfind(prefix, 0) == 0) {
                out.push_back(line.substr(0, line.find('\n')));
                break;
            }
    return out;
}

TEST_F(GameEntry, ANewGameRunsFromThePregameThroughTheTossToItsFirstPlay)
{
    EXPECT_EQ(startgame(GAMEFRAMES, newgame), 0);
    const std::vector<std::string> flow = lines(log, {"GAME START", "TITLE", "INTRO", "TOSS", "KICKOFF", "PLAY 1 "});
    const std::vector<std::string> prefixes = {"GAME START 8 resume 0",
                                               "TITLE EXHIBITION GAME ",
                                               "INTRO step 1",
                                               "INTRO step 2 matchup",
                                               "INTRO step 3",
                                               "INTRO step 4 title",
                                               "INTRO step 5",
                                               "INTRO waitset",
                                               "TOSS call ",
                                               "KICKOFF kicker ",
                                               "PLAY 1 Q1 "};
    ASSERT_EQ(flow.size(), prefixes.size()) << ::testing::PrintToString(flow);
    for (size_t n = 0; n < flow.size(); ++n)
        EXPECT_EQ(flow[n].rfind(prefixes[n], 0), 0u) << flow[n];
    EXPECT_EQ(logged("NO CAMERA PATH"), 0u);
    // The title's weather: "<t> DEGREES", a wind text and a condition.
    EXPECT_NE(flow[1].find(" DEGREE"), std::string::npos) << flow[1];
    // The toss's words agree with the kicker of the opening kick-off.
    int call = 0, outcome = 0, winner = 0, kick = 0, end = 0, kicker = -1;
    ASSERT_EQ(std::sscanf(flow[8].c_str(), "TOSS call %d outcome %d winner %d kick %d end %d", &call, &outcome, &winner,
                          &kick, &end),
              5);
    ASSERT_EQ(std::sscanf(flow[9].c_str(), "KICKOFF kicker %d", &kicker), 1);
    EXPECT_EQ(winner, call == outcome ? 1 : 0);
    EXPECT_TRUE(kick == 0 || kick == 1);
    EXPECT_TRUE(end == 0 || end == 1);
    EXPECT_EQ(kicker, kick) << "the side the toss named kicks off";
}

TEST_F(GameEntry, TheSkipButtonGoesStraightToTheKickoffSpotsAndTheToss)
{
    support::write_file(set / "holding.dat", devdata::demo_holding());
    // ESCAPE, the skip button, pressed once the pre-game runs.
    script("device keyboard keyboard\n3000 keyboard down ESCAPE\n3100 keyboard up ESCAPE\n");
    EXPECT_EQ(startgame(SKIPFRAMES, newgame), 0);
    const std::vector<std::string> flow = lines(log, {"INTRO", "TOSS"});
    ASSERT_FALSE(flow.empty());
    EXPECT_EQ(flow[0], "INTRO skip") << "the skip comes before the first step ends";
    EXPECT_EQ(logged("INTRO step 5 skipped"), 1u);
    EXPECT_EQ(logged("TOSS call "), 1u);
}

// The officials end the intro on a face-and-wait entry whose animation the
// demo banks do not hold; it must not keep the ball from being spotted after
// the kick-off, or no scrimmage play is ever snapped.  Seeded: how far an
// unseeded game gets in its frames depends on the machine's load.
TEST_F(GameEntry, AFreshGamePlaysOnFromScrimmageAfterTheKickoff)
{
    seedgames();
    EXPECT_EQ(startgame(PLAYONFRAMES, newgame), 0);
    const std::vector<std::string> plays = lines(log, {"PLAY "});
    ASSERT_GE(plays.size(), 2u) << ::testing::PrintToString(lines(log, {"KICKOFF", "PLAYCALL", "PLAY "}));
    // Each line reports one more play run to its whistle: the kick-off, then
    // at least one snapped from scrimmage.
    for (size_t n = 0; n < plays.size(); ++n) {
        unsigned number = 0;
        ASSERT_EQ(std::sscanf(plays[n].c_str(), "PLAY %u ", &number), 1) << plays[n];
        EXPECT_EQ(number, n + 1) << plays[n];
    }
}

} // namespace
