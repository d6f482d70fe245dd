// The device table: the enumeration of what is attached, the queries, the
// reads once per tick (mouse slow-down after rest, the previous keys, the
// throttle slider), losing and regaining devices, and the effect project.
#include "inputtest.h"

namespace {

using inputtest::device;

// Each test attaches a list of emulated devices with start(), injects input through the HOST_
// calls or key(), moves time on with tick(), polls with CTRL_devpollall and then checks a copy of
// the state taken by CTRL_devicestate. The order matters: input injected after a poll shows up in
// a later one, and the tick count decides how far a resting mouse is slowed. The device table is
// global, so a new start or CTRL_init rebuilds the records and their count. HOST_ input calls
// index the attached list while CTRL_ calls index the table, and the two agree only while no
// device is skipped.
class DeviceTest : public inputtest::InputTest {};

TEST_F(DeviceTest, AttachedDevicesFillTheTableInEnumerationOrder)
{
    HostInputDeviceSpec feel = device("gamepad", "pad", "Gravis GamePad Pro", 10);
    feel.forcefeedback = true;
    HostInputDeviceSpec gone = device("gamepad", "gone");
    gone.attached = false;
    start({device("keyboard", "keyboard"), device("mouse", "mouse"), feel, device("other", "tablet"), gone,
           device("joystick", "stick", "Flight Stick")});

    // Six specs give four records: the tablet of type "other" and the unattached pad get none, and
    // no gap is left for them, so the stick listed last is record 3.
    ASSERT_EQ(CTRL_devicecount, 4);
    const uint8_t kinds[] = {CTRL_KINDKEYBOARD, CTRL_KINDMOUSE, CTRL_KINDGAMEPAD, CTRL_KINDJOYSTICK};
    const char* names[] = {"Keyboard", "Mouse", "Gravis GamePad Pro", "Flight Stick"};
    for (uint32_t i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CTRL_devicekind(i), kinds[i]);
        EXPECT_TRUE(CTRL_devicelive(i));
        char name[64];
        CTRL_devicename(i, name, sizeof name);
        EXPECT_STREQ(name, names[i]);
    }
    EXPECT_EQ(CTRL_devicekind(4), CTRL_KINDNONE) << "the template record";
    // The table has sixteen records, so 16 is the first index outside it; index 4 above is unused
    // but still inside.
    EXPECT_EQ(CTRL_devicekind(16), 0);

    DeviceCaps caps;
    CTRL_devicecaps(0, &caps);
    EXPECT_EQ(caps.kind, CTRL_KINDKEYBOARD);
    EXPECT_EQ(caps.keys, 101u);
    EXPECT_EQ(caps.buttons, 0u);
    CTRL_devicecaps(3, &caps);
    EXPECT_EQ(caps.axes, 3u);
    EXPECT_EQ(caps.buttons, 4u);
    EXPECT_EQ(caps.keys, 0u);
    CTRL_devicecaps(4, &caps);
    EXPECT_EQ(caps.kind, CTRL_KINDNONE);
    EXPECT_EQ(caps.axes + caps.buttons + caps.keys, 0u);
    EXPECT_EQ(CTRL_hasforcefeedback(2), 1);
    EXPECT_EQ(CTRL_hasforcefeedback(3), 0);
    EXPECT_EQ(CTRL_hasforcefeedback(99), 0);

    // The search starts after the given index, so -1 includes record 0 and 2 leaves out the pad
    // itself. It does not wrap round: starting from 2 it would otherwise find the pad again
    // instead of giving -1.
    EXPECT_EQ(CTRL_nextdevice(CTRL_KINDGAMEPAD, -1), 2);
    EXPECT_EQ(CTRL_nextdevice(CTRL_KINDGAMEPAD, 2), -1);
    EXPECT_EQ(CTRL_nextdevice(CTRL_KINDJOYSTICK, 0), 3);

