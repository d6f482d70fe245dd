// Ball launches with a seeded generator, routine by routine: the snap, the
// stance and flight of a pitch, passes (range, side lines, throw-away, spike,
// spread, backward), the computer's and the meter's kicks, and the option
// decision of a runner on a scripted run.
#include "game/state.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/coll.h"
#include "onfield/launch.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "onfield/steer.h"
#include "onfield_fixture.h"
#include "platform/framestate.h"
#include "platform/rand.h"

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;
// Coordinates keep 16 bits below a sixteenth of a yard, so a yard is 16 * 0x10000 = 0x100000, and
// shifting a coordinate right by 16 gives sixteenths.
constexpr int32_t SIXTEENTH = 0x10000;

// Gives each test a freshly set up play with a live ball. The tests place the actors by hand, call
// a launch routine and read the result straight from the global play and ball state, without
// running a frame.
class LaunchTest : public FieldTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the lines below already use rig. The live-ball flag
        // is set after the rig's setup, and LAUNCH_last is emptied so that no earlier launch shows
        // through.
        FieldTest::SetUp();
        config = onfieldtest::basic_config();
        rig->setup(config);
        GAME_play.flags |= PLAY_BALLLIVE;
        VIEW_frameticks = 1;
        LAUNCH_last = {};
    }

    // Stops the actor as well, since a launch may lead a moving receiver. A test that wants motion
    // must set the speed after this call.
    static void place(ActorRecord* actor, int32_t x, int32_t y)
    {
        actor->figure->x = x;
        actor->figure->y = y;
        BODY_vx(actor->figure) = BODY_vy(actor->figure) = 0;
    }

    // The passer holds the ball at the line, the receiver stands still.
    void throwto(ActorRecord* passer, ActorRecord* receiver, int32_t x, int32_t y, uint32_t seed = 5)
    {
        place(passer, 0, config.situation.line);
        place(receiver, x, y);
        BALL_give(passer);
        BALL_followholder();
        // Seeding directly before the launch makes the random draws depend on the seed alone,
        // whatever setup or an earlier throw has used up.
        RAND_setseed(seed);
        LAUNCH_pass(passer, receiver);
    }

    // Ground distance only, height is left out. It equals the length of the throw only while the
    // ball has not moved, so read it right after the launch.
    static int32_t landingdistance()
    {
        return PHYS_vectorlength({ONF_play.landing.x - ONF_play.ball->x, ONF_play.landing.y - ONF_play.ball->y});
    }

    bool logged(uint8_t code, const ActorRecord* actor) const
    {
        for (uint32_t i = 0; i < PSTAT_eventcount(); ++i)
            if (PLOG_get(i)->code == code && PLOG_get(i)->actor == actor) return true;
        return false;
    }

    support::RunConfig config;
};

TEST_F(LaunchTest, ASnapReceiverWithinTwoYardsGetsTheBallAtOnce)
{
    // At this distance there is no flight: the receiver is the carrier as soon as the call
    // returns, and the snap is logged in the same call.
    ActorRecord* qb = offence(7);
    place(qb, 0, config.situation.line - 2 * YARD);
    LAUNCH_snap(qb);
    EXPECT_EQ(ONF_play.carrier, qb);
    EXPECT_TRUE(logged(PLOG_SNAPLAUNCHED, qb));
}

TEST_F(LaunchTest, ALongSnapFliesToWhereTheReceiverWillBe)
{
    ActorRecord* qb = offence(7);
    place(qb, 0, config.situation.line - 6 * YARD);
    BODY_vx(qb->figure) = YARD / 16;
    LAUNCH_snap(qb);
    EXPECT_EQ(ONF_play.carrier, nullptr);
    EXPECT_EQ(ONF_play.ballstate, BALL_SNAPPED);
    EXPECT_EQ(ONF_play.target, qb);
    // In numbers: 5 yards >> 18 is 20, and 20 * 5 / 6 is 16 ticks. At a sixteenth of a yard per
    // tick the receiver drifts one yard in that time, which is the landing x expected below.
    const int32_t f = ((5 * YARD) >> 18) * 5 / 6; // 5 yards after the ball's step back
    EXPECT_EQ(BALL_state.flightleft, f);
    EXPECT_EQ(ONF_play.landing.x, f * (YARD / 16));
    EXPECT_EQ(ONF_play.landing.y, qb->figure->y);
    EXPECT_EQ(ONF_play.ball->z, 5 * YARD / 16);
    EXPECT_EQ(BODY_vz(ONF_play.ball), f * BALL_GRAVITY / 2 + 34952);
    // A flying snap is not logged at launch, unlike the short one above.
    EXPECT_FALSE(logged(PLOG_SNAPLAUNCHED, qb));
}

