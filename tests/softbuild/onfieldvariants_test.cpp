// pigskinsw's differences in shared on-field routines: a ball given into a
// hand is hidden, and a lying player's assignment unpairs the figure of the
// partner its queue entry names when his time on the ground runs out; the
// officials' sideline figures convert their frames through their palette.
#include "game/officials.h"
#include "game/rules.h"
#include "graphics/object.h"
#include "onfield/actor.h"
#include "onfield/asgnbasic.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/records/play.h"
#include "platform/framestate.h"
#include "softbuild/figure.h"
#include "softbuild/uniform.h"
#include "support/play_runner.h"
#include "support/sideline_palette.h"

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

// The officials' sideline figures take the archive's palette before the
// flag that turns their frames into game-palette indices through it; the
// penalty flag keeps its create record's slot 0.
TEST(SoftOnField, TheSidelineFiguresConvertThroughTheArchivesPaletteTheFlagKeepsSlotZero)
{
    const auto soft = [](const DisplayObject* figure) {
        return static_cast<const SoftFigureInstance*>(figure->instance);
    };
    support::PlayRig rig;
    rig.setup(support::RunConfig{});
    const support::SidelinePalette palette(rig.folder(), OFFICIALS_PALETTEBYTES);
    RULE_setupofficials(rig.players());
    EXPECT_TRUE(support::SidelinePalette::holdsdemocolours(1));
    for (int32_t i = OFFICIALS; i < OFFICIALFIGURES; ++i) {
        const DisplayObject* figure = RULE_official(i)->figure;
        ASSERT_NE(figure, nullptr) << i;
        EXPECT_EQ(soft(figure)->palette, 1) << i;
        EXPECT_EQ(soft(figure)->flags & SWFIG_CONVERT, SWFIG_CONVERT) << i;
    }
    ASSERT_NE(RULE_officials.flag, nullptr);
    EXPECT_EQ(soft(RULE_officials.flag)->palette, 0);
    EXPECT_EQ(soft(RULE_officials.flag)->flags & SWFIG_CONVERT, 0);
    RULE_freeofficials();
}

} // namespace
