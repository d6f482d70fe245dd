// The cursors, labels and landing marker over the field.
#include "game/state.h"
#include "game/team.h"
#include "graphics/object.h"
#include "league/roster.h"
#include "onfield/ball.h"
#include "onfield/markers.h"
#include "onfield/play.h"
#include "onfield/usercontrol.h"
#include "onfield_fixture.h"

#include <cstring>
#include <string>

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

// Changes who is controlled, carries the ball or is due a label, runs the marker routines and
// checks visibility, ids, colours and shapes. The fixture empties the controller tables before it
// creates the markers and labels, and frees the markers before the field goes. Tests enter humans
// through human() and then call frame(), which runs the cursors before the labels; the landing
// marker's routine is called directly.
class MarkerTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        rig->setup(onfieldtest::basic_config());
        USER_reset();
        std::memset(GAME_state.activecontrollers, USER_NONE, sizeof GAME_state.activecontrollers);
        std::memset(ACT_controlled, 0, sizeof ACT_controlled);
        USER_createmarkers(rig->players());
        USER_createlabels();
        USER_showindicators();
    }
    void TearDown() override
    {
        USER_freemarkers();
        FieldTest::TearDown();
    }
    void human(uint8_t slot, uint8_t team, ActorRecord* actor)
    {
        // The number of controllers entered so far is the next free place, so calls append: the
        // first human takes entry 0, the second entry 1.
        int32_t n = USER_countcontrollers();
        GAME_state.activecontrollers[n] = slot;
        GAME_state.controllerside[slot] = team;
        // Slot 0 gives 64 and slot 1 gives 65, so a human's value is never 0, which stands for a
        // computer player.
        actor->controller = static_cast<uint8_t>(64 + slot);
        ACT_controlled[slot] = actor;
    }
    // The cursors' routines in the layer's order (the carrier's first), then
    // the markers and labels.
    static void frame()
    {
        for (int32_t i = USER_CURSORS - 1; i >= 0; --i)
            USER_cursorframe(USER_markers.cursors[i]);
        USER_updatemarkers();
    }
    // A null object counts as not shown, so the checks need no test of their own for a marker that
    // does not exist.
    static bool shown(const DisplayObject* object) { return object != nullptr && (object->flags & OBJ_VISIBLE) != 0; }
    // Numbers both teams' players without overlap, 0 to 21: slot 4 of team 1 is 1 * 11 + 4 = 15.
    static uint8_t id(const ActorRecord* actor) { return static_cast<uint8_t>(actor->team * 11 + actor->slot); }
    static void setjersey(const ActorRecord* actor, uint8_t number)
    {
        // The field slot is not the roster index: fieldroster translates it before the player's
        // record is reached.
        InGameTeam& team = GAME_teams[actor->team];
        team.players[team.fieldroster[actor->slot]][PLAYER_JERSEY] = number;
    }
};

TEST_F(MarkerTest, AHumanCarriersOwnCursorIsEmptyAndTheCarrierCursorTakesHisColour)
{
    ActorRecord* carrier = offence(6);
    human(0, 0, offence(2));
    human(1, 0, carrier);
    ONF_play.carrier = carrier;
    frame();
    EXPECT_EQ(USER_markers.cursorids[0], id(offence(2)));
    EXPECT_EQ(USER_markers.cursorids[1], USER_NOLABEL);
    EXPECT_EQ(USER_markers.cursorids[USER_CARRIERCURSOR], id(carrier));
    // Colour 1 belongs to the second human, who has the ball; the first human keeps cursor 0 for
    // his own player.
    EXPECT_EQ(USER_markers.carriercolour, 1);
    EXPECT_EQ(0, std::memcmp(USER_markers.colours[USER_CARRIERCURSOR], USER_CURSORCOLOURS[1], 3));
    EXPECT_TRUE(shown(USER_markers.cursors[0]));
    EXPECT_FALSE(shown(USER_markers.cursors[1]));
    EXPECT_TRUE(shown(USER_markers.cursors[USER_CARRIERCURSOR]));
    EXPECT_EQ(USER_markers.cursors[USER_CARRIERCURSOR]->x, carrier->figure->x);

    // A computer carrier's cursor goes back to the default grey.
    carrier->controller = 0;
    // The link is held twice, in the actor and in this table, so both ends are cleared.
    ACT_controlled[1] = nullptr;
    frame();
    EXPECT_EQ(USER_markers.carriercolour, USER_CARRIERCURSOR);
    EXPECT_EQ(0, std::memcmp(USER_markers.colours[USER_CARRIERCURSOR], USER_CURSORCOLOURS[8], 3));
}

