// The carrier's end-of-frame checks, his forward-progress record and the
// penalty kinds the contacts call.
#include "game/penalty.h"
#include "game/state.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/carry.h"
#include "onfield/move.h"
#include "onfield/penaltykind.h"
#include "onfield/play.h"
#include "onfield_fixture.h"
#include "platform/framestate.h"
#include "platform/rand.h"

#include <string>

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

// Runs the per-frame carrier checks by hand against a rigged play, with one offensive player
// holding a live ball and one defender as tackler. Each test hands over the ball through give,
// sets the timers or contact it needs, then steps CARRY_frame or the progress calls and reads the
// outcome from the shared play and ball state and from the event log. Frame ticks are fixed at 1,
// so one call is one tick. The penalty tests reuse the same two teams but repeat calls over many
// random seeds, because the outcome of a call is a draw.
class CarryTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        rig->setup(onfieldtest::basic_config());
        carrier = offence(5);
        tackler = defence(5);
        GAME_play.flags |= PLAY_BALLLIVE;
        VIEW_frameticks = 1;
    }

    // Puts him on the ground at midfield width and sets the ball state before the handover. Tests
    // that need a running delay set it after this call, so nothing done during the handover can
    // replace their value.
    void give(int32_t y, int16_t state)
    {
        carrier->figure->x = 0;
        carrier->figure->y = y;
        carrier->figure->z = 0;
        ONF_play.ballstate = state;
        BALL_give(carrier);
    }

    ActorRecord* carrier = nullptr;
    ActorRecord* tackler = nullptr;
};

TEST_F(CarryTest, DownWithoutContactDoesNotEndThePlay)
{
    give(0, BALL_PITCHED);
    carrier->reachbottom = 0;
    CARRY_frame(carrier);
    EXPECT_EQ(GAME_play.postplaytimer, 0);

    // Down with impact from an opponent: the tackle is logged and the play ends.
    carrier->impact = 20;
    carrier->opponent = tackler;
    // The event count is also the index of the next entry, so PLOG_get(before) reads the event
    // added by the following frame. The count is asserted first, because without a new event that
    // index would hold nothing to compare.
    uint32_t before = PSTAT_eventcount();
    CARRY_frame(carrier);
    ASSERT_EQ(PSTAT_eventcount(), before + 1);
    EXPECT_EQ(PLOG_get(before)->code, PLOG_TACKLE);
    EXPECT_EQ(PLOG_get(before)->actor, tackler);
    EXPECT_EQ(GAME_play.whistledelay, 40);
    EXPECT_EQ(GAME_play.postplaytimer, 210);
    EXPECT_FALSE(BODY_has(carrier->figure, BODY_COLLIDES));
}

TEST_F(CarryTest, APendingCatchIsCreditedWhenHeLands)
{
    give(0, BALL_PASSED);
    BALL_state.resultdelay = 3;
    carrier->figure->z = 0x20000;
    uint32_t before = PSTAT_eventcount();
    // Five one-tick frames are more than the delay of 3, so it would have run out if height played
    // no part. It has to stop at 1 while he is in the air, and the first frame on the ground takes
    // it to 0 and logs the catch.
    for (int i = 0; i < 5; ++i)
        CARRY_frame(carrier);
    EXPECT_EQ(PSTAT_eventcount(), before);
    EXPECT_EQ(BALL_state.resultdelay, 1);
    carrier->figure->z = 0;
    CARRY_frame(carrier);
    ASSERT_EQ(PSTAT_eventcount(), before + 1);
    EXPECT_EQ(PLOG_get(before)->code, PLOG_PASSCAUGHT);
    EXPECT_EQ(BALL_state.resultdelay, 0);
}

TEST_F(CarryTest, AKickoffReturnerWaitingInHisEndZoneDownsTheBall)
{
    give(-55 * YARD, BALL_KICKOFF);
    BALL_state.postcatch = 70;
    // He needs some speed here, or the frame that stops him could not be told from the ones before
    // it.
    BODY_vy(carrier->figure) = 0x4000;
    uint32_t before = PSTAT_eventcount();
    // The frame of the catch is tick 0: the timer falls below 25 after 45 more
    // ticks and stops him on the next frame; it runs out 70 ticks after the catch.
    for (int tick = 0; tick <= 70; ++tick) {
        CARRY_frame(carrier);
        // Both assertions compare two conditions, so they fix the exact frame: the speed lasts
        // through tick 45 and is gone from tick 46, and the log is unchanged through tick 69 and
        // grows on tick 70.
        ASSERT_EQ(BODY_vy(carrier->figure) != 0, tick <= 45) << tick;
        ASSERT_EQ(PSTAT_eventcount() != before, tick == 70) << tick;
    }
    ASSERT_EQ(PSTAT_eventcount(), before + 1);
    EXPECT_EQ(PLOG_get(before)->code, PLOG_KICKOFFENDZONE);
    EXPECT_EQ(PLOG_get(before)->actor, carrier);
    EXPECT_EQ(GAME_play.whistledelay, 10);
    EXPECT_EQ(BALL_state.postcatch, 1000);
    EXPECT_NE(carrier->flags & ACTF_SEQUENCE, 0);
}

