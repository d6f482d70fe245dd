// Line play: the matching's scores and threats, the left-over blockers, the
// engagement bookkeeping, and the contest of an engaged pair: damping and
// push factors, who is moved on which plays, the wear of the blocking rating
// and the knock-down roll.
#include "game/state.h"
#include "onfield/ball.h"
#include "onfield/coll.h"
#include "onfield/line.h"
#include "onfield/play.h"
#include "onfield_fixture.h"
#include "platform/framestate.h"
#include "platform/heap.h"
#include "platform/rand.h"

#include <vector>

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

class LineTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        config = onfieldtest::basic_config();
        rig->setup(config);
        GAME_play.flags |= PLAY_BALLLIVE;
        VIEW_frameticks = 1;
        BLOCK_state.hold = 0;
        BLOCK_state.handoff = 0;
    }

    static void place(ActorRecord* actor, int32_t x, int32_t y, int32_t facing)
    {
        actor->figure->x = x;
        actor->figure->y = y;
        ACT_setfacing(actor, facing);
    }

    // The entries the matching makes, measured from the ball.
    static BlockerEntry blocker(ActorRecord* actor)
    {
        BlockerEntry e = {};
        e.actor = actor;
        e.vector = {actor->figure->x - ONF_play.ball->x, actor->figure->y - ONF_play.ball->y};
        e.distance = PHYS_vectorlength(e.vector);
        e.angle = PHYS_vectorangle(e.vector);
        e.eligible = 1;
        return e;
    }
    static ThreatEntry threat(ActorRecord* actor, uint8_t closing = 0)
    {
        ThreatEntry t = {};
        t.defender = actor;
        t.vector = {actor->figure->x - ONF_play.ball->x, actor->figure->y - ONF_play.ball->y};
        t.distance = PHYS_vectorlength(t.vector);
        t.angle = PHYS_vectorangle(t.vector);
        t.closing = closing;
        return t;
    }

    // A blocker at the line and a rusher a yard beyond it, facing each other.
    void pair(ActorRecord* b, ActorRecord* r)
    {
        place(b, 0, config.situation.line, 0);
        place(r, 0, config.situation.line + YARD, 2048);
        b->blocktarget = r;
        BLOCK_engage(b, 100);
    }

    support::RunConfig config;
};

TEST_F(LineTest, AFreshEngagementKeepsItsDefender)
{
    ActorRecord* b = offence(2);
    b->blocktarget = defence(5);
    const BlockerEntry e = blocker(b);
    for (int16_t ticks : {0, 9}) {
        b->freeticks = ticks;
        const ThreatEntry mine = threat(defence(5)), other = threat(defence(4));
        EXPECT_EQ(BLOCK_matchscore(&e, &mine), 100) << ticks;
        EXPECT_EQ(BLOCK_matchscore(&e, &other), 0) << ticks;
    }
    b->freeticks = 10;
    const ThreatEntry mine = threat(defence(5));
    EXPECT_NE(BLOCK_matchscore(&e, &mine), 100);
}

TEST_F(LineTest, AnEngagedDefenderIsNeverAThreat)
{
    ActorRecord* d = defence(5);
    ThreatEntry t = threat(d);
    EXPECT_EQ(BLOCK_threatok(&t), 1);
    EXPECT_GT(BLOCK_threatscore(&t), 0);
    d->blocktarget = offence(5);
    EXPECT_EQ(BLOCK_threatok(&t), 0);
    EXPECT_EQ(BLOCK_threatscore(&t), -1);
}

TEST_F(LineTest, ADefenderOnTheGroundScoresAThird)
{
    ActorRecord* d = defence(5);
    place(d, ONF_play.ball->x, ONF_play.ball->y + 3 * YARD, 2048);
    ThreatEntry t = threat(d);
    const int32_t upright = BLOCK_threatscore(&t);
    ASSERT_GT(upright, 5);
    for (uint8_t op : {6, 26}) {
        d->queue[0].opcode = op;
        EXPECT_EQ(BLOCK_threatscore(&t), upright / 3) << int{op};
    }
}

