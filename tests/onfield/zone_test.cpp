// Zone coverage and the line-up: the deep zone's aims with no, one and two
// receivers in it, the mirror pairs and the spread of the line-up spots, the
// set marks and the defence's set answer.
#include "game/state.h"
#include "onfield/assign.h"
#include "onfield/lineup.h"
#include "onfield/move.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "onfield_fixture.h"
#include "platform/framestate.h"

namespace {

using onfieldtest::FieldTest;
using onfieldtest::place;
using onfieldtest::YARD;

class ZoneTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        config = onfieldtest::basic_config(5);
        prepare();
    }
    virtual void prepare()
    {
        onfieldtest::snapapart(*rig, config, -45 * YARD);
        for (uint32_t slot = 0; slot < 11; ++slot)
            ACT_setfacing(offence(slot), 0);
        for (uint32_t i = 0; i < 5; ++i)
            ONF_play.analysis.roleslots[i] = static_cast<uint8_t>(i + 1);
        ASGN_setzones();
    }
    void TearDown() override
    {
        ONF_play.carrier = nullptr;
        FieldTest::TearDown();
    }
    ActorRecord* deep(uint8_t zone, int32_t x, int32_t y)
    {
        ActorRecord* d = defence(0);
        place(d, x, y);
        AssignmentEntry entry = {43, {0, zone, 0}};
        ASGN_setfront(d, &entry);
        ASGN_deepzonestart(d);
        return d;
    }
    static void expectaim(ActorRecord* d, FieldVector offset, int32_t speed)
    {
        EXPECT_EQ(d->scratch[3], PHYS_vectorangle(offset));
        EXPECT_EQ(d->scratch[4], speed);
    }
    support::RunConfig config;
};

TEST_F(ZoneTest, DeepZoneWithoutReceiversSettlesThenComesUp)
{
    FieldVector centre;
    ActorRecord* d = deep(3, 2 * YARD, 10 * YARD);
    STEER_zonecentre(d, 3, &centre);
    struct Case {
        int32_t snapticks, line, y;
        int32_t aimy, speed;
    };
    const Case cases[] = {
        {0, 0, 10 * YARD, 20 * YARD, MOVE_JOG}, // line + 20 for the first 150 ticks
        {149, 0, 10 * YARD, 20 * YARD, MOVE_JOG},
        {150, 0, 10 * YARD, 15 * YARD, MOVE_WALK},        // then line + 15
        {150, 36 * YARD, 51 * YARD, 58 * YARD, MOVE_JOG}, // deep: 58 yards
        {150, 34 * YARD, 51 * YARD, 49 * YARD, MOVE_WALK},
    };
    for (const Case& c : cases) {
        ONF_play.analysis.snapticks = c.snapticks;
        GAME_play.line = c.line;
        ASGN_setzones();
        STEER_zonecentre(d, 3, &centre);
        place(d, 2 * YARD, c.y);
        STEER_deepzone(d);
        expectaim(d, {centre.x - 2 * YARD, c.aimy - c.y}, c.speed);
    }
}

TEST_F(ZoneTest, DeepZoneWithOneAndTwoReceivers)
{
    // The middle third: one receiver right of the defender, the aim 2 yards to his inside.
    ActorRecord* d = deep(3, 0, 25 * YARD);
    place(offence(1), 3 * YARD, 20 * YARD);
    STEER_deepzone(d);
    // g = -5 yards: offset y = g + 1.5 + 4 yards, at 0.6.
    expectaim(d, {YARD, YARD / 2}, MOVE_JOG);
    // Far short of him, early in the play: 0.4.
    place(offence(1), 3 * YARD, 16 * YARD);
    STEER_deepzone(d);
    expectaim(d, {YARD, -9 * YARD + 3 * YARD / 2 + 4 * YARD}, MOVE_WALK);

    // Two in the zone: the middle of them, deeper than the deepest by half the
    // sideways gap and 4 yards, at full speed.
    place(offence(1), 3 * YARD, 20 * YARD);
    place(offence(2), -3 * YARD, 30 * YARD);
    STEER_deepzone(d);
    expectaim(d, {0, 5 * YARD + 3 * YARD / 2 + 4 * YARD}, MOVE_RUN);
}

TEST_F(ZoneTest, DeepMiddleIsLaidAboutTheDefender)
{
    ActorRecord* d = deep(ZONE_DEEPMIDDLE, 6 * YARD, 10 * YARD);
    EXPECT_EQ(d->scratch[1], 6 * YARD);
    STEER_deepzone(d);
    expectaim(d, {0, 10 * YARD}, MOVE_JOG);
}

