// Tests of the popup panel: its prims by button count and line length, the
// buttons' moves, ESC and select, the text-first entry, the modal focus and
// the closing of other panels.
#include "frontend/popup.h"
#include "input/keymap.h"
#include "menutest.h"

#include <cstring>

namespace {

using namespace menutest;

// Drives popup panels by handing events straight to the focused control and checks their prims,
// selection, text entry and focus. Panel actions are plain functions that cannot capture anything,
// so they report through the file-level counters and the last control seen, which SetUp clears
// before each test. A test fills a spec, creates the panel from it, delivers events and reads the
// panel's state while it is still present. The spec is not just input: creating and running a
// panel writes to it as well, and some tests check that.
constexpr uint16_t PADSLOT = 5;
int32_t calls[4] = {};
Control* calledwith = nullptr;

// Also keeps the control, so a test can compare it with its panel. By then the panel is closed,
// and the pointer must not be followed.
void action0(Control* c, int32_t)
{
    calls[0]++;
    calledwith = c;
}
void action1(Control*, int32_t)
{
    calls[1]++;
}
// Counts at index 3 because the ESC action sits in actions[3], after the three button actions.
void actionesc(Control*, int32_t)
{
    calls[3]++;
}

class Panels : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        std::memset(calls, 0, sizeof calls);
        calledwith = nullptr;
    }
    // Texts 0 to 2 are the lines, texts 3 to 5 the button labels. The spec keeps the bare line
    // pointer, so the caller's string has to outlive the panel.
    static PanelSpec buttons(uint8_t count, const char* line = "ARE YOU SURE?")
    {
        PanelSpec box = {};
        box.flags = UI_PANELBUTTONS;
        box.buttons = count;
        box.spare = 0xFF;
        box.texts[0] = line;
        const char* labels[3] = {"YES", "NO", "MAYBE"};
        // The second bound keeps the index inside the labels when the count is above three.
        for (uint32_t i = 0; i < count && i < 3; i++)
            box.texts[3 + i] = labels[i];
        return box;
    }
    // The cast holds for UI_PANEL controls alone; other types keep something else in data.
    static PanelState* state(Control* panel) { return static_cast<PanelState*>(panel->data); }
    static uint16_t primof(DisplayObject* object) { return PRM_instance(object)->head.prim; }
    // Queues the event and hands it to the focus as the dispatch would.
    static void deliver(int32_t code, uint16_t controller = 0)
    {
        // Emptying the queue first means the control finds exactly this event and none left over
        // from an earlier step.
        clearqueue();
        UI_postevent(controller, code, nullptr);
        UI_sendevent(UI_focus(), code);
    }
};

// A line of 30 characters takes the wide prims and one of 29 the narrow ones: with three buttons
// that is 760 and 832 against 784 and 872.
TEST_F(Panels, PrimsByButtonCountAndLineLength)
{
    const std::string thirty(30, 'X');
    const std::string twentynine(29, 'X');
    const struct {
        uint8_t buttons;
        const std::string* line;
        uint16_t text, frame;
    } cases[] = {{0, &twentynine, 800, 856},
                 {1, &twentynine, 808, 848},
                 {2, &thirty, 776, 816},
                 {3, &thirty, 760, 832},
                 {3, &twentynine, 784, 872}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons);
        PanelSpec box = buttons(c.buttons, c.line->c_str());
        Control* panel = UI_createcontrol(UI_PANEL, &box);
        EXPECT_EQ(primof(state(panel)->textobject), c.text);
        EXPECT_EQ(primof(state(panel)->frame), c.frame);
        // The spec started zeroed, so this count was written into it by the creation.
        EXPECT_EQ(box.lines.count, UI_PANELLINES);
        UI_removecontrol(panel);
    }
    PanelSpec many = buttons(3, thirty.c_str());
    many.buttons = 5;
    EXPECT_EQ(UI_panelprimindex(&many), 6) << "a count above 3 is 3";
}

