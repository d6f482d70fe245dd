// The play sequence on the play rig's field: each step clears its own
// play-state bits and keeps the others, and the snap may come only when the
// ball, the whistle, the pause, the camera and the players allow it.
#include "frontend/usersettings.h"
#include "game/playstate.h"
#include "game/pstat.h"
#include "game/sequence.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/blocking.h"
#include "onfield/camera.h"
#include "onfield/play.h"
#include "support/play_runner.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the steps between plays on a rig with eleven players a side and checks what each does to
// the shared play state. The fixture lines both teams up with no human controllers, and ready()
// brings the field to a state in which the snap is allowed. A test then changes one thing, calls
// GAME_nextplay, GAME_applyplays, GAME_snap or one of the two readiness queries, and looks at the
// globals or the result. ready() has to run before each case, because the cases leave their
// changes behind. Positions are fixed point with 20 fraction bits.
constexpr int32_t YARD = 0x100000;
constexpr uint8_t SET = 46, WALKING = 47; // a set stance and a walk

class Sequence : public ::testing::Test {
protected:
    void SetUp() override
    {
        config.situation.line = -20 * YARD;
        support::lineupacross(config);
        // Each slot gets a single order with opcode 0, so no player is a kicker or holder until a
        // test gives him such an order.
        for (uint32_t slot = 0; slot < 11; ++slot) {
            config.plays[0].slots[slot] = {{0}};
            config.plays[1].slots[slot] = {{0}};
        }
        // Slot 7 is given position id 0. Slot and id differ on purpose: code that takes one for
        // the other then picks a different player.
        config.formations[0].ids[7] = 0; // the quarterback
        config.formations[0].ballslot = 2;
        config.plays[0].word = 0x4000; // a run
        // The rig is set up from the configuration as it stands here, so everything above must be
        // filled in first.
        rig.setup(config);
        GAME_state.activecontrollers[0] = 0xFF;
        ready();
    }

    // Everybody set on his spot, the ball at the line, nothing pending.
    void ready()
    {
        // Walks the list of all the actors, both sides, since a single player who is not set can
        // hold up the snap.
        for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next) {
            actor->queue[0].opcode = ASGN_IDLE;
            actor->currentanim = SET;
        }
        // Each value from here down can stop the snap when it is different, as the cases of the
        // snap test show.
        ONF_play.ballstate = BALL_ATLINE;
        ONF_play.carrier = nullptr;
        GAME_play.whistledelay = GAME_play.postplaytimer = 0;
        GAME_play.down = 1;
        // No slot is in motion. 0 would name a player, so -1 is used.
        ASGN_motion.slot = -1;
        CAM_main.mode = 0;
    }

    support::PlayRig rig;
    support::RunConfig config;
};

TEST_F(Sequence, EachStepClearsItsBitsAndKeepsTheOthers)
{
    struct Case {
        const char* step;
        std::function<void()> run;
        uint32_t cleared, kept;
    };
    // The second mask leaves out the pass and kick bits, so that case claims nothing about them.
    // The snap must stay last, because the live-ball check after the loop reads the flags it
    // leaves.
    const Case cases[] = {
        {"next play", GAME_nextplay, 0x00201821, 0x00090000 | PLAY_FREEKICK},
        {"apply plays", GAME_applyplays, 0x0BE281C9 & ~(PLAY_PASSPLAY | PLAY_KICKPLAY), 0x00050020},
        {"snap", GAME_snap, 0xC41C0800, 0x00010009},
    };
    for (const Case& c : cases) {
        ready();
        // Both groups of bits are set at once, so one run shows a bit wrongly kept as well as one
        // wrongly cleared.
        GAME_play.flags = c.cleared | c.kept;
        c.run();
        EXPECT_EQ(GAME_play.flags & c.cleared, 0u) << c.step;
        EXPECT_EQ(GAME_play.flags & c.kept, c.kept) << c.step;
    }
    // The snap puts the ball in play; applying the plays starts the pre-snap.
    EXPECT_NE(GAME_play.flags & PLAY_BALLLIVE, 0u);
    ready();
    // With no flags to start from, the pre-snap bit can only have been set by GAME_applyplays.
    GAME_play.flags = 0;
    GAME_applyplays();
    EXPECT_NE(GAME_play.flags & PLAY_PRESNAP, 0u);
}