TEST_F(MarkerTest, LabelModesShowTheNumberOrNothing)
{
    ActorRecord* player = defence(4);
    human(0, 1, player);
    setjersey(player, 7);
    USER_setlabelmode(USER_LABELNUMBER);
    frame();
    char text[16];
    // Asserted, because the buffer is not initialised and must not be read if the call fails.
    ASSERT_TRUE(USER_labeltext(id(player), USER_LABELNUMBER, text, sizeof text));
    EXPECT_EQ(std::string(text), "7");
    EXPECT_TRUE(shown(USER_markers.labels[0]));
    EXPECT_EQ(USER_markers.labelids[0], id(player));

    // Mode 2 has no text. The label shown a frame earlier has to disappear again, so the loop
    // covers the whole array.
    USER_setlabelmode(2);
    frame();
    EXPECT_FALSE(USER_labeltext(id(player), 2, text, sizeof text));
    for (DisplayObject* label : USER_markers.labels)
        EXPECT_FALSE(shown(label));
}

TEST_F(MarkerTest, AReceiverWhoIsAHumansPlayerIsLabelledOnce)
{
    ActorRecord* receiver = offence(5);
    human(0, 0, receiver);
    // Icon i uses label USER_CURSORS + i, behind the labels of the cursors. Slot 5 already has
    // label 0 as the human's player, so icon 0 stays hidden, while icon 1 keeps its own place and
    // does not move down.
    USER_markers.iconslots[0] = 5;
    USER_markers.iconslots[1] = 6;
    for (uint32_t i = 2; i < USER_ICONS; ++i)
        USER_markers.iconslots[i] = USER_NONE;
    GAME_play.flags |= PLAY_RECEIVERICONS;
    frame();
    EXPECT_TRUE(shown(USER_markers.labels[0]));
    EXPECT_FALSE(shown(USER_markers.labels[USER_CURSORS + 0]));
    EXPECT_TRUE(shown(USER_markers.labels[USER_CURSORS + 1]));
    EXPECT_EQ(USER_markers.labelids[USER_CURSORS + 1], id(offence(6)));
}

TEST_F(MarkerTest, ThePuntsLandingMarkerShowsItsRemainingTicks)
{
    struct Case {
        int32_t left;
        uint16_t shape;
    };
    ONF_play.ballstate = BALL_PUNTED;
    ONF_play.landingset = true;
    ONF_play.landing = {3 * YARD, 30 * YARD, 0};
    // The shape number rises as the ticks run out; 10 and 9 lie on the two sides of a change, 270
    // and 271.
    for (const Case& c : {Case{40, 268}, Case{25, 269}, Case{10, 270}, Case{9, 271}}) {
        BALL_state.flightleft = c.left;
        USER_landingframe(USER_markers.landing);
        EXPECT_EQ(USER_markers.landingshape, c.shape) << c.left;
        EXPECT_TRUE(shown(USER_markers.landing));
        EXPECT_EQ(USER_markers.landing->y, 30 * YARD);
    }
    // The landing point is still set here, so the ball's state alone must hide the marker.
    ONF_play.ballstate = BALL_DEAD;
    USER_landingframe(USER_markers.landing);
    EXPECT_FALSE(shown(USER_markers.landing));
}

TEST_F(MarkerTest, IndicatorsStayOffWithHandsOff)
{
    USER_hideindicators(0);
    USER_sethandsoff(1);
    USER_showindicators();
    EXPECT_EQ(USER_markers.indicators, 0);
    // With a human entered there is a player to mark, so a hidden cursor is due to the indicators
    // being off.
    human(0, 0, offence(3));
    frame();
    for (DisplayObject* cursor : USER_markers.cursors)
        EXPECT_FALSE(shown(cursor));
    // The setting belongs to the module and not to the fixture, so the test puts it back itself.
    USER_sethandsoff(0);
}

} // namespace
