// The lying animation of an injured player on a rig's field: ready for the
// players, whose banks hold it, never for an actor without a figure.
#include "game/injury.h"
#include "onfield/actor.h"
#include "onfield/play.h"
#include "support/play_runner.h"

#include <gtest/gtest.h>

namespace {

TEST(InjuryFall, TheLyingAnimationIsReadyForThePlayersFigures)
{
    support::PlayRig rig;
    support::RunConfig config;
    support::lineupacross(config);
    rig.setup(config);
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot : {0, 4, 10}) {
            ActorRecord* player = ACT_lookup(side, slot);
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(INJ_fallanimation(player), 1) << side << " " << slot;
            EXPECT_EQ(INJ_animready(player), 1);
        }
    ActorRecord bare = {};
    EXPECT_EQ(INJ_fallanimation(&bare), 0);
    EXPECT_EQ(INJ_fallanimation(nullptr), 0);
}

} // namespace