// One target relative to the passer and the stance expected for it. Angles run to 4096 for a full
// turn, so 1024 points to +x and 3072 to -x.
struct StanceCase {
    const char* name;
    FieldVector target;
    int32_t facing;
    int32_t anim, side, newfacing;
};

TEST_F(LaunchTest, TheStanceIsAHandOffNearAndAPitchFar)
{
    // The passer ends up 1536 off the target's direction, turned the opposite way for each side:
    // 1024 - 1536 wraps to 3584, and 3072 + 1536 wraps to 512. The side value flips between
    // hand-off and pitch as well as between right and left.
    static const StanceCase CASES[] = {
        {"near right", {YARD, 0}, 0, LAUNCH_ANIMHANDOFF, 1, (1024 - 1536) & 0xFFF},
        {"far right", {5 * YARD, 0}, 0, LAUNCH_ANIMPITCH, 0, (1024 - 1536) & 0xFFF},
        {"near left", {-YARD, 0}, 0, LAUNCH_ANIMHANDOFF, 0, (3072 + 1536) & 0xFFF},
        {"far left", {-5 * YARD, 0}, 0, LAUNCH_ANIMPITCH, 1, (3072 + 1536) & 0xFFF},
    };
    ActorRecord* qb = offence(7);
    for (const StanceCase& c : CASES) {
        // The stance turns the passer, so each case has to start from its own facing again.
        ACT_setfacing(qb, c.facing);
        // The parameters start at -1, a value no case expects, so the checks show that the stance
        // filled in the first two.
        AnimContext block = {qb, 0, {-1, -1, -1, -1}};
        PitchRecord record = {c.target, &block, 1};
        EXPECT_EQ(LAUNCH_pitchstance(qb, &record), c.anim) << c.name;
        EXPECT_EQ(block.params[0], c.side) << c.name;
        EXPECT_EQ(block.params[1], 1) << c.name;
        EXPECT_EQ(ACT_getfacing(qb), c.newfacing) << c.name;
    }
}

TEST_F(LaunchTest, APitchFliesInStateTwoAndIsLogged)
{
    ActorRecord* qb = offence(7);
    ActorRecord* back = offence(8);
    place(qb, 0, config.situation.line);
    place(back, 4 * YARD, config.situation.line - YARD);
    BALL_give(qb);
    BALL_followholder();
    LAUNCH_pitch(qb, back);
    EXPECT_EQ(ONF_play.ballstate, BALL_PITCHED);
    EXPECT_EQ(ONF_play.target, back);
    EXPECT_EQ(ONF_play.lastcarrier, qb);
    EXPECT_TRUE(logged(PLOG_HANDOFFLAUNCHED, back));
    // The distance is about 4.12 yards, which shifts down to 16 and gives 24 ticks.
    const int32_t c = (PHYS_vectorlength({4 * YARD, -YARD}) >> 18) * 3 / 2;
    EXPECT_EQ(BALL_state.flightleft, c);
}

TEST_F(LaunchTest, APassBeyondTheRangeIsShortenedToItWithMoreWobble)
{
    ActorRecord* qb = offence(7);
    ActorRecord* wr = offence(9);
    qb->throwpower = 0; // 45 yards
    qb->throwaccuracy = 255;
    throwto(qb, wr, 0, config.situation.line + 20 * YARD);
    // Saved now because the second throw overwrites LAUNCH_last. Both throws use the same seed, so
    // the difference in wobble comes from the distance.
    const int32_t near = LAUNCH_last.wobble;
    throwto(qb, wr, 0, config.situation.line + 70 * YARD);
    EXPECT_EQ(LAUNCH_last.wobble, near + 68);
    EXPECT_EQ(ONF_play.target, wr);
    // Go for the ball, behind the receiver's uninterruptible entry.
    EXPECT_TRUE(wr->queue[0].opcode == 12 || wr->queue[1].opcode == 12);
    // Shortened to 45 yards, then the spread of at most 48 sixteenths each way.
    EXPECT_NEAR(landingdistance(), 45 * YARD, 52 * SIXTEENTH);
}