TEST_F(CarryTest, ACarrierWithoutACatchToRunOutKeepsHisSpeed)
{
    // A new play's ball has no post-catch wait running, so the snap receiver
    // (in his end zone or not) is never stopped by it.
    for (int32_t y : {0, -55 * YARD}) {
        // The reset gives each pass a fresh ball, and -55 yards is the spot where the kickoff
        // returner is stopped, so only the missing wait can explain the different result.
        BALL_state = {};
        EXPECT_EQ(BALL_state.postcatch, -1);
        give(y, BALL_SNAPPED);
        BODY_vy(carrier->figure) = 0x20000;
        for (int tick = 0; tick < 100; ++tick)
            CARRY_frame(carrier);
        EXPECT_EQ(BODY_vy(carrier->figure), 0x20000) << y;
        EXPECT_EQ(BALL_state.postcatch, -1) << y;
        EXPECT_EQ(GAME_play.postplaytimer, 0) << y;
    }
}

TEST_F(CarryTest, AReturnerWhoLeavesHisEndZoneEndsTheWait)
{
    // Six yards further up the field than the kickoff case, which is enough to be out of the end
    // zone. The first frame must cancel the wait outright, not merely count it down from 70.
    give(-49 * YARD, BALL_PUNTED);
    BALL_state.postcatch = 70;
    CARRY_frame(carrier);
    EXPECT_EQ(BALL_state.postcatch, -1);
    // A hundred ticks outlast the 70 of the wait, so a timer still running unseen would end the
    // play within this loop.
    for (int tick = 0; tick < 100; ++tick)
        CARRY_frame(carrier);
    EXPECT_EQ(GAME_play.postplaytimer, 0);
}

TEST_F(CarryTest, AShortHoldKeepsTheSpotABackwardHeadingResetsIt)
{
    give(0, BALL_PITCHED);
    CARRY_clearprogress();
    CARRY_trackprogress();
    EXPECT_EQ(CARRY_progress.tracked, carrier);
    EXPECT_EQ(CARRY_progress.progressy, 0);

    // A full turn is 4096, so 512 is an eighth of a turn and 1024 a quarter.
    ACT_setfacing(carrier, 512);
    CARRY_markprogress(carrier); // a contact: the spot is his facing now
    EXPECT_EQ(CARRY_progress.spotfacing, 512);
    EXPECT_EQ(CARRY_progress.hold, 0);
    ACT_setfacing(carrier, 1024);
    for (int tick = 1; tick <= 5; ++tick) {
        // The ball is moved and the carrier's figure is not: progress is measured from the ball's
        // y.
        ONF_play.ball->y = tick * YARD;
        CARRY_trackprogress();
        EXPECT_EQ(CARRY_progress.spotfacing, 512) << tick;
        EXPECT_EQ(CARRY_progress.progressy, tick * YARD);
    }
    // The contact set the hold to 0 and five calls kept the old facing. This sixth call ends the
    // hold, marks it with -1 and takes over the facing of 1024.
    CARRY_trackprogress();
    EXPECT_EQ(CARRY_progress.hold, -1);
    EXPECT_EQ(CARRY_progress.spotfacing, 1024);

    // In contact the furthest y is kept while he is pushed back.
    carrier->impact = 30;
    ONF_play.ball->y = 2 * YARD;
    CARRY_trackprogress();
    EXPECT_EQ(CARRY_progress.progressy, 5 * YARD);
    EXPECT_EQ(CARRY_progress.currenty, 2 * YARD);
    // No tracking call follows, so the move itself must drop the record from 5 yards to the
    // current 2. Ground lost to a push is kept for him, ground he gives up by turning back is not.
    ACT_move(carrier, 2048, 0); // heading back toward his own goal
    EXPECT_EQ(CARRY_progress.progressy, 2 * YARD);
}

// ---- penalty kinds --------------------------------------------------------------------------