    // Six bytes hold five characters and the terminator, so a longer name is cut and still ends
    // properly. The fallback text for an index outside the table is cut the same way.
    char name[6];
    CTRL_devicename(2, name, sizeof name);
    EXPECT_STREQ(name, "Gravi");
    CTRL_devicename(16, name, sizeof name);
    EXPECT_STREQ(name, "NO DE");
    char full[32];
    CTRL_devicename(16, full, sizeof full);
    EXPECT_STREQ(full, "NO DEVICE");
    DeviceReadout readout;
    CTRL_devicestate(16, &readout);
    EXPECT_EQ(readout.kind, CTRL_KINDNONE);
}

TEST_F(DeviceTest, KindsComeFromTypeAndSubtype)
{
    struct Case {
        uint8_t type, subtype, kind;
    };
    // The subtype decides only between the two joystick kinds: an unknown one counts as a gamepad,
    // a wheel as a joystick. A plain device and the unlisted type 9 have no kind.
    for (Case c : {Case{HOST_DIDEVTYPE_MOUSE, 2, CTRL_KINDMOUSE}, Case{HOST_DIDEVTYPE_KEYBOARD, 4, CTRL_KINDKEYBOARD},
                   Case{HOST_DIDEVTYPE_JOYSTICK, HOST_DIDEVTYPEJOYSTICK_GAMEPAD, CTRL_KINDGAMEPAD},
                   Case{HOST_DIDEVTYPE_JOYSTICK, HOST_DIDEVTYPEJOYSTICK_UNKNOWN, CTRL_KINDGAMEPAD},
                   Case{HOST_DIDEVTYPE_JOYSTICK, HOST_DIDEVTYPEJOYSTICK_TRADITIONAL, CTRL_KINDJOYSTICK},
                   Case{HOST_DIDEVTYPE_JOYSTICK, HOST_DIDEVTYPEJOYSTICK_WHEEL, CTRL_KINDJOYSTICK},
                   Case{HOST_DIDEVTYPE_DEVICE, 0, CTRL_KINDNONE}, Case{9, 0, CTRL_KINDNONE}}) {
        // The casts make the bytes print as numbers; a uint8_t would go to the stream as a
        // character.
        EXPECT_EQ(CTRL_devkindfromtype(c.type, c.subtype), c.kind) << int(c.type) << "/" << int(c.subtype);
    }
}

// Sixteen devices fill the table; a joystick whose main axes cannot be set
// up stops the enumeration; a device another program holds is passed by.
TEST_F(DeviceTest, EnumerationStopsWhenFullOrRefusedAndPassesByAHeldDevice)
{
    std::vector<HostInputDeviceSpec> many;
    for (int i = 0; i < 18; i++)
        many.push_back(device("gamepad", "pad" + std::to_string(i)));
    start(many);
    EXPECT_EQ(CTRL_devicecount, 16);

    HostInputDeviceSpec broken = device("joystick", "broken");
    // The keyboard has record 0 by the time this device fails on its y axis. The mouse after it is
    // not reached, so the count stays 1 instead of 2.
    broken.axes = 1u << HOST_AXIS_X; // no y axis
    start({device("keyboard", "keyboard"), broken, device("mouse", "mouse")});
    EXPECT_EQ(CTRL_devicecount, 1);

    HostInputDeviceSpec pedal = device("joystick", "pedal");
    pedal.axes = 1u << HOST_AXIS_X | 1u << HOST_AXIS_Y; // no sliders: those may fail
    // The devices are set without start(), because the mouse must already be held when CTRL_init
    // enumerates.
    HOST_inputsetdevices({device("mouse", "mouse"), pedal});
    HostDirectInput* other = nullptr;
    ASSERT_EQ(HOST_dicreate(nullptr, HOST_DIRECTINPUT_VERSION, &other, nullptr), HOST_DI_OK);
    HostDIDevice* held = nullptr;
    // Copies the first device out through the context pointer and stops there; that is the mouse,
    // as it is listed first.
    auto first = [](const HostDIDeviceInstance* instance, void* context) {
        *static_cast<HostDIDeviceInstance*>(context) = *instance;
        return HOST_DIENUM_STOP;
    };
    HostDIDeviceInstance mouse{};
    HOST_dienumdevices(other, 0, first, &mouse, HOST_DIEDFL_ATTACHEDONLY);
    ASSERT_EQ(HOST_dicreatedevice(other, mouse.instance, &held, nullptr), HOST_DI_OK);
    // DirectInput needs the data format before a device can be acquired, and the cooperative level
    // cannot be changed while it is acquired. The exclusive level is what keeps the mouse from
    // CTRL_init.
    HOST_didevsetdataformat(held, &HOST_c_dfDIMouse);
    HOST_didevsetcooperativelevel(held, nullptr, HOST_DISCL_EXCLUSIVE | HOST_DISCL_FOREGROUND);
    ASSERT_EQ(HOST_didevacquire(held), HOST_DI_OK);

    CTRL_init();
    ASSERT_EQ(CTRL_devicecount, 1);
    EXPECT_EQ(CTRL_devicekind(0), CTRL_KINDJOYSTICK) << "the pedal took the mouse's record";
    HOST_dxrelease(held);
    HOST_dxrelease(other);
}