TEST(LineupMirrorTest, PairsOfEachFormationKind)
{
    struct Case {
        int32_t kind, slot, took;
        bool negate;
    };
    const Case cases[] = {
        {1, 0, 0, true},  {1, 3, 2, true},  {1, 2, 3, true},  {1, 6, 5, true},  {1, 1, 9, true},
        {1, 10, 8, true}, {1, 4, 4, false}, {2, 9, 9, true},  {2, 0, 1, true},  {2, 8, 10, true},
        {2, 7, 7, false}, {3, 0, 0, true},  {3, 9, 1, true},  {3, 3, 3, false}, {4, 1, 9, true},
        {4, 10, 8, true}, {4, 0, 0, false}, {0, 3, 3, false}, {5, 1, 1, false},
    };
    for (const Case& c : cases) {
        bool negate = true;
        EXPECT_EQ(ASGN_lineupmirror(c.kind, c.slot, &negate), c.took) << c.kind << " " << c.slot;
        EXPECT_EQ(negate, c.negate) << c.kind << " " << c.slot;
    }
}

class LineupTest : public ZoneTest {
protected:
    void prepare() override
    {
        // The defence's line-up spots: slot 2 three yards right and two deep,
        // slot 3 five yards left and four deep.
        config.formations[1].kind = 1;
        config.formations[1].haslineup = true;
        config.formations[1].lineup[2] = {48, 32};
        config.formations[1].lineup[3] = {-80, 64};
        config.formations[1].lineup[4] = {-16, 16};
        config.formations[1].lineup[7] = {16, 16};
        ZoneTest::prepare();
        ONF_play.analysis.flipped = 0;
        ASGN_alignment = 0;
    }
    ActorRecord* lineup(uint32_t slot, int32_t x, int32_t y)
    {
        ActorRecord* d = defence(slot);
        place(d, x, y);
        d->currentanim = 0;
        AssignmentEntry entry = {30, {0, 255, 0}};
        ASGN_setfront(d, &entry);
        ASGN_linestart(d);
        return d;
    }
};

TEST_F(LineupTest, SpotsMirroredInAFlippedPlay)
{
    EXPECT_EQ(ASGN_linestep(lineup(3, -5 * YARD, 4 * YARD)), 1);
    EXPECT_EQ(defence(3)->queue[0].args[0], 255); // lined up
    EXPECT_EQ(ASGN_linestep(lineup(3, 3 * YARD, 2 * YARD)), 0);
    // Flipped, kind 1: slot 3 takes slot 2's spot with x negated.
    ONF_play.analysis.flipped = 1;
    EXPECT_EQ(ASGN_linestep(lineup(3, -3 * YARD, 2 * YARD)), 1);
    EXPECT_EQ(ASGN_linestep(lineup(2, 5 * YARD, 4 * YARD)), 1);
}

TEST_F(LineupTest, SlotsFourAndSevenSpreadAgainstTightSets)
{
    config.formations[0].kind = 3;
    config.formations[1].kind = 0x20 | 1;
    ZoneTest::prepare();
    ASGN_alignment = 0;
    for (uint32_t slot = 1; slot <= 5; ++slot)
        place(offence(slot), (static_cast<int32_t>(slot) - 3) * 3 * YARD, -YARD);
    EXPECT_EQ(ASGN_linestep(lineup(4, -77 * YARD / 8, 4 * YARD)), 1);
    EXPECT_EQ(ASGN_linestep(lineup(7, 77 * YARD / 8, 4 * YARD)), 1);
    // A receiver wide on the left: slot 4 keeps his formation spot.
    place(offence(1), -10 * YARD, -YARD);
    EXPECT_EQ(ASGN_linestep(lineup(4, -77 * YARD / 8, 4 * YARD)), 0);
    EXPECT_EQ(ASGN_linestep(lineup(4, -YARD, YARD)), 1);
}

TEST_F(LineupTest, SetMarksAndTheDefenceSetAnswer)
{
    ActorRecord* d = defence(5);
    d->flags &= ~ACTF_SET;
    place(d, 0, 5 * YARD / 8);
    ACT_marksetifbeyond(d);
    EXPECT_EQ(d->flags & ACTF_SET, 0);
    place(d, 0, 5 * YARD / 8 + 1);
    ACT_marksetifbeyond(d);
    EXPECT_NE(d->flags & ACTF_SET, 0);
    // Walking to his spot beyond the line he loses the mark.
    lineup(2, 0, 6 * YARD);
    defence(2)->flags |= ACTF_SET;
    EXPECT_EQ(ASGN_linestep(defence(2)), 0);
    EXPECT_EQ(defence(2)->flags & ACTF_SET, 0);

    for (uint32_t slot = 0; slot < 11; ++slot)
        defence(slot)->flags |= ACTF_SET;
    EXPECT_EQ(ACT_defenceset(), 1);
    ACT_clearsetbits();
    EXPECT_EQ(ACT_defenceset(), 0);
    GAME_state.kind = GAMEKIND_PRACTICE;
    GAME_state.practicedefenceoff = 1;
    EXPECT_EQ(ACT_defenceset(), 1);
}

} // namespace
