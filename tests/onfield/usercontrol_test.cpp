// User control on the field: directions, the stick, the input gate, the
// carrier's check, switching, the receiver pick and the one-button carrier.
#include "game/state.h"
#include "game/team.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/markers.h"
#include "onfield/play.h"
#include "onfield/usercontrol.h"
#include "onfield_fixture.h"
#include "platform/framestate.h"
#include "scene/view.h"

#include <cstring>

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

// These tests drive the on-field user control directly: direction angles, stick strength, the
// input gate, the carrier's moves, switching, the receiver pick, the kicker's aim, laterals and
// the handing out of controllers. The shared fixture sets up a basic play, empties the controller
// list and marks the ball live. A test then registers controllers with human(), writes a button
// mask into USER_state.current and calls one USER_ function. The outcome is read from the actor's
// assignment queue, flags, holdticks or controller byte. Much of this state is global and outlives
// a call, so tests that press twice put a release or a different button between the presses and
// end a running move by hand.
class UserTest : public FieldTest {
protected:
    // The base fixture and the rig come first, because the lines after them overwrite global state
    // for these tests: no controller listed, no actor controlled, ball live, one tick per frame.
    // Tests that need something else change it after this has run.
    void SetUp() override
    {
        FieldTest::SetUp();
        config = onfieldtest::basic_config();
        rig->setup(config);
        USER_reset();
        // memset writes USER_NONE into every byte of the list, so human() starts filling it from
        // an empty list.
        std::memset(GAME_state.activecontrollers, USER_NONE, sizeof GAME_state.activecontrollers);
        std::memset(ACT_controlled, 0, sizeof ACT_controlled);
        GAME_play.flags |= PLAY_BALLLIVE;
        VIEW_frameticks = 1;
        CAM_setview(nullptr, 0);
    }
    // The camera view, the flip and the view angles are globals that the tests here change, so
    // they are put back before the base fixture tears down. The main view may be null, hence the
    // check.
    void TearDown() override
    {
        CAM_setview(nullptr, 0);
        if (GAME_mainview != nullptr) {
            VIEW_clearflipped(GAME_mainview);
            const uint16_t level[3] = {0, 0, 0};
            VIEW_setangles(GAME_mainview, level);
        }
        FieldTest::TearDown();
    }
    // Controller slot s (list position in order of the calls) plays for the
    // team and drives the actor.
    void human(uint8_t slot, uint8_t team, ActorRecord* actor)
    {
        // The count is read before the new slot is stored, so it is the index of the first free
        // entry. Calling human(1, ...) and then human(2, ...) therefore puts slot 1 ahead of slot
        // 2 in the list.
        int32_t n = USER_countcontrollers();
        GAME_state.activecontrollers[n] = slot;
        GAME_state.controllerside[slot] = team;
        if (actor != nullptr) {
            // A human's player carries 64 plus the controller slot, so slot 2 gives 66, while 0
            // means the computer has him. This byte and ACT_controlled point at each other and
            // must be set together.
            actor->controller = static_cast<uint8_t>(64 + slot);
            ACT_controlled[slot] = actor;
        }
    }
    // Scans the whole queue, not just its head, so a test can show that a move was queued exactly
    // once or not at all. Each comparison adds 0 or 1.
    static uint32_t count(const ActorRecord* actor, uint8_t opcode)
    {
        uint32_t n = 0;
        for (const AssignmentEntry& entry : actor->queue)
            n += entry.opcode == opcode;
        return n;
    }
    static void place(ActorRecord* actor, int32_t x, int32_t y)
    {
        actor->figure->x = x;
        actor->figure->y = y;
    }

    // Kept as a member so that a derived fixture can copy the play out of it and alter it.
    support::RunConfig config;
};

// ---- directions ------------------------------------------------------------------

