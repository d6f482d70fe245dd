// The general-purpose assignments: formation spots, the fall and get-up
// chain, the turn to milling about after the whistle, converging dives and
// the milling-about targets.
#include "game/state.h"
#include "onfield/asgnbasic.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/move.h"
#include "onfield/play.h"
#include "onfield_fixture.h"
#include "platform/framestate.h"
#include "platform/rand.h"

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

// Exercises the assignment routines singly or through whole frames of the rig. Typically a test
// puts an actor on an exact spot, gives him an entry through the queue calls, runs its update and
// reads the front opcode, the figure or the return value, where 0 means he goes on and 1 that the
// entry is done. The pace, the random seed and the play and ball state are globals shared with the
// routines, so a test sets what it depends on before the call.
class BasicTest : public FieldTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the next line already uses the inherited rig.
        FieldTest::SetUp();
        rig->setup(onfieldtest::basic_config());
        // Routines called straight from a test, without rig->frame, see a frame of one tick.
        VIEW_frameticks = 1;
    }

    // Puts the figure on the ground at rest, so that a velocity or facing read afterwards comes
    // from the routine under test. Angles run 4096 to the turn: 0 looks toward +y and 1024 is a
    // quarter turn away.
    static void place(ActorRecord* actor, int32_t x, int32_t y, int32_t facing)
    {
        actor->figure->x = x;
        actor->figure->y = y;
        actor->figure->z = 0;
        BODY_vx(actor->figure) = BODY_vy(actor->figure) = 0;
        ACT_setfacing(actor, facing);
    }

    // Empties the queue, then installs the entry through ASGN_replace, which also runs its start
    // routine: the celebration test finds its flags set straight after this call.
    static void give(ActorRecord* actor, uint8_t opcode, uint8_t a1 = 0, uint8_t a2 = 0, uint8_t a3 = 0)
    {
        ASGN_clear(actor);
        AssignmentEntry entry = {opcode, {a1, a2, a3}};
        ASGN_replace(actor, &entry);
    }

    // The formation spot of the actor, in 1/16 yard.
    static void spot(ActorRecord* actor, int16_t x, int16_t y)
    {
        // One unit here is 0x10000 in figure coordinates, a sixteenth of the 0x100000 yard, so -24
        // is 1.5 yards toward -y.
        ASGN_spots[actor->team][actor->slot][0] = x;
        ASGN_spots[actor->team][actor->slot][1] = y;
    }
};

TEST_F(BasicTest, ASpotStraightBehindIsReachedBackPedalling)
{
    ActorRecord* actor = offence(5);
    place(actor, 0, 0, 0);
    spot(actor, 0, -24); // 1.5 yards behind him
    give(actor, 3);
    ASSERT_EQ(actor->queue[0].opcode, 3);
    EXPECT_EQ(ASGN_spotupdate(actor), 0);
    // Moving toward -y while still facing 0 is what makes this a back-pedal and not a run.
    EXPECT_LT(BODY_vy(actor->figure), 0);
    EXPECT_EQ(ACT_getfacing(actor), 0);

    // Facing across the field he turns to run there instead.
    place(actor, 0, 0, 1024);
    give(actor, 3);
    EXPECT_EQ(ASGN_spotupdate(actor), 0);
    EXPECT_NE(ACT_getfacing(actor), 1024);
}