struct PassThreatCase {
    const char* name;
    int32_t beyond; // yards beyond the line, in sixteenths
    uint8_t closing;
    int32_t ok;
};

TEST_F(LineTest, OnAPassPlayOnlyDefendersAtTheLineNotClosingAreThreats)
{
    static const PassThreatCase CASES[] = {
        {"closing far beyond", 8 * 16, 1, 0},
        {"far beyond", 8 * 16, 0, 0},
        {"closing at the line", 8, 1, 0},
        {"at the line", 8, 0, 1},
    };
    GAME_play.flags |= PLAY_PASSPLAY;
    ActorRecord* d = defence(5);
    for (const PassThreatCase& c : CASES) {
        place(d, ONF_play.ball->x + YARD, config.situation.line + c.beyond * 0x10000, 2048);
        ThreatEntry t = threat(d, c.closing);
        EXPECT_EQ(BLOCK_threatok(&t), c.ok) << c.name;
    }
}

// A blocker out wide beside the carrier, a defender 4 yards beyond him and
// everybody else far behind the ball: the matching finds no threat above 5,
// and the left-over blocker picks that defender up once the ball is past
// the line.
TEST_F(LineTest, LeftOverBlockersPickUpAFreeThreatPastTheLine)
{
    ActorRecord* carrier = offence(7);
    const int32_t y = config.situation.line + 5 * YARD;
    place(carrier, -10 * YARD, y, 0);
    BALL_give(carrier);
    for (uint32_t slot = 0; slot < 11; ++slot)
        place(defence(slot), 0, y - 20 * YARD, 2048);
    ActorRecord* b = offence(1);
    ActorRecord* d = defence(3);
    place(b, 16 * YARD, y, 0);
    place(d, 20 * YARD, y, 2048);
    b->queue[0].opcode = 17;
    for (bool past : {false, true}) {
        if (past) GAME_play.flags |= PLAY_CROSSEDLINE;
        b->blocktarget = nullptr;
        BLOCK_state.countdown = 0;
        BLOCK_match();
        EXPECT_EQ(b->blocktarget, past ? d : nullptr) << past;
    }
}

// Without room on the heap for its two lists the matching step is skipped.
TEST_F(LineTest, AFullHeapSkipsTheMatchingStep)
{
    ActorRecord* carrier = offence(7);
    const int32_t y = config.situation.line + 5 * YARD;
    place(carrier, -10 * YARD, y, 0);
    BALL_give(carrier);
    for (uint32_t slot = 0; slot < 11; ++slot)
        place(defence(slot), 0, y - 20 * YARD, 2048);
    ActorRecord* b = offence(1);
    place(b, 16 * YARD, y, 0);
    place(defence(3), 20 * YARD, y, 2048);
    b->queue[0].opcode = 17;
    GAME_play.flags |= PLAY_CROSSEDLINE;
    std::vector<void*> taken;
    while (void* block = MEM_alloc(0, MEM_largest(0) > 0 ? MEM_largest(0) : 1))
        taken.push_back(block);
    BLOCK_state.countdown = 0;
    BLOCK_match();
    EXPECT_EQ(b->blocktarget, nullptr);
    for (void* block : taken)
        MEM_free(0, block);
    BLOCK_state.countdown = 0;
    BLOCK_match();
    EXPECT_EQ(b->blocktarget, defence(3));
}