TEST_F(UserTest, DirectionBitsGiveTheTableAnglesTurnedByTheCameraAndTheFlip)
{
    struct Case {
        ControllerButtons bits;
        int32_t angle;
    };
    // Angles count 4096 to the full turn, clockwise from up, so right is 1024 and down 2048. No
    // direction gives -1. Of two opposite bits, up beats down and right beats left: all four
    // together give 512, the same as up and right.
    const Case cases[] = {{0, -1},
                          {CTRL_UP, 0},
                          {CTRL_RIGHT, 1024},
                          {CTRL_UP | CTRL_RIGHT, 512},
                          {CTRL_DOWN, 2048},
                          {CTRL_UP | CTRL_DOWN, 0},
                          {CTRL_RIGHT | CTRL_DOWN, 1536},
                          {CTRL_UP | CTRL_RIGHT | CTRL_DOWN, 512},
                          {CTRL_LEFT, 3072},
                          {CTRL_UP | CTRL_LEFT, 3584},
                          {CTRL_RIGHT | CTRL_LEFT, 1024},
                          {CTRL_UP | CTRL_RIGHT | CTRL_LEFT, 512},
                          {CTRL_DOWN | CTRL_LEFT, 2560},
                          {CTRL_UP | CTRL_DOWN | CTRL_LEFT, 3584},
                          {CTRL_RIGHT | CTRL_DOWN | CTRL_LEFT, 1536},
                          {CTRL_UP | CTRL_RIGHT | CTRL_DOWN | CTRL_LEFT, 512}};
    // A button bit is mixed into each mask to show that only the direction bits count, even in the
    // case with no direction.
    for (const Case& c : cases)
        EXPECT_EQ(USER_directionangle(c.bits | CTRL_BUTTON1), c.angle) << std::hex << c.bits;

    ASSERT_NE(GAME_mainview, nullptr);
    EXPECT_EQ(USER_fieldheading(1024), 1024);
    const uint16_t turned[3] = {0, 0, 100};
    VIEW_setangles(GAME_mainview, turned);
    EXPECT_EQ(USER_fieldheading(1024), 1124);
    VIEW_setflipped(GAME_mainview);
    // The flip takes off 2047, not half a turn of 2048, and the result wraps to 12 bits: 1024 +
    // 100 - 2047 = -923, which becomes 3173.
    EXPECT_EQ(USER_fieldheading(1024), (1124 - 2047) & 0xFFF);
    EXPECT_EQ(USER_fieldheading(4000), (4100 - 2047) & 0xFFF);
}

TEST_F(UserTest, StickMagnitudeGivesFactorsFromFiveEighthsToOne)
{
    EXPECT_EQ(USER_stickfactor(0), 40960); // 0.625
    EXPECT_EQ(USER_stickfactor(7), 52428); // 0.8: no turn yet
    EXPECT_GT(USER_stickfactor(8), 52428);
    EXPECT_EQ(USER_stickfactor(15), 65536);
}

TEST_F(UserTest, AWeakStickTurnsOnlyTheCarrier)
{
    ActorRecord* walker = offence(5);
    ActorRecord* carrier = offence(6);
    ACT_setfacing(walker, 0);
    ACT_setfacing(carrier, 0);
    // Being the carrier is the only difference between the two actors: both start at facing 0 and
    // get the same heading and strength.
    ONF_play.carrier = carrier;
    USER_steerstick(walker, 1024, 7);
    USER_steerstick(carrier, 1024, 7);
    EXPECT_EQ(ACT_getfacing(walker), 0) << "a stick below 0.8 keeps the facing";
    EXPECT_NE(ACT_getfacing(carrier), 0) << "the carrier turns at any strength";
    ActorRecord* runner = offence(4);
    ACT_setfacing(runner, 0);
    USER_steerstick(runner, 1024, 8);
    EXPECT_NE(ACT_getfacing(runner), 0);
}

// ---- the input gate ----------------------------------------------------------------

TEST_F(UserTest, OnlyNewButtonsOrHeldDirectionsTakeThePlayerOver)
{
    struct Case {
        ControllerButtons previous, current;
        bool takes;
    };
    // Each row gives the previous mask, the current mask and whether the human takes over. A
    // button counts only on the frame it goes down, a direction also while held, and pause and
    // button 9 do not count, even together.
    const Case cases[] = {
        {0, CTRL_BUTTON1, true},  {CTRL_BUTTON1, CTRL_BUTTON1, false},   {0, CTRL_PAUSE, false},
        {0, CTRL_BUTTON9, false}, {0, CTRL_PAUSE | CTRL_BUTTON9, false}, {CTRL_RIGHT, CTRL_RIGHT, true},
        {0, CTRL_PAGEUP, true},
    };
    ActorRecord* player = defence(3);
    human(2, 1, player);
    for (const Case& c : cases) {
        // The gate sets this flag when a human takes over, so it is cleared before each row;
        // otherwise one taking row would make the later ones look taken.
        player->flags &= ~ACTF_HUMANSUSPENDED;
        USER_state.previous[2] = c.previous;
        USER_state.current[2] = c.current;
        USER_inputgate(player);
        EXPECT_EQ((player->flags & ACTF_HUMANSUSPENDED) != 0, c.takes) << std::hex << c.current;
        // When the human takes over, the previous mask is left alone, so the press still looks new
        // to whatever compares the masks next. Otherwise the current mask is stored.
        EXPECT_EQ(USER_state.previous[2], c.takes ? c.previous : c.current);
    }
}