// With the same pace and the same 6/16 yard to go, the two sides differ: the defender counts as
// arrived and is put exactly on the spot, while the attacker still has to walk.
TEST_F(BasicTest, APreSnapDefenderAtPaceZeroMovesAtPaceOne)
{
    ASGN_pace = 0;
    GAME_play.flags |= PLAY_PRESNAP;
    ActorRecord* defender = defence(5);
    ActorRecord* attacker = offence(5);
    // 6/16 yard from the spot: inside the half-yard radius, outside the quarter.
    for (ActorRecord* actor : {defender, attacker}) {
        place(actor, 0, 0, 0);
        spot(actor, 6, 0);
        give(actor, 3);
    }
    EXPECT_EQ(ASGN_spotupdate(defender), 1);
    EXPECT_EQ(defender->figure->x, 6 << 16);
    EXPECT_EQ(ASGN_spotupdate(attacker), 0);
    EXPECT_EQ(ACT_requestedkey, 60); // walking

    // Two yards out (32/16) the defender is beyond either radius, so he has to travel, and his
    // raised pace shows in the animation key.
    place(defender, 0, 0, 0);
    spot(defender, 32, 0);
    give(defender, 3);
    EXPECT_EQ(ASGN_spotupdate(defender), 0);
    EXPECT_EQ(ACT_requestedkey, 28); // jogging
}

TEST_F(BasicTest, KnockedDownLiesThenGetsUpAndEndsTheSequence)
{
    ActorRecord* actor = defence(4);
    AssignmentEntry knocked = {26, {0, 0, 0}};
    ASGN_clear(actor);
    ASGN_pushfront(actor, &knocked);
    // The flag is up before a frame has run, so pushing the entry to the front also starts it.
    EXPECT_NE(actor->flags & ACTF_SEQUENCE, 0);
    std::vector<uint8_t> seen = {actor->queue[0].opcode};
    bool grounded = false;
    // Opcode 0 at the front means the queue has run out. The limit of 400 ticks keeps a stuck
    // sequence from hanging the test.
    for (int tick = 0; tick < 400 && actor->queue[0].opcode != 0; ++tick) {
        rig->frame(1);
        // Records changes only, so an entry that lasts many ticks appears once and the list can be
        // compared with the exact chain.
        if (actor->queue[0].opcode != seen.back()) seen.push_back(actor->queue[0].opcode);
        // The lying entry must see a reach that starts at ground level; the last two checks then
        // want the standing values back once he is up.
        grounded = grounded || (actor->queue[0].opcode == 6 && actor->reachbottom == 0);
    }
    EXPECT_TRUE(grounded) << "the fall reached the ground before he lay";
    EXPECT_EQ(seen, (std::vector<uint8_t>{26, 6, 7, 0}));
    EXPECT_EQ(actor->flags & ACTF_SEQUENCE, 0);
    EXPECT_EQ(actor->reachbottom, 8);
    EXPECT_EQ(actor->reachtop, 37);
}

TEST_F(BasicTest, AKnockedDownCarrierInTheAirTakesMoreImpact)
{
    ActorRecord* carrier = offence(5);
    GAME_play.flags |= PLAY_BALLLIVE;
    BALL_give(carrier);
    AssignmentEntry knocked = {26, {0, 0, 0}};
    // The second height is 1/16 yard, enough to count as in the air: the impact goes from 10 to
    // 40, while on the ground it stays 10.
    for (int32_t z : {0, 0x10000}) {
        ASGN_clear(carrier);
        carrier->figure->z = z;
        carrier->impact = 10;
        ASGN_pushfront(carrier, &knocked);
        EXPECT_EQ(carrier->impact, z == 0 ? 10 : 40);
    }
    // The longer impact keeps him longer on the ground.
    ASGN_clear(carrier);
    carrier->impact = 10;
    // The same seed before both starts gives both the same random draws, so the difference in
    // lying time comes from the impact alone.
    RAND_setseed(7);
    ASGN_liestart(carrier);
    int32_t shorter = carrier->scratch[0];
    carrier->impact = 40;
    RAND_setseed(7);
    ASGN_liestart(carrier);
    EXPECT_GT(carrier->scratch[0], shorter);
}