TEST_F(DeviceTest, WithoutDirectInputThereAreNoSlots)
{
    HOST_difailcreate(true);
    EXPECT_EQ(start({device("keyboard", "keyboard")}), 0u);
    // The failure is switched off again at once, since it would otherwise carry over into later
    // starts.
    HOST_difailcreate(false);
    EXPECT_EQ(CTRL_devicecount, 0);
    EXPECT_EQ(CTRL_ffproject(), nullptr);
    // Polling and the queries must also work on an empty table, where they report nothing pressed.
    tick();
    EXPECT_EQ(CTRL_pollpressed(), 0);
    EXPECT_EQ(CTRL_getbuttons(-1), 0u);
}

TEST_F(DeviceTest, TheEffectProjectComesFromEntry85AndGoesAtShutdown)
{
    start({device("keyboard", "keyboard")});
    ASSERT_NE(CTRL_ffproject(), nullptr);
    EXPECT_EQ(HOST_ifeffectcount(CTRL_ffproject()), 17u);
    EXPECT_TRUE(HOST_ifeffectparts(CTRL_ffproject(), "Step", nullptr));
    // Counted while the project is loaded, so a restart must come back to the same number and a
    // shutdown must end one block lower.
    HeapStats before;
    MEM_stats(&before);

    // Starting again (controllers re-detected) gives the first start back.
    CTRL_init();
    // A restart that kept the objects of the first start would show two projects here and four
    // DirectInput objects below.
    EXPECT_EQ(HOST_ifliveprojects(), 1u);
    EXPECT_EQ(HOST_diliveobjects(), 2u) << "one DirectInput object and the keyboard";
    HeapStats again;
    MEM_stats(&again);
    EXPECT_EQ(again.usedblocks, before.usedblocks);

    CTRL_devshutdown();
    EXPECT_EQ(CTRL_ffproject(), nullptr);
    EXPECT_EQ(HOST_ifliveprojects(), 0u);
    EXPECT_EQ(HOST_diliveobjects(), 0u);
    EXPECT_EQ(CTRL_devicecount, 0);
    HeapStats after;
    MEM_stats(&after);
    EXPECT_EQ(after.usedblocks, before.usedblocks - 1) << "the project's block is freed";
}

// A project whose header claims more bytes than the entry has is not handed
// to the library; one the library refuses leaves no project either.
TEST_F(DeviceTest, AProjectThatDoesNotFitItsEntryIsRefused)
{
    std::vector<uint8_t> project = devdata::ff_project(devdata::ff_gameeffects());
    std::vector<uint8_t> longer = project;
    // The length lies low byte first from byte 4. A project of 300 bytes, for example, would claim
    // 308, which is 0x134: 0x34 goes here and 0x01 into byte 5.
    longer[4] = static_cast<uint8_t>(project.size() + 8); // a length beyond the entry
    longer[5] = static_cast<uint8_t>((project.size() + 8) >> 8);
    std::vector<uint8_t> garbage = project;
    garbage[0] = 'X';
    // The two-byte entry ends before the length field at byte 4, so the size has to be checked
    // before the header is read.
    for (const std::vector<uint8_t>& entry : {longer, garbage, std::vector<uint8_t>{'I', 'F'}}) {
        // The archive must be in place before start, which loads the project from it.
        put("game/holding.dat", devdata::holding_archive(entry));
        start({device("keyboard", "keyboard")});
        EXPECT_EQ(CTRL_ffproject(), nullptr);
        EXPECT_EQ(CTRL_devicecount, 1) << "input works without force feedback";
        CTRL_devshutdown();
    }
}