TEST_F(LaunchTest, ALandingBeyondTheSideLineMovesJustInside)
{
    ActorRecord* qb = offence(7);
    ActorRecord* wr = offence(9);
    qb->throwpower = 255;
    // Aimed 40 yards out, every throw would land far outside. Many seeds are tried because the
    // spread must not carry the corrected spot back over the line; multiplying by side lets one
    // pair of bounds serve both.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        for (int32_t side : {1, -1}) {
            throwto(qb, wr, side * 40 * YARD, config.situation.line + 5 * YARD, seed);
            const int32_t x = side * ONF_play.landing.x;
            EXPECT_LE(x, 51 * YARD / 2) << seed;
            EXPECT_GE(x, 24 * YARD) << seed;
        }
    }
}

TEST_F(LaunchTest, AThrowAwayLandsThirtyYardsToThePassersSide)
{
    ActorRecord* qb = offence(7);
    for (int32_t side : {1, -1}) {
        place(qb, side * 3 * YARD, config.situation.line);
        BALL_give(qb);
        LAUNCH_pass(qb, nullptr, PASSAIM_THROWAWAY);
        EXPECT_EQ(ONF_play.ballstate, BALL_PASSED);
        // Measured from the middle of the field, not from the passer, who stands 3 yards to that
        // side.
        EXPECT_EQ(ONF_play.landing.x, side * 30 * YARD);
        EXPECT_EQ(ONF_play.landing.y, config.situation.line + 20 * YARD);
        EXPECT_EQ(BODY_vx(ONF_play.ball), side * YARD / 4);
        EXPECT_EQ(ONF_play.target, nullptr);
        // 0x1B3333 is about 1.7 yards, so the ball starts at least that high.
        EXPECT_GE(ONF_play.ball->z, 0x1B3333);
    }
}

TEST_F(LaunchTest, ASpikeGoesIntoTheGroundInFront)
{
    ActorRecord* qb = offence(7);
    place(qb, 2 * YARD, config.situation.line);
    BALL_give(qb);
    LAUNCH_pass(qb, nullptr, PASSAIM_SPIKE);
    EXPECT_EQ(ONF_play.landing.x, 2 * YARD);
    EXPECT_EQ(ONF_play.landing.y, config.situation.line + 2 * YARD);
    // The ball is already falling when it leaves the hand.
    EXPECT_LT(BODY_vz(ONF_play.ball), 0);
}

TEST_F(LaunchTest, TheQuarterbacksSpreadIsSeventyTwoPercentAnybodyElsesNinetyTwo)
{
    GAME_play.flags |= PLAY_HUMANOFFENCE; // no difficulty scaling
    ActorRecord* passer = offence(7);
    passer->throwpower = 0;
    passer->throwaccuracy = 0;
    // In whole numbers: 255 / 4 is 63, 20 * 63 / 8 is 157, and with the 40 the base is 197. The
    // quarterback then gets 141 and the others 181. Keep the order of the divisions, as each one
    // rounds down.
    const int32_t base = 2 * 20 + 20 * (255 / 4) / 8; // 20 yards beyond his touch
    struct Case {
        uint8_t position;
        int32_t percent, inaccuracy;
    };
    for (const Case& c : {Case{ROLE_QB, 72, 10}, Case{ROLE_HB, 92, 50}, Case{ROLE_WR, 92, 50}}) {
        passer->ownposition = c.position;
        BALL_state.difficulty = 0;
        EXPECT_EQ(LAUNCH_spread(passer, 20 * YARD), c.percent * base / 100) << int{c.position};
        EXPECT_EQ(BALL_state.difficulty, c.inaccuracy) << int{c.position};
    }
    // A throw no longer than the touch has no spread at all, even with an accuracy of 0.
    passer->throwpower = 255; // a touch of 7 yards
    EXPECT_EQ(LAUNCH_spread(passer, 7 * YARD), 0);
}