TEST_F(BasicTest, IdleAndConvergingPlayersMillAboutOnlyNearTheWhistle)
{
    // The cases fix the edge between 20 and 19 for the whistle delay, and show that in period 5 a
    // down of -1 keeps him from milling even with the delay at 0.
    struct Case {
        int16_t whistle, period, down;
        bool mills;
    };
    for (Case c : {Case{25, 1, 1, false}, Case{20, 1, 1, false}, Case{19, 1, 1, true}, Case{0, 5, -1, false},
                   Case{0, 5, 1, true}}) {
        for (uint8_t opcode : {0, 13}) {
            ActorRecord* actor = defence(2);
            give(actor, opcode);
            GAME_play.postplaytimer = 200;
            GAME_play.whistledelay = c.whistle;
            GAME_state.period = c.period;
            GAME_play.down = c.down;
            actor->handlers.update(actor);
            // Opcode 59 is the milling entry; otherwise the entry he was given must still be in
            // front.
            EXPECT_EQ(actor->queue[0].opcode, c.mills ? 59 : opcode)
                << c.whistle << " " << c.period << " " << int{opcode};
        }
    }
}

TEST_F(BasicTest, AConvergingPlayerNearTheLooseBallDivesAboutThreeTimesInTen)
{
    ActorRecord* actor = defence(2);
    for (int16_t state : {BALL_LOOSE, BALL_KICKOFF, BALL_PUNTED}) {
        int dives = 0;
        // A fixed seed makes the count repeatable; the band of 250 to 350 in 1000 leaves room for
        // another order of draws.
        RAND_setseed(12345);
        for (int aim = 0; aim < 1000; ++aim) {
            // The update may turn or move him or put a dive in front, so place and entry are
            // renewed before the next aim.
            place(actor, 0, 0, 0);
            ONF_play.ballstate = state;
            ONF_play.ball->x = 0;
            // Two and a half yards straight ahead, inside the 3-yard limit, so that only the
            // ball's state decides whether he may dive.
            ONF_play.ball->y = 5 * YARD / 2;
            give(actor, 13);
            ASGN_convergeupdate(actor);
            dives += actor->queue[0].opcode == 5 ? 1 : 0;
        }
        if (state == BALL_LOOSE) {
            EXPECT_GT(dives, 250);
            EXPECT_LT(dives, 350);
        } else {
            EXPECT_EQ(dives, 0) << state;
        }
    }
    // Farther than 3 yards he only runs.
    ONF_play.ballstate = BALL_LOOSE;
    ONF_play.ball->y = 4 * YARD;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        place(actor, 0, 0, 0);
        give(actor, 13);
        RAND_setseed(seed);
        ASGN_convergeupdate(actor);
        ASSERT_EQ(actor->queue[0].opcode, 13);
    }
}

TEST_F(BasicTest, MillAboutTargetsFollowTheOffsetTables)
{
    // The clamped x is 0x2C0000, that is 44/16 or 2.75 yards. The y is not held, so 30 yards
    // passes through unchanged.
    GAME_play.deadballx = 10 * YARD; // beyond 2.75 yards: held to the band
    GAME_play.deadbally = 30 * YARD;
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t slot = 0; slot < 11; ++slot) {
            ActorRecord* actor = ACT_lookup(side, slot);
            ASGN_millspot(actor);
            // The tables go by role and not by side: the first is for the team that has the ball,
            // whichever side that is.
            int32_t table = side == GAME_play.offence ? 0 : 1;
            EXPECT_EQ(actor->scratch[0], 0x2C0000 + ASGN_milloffsets[table][slot][0] * 0x10000);
            EXPECT_EQ(actor->scratch[1], 30 * YARD + ASGN_milloffsets[table][slot][1] * 0x10000);
        }
    }
    // The loop takes its expected values from the same tables and would pass with any contents, so
    // two entries are fixed here: -144 is 9 yards, 40 is 2.5 yards.
    EXPECT_EQ(ASGN_milloffsets[0][0][1], -144);
    EXPECT_EQ(ASGN_milloffsets[1][10][0], 40);
}