TEST_F(DeviceTest, AKeyHeldOverTwoReadsIsNotNew)
{
    start({device("keyboard", "keyboard")});
    key(30, true);
    tick();
    CTRL_devpollall();
    DeviceReadout readout;
    CTRL_devicestate(0, &readout);
    EXPECT_EQ(readout.kind, CTRL_KINDKEYBOARD);
    // Each key is one bit: 30 / 8 is byte 3 and 30 % 8 is bit 6, so the byte reads 64.
    EXPECT_EQ(readout.data[30 / 8], 1 << (30 % 8));
    // The last argument set to 1 asks for newly pressed keys only. The scan begins above the code
    // in the second argument, so the next call, starting from 30, finds nothing and gives 0.
    EXPECT_EQ(CTRL_keyscan(0, 0, &readout, 1), 30u);
    EXPECT_EQ(CTRL_keyscan(0, 30, &readout, 0), 0u);

    key(31, true);
    tick();
    CTRL_devpollall();
    CTRL_devicestate(0, &readout);
    // Key 31 shares byte 3 as bit 7. The byte would read 192 if the new key had leaked into the
    // previous read, so 64 alone shows that the old keys were saved first.
    EXPECT_EQ(readout.data[CTRL_PREVKEYBITS + 30 / 8], 1 << (30 % 8)) << "the previous read's keys";
    EXPECT_EQ(CTRL_keyscan(0, 0, &readout, 1), 31u) << "30 was down before";
    EXPECT_EQ(CTRL_keyscan(0, 0, &readout, 0), 30u);
    // With a null readout the scan uses the device's own current state, and the answer is the same
    // as from the copy.
    EXPECT_EQ(CTRL_keyscan(0, 0, nullptr, 1), 31u);
    EXPECT_EQ(CTRL_anykeydown(0, nullptr), 1);
    key(30, false);
    key(31, false);
    tick();
    CTRL_devpollall();
    EXPECT_EQ(CTRL_anykeydown(0, nullptr), 0);
}

TEST_F(DeviceTest, ShiftIsEitherShiftKeyOrCapsLockButNotBoth)
{
    start({device("keyboard", "keyboard")});
    struct Case {
        bool left, right, caps;
        int32_t shifted;
    };
    // Both shift keys together count as one shift, while shift and caps lock cancel out: the
    // result is (left or right) xor caps.
    for (Case c : {Case{false, false, false, 0}, Case{true, false, false, 1}, Case{false, true, false, 1},
                   Case{false, false, true, 1}, Case{true, false, true, 0}, Case{true, true, false, 1}}) {
        // All three keys are set for each case, so none stays down from the case before.
        key(42, c.left);
        key(54, c.right);
        key(58, c.caps);
        tick();
        CTRL_devpollall();
        EXPECT_EQ(CTRL_shiftstate(0), c.shifted) << c.left << c.right << c.caps;
    }
}