// Starting at button 1, two UPs go to 0 and then wrap to 2, and DOWN wraps back to 0. The label of
// button n is in slot 4 + n, so the coloured slot is 5 at first and 6 after the wrap.
TEST_F(Panels, ButtonsWrapEscClosesSelectCallsTheAction)
{
    PanelSpec box = buttons(3);
    box.actions[0] = action0;
    box.actions[1] = action1;
    box.initialbutton = 1;
    Control* panel = UI_createcontrol(UI_PANEL, &box);
    EXPECT_EQ(UI_focus(), panel);
    EXPECT_EQ(state(panel)->button, 1);
    EXPECT_EQ(colour(state(panel)->textobject, 5), 1);
    deliver(UI_UP);
    deliver(UI_UP);
    EXPECT_EQ(state(panel)->button, 2);
    EXPECT_EQ(colour(state(panel)->textobject, 6), 1);
    EXPECT_EQ(colour(state(panel)->textobject, 4), 0);
    deliver(UI_DOWN);
    EXPECT_EQ(state(panel)->button, 0);
    deliver(UI_SELECT);
    EXPECT_EQ(calls[0], 1);
    EXPECT_EQ(calledwith, panel);
    EXPECT_FALSE(UI_present(panel));

    // ESC without an action simply closes; with one it calls it.
    panel = UI_createcontrol(UI_PANEL, &box);
    deliver(UI_ESC);
    EXPECT_FALSE(UI_present(panel));
    // The total is still the 1 from the select above, so this ESC called no action.
    EXPECT_EQ(calls[0] + calls[1] + calls[3], 1);
    box.actions[3] = actionesc;
    panel = UI_createcontrol(UI_PANEL, &box);
    deliver(UI_ESC);
    EXPECT_EQ(calls[3], 1);
    EXPECT_FALSE(UI_present(panel));
}

TEST_F(Panels, SelectWithoutButtonsCallsActionZero)
{
    PanelSpec box = buttons(0);
    box.actions[0] = action0;
    Control* panel = UI_createcontrol(UI_PANEL, &box);
    // Without buttons there is nothing to highlight, yet select still runs action 0 and closes the
    // panel.
    EXPECT_EQ(state(panel)->highlight, nullptr);
    deliver(UI_SELECT);
    EXPECT_EQ(calls[0], 1);
    EXPECT_FALSE(UI_present(panel));
    EXPECT_EQ(UI_focus(), nullptr);
}

TEST_F(Panels, UpAndDownOnlyIgnoresTheRest)
{
    PanelSpec box = buttons(2);
    box.flags |= UI_PANELUPDOWNONLY;
    box.actions[0] = action0;
    Control* panel = UI_createcontrol(UI_PANEL, &box);
    deliver(UI_DOWN);
    EXPECT_EQ(state(panel)->button, 1);
    deliver(UI_SELECT);
    deliver(UI_ESC);
    EXPECT_TRUE(UI_present(panel));
    EXPECT_EQ(calls[0], 0);
    // Neither select nor ESC closes such a panel, so the test removes it before its spec goes out
    // of scope.
    UI_removecontrol(panel);
}

TEST_F(Panels, TextFirstThenTheButtons)
{
    // Eight characters, the length given below, plus the terminator.
    char name[9] = "JO";
    PanelSpec box = buttons(2, "YOUR NAME?");
    box.flags = UI_PANELTEXTENTRY;
    box.text = name;
    box.length = 8;
    box.actions[1] = action1;
    Control* panel = UI_createcontrol(UI_PANEL, &box);
    Control* entry = state(panel)->child;
    ASSERT_NE(entry, panel);
    EXPECT_EQ(entry->type, UI_TEXTENTRY);
    EXPECT_EQ(UI_focus(), entry);
    EXPECT_EQ(CTRL_slots[0].mode, CTRL_MODETEXT);
    // The panel marks the text phase in the caller's spec and clears the mark at the handover.
    EXPECT_TRUE(box.flags & UI_PANELTEXTFIRST);
    EXPECT_FALSE(state(panel)->highlight->flags & OBJ_VISIBLE);
    // Compares pointers, not contents: the slot shows the caller's buffer itself, so edits appear
    // without copying.
    EXPECT_EQ(text(state(panel)->textobject, UI_PANELENTRYSLOT), name);

    // Up and down edit the text; the buttons do not move yet.
    deliver(UI_RIGHT);
    // The first RIGHT moves from J to O, the second steps past the end and appends a space. The
    // select further down trims it again.
    deliver(UI_RIGHT);
    EXPECT_STREQ(name, "JO ");
    deliver(UI_DOWN);
    EXPECT_EQ(state(panel)->button, 0);

    // The first select finishes the text and hands over to the buttons.
    deliver(UI_SELECT);
    EXPECT_STREQ(name, "JO");
    EXPECT_FALSE(UI_present(entry));
    EXPECT_TRUE(UI_present(panel));
    // A panel that is its own child has no text entry left and handles the events itself.
    EXPECT_EQ(state(panel)->child, panel);
    EXPECT_EQ(UI_focus(), panel);
    EXPECT_FALSE(box.flags & UI_PANELTEXTFIRST);
    EXPECT_TRUE(state(panel)->highlight->flags & OBJ_VISIBLE);
    EXPECT_EQ(calls[0] + calls[1], 0);

    deliver(UI_DOWN);
    deliver(UI_SELECT);
    EXPECT_EQ(calls[1], 1);
    EXPECT_FALSE(UI_present(panel));
}

