// The schedule generator: every seed's schedule checked by a reader of its
// own against the league's rules (on last season's ties and on set places),
// the same bytes from the same seed, the back-up after failed weeks, and the
// refusal of a league that is not six divisions of five.
#include "league/sched.h"
#include "platform/rand.h"
#include "pythonreader.h"
#include "seasonfixture.h"

#include <string>
#include <vector>

namespace seasontest {
namespace {

class ScheduleTest : public SeasonTest {
protected:
    std::vector<uint8_t> roster() override { return devdata::demo_roster(); }
    // "division:place" of every league position, as the generator ranks them.
    std::string teams()
    {
        std::string out;
        for (uint32_t v = 0; v < 6; v++) {
            uint16_t list[5];
            uint32_t n = 0;
            for (uint32_t p = 0; p < SEAS_POSITIONS; p++)
                if (division(p) == v && n < 5) list[n++] = static_cast<uint16_t>(p);
            SEAS_sortteams(list, n);
            for (uint32_t i = 0; i < n; i++)
                places[list[i]] = i + 1;
        }
        for (uint32_t p = 0; p < SEAS_POSITIONS; p++)
            out += std::to_string(division(p)) + ":" + std::to_string(places[p]) + " ";
        return out;
    }
    static uint32_t division(uint32_t p)
    {
        const uint8_t* record = ROSTER_teamrecord(SEAS_record[SEAS_TEAMLISTAT + p]);
        return record[TEAM_CONFERENCE] * 3u + record[TEAM_DIVISION];
    }
    leaguetest::Lines check(uint32_t seed, const std::string& places)
    {
        SEAS_save();
        SaveWriteRequest request;
        SAVE_initrequest(&request, "SCHED.SEA0", league);
        EXPECT_EQ(SAVE_writefile(&request, &SAVE_seasonlayout, 0), SAVE_DONE);
        return leaguetest::readwithpython("schedule.py", dir / "game" / "save" / "SCHED.SEA0",
                                          std::to_string(seed) + " " + places);
    }
    void checkallseeds(const char* what)
    {
        for (uint32_t seed = 0; seed < SCHED_SEEDS; seed++) {
            SCOPED_TRACE(std::string(what) + " seed " + std::to_string(seed));
            // Last season's places, before the reset: ranked as the generator
            // ranks them, after seeding the generator (a tie may take a draw).
            RAND_setseed(seed);
            std::string places = teams();
            SCHED_generate(seed);
            leaguetest::Lines lines = check(seed, places);
            if (lines.empty()) GTEST_SKIP() << "python3 is not available";
            for (const auto& [rule, values] : lines) {
                std::string numbers;
                for (long v : values)
                    numbers += " " + std::to_string(v);
                EXPECT_NE(rule.rfind("fail", 0), 0u) << rule << numbers;
                EXPECT_NE(rule.rfind("error", 0), 0u) << rule;
            }
            EXPECT_EQ(lines["checked games"], std::vector<long>{240});
        }
    }
    uint32_t places[SEAS_POSITIONS] = {};
};

TEST_F(ScheduleTest, EverySeedKeepsTheLeaguesRules)
{
    checkallseeds("tied places");
}

TEST_F(ScheduleTest, EverySeedKeepsTheLeaguesRulesWithOtherPlaces)
{
    // Last season's wins, distinct within each division: its k-th team in
    // team order finishes with 4 + (2k + 1) mod 5 wins.
    auto setwins = [] {
        uint32_t seen[6] = {};
        for (uint32_t p = 0; p < SEAS_POSITIONS; p++) {
            uint32_t k = seen[division(p)]++;
            uint8_t* standing = SEAS_record + SEAS_STANDINGSAT + SEAS_STANDINGBYTES * p;
            standing[STAND_WINS] = static_cast<uint8_t>(4 + (2 * k + 1) % 5);
            standing[STAND_LOSSES] = static_cast<uint8_t>(16 - standing[STAND_WINS]);
        }
    };
    // Each run resets the standings: they are put back before each seed.
    for (uint32_t seed = 0; seed < SCHED_SEEDS; seed++) {
        SCOPED_TRACE(seed);
        setwins();
        RAND_setseed(seed);
        std::string places = teams();
        EXPECT_EQ(this->places[0], 5u - 1u) << "team 0 first in its division with 5 wins: place 4";
        SCHED_generate(seed);
        leaguetest::Lines lines = check(seed, places);
        if (lines.empty()) GTEST_SKIP() << "python3 is not available";
        for (const auto& [rule, values] : lines)
            EXPECT_NE(rule.rfind("fail", 0), 0u) << rule << " " << (values.empty() ? -1 : values[0]);
        EXPECT_EQ(lines["checked games"], std::vector<long>{240});
    }
}

TEST_F(ScheduleTest, ASeedAlwaysGivesTheSameScheduleAndLeavesTheWeeksAfterEmpty)
{
    SCHED_generate(7);
    std::vector<uint8_t> once(SEAS_record, SEAS_record + SEAS_RECORDBYTES_ALL);
    RAND_setseed(99);
    SCHED_generate(7);
    EXPECT_EQ(std::vector<uint8_t>(SEAS_record, SEAS_record + SEAS_RECORDBYTES_ALL), once);
    SCHED_generate(8);
    EXPECT_NE(std::vector<uint8_t>(SEAS_record, SEAS_record + SEAS_RECORDBYTES_ALL), once);
    for (uint32_t week = 17; week < SEAS_WEEKS; week++)
        EXPECT_EQ(SEAS_weekgamecount(week), 0u) << week;
    EXPECT_EQ(SEAS_week(), 0);
    EXPECT_EQ(SEAS_leagueteams.count, SEAS_POSITIONS);
}

std::vector<std::pair<uint32_t, uint32_t>> restarts;
uint32_t forced = 0;

TEST_F(ScheduleTest, AFailedWeekBacksUpAndTheEleventhFailureStartsAgain)
{
    restarts.clear();
    forced = 0;
    // Week 12 fails the first ten times it is filled: among them (and any
    // failure of its own) comes an eleventh failure since the last restart.
    SCHED_onrestart = [](uint32_t week, uint32_t restart) { restarts.emplace_back(week, restart); };
    SCHED_forcefail = [](uint32_t week) { return week == 12 && forced++ < 10; };
    SCHED_generate(3);
    SCHED_forcefail = nullptr;
    SCHED_onrestart = nullptr;
    ASSERT_GE(restarts.size(), 11u);
    EXPECT_EQ(restarts[0], (std::pair<uint32_t, uint32_t>{12, 9})) << "a failure at week 12 backs up to week 9";
    uint32_t failures = 0;
    bool fullrestart = false;
    for (const auto& [week, restart] : restarts) {
        if (++failures > 10) {
            EXPECT_EQ(restart, 0u) << "the eleventh failure, at week " << week;
            failures = 0;
            fullrestart = true;
        } else {
            EXPECT_EQ(restart, week > 8 ? 9 : week > 2 ? week - 3 : 0) << week;
        }
    }
    EXPECT_TRUE(fullrestart);
    for (uint32_t week = 0; week < 17; week++)
        EXPECT_GT(SEAS_weekgamecount(week), 0u) << "the run still ends with every week filled";
}

TEST_F(ScheduleTest, ALeagueThatIsNotSixDivisionsOfFiveKeepsTheBuiltInSchedule)
{
    std::vector<uint8_t> builtin(SEAS_record + SEAS_SCHEDULEAT, SEAS_record + SEAS_STANDINGSAT);
    // Position 0 takes a team of another division: one division of four.
    SEAS_record[SEAS_TEAMLISTAT + 0] = SEAS_record[SEAS_TEAMLISTAT + 15];
    HOST_logtaken();
    SCHED_generate(0);
    std::vector<std::string> log = HOST_logtaken();
    EXPECT_NE(std::find(log.begin(), log.end(), "SCHED_generate - DIVISIONS REFUSED\n"), log.end());
    EXPECT_TRUE(std::equal(builtin.begin(), builtin.end(), SEAS_record + SEAS_SCHEDULEAT));
    EXPECT_EQ(SEAS_activeleague(), SEAS_MARKSEASON);
}

} // namespace
} // namespace seasontest