TEST_F(UserTest, HandsOffLetsNoPlayerReactAndStoresTheMasks)
{
    ActorRecord* carrier = offence(6);
    human(0, 0, carrier);
    ONF_play.carrier = carrier;
    USER_sethandsoff(1);
    USER_state.current[0] = CTRL_BUTTON1 | CTRL_RIGHT;
    USER_inputgate(carrier);
    EXPECT_EQ(carrier->flags & ACTF_HUMANSUSPENDED, 0);
    // The mask is stored although nobody reacts, so a button still held when hands-off ends is no
    // longer a new press.
    EXPECT_EQ(USER_state.previous[0], CTRL_BUTTON1 | CTRL_RIGHT);
    // No icons either.
    GAME_play.flags |= PLAY_HUMANOFFENCE;
    USER_showreceivericons();
    EXPECT_EQ(GAME_play.flags & PLAY_RECEIVERICONS, 0u);
    USER_sethandsoff(0);
}

// The receiver button a play's throw used leaves the icons of the next play
// free to throw: the mask is the one throw's.
TEST_F(UserTest, TheReceiverIconsOfANewPlayForgetTheLastThrowsButton)
{
    GAME_play.flags |= PLAY_HUMANOFFENCE;
    USER_state.receiverbuttons = USER_THROWBUTTON;
    USER_showreceivericons();
    EXPECT_NE(GAME_play.flags & PLAY_RECEIVERICONS, 0u);
    // The stored button is dropped only when the icons go from hidden to shown. The second call
    // below finds them already up and leaves it alone.
    EXPECT_EQ(USER_state.receiverbuttons, 0u);
    // Already shown, a throw under way keeps its button.
    USER_state.receiverbuttons = USER_THROWBUTTON;
    USER_showreceivericons();
    EXPECT_EQ(USER_state.receiverbuttons, USER_THROWBUTTON);
}

// ---- the carrier's check -------------------------------------------------------------

TEST_F(UserTest, CarrierDivesWhenTheDiveAndTheBurstArePressedTogether)
{
    ActorRecord* carrier = offence(6);
    human(0, 0, carrier);
    ONF_play.carrier = carrier;
    // Alone, button 2 would queue the burst, opcode 58. With button 1 down as well, the dive,
    // opcode 5, must win, and no cooldown starts.
    USER_state.current[0] = CTRL_BUTTON1 | CTRL_BUTTON2; // A0 and A1 of the first layout
    USER_carriercheck(carrier);
    EXPECT_EQ(carrier->queue[0].opcode, 5);
    EXPECT_EQ(count(carrier, 58), 0u);
    EXPECT_EQ(carrier->holdticks, 0);
}

TEST_F(UserTest, AHeldButtonFiresOnceAndTheJukeWaitsForItsCooldown)
{
    ActorRecord* carrier = offence(6);
    human(0, 0, carrier);
    ONF_play.carrier = carrier;
    USER_state.current[0] = CTRL_BUTTON3; // A3 spin
    USER_carriercheck(carrier);
    USER_carriercheck(carrier);
    EXPECT_EQ(count(carrier, 20), 1u);

    // A6 (button 8) jukes and starts the cooldown; a juke inside it is refused.
    // (Each move is ended by hand: the carrier's check waits while one runs.)
    ASGN_clear(carrier);
    carrier->flags &= ~ACTF_SEQUENCE;
    BODY_clear(carrier->figure, BODY_ANIMLOCK);
    USER_state.current[0] = CTRL_BUTTON8;
    USER_carriercheck(carrier);
    EXPECT_EQ(count(carrier, 57), 1u);
    EXPECT_EQ(carrier->holdticks, 30);
    // A pass with nothing pressed puts a release between the two presses of button 8.
    USER_state.current[0] = 0;
    USER_carriercheck(carrier);
    USER_state.current[0] = CTRL_BUTTON8;
    USER_carriercheck(carrier);
    EXPECT_EQ(count(carrier, 57), 1u);
    // After a burst (A1) too, in the open.
    for (uint32_t s = 0; s < 11; ++s)
        place(defence(s), 0, 30 * YARD);
    ASGN_clear(carrier);
    carrier->flags &= ~ACTF_SEQUENCE;
    BODY_clear(carrier->figure, BODY_ANIMLOCK);
    // The juke left 30 ticks here, so they are cleared to let the burst start with no cooldown
    // pending.
    carrier->holdticks = 0;
    USER_state.current[0] = CTRL_BUTTON2;
    USER_carriercheck(carrier);
    EXPECT_EQ(count(carrier, 58), 1u);
    USER_state.current[0] = CTRL_BUTTON8;
    USER_carriercheck(carrier);
    // The queue was emptied before the burst, so zero means this juke was refused. Changing from
    // button 2 to button 8 is a new press without a release in between.
    EXPECT_EQ(count(carrier, 57), 0u);
}