TEST(PenaltyKinds, TheTableRows)
{
    EXPECT_STREQ(PEN_kinds[16].name, "FAIR CATCH INTERFERENCE");
    // Two rows share a name and differ in yards, so a name does not identify a kind; the index
    // does.
    EXPECT_STREQ(PEN_kinds[4].name, PEN_kinds[5].name);
    EXPECT_EQ(PEN_kinds[4].yards, 0);
    EXPECT_EQ(PEN_kinds[5].yards, 10);
    EXPECT_EQ(PEN_kinds[3].signal, PEN_kinds[13].signal);
    EXPECT_EQ(PEN_kinds[16].signal, PEN_kinds[17].signal);
    int sevens = 0;
    for (uint32_t kind = 0; kind < PENALTY_KINDS; ++kind)
        sevens += PEN_firstlevels[kind] == 7 ? 1 : 0;
    EXPECT_EQ(sevens, 4);
}

TEST_F(CarryTest, LevelZeroNeverCallsLevelEightAlways)
{
    for (int32_t kind = 0; kind < static_cast<int32_t>(PENALTY_KINDS); ++kind) {
        for (uint32_t seed = 1; seed < 60; ++seed) {
            RAND_setseed(seed);
            // Clearing first keeps a penalty pending from the previous seed out of this one. The
            // level is set after the defaults, which would otherwise overwrite it.
            PEN_clear();
            PEN_defaultlevels();
            PEN_setlevel(kind, 0);
            ASSERT_EQ(PEN_call(kind, tackler, 0, 0), 0) << kind;
            PEN_setlevel(kind, 8);
            ASSERT_EQ(PEN_call(kind, tackler, 0, 0), 1) << kind;
            EXPECT_EQ(PEN_pendingrecord()->kind, kind);
        }
    }
}

// The knocked-down defender's blocker (slot 3, blocking) risks the flags.
class KnockdownPenaltyTest : public CarryTest {
protected:
    // Returns one letter for each kind called at least once in 300 seeds, 'A' plus the kind, so
    // kind 3 would appear as D. A run leaves one pending record and adds at most one letter, which
    // is why seeing both fouls takes many runs.
    std::string calls(uint32_t flags, int32_t blockerfacing)
    {
        std::string kinds;
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            PEN_clear();
            PEN_defaultlevels();
            PEN_setlevel(PENKIND_CLIPPING, 8);
            PEN_setlevel(PENKIND_HOLDING, 8);
            // Assigned, not or-ed, so flags from the previous run or the fixture cannot decide
            // which fouls are possible.
            GAME_play.flags = PLAY_BALLLIVE | flags;
            ActorRecord* blocker = offence(3);
            blocker->queue[0] = {16, {0, 0, 0}};
            ACT_setfacing(blocker, blockerfacing);
            // The tackler always faces 0. A blocker facing 0 as well is behind him, and one facing
            // 2048, half a turn away, meets him face to face.
            ACT_setfacing(tackler, 0);
            // With the queue emptied, the opcode 26 found in front afterwards must come from this
            // knockdown.
            ASGN_clear(tackler);
            tackler->opponent = blocker;
            tackler->knockdownpending = 1;
            RAND_setseed(seed);
            EXPECT_EQ(TACKLE_applyknockdown(tackler), 1);
            EXPECT_EQ(tackler->queue[0].opcode, 26);
            if (PEN_pendingrecord()->pending != 0 &&
                kinds.find(char('A' + PEN_pendingrecord()->kind)) == std::string::npos)
                kinds += char('A' + PEN_pendingrecord()->kind);
        }
        return kinds;
    }
};

TEST_F(KnockdownPenaltyTest, ClippingOnlyOnKickPlaysHoldingNeverAfterATurnoverOrAKick)
{
    const char clipping = 'A' + PENKIND_CLIPPING, holding = 'A' + PENKIND_HOLDING;
    // From behind on a kick play both fouls are seen; on a scrimmage play only holding.
    std::string kick = calls(PLAY_KICKPLAY, 0);
    EXPECT_NE(kick.find(clipping), std::string::npos);
    EXPECT_NE(kick.find(holding), std::string::npos);
    std::string scrimmage = calls(0, 0);
    EXPECT_EQ(scrimmage.find(clipping), std::string::npos);
    EXPECT_NE(scrimmage.find(holding), std::string::npos);
    // Face to face: no clipping even on a kick play.
    EXPECT_EQ(calls(PLAY_KICKPLAY, 2048).find(clipping), std::string::npos);
    EXPECT_EQ(calls(PLAY_KICKPLAY | PLAY_TURNOVER, 0), "");
    // The same call without this flag does produce holding, so the empty result shows that the
    // flag alone rules it out.
    EXPECT_EQ(calls(PLAY_CROSSEDLINE, 0), "");
}

} // namespace
