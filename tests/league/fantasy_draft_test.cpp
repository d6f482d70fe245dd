// The fantasy draft: the order shuffle, the nickname steps, the snake order,
// the computer's drafts of 4, 8 and 16 teams, a refused pick, and the
// draft's end into a league or its abort.
#include "fantasyfixture.h"
#include "league/roster.h"
#include "platform/rand.h"

#include <algorithm>
#include <string>
#include <vector>

namespace seasontest {
namespace {

// Copies the text into a std::string, so a name kept in a set or compared later does not change
// when the record is shuffled or rewritten.
std::string name(uint32_t t)
{
    return reinterpret_cast<const char*>(DRAFT_name(t));
}

TEST_F(FantasyTest, TheShuffleMovesEachTeamOnceAndItsHumanFlagWithIt)
{
    for (uint8_t count : {4, 8, 16})
        for (uint32_t seed : {1u, 77u, 4242u}) {
            newrecord(count, {0, 2});
            RAND_setseed(seed);
            DRAFT_shuffleorder();
            // A lost team implies a doubled one, since the count is fixed. With 4 teams one repeat
            // leaves 3 names in the set, so a size equal to count proves a true reordering.
            std::set<std::string> names;
            for (uint32_t t = 0; t < count; t++) {
                names.insert(name(t));
                // After the shuffle the index no longer tells who a team is, so the human teams
                // are recognised by name and the flag is read at the place the name moved to.
                bool human = name(t) == "T0" || name(t) == "T2";
                EXPECT_EQ(DRAFT_record[DRAFT_HUMANAT + t], human ? 1 : 0) << name(t);
            }
            EXPECT_EQ(names.size(), count) << "seed " << seed;
        }
}

// A team is blocked by the teams before it, not by those after it or by itself. Team 1 stepping on
// from 0 may take 1 although team 2 holds it, and stepping back it may land on 17, its own
// nickname.
TEST_F(FantasyTest, NicknameStepsSkipTheNicknamesOfEarlierTeamsAndWrap)
{
    newrecord(4);
    DRAFT_nicknames[0] = 0;
    DRAFT_nicknames[1] = 17;
    DRAFT_nicknames[2] = 1;
    struct Case {
        uint32_t team, from, next, previous;
    } cases[] = {
        {0, 0, 1, 17},  // the first team has every nickname
        {1, 0, 1, 17},  // team 0's nickname is not offered again
        {2, 16, 1, 15}, // 17 and 0 taken: wraps past both
        {3, 0, 2, 16},  // 0, 1, 17 taken
    };
    // Both directions start from the same nickname. For team 3 at 0, the step on passes 1 and
    // gives 2, and the step back wraps to 17, which team 1 holds, and gives 16.
    for (const Case& c : cases) {
        EXPECT_EQ(DRAFT_nextnickname(c.team, c.from), c.next) << "team " << c.team;
        EXPECT_EQ(DRAFT_prevnickname(c.team, c.from), c.previous) << "team " << c.team;
    }
}

TEST_F(FantasyTest, RoundsRunInSnakeOrder)
{
    newrecord(4, {0, 1, 2, 3});
    ASSERT_EQ(DRAFT_begin(), 1);
    EXPECT_FALSE(DRAFT_state.cpufinish) << "humans draft for themselves";
    std::vector<uint32_t> clock;
    // DRAFT_pick leaves the clock where it is and DRAFT_nextteam moves it, so the team must be
    // noted before both. Twelve picks by 4 teams are three rounds, and team 3 picks twice running
    // where the first round turns into the second.
    for (uint32_t pick = 0; pick < 12; pick++) {
        clock.push_back(DRAFT_onclock());
        ASSERT_EQ(DRAFT_pick(DRAFT_cpuchoice()), 1);
        DRAFT_nextteam();
    }
    EXPECT_EQ(clock, (std::vector<uint32_t>{0, 1, 2, 3, 3, 2, 1, 0, 0, 1, 2, 3}));
    EXPECT_EQ(DRAFT_record[DRAFT_ROUNDSAT], 3);
}

class FantasyDrafts : public FantasyTest, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(FantasyDrafts, TheComputerFillsItsMinimumsFirstThenEveryGroupWithNoPlayerTwice)
{
    uint8_t count = GetParam();
    newrecord(count);
    RAND_setseed(5);
    ASSERT_EQ(DRAFT_begin(), 1);
    EXPECT_TRUE(DRAFT_state.cpufinish) << "no human team: the computer finishes";
    // 25 rounds make the 25 minimums.
    for (uint32_t pick = 0; pick < 25u * count; pick++)
        ASSERT_NE(DRAFT_cpustep(), 0);
    // The counts must equal the minimums exactly. A pick beyond a minimum within these 25 rounds
    // would leave some other group one short.
    for (uint32_t t = 0; t < count; t++)
        for (uint32_t g = 0; g < DRAFT_GROUPS; g++)
            EXPECT_EQ(DRAFT_teamgroupcount(t, g), DRAFT_groups[g].minimum) << "team " << t << " group " << g;

