// Tests of the pointer modes over scripted mouse moves: movement and clamp,
// edge and offset directions with their report lines, the steering stick,
// wake on use, and the sticky events a popped context hands down.
#include "mousetest.h"

#include "frontend/helpers.h"
#include "frontend/popup.h"
#include "game/playstate.h"
#include "game/state.h"
#include "host/log.h"
#include "onfield/usercontrol.h"
#include "plays/editor.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace mousetest;

using MouseModes = MouseTest;

TEST_F(MouseModes, InitPushesModeZeroAndLoadsFourHiddenShapes)
{
    start({inputtest::device("keyboard", "keys"), inputtest::device("mouse", "rat")});
    MOUSE_init();
    EXPECT_EQ(MOUSE_contextmode(), MOUSE_MODENONE);
    for (int32_t i = 0; i < 4; i++) {
        ASSERT_NE(MOUSE_shape(i), nullptr);
        EXPECT_EQ(MOUSE_shape(i)->type, PIC_TYPE);
    }
    EXPECT_EQ(MOUSE_getpos(), 320 | 240 << 16);
    MOUSE_popcontext(MOUSE_MODESCREEN); // not the current mode: stays
    EXPECT_EQ(MOUSE_contextmode(), MOUSE_MODENONE);
    MOUSE_shutdown();
    EXPECT_EQ(MOUSE_context(), nullptr);
    EXPECT_EQ(MOUSE_shape(0), nullptr);
    EXPECT_GT(HOST_cursorcalls(), 0u) << "the system cursor is removed";
}

TEST_F(MouseModes, ModeOneMovesAtHalfSpeedAndClampsWithTheEdgeBit)
{
    startpointer();
    EXPECT_EQ(step(10, 0), 0u);
    EXPECT_EQ(MOUSE_getpos(), 325 | 240 << 16);
    EXPECT_EQ(context().moved & 1, 1);
    step(-1, 0); // -1 x 128 >> 8 is -1: an arithmetic shift
    EXPECT_EQ(context().x, 324);
    HOST_logcapture(true);
    step(2000, -2000);
    EXPECT_EQ(context().x, 640);
    EXPECT_EQ(context().y, 0);
    EXPECT_EQ(context().events & (MOUSE_EDGERIGHT | MOUSE_EDGETOP), MOUSE_EDGERIGHT | MOUSE_EDGETOP);
    step(2000, -2000); // still there: no second report
    EXPECT_EQ(HOST_logtaken(), std::vector<std::string>{"MOUSE mode 1 at 640,0 against right top gives nothing\n"});
    HOST_logcapture(false);
    EXPECT_EQ(step(0, 0, false, true), CTRL_BUTTON4) << "button 2 held";
    EXPECT_EQ(step(0, 0, false, true), CTRL_BUTTON4);
}

TEST_F(MouseModes, ModeTwoTurnsAPushedEdgeIntoItsDirectionAndRecentres)
{
    startpointer(MOUSE_MODETEAMSELECT);
    EXPECT_EQ(context().clipright, 30);
    EXPECT_EQ(context().flags & MOUSE_SHOWN, 0) << "the steering box hides the cursor";
    EXPECT_EQ(step(20, 0), 0u) << "inside the box";
    EXPECT_EQ(context().x, 10);
    HOST_logcapture(true);
    EXPECT_EQ(step(100, 0), CTRL_RIGHT);
    EXPECT_EQ(context().x, 0);
    EXPECT_EQ(step(0, -100), CTRL_UP);
    EXPECT_EQ(context().y, 0);
    // The report says where the edge stopped the pointer, before it was put back.
    EXPECT_EQ(HOST_logtaken(), (std::vector<std::string>{"MOUSE mode 2 at 30,0 against right gives RIGHT\n",
                                                         "MOUSE mode 2 at 0,-30 against top gives UP\n"}));
    HOST_logcapture(false);
    EXPECT_EQ(step(0, 0, true, false), CTRL_PAUSE) << "button 1 just pressed";
    EXPECT_EQ(step(0, 0, true, true), CTRL_BUTTON2) << "button 2 just pressed, button 1 held";
}

TEST_F(MouseModes, ModeElevenSteersInsideTheBoxAndReadsAsAStick)
{
    ASSERT_EQ(MOUSE_modehooks.buttonlayout, USER_buttonlayout) << "set by user control";
    startpointer();
    MOUSE_pushcontext(0, MOUSE_MODESTICK);
    EXPECT_EQ(MOUSE_issteermode(), 1);
    EXPECT_EQ(step(20, 0), CTRL_MOUSESTICK) << "10 right: the dead zone";
    // Right steers as action A5 of the mouse's button layout (button 6).
    EXPECT_EQ(step(2, 0), CTRL_MOUSESTICK | CTRL_BUTTON6);
    EXPECT_EQ(context().x, 11);
    EXPECT_EQ(step(-46, 0), CTRL_MOUSESTICK | CTRL_BUTTON5) << "left: action A4";
    EXPECT_EQ(context().x, -12);
    step(500, 500);
    EXPECT_EQ(context().x, 30);
    EXPECT_EQ(context().y, 30);
    int32_t x = 0, y = 0;
    MOUSE_stickpos(&x, &y);
    EXPECT_EQ(x, 255);
    EXPECT_EQ(y, 255);
    int32_t sx = 0, sy = 0;
    CTRL_readstick(static_cast<uint32_t>(MOUSE_getcontrollerslot()), &sx, &sy);
    EXPECT_EQ(sx, 32);

    // Any click ends the steering: the context goes, the mask is 0.
    EXPECT_EQ(step(0, 0, true, false), 0u);
    EXPECT_EQ(MOUSE_contextmode(), MOUSE_MODESCREEN);
    MOUSE_stickpos(&x, &y);
    EXPECT_EQ(x, 0) << "no stick without the stick bit";
}

