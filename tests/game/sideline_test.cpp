// The sideline on a rig's field: a ball carrier is out once his figure, not
// only his feet, reaches it (his x plus half his figure's width in the pose
// he shows).
#include "game/clock.h"
#include "game/rules.h"
#include "game/state.h"
#include "onfield/actor.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "platform/framestate.h"
#include "support/play_runner.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t YARD = 0x100000;

class Sideline : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::lineupacross(config);
        rig.setup(config);
        rig.frame(1);
    }
    void TearDown() override
    {
        ONF_play.carrier = nullptr;
        GAME_play.flags = 0;
        GAME_play.postplaytimer = GAME_play.whistledelay = 0;
    }
    support::PlayRig rig;
    support::RunConfig config;
};

TEST_F(Sideline, ACarrierIsOutOnceHisFiguresHalfWidthReachesTheSideline)
{
    struct Case {
        const char* what;
        double x;     // his feet, yards across
        bool carried; // he holds the ball (else it lies loose where he stands)
        bool out;
    };
    const Case cases[] = {
        {"a carrier with his feet a tenth of a yard inside", 24.9, true, true},
        {"on the other sideline", -24.9, true, true},
        {"a loose ball there is in", 24.9, false, false},
        {"a carrier a yard inside", 24.0, true, false},
    };
    ActorRecord* carrier = ACT_lookup(0, 6);
    ASSERT_NE(carrier, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PLOG_clear(0);
        GAME_play.flags = PLAY_BALLLIVE;
        GAME_play.postplaytimer = GAME_play.whistledelay = 0;
        GAME_play.line = -20 * YARD;
        carrier->figure->x = static_cast<int32_t>(c.x * YARD);
        carrier->figure->y = -10 * YARD;
        ONF_play.ball->x = carrier->figure->x;
        ONF_play.ball->y = carrier->figure->y;
        ONF_play.carrier = c.carried ? carrier : nullptr;
        ONF_play.ballstate = c.carried ? BALL_DEAD : BALL_LOOSE;
        VIEW_frameticks = 1;
        RULE_checklive();
        EXPECT_EQ(GAME_play.postplaytimer != 0, c.out);
        bool logged = false;
        for (uint32_t i = 0; i < PSTAT_eventcount(); ++i)
            logged = logged || PLOG_get(i)->code == PLOG_OUTOFBOUNDS;
        EXPECT_EQ(logged, c.out);
    }
}

} // namespace