TEST_F(UserTest, APressRestartsTheEndZoneReturnersWait)
{
    ActorRecord* carrier = offence(6);
    human(0, 0, carrier);
    ONF_play.carrier = carrier;
    BALL_state.postcatch = 12;
    USER_state.current[0] = CTRL_BUTTON5; // A4 stiff arm
    USER_carriercheck(carrier);
    // The press sets the wait back up from 12 to 60.
    EXPECT_EQ(BALL_state.postcatch, 60);
    EXPECT_EQ(carrier->queue[0].opcode, 50);
    EXPECT_EQ(carrier->queue[0].args[0], 1);
}

// ---- switching -----------------------------------------------------------------------

TEST_F(UserTest, TwoHumansOnDefenceEachTakeTheNearestFreeDefender)
{
    ActorRecord* carrier = offence(5);
    ONF_play.carrier = carrier;
    place(carrier, 0, -20 * YARD);
    // Defenders 2 and 8 nearest, 3 a little farther.
    for (uint32_t s = 0; s < 11; ++s)
        place(defence(s), static_cast<int32_t>(s) * 6 * YARD - 30 * YARD, 10 * YARD);
    // From the carrier at (0, -20) yards, defender 8 is about 2.2 yards away, defender 2 is 3 and
    // defender 3 is 7. The rest stand at least 30 yards off.
    place(defence(2), 0, -17 * YARD);
    place(defence(8), YARD, -18 * YARD);
    place(defence(3), 0, -13 * YARD);
    GAME_play.flags |= PLAY_HUMANDEFENCE;
    human(1, 1, defence(0));
    human(2, 1, defence(10));
    // The nearest defender (8) is a human's already: never chosen.
    defence(8)->controller = 64 + 3;
    // The order of the calls matters. Controller 1 skips defender 8, who has a human, and takes 2;
    // controller 2 then finds both 8 and 2 taken and gets 3.
    USER_switchdefense(1);
    USER_switchdefense(2);
    EXPECT_EQ(ACT_controlled[1], defence(2));
    EXPECT_EQ(ACT_controlled[2], defence(3));
    EXPECT_EQ(defence(0)->controller, 0);
    EXPECT_EQ(defence(8)->controller, 64 + 3);
}

TEST_F(UserTest, TheViewBehindThePasserRefusesSwitchesWhileTheBallIsLive)
{
    // View 5 and a live ball must both hold for a refusal. The test lifts one condition at a time,
    // and either is enough to allow switching again.
    CAM_setview(nullptr, 5);
    EXPECT_EQ(USER_canswitch(), 0);
    GAME_play.flags &= ~PLAY_BALLLIVE;
    EXPECT_EQ(USER_canswitch(), 1);
    GAME_play.flags |= PLAY_BALLLIVE;
    CAM_setview(nullptr, 2);
    EXPECT_EQ(USER_canswitch(), 1);
}

// ---- the receiver pick -----------------------------------------------------------------