TEST_F(Panels, ESCInTheTextEntryEndsThePanel)
{
    char name[9] = "AB";
    PanelSpec box = buttons(1);
    box.flags = UI_PANELTEXTENTRY;
    box.text = name;
    box.length = 8;
    box.actions[3] = actionesc;
    Control* panel = UI_createcontrol(UI_PANEL, &box);
    deliver(UI_RIGHT);
    // The slot poses as a gamepad for one event, so that DOWN from it changes the letter under the
    // cursor, here the B to an A.
    CTRL_slots[PADSLOT].kind = CTRL_KINDGAMEPAD;
    deliver(UI_DOWN, PADSLOT);
    CTRL_slots[PADSLOT].kind = 0;
    EXPECT_STREQ(name, "AA");
    // The ESC key, through the dispatch.
    clearqueue();
    HOST_inputkey(script.device, CTRL_KEY_ESCAPE, true);
    // The key has to be down before the poll, and the tick must advance for it; the dispatch then
    // works on what the poll queued.
    DISP_gameticks += 1;
    CTRL_pollrepeat();
    UI_dispatch(-1, nullptr);
    HOST_inputkey(script.device, CTRL_KEY_ESCAPE, false);
    // ESC brings back the text from before the edit, and the panel's ESC action runs once although
    // the entry had the focus.
    EXPECT_STREQ(name, "AB");
    EXPECT_EQ(calls[3], 1);
    EXPECT_FALSE(UI_present(panel));
    EXPECT_EQ(CTRL_slots[0].mode, CTRL_MODEMENU);
}

TEST_F(Panels, AModalPanelKeepsTheFocusAndCanCloseTheOthers)
{
    MenuSpec menuspec = {};
    MenuItem item = {"ITEM", 0, 0, nullptr, nullptr};
    menuspec.prim = prim(MENUPRIM, 60);
    menuspec.firstslot = 21;
    menuspec.visiblerows = 13;
    menuspec.count = 1;
    menuspec.items = &item;
    Control* menu = UI_createcontrol(UI_MENU, &menuspec);
    PanelSpec first = buttons(2);
    Control* one = UI_createcontrol(UI_PANEL, &first);
    EXPECT_EQ(one->flags & (UI_NOFOCUS | UI_MODAL | UI_TEMPORARY), UI_NOFOCUS | UI_MODAL | UI_TEMPORARY);
    // Asks for the focus on the menu, but the modal panel keeps it.
    UI_setfocus(menu);
    EXPECT_EQ(UI_focus(), one);

    PanelSpec second = buttons(1);
    second.flags |= UI_PANELCLOSEOTHERS;
    Control* two = UI_createcontrol(UI_PANEL, &second);
    EXPECT_FALSE(UI_present(one));
    EXPECT_EQ(UI_focus(), two);
    // The newer panel heads the control list.
    EXPECT_EQ(UI_manager->controls, two);
    UI_removecontrol(two);
    // Counts since SetUp: one call for each of the two panels.
    EXPECT_EQ(notes("UI_hidequitbutton"), 2);
}

} // namespace
