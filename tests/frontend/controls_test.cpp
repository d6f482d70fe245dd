// Tests of the control manager: event codes from controller masks, ESC and
// next control, the event queue and its expiry, and the focus rules.
#include "controlstest.h"
#include "support/menu_clicks.h"

namespace {

using namespace controlstest;

using Controls = ControlsTest;

// One frame against a focused recording control: the slots' masks, the slot
// the screen listens to, what the queue holds after the read, what the focus
// sees and what the dispatch answers.
struct FrameCase {
    const char* name;
    std::vector<std::pair<uint8_t, ControllerButtons>> slots;
    // With -1 the slots are all read in slot order. A slot number reads that slot first, then the
    // keyboard, and leaves the other gamepads out: with 3, slot 3's DOWN is queued before the
    // keyboard's UP and slot 1's LEFT is not queued at all.
    int32_t listen;
    uint8_t focustype;
    std::vector<int32_t> queued;
    // Empty where the event passes the focus by, as ESC does with a list and help with a menu; the
    // result still carries the code to the screen.
    std::vector<int32_t> focussaw;
    // 28 stands for no event.
    int32_t result;
};

const uint8_t PAD = CTRL_KINDGAMEPAD;
const uint8_t KEYS = CTRL_KINDKEYBOARD;

TEST_F(Controls, FramesOfMasksBecomeEventsAndEscWins)
{
    // Without ESC the focus gets just the first queued event: 0 and 9 are queued, and it sees 0.
    // With ESC in the frame it is offered 19 or nothing, even when 1 stands ahead in the queue.
    // One mask can give two events, as DOWN with button 3 gives 19 and then 1.
    const FrameCase cases[] = {
        {"DOWN and button 3 together", {{PAD, CTRL_DOWN | CTRL_BUTTON3}}, -1, UI_MENU, {19, 1}, {19}, 19},
        {"DOWN first, ESC second", {{PAD, CTRL_DOWN}, {PAD, CTRL_BUTTON3}}, -1, UI_MENU, {1, 19}, {19}, 19},
        {"a list does not see ESC", {{PAD, CTRL_DOWN}, {PAD, CTRL_BUTTON3}}, -1, UI_LIST, {1, 19}, {}, 19},
        {"a panel sees ESC, which stays", {{PAD, CTRL_BUTTON3}}, -1, UI_PANEL, {19}, {19}, 19},
        {"the keyboard after the slot listened to",
         {{KEYS, CTRL_UP}, {PAD, CTRL_LEFT}, {PAD, 0}, {PAD, CTRL_DOWN}},
         3,
         UI_MENU,
         {1, 0},
         {1},
         1},
        {"every slot, in slot order", {{KEYS, CTRL_UP}, {PAD, CTRL_BUTTON2}}, -1, UI_MENU, {0, 9}, {0}, 0},
        {"help is left to the screen", {{PAD, CTRL_BUTTON4}}, -1, UI_MENU, {18}, {}, 18},
        {"nothing", {{PAD, 0}}, -1, UI_MENU, {}, {}, 28},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each case, so that no control, focus or queued event of the case
        // before is left over. The recording table belongs to the manager and must be put in
        // again.
        UI_destroycontrols();
        UI_createcontrols(20);
        UI_manager->ops = RECORDINGTABLE;
        seen.clear();
        Control* focus = control(c.focustype);
        UI_setfocus(focus);
        // Taking the focus sends the control an event of its own, which must not count among the
        // frame's.
        seen.clear();
        slots(c.slots);
        // This read is here so that the queue can be looked at. UI_dispatch reads the slots
        // itself, as the tests that call it alone rely on, and the focus must still see each code
        // once.
        UI_readcontrollers(c.listen);
        EXPECT_EQ(queuecodes(), c.queued);
        Control* entry = nullptr;
        EXPECT_EQ(UI_dispatch(c.listen, &entry), c.result);
        EXPECT_EQ(entry, focus);
        EXPECT_EQ(sawby(focus), c.focussaw);
    }
}

TEST_F(Controls, TheEscPathAnswersTheCodeItAppendedForTheScreen)
{
    Control* menu = control(UI_MENU);
    UI_setfocus(menu);
    seen.clear();
    slots({{PAD, CTRL_DOWN}, {PAD, CTRL_BUTTON3}});
    // The recorder answers with the code it is given, so 19 comes back as the result and stays
    // queued for the screen.
    EXPECT_EQ(UI_dispatch(-1, nullptr), 19);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].queue, (std::vector<int32_t>{19})) << "the frame's events are gone, ESC put for the menu";
    EXPECT_EQ(queuecodes(), (std::vector<int32_t>{19}));
    EXPECT_EQ(UI_firstevent()->target, nullptr);
    // ESC came from slot 1, but DOWN from slot 0 was queued first, so the new event carries 0.
    EXPECT_EQ(UI_firstevent()->controller, 0) << "the controller of the frame's first event";
    // Not the tail of the queue, which holds 19 alone by now.
    EXPECT_EQ(UI_lastevent()->code, 1);

    // A menu that answers ESC with its own code: that code goes to the screen.
    replies[menu] = 28;
    // The masks set by hand stay in the slots, so this dispatch meets the same DOWN and ESC again.
    EXPECT_EQ(UI_dispatch(-1, nullptr), 28);
    EXPECT_EQ(queuecodes(), (std::vector<int32_t>{28}));
}