class ReceiverPick : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        support::PlayScript play = config.plays[0];
        // Receivers in slots 8, 5, 10, 6, 9 at x -12, -3, 3, 9, 15 (the passer at 0).
        const uint8_t slots[5] = {8, 5, 10, 6, 9};
        const int32_t xs[5] = {-12, -3, 3, 9, 15};
        for (uint32_t i = 0; i < 5; ++i) {
            // The slot number goes in the low four bits, so slot 8 is written as 0x18.
            play.receivers[i] = static_cast<uint8_t>(0x10 | slots[i]);
            place(offence(slots[i]), xs[i] * YARD, -10 * YARD);
        }
        bytes = support::write_play(play);
        GAME_teams[0].currentplay = {bytes.data(), bytes.size()};
        passer = offence(7);
        // One yard right of centre, which breaks the tie between the receivers at -3 and 3: they
        // are 4 and 2 yards away in x, so slot 10 is the nearest.
        place(passer, YARD, -22 * YARD);
        human(0, 0, passer);
    }
    // Holds the written play that currentplay is pointed at, as a member so that the buffer lives
    // as long as the test.
    std::vector<uint8_t> bytes;
    ActorRecord* passer = nullptr;
};

TEST_F(ReceiverPick, LeftPicksTheLeftmostAndNoDirectionTheNearestInX)
{
    struct Case {
        ControllerButtons bits;
        uint8_t slot;
    };
    // Plain left and right go to the outermost receivers, at -12 and 15. Up with left picks the
    // nearer one on that side, at -3, and down alone acts like no direction.
    const Case cases[] = {{0, 10}, {CTRL_LEFT, 8}, {CTRL_RIGHT, 9}, {CTRL_UP | CTRL_LEFT, 5}, {CTRL_DOWN, 10}};
    for (const Case& c : cases) {
        USER_state.current[0] = c.bits;
        USER_pickreceiver(passer);
        EXPECT_EQ(USER_state.picked, c.slot) << std::hex << c.bits;
    }
}

// ---- one button -------------------------------------------------------------------------

TEST_F(UserTest, TheOneButtonCarrierBurstsInTheOpenAndHurdlesADiver)
{
    ActorRecord* carrier = offence(6);
    human(0, 0, carrier);
    ONF_play.carrier = carrier;
    USER_state.onebutton[0] = 1;
    place(carrier, 0, 0);
    ACT_setfacing(carrier, 0);
    for (uint32_t s = 0; s < 11; ++s)
        place(defence(s), static_cast<int32_t>(s) * 4 * YARD - 20 * YARD, 30 * YARD);
    // The same button gives both moves in this test; what stands in front of the carrier decides
    // between burst and hurdle.
    USER_state.current[0] = CTRL_BUTTON2;
    USER_carriercheck(carrier);
    EXPECT_EQ(carrier->queue[0].opcode, 58);
    EXPECT_EQ(carrier->holdticks, 30);

    // One defender a yard ahead, diving (his shape 8 high); the burst is
    // ended by hand.
    ASGN_clear(carrier);
    carrier->flags &= ~ACTF_SEQUENCE;
    BODY_clear(carrier->figure, BODY_ANIMLOCK);
    carrier->holdticks = 0;
    // Only this defender is moved close; the others stay 30 yards downfield. His low reachtop is
    // what makes the hurdle, opcode 21, the answer.
    place(defence(4), YARD / 4, YARD);
    defence(4)->reachtop = 8;
    USER_state.current[0] = 0;
    USER_carriercheck(carrier);
    USER_state.current[0] = CTRL_BUTTON2;
    USER_carriercheck(carrier);
    EXPECT_EQ(carrier->queue[0].opcode, 21);
    EXPECT_EQ(carrier->holdticks, 0);
}

TEST_F(UserTest, ALayoutByteOutOfRangePlaysTheFirstLayout)
{
    USER_state.layouts[3] = 12;
    EXPECT_EQ(USER_buttonlayout(3), USER_layouts[0]);
    // 9 is still a valid layout. Its first action sits on button 2 rather than button 1, so this
    // check cannot pass by falling back to the first layout. A negative controller slot does fall
    // back to it.
    USER_state.layouts[3] = 9;
    EXPECT_EQ(USER_buttonlayout(3)->actions[A0], CTRL_BUTTON2);
    EXPECT_EQ(USER_buttonlayout(-1), USER_layouts[0]);
}

} // namespace