// The other modes, one row each: ticks of movement and buttons, and the mask
// each leaves (the steering box puts the pointer at (0, 0) within -30..30).
struct ModeStep {
    int32_t dx, dy;
    bool button1, button2;
    ControllerButtons mask;
};
struct ModeCase {
    uint8_t mode;
    std::vector<ModeStep> steps;
    std::vector<std::string> notes;
};

TEST_F(MouseModes, EachModeWritesTheMouseSlotsMaskAsItsTableSays)
{
    const ControllerButtons S = CTRL_MOUSESTICK;
    const ModeCase cases[] = {
        {MOUSE_MODENONE, {{40, 0, false, false, 0}, {0, 0, true, false, CTRL_PAUSE}}, {}},
        {MOUSE_MODECOINTOSS,
         {{100, 0, false, false, CTRL_RIGHT}, {0, 0, true, false, CTRL_BUTTON2}, {0, 0, true, true, CTRL_PAUSE}},
         {}},
        {MOUSE_MODEPLAYCALL, {{10, 0, false, false, 0}, {0, 0, false, true, CTRL_PAUSE}}, {}},
        {MOUSE_MODESTEER,
         {{0, 0, false, true, S},
          {30, 0, false, true, S | CTRL_RIGHT},
          {0, 0, true, true, S | CTRL_RIGHT | CTRL_BUTTON2}},
         {}},
        {MOUSE_MODEPLAY,
         {{0, 100, false, false, CTRL_DOWN}, {0, 0, false, true, 0}, {0, 0, true, false, CTRL_BUTTON2}},
         {}},
        {MOUSE_MODEIDLE, {{40, 0, true, true, 0}}, {}},
        {MOUSE_MODEKICK,
         {{30, 0, false, false, S | CTRL_RIGHT}, {0, 0, true, false, S | CTRL_BUTTON2}, {0, 0, false, true, S}},
         {}},
        {MOUSE_MODEOVERLAY, {{-100, 0, false, false, CTRL_LEFT}, {0, 0, true, false, CTRL_BUTTON2}}, {}},
        {MOUSE_MODEPOPUP,
         {{0, -100, false, false, CTRL_UP}, {0, 0, false, true, CTRL_BUTTON3}, {0, 0, true, true, CTRL_BUTTON2}},
         {}},
        {MOUSE_MODEEDITOR, {{10, 0, false, false, 0}, {0, 0, false, true, 0}}, {}},
        {MOUSE_MODEREPLAY,
         {{-100, 0, false, false, CTRL_BUTTON1},
          {30, 0, false, true, S | CTRL_RIGHT | CTRL_BUTTON6},
          {0, 0, true, true, S | CTRL_RIGHT | CTRL_BUTTON6 | CTRL_PAUSE}},
         {}},
    };
    // The game floors set the hooks the modes ask.
    ASSERT_EQ(MOUSE_modehooks.balldead, GAME_balldead);
    ASSERT_EQ(MOUSE_modehooks.controllerpopup, FE_controllerpopup);
    ASSERT_EQ(MOUSE_modehooks.editing, EDIT_createmode);
    ASSERT_EQ(MOUSE_modehooks.editormenu, EDIT_buildfieldmenu);
    startpointer();
    // The mouse's controller (slot 1) plays the offence, so its popup opens.
    const GameState savedstate = GAME_state;
    const PlayState savedplay = GAME_play;
    std::memset(GAME_state.activecontrollers, 0xFF, sizeof GAME_state.activecontrollers);
    GAME_state.activecontrollers[0] = 1;
    GAME_state.controllerside[1] = 0;
    GAME_state.flags = 0;
    GAME_play.offence = 0;
    GAME_play.defence = 1;
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        PENDING_taken();
        PENDING_record();
        MOUSE_pushcontext(0, c.mode);
        for (size_t i = 0; i < c.steps.size(); i++) {
            const ModeStep& st = c.steps[i];
            EXPECT_EQ(step(st.dx, st.dy, st.button1, st.button2), st.mask) << "tick " << i;
        }
        EXPECT_EQ(PENDING_taken(), c.notes);
        PENDING_record();
        UI_popupclose(UI_popup());
        MOUSE_popcontext(c.mode);
        step(); // buttons up
    }
    GAME_state = savedstate;
    GAME_play = savedplay;
}