TEST_F(Controls, EventForButtonsGivesTheLastMatchingRow)
{
    EXPECT_EQ(UI_eventforbuttons(0x500000), 1);
    EXPECT_EQ(UI_eventforbuttons(0), 28);
    // Button 3 alone gives 19; with page down added the later row wins and gives 37. The lookup
    // answers one code, where reading a slot can queue several.
    EXPECT_EQ(UI_eventforbuttons(CTRL_BUTTON3 | CTRL_PAGEDOWN), 37);
    EXPECT_EQ(UI_eventforbuttons(CTRL_MOUSESTICK), 28);
}

// ---- the queue -----------------------------------------------------------------------------

TEST_F(Controls, PostedEventsGoAtTheFirstExpiryAndStickyOnesAtTheSecond)
{
    // Posting adds at the tail and pushing at the head, so 5, then 4, then the sticky 3 end up as
    // 3, 4, 5.
    UI_postevent(2, 5, nullptr);
    UI_pushevent(0, 4, nullptr);
    UI_pushstickyevent(0, 3, nullptr);
    EXPECT_EQ(queuecodes(), (std::vector<int32_t>{3, 4, 5}));
    UI_expireevents();
    EXPECT_EQ(queuecodes(), (std::vector<int32_t>{3}));
    UI_expireevents();
    EXPECT_EQ(queuecodes(), (std::vector<int32_t>{}));
    EXPECT_EQ(UI_manager->count, 0);

    // An event that was never queued: removing it answers null, yet its code is still reset to 28.
    InputEvent loose = {};
    loose.code = 1;
    EXPECT_EQ(UI_removeevent(&loose), nullptr);
    EXPECT_EQ(loose.code, 28);
}

TEST_F(Controls, AFullQueueDropsEventsSilently)
{
    UI_destroycontrols();
    UI_createcontrols(3);
    for (int32_t code = 0; code < 3; code++)
        EXPECT_NE(UI_postevent(0, code, nullptr), nullptr);
    EXPECT_EQ(UI_postevent(0, 7, nullptr), nullptr);
    EXPECT_EQ(UI_pushstickyevent(0, 7, nullptr), nullptr);
    EXPECT_EQ(UI_manager->count, 3);
    EXPECT_EQ(queuecodes(), (std::vector<int32_t>{0, 1, 2}));
    // Taking one out makes room again, at the place asked for.
    UI_removeevent(UI_nextevent(UI_firstevent()));
    // The event removed was the second, code 1, which leaves 0 and 2; the push puts 9 ahead of
    // them.
    UI_pushevent(0, 9, nullptr);
    EXPECT_EQ(queuecodes(), (std::vector<int32_t>{9, 0, 2}));
}

// ---- focus ------------------------------------------------------------------------------------

