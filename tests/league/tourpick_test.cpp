// Team picking on TOURNEYteams: every loop ends, the pop-up offers exactly
// the free teams, an accepted team is never offered again, and the answer to
// "ENTERED CORRECTLY?".
#include "tourfixture.h"

#include "frontend/helpers.h"
#include "league/seasonuser.h"
#include "platform/rand.h"

#include <set>
#include <vector>

namespace seasontest {
namespace {

// In the row with a list, allowed is both the input that trims the roster and the set the league
// must then permit. accepted may be smaller than count; picking then stops early.
struct PickCase {
    const char* name;
    uint8_t count;
    std::vector<uint32_t> allowed; // the roster's teams with a full roster; empty: the demo league's
    uint32_t accepted;             // entries that can be accepted
};

// The last row runs short: six teams for eight entries, so six turns succeed and the seventh finds
// nothing free.
const PickCase PICKS[] = {
    {"SixteenEntries", 16, {}, 16},
    {"EightEntries", 8, {}, 8},
    {"SixAllowedTeamsForEight", 8, {2, 5, 7, 9, 11, 40}, 6},
};

class Picking : public TourTest, public ::testing::WithParamInterface<PickCase> {
protected:
    // Teams outside the allowed list keep too few players to be offered.
    std::vector<uint8_t> roster() override
    {
        devdata::RosterArchive league = devdata::demo_league();
        const std::vector<uint32_t>& allowed = GetParam().allowed;
        // An empty list leaves the demo league as it is. With a list, an unlisted team is cut down
        // to 10 keys; the size test keeps resize from padding a shorter team with empty keys.
        if (!allowed.empty())
            for (uint32_t t = 0; t < league.teams.size(); t++)
                if (std::find(allowed.begin(), allowed.end(), t) == allowed.end() && league.teams[t].keys.size() > 10)
                    league.teams[t].keys.resize(10);
        return devdata::make_roster(league);
    }
    // The expected set comes from asking the league's own rule about each team of the roster, not
    // from the pop-up, so the two can be checked against each other.
    static std::set<uint32_t> allowedteams()
    {
        std::set<uint32_t> teams;
        for (uint32_t t = 0; t < ROSTER_teamcount(); t++)
            if (LEAGUE_teamallowed(t, TOUR_TEAMLIMIT)) teams.insert(t);
        return teams;
    }
};

// Each turn rebuilds the taken and free teams from the work record, then runs the pop-up, a
// choice, steps both ways and the acceptance against them.
TEST_P(Picking, EveryLoopEndsAndEachAcceptedEntryHoldsATeamNoOtherHolds)
{
    const PickCase& c = GetParam();
    begin(c.count);
    std::set<uint32_t> allowed = allowedteams();
    if (!c.allowed.empty()) {
        ASSERT_EQ(allowed, std::set<uint32_t>(c.allowed.begin(), c.allowed.end()));
    }
    ASSERT_GE(allowed.size(), c.accepted);

    RAND_setseed(7);
    // Read before picking begins, so that a call made by TOUR_teamsbegin would also show in the
    // last check.
    const uint32_t asked = FE_stubteamcalls;
    TourTeamsWork work;
    TOUR_teamsbegin(work);
    uint32_t accepted = 0;
    for (uint32_t turn = 0; turn < c.count; turn++) {
        // Kept in a local because accepting can move work.active on, while the checks after it
        // still need this turn's entry.
        const uint32_t active = work.active;
        ASSERT_EQ(work.accepted[active], 0) << "the active entry is one not yet accepted";
        std::set<uint32_t> taken;
        for (uint32_t i = 0; i < c.count; i++)
            if (work.accepted[i]) taken.insert(work.teams[i]);
        std::set<uint32_t> free;
        for (uint32_t t : allowed)
            if (!taken.count(t)) free.insert(t);

        // The pop-up: exactly the free teams, forward; row k gives its team.
        uint16_t rows[TOUR_TEAMLIMIT];
        // The row index is read back only when the pop-up has rows; an empty one has no team to
        // point at.
        uint32_t current = 99;
        uint32_t n = TOUR_teamspopup(work, rows, TOUR_TEAMLIMIT, &current);
        EXPECT_EQ(std::set<uint32_t>(rows, rows + n), free) << "turn " << turn;
        // The set comparison above would hide a repeated row, so the count is compared as well.
        EXPECT_EQ(n, free.size()) << "each team once";
        EXPECT_TRUE(std::is_sorted(rows, rows + n));
        if (n) {
            EXPECT_EQ(rows[current], work.teams[active]) << "the cursor starts on the entry's team";
            // The row varies with the turn and stays in range: in the six-team case turn 2 has
            // four free teams, and 2 * 5 % 4 picks row 2.
            uint32_t k = turn * 5 % n;
            TOUR_teamschoose(work, k);
            EXPECT_EQ(work.teams[active], rows[k]);
        }
        // Left and right over a whole cycle never land on a taken team.
        for (int32_t direction : {1, -1})
            for (uint32_t step = 0; step <= allowed.size(); step++) {
                // One step more than there are allowed teams, so the walk has to wrap. It also
                // runs with no free team, where the search must still end.
                TOUR_teamsstep(work, direction);
                if (!free.empty()) {
                    EXPECT_TRUE(free.count(work.teams[active])) << work.teams[active];
                }
            }
        int32_t result = TOUR_teamsaccept(work);
        if (free.empty()) {
            EXPECT_EQ(result, TOUR_NOTACCEPTED) << "no free team: the entry cannot be accepted";
            EXPECT_EQ(work.accepted[active], 0);
            break;
        }
        accepted++;
        // With eight entries the eighth acceptance reports all accepted. In the six-team case all
        // six report a next entry, and the seventh turn leaves through the break above.
        EXPECT_EQ(result, accepted == c.count ? TOUR_ALLACCEPTED : TOUR_NEXTENTRY);
    }
    EXPECT_EQ(accepted, c.accepted);
    std::set<uint32_t> held;
    for (uint32_t i = 0; i < c.count; i++)
        if (work.accepted[i]) {
            EXPECT_TRUE(held.insert(work.teams[i]).second) << "team " << work.teams[i] << " twice";
        }
    EXPECT_EQ(FE_stubteamcalls, asked) << "the team hook is never asked";
}

// The row's name becomes the test's suffix, so names must be unique and made of characters
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Entries, Picking, ::testing::ValuesIn(PICKS),
                         [](const ::testing::TestParamInfo<PickCase>& info) { return info.param.name; });

TEST_F(TourTest, NoClearsEveryAcceptanceAndKeepsTheTeamsYesConfirmsThem)
{
    begin(8);
    TourTeamsWork work;
    TOUR_teamsbegin(work);
    int32_t result = TOUR_NEXTENTRY;
    // Stops at the first result other than a next entry, so a refused acceptance is left in result
    // for the assertion below.
    for (uint32_t turn = 0; turn < 8 && result == TOUR_NEXTENTRY; turn++) {
        TOUR_teamsstep(work, 1);
        result = TOUR_teamsaccept(work);
    }
    ASSERT_EQ(result, TOUR_ALLACCEPTED);
    uint16_t chosen[TOUR_ENTRIES];
    // Copies the whole array, entries past the eighth included, so the later memcmp notices a
    // change in those too.
    std::memcpy(chosen, work.teams, sizeof chosen);
    for (uint32_t i = 0; i < 8; i++) {
        EXPECT_EQ(TOUR_entryteam(i), chosen[i]) << "the entries take the chosen teams";
        EXPECT_EQ(TOUR_teams.ids[i], chosen[i]);
    }

    TOUR_teamsconfirm(work, false);
    EXPECT_EQ(std::count(work.accepted, work.accepted + 8, 1), 0);
    EXPECT_EQ(std::memcmp(chosen, work.teams, sizeof chosen), 0);
    EXPECT_EQ(TOUR_teamsaccepted, 0);
    // No stepping is needed this time: the kept teams are all different, so each can be accepted
    // as it stands.
    for (uint32_t turn = 0; turn < 8; turn++)
        result = TOUR_teamsaccept(work);
    ASSERT_EQ(result, TOUR_ALLACCEPTED);

    // Yes sets the accepted flag and leaves the same teams, in entry order, in the season's league
    // list.
    TOUR_teamsconfirm(work, true);
    EXPECT_EQ(TOUR_teamsaccepted, 1);
    EXPECT_EQ(TOUR_teams.count, 8);
    EXPECT_EQ(SEAS_leagueteams.count, 8);
    for (uint32_t i = 0; i < 8; i++)
        EXPECT_EQ(SEAS_leagueteams.ids[i], TOUR_entryteam(i));
}

} // namespace
} // namespace seasontest
