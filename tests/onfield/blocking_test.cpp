// The blockers, the kick returner and the penalty windows: the false-start
// roll, the roughing window's strictness, the returner's interference calls
// and his catch handed to the computer, the return wall backing up, and the
// downfield blockers engaging.
#include "game/penalty.h"
#include "game/sequence.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/assign.h"
#include "onfield/blocking.h"
#include "onfield/play.h"
#include "onfield/usercontrol.h"
#include "onfield_fixture.h"
#include "platform/rand.h"
#include "scene/anim.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using onfieldtest::YARD;

// Drives the blocking, returner and penalty-window entries mostly by hand: a test writes an entry
// into the queue, calls its start and then its update through the handler table, and reads the
// return value, the scratch fields and the pending penalty. Start must come before update, because
// give does not run it. Snap delay, penalty levels, play flags and landing spot are shared globals
// that steer the outcome, so tests set them before the call. The return-wall test goes through the
// rig's snap and frames instead.
class Blocking : public onfieldtest::FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        // The configuration is kept in a member, so a test can change the orders and set the rig
        // up again from it.
        config = onfieldtest::basic_config(5);
        rig->setup(config);
        // Zero means the offence is not waiting to snap, the state in which false starts are not
        // rolled.
        GAME_sequence.snapdelay = 0;
    }
    void TearDown() override
    {
        // A test may leave the delay at 100, and as a global it would carry over into whatever
        // runs next.
        GAME_sequence.snapdelay = 0;
        FieldTest::TearDown();
    }

    // The actor's front entry becomes the opcode (its start is not run).
    static void give(ActorRecord* actor, uint8_t opcode, uint8_t a1 = 0, uint8_t a2 = 0)
    {
        actor->queue[0] = {opcode, {a1, a2, 0}};
        // An opcode of 0 closes the queue, so leftovers from the set-up cannot follow the entry
        // under test.
        actor->queue[1].opcode = 0;
    }
    // The routines run as the frame runs them, with the actor updating.
    static uint16_t start(ActorRecord* actor) { return run(actor, &AssignmentHandlers::start); }
    static uint16_t update(ActorRecord* actor) { return run(actor, &AssignmentHandlers::update); }
    // The handlers are looked up by the opcode in front at the moment of the call. If an update
    // replaces the front entry, the next call runs the new entry's routine.
    static uint16_t run(ActorRecord* actor, AssignmentRoutine AssignmentHandlers::*routine)
    {
        ACT_updating = actor;
        const uint16_t result = (ASGN_table.handlers[actor->queue[0].opcode].*routine)(actor);
        // Cleared again so that code running between calls does not take this actor for the one
        // being updated.
        ACT_updating = nullptr;
        return result;
    }

    support::RunConfig config;
};

// A start that returns 1 drops the entry at once; 0 keeps it, and its update may then roll for the
// foul.
TEST_F(Blocking, FalseStartNeverRollsAtLevelZeroNorForTheCentre)
{
    ActorRecord* guard = offence(1);
    guard->role = ROLE_LG;
    GAME_sequence.snapdelay = 100;
    PEN_setlevel(7, 0);
    give(guard, 39);
    EXPECT_EQ(start(guard), 1);
    EXPECT_EQ(update(guard), 1);
    PEN_setlevel(7, 8);
    guard->role = ROLE_C;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(start(guard), 1);
    guard->role = ROLE_LG;
    int kept = 0;
    for (int i = 0; i < 40; ++i)
        kept += start(guard) == 0 ? 1 : 0;
    // On average 35 of 40 starts are kept (7 in 8). The wide band allows for the random spread,
    // while below 40 demands that at least one was dropped.
    EXPECT_GT(kept, 25); // random(8) is 0 one time in 8
    EXPECT_LT(kept, 40);

    // Rolls only while the offence waits to snap; a roll of 3 or less commits it.
    while (start(guard) != 0) {}
    // With no snap awaited, 5000 updates must pass without a penalty, which shows that the roll is
    // skipped and not merely unlucky.
    GAME_sequence.snapdelay = 0;
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(update(guard), 0);
    EXPECT_EQ(PEN_pending(), 0);
    GAME_sequence.snapdelay = 100;
    int frames = 0;
    // The foul comes at random, so the loop runs until one is pending. The limit ends the test if
    // it never comes.
    while (PEN_pending() == 0 && frames < 100000) {
        ASSERT_EQ(update(guard), 0);
        ++frames;
    }
    EXPECT_EQ(PEN_pendingrecord()->kind, 7);
    EXPECT_EQ(guard->scratch[0], 10); // the jump
}