TEST_F(LineTest, EngageAndReleaseKeepTheCountsAndShapes)
{
    ActorRecord* b = offence(2);
    ActorRecord* r = defence(5);
    b->blocktarget = r;
    BLOCK_engage(b, 30);
    EXPECT_EQ(b->engaged, 30);
    EXPECT_EQ(r->blockersonhim, 1);
    EXPECT_EQ(r->blocktarget, b);
    EXPECT_EQ(b->freeticks, 0);
    EXPECT_EQ(r->freeticks, 0);
    BLOCK_release(b);
    EXPECT_EQ(b->engaged, 0);
    EXPECT_EQ(r->blockersonhim, 0);
    EXPECT_EQ(r->blocktarget, nullptr);
    BLOCK_pairdouble(r, offence(3));
    EXPECT_EQ(offence(3)->blockpartner, r);
    BLOCK_unpairdouble(r);
    EXPECT_EQ(r->blockpartner, nullptr);
    EXPECT_EQ(offence(3)->blockpartner, nullptr);
    BLOCK_reset();
    EXPECT_EQ(b->blocktarget, nullptr);
    EXPECT_EQ(b->freeticks, 0x7000);
}

TEST_F(LineTest, TheEngagementNeedsTheRusherCloseAndFacingTheBlocker)
{
    ActorRecord* b = offence(2);
    ActorRecord* r = defence(5);
    b->blocktarget = r;
    place(b, 0, 0, 0);
    place(r, 0, 2 * YARD, 2048);
    r->desiredheading = 2048;
    EXPECT_EQ(BLOCK_engagestrength(b), 0); // 2 yards apart
    place(r, 0, YARD, 2048);
    r->desiredheading = 0; // running away from him
    EXPECT_EQ(BLOCK_engagestrength(b), 0);
    r->desiredheading = 2048;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        RAND_setseed(seed);
        int32_t strength = BLOCK_engagestrength(b);
        EXPECT_GE(strength, 2);
        EXPECT_LE(strength, 6);
    }
}

TEST_F(LineTest, TheOrderTableTakesTheEdgesAndTheDeepestApart)
{
    BLOCK_setup();
    // The defence stands mirrored in one row: slot 0 rightmost, 10 leftmost,
    // and the first of the y order that is no edge, slot 1, the deep man.
    const uint8_t EXPECTED[11] = {9, 8, 7, 6, 5, 4, 3, 2, 0, 1, 10};
    for (uint32_t i = 0; i < 11; ++i)
        EXPECT_EQ(BLOCK_state.order[i], EXPECTED[i]) << i;
    EXPECT_EQ(BLOCK_state.runguess, RUNGUESS_NOHANDOFF); // no hand-off, and not a pass play
}

TEST(LinePush, DampingAndPushByTheDifferenceAndTheTicks)
{
    const int32_t h1 = (50 << 16) / 150;
    const int32_t h2 = FX_mul(h1, h1, 16);
    struct Case {
        int32_t e, ticks, damping, push;
    };
    const Case CASES[] = {
        {0, 1, 0x10000, 0},
        {0, 3, 0x10000, 0},
        {100, 1, h1, 0x5555},
        {100, 2, h2, 2 * 0x5555},
        {100, 3, FX_mul(h2, h2, 16), 3 * 0x5555},
        {300, 1, 10922, 0x10000},
        {500, 2, FX_mul(10922, 10922, 16), 0x20000},
    };
    for (const Case& c : CASES) {
        int32_t damping = -1, push = -1;
        BLOCK_pushfactors(c.e, c.ticks, &damping, &push);
        EXPECT_EQ(damping, c.damping) << c.e << " " << c.ticks;
        EXPECT_EQ(push, c.push) << c.e << " " << c.ticks;
    }
}

