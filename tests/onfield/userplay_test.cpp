// Whole plays with scripted human controllers: steering the carrier,
// switching defenders and choosing a receiver, the same way every run.
#include "game/state.h"
#include "graphics/display.h"
#include "host/inputmachine.h"
#include "host/inputscript.h"
#include "input/ctrl.h"
#include "input/device.h"
#include "input/keymap.h"
#include "onfield/play.h"
#include "onfield/usercontrol.h"
#include "onfield_fixture.h"
#include "support/support.h"

#include <cstdlib>
#include <fstream>

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

constexpr uint8_t CARRIER = 10; // at the right end of the line, the tight end

support::RunConfig carrierconfig()
{
    support::RunConfig config = onfieldtest::basic_config();
    config.formations[0].ids[CARRIER] = ROLE_TE;
    config.formations[0].controlled = ROLE_TE;
    config.ballslot = CARRIER;
    config.maxticks = 150;
    // Both sides run their plays (the defence pursues).
    for (uint8_t slot = 0; slot < 11; ++slot)
        config.orders[1][slot] = {{18, {0, 0, 0}}};
    config.controllers = {{0, 0, 0, false}};
    return config;
}

TEST_F(FieldTest, TheHumanSteersTheCarrierAcrossTheField)
{
    support::RunConfig config = carrierconfig();
    config.script = {{0, 0, CTRL_RIGHT}};
    const int32_t start = support::spot_position(config.situation, config.formations[0], CARRIER, false).x;
    support::RunResult result = rig->run(config);
    EXPECT_EQ(ACT_controlled[0], offence(CARRIER));
    EXPECT_GT(result.finals[CARRIER].x, start + 5 * YARD);
    EXPECT_LT(std::abs(result.finals[CARRIER].y - offence(CARRIER)->figure->y), YARD);
    // A computer player beside him stays where he stood.
    EXPECT_EQ(result.finals[CARRIER - 1].x,
              support::spot_position(config.situation, config.formations[0], CARRIER - 1, false).x);
}

TEST_F(FieldTest, ButtonTwoOnDefenceTakesTheDefenderNearestTheBall)
{
    support::RunConfig config = carrierconfig();
    config.controllers = {{1, 1, 0, false}};
    config.formations[1].controlled = ROLE_LE + 5;
    config.script = {{5, 1, CTRL_BUTTON2}, {6, 1, 0}};
    rig->run(config);
    // Defender 0 stands in front of the carrier (the defence is mirrored);
    // the controller started on defender 5 (the formation's default position).
    EXPECT_EQ(ACT_controlled[1], defence(0));
    EXPECT_EQ(defence(5)->controller, 0);
    EXPECT_EQ(defence(0)->controller, 64 + 1);
}

support::RunConfig passerconfig()
{
    support::RunConfig config = onfieldtest::basic_config();
    config.formations[0].controlled = ROLE_QB; // slot 7
    config.orders[0][7] = {{19, {0, 0, 0}}};
    config.plays[0].receivers[0] = 0x10 | 5;
    config.plays[0].receivers[1] = 0x10 | 9;
    config.ballslot = 7;
    config.maxticks = 40;
    config.controllers = {{0, 0, 0, false}};
    // Button 2 (A1) shows the receiver icons, then button 1 throws to the
    // first receiver.
    config.script = {{3, 0, CTRL_BUTTON2}, {4, 0, 0}, {6, 0, CTRL_BUTTON1}, {7, 0, 0}};
    return config;
}

TEST_F(FieldTest, TheQuarterbackThrowsToTheReceiverOfThePressedButton)
{
    support::RunConfig config = passerconfig();
    support::RunResult first = rig->run(config);
    // The pass goes to the receiver of the pressed button, slot 5, 6 yards
    // along the line. Slot 6 stands in its lane, 3 yards from the passer: the
    // ball, falling and free for more than 15 ticks, passes through his
    // reach, he catches it (a teammate's catch roll) and the control follows
    // the ball to him (the catch is credited 20 ticks later, after this run).
    EXPECT_EQ(ONF_play.target, offence(5));
    EXPECT_EQ(ONF_play.carrier, offence(6));
    EXPECT_EQ(ACT_controlled[0], offence(6));
    // The throw ran to its release: the pass is logged by the quarterback and
    // the icons are gone; he is still in the throw, or past it once the ball
    // has left him (the roughing window).
    const AssignmentEntry front = first.finals[7].front;
    EXPECT_TRUE((front.opcode == 14 && front.args[0] == 5) || front.opcode == 38) << int(front.opcode);
    bool thrown = false;
    for (const PlayLogEvent& e : first.log)
        thrown = thrown || (e.code == PLOG_PASSTHROWN && e.actor == offence(7));
    EXPECT_TRUE(thrown);
    EXPECT_EQ(GAME_play.flags & PLAY_RECEIVERICONS, 0u);
    support::RunResult second = rig->run(config);
    EXPECT_EQ(first.digest, second.digest);
    EXPECT_EQ(first.framedigests, second.framedigests);
}

// The keyboard of the host's scripted devices through the default on-field
// key map: the arrow key RIGHT steers the carrier.
TEST_F(FieldTest, TheScriptedKeyboardSteersTheCarrierThroughTheKeyMap)
{
    auto dir = support::make_temp_dir("userplay");
    const std::string path = (dir / "input.txt").string();
    std::ofstream(path) << "device keys keyboard\n0 keys down RIGHT\n";
    setenv("PIGSKIN_INPUT", path.c_str(), 1);
    HOST_inputreset();
    DISP_gameticks = 1000;
    CTRL_started = 0;
    ASSERT_GE(CTRL_init(), 1u);
    CTRL_setmode(CTRL_MODEFIELD);
    ASSERT_EQ(CTRL_getkind(0), CTRL_KINDKEYBOARD);

    support::RunConfig config = carrierconfig();
    config.hostinput = true;
    const int32_t start = support::spot_position(config.situation, config.formations[0], CARRIER, false).x;
    support::RunResult result = rig->run(config);
    EXPECT_GT(result.finals[CARRIER].x, start + 5 * YARD);

    CTRL_devshutdown();
    unsetenv("PIGSKIN_INPUT");
    HOST_inputreset();
    CTRL_slotcount = 0;
    std::filesystem::remove_all(dir);
}

} // namespace
