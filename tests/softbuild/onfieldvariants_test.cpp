// pigskinsw's differences in shared on-field routines: a ball given into a
// hand is hidden, and a lying player's assignment unpairs the figure of the
// partner its queue entry names when his time on the ground runs out.
#include "graphics/object.h"
#include "onfield/actor.h"
#include "onfield/asgnbasic.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/records/play.h"
#include "platform/framestate.h"
#include "softbuild/uniform.h"
#include "support/play_runner.h"

#include <gtest/gtest.h>

namespace {

TEST(SoftOnField, AGivenBallIsHiddenAndALyingPlayerUnpairsHisPartner)
{
    support::PlayRig rig;
    rig.setup(support::RunConfig{});
    VIEW_frameticks = 1;
    ActorRecord* carrier = ACT_lookup(0, 5);
    ActorRecord* tackler = ACT_lookup(1, 3);
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(tackler, nullptr);
    ASSERT_NE(ONF_play.ball, nullptr);
    OBJ_show(ONF_play.ball);
    BALL_give(carrier);
    EXPECT_EQ(ONF_play.ball->flags & OBJ_VISIBLE, 0) << "the ball is drawn in the carrier's hand";

    // The carrier lies, paired with the tackler (player 3 of the other
    // team): they stay paired until his time on the ground runs out.
    ASGN_clear(carrier);
    AssignmentEntry lie = {6, {0, 0, 0}};
    ASGN_pushfront(carrier, &lie);
    EXPECT_EQ(carrier->queue[0].args[2], 0xFF) << "no partner at the start";
    carrier->queue[0].args[2] = 3;
    SW_linkfigures(carrier->figure, tackler->figure);
    int ticks = 0;
    while (SW_getpartner(carrier->figure) && ticks < 400) {
        EXPECT_GE(carrier->scratch[0], 0) << "unpaired before his time ran out";
        carrier->handlers.update(carrier);
        ++ticks;
    }
    EXPECT_GE(ticks, 20) << "at least 20 ticks on the ground";
    EXPECT_LT(carrier->scratch[0], 0);
    EXPECT_EQ(SW_getpartner(tackler->figure), nullptr);
    EXPECT_EQ(carrier->queue[0].args[2], 0xFF) << "the partner is cleared";
}

} // namespace