// A turn is split into 16 sectors of 256 units. One close player blocks his own sector and three
// on either side, so sector 3 is taken and sector 4 is free.
TEST_F(BasicTest, MillingPlayersKeepOutOfCrowdedSectors)
{
    ActorRecord* actor = defence(2);
    ActorRecord* other = defence(3);
    place(actor, 0, 0, 0);
    place(other, 0, YARD, 0); // straight ahead, close: sectors -3..+3 around 0 taken
    // The rest go 20 yards away, far outside the 2.5 yards scanned, or they would add to the
    // counters.
    for (ActorRecord* a = ACT_listhead; a != nullptr; a = a->next)
        if (a != actor && a != other) place(a, 20 * YARD, 0, 0);
    int32_t counters[16];
    EXPECT_EQ(ASGN_crowdscan(actor, counters, 5 * YARD / 2), 1);
    EXPECT_EQ(counters[0], 1);
    EXPECT_EQ(counters[3], 1);
    EXPECT_EQ(counters[4], 0);
    EXPECT_EQ(ASGN_freeheading(actor, 0), -1);            // no free sector within three
    EXPECT_EQ(ASGN_freeheading(actor, 4 * 256), 4 * 256); // a free sector keeps its heading
    // With an impact pending even the free sector is refused.
    actor->impact = 5;
    EXPECT_EQ(ASGN_freeheading(actor, 4 * 256), -1);
}

// An animation entry ends once its animation runs, or at once when the banks
// hold no such animation (an official's face-and-wait with a missing clip
// once kept his walk to the ball queued behind it for ever); a locked figure
// keeps it waiting.
TEST_F(BasicTest, AnAnimationEntryWaitsOnlyForALockedFigure)
{
    constexpr uint8_t WAIT = 1;
    const struct {
        const char* what;
        bool locked;
        bool waits;
    } cases[] = {
        {"no such animation", false, false},
        {"figure locked", true, true},
    };
    for (const auto& c : cases) {
        ActorRecord* actor = offence(3);
        GAME_play.flags &= ~PLAY_BALLLIVE;
        BODY_clear(actor->figure, BODY_ANIMLOCK);
        if (c.locked) BODY_set(actor->figure, BODY_ANIMLOCK);
        give(actor, 4, 0, 10, 32);
        const AssignmentEntry then = {WAIT, {0, 0, 0}};
        // A second entry stands behind the first, so when the animation entry ends there is
        // something to move up to the front.
        ASGN_insertnext(actor, &then);
        for (int n = 0; n < 3; ++n)
            rig->frame(1);
        EXPECT_EQ(actor->queue[0].opcode == 4, c.waits) << c.what;
        // The lock sits on the figure and not on the entry, so it is released before the next
        // case.
        BODY_clear(actor->figure, BODY_ANIMLOCK);
    }
}

} // namespace

namespace {

TEST_F(BasicTest, ACelebrationWithoutAVariantEndsAfter221Ticks)
{
    ActorRecord* actor = offence(6);
    GAME_play.flags &= ~PLAY_BALLLIVE;
    give(actor, 51, 1, 0);
    ASSERT_EQ(actor->queue[0].opcode, 51);
    EXPECT_NE(actor->flags & ACTF_SEQUENCE, 0);
    EXPECT_FALSE(BODY_has(actor->figure, BODY_COLLIDES));
    int ticks = 0;
    // The loop counts the calls that returned 0, and the call that ended the celebration is not
    // among them, hence the 1 added below: 220 calls go on and the 221st finishes.
    while (ticks < 400 && ASGN_celebrateupdate(actor) == 0)
        ++ticks;
    EXPECT_EQ(ticks + 1, 221);
    EXPECT_EQ(actor->flags & ACTF_SEQUENCE, 0);
    // The start took him out of collisions; ending has to put him back, or other players would go
    // on passing through him.
    EXPECT_TRUE(BODY_has(actor->figure, BODY_COLLIDES));
}

} // namespace