namespace {

TEST_F(UserTest, TheKickerAimMovesFiveATickAndStopsAtTheKick)
{
    ActorRecord* kicker = offence(3);
    human(0, 0, kicker);
    kicker->scratch[2] = 0;
    kicker->scratch[3] = 0;
    USER_state.current[0] = CTRL_RIGHT;
    // Two ticks at five units each move the aim 10 per call, so five calls give 50. Forty more
    // would reach 450, but the aim stops at 240.
    VIEW_frameticks = 2;
    for (int i = 0; i < 5; ++i)
        USER_kickercheck(kicker);
    EXPECT_EQ(kicker->scratch[2], 50);
    for (int i = 0; i < 40; ++i)
        USER_kickercheck(kicker);
    EXPECT_EQ(kicker->scratch[2], 240);
    USER_state.current[0] = CTRL_LEFT | CTRL_BUTTON2; // A1 kicks
    USER_kickercheck(kicker);
    EXPECT_LT(kicker->scratch[3], 0);
    // Read after the kicking call, because the point is that later calls leave the aim alone even
    // with left still held. A negative scratch[3] shows that the kick has begun.
    const int32_t aim = kicker->scratch[2];
    USER_kickercheck(kicker);
    EXPECT_EQ(kicker->scratch[2], aim);
}

TEST_F(UserTest, AHandOffLateralGoesToTheNearestTeammateBehind)
{
    ActorRecord* carrier = offence(6);
    human(0, 0, carrier);
    ONF_play.carrier = carrier;
    for (uint32_t s = 0; s < 11; ++s)
        place(offence(s), static_cast<int32_t>(s) * 5 * YARD - 25 * YARD, -40 * YARD);
    // Must come after the loop, which also moves the carrier, slot 6, back to the -40 yard line.
    place(carrier, 0, 0);
    place(offence(2), YARD, -YARD);
    place(offence(3), -YARD, 2 * YARD); // ahead of him: never
    EXPECT_EQ(USER_lateral(carrier, 11), 1);
    EXPECT_EQ(carrier->queue[0].opcode, 11);
    // The receiver's slot is stored with 128 added, so teammate 2 appears as 130.
    EXPECT_EQ(carrier->queue[0].args[0], 2 + 128);
    EXPECT_EQ(carrier->queue[1].opcode, 17);
    // A pitch motion needs him within 3 yards.
    ASGN_clear(carrier);
    // The same spot is refused for motion 1 and accepted for motion 11, so the distance limit
    // belongs to the pitch and not to laterals in general.
    place(offence(2), 5 * YARD / 2, -2 * YARD); // 3.5 yards by the measure
    EXPECT_EQ(USER_lateral(carrier, 1), 0);
    EXPECT_EQ(USER_lateral(carrier, 11), 1);
}

} // namespace

namespace {

TEST_F(UserTest, ControllersTakeTheFormationsPlayerAPresetOrTheLockedSlot)
{
    // Registered without a player: the controllers are on the list and have a side, but who they
    // drive is left to USER_assigncontrollers.
    human(0, 0, nullptr);
    human(1, 1, nullptr);
    USER_markhumanteams();
    EXPECT_NE(GAME_play.flags & PLAY_HUMANOFFENCE, 0u);
    EXPECT_NE(GAME_play.flags & PLAY_HUMANDEFENCE, 0u);
    // The offence's formation names the quarterback (slot 7); the defence's
    // names nobody, so its controller starts at slot 0.
    USER_assigncontrollers(0);
    USER_assigncontrollers(1);
    EXPECT_EQ(ACT_controlled[0], offence(7));
    EXPECT_EQ(ACT_controlled[1], defence(0));

    // A preset player, and the next free one when a human has him already.
    USER_setpresetoption(1);
    GAME_play.down = 2;
    USER_state.presets[0][0] = 3;
    USER_assigncontrollers(0);
    EXPECT_EQ(ACT_controlled[0], offence(3));
    // Moving a controller to another player hands the former one back to the computer.
    EXPECT_EQ(offence(7)->controller, 0);
    human(2, 0, nullptr);
    // Both offensive controllers now ask for slot 3. Controller 0 comes first in the list and
    // keeps him, so controller 2 moves on to slot 4.
    USER_state.presets[2][0] = 3;
    USER_assigncontrollers(0);
    EXPECT_EQ(ACT_controlled[0], offence(3));
    EXPECT_EQ(ACT_controlled[2], offence(4));

    // The player lock puts the defence's controller on the locked slot.
    USER_setpresetoption(0);
    GAME_play.playerlock = 1;
    GAME_play.playerlockslot = 6;
    USER_assigncontrollers(1);
    EXPECT_EQ(ACT_controlled[1], defence(6));
    EXPECT_EQ(defence(0)->controller, 0);
}

} // namespace