TEST_F(LaunchTest, ABackwardPassSetsTheLateralBit)
{
    ActorRecord* qb = offence(7);
    ActorRecord* back = offence(8);
    qb->throwpower = 255;
    // The forward throw has to come first: throwto() does not clear the flag, so a bit left by the
    // backward pass would spoil this check.
    throwto(qb, back, 3 * YARD, config.situation.line + 4 * YARD);
    EXPECT_EQ(GAME_play.flags & PLAY_LATERAL, 0u);
    throwto(qb, back, 3 * YARD, config.situation.line - 4 * YARD);
    EXPECT_NE(GAME_play.flags & PLAY_LATERAL, 0u);
    EXPECT_EQ(LAUNCH_last.lateralreceiver, back);
}

// The computer's kicks with seed 11 from the 20, ratings 128: pinned spots.
struct KickCase {
    const char* name;
    int32_t kind; // -1 punt, -2 field goal, else the kickoff's argument
    bool meter;
    int32_t x, y; // the marked landing spot, 1/16 yard
};

TEST_F(LaunchTest, KickLandingSpotsArePinned)
{
    static const KickCase CASES[] = {
        {"punt", -1, false, 114, 377},
        {"field goal", -2, false, -99, 211},
        {"kickoff deep", 0, false, -9, -1432},
        {"kickoff right", 1, false, 180, -582},
        {"kickoff left", 255, false, -184, -582},
        {"meter punt", -1, true, -122, 422},
        {"meter field goal", -2, true, 1, 243},
        {"meter kickoff", 0, true, 7, -1194},
    };
    // Fetched once and used across every setup below, so the test relies on the rig keeping its
    // actor records in place.
    ActorRecord* kicker = offence(7);
    for (const KickCase& c : CASES) {
        // A full setup for each case keeps the previous kick's landing mark and flags out of the
        // next one; the flags are therefore set again afterwards.
        rig->setup(config);
        GAME_play.flags |= PLAY_BALLLIVE | PLAY_KICKPLAY | (c.meter ? PLAY_KICKMETERINUSE : 0);
        kicker->scratch[2] = 6;
        kicker->scratch[3] = 40;
        place(kicker, 0, config.situation.line - 3 * YARD);
        BALL_give(kicker);
        BALL_followholder();
        RAND_setseed(11);
        if (c.kind == -1) {
            BALL_loose(BALL_PUNTED);
            LAUNCH_punt(kicker);
        } else if (c.kind == -2) {
            BALL_loose(7);
            LAUNCH_fieldgoal(kicker);
        } else {
            BALL_loose(BALL_KICKOFF);
            LAUNCH_kickoff(kicker, c.kind);
        }
        EXPECT_TRUE(ONF_play.landingset) << c.name;
        // The shift rounds down, also for negative values. The punt's 114 and 377 are about 7.1
        // and 23.6 yards.
        EXPECT_EQ(ONF_play.landing.x >> 16, c.x) << c.name;
        EXPECT_EQ(ONF_play.landing.y >> 16, c.y) << c.name;
    }
    // The kicker's button locks the meter's power word with its sign bit; the
    // field goal reads the power without it, as the punt and kickoff do.
    rig->setup(config);
    GAME_play.flags |= PLAY_BALLLIVE | PLAY_KICKPLAY | PLAY_KICKMETERINUSE;
    kicker->scratch[2] = 6;
    // With the sign bit set the word is negative when read whole. The expected spot is the same as
    // for the plain 40 in the table's meter field goal.
    kicker->scratch[3] = static_cast<int32_t>(40 | 0x80000000u);
    place(kicker, 0, config.situation.line - 3 * YARD);
    BALL_give(kicker);
    BALL_followholder();
    RAND_setseed(11);
    BALL_loose(7);
    LAUNCH_fieldgoal(kicker);
    EXPECT_EQ(ONF_play.landing.x >> 16, 1);
    EXPECT_EQ(ONF_play.landing.y >> 16, 243);
}

