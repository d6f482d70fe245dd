// Whole plays through the rig: placement, the snap's log, and the same play
// giving the same frames for the same seed.
#include "onfield/assign.h"
#include "onfield_fixture.h"

namespace {

using onfieldtest::FieldTest;

TEST_F(FieldTest, PlayersStandOnTheirSpotsAfterTheSettle)
{
    support::RunConfig config = onfieldtest::basic_config();
    config.settle = true;
    rig->setup(config);
    for (int32_t side = 0; side < 2; ++side)
        for (uint32_t slot = 0; slot < 11; ++slot) {
            FieldVector spot = support::spot_position(config.situation, config.formations[side], slot, side == 1);
            ActorRecord* actor = ACT_lookup(side, static_cast<int32_t>(slot));
            EXPECT_EQ(actor->figure->x, spot.x) << side << " " << slot;
            EXPECT_EQ(actor->figure->y, spot.y) << side << " " << slot;
        }
}

TEST_F(FieldTest, TheLogStartsWithTheSnap)
{
    support::RunResult result = rig->run(onfieldtest::basic_config());
    ASSERT_FALSE(result.log.empty());
    EXPECT_EQ(result.log[0].code, PLOG_SNAP);
    EXPECT_EQ(result.log[0].actor, ACT_lookup(0, 2));
    EXPECT_EQ(result.log[0].y, -20);
    EXPECT_EQ(result.end, support::RunEnd::TICKLIMIT);
    EXPECT_GE(result.ticks, 600u);
}

TEST_F(FieldTest, SameSeedSameDigestOtherSeedsOtherLineUps)
{
    auto blitzing = [](uint32_t seed) {
        support::RunConfig config = onfieldtest::basic_config(seed);
        for (uint32_t slot = 0; slot < 11; ++slot)
            config.plays[1].slots[slot] = {{55}};
        config.frameticks = {1, 2, 3, 15};
        config.maxticks = 200;
        return config;
    };
    support::RunResult a = rig->run(blitzing(5));
    support::RunResult b = rig->run(blitzing(5));
    EXPECT_EQ(a.digest, b.digest);
    EXPECT_EQ(a.framedigests, b.framedigests);
    bool differs = false;
    support::RunResult first = rig->run(blitzing(1));
    for (uint32_t seed = 2; seed < 6 && !differs; ++seed) {
        support::RunResult other = rig->run(blitzing(seed));
        for (uint32_t i = 11; i < 22; ++i)
            differs = differs || other.finals[i].front.args[0] != first.finals[i].front.args[0];
        EXPECT_NE(other.digest, first.digest);
    }
    EXPECT_TRUE(differs);
}

} // namespace