// At level 4 a diver on the passer needs a contact of 32, where 31 is too soft. For the kicker 17
// counts and 16 does not, and a human diver in kinds 2 and 14 gets there with 16.
TEST_F(Blocking, RoughingWindowStrictnessPerKind)
{
    ActorRecord* passer = offence(5);
    ActorRecord* rusher = defence(5);
    const struct {
        const char* name;
        uint8_t kind;
        bool defender, diving, human, landing;
        int16_t contact;
        bool tried;
    } cases[] = {
        {"passer hit by a diver, hard enough", 0, false, true, false, false, 32, true},
        {"passer hit by a diver, too soft", 0, false, true, false, false, 31, false},
        {"passer hit standing", 0, false, false, false, false, 80, false},
        {"a defender's window ends", 0, true, true, false, false, 80, false},
        {"kicker hit after the kick", 1, false, false, false, true, 17, true},
        {"kicker barely touched", 1, false, false, false, true, 16, false},
        {"kicker hit with no kick", 1, false, false, false, false, 80, false},
        {"personal foul by a human diver", 2, false, true, true, false, 16, true},
        {"personal foul by a computer diver", 2, false, true, false, false, 80, false},
        {"kind 14 by a human diver", 14, false, true, true, false, 16, true},
        {"another kind", 5, false, true, true, true, 80, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PEN_clear();
        PEN_defaultlevels();
        // The level under test goes in after the defaults, which would otherwise overwrite it.
        PEN_setlevel(c.kind, 4); // strictness 4
        GAME_play.down = 1;
        give(passer, 38, c.kind, 0);
        // The flags are assigned whole, so nothing but the side remains from the previous case.
        passer->flags = static_cast<uint8_t>(c.defender ? 0 : ACTF_OFFENCE);
        EXPECT_EQ(start(passer), 0);
        ONF_play.landingset = c.landing;
        // Opcode 5 is the dive; 18 stands for a rusher on his feet.
        rusher->queue[0].opcode = c.diving ? 5 : 18;
        rusher->controller = c.human ? 0x41 : 0;
        // The window reads the contact from the man who was hit: who hit him and how hard are both
        // stored on the passer.
        passer->opponent = rusher;
        passer->impact = c.contact;
        const uint16_t done = update(passer);
        const uint8_t front = passer->queue[0].opcode;
        // An attempted call shows in the queue, because the passer goes down and his window entry
        // is no longer in front.
        EXPECT_EQ(front != 38, c.tried);
        if (c.tried) {
            EXPECT_TRUE(front == 26 || front == 17);
        }
        // Contact that is too light leaves the window open (0), except for a defender, whose
        // window closes whether or not there was contact.
        EXPECT_EQ(done, c.tried || c.defender ? 1 : 0);
    }
    // Kind 1 turns into running into the kicker below 8 x strictness.
    PEN_clear();
    PEN_defaultlevels();
    PEN_setlevel(1, 4);
    PEN_setlevel(15, 8);
    give(passer, 38, 1, 0);
    start(passer);
    ONF_play.landingset = true;
    // At level 4 the kicker's foul needs more than 16, and 8 x 4 = 32 separates the two kinds; 20
    // lies between, so the lesser kind 15 is called.
    passer->impact = 20;
    update(passer);
    EXPECT_EQ(PEN_pendingrecord()->kind, 15);
    // Never on a kick-off or a try.
    for (int16_t down : {-1, 0}) {
        GAME_play.down = down;
        give(passer, 38, 0, 20);
        // The start itself declines, so on these downs the window does not open at all.
        EXPECT_EQ(start(passer), 1);
    }
}

// The same contact gives two different calls: kind 16 when a fair catch was signalled, kind 17
// when it was not.
TEST_F(Blocking, ReturnerContactNearTheLandingSpotCallsInterference)
{
    ActorRecord* returner = offence(8);
    for (bool faircatch : {true, false}) {
        SCOPED_TRACE(faircatch);
        PEN_clear();
        PEN_defaultlevels();
        // Both kinds get a level, so the flag alone decides which of them is called.
        PEN_setlevel(16, 8);
        PEN_setlevel(17, 8);
        GAME_play.down = 2;
        GAME_play.flags = faircatch ? PLAY_FAIRCATCH : 0;
        ONF_play.landingset = true;
        ONF_play.landing = {returner->figure->x + 2 * YARD, returner->figure->y, 30};
        give(returner, 8);
        start(returner);
        returner->opponent = defence(3);
        // An opponent with no impact is not yet a contact, so the first update must stay silent.
        returner->impact = 0;
        update(returner);
        EXPECT_EQ(PEN_pending(), 0);
        returner->impact = 10;
        update(returner);
        ASSERT_EQ(PEN_pending(), 1);
        EXPECT_EQ(PEN_pendingrecord()->kind, faircatch ? 16 : 17);
        EXPECT_EQ(PEN_pendingrecord()->offender, defence(3));
    }
    // Farther than 3 yards: no call.
    PEN_clear();
    PEN_defaultlevels();
    PEN_setlevel(17, 8);
    GAME_play.flags = 0;
    // The entry started in the loop's last pass simply goes on. The spot is measured from where he
    // stands now, which makes it exactly 4 yards.
    ONF_play.landing = {returner->figure->x + 4 * YARD, returner->figure->y, 30};
    returner->impact = 10;
    update(returner);
    EXPECT_EQ(PEN_pending(), 0);
}

TEST_F(Blocking, ReturnerRunsToTheLandingSpotAndSettles)
{
    ActorRecord* returner = offence(8);
    GAME_play.down = 2;
    ONF_play.landingset = true;
    // A quarter yard each way is about 0.35 yards in all, close enough for one update to put him
    // exactly on the spot.
    ONF_play.landing = {returner->figure->x + YARD / 4, returner->figure->y + YARD / 4, 8};
    give(returner, 8);
    start(returner);
    update(returner);
    EXPECT_EQ(returner->figure->x, ONF_play.landing.x);
    EXPECT_EQ(returner->figure->y, ONF_play.landing.y);
    EXPECT_EQ(returner->scratch[2], -1);
    // Once the landing spot is gone the returner's entry is over, and he converges on the ball
    // with opcode 13.
    ONF_play.landingset = false;
    EXPECT_EQ(update(returner), 1);
    EXPECT_EQ(returner->queue[0].opcode, 13);
}

TEST_F(Blocking, AHumanReturnerHandsTheCatchToTheComputerWithHisThirdAction)
{
    ActorRecord* returner = offence(8);
    returner->controller = 64 + 0;
    GAME_play.down = 2;
    ONF_play.landingset = true;
    ONF_play.landing = {returner->figure->x + YARD / 4, returner->figure->y + YARD / 4, 8};
    give(returner, 8);
    start(returner);
    // While this flag is set the human moves him and the computer's part of the update is held
    // back.
    returner->flags |= ACTF_HUMANSUSPENDED;
    const ControllerButtons third = USER_buttonlayout(0)->actions[A2];
    // Any other button: he stays the human's and the computer does nothing.
    USER_state.current[0] = ~third & 0xFF000000u;
    EXPECT_EQ(update(returner), 0);
    EXPECT_NE(returner->flags & ACTF_HUMANSUSPENDED, 0);
    EXPECT_NE(returner->figure->x, ONF_play.landing.x);
    // The third action: the computer fields the kick at once.
    USER_state.current[0] = third;
    // One update both lifts the suspension and puts him on the spot; he does not lose a frame in
    // between.
    EXPECT_EQ(update(returner), 0);
    EXPECT_EQ(returner->flags & ACTF_HUMANSUSPENDED, 0);
    EXPECT_EQ(returner->figure->x, ONF_play.landing.x);
    EXPECT_EQ(returner->figure->y, ONF_play.landing.y);
    // The pad state is global, so the button is let go before another test reads it.
    USER_state.current[0] = 0;
    returner->controller = 0;
}

TEST_F(Blocking, ReturnWallBacksUpBeforeBlocking)
{
    config.orders[0][1] = {{27, {0, 0, 0}}};
    config.orders[0][9] = {{27, {0, 0, 0}}};
    // Set up a second time because the orders have to be in the configuration before the players
    // receive them at the snap.
    rig->setup(config);
    rig->snap(config);
    ActorRecord* wall = offence(1);
    ASSERT_EQ(wall->queue[0].opcode, 27);
    const int32_t wally = wall->scratch[5];
    const int32_t across = std::abs(GAME_play.ballspotx - wall->figure->x);
    // The wall's depth grows with the distance from the ball: a man 4 yards across drops 1 + 0.5 =
    // 1.5 yards.
    EXPECT_EQ(wally, wall->figure->y - across / 4 - YARD / 2);
    EXPECT_EQ(wall->scratch[4], 1);
    int32_t lasty = wall->figure->y;
    int frames = 0;
    while (wall->figure->y > wally && frames < 400) {
        rig->frame(1);
        ASSERT_EQ(wall->queue[0].opcode, 27);
        // He may pause but must not step forward, and he must not engage anyone before he reaches
        // his depth.
        EXPECT_LE(wall->figure->y, lasty);
        EXPECT_EQ(wall->engaged, 0);
        lasty = wall->figure->y;
        ++frames;
    }
    EXPECT_LT(frames, 400);
    EXPECT_LT(wall->figure->y, GAME_play.line - 2 * YARD);
    // He backed up facing the field, away from his motion.
    const int32_t facing = ACT_getfacing(wall);
    // Facing wraps at 4096, so within a quarter turn of 0 means below 1024 or above 3072.
    EXPECT_TRUE(facing < 1024 || facing > 3072) << facing;
}

TEST_F(Blocking, TouchdownCelebration)
{
    ActorRecord* scorer = offence(8);
    const struct {
        const char* name;
        uint8_t role, id;
        int16_t postplay;
        bool running;
        bool celebrates;
    } cases[] = {
        {"a receiver", ROLE_WR, 5, 200, false, true},
        {"the quarterback", ROLE_QB, 5, 200, false, false},
        {"a team that never celebrates", ROLE_WR, 17, 200, false, false},
        {"another team that never does", ROLE_WR, 35, 200, false, false},
        {"the play already over", ROLE_WR, 5, 0, false, false},
        {"one already running", ROLE_WR, 5, 200, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The option bit doubles as the mark of a celebration in progress, which is why setting it
        // beforehand makes the start decline.
        GAME_state.options = c.running ? GAMEOPT_CELEBRATION : 0;
        GAME_teams[0].info[0] = c.id;
        GAME_play.postplaytimer = c.postplay;
        GAME_play.celebrationkind = 0;
        scorer->role = c.role;
        give(scorer, 37);
        EXPECT_EQ(start(scorer), c.celebrates ? 0 : 1);
        if (!c.celebrates) continue;
        EXPECT_EQ(GAME_play.postplaytimer, 30);
        // give left this slot empty, so the get-up entry was queued by the start itself.
        EXPECT_EQ(scorer->queue[1].opcode, 7);
        EXPECT_FALSE(BODY_has(scorer->figure, BODY_COLLIDES));
        EXPECT_NE(GAME_state.options & GAMEOPT_CELEBRATION, 0);
        // The celebration's animation plays on as the frames would play it.
        int steps = 0;
        while (update(scorer) == 0 && steps < 1000) {
            // No frame runs here, so the animation is moved on by hand; otherwise the update would
            // wait for its end until the limit.
            ANIM_advance(scorer->figure, 16);
            ++steps;
        }
        EXPECT_LT(steps, 1000);
        EXPECT_TRUE(BODY_has(scorer->figure, BODY_COLLIDES));
        EXPECT_EQ(scorer->flags & ACTF_SEQUENCE, 0);
    }
    // Kind 4 walks to a spot in the end zone and stops within 1.5 yards.
    GAME_state.options = 0;
    GAME_teams[0].info[0] = 5;
    GAME_play.postplaytimer = 200;
    GAME_play.celebrationkind = 4;
    GAME_play.shortendzone = 0;
    scorer->role = ROLE_WR;
    scorer->figure->y = 52 * YARD;
    give(scorer, 37);
    ASSERT_EQ(start(scorer), 0);
    // The spot may lie on either side of the middle, so only its distance from it is checked.
    EXPECT_EQ(std::abs(scorer->scratch[1]), 2 * YARD);
    EXPECT_EQ(scorer->scratch[2], 58 * YARD + 7 * YARD / 10);
    // Walking needs real frames to move the figure; scratch[0] falls to 0 when he has stopped.
    for (int frame = 0; frame < 100 && scorer->scratch[0] != 0; ++frame)
        rig->frame(1);
    EXPECT_EQ(scorer->scratch[0], 0);
}

} // namespace