class LaneTest : public LaunchTest {
protected:
    void TearDown() override
    {
        // runner() leaves this global pointing at an actor, so it is cleared before the base
        // fixture is taken down.
        ACT_updating = nullptr;
        LaunchTest::TearDown();
    }
    // The runner on a scripted run (opcode 10) at the line facing downfield,
    // the decision due this frame, inside his own update.
    ActorRecord* runner(uint32_t slot, uint8_t pitchslot)
    {
        ActorRecord* u = offence(slot);
        place(u, 0, config.situation.line);
        ACT_setfacing(u, 0);
        u->queue[0] = {10, {4, 7, pitchslot}};
        u->queue[1] = {};
        u->scratch[5] = 0;
        ACT_updating = u;
        return u;
    }
    // Every defender on his feet a yard or two in front of him, or far away.
    void crowd(bool close)
    {
        for (uint32_t slot = 0; slot < 11; ++slot) {
            // The cast comes before the subtraction because slot is unsigned and 0 - 2 would wrap.
            // Slot 5, for example, stands half a yard to the left and, when close, 1.5 yards
            // beyond the line.
            int32_t x = (static_cast<int32_t>(slot % 4) - 2) * YARD / 2;
            int32_t y = config.situation.line + (close ? YARD + static_cast<int32_t>(slot / 4) * YARD / 2 : 40 * YARD);
            place(defence(slot), x, y);
            COLL_setshape(defence(slot)->figure, &COLL_PLAYERSHAPE);
        }
    }
};

TEST_F(LaneTest, AnOpenLaneKeepsTheRun)
{
    crowd(false);
    ActorRecord* u = runner(8, 9);
    EXPECT_EQ(LAUNCH_lanecheck(u), 0);
    EXPECT_EQ(u->queue[0].opcode, 10);
    // Keeping the run restarts the countdown to the next decision. A higher awareness makes it
    // shorter: 255 gives 0 and 128 gives 7.
    EXPECT_EQ(u->scratch[5], (255 - u->awareness) >> 4);
}

TEST_F(LaneTest, ACrowdedLaneTurnsIntoThePitchOrTheKeep)
{
    crowd(true);
    // He carries the ball and the pitch man trails him, so the new entry
    // starts and stays (the pitch's exchange, the keep's run).
    ONF_play.carrier = offence(8);
    place(offence(9), YARD / 2, config.situation.line - 3 * YARD / 2);
    ActorRecord* u = runner(8, 9);
    ASSERT_EQ(LAUNCH_lanecheck(u), 1);
    EXPECT_EQ(u->queue[0].opcode, 11);
    EXPECT_EQ(u->queue[0].args[0], 9);
    // The first check replaced the run entry, so it is built again, this time with pitch slot 0:
    // with nobody to pitch to, he keeps the ball. The 7 is carried over from the run's own
    // arguments.
    u = runner(8, 0);
    ASSERT_EQ(LAUNCH_lanecheck(u), 1);
    EXPECT_EQ(u->queue[0].opcode, 9);
    EXPECT_EQ(u->queue[0].args[1], 7);
    EXPECT_EQ(u->queue[0].args[2], 0);
    ONF_play.carrier = nullptr;
}

TEST_F(LaneTest, NeverForSlotZeroAHumanOffenceOrAQueuedPitch)
{
    // The lane is crowded throughout, so it is the condition under test and not an open lane that
    // leaves the run in place.
    crowd(true);
    ActorRecord* u = runner(0, 9);
    EXPECT_EQ(LAUNCH_lanecheck(u), 0);
    EXPECT_EQ(u->queue[0].opcode, 10);
    GAME_play.flags |= PLAY_HUMANOFFENCE;
    u = runner(8, 9);
    EXPECT_EQ(LAUNCH_lanecheck(u), 0);
    EXPECT_EQ(u->queue[0].opcode, 10);
    // Cleared so that the next case is decided by the queued pitch alone.
    GAME_play.flags &= ~PLAY_HUMANOFFENCE;
    u = runner(8, 9);
    u->queue[3] = {11, {9, 0, 0}};
    EXPECT_EQ(LAUNCH_lanecheck(u), 0);
    EXPECT_EQ(u->queue[0].opcode, 10);
    // Not due yet.
    u = runner(8, 9);
    u->scratch[5] = 5;
    EXPECT_EQ(LAUNCH_lanecheck(u), 0);
    // A check that is not yet due only counts down by one.
    EXPECT_EQ(u->scratch[5], 4);
}

} // namespace
