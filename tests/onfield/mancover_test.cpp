// Man-to-man coverage: the deep aim without a receiver and the help pick, an
// outside linebacker whose receiver blocks, and the sub-step table.
#include "game/state.h"
#include "onfield/assign.h"
#include "onfield/defence.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "onfield_fixture.h"
#include "platform/framestate.h"

namespace {

using onfieldtest::FieldTest;
using onfieldtest::place;
using onfieldtest::YARD;

// Plays man-to-man coverage one update at a time on hand-placed players. The fixture snaps a play,
// writes the role table, and cover() queues and starts a man command. Each test then calls the
// update, or one sub-step, and reads scratch[3] for the heading, scratch[4] for the covered man
// and the queue for a change of command.
class ManTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        config = onfieldtest::basic_config(9);
        onfieldtest::snapapart(*rig, config, 40 * YARD);
        uint8_t* roles = ONF_play.analysis.roleslots;
        // The five entries hold slots 1 to 5, so role 3 in the linebacker test means offence slot
        // 3; role 0 names nobody.
        for (uint32_t i = 0; i < 5; ++i)
            roles[i] = static_cast<uint8_t>(i + 1);
    }
    void TearDown() override
    {
        ONF_play.carrier = nullptr;
        FieldTest::TearDown();
    }
    void cover(ActorRecord* d, uint8_t role, uint8_t technique, uint8_t step)
    {
        // The start call gets only the defender, so the command has to stand at the front of his
        // queue first.
        AssignmentEntry man = {25, {role, technique, step}};
        ASGN_setfront(d, &man);
        ASGN_manstart(d);
    }
    support::RunConfig config;
};

TEST_F(ManTest, WithoutAReceiverHeadsDeepThenHelps)
{
    ActorRecord* d = defence(0);
    place(d, 6 * YARD, 5 * YARD);
    cover(d, 0, 0, 0);
    EXPECT_EQ(d->scratch[4], ACT_NOREF);
    place(offence(1), 10 * YARD, 3 * YARD);
    ASGN_manupdate(d);
    EXPECT_EQ(d->scratch[4], ACT_NOREF);
    // From the defender at (6, 5) to the aim at (4, 20), in yards, the vector is (-2, 15). Slot 1,
    // only 3 yards downfield, brings no help pick.
    EXPECT_EQ(d->scratch[3], PHYS_vectorangle({4 * YARD - 6 * YARD, 20 * YARD - 5 * YARD}));

    // Slot 1 more than 7 yards downfield: the nearest receiver facing downfield is helped on.
    place(offence(1), 10 * YARD, 8 * YARD);
    place(offence(2), 7 * YARD, 4 * YARD);
    ACT_setfacing(offence(1), 0);
    ACT_setfacing(offence(2), 0);
    ACT_setfacing(offence(5), 2048); // facing back: not a help target
    // One yard away, he is the nearest of the three, so picking slot 2 shows that facing rules a
    // man out before distance counts.
    place(offence(5), 6 * YARD, 6 * YARD);
    EXPECT_EQ(ASGN_manhelpscore(5, d), -1);
    EXPECT_EQ(ASGN_manhelpscore(2, d), 200 - 1);
    d->scratch[5] = 0;
    ASGN_manupdate(d);
    EXPECT_EQ(d->scratch[4], ACT_ref(offence(2)));
    EXPECT_EQ(ASGN_manhelpscore(2, defence(1)), -1); // covered, with his man within 2 yards
}

TEST_F(ManTest, OutsideLinebackerPursuesWhenHisReceiverBlocks)
{
    ActorRecord* d = defence(3);
    d->role = ROLE_LOLB;
    GAME_play.flags |= PLAY_PASSPLAY;
    place(d, 0, 3 * YARD);
    place(offence(3), 0, 0);
    offence(3)->role = ROLE_WR; // not a TE: no jam
    cover(d, 3, 0, 0);
    AssignmentEntry block = {16, {0, 0, 0}};
    ASGN_setfront(offence(3), &block);
    // The update returns 1 when it has given up the man command: opcode 18 now stands where 25
    // was.
    EXPECT_EQ(ASGN_manupdate(d), 1);
    EXPECT_EQ(d->queue[0].opcode, 18);
}

TEST_F(ManTest, SubStepsByPositionAndTime)
{
    ActorRecord* d = defence(0);
    ActorRecord* r = offence(1);
    place(d, 0, 5 * YARD);
    // The steps run without the start call, so the covered man is entered by hand.
    d->scratch[4] = ACT_ref(r);
    struct Case {
        const char* what;
        uint16_t (*step)(ActorRecord*);
        int32_t rx, ry, rfacing, time;
        uint16_t result;
        int32_t heading;
    };
    // Times sit on both sides of the limits: 60 passes and 61 fails straight ahead and in the
    // flat, 30 passes and 31 fails facing out. The flat headings mirror each other: 255 + 3840 =
    // 4095.
    static const Case CASES[] = {
        {"under, straight ahead, near", ASGN_manunder, 0, 0, 0, 60, 1, 0},
        {"under, straight ahead, late", ASGN_manunder, 0, 0, 0, 61, 0, 0},
        {"under, straight ahead, far", ASGN_manunder, 0, -2 * YARD, 0, 10, 1, -1},
        {"under, too close in y", ASGN_manunder, 0, 3 * YARD, 0, 0, 0, 0},
        {"under, right, facing in", ASGN_manunder, 3 * YARD, 0, 3000, 50, 1, -1},
        {"under, right, facing out", ASGN_manunder, 3 * YARD, 0, 1000, 31, 0, 0},
        {"under, left, facing out", ASGN_manunder, -3 * YARD, 0, 3000, 30, 1, 3328},
        {"jump", ASGN_manjump, YARD, YARD, 0, 0, 1, 0},
        {"jump, too far sideways", ASGN_manjump, 4 * YARD, YARD, 0, 0, 0, 0},
        {"flat, left", ASGN_manflat, -2 * YARD, YARD, 0, 60, 1, 3840},
        {"flat, right", ASGN_manflat, 2 * YARD, YARD, 0, 60, 1, 255},
        {"flat, late", ASGN_manflat, 2 * YARD, YARD, 0, 61, 0, 0},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        place(r, c.rx, c.ry);
        ACT_setfacing(r, c.rfacing);
        d->scratch[0] = c.time;
        // Cleared so that a heading from the row before cannot satisfy this one.
        d->scratch[3] = 0;
        EXPECT_EQ(c.step(d), c.result);
        // A refused step promises no heading; the 0 in those rows is only filler.
        if (c.result != 0) {
            EXPECT_EQ(d->scratch[3], c.heading);
        }
    }
}

} // namespace