TEST_F(Controls, NextControlSkipsUnfocusableControlsAndWraps)
{
    Control* a = control(UI_MENU);
    Control* b = control(UI_PLAIN, UI_NOFOCUS);
    Control* c = control(UI_LIST);
    UI_setfocus(a);
    seen.clear();
    // Drops the notes gathered so far, so that the later check for none covers its own dispatch
    // only.
    notes();
    support::MenuClicks clicks(dir / "game");
    slots({{PAD, CTRL_BUTTON1}});
    Control* focus = nullptr;
    // Button 1 gives next control, code 20. The manager uses it up by moving the focus, hence 28:
    // the old focus is told 12 and the new one 11.
    EXPECT_EQ(UI_dispatch(-1, &focus), 28);
    EXPECT_EQ(focus, c);
    EXPECT_EQ(UI_focus(), c);
    EXPECT_EQ(sawby(a), (std::vector<int32_t>{12}));
    EXPECT_TRUE(sawby(b).empty());
    EXPECT_EQ(sawby(c), (std::vector<int32_t>{11}));
    EXPECT_EQ(clicks.selects(), 1);

    EXPECT_EQ(UI_dispatch(-1, &focus), 28);
    EXPECT_EQ(focus, a) << "wrapped past the end, b skipped";
    notes();
    // Reading the count also resets it, so the click of the wrap is not counted below.
    clicks.selects();

    UI_controlflags(c, UI_NOFOCUS, 1);
    seen.clear();
    EXPECT_EQ(UI_dispatch(-1, &focus), 20) << "no other control takes it: the event stays";
    EXPECT_EQ(focus, a);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(notes().empty());
    EXPECT_EQ(clicks.selects(), 0);

    // A modal focus gets next control as an ordinary event.
    UI_controlflags(a, UI_MODAL, 1);
    // Operation 3 clears the flag, so c could take the focus again and only a's modal flag holds
    // it.
    UI_controlflags(c, UI_NOFOCUS, 3);
    EXPECT_EQ(UI_dispatch(-1, &focus), 20);
    EXPECT_EQ(UI_focus(), a);
    EXPECT_EQ(sawby(a), (std::vector<int32_t>{20}));
}

TEST_F(Controls, EscClosesATemporaryControlUnlessItIsTheFirst)
{
    Control* first = control(UI_MENU);
    Control* temporary = control(UI_LIST, UI_TEMPORARY);
    UI_setfocus(temporary);
    seen.clear();
    notes();
    support::MenuClicks clicks(dir / "game");
    slots({{PAD, CTRL_BUTTON3}});
    // ESC is used up by closing the control, and the screen gets 17 in place of 19.
    EXPECT_EQ(UI_dispatch(-1, nullptr), 17);
    EXPECT_EQ(destroyed, (std::vector<const Control*>{temporary}));
    EXPECT_EQ(UI_focus(), first);
    EXPECT_EQ(sawby(first), (std::vector<int32_t>{11}));
    EXPECT_EQ(seen.size(), 1u) << "the removed control is not told it lost the focus";
    EXPECT_EQ(clicks.selects(), 1);
    EXPECT_EQ(queuecodes(), (std::vector<int32_t>{17}));

    // The first control is never closed by ESC.
    UI_controlflags(first, UI_TEMPORARY, 1);
    // Button 3 is still held in the slot. Even with the temporary flag, the head of the control
    // list gets ESC as an ordinary event.
    EXPECT_EQ(UI_dispatch(-1, nullptr), 19);
    EXPECT_EQ(UI_focus(), first);
    EXPECT_EQ(destroyed.size(), 1u);
}

TEST_F(Controls, AModalPanelKeepsTheFocus)
{
    Control* menu = control(UI_MENU);
    Control* panel = control(UI_PANEL, UI_MODAL);
    UI_setfocus(panel);
    seen.clear();
    UI_setfocus(menu);
    EXPECT_EQ(UI_focus(), panel);
    UI_setfocus(nullptr);
    EXPECT_EQ(UI_focus(), panel);
    // The answer is the control that had the focus, whether or not it gave it up; here the modal
    // panel keeps it.
    EXPECT_EQ(UI_dropfocus(), panel);
    EXPECT_EQ(UI_focus(), panel);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(UI_canfocus(menu), 0);

    // A text entry gives up the focus without an event.
    UI_controlflags(panel, 0, 0);
    // The panel's flags were just set to 0, which lifts the modal hold and lets the focus move on.
    Control* entry = control(UI_TEXTENTRY);
    UI_setfocus(entry);
    seen.clear();
    EXPECT_EQ(UI_dropfocus(), entry);
    EXPECT_EQ(UI_focus(), nullptr);
    EXPECT_TRUE(seen.empty());
}