TEST_F(Sequence, TheFirstSnapAfterTheBallChangedSidesInPlayStartsTheNewSidesDrive)
{
    // A punt, a fumble or an interception hands the ball over during the play, so the
    // result's walk has no change to make: the drive chart learns of it at the
    // next snap.  Without that the scoring team's drive counted the other
    // side's plays before the turnover.
    struct Case {
        int32_t driveside;
        int16_t down;
        bool fresh;
    };
    // Side 0 has the ball. A drive noted for side 1 is therefore stale and starts afresh; one for
    // side 0 goes on. On down 0, the try, the drive stays as it is even though the sides differ.
    const Case cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}};
    for (const Case& c : cases) {
        ready();
        GAME_play.down = c.down;
        // The drive is started first and then altered, since the other way round the side and the
        // 4 plays would be lost.
        PSTAT_newdrive();
        PSTAT_drive.side = static_cast<int16_t>(c.driveside);
        PSTAT_drive.plays = 4;
        GAME_snap();
        EXPECT_EQ(PSTAT_drive.plays, c.fresh ? 0 : 4) << c.driveside << " " << c.down;
        EXPECT_EQ(PSTAT_drive.side, c.fresh ? GAME_play.offence : c.driveside);
        // The shift by 16 leaves 4 of the 20 fraction bits, so the drive counts in sixteenths of a
        // yard: the line at -20 yards gives -320.
        if (c.fresh) EXPECT_EQ(PSTAT_drive.starty, GAME_play.line >> 16) << "the drive starts at the snap's line";
    }
}