    // The expected total covers the whole draft, including the picks made above: with 4 teams it
    // is 192, of which 100 were already made.
    EXPECT_EQ(cpudraft(), 48u * count);
    EXPECT_TRUE(DRAFT_state.complete);
    EXPECT_EQ(DRAFT_complete(), 1);
    EXPECT_EQ(DRAFT_record[DRAFT_ROUNDSAT], 47) << "the last round ends the draft";
    std::set<uint16_t> keys;
    const uint8_t* edits = ROSTER_editsdata();
    ASSERT_NE(edits, nullptr);
    for (uint32_t t = 0; t < count; t++)
        for (uint32_t s = 0; s < ROSTER_SLOTS; s++) {
            uint16_t key = DRAFT_state.roster[t][s];
            EXPECT_EQ(BYTES_le16(edits + EDITS_KEYS + 2 * (t * ROSTER_SLOTS + s)), key) << "the edits hold the row";
            // Slots past the drafted ones stay empty and must be left before the group lookup,
            // because an empty slot has no player to look up.
            if (s >= DRAFT_SLOTSPERTEAM) {
                EXPECT_EQ(key, ROSTER_NOKEY);
                continue;
            }
            uint32_t g = 0;
            // Finds the last group whose first slot is not beyond s. Were the groups to start at
            // 0, 3 and 8, slot 5 would give group 1. The bound on g keeps DRAFT_groupfirst from
            // being asked about a group past the last.
            while (g + 1 < DRAFT_GROUPS && DRAFT_groupfirst(g + 1) <= s)
                g++;
            EXPECT_EQ(DRAFT_groupof(key), g) << "slot " << s;
            EXPECT_TRUE(keys.insert(key).second) << "key " << key << " drafted twice";
        }
    EXPECT_EQ(keys.size(), 48u * count);
}

INSTANTIATE_TEST_SUITE_P(Counts, FantasyDrafts, ::testing::Values(4, 8, 16));

TEST_F(FantasyTest, AFifthReceiverIsRefusedAndTheTeamStaysOnTheClock)
{
    newrecord(4, {0});
    ASSERT_EQ(DRAFT_begin(), 1);
    constexpr uint32_t WR = 3;
    for (uint32_t round = 0; round < 5; round++) {
        ASSERT_EQ(DRAFT_onclock(), 0u);
        // Computer teams pick between team 0's turns, so the front of the list has to be a player
        // still free for the pick to answer 1.
        uint16_t key = DRAFT_state.ranked[WR].front();
        if (round < 4) {
            EXPECT_FALSE(DRAFT_groupfull(WR));
            ASSERT_EQ(DRAFT_pick(key), 1);
        } else {
            EXPECT_TRUE(DRAFT_groupfull(WR));
            // A refusal must change neither the team on the clock nor the group's count, so a
            // human can choose again. The break skips the advance below.
            EXPECT_EQ(DRAFT_pick(key), 0);
            EXPECT_EQ(DRAFT_onclock(), 0u);
            EXPECT_EQ(DRAFT_groupcount(WR), 4u);
            break;
        }
        // The other three pick; team 0 is on the clock again every second round.
        DRAFT_nextteam();
        while (DRAFT_onclock() != 0) {
            // The last team of a round answers 2 (its next pick starts the
            // next round); read which team is on the clock before it picks.
            const int32_t expected = DRAFT_state.clock == DRAFT_teamcount() - 1 ? 2 : 1;
            ASSERT_EQ(DRAFT_cpustep(), expected);
        }
        // The clock is the place in the round, not the team. In a reversed round team 0 stands at
        // place 3 and can pick at once. At place 0 it has just picked in the round before, so that
        // turn is passed and the others draft until it comes up again.
        if (DRAFT_state.clock != 0) continue;
        DRAFT_nextteam();
        while (DRAFT_onclock() != 0)
            DRAFT_cpustep();
    }
}

TEST_F(FantasyTest, AComputerPickWithNobodyLeftEndsTheDraft)
{
    newrecord(4);
    ASSERT_EQ(DRAFT_begin(), 1);
    // Both the flags and the ranked lists are emptied of candidates, so no group can offer a
    // player by either route.
    std::fill(DRAFT_state.drafted.begin(), DRAFT_state.drafted.end(), 1);
    for (uint32_t g = 0; g < DRAFT_GROUPS; g++)
        DRAFT_state.ranked[g].clear();
    EXPECT_EQ(DRAFT_cpustep(), 0);
    EXPECT_TRUE(DRAFT_state.complete);
    EXPECT_EQ(DRAFT_state.picks, 0u);
}

TEST_F(FantasyTest, AFinishedDraftIsTheLeagueAndAnAbortedOneLeavesTheThirtyTeams)
{
    makeleague(8);
    EXPECT_EQ(STAT_leaguemode(), STATMODE_FANTASY);
    EXPECT_EQ(DRAFT_record[DRAFT_WEEKAT], 0) << "the schedule is built";
    ASSERT_EQ(SEAS_leagueteams.count, 8);
    for (uint32_t t = 0; t < 8; t++) {
        EXPECT_EQ(SEAS_leagueteams.ids[t], DRAFT_FIRSTID + t);
        // The answer packs the team id above the low byte and the league slot into it. An id
        // outside the league gives 0xFF alone, as id 3 does below.
        EXPECT_EQ(DRAFT_leagueslot(DRAFT_FIRSTID + t), (DRAFT_FIRSTID + t) << 8 | t);
        uint16_t keys[ROSTER_SLOTS];
        ASSERT_EQ(ROSTER_getteamplayers(DRAFT_FIRSTID + t, keys), 110u);
        EXPECT_EQ(keys[0], DRAFT_state.roster[t][0]) << "the fantasy team's players come from its row";
    }
    EXPECT_EQ(SEAS_leagueteams.ids[8], SLOT_NOTEAM);
    EXPECT_EQ(DRAFT_leagueslot(3), 0xFFu);

    // A new draft aborted after a pick: the 30 teams again, and the next
    // draft starts from empty rosters.
    newrecord(4, {0});
    ASSERT_EQ(DRAFT_begin(), 1);
    ASSERT_EQ(DRAFT_pick(DRAFT_cpuchoice()), 1);
    // The flag has to be set before DRAFT_finish, which then restores the 30 teams instead of
    // making a league.
    DRAFT_state.aborted = true;
    DRAFT_finish();
    EXPECT_EQ(SEAS_leagueteams.count, LEAGUE_TEAMS);
    EXPECT_EQ(SEAS_leagueteams.ids[29], 29);
    // No new record is set up in between, so the player picked before the abort would still be in
    // the first row if the draft did not clear it.
    ASSERT_EQ(DRAFT_begin(), 1);
    for (uint32_t t = 0; t < 4; t++)
        for (uint32_t s = 0; s < ROSTER_SLOTS; s++)
            ASSERT_EQ(BYTES_le16(ROSTER_editsdata() + EDITS_KEYS + 2 * (t * ROSTER_SLOTS + s)), ROSTER_NOKEY);
}

TEST_F(FantasyTest, ADraftIsRefusedWithoutTheFantasyTeams)
{
    newrecord(5);
    EXPECT_EQ(DRAFT_begin(), 0) << "5 teams";
}

} // namespace
} // namespace seasontest
