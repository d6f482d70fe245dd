// The steps of a pre-snap motion taken on request: on and back between the
// points of the motion, the stop points of the script, the once-per-play
// start, and the step chosen by a player's facing.
#include "game/state.h"
#include "onfield/blocking.h"
#include "onfield/defence.h"
#include "onfield/play.h"
#include "onfield_fixture.h"

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

constexpr uint8_t MOTION = 56;
constexpr uint8_t LEFT = 80, RIGHT = 48; // step headings / 32

class MotionStepTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        config = onfieldtest::basic_config(6);
        // Slot 3 walks two steps leftward; the first ends at a stop point.
        // Slot 6 walks the same rightward. Slot 4 has one step.
        config.plays[0].slots[3] = {{MOTION, 8, LEFT, 0x04}, {MOTION, 8, LEFT, 0}};
        config.plays[0].slots[6] = {{MOTION, 8, RIGHT, 0x04}, {MOTION, 8, RIGHT, 0}};
        config.plays[0].slots[4] = {{MOTION, 8, LEFT, 0x01}};
        rig->setup(config);
        a = offence(3);
        right = offence(6);
        other = offence(4);
    }
    // The motion in front, planned by its own start from the player's
    // script, at point `at` going to point `to`.
    static void motion(ActorRecord* p, int32_t at, int32_t to)
    {
        p->queue[0] = {MOTION, {0, 0, p->slot}};
        AssignmentHandlers row{};
        ASSERT_TRUE(ASGN_windowhandlers(MOTION, &row));
        ASSERT_EQ(row.start(p), 0);
        p->scratch[4] = at;
        p->scratch[5] = to;
    }
    ActorRecord* walker(bool leftward) const { return leftward ? a : right; }
    ActorRecord* a = nullptr;
    ActorRecord* right = nullptr;
    ActorRecord* other = nullptr;
    support::RunConfig config;
};

TEST_F(MotionStepTest, StepsOnAndBack)
{
    struct Case {
        const char* what;
        bool next;
        bool leftward;
        int32_t at, to;
        int32_t wantat, wantto;
    };
    static const Case CASES[] = {
        {"on from a standstill", true, true, 1, 1, 1, 2},
        {"not past the last point", true, true, 2, 2, 2, 2},
        {"a rightward motion steps back", true, false, 2, 2, 2, 1},
        {"back past a free step", false, true, 2, 2, 2, 1},
        {"on while going back turns round", true, true, 2, 1, 1, 2},
        {"on while going on keeps going", true, true, 1, 2, 1, 2},
        {"back while going on turns round at a free step", false, true, 1, 2, 2, 1},
        {"nothing back from the first point", false, true, 0, 0, 0, 0},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        ASGN_motion.flag = 0;
        ONF_play.analysis.motionstepped = 0;
        ActorRecord* p = walker(c.leftward);
        motion(p, c.at, c.to);
        if (c.next)
            ASGN_motionnext(p);
        else
            ASGN_motionprevious(p);
        EXPECT_EQ(p->scratch[4], c.wantat);
        EXPECT_EQ(p->scratch[5], c.wantto);
        EXPECT_EQ(ONF_play.analysis.motionstepped, 1);
    }
}

// Step 0 of slot 3's script is a stop point: going back from point 1 needs
// step W5 - 1 = 0 to be free; from point 2 step 1 is free.
TEST_F(MotionStepTest, StopPointsHoldTheWayBack)
{
    motion(a, 1, 1);
    ASGN_motionprevious(a);
    EXPECT_EQ(a->scratch[5], 1);
    motion(right, 2, 2); // rightward: "next" is the way back
    ASGN_motionnext(right);
    EXPECT_EQ(right->scratch[5], 1);
    motion(right, 1, 2);
    ASGN_motionnext(right);
    EXPECT_EQ(right->scratch[4], 2);
    EXPECT_EQ(right->scratch[5], 1);
    motion(right, 0, 1); // step 0 is the stop point: no turning round
    ASGN_motionnext(right);
    EXPECT_EQ(right->scratch[4], 0);
    EXPECT_EQ(right->scratch[5], 1);
}

TEST_F(MotionStepTest, FirstStepStartsTheOthers)
{
    ASGN_motion.flag = 1;
    ASGN_motion.slot = 3;
    motion(a, 0, 0);
    motion(other, 0, 0);
    ActorRecord* walker = offence(5); // not in motion
    walker->queue[0] = {2, {0, 0, 0}};
    walker->scratch[5] = 0;
    ASGN_motionnext(a);
    EXPECT_EQ(ASGN_motion.flag, 0);
    EXPECT_EQ(a->scratch[5], 1);
    EXPECT_EQ(other->scratch[5], 1);
    EXPECT_EQ(walker->scratch[5], 0);
    // Once a play only.
    motion(a, 0, 0);
    ASGN_motionnext(a);
    EXPECT_EQ(other->scratch[5], 1);
    ASGN_motion.flag = 1;
    ASGN_motionreset();
    EXPECT_EQ(other->scratch[5], 2);
}

TEST_F(MotionStepTest, OnlyAMotionInFront)
{
    motion(a, 1, 1);
    a->queue[0].opcode = 2;
    ONF_play.analysis.motionstepped = 0;
    ASGN_motionnext(a);
    EXPECT_EQ(a->scratch[5], 1);
    EXPECT_EQ(ONF_play.analysis.motionstepped, 0);
    // A motion not planned yet has no points to step between.
    a->queue[0] = {MOTION, {0, 0, a->slot}};
    ASGN_motionnext(a);
    EXPECT_EQ(a->scratch[5], 1);
    EXPECT_EQ(ONF_play.analysis.motionstepped, 0);
}

TEST_F(MotionStepTest, StepByFacing)
{
    ActorRecord* qb = offence(7);
    struct Case {
        int32_t facing;
        int32_t wantto;
    };
    for (Case c : {Case{3072, 2}, Case{1024, 1}, Case{0, 2}}) {
        SCOPED_TRACE(c.facing);
        ACT_setfacing(qb, c.facing);
        int32_t from = c.facing == 3072 ? 1 : 2;
        motion(a, from, from);
        ASGN_motionbyfacing(a, 7);
        EXPECT_EQ(a->scratch[5], c.wantto);
    }
    // A human's player is stepped by his own controls.
    a->controller = 0x40;
    motion(a, 1, 1);
    ACT_setfacing(qb, 3072);
    ASGN_motionbyfacing(a, 7);
    EXPECT_EQ(a->scratch[5], 1);
    a->controller = 0;
}

// The helpers and the motion's own update share its words: a step taken on
// request sends him toward the next point of his planned path.
TEST_F(MotionStepTest, StepOnMovesHimAlongThePath)
{
    MotionPath path;
    motion(a, 1, 1);
    ASSERT_TRUE(ASGN_motionpath(a, &path));
    EXPECT_EQ(path.last, 2);
    EXPECT_TRUE(path.leftward);
    motion(right, 0, 0);
    ASSERT_TRUE(ASGN_motionpath(right, &path));
    EXPECT_FALSE(path.leftward);
    const int32_t x = a->figure->x;
    ASGN_motionnext(a);
    ASSERT_EQ(a->scratch[5], 2);
    for (int frame = 0; frame < 30; ++frame)
        rig->frame(2);
    EXPECT_LT(a->figure->x, x);
}

} // namespace