// While a play is designed on the field, button 2 opens the editor's free
// popup; without the editor's panel it opens nothing.
TEST_F(MouseModes, TheEditorsPointerOpensItsFieldMenu)
{
    startpointer();
    const GameState savedstate = GAME_state;
    GAME_state.kind = GAMEKIND_PRACTICE;
    GAME_state.practiceeditor = 1;
    EditedPlay play = {};
    EDIT_practicestate = &play;
    EXPECT_EQ(EDIT_createmode(), 1);
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "panel shown" : "no panel");
        if (shown) EDIT_showplay(1, 0);
        MOUSE_pushcontext(0, MOUSE_MODEEDITOR);
        step(0, 0, false, true);
        PopupMenu* popup = UI_popup();
        if (!shown) {
            EXPECT_EQ(popup, nullptr);
        } else {
            // The test's prims give the frame no entry slots: the free popup
            // opens with none shown.
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->free, 1);
            UI_popupclose(popup);
        }
        MOUSE_popcontext(MOUSE_MODEEDITOR);
        step();
    }
    EDIT_showplay(0);
    EDIT_practicestate = nullptr;
    GAME_state = savedstate;
}

// With no game floors in the program the pointer's hooks are unset: the field
// modes steer as in a live play, the stiff-arm directions fire nothing, and
// no menu opens.
TEST_F(MouseModes, WithTheGameHooksUnsetTheFieldModesSteerAndOpenNothing)
{
    const MouseModeHooks hooks = MOUSE_modehooks;
    MOUSE_modehooks = {};
    const ControllerButtons S = CTRL_MOUSESTICK;
    startpointer();
    PENDING_taken();
    PENDING_record();
    MOUSE_pushcontext(0, MOUSE_MODEPLAY);
    EXPECT_EQ(step(0, 100), 0u) << "no dead ball: no edge directions";
    EXPECT_EQ(step(0, 0, false, true), S) << "button 2 steers";
    MOUSE_popcontext(MOUSE_MODEPLAY);
    step();
    MOUSE_pushcontext(0, MOUSE_MODESTICK);
    step(20, 0);
    EXPECT_EQ(step(2, 0), S) << "no layout: right is no action";
    MOUSE_popcontext(MOUSE_MODESTICK);
    step();
    MOUSE_pushcontext(0, MOUSE_MODEEDITOR);
    step(0, 0, false, true);
    MOUSE_popcontext(MOUSE_MODEEDITOR);
    MOUSE_pushcontext(0, MOUSE_MODEPOPUP);
    MOUSE_pushcontext(0, MOUSE_MODESCREEN); // leaving a popup closes nothing
    EXPECT_EQ(MOUSE_contextmode(), MOUSE_MODESCREEN);
    EXPECT_EQ(PENDING_taken(), std::vector<std::string>{});
    MOUSE_modehooks = hooks;
}

TEST_F(MouseModes, AQuietContextWakesOnUse)
{
    startpointer();
    context().flags = MOUSE_READ | MOUSE_WAKE;
    step();
    EXPECT_EQ(context().flags, MOUSE_READ | MOUSE_WAKE) << "not used";
    EXPECT_FALSE(PIC_instance(MOUSE_shape(0))->shown);
    step(4, 0);
    EXPECT_EQ(context().flags, MOUSE_SHOWN | MOUSE_READ);
    EXPECT_TRUE(PIC_instance(MOUSE_shape(0))->shown);
}

TEST_F(MouseModes, WithoutAMouseNoMaskIsWritten)
{
    start({inputtest::device("keyboard", "keys")});
    MOUSE_init();
    MOUSE_pushcontext(0, MOUSE_MODESCREEN);
    EXPECT_EQ(MOUSE_getcontrollerslot(), -1);
    tick();
    CTRL_pollraw();
    EXPECT_EQ(MOUSE_getpos(), 320 | 240 << 16);
}

// A click that closes a popup is still seen, in the same tick, by the screen
// under it.
TEST_F(MouseModes, APopHandsItsStickyEventsToTheContextBelow)
{
    loadprims({{0, itemprim({item(1, 300, 200, 40, 50)})}});
    DisplayObject* object = create(0, 100);
    install(object, 1, 7, 0);
    answers[7] = 0;
    startpointer();
    MOUSE_pushcontext(0, MOUSE_MODEPOPUP);
    step(0, 0, true, false);
    EXPECT_EQ(MOUSE_updatehotspots(), 1) << "the popup hides the cursor: no spots";
    MOUSE_popcontext(MOUSE_MODEPOPUP);
    EXPECT_EQ(context().events & MOUSE_B1PRESSED, MOUSE_B1PRESSED);
    EXPECT_EQ(MOUSE_updatehotspots(), 0);
    EXPECT_EQ(taken(), (std::vector<std::string>{"enter 7", "press 7"}));
}

} // namespace