// A mouse at rest reads slower at first: its movement is divided by the
// seconds (60 ticks) it rested, at least 1 and at most 60.
TEST_F(DeviceTest, MouseMovementSlowsAfterRest)
{
    start({device("mouse", "mouse")});
    // This movement sets the time of last activity, from which the first case counts its rest.
    HOST_inputmove(0, 1, 0, 0); // active now
    tick();
    CTRL_devpollall();
    struct Case {
        uint32_t rest; // ticks since the mouse was last active
        int32_t move;
        int16_t reads;
    };
    // The divisor is rest / 60 in whole numbers, then limited. 59 ticks give 0, raised to 1, so 30
    // stays 30; 120 give 2, so 30 reads 15; 600 give 10, so 30 reads 3. 100000 give 1666, cut to
    // 60, so 120 reads 2 and 59 reads 0.
    for (Case c : {Case{1, 30, 30}, Case{59, 30, 30}, Case{120, 30, 15}, Case{120, -30, -15}, Case{600, 30, 3},
                   Case{100000, 120, 2}, Case{100000, 59, 0}}) {
        SCOPED_TRACE(c.rest);
        tick(c.rest);
        HOST_inputmove(0, c.move, 0, 0);
        CTRL_devpollall();
        DeviceReadout readout;
        CTRL_devicestate(0, &readout);
        EXPECT_EQ(CTRL_dataword(readout.data, CTRL_MOUSEX), c.reads);
        // Taken before the division, so the last case still has a direction although its word
        // reads 0.
        EXPECT_EQ(readout.data[CTRL_DIRBITS + 1], c.move > 0 ? 1 : 2) << "the direction of the raw movement";
        // Even a movement that reads 0 counts as activity, so the next case's rest starts from
        // this tick.
        EXPECT_EQ(CTRL_devices[0].lastactive, static_cast<int32_t>(DISP_gameticks));
    }

    HOST_inputmove(0, 0, -4, 2);
    HOST_inputbutton(0, 1, true);
    tick();
    CTRL_devpollall();
    DeviceReadout readout;
    CTRL_devicestate(0, &readout);
    // Bit 33 is bit 1 of byte 4, hence the value 2.
    EXPECT_EQ(readout.data[CTRL_BUTTONBITS + 4], 2) << "button 2 is section-1 bit 33";
    EXPECT_EQ(readout.data[CTRL_DIRBITS + 1], 8 | 16) << "up and the wheel forward";
    // Only one tick has passed since the last movement, so the divisor is 1 and the values arrive
    // whole.
    EXPECT_EQ(CTRL_dataword(readout.data, CTRL_MOUSEY), -4);
    EXPECT_EQ(CTRL_dataword(readout.data, CTRL_MOUSEZ), 2);
}

TEST_F(DeviceTest, AJoystickAtRestSteersWithItsThrottleSlider)
{
    start({device("joystick", "stick")});
    HOST_inputaxis(0, HOST_AXIS_SLIDER0, 10000);
    HOST_inputbutton(0, 3, true);
    tick();
    CTRL_devpollall();
    DeviceReadout readout;
    CTRL_devicestate(0, &readout);
    EXPECT_EQ(readout.kind, CTRL_KINDJOYSTICK);
    EXPECT_EQ(CTRL_dataword(readout.data, CTRL_STICKX), -255) << "the slider negated";
    EXPECT_EQ(CTRL_dataword(readout.data, CTRL_STICKY), 0);
    EXPECT_EQ(readout.data[CTRL_DIRBITS], 2) << "x < 0";
    EXPECT_EQ(readout.data[CTRL_BUTTONBITS], 8) << "button 4";

    // Once the stick itself moves, the slider is not read.
    HOST_inputaxis(0, HOST_AXIS_Y, 10000);
    tick();
    CTRL_devpollall();
    CTRL_devicestate(0, &readout);
    // The slider is still at 10000, so 0 here shows that it no longer stands in for x.
    EXPECT_EQ(CTRL_dataword(readout.data, CTRL_STICKX), 0);
    EXPECT_EQ(CTRL_dataword(readout.data, CTRL_STICKY), 255);
    EXPECT_EQ(readout.data[CTRL_DIRBITS], 4);

    // Inside the dead zone the stick is at rest.
    HOST_inputaxis(0, HOST_AXIS_Y, 1500);
    // The slider has to be centred too: with the stick at rest it would steer x again and set
    // direction bit 2.
    HOST_inputaxis(0, HOST_AXIS_SLIDER0, 0);
    tick();
    CTRL_devpollall();
    CTRL_devicestate(0, &readout);
    EXPECT_EQ(CTRL_dataword(readout.data, CTRL_STICKY), 0);
    EXPECT_EQ(readout.data[CTRL_DIRBITS], 0);
}

