// The controller slots: the registration order, the polls with their
// press-only filter and auto-repeat, the combined state, key-map evaluation
// and the stick positions.
#include "input/mouse.h"
#include "inputtest.h"

namespace {

using inputtest::device;

class SlotTest : public inputtest::InputTest {
protected:
    // The product name of the device behind each registered slot.
    static std::vector<std::string> slotids()
    {
        std::vector<std::string> out;
        for (uint32_t s = 0; s < CTRL_slotcount; s++) {
            char name[64];
            CTRL_devicename(CTRL_slots[s].device, name, sizeof name);
            out.push_back(name);
        }
        return out;
    }
};

// Products are named after their ids so that the slots can be read back.
HostInputDeviceSpec named(const std::string& kind, const std::string& id)
{
    return device(kind, id, id);
}

TEST_F(SlotTest, DevicesAreRegisteredKeyboardMouseGamepadsJoysticks)
{
    struct Case {
        const char* what;
        std::vector<HostInputDeviceSpec> machine;
        std::vector<std::string> slots;
        int32_t mouseslot;
    };
    const Case cases[] = {
        {"all kinds",
         {named("joystick", "stick"), named("gamepad", "pad1"), named("keyboard", "keys"), named("mouse", "rat"),
          named("gamepad", "pad2"), named("keyboard", "keys2"), named("mouse", "rat2")},
         {"keys", "rat", "pad2", "stick"},
         1},
        {"gamepads behind the mouse only",
         {named("keyboard", "keys"), named("gamepad", "pad1"), named("mouse", "rat"), named("gamepad", "pad2"),
          named("joystick", "stick")},
         {"keys", "rat", "pad2", "stick"},
         1},
        {"no mouse",
         {named("keyboard", "keys"), named("joystick", "stick"), named("gamepad", "pad1")},
         {"keys", "pad1", "stick"},
         -1},
        {"no keyboard",
         {named("gamepad", "pad0"), named("mouse", "rat"), named("gamepad", "pad1")},
         {"rat", "pad1"},
         0},
        {"nothing", {}, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(start(c.machine), c.slots.size());
        EXPECT_EQ(slotids(), c.slots);
        EXPECT_EQ(MOUSE_getcontrollerslot(), c.mouseslot);
        bool keyboard = !c.slots.empty() && c.slots[0] == "keys";
        EXPECT_EQ(CTRL_findkeyboard(), keyboard ? 0 : 0xFF);
        EXPECT_EQ(CTRL_keyboarddevice, keyboard ? CTRL_slots[0].device : -1);
        for (uint32_t s = 0; s < CTRL_slotcount; s++) {
            EXPECT_EQ(CTRL_slots[s].mode, CTRL_MODEMENU);
            EXPECT_TRUE(CTRL_isvalid(s));
            EXPECT_EQ(CTRL_slots[s].flags & CTRL_SLOTUSED, CTRL_SLOTUSED);
            uint8_t kind = CTRL_getkind(s);
            EXPECT_EQ(CTRL_slots[s].flags & CTRL_SLOTKEYMAPPED, kind == CTRL_KINDMOUSE ? 0u : 1u);
            EXPECT_EQ(CTRL_isanalog(s), kind == CTRL_KINDMOUSE || kind == CTRL_KINDJOYSTICK ? 1 : 0);
        }
        EXPECT_FALSE(CTRL_isvalid(CTRL_slotcount));
    }
}

TEST_F(SlotTest, AtMostSixteenSlots)
{
    std::vector<HostInputDeviceSpec> machine = {device("keyboard", "keyboard"), device("mouse", "mouse")};
    for (int i = 0; i < 20; i++)
        machine.push_back(device(i % 2 ? "gamepad" : "joystick", "c" + std::to_string(i)));
    EXPECT_EQ(start(machine), 16u);
    EXPECT_EQ(CTRL_getkind(15), CTRL_KINDJOYSTICK) << "7 gamepads, then joysticks";
}

// The game main's poll: a press-only bit in the tick it goes down, other
// bits while held, nothing in a second poll of the same tick.
TEST_F(SlotTest, PressOnlyBitsAreReportedOnceAndASecondPollInATickGivesNothing)
{
    start({device("keyboard", "keyboard"), device("mouse", "mouse")});
    CTRL_setpressmask(0xC080000); // buttons 5, 6 and PAUSE
    key(CTRL_KEY_SPACE, true);    // PAUSE in the menus
    key(CTRL_KEY_RETURN, true);   // button 2
    EXPECT_EQ(pressed(), CTRL_PAUSE | CTRL_BUTTON2);
    EXPECT_EQ(CTRL_pollpressed(), 2) << "the slot count";
    EXPECT_EQ(CTRL_getbuttons(0), 0u) << "second poll in the same tick";
    EXPECT_EQ(pressed(), CTRL_BUTTON2);
    EXPECT_EQ(pressed(), CTRL_BUTTON2);
    key(CTRL_KEY_SPACE, false);
    EXPECT_EQ(pressed(), CTRL_BUTTON2);
    key(CTRL_KEY_SPACE, true);
    EXPECT_EQ(pressed(), CTRL_PAUSE | CTRL_BUTTON2) << "down again";
    CTRL_setpressmask(0xC080000);
    EXPECT_EQ(pressed(), CTRL_PAUSE | CTRL_BUTTON2) << "a new press-only mask forgets what was held";
    tick();
    EXPECT_EQ(CTRL_pollraw(), 2);
    EXPECT_EQ(CTRL_getbuttons(0), CTRL_PAUSE | CTRL_BUTTON2);
    EXPECT_EQ(CTRL_pollraw(), 2);
    EXPECT_EQ(CTRL_getbuttons(0), CTRL_PAUSE | CTRL_BUTTON2) << "the raw poll reads again";
}

// Reading the slots unfiltered: once a tick, the state cut to the reduced mask.
TEST_F(SlotTest, PollSlotsReadsEachSlotOnceATick)
{
    start({device("keyboard", "keyboard"), device("mouse", "mouse")});
    key(CTRL_KEY_RETURN, true);
    tick();
    EXPECT_EQ(CTRL_pollraw(), 2);
    const ControllerButtons held = CTRL_getbuttons(0);
    ASSERT_NE(held & CTRL_REDUCEMASK, 0u);
    key(CTRL_KEY_RETURN, false);
    CTRL_pollslots();
    EXPECT_EQ(CTRL_getbuttons(0), held) << "already read at this tick";
    tick();
    CTRL_pollupdate(); // the devices' new state
    CTRL_pollslots();
    EXPECT_EQ(CTRL_getbuttons(0), 0u);
    key(CTRL_KEY_RETURN, true);
    tick();
    CTRL_pollupdate();
    CTRL_pollslots();
    EXPECT_EQ(CTRL_getbuttons(0), held & CTRL_REDUCEMASK);
}

// The menus' poll: a held direction at ticks 0, 17, 34, ... with the delay
// of 16; the other direction of a pair takes over and reports alone.
TEST_F(SlotTest, HeldDirectionsRepeatEverySeventeenTicks)
{
    start({device("keyboard", "keyboard")});
    CTRL_setpressmask(0);
    tick();
    CTRL_pollrepeat(); // nothing held: the counters go idle
    key(CTRL_KEY_RIGHT, true);
    std::vector<int> reported;
    for (int t = 0; t < 60; t++) {
        tick();
        CTRL_pollrepeat();
        if (CTRL_getbuttons(0) & CTRL_RIGHT) reported.push_back(t);
        EXPECT_EQ(CTRL_getbuttons(0) & ~CTRL_RIGHT, 0u);
    }
    EXPECT_EQ(reported, (std::vector<int>{0, 17, 34, 51}));

    key(CTRL_KEY_LEFT, true);
    tick();
    CTRL_pollrepeat();
    EXPECT_EQ(CTRL_getbuttons(0), CTRL_LEFT);
    EXPECT_EQ(CTRL_slots[0].repeat[1], CTRL_REPEATIDLE) << "RIGHT's counter";
    reported.clear();
    for (int t = 1; t < 40; t++) {
        tick();
        CTRL_pollrepeat();
        EXPECT_EQ(CTRL_getbuttons(0) & CTRL_RIGHT, 0u) << t;
        if (CTRL_getbuttons(0) & CTRL_LEFT) reported.push_back(t);
    }
    EXPECT_EQ(reported, (std::vector<int>{17, 34}));

    // A slot read less often gathers the ticks between its reads.
    key(CTRL_KEY_LEFT, false);
    key(CTRL_KEY_UP, true);
    tick();
    CTRL_pollrepeat();
    EXPECT_EQ(CTRL_getbuttons(0), CTRL_UP | CTRL_RIGHT);
    tick(10);
    CTRL_pollrepeat();
    EXPECT_EQ(CTRL_getbuttons(0), 0u);
    tick(6);
    CTRL_pollrepeat();
    EXPECT_EQ(CTRL_getbuttons(0), 0u);
    tick();
    CTRL_pollrepeat();
    EXPECT_EQ(CTRL_getbuttons(0), CTRL_UP | CTRL_RIGHT);
    tick();
    CTRL_pollrepeat();
    EXPECT_EQ(CTRL_getbuttons(0), 0u) << "the counters start again";
}

TEST_F(SlotTest, ThePressOnlyMaskKeepsButtonFiveFromRepeating)
{
    start({device("keyboard", "keyboard")});
    CTRL_setpressmask(0xC080000);
    tick();
    CTRL_pollrepeat();
    key(CTRL_KEY_LSHIFT, true); // button 5 in the menus
    int reports = 0;
    for (int t = 0; t < 40; t++) {
        tick();
        CTRL_pollrepeat();
        if (CTRL_getbuttons(0) & CTRL_BUTTON5) reports++;
    }
    EXPECT_EQ(reports, 1);
}

TEST_F(SlotTest, TheCombinedStateResolvesOppositeDirections)
{
    start({device("keyboard", "keyboard"), device("gamepad", "pad")});
    CTRL_setpressmask(0);
    key(CTRL_KEY_UP, true);
    key(CTRL_KEY_PRIOR, true);
    HOST_inputaxis(1, HOST_AXIS_Y, 10000);  // DOWN
    HOST_inputaxis(1, HOST_AXIS_X, -10000); // LEFT
    tick();
    CTRL_pollpressed();
    EXPECT_EQ(CTRL_getbuttons(0), CTRL_UP | CTRL_PAGEUP);
    EXPECT_EQ(CTRL_getbuttons(1), CTRL_DOWN | CTRL_LEFT);
    EXPECT_EQ(CTRL_getbuttons(-1), CTRL_UP | CTRL_LEFT | CTRL_PAGEUP);
    EXPECT_EQ(CTRL_anybuttons(), CTRL_UP | CTRL_LEFT | CTRL_PAGEUP);
    ControllerButtons reduced = 0;
    CTRL_setbuttons(1, CTRL_RIGHT | 0x100); // a low bit no poll keeps
    EXPECT_EQ(CTRL_getallbuttons(&reduced), CTRL_UP | CTRL_RIGHT | CTRL_PAGEUP | 0x100);
    EXPECT_EQ(reduced, CTRL_UP | CTRL_RIGHT | CTRL_PAGEUP);
    ControllerButtons out = 0;
    EXPECT_EQ(CTRL_readbuttons(1, &out), CTRL_RIGHT | 0x100u);
    EXPECT_EQ(out, CTRL_RIGHT);
    EXPECT_EQ(CTRL_readbuttons(1, nullptr), 0u);
}

// Key-map entries read their bit through the section's place in the
// readout: a mouse's buttons are section-1 bits 32-35, its directions
// section-2 bits 8-13.
TEST_F(SlotTest, KeyMapsReadEachSectionAtItsOffset)
{
    start({device("mouse", "mouse"), device("joystick", "stick")});
    HOST_inputbutton(0, 1, true);
    HOST_inputmove(0, 5, 0, -1);
    HOST_inputaxis(1, HOST_AXIS_X, 10000);
    HOST_inputbutton(1, 2, true);
    tick();
    CTRL_devpollall();
    DeviceReadout mouse;
    DeviceReadout stick;
    CTRL_devicestate(0, &mouse);
    CTRL_devicestate(1, &stick);

    KeyMap map;
    for (KeyMapEntry& entry : map.entries)
        entry = KeyMapEntry{-1, 255, 0};
    map.entries[0] = {1, 33, CTRL_BUTTON1};  // mouse button 2
    map.entries[1] = {1, 32, CTRL_BUTTON2};  // mouse button 1: up
    map.entries[2] = {2, 8, CTRL_RIGHT};     // mouse x > 0
    map.entries[3] = {2, 13, CTRL_PAGEDOWN}; // mouse wheel back
    map.entries[4] = {2, 12, CTRL_PAGEUP};   // mouse wheel forward: not moved
    map.entries[5] = {1, 2, CTRL_BUTTON3};   // joystick button 3
    map.entries[6] = {2, 0, CTRL_BUTTON4};   // joystick x > 0
    map.entries[7] = {3, 0, CTRL_BUTTON7};   // x word, low bit (255 = 0xFF)
    map.entries[8] = {3, 15, CTRL_BUTTON8};  // x word, sign bit: clear
    map.entries[9] = {0, 300, CTRL_PAUSE};   // out of range: never read
    map.entries[10] = {4, 0, CTRL_PAUSE};    // no such section
    EXPECT_EQ(CTRL_evalkeymap(&map, &mouse), CTRL_BUTTON1 | CTRL_RIGHT | CTRL_PAGEDOWN);
    EXPECT_EQ(CTRL_evalkeymap(&map, &stick), CTRL_BUTTON3 | CTRL_BUTTON4 | CTRL_BUTTON7);

    // The mouse slot is not read through a map: the pointer writes it.
    CTRL_setbuttons(0, CTRL_PAUSE);
    EXPECT_EQ(CTRL_readdevice(0), CTRL_PAUSE);
}

TEST_F(SlotTest, StickPositions)
{
    struct Value {
        int32_t axis, position;
    };
    for (Value v : {Value{-255, 0}, Value{-128, 7}, Value{0, 16}, Value{128, 24}, Value{255, 32}, Value{-9999, 0},
                    Value{9999, 32}}) {
        EXPECT_EQ(CTRL_stickvalue(v.axis), v.position) << v.axis;
    }

    start({device("keyboard", "keyboard"), device("mouse", "mouse"), device("gamepad", "pad"),
           device("joystick", "stick")});
    ASSERT_EQ(CTRL_getkind(3), CTRL_KINDJOYSTICK);
    CTRL_setpressmask(0);
    int32_t x = -1, y = -1;
    auto stick = [&](int32_t slot) {
        CTRL_getstick(slot, &x, &y);
        return std::make_pair(x, y);
    };
    tick();
    CTRL_pollpressed();
    EXPECT_EQ(stick(3), std::make_pair(16, 16)) << "a joystick at rest";
    EXPECT_EQ(stick(1), std::make_pair(16, 16)) << "the mouse is no stick";
    EXPECT_EQ(stick(-1), std::make_pair(16, 16)) << "nothing moves anywhere";

    HOST_inputaxis(3, HOST_AXIS_X, -10000);
    HOST_inputaxis(3, HOST_AXIS_Y, -10000);
    key(CTRL_KEY_DOWN, true);
    key(CTRL_KEY_UP, true);
    HOST_inputaxis(2, HOST_AXIS_X, 10000);
    tick();
    CTRL_pollpressed();
    EXPECT_EQ(stick(3), std::make_pair(0, 0)) << "full left and up";
    EXPECT_EQ(stick(2), std::make_pair(32, 16)) << "a gamepad through its map";
    EXPECT_EQ(stick(0), std::make_pair(16, 32)) << "a keyboard with DOWN and UP: DOWN wins";
    EXPECT_EQ(stick(-1), std::make_pair(16, 16)) << "the moves cancel out";
    key(CTRL_KEY_DOWN, false);
    key(CTRL_KEY_UP, false);
    tick();
    CTRL_pollpressed();
    EXPECT_EQ(stick(-1), std::make_pair(16, 0)) << "-16 + 16 across, -16 down";
    EXPECT_EQ(stick(0x8000), std::make_pair(16, 0)) << "any slot with bit 15 is all slots";

    // Reading a digital stick marks the slot read in this tick.
    EXPECT_EQ(CTRL_pollpressed(), 4);
    EXPECT_EQ(CTRL_getbuttons(0), 0u);
    key(CTRL_KEY_RETURN, true);
    tick();
    CTRL_readstick(0, &x, &y);
    CTRL_pollpressed();
    EXPECT_EQ(CTRL_getbuttons(0), 0u) << "read by the stick already";
    EXPECT_EQ(CTRL_getbuttons(2), CTRL_RIGHT);
    EXPECT_EQ(pressed(), CTRL_BUTTON2);
}

TEST_F(SlotTest, EntriesWithoutEffect)
{
    EXPECT_EQ(CTRL_nullquery(0x7FFFFFFF), 0);
    EXPECT_EQ(CTRL_passthrough(7, 8, 9), 7);
    CTRL_nothing();
}

} // namespace