// The long snap goes to the player the play gives it: the holder of a place
// kick, the punter, else the formation's controlled position (a position
// id, here the quarterback's, slot 7), never byte 5 read as a slot nor the
// snapper the formation gives a human.
TEST_F(Sequence, TheLongSnapGoesToTheHolderThePunterOrTheQuarterback)
{
    struct Case {
        const char* what;
        std::vector<std::pair<uint32_t, uint8_t>> kickers; // slot, opcode
        uint8_t controlled;                                // byte 5
        uint32_t receiver;
    };
    // In the scrimmage case byte 5 is 0, which is the id of the player in slot 7; read as a slot
    // it would send the ball to slot 0. In the other cases the orders decide, whatever byte 5
    // says. Opcode 34 marks the holder, who comes before the kicker on 33, and 32 the punter.
    const Case cases[] = {
        {"scrimmage", {}, 0, 7},
        {"punt", {{9, 32}}, 7, 9},                // byte 5 names the snapper's position
        {"field goal", {{8, 34}, {9, 33}}, 3, 8}, // the holder, not the kicker
        {"place kick without a holder", {{9, 33}}, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy for each case, so one case's kickers are not still in the play when the next is
        // set up.
        support::RunConfig kick = config;
        kick.formations[0].controlled = c.controlled;
        for (const auto& [slot, opcode] : c.kickers)
            kick.plays[0].slots[slot] = {{opcode}};
        rig.setup(kick);
        // Repeated after each rig setup, as in SetUp, so that no human has a part in the snap.
        GAME_state.activecontrollers[0] = 0xFF;
        ready();
        GAME_snap();
        ActorRecord* receiver = ACT_lookup(GAME_play.offence, static_cast<int32_t>(c.receiver));
        ASSERT_NE(receiver, nullptr);
        EXPECT_EQ(ONF_play.target, receiver) << "the snap flies to him";
        EXPECT_EQ(ONF_play.ballstate, BALL_SNAPPED);
    }
}

TEST_F(Sequence, TheSnapWaitsForTheBallTheWhistleTheCameraAndThePlayers)
{
    ActorRecord* receiver = ACT_lookup(GAME_play.offence, 8);
    ActorRecord* defender = ACT_lookup(GAME_play.defence, 4);
    struct Case {
        const char* what;
        std::function<void()> change;
        int32_t cansnap;
    };
    // The man in motion may move on opcode 5 but not on 3, the walk to his spot. The defence may
    // move on a scrimmage down. With down at -1 the side held as the defence is the kicking team,
    // and its players must be set; opcode 30 counts as set whatever the animation.
    const Case cases[] = {
        {"all set", [] {}, 1},
        {"the ball not set", [] { ONF_play.ballstate = 0; }, 0},
        {"the ball held", [&] { ONF_play.carrier = receiver; }, 0},
        {"a whistle pending", [] { GAME_play.whistledelay = 40; }, 0},
        {"the post-play pause", [] { GAME_play.postplaytimer = 210; }, 0},
        {"the camera in mode 9", [] { CAM_main.mode = 9; }, 0},
        {"a receiver still walking",
         [&] {
             receiver->queue[0].opcode = 5;
             receiver->currentanim = WALKING;
         },
         0},
        {"the man in motion moving",
         [&] {
             ASGN_motion.slot = 8;
             receiver->queue[0].opcode = 5;
             receiver->currentanim = WALKING;
         },
         1},
        {"the man in motion walking to his spot",
         [&] {
             ASGN_motion.slot = 8;
             receiver->queue[0].opcode = 3;
             receiver->currentanim = WALKING;
         },
         0},
        {"a defender moving on a scrimmage down",
         [&] {
             defender->queue[0].opcode = 5;
             defender->currentanim = WALKING;
         },
         1},
        {"a kicking-team player not set",
         [&] {
             GAME_play.down = -1;
             defender->queue[0].opcode = 5;
             defender->currentanim = WALKING;
         },
         0},
        {"a kicking-team player in his stance",
         [&] {
             GAME_play.down = -1;
             defender->queue[0].opcode = 30;
             defender->currentanim = WALKING;
         },
         1},
    };
    for (const Case& c : cases) {
        // Undoes the last case's change, which would otherwise still block the snap, and comes
        // before the new one.
        ready();
        c.change();
        EXPECT_EQ(GAME_cansnap(), c.cansnap) << c.what;
    }
}

TEST_F(Sequence, PlayersNotSetAreWeighedByWhatTheyDo)
{
    ActorRecord* first = ACT_lookup(GAME_play.offence, 0);
    ActorRecord* other = ACT_lookup(GAME_play.offence, 6);
    struct Case {
        const char* what;
        ActorRecord* actor;
        uint8_t role, opcode, anim;
        int32_t weight;
    };
    // A walk to the spot weighs 2 and one more while he is still walking, so 3. Other orders weigh
    // 1 and only until the player is set. The quarterback in slot 0 weighs 2 with an order even in
    // his stance, while idle and opcode 39 weigh nothing.
    const Case cases[] = {
        {"the quarterback in slot 0 with an order", first, 0, 5, SET, 2},
        {"the quarterback in slot 0 idle", first, 0, ASGN_IDLE, WALKING, 0},
        {"the quarterback in slot 0 on 39", first, 0, 39, WALKING, 0},
        {"a walk to the spot, still walking", other, 6, 3, WALKING, 3},
        {"a walk to the spot, set", other, 6, 3, SET, 2},
        {"another order, not set", other, 6, 5, WALKING, 1},
        {"another order, set", other, 6, 5, SET, 0},
        {"idle", other, 6, ASGN_IDLE, WALKING, 0},
        {"39", other, 6, 39, WALKING, 0},
    };
    for (const Case& c : cases) {
        // Everybody else is idle and weighs nothing, so the result is this one actor's. ready()
        // leaves the role alone, which is why each case sets it.
        ready();
        c.actor->role = c.role;
        c.actor->queue[0].opcode = c.opcode;
        c.actor->currentanim = c.anim;
        EXPECT_EQ(GAME_playersnotset(), c.weight) << c.what;
    }
}

TEST_F(Sequence, TheNextPlaysPaceFollowsTheClockAndTheScore)
{
    struct Case {
        const char* what;
        int16_t period, timeleft, own, other;
        uint8_t pace;
    };
    // Pace 2 is the hurried one. In the second quarter the limit is 120 seconds inclusive and the
    // score does not matter. In the fourth the side with the ball hurries when level or behind, at
    // 250 seconds but not at 300.
    const Case cases[] = {
        {"4th quarter, 250 s, trailing", 4, 250, 7, 10, 2}, {"4th quarter, 250 s, level", 4, 250, 7, 7, 2},
        {"4th quarter, 250 s, ahead", 4, 250, 10, 7, 1},    {"4th quarter, 300 s, trailing", 4, 300, 7, 10, 1},
        {"2nd quarter, 120 s, ahead", 2, 120, 10, 7, 2},    {"2nd quarter, 121 s, ahead", 2, 121, 10, 7, 1},
        {"3rd quarter, 10 s, trailing", 3, 10, 0, 7, 1},
    };
    for (const Case& c : cases) {
        ready();
        GAME_state.period = c.period;
        GAME_state.timeleft = c.timeleft;
        // The scores go by who has the ball, not by side 0 and 1, because trailing is judged from
        // the offence's view.
        GAME_teams[GAME_play.offence].score = c.own;
        GAME_teams[GAME_play.defence].score = c.other;
        GAME_nextplay();
        EXPECT_EQ(ASGN_pace, c.pace) << c.what;
    }
}

TEST_F(Sequence, TheTryIsCalledWithNoTimeLeftAndTwoHumansLeaveViewFive)
{
    GAME_state.timeleft = 0;
    // Down 0 is the try, which is still played when the clock has run out; the same clock on down
    // 2 opens nothing.
    GAME_play.down = 0;
    GAME_play.playcallstate = 0;
    GAME_nextplay();
    EXPECT_EQ(GAME_play.playcallstate, 1) << "the play-calling screen opens for the try";
    GAME_play.playcallstate = 0;
    GAME_play.down = 2;
    GAME_nextplay();
    EXPECT_EQ(GAME_play.playcallstate, 0) << "no play at 0:00 but a try or an owed one";

    FE_usersettings.bytes[USET_CAMERAVIEW] = 5;
    GAME_nextplay();
    EXPECT_EQ(FE_usersettings.bytes[USET_CAMERAVIEW], 5) << "no humans";
    GAME_state.activecontrollers[0] = 0;
    GAME_state.activecontrollers[1] = 1;
    // Ends the list after two controllers. The camera view is changed only now, having stayed at 5
    // for the same call with no humans.
    GAME_state.activecontrollers[2] = 0xFF;
    GAME_state.controllerside[1] = 1;
    GAME_nextplay();
    EXPECT_EQ(FE_usersettings.bytes[USET_CAMERAVIEW], 0) << "two humans";
    // Empties the list again so that no human controller outlasts the test.
    GAME_state.activecontrollers[0] = 0xFF;
}

} // namespace
