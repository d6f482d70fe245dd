// The kicking game: what the punt, the place kick and the kickoff leave at
// the contact (the punter's next entry, the ball state, the logged event),
// and whole kicking plays run twice to the same digest.
#include "game/state.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/lineup.h"
#include "onfield/play.h"
#include "onfield_fixture.h"
#include "platform/framestate.h"

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

constexpr uint32_t CONTACT = BODY_MARKER0;

class KickContactTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        config = onfieldtest::basic_config(7);
        rig->setup(config);
        rig->snap(config);
        VIEW_frameticks = 1;
        GAME_play.postplaytimer = 0;
    }
    // The kicker at the end of his approach with the animation at its contact.
    ActorRecord* kicker(ActorRecord* k, uint8_t opcode, AssignmentRoutine start)
    {
        AssignmentEntry entry = {opcode, {0, 0, 0}};
        ASGN_setfront(k, &entry);
        start(k);
        k->scratch[1] = -15;
        BODY_set(k->figure, CONTACT);
        // As in his frame's update.
        ACT_updating = k;
        return k;
    }
    void TearDown() override
    {
        ACT_updating = nullptr;
        FieldTest::TearDown();
    }
    static const PlayLogEvent* lastevent()
    {
        uint32_t n = PSTAT_eventcount();
        return n == 0 ? nullptr : PLOG_get(n - 1);
    }
    support::RunConfig config;
};

TEST_F(KickContactTest, APuntTowardPlusYFollowsOnAndAFreeKickDoesNot)
{
    for (bool back : {false, true}) {
        GAME_play.flags = PLAY_BALLLIVE | (back ? PLAY_FREEKICK : 0);
        // A free kick toward -y is the defence's, like a kickoff.
        ActorRecord* k = back ? defence(5) : offence(7);
        BALL_give(k);
        kicker(k, 32, ASGN_puntstart);
        EXPECT_EQ(ONF_play.kicker, k);
        int32_t x = ONF_play.ball->x, y = ONF_play.ball->y;
        EXPECT_EQ(ASGN_puntupdate(k), 1);
        EXPECT_EQ(ONF_play.ballstate, back ? BALL_KICKOFF : BALL_PUNTED);
        const PlayLogEvent* e = lastevent();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->code, PLOG_PUNTKICKED);
        EXPECT_EQ(e->actor, k);
        EXPECT_EQ(e->x, x >> 16);
        EXPECT_EQ(e->y, y >> 16);
        EXPECT_NE(GAME_play.flags & PLAY_CROSSEDLINE, 0u);
        EXPECT_NE(GAME_play.flags & PLAY_KICKMARK, 0u);
        if (back) {
            EXPECT_EQ(k->queue[0].opcode, 32);
        } else {
            EXPECT_EQ(k->queue[0].opcode, 38);
            EXPECT_EQ(k->queue[0].args[0], 1);
            EXPECT_EQ(k->queue[0].args[1], 20);
        }
        EXPECT_NE(ONF_play.returner, nullptr);
        EXPECT_EQ(ONF_play.returner->team, back ? GAME_play.offence : GAME_play.defence);
    }
}

TEST_F(KickContactTest, AFieldGoalLogsItsKick)
{
    ActorRecord* holder = offence(6);
    BALL_give(holder);
    ActorRecord* k = kicker(offence(7), 33, ASGN_fieldgoalstart);
    int32_t x = ONF_play.ball->x, y = ONF_play.ball->y;
    EXPECT_EQ(ASGN_fieldgoalupdate(k), 1);
    EXPECT_EQ(ONF_play.ballstate, 7);
    const PlayLogEvent* e = lastevent();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, PLOG_FIELDGOALKICKED);
    EXPECT_EQ(e->actor, k);
    EXPECT_EQ(e->x, x >> 16);
    EXPECT_EQ(e->y, y >> 16);
    EXPECT_EQ(k->queue[0].opcode, 38);
    // Without a ball carrier at the contact the kick is over without a launch.
    ActorRecord* again = kicker(offence(8), 33, ASGN_fieldgoalstart);
    uint32_t events = PSTAT_eventcount();
    EXPECT_EQ(ASGN_fieldgoalupdate(again), 1);
    EXPECT_EQ(PSTAT_eventcount(), events);
}

TEST_F(KickContactTest, AKickoffLogsItsKickAndTurnsTheScene)
{
    GAME_play.down = -1;
    ActorRecord* k = defence(5);
    BALL_give(k);
    kicker(k, 35, ASGN_kickoffstart);
    EXPECT_NE(GAME_play.flags & PLAY_CONTROLSUSPENDED, 0u);
    int32_t x = ONF_play.ball->x, y = ONF_play.ball->y;
    EXPECT_EQ(ASGN_kickoffupdate(k), 1);
    EXPECT_EQ(ONF_play.ballstate, BALL_KICKOFF);
    const PlayLogEvent* e = lastevent();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, PLOG_KICKOFFKICKED);
    EXPECT_EQ(e->actor, k);
    EXPECT_EQ(e->x, x >> 16);
    EXPECT_EQ(e->y, y >> 16);
    EXPECT_EQ(GAME_play.flags & PLAY_CONTROLSUSPENDED, 0u);
    EXPECT_NE(GAME_play.flags & PLAY_TURNOVER, 0u);
    ASSERT_NE(ONF_play.returner, nullptr);
    EXPECT_EQ(ONF_play.returner->team, GAME_play.offence);
}

TEST_F(KickContactTest, TheApproachCountsTheMeterValueDown)
{
    ActorRecord* k = offence(7);
    BALL_give(k);
    AssignmentEntry entry = {32, {0, 0, 0}};
    ASGN_setfront(k, &entry);
    ASGN_puntstart(k);
    // 3 yards to go: 48 - (48 - 12).
    EXPECT_EQ(ASGN_puntupdate(k), 0);
    EXPECT_EQ(k->scratch[3], 48 - (48 - 12));
    EXPECT_EQ(k->scratch[1], 0);
    // A meter's word (negative) is kept.
    k->scratch[3] = -5;
    ASGN_puntupdate(k);
    EXPECT_EQ(k->scratch[3], -5);
}

} // namespace