// Input lost to another program: the state is cleared and the device
// acquired again at once; an unplugged device reads nothing until it is
// back.
TEST_F(DeviceTest, LostInputIsAcquiredAgain)
{
    start({device("keyboard", "keyboard"), device("gamepad", "pad")});
    key(57, true);
    HOST_inputlose(0);
    tick();
    CTRL_devpollall();
    EXPECT_EQ(CTRL_devices[0].acquired, 1) << "acquired again";
    EXPECT_EQ(CTRL_anykeydown(0, nullptr), 0) << "the lost read holds nothing";
    // Key 57 was held all along. The poll that regains the keyboard reports no keys, and the next
    // one sees it.
    tick();
    CTRL_devpollall();
    EXPECT_EQ(CTRL_anykeydown(0, nullptr), 1);

    HOST_inputbutton(1, 0, true);
    HOST_inputplug(1, false);
    tick();
    CTRL_devpollall();
    EXPECT_EQ(CTRL_devices[1].acquired, 0);
    EXPECT_FALSE(CTRL_devicelive(1));
    DeviceReadout readout;
    CTRL_devicestate(1, &readout);
    EXPECT_EQ(readout.kind, CTRL_KINDNONE);
    // A further poll while the pad is unplugged must fail quietly and leave it unacquired.
    tick();
    CTRL_devpollall();
    EXPECT_EQ(CTRL_devices[1].acquired, 0);

    HOST_inputplug(1, true);
    HOST_inputbutton(1, 0, true);
    tick();
    CTRL_devpollall();
    EXPECT_EQ(CTRL_devices[1].acquired, 1) << "plugged in again";
    // As with the keyboard, the input is looked for one poll after the one that acquires the
    // device.
    tick();
    CTRL_devpollall();
    CTRL_devicestate(1, &readout);
    EXPECT_EQ(readout.data[CTRL_BUTTONBITS], 1);
}

TEST_F(DeviceTest, MergedReadoutsKeepEveryBitAndTheLargerAxis)
{
    DeviceReadout a{};
    DeviceReadout b{};
    a.data[CTRL_BUTTONBITS] = 1;
    b.data[CTRL_BUTTONBITS] = 4;
    b.data[CTRL_DIRBITS] = 2;
    CTRL_setdataword(a.data, CTRL_STICKX, -200);
    CTRL_setdataword(b.data, CTRL_STICKX, 100);
    CTRL_setdataword(a.data, CTRL_STICKY, 10);
    CTRL_setdataword(b.data, CTRL_STICKY, -90);
    // The result goes into the first readout. Buttons are joined, 1 | 4 = 5, and each axis keeps
    // the value further from zero with its sign: -200 against 100 stays, 10 against -90 is
    // replaced. Direction bits are joined as well, not worked out again from the merged axes.
    CTRL_mergereadout(&a, &b);
    EXPECT_EQ(a.data[CTRL_BUTTONBITS], 5);
    EXPECT_EQ(a.data[CTRL_DIRBITS], 2);
    EXPECT_EQ(CTRL_dataword(a.data, CTRL_STICKX), -200);
    EXPECT_EQ(CTRL_dataword(a.data, CTRL_STICKY), -90);
    EXPECT_EQ(CTRL_samereadout(&a, &b), 0);
    CTRL_clearreadout(&a);
    CTRL_clearreadout(&b);
    EXPECT_EQ(CTRL_samereadout(&a, &b), 1);

    // The value must be clamped to 16 bits; cutting off the high bits would leave 70000 - 65536 =
    // 4464.
    CTRL_setdataword(a.data, 0, 70000);
    EXPECT_EQ(CTRL_dataword(a.data, 0), 32767) << "words saturate";
}

} // namespace
