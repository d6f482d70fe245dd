// The game's scene as the game start builds it on the demo data set, drawn
// headless through the Direct3D back end at a kick-off camera and compared
// with golden images: a fair day in an open stadium with H posts, and a snowy
// night; and a teardown and rebuild that leaves the heap as it was and draws
// the same frame.
#include "platform/heap.h"
#include "support/golden.h"
#include "support/scene_rig.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t WIDTH = 320, HEIGHT = 240;

struct GoldenCase {
    const char* golden;
    int16_t night;
    int16_t weather;
};

class StadiumGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(StadiumGolden, TheSceneMatchesItsGoldenImage)
{
    const GoldenCase& c = GetParam();
    support::SceneRig rig(WIDTH, HEIGHT);
    support::SceneConditions conditions;
    conditions.night = c.night;
    conditions.weather = c.weather;
    ASSERT_TRUE(rig.build(conditions));
    for (int frame = 0; frame < 20; ++frame)
        rig.frame();
    support::expectlastframe(std::filesystem::path(__FILE__).parent_path() / "golden", c.golden, WIDTH, HEIGHT);
}

INSTANTIATE_TEST_SUITE_P(Conditions, StadiumGolden,
                         ::testing::Values(GoldenCase{"stadium_day", 0, 0}, GoldenCase{"stadium_snow_night", 1, 3}));

HeapStats stats()
{
    HeapStats s = {};
    EXPECT_TRUE(MEM_stats(&s));
    return s;
}

TEST(StadiumRebuild, TeardownAndRebuildLeaveTheHeapAsItWasAndDrawTheSameFrame)
{
    support::SceneRig rig(WIDTH, HEIGHT);
    support::SceneConditions conditions;
    conditions.weather = 1;
    std::vector<uint32_t> frames[2];
    HeapStats after[2] = {};
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(rig.build(conditions));
        for (int frame = 0; frame < 10; ++frame)
            rig.frame();
        frames[round] = rig.screen.lastframe();
        rig.teardown();
        EXPECT_EQ(MEM_check(), nullptr);
        after[round] = stats();
    }
    ASSERT_FALSE(frames[0].empty());
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < frames[0].size() && i < frames[1].size(); ++i)
        if (frames[0][i] != frames[1][i] && differ++ == 0) first = i;
    EXPECT_EQ(differ, 0u) << "first at " << first % WIDTH << "," << first / WIDTH;
    EXPECT_EQ(after[0].freebytes, after[1].freebytes);
    EXPECT_EQ(after[0].usedblocks, after[1].usedblocks); // the free space may split differently
}

} // namespace
