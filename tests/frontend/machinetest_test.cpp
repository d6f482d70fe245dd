// The machine test's measurements with the frame times given: jitter
// retries, the weighted rate against 15 frames a second, the second chance,
// the end at the top step, the step down, and the backup a cancel restores.
#include "frontend/detail.h"
#include "frontend/usersettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class MachineTestFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        kept = FE_usersettings;
        keptrun = FE_test;
        FE_machinetestreset();
        FE_machinetestapply();
    }
    // An ended test left behind would be reported by the next detail screen
    // any test opens, in a box nobody answers.
    void TearDown() override
    {
        FE_usersettings = kept;
        FE_test = keptrun;
    }

    // Feeds measurements of 12 frames until the test ends or the limit; the
    // frames fed.
    static int32_t feed(const std::vector<uint32_t>& measurement, int32_t limit)
    {
        int32_t frames = 0;
        while (frames < limit) {
            for (uint32_t ms : measurement) {
                frames++;
                if (FE_machinetestframetime(ms) == 0) return frames;
            }
        }
        return frames;
    }
    static std::vector<uint32_t> steady(uint32_t ms) { return std::vector<uint32_t>(FE_TESTFRAMES, ms); }

    UserSettings kept;
    MachineTest keptrun;
};

constexpr int32_t MEASURE = FE_TESTFRAMES * FE_TESTRATES; // frames of one round of 8 rates

} // namespace

TEST_F(MachineTestFrames, TheStepTableIsThePlayersAndShadowsPairs)
{
    const TestStep expected[FE_TESTSTEPS] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 1}};
    for (uint32_t i = 0; i < FE_TESTSTEPS; i++) {
        EXPECT_EQ(FE_teststeps[i].players, expected[i].players) << i;
        EXPECT_EQ(FE_teststeps[i].shadows, expected[i].shadows) << i;
    }
    EXPECT_EQ(USET_u8(USET_PLAYERS), 0) << "the test starts on step 0";
    EXPECT_EQ(USET_u8(USET_SHADOWS), 0);
}

TEST_F(MachineTestFrames, AFastMachineClimbsToTheTopAndEndsThere)
{
    EXPECT_EQ(feed(steady(10), 10000), 7 * MEASURE); // 100 frames a second
    EXPECT_EQ(FE_test.step, 6);
    EXPECT_EQ(FE_test.done, 1);
    EXPECT_EQ(USET_u8(USET_PLAYERS), 3);
    EXPECT_EQ(USET_u8(USET_SHADOWS), 1);
    EXPECT_EQ(FE_machinetestframetime(10), 0) << "an ended test stays ended";
}

TEST_F(MachineTestFrames, ASlowMachineGetsASecondChanceThenStays)
{
    EXPECT_EQ(feed(steady(100), 10000), 2 * MEASURE); // 10 frames a second
    EXPECT_EQ(FE_test.step, 0);
    EXPECT_EQ(FE_test.done, 1);
}

TEST_F(MachineTestFrames, FallingBelowFifteenStepsDownOnce)
{
    EXPECT_EQ(feed(steady(20), 2 * MEASURE), 2 * MEASURE); // 50 frames a second: two steps up
    EXPECT_EQ(FE_test.step, 2);
    // 8000 / (8 x 60) = 16.7 passes; 8000 / (8 x 70) = 14.3 does not.
    EXPECT_EQ(feed(steady(60), MEASURE), MEASURE);
    EXPECT_EQ(FE_test.step, 3);
    EXPECT_EQ(FE_test.secondchance, 0);
    EXPECT_EQ(feed(steady(70), 10 * MEASURE), 2 * MEASURE);
    EXPECT_EQ(FE_test.step, 2);
    EXPECT_EQ(USET_u8(USET_PLAYERS), 1);
    EXPECT_EQ(USET_u8(USET_SHADOWS), 0);
}

TEST_F(MachineTestFrames, JitterOverEightPercentRetriesThreeTimes)
{
    // The first four frames do not count; 20 against 10 is jitter, 10 against
    // 10.8 (11 x 0.92 = 10.12, truncated 10) is not.
    std::vector<uint32_t> jittery = {99, 99, 99, 99, 10, 10, 10, 10, 10, 10, 10, 20};
    std::vector<uint32_t> smooth = {99, 99, 99, 99, 10, 10, 10, 10, 10, 10, 10, 11};
    for (int32_t retry = 0; retry < FE_TESTRETRIES; retry++) {
        feed(jittery, FE_TESTFRAMES);
        EXPECT_EQ(FE_test.ratecount, 0u) << retry;
    }
    EXPECT_EQ(FE_test.retries, 0);
    feed(jittery, FE_TESTFRAMES);
    EXPECT_EQ(FE_test.ratecount, 1u) << "no retries left: the measurement counts";
    EXPECT_FLOAT_EQ(FE_test.rates[0], 8000.0f / 90.0f);
    feed(smooth, FE_TESTFRAMES);
    EXPECT_EQ(FE_test.ratecount, 2u);
}

TEST_F(MachineTestFrames, CancelRestoresTheBackup)
{
    UserSettings before = FE_usersettings;
    USET_setu8(USET_VOLUME1, 33);
    FE_test.backup = FE_usersettings;
    FE_machinetestapply();
    USET_setu8(USET_VOLUME1, 99);
    FE_machinetestrestore();
    EXPECT_EQ(USET_u8(USET_VOLUME1), 33);
    FE_usersettings = before;
}