TEST_F(Controls, RemovingTheFocusHandsItToTheFirstControl)
{
    Control* first = control(UI_MENU);
    Control* second = control(UI_MENU);
    UI_setfocus(second);
    seen.clear();
    // The focus must not be left on a removed control. The first control is told 11, and the
    // removed one hears nothing.
    UI_removecontrol(second);
    EXPECT_EQ(UI_focus(), first);
    EXPECT_EQ(sawby(first), (std::vector<int32_t>{11}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].queue, (std::vector<int32_t>{11})) << "delivered through the head of the queue";
    EXPECT_EQ(UI_manager->count, 0);

    Control* raised = control(UI_PANEL);
    // Raising moves the control from the end of the list to its head, and the links must agree
    // both ways.
    UI_raisecontrol(raised);
    EXPECT_EQ(UI_manager->controls, raised);
    EXPECT_EQ(raised->next, first);
    EXPECT_EQ(first->previous, raised);
    EXPECT_EQ(first->next, nullptr);
}

TEST_F(Controls, ControlFlagsSetOrXorAndClear)
{
    Control* c = control(UI_PLAIN);
    // The last argument picks the operation: 0 sets, 1 ors, 2 xors and 3 clears. So 0x05 or 0x02
    // is 0x07, xor 0x03 is 0x04, and clearing 0x04 leaves 0.
    EXPECT_EQ(UI_controlflags(c, 0x05, 0)->flags, 0x05);
    EXPECT_EQ(UI_controlflags(c, 0x02, 1)->flags, 0x07);
    EXPECT_EQ(UI_controlflags(c, 0x03, 2)->flags, 0x04);
    EXPECT_EQ(UI_controlflags(c, 0x04, 3)->flags, 0x00);
    EXPECT_EQ(UI_hascontrols(), 1);
    UI_destroycontrols();
    EXPECT_EQ(UI_hascontrols(), 0);
    EXPECT_EQ(UI_active(), 0);
    EXPECT_EQ(UI_focus(), nullptr);
}

TEST_F(Controls, WithoutAManagerTheEventQueueIsEmpty)
{
    // The fixture's TearDown destroys the controls once more, so destroying must also work with no
    // manager.
    UI_destroycontrols();
    UI_expireevents();
    EXPECT_EQ(UI_firstevent(), nullptr);
}

// ---- repeat acceleration ----------------------------------------------------------------------

TEST_F(Controls, AHeldDirectionRepeatsFasterAndAPauseRestoresTheDelay)
{
    start({inputtest::device("keyboard", "keyboard")});
    UI_manager->ops = RECORDINGTABLE;
    UI_setfocus(control(UI_MENU));
    // The tick of each DOWN event and the delay it left.
    std::vector<std::pair<int32_t, int32_t>> downs;
    // The tick counts from 0 in each call, and the delay is noted after the dispatch, so it is the
    // one in force until the next repeat.
    auto frames = [&](int32_t count) {
        for (int32_t t = 0; t < count; t++) {
            tick();
            CTRL_pollrepeat();
            if (UI_dispatch(-1, nullptr) == UI_DOWN) downs.push_back({t, CTRL_repeatdelay});
        }
    };
    frames(1); // the slot's repeat counters at rest
    downs.clear();
    key(CTRL_KEY_DOWN, true);
    frames(100);
    ASSERT_FALSE(downs.empty());
    EXPECT_EQ(downs[0], (std::pair<int32_t, int32_t>{0, 8}));
    // The delay drops by one at the first repeat more than 30 ticks after its
    // last change (and the repeats come faster).
    int32_t changed = 0;
    // At the longest gaps allowed, repeats fall at 0, 9, 18, 27 and 36, where the delay goes from
    // 8 to 7, then at 44, 52, 60 and 68, where it goes to 6. The repeat at 96 is only 28 ticks
    // later, so 100 frames end at 6.
    for (size_t i = 1; i < downs.size(); i++) {
        SCOPED_TRACE(i);
        auto [at, delay] = downs[i];
        auto [before, previous] = downs[i - 1];
        EXPECT_LE(at - before, previous + 1);
        if (at - changed > 30) {
            EXPECT_EQ(delay, previous - 1);
            changed = at;
        } else {
            EXPECT_EQ(delay, previous);
        }
    }
    EXPECT_EQ(downs.back().second, 6);

    key(CTRL_KEY_DOWN, false);
    // With the key up for 21 frames, well past the last delay of 6, the next press starts again at
    // 8.
    frames(3 * 6 + 3);
    downs.clear();
    key(CTRL_KEY_DOWN, true);
    frames(1);
    EXPECT_EQ(downs, (std::vector<std::pair<int32_t, int32_t>>{{0, 8}}));
}

} // namespace