// On a pass play the single block's push moves nobody: the rusher keeps his
// place unless the pair turns about its midpoint, a yard apart as before. On
// a run play the push moves the pair.
TEST_F(LineTest, PassPlaysNeverDisplaceASingleBlock)
{
    int32_t displaced[2] = {0, 0}, turned = 0;
    for (bool pass : {true, false}) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            GAME_play.flags = PLAY_BALLLIVE | (pass ? PLAY_PASSPLAY : 0);
            BLOCK_reset();
            ActorRecord* b = offence(2);
            ActorRecord* r = defence(5);
            pair(b, r);
            RAND_setseed(seed);
            BLOCK_resolve(b);
            const int32_t midx = (b->figure->x + r->figure->x) / 2, midy = (b->figure->y + r->figure->y) / 2;
            const bool moved = r->figure->x != 0 || r->figure->y != config.situation.line + YARD;
            const bool shifted = PHYS_octdistance(midx, midy - (config.situation.line + YARD / 2)) > 2;
            if (moved && shifted) ++displaced[pass ? 0 : 1];
            // A slide turns the pair about its midpoint and keeps it a yard apart.
            if (pass && moved) {
                ++turned;
                EXPECT_NEAR(PHYS_vectorlength({r->figure->x - b->figure->x, r->figure->y - b->figure->y}), YARD, 64);
            }
        }
    }
    EXPECT_EQ(displaced[0], 0);
    EXPECT_GT(turned, 0);
    EXPECT_GT(displaced[1], 20);
}

TEST_F(LineTest, ADoubleTeamMovesOnEveryPlay)
{
    for (bool pass : {true, false}) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            GAME_play.flags = PLAY_BALLLIVE | (pass ? PLAY_PASSPLAY : 0);
            BLOCK_reset();
            ActorRecord* b1 = offence(2);
            ActorRecord* b2 = offence(3);
            ActorRecord* r = defence(5);
            pair(b1, r);
            place(b2, YARD, config.situation.line, 0);
            BLOCK_pairdouble(r, b2);
            RAND_setseed(seed);
            BLOCK_resolve(b1);
            const int32_t midx = (b1->figure->x + r->figure->x) / 2, midy = (b1->figure->y + r->figure->y) / 2;
            EXPECT_GT(PHYS_octdistance(midx, midy - (config.situation.line + YARD / 2)), 1000) << pass << seed;
            EXPECT_EQ(r->blockpartner, nullptr);
            EXPECT_EQ(b2->blockpartner, nullptr);
        }
    }
}

// A pass-blocking rating of 11 that wears over a 15-tick frame drops to 0;
// the contest still reads 11 (12 for the other blocker): the two pushes
// differ by the rating's third.
TEST_F(LineTest, TheWearOfTheBlockingRatingReadsTheValueBeforeTheLoss)
{
    GAME_play.flags = PLAY_BALLLIVE | PLAY_PASSPLAY;
    VIEW_frameticks = 15;
    ActorRecord* b = offence(2);
    ActorRecord* r = defence(5);
    b->weight = 129;
    uint32_t seed = 1;
    for (; seed < 500; ++seed) {
        b->passblocking = 11;
        RAND_setseed(seed);
        BLOCK_contest(b, r);
        if (b->passblocking != 11) break;
    }
    ASSERT_LT(seed, 500u);
    RAND_setseed(seed);
    b->passblocking = 11;
    const BlockContest eleven = BLOCK_contest(b, r);
    EXPECT_EQ(b->passblocking, 0);
    RAND_setseed(seed);
    b->passblocking = 12;
    const BlockContest twelve = BLOCK_contest(b, r);
    EXPECT_EQ(b->passblocking, 0);
    EXPECT_EQ(twelve.u - eleven.u, (129 + 12) / 3 - (129 + 11) / 3);
    // A rating of 10 never wears.
    for (seed = 1; seed <= 50; ++seed) {
        b->passblocking = 10;
        RAND_setseed(seed);
        BLOCK_contest(b, r);
        EXPECT_EQ(b->passblocking, 10);
    }
}

TEST(LineKnockDown, ANegativeNumberPracticallyNeverKnocksDown)
{
    RAND_setseed(7);
    int32_t hits[3] = {0, 0, 0};
    for (int i = 0; i < 1000; ++i) {
        hits[0] += BLOCK_knockdownroll(-1);
        hits[1] += BLOCK_knockdownroll(3);
        hits[2] += BLOCK_knockdownroll(40);
    }
    EXPECT_EQ(hits[0], 0);
    EXPECT_EQ(hits[1], 1000);
    EXPECT_GT(hits[2], 50);
    EXPECT_LT(hits[2], 150);
}

} // namespace
