// The DirectInput stand-in over the input machine: enumeration, device
// objects, formats, properties, acquisition and the state records.
#include "host/clock.h"
#include "host/dinput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// HOST_inputspec fills in the defaults of a kind, and the product name is replaced only when one
// is given. An empty product therefore keeps the default name, such as "Mouse" or "Keyboard",
// which the enumeration test compares against.
HostInputDeviceSpec desc(const std::string& kind, const std::string& id, const std::string& product = "")
{
    HostInputDeviceSpec out;
    EXPECT_TRUE(HOST_inputspec(kind, id, &out));
    if (!product.empty()) out.product = product;
    return out;
}

// Tests that set no devices of their own run on the machine HOST_inputreset leaves, where the
// keyboard is device 0 and the mouse is device 1. Those are the indices passed to HOST_inputkey,
// HOST_inputmove and the like.
class DirectInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HOST_inputreset();
        ASSERT_EQ(HOST_dicreate(nullptr, HOST_DIRECTINPUT_VERSION, &di, nullptr), HOST_DI_OK);
    }
    void TearDown() override
    {
        // Devices go before the object that made them. The live count after both releases must be
        // zero, so a reference a test forgets to give back fails here even if the test body
        // passed.
        for (HostDIDevice* device : made)
            HOST_dxrelease(device);
        HOST_dxrelease(di);
        EXPECT_EQ(HOST_diliveobjects(), 0u);
        HOST_inputreset();
    }

    // A devtype of 0 filters nothing. The lambda captures nothing, so that it converts to a plain
    // callback pointer; the result vector travels through the context argument instead.
    std::vector<HostDIDeviceInstance> enumerate(uint32_t devtype = 0, uint32_t flags = HOST_DIEDFL_ATTACHEDONLY)
    {
        std::vector<HostDIDeviceInstance> out;
        auto collect = [](const HostDIDeviceInstance* instance, void* context) {
            static_cast<std::vector<HostDIDeviceInstance>*>(context)->push_back(*instance);
            return HOST_DIENUM_CONTINUE;
        };
        EXPECT_EQ(HOST_dienumdevices(di, devtype, collect, &out, flags), HOST_DI_OK);
        return out;
    }

    // The device with that product name, created, with its format set.
    HostDIDevice* open(const std::string& product, const HostDIDataFormat* format)
    {
        // Asking for all devices rather than the attached ones lets a test open an unplugged
        // device too. The first entry with a matching name wins, so opening the same name twice
        // gives two objects for one device.
        for (const HostDIDeviceInstance& instance : enumerate(0, HOST_DIEDFL_ALLDEVICES)) {
            if (product != instance.productname) continue;
            HostDIDevice* device = nullptr;
            // The checks here are EXPECT and not ASSERT because a fatal assertion returns without
            // a value and so cannot stand in a function that returns a pointer.
            EXPECT_EQ(HOST_dicreatedevice(di, instance.instance, &device, nullptr), HOST_DI_OK);
            if (!device) return nullptr;
            // Noted before the format is set, so that TearDown releases the device even when
            // setting the format fails.
            made.push_back(device);
            EXPECT_EQ(HOST_didevsetdataformat(device, format), HOST_DI_OK);
            return device;
        }
        ADD_FAILURE() << "no device " << product;
        return nullptr;
    }

    // The header carries two sizes, first that of the whole record and then that of the header
    // alone, followed by the axis offset and how to read it. The property call gets a pointer to
    // the header, which is the record's first member.
    static HostResult setrange(HostDIDevice* device, uint32_t offset, int32_t low, int32_t high)
    {
        HostDIPropRange range{
            {sizeof(HostDIPropRange), sizeof(HostDIPropHeader), offset, HOST_DIPH_BYOFFSET}, low, high};
        return HOST_didevsetproperty(device, HOST_DIPROP_RANGE, &range.header);
    }
    // The argument how decides what offset means: with HOST_DIPH_BYOFFSET it picks one axis, while
    // with HOST_DIPH_DEVICE the property belongs to the whole device and the tests pass 0.
    static HostResult setdword(HostDIDevice* device, uint32_t property, uint32_t offset, uint32_t how, uint32_t value)
    {
        HostDIPropDword record{{sizeof(HostDIPropDword), sizeof(HostDIPropHeader), offset, how}, value};
        return HOST_didevsetproperty(device, property, &record.header);
    }

    HostDirectInput* di = nullptr;
    // Holds one reference per entry for TearDown to release. A test that creates a device without
    // open must add it here itself, as AcquiringNeedsADataFormat does.
    std::vector<HostDIDevice*> made;
};

TEST_F(DirectInputTest, CreateChecksVersionAggregationAndTheInjectedFailure)
{
    // Stays null through the four refused calls below, which the last check confirms: a failed
    // creation must not hand out an object.
    HostDirectInput* other = nullptr;
    EXPECT_EQ(HOST_dicreate(nullptr, 0x0700, &other, nullptr), HOST_DIERR_OLDDIRECTINPUTVERSION);
    EXPECT_EQ(HOST_dicreate(nullptr, 0x0200, &other, nullptr), HOST_DIERR_BETADIRECTINPUTVERSION);
    // Only its address is used, as a non-null outer object. The version beside it is an accepted
    // one, so the refusal comes from the aggregation.
    int outer = 0;
    EXPECT_EQ(HOST_dicreate(nullptr, 0x0500, &other, &outer), HOST_DIERR_NOAGGREGATION);
    HOST_difailcreate(true);
    EXPECT_EQ(HOST_dicreate(nullptr, 0x0500, &other, nullptr), HOST_DIERR_DEVICENOTREG);
    // Turned off again so that the failure is not left set for the next SetUp, which has to create
    // its object.
    HOST_difailcreate(false);
    EXPECT_EQ(other, nullptr);
}

TEST_F(DirectInputTest, EnumerationFollowsTheMachineAndItsFilters)
{
    HostInputDeviceSpec pad = desc("gamepad", "pad", "Pad With Feel");
    pad.forcefeedback = true;
    HostInputDeviceSpec gone = desc("joystick", "gone");
    gone.attached = false;
    HOST_inputsetdevices({desc("mouse", "m"), desc("keyboard", "k"), pad, gone, desc("other", "tablet")});

    std::vector<HostDIDeviceInstance> all = enumerate();
    ASSERT_EQ(all.size(), 4u) << "the unplugged joystick is left out";
    struct Expect {
        uint8_t type, subtype;
        const char* product;
    };
    // The order is that of the device list with the unplugged joystick dropped, so the tablet
    // moves up from index 4 to 3. A gamepad is reported as a joystick with its own subtype, and a
    // kind without a type of its own as a plain device with subtype 0.
    const Expect expected[] = {{HOST_DIDEVTYPE_MOUSE, HOST_DIDEVTYPEMOUSE_TRADITIONAL, "Mouse"},
                               {HOST_DIDEVTYPE_KEYBOARD, HOST_DIDEVTYPEKEYBOARD_PCENH, "Keyboard"},
                               {HOST_DIDEVTYPE_JOYSTICK, HOST_DIDEVTYPEJOYSTICK_GAMEPAD, "Pad With Feel"},
                               {HOST_DIDEVTYPE_DEVICE, 0, "Device"}};
    for (size_t i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(HOST_didevicetype(all[i].devtype), expected[i].type);
        EXPECT_EQ(HOST_didevicesubtype(all[i].devtype), expected[i].subtype);
        EXPECT_STREQ(all[i].productname, expected[i].product);
        EXPECT_EQ(all[i].size, sizeof(HostDIDeviceInstance));
    }
    EXPECT_EQ(enumerate(0, HOST_DIEDFL_ALLDEVICES).size(), 5u);
    // The gamepad and the unplugged joystick share the joystick type, hence two.
    EXPECT_EQ(enumerate(HOST_DIDEVTYPE_JOYSTICK, HOST_DIEDFL_ALLDEVICES).size(), 2u);
    ASSERT_EQ(enumerate(0, HOST_DIEDFL_FORCEFEEDBACK).size(), 1u);
    EXPECT_STREQ(enumerate(0, HOST_DIEDFL_FORCEFEEDBACK)[0].productname, "Pad With Feel");

    int calls = 0;
    auto stop = [](const HostDIDeviceInstance*, void* context) {
        ++*static_cast<int*>(context);
        return HOST_DIENUM_STOP;
    };
    // Several devices are attached, yet the callback runs once because it asks to stop. Stopping
    // early still counts as success.
    EXPECT_EQ(HOST_dienumdevices(di, 0, stop, &calls, 0), HOST_DI_OK);
    EXPECT_EQ(calls, 1);
}

TEST_F(DirectInputTest, DevicesAnswerForBothInterfacesAndReportTheirCapabilities)
{
    HostInputDeviceSpec stick = desc("joystick", "stick", "Flight");
    stick.buttons = 6;
    stick.polled = true;
    stick.forcefeedback = true;
    HOST_inputsetdevices({stick});
    HostDIDevice* device = open("Flight", &HOST_c_dfDIJoystick);
    ASSERT_NE(device, nullptr);

    HostDIDevice* second = nullptr;
    // Both interfaces are served by one object, so the query returns the same pointer with one
    // more reference. Releasing it leaves 1, the reference that made holds.
    ASSERT_EQ(HOST_diqueryinterface(device, HOST_IID_IDirectInputDevice2A, &second), HOST_DI_OK);
    EXPECT_EQ(second, device);
    EXPECT_EQ(HOST_dxrelease(second), 1u);
    // A well-formed GUID that names an effect type and not an interface.
    EXPECT_EQ(HOST_diqueryinterface(device, HOST_GUID_Sine, &second), HOST_DIERR_NOINTERFACE);

    // Zeroed, so its size field is 0 and the first call refuses it. The caller has to state the
    // size before anything is filled in.
    HostDIDevCaps caps{};
    EXPECT_EQ(HOST_didevgetcapabilities(device, &caps), HOST_DIERR_INVALIDPARAM) << "size not set";
    caps.size = HOST_DIDEVCAPS_SIZE;
    ASSERT_EQ(HOST_didevgetcapabilities(device, &caps), HOST_DI_OK);
    EXPECT_EQ(caps.flags, HOST_DIDC_ATTACHED | HOST_DIDC_POLLEDDEVICE | HOST_DIDC_FORCEFEEDBACK);
    EXPECT_EQ(caps.axes, 3u);
    EXPECT_EQ(caps.buttons, 6u);
    EXPECT_EQ(HOST_didevicetype(caps.devtype), HOST_DIDEVTYPE_JOYSTICK);

    // A mouse format does not fit a joystick. The refusal leaves the format set by open in place,
    // since the acquisition further down still succeeds.
    EXPECT_EQ(HOST_didevsetdataformat(device, &HOST_c_dfDIMouse), HOST_DIERR_INVALIDPARAM);
    // Exclusive and non-exclusive contradict each other, so the pair is refused even though
    // foreground is given.
    EXPECT_EQ(HOST_didevsetcooperativelevel(device, nullptr,
                                            HOST_DISCL_EXCLUSIVE | HOST_DISCL_NONEXCLUSIVE | HOST_DISCL_FOREGROUND),
              HOST_DIERR_INVALIDPARAM);
    EXPECT_EQ(HOST_didevsetcooperativelevel(device, nullptr, HOST_DISCL_EXCLUSIVE | HOST_DISCL_FOREGROUND), HOST_DI_OK);
    // HOST_DI_POLLEDDEVICE is a success that also tells the caller to poll. Acquiring again
    // changes nothing and says so, and the format is locked while the device is held, even against
    // setting the same one.
    EXPECT_EQ(HOST_didevacquire(device), HOST_DI_POLLEDDEVICE);
    EXPECT_EQ(HOST_didevacquire(device), HOST_DI_NOEFFECT);
    EXPECT_EQ(HOST_didevsetdataformat(device, &HOST_c_dfDIJoystick), HOST_DIERR_ACQUIRED);
}

TEST_F(DirectInputTest, AcquiringNeedsADataFormat)
{
    HostDIDevice* device = open("Keyboard", &HOST_c_dfDIKeyboard);
    HostDIDevice* bare = nullptr;
    // Created directly because open would set a format, and the missing format is what makes the
    // acquisition below fail.
    HOST_dicreatedevice(di, enumerate()[0].instance, &bare, nullptr);
    ASSERT_NE(bare, nullptr);
    made.push_back(bare);
    EXPECT_EQ(HOST_didevacquire(bare), HOST_DIERR_INVALIDPARAM);
    uint8_t keys[256];
    EXPECT_EQ(HOST_didevgetdevicestate(device, sizeof keys, keys), HOST_DIERR_NOTACQUIRED);
    EXPECT_EQ(HOST_didevacquire(device), HOST_DI_OK);
    // The buffer size must match the format exactly: the keyboard format is 256 bytes, so 255 is
    // refused although the device is acquired.
    EXPECT_EQ(HOST_didevgetdevicestate(device, 255, keys), HOST_DIERR_INVALIDPARAM);
}

// Axis positions by deflection with the game's range and dead zone, and with
// DirectInput's defaults.
TEST_F(DirectInputTest, AxesMapOntoTheRangeOutsideTheDeadZone)
{
    HOST_inputsetdevices({desc("joystick", "stick", "Stick")});
    HostDIDevice* device = open("Stick", &HOST_c_dfDIJoystick);
    // Only X gets a range and a dead zone. The slider and Y keep their defaults, so one run checks
    // both mappings.
    ASSERT_EQ(setrange(device, HOST_DIJOFS_X, -255, 255), HOST_DI_OK);
    ASSERT_EQ(setdword(device, HOST_DIPROP_DEADZONE, HOST_DIJOFS_X, HOST_DIPH_BYOFFSET, 2000), HOST_DI_OK);
    ASSERT_EQ(HOST_didevacquire(device), HOST_DI_OK);

    // Past the dead zone X is scaled over what remains and cut towards zero: 5000 is 3000 of the
    // 8000 units left, and 255 * 3000 / 8000 = 95.6 gives 95. The slider at -2000 lies a fifth
    // below its centre: 32767 - 6553 = 26214. A deflection of exactly -2000 still counts as dead,
    // and 20000 is held at the end of the range.
    struct Case {
        int32_t deflection;
        int32_t x;       // -255..255, dead zone 2000
        int32_t slider0; // defaults: 0..65535, no dead zone
    };
    for (Case c : {Case{-10000, -255, 0}, Case{-5000, -95, 16384}, Case{-2000, 0, 26214}, Case{0, 0, 32767},
                   Case{1999, 0, 39317}, Case{5000, 95, 49150}, Case{10000, 255, 65535}, Case{20000, 255, 65535}}) {
        SCOPED_TRACE(c.deflection);
        HOST_inputaxis(0, HOST_AXIS_X, c.deflection);
        HOST_inputaxis(0, HOST_AXIS_SLIDER0, c.deflection);
        HostDIJoyState state{};
        ASSERT_EQ(HOST_didevgetdevicestate(device, sizeof state, &state), HOST_DI_OK);
        EXPECT_EQ(state.x, c.x);
        EXPECT_EQ(state.sliders[0], c.slider0);
        // Y is never moved, so it rests in the middle of the default range, 65535 / 2 cut to
        // 32767. The hat reads all ones when it is centred, as 0 would mean straight up.
        EXPECT_EQ(state.y, 32767);
        EXPECT_EQ(state.sliders[1], 0) << "an axis the device lacks reads 0";
        EXPECT_EQ(state.povs[0], 0xFFFFFFFFu);
    }
}

TEST_F(DirectInputTest, PropertiesAreCheckedAndReadBack)
{
    HOST_inputsetdevices({desc("gamepad", "pad", "Pad"), desc("mouse", "m")});
    HostDIDevice* pad = open("Pad", &HOST_c_dfDIJoystick);
    EXPECT_EQ(setrange(pad, HOST_DIJOFS_SLIDER0, -255, 255), HOST_DIERR_NOTFOUND) << "a pad has no slider";
    // A range needs a minimum below its maximum, so an empty one is refused.
    EXPECT_EQ(setrange(pad, HOST_DIJOFS_X, 10, 10), HOST_DIERR_INVALIDPARAM);
    EXPECT_EQ(setrange(pad, 6, -1, 1), HOST_DIERR_NOTFOUND) << "not an axis offset";
    // The dead zone is given in ten-thousandths of the travel, so 10001 is the first value past
    // the limit.
    EXPECT_EQ(setdword(pad, HOST_DIPROP_DEADZONE, HOST_DIJOFS_Y, HOST_DIPH_BYOFFSET, 10001), HOST_DIERR_INVALIDPARAM);
    // The record claims to be no longer than its header, which leaves no room for the value. The
    // same property with the right size is accepted on the line after.
    HostDIPropDword shortrecord{{sizeof(HostDIPropHeader), sizeof(HostDIPropHeader), 0, HOST_DIPH_DEVICE}, 16};
    EXPECT_EQ(HOST_didevsetproperty(pad, HOST_DIPROP_BUFFERSIZE, &shortrecord.header), HOST_DIERR_INVALIDPARAM);
    EXPECT_EQ(setdword(pad, HOST_DIPROP_BUFFERSIZE, 0, HOST_DIPH_DEVICE, 16), HOST_DI_OK);
    ASSERT_EQ(setrange(pad, HOST_DIJOFS_Y, -100, 100), HOST_DI_OK);

    // Minimum and maximum start at 0, so reading back -100 and 100 shows that the call wrote them.
    HostDIPropRange range{{sizeof(HostDIPropRange), sizeof(HostDIPropHeader), HOST_DIJOFS_Y, HOST_DIPH_BYOFFSET}, 0, 0};
    ASSERT_EQ(HOST_didevgetproperty(pad, HOST_DIPROP_RANGE, &range.header), HOST_DI_OK);
    EXPECT_EQ(range.min, -100);
    EXPECT_EQ(range.max, 100);
    HostDIPropDword buffer{{sizeof(HostDIPropDword), sizeof(HostDIPropHeader), 0, HOST_DIPH_DEVICE}, 0};
    ASSERT_EQ(HOST_didevgetproperty(pad, HOST_DIPROP_BUFFERSIZE, &buffer.header), HOST_DI_OK);
    EXPECT_EQ(buffer.data, 16u);

    HostDIDevice* mouse = open("Mouse", &HOST_c_dfDIMouse);
    EXPECT_EQ(setrange(mouse, HOST_DIJOFS_X, -1, 1), HOST_DIERR_UNSUPPORTED);
    // The axis mode is either relative or absolute, and 2 is neither. It can be set until the
    // device is acquired; after that even a valid mode is refused.
    EXPECT_EQ(setdword(mouse, HOST_DIPROP_AXISMODE, 0, HOST_DIPH_DEVICE, 2), HOST_DIERR_INVALIDPARAM);
    EXPECT_EQ(setdword(mouse, HOST_DIPROP_AXISMODE, 0, HOST_DIPH_DEVICE, HOST_DIPROPAXISMODE_REL), HOST_DI_OK);
    ASSERT_EQ(HOST_didevacquire(mouse), HOST_DI_OK);
    EXPECT_EQ(setdword(mouse, HOST_DIPROP_AXISMODE, 0, HOST_DIPH_DEVICE, HOST_DIPROPAXISMODE_ABS), HOST_DIERR_ACQUIRED);
}

TEST_F(DirectInputTest, KeyboardAndMouseStates)
{
    HostDIDevice* keyboard = open("Keyboard", &HOST_c_dfDIKeyboard);
    HostDIDevice* mouse = open("Mouse", &HOST_c_dfDIMouse);
    ASSERT_EQ(HOST_didevacquire(keyboard), HOST_DI_OK);
    HOST_inputmove(1, 50, 0, 0); // before the acquisition: not seen
    ASSERT_EQ(HOST_didevacquire(mouse), HOST_DI_OK);

    HOST_inputkey(0, 28, true);
    HOST_inputkey(0, 300, true); // no such key: ignored
    HOST_inputmove(1, 7, -3, 1);
    HOST_inputmove(1, 3, 0, 0);
    HOST_inputbutton(1, 1, true);
    HOST_inputbutton(1, 3, true); // a 3-button mouse: ignored

    uint8_t keys[256];
    // Key 300 must not wrap round to 300 - 256 = 44, so the whole table is checked and not just
    // key 28.
    ASSERT_EQ(HOST_didevgetdevicestate(keyboard, sizeof keys, keys), HOST_DI_OK);
    for (int k = 0; k < 256; k++)
        EXPECT_EQ(keys[k], k == 28 ? 0x80 : 0) << k;

    HostDIMouseState state{};
    ASSERT_EQ(HOST_didevgetdevicestate(mouse, sizeof state, &state), HOST_DI_OK);
    // Movement adds up between reads: 7 + 3 = 10, without the 50 from before the acquisition.
    EXPECT_EQ(state.x, 10);
    EXPECT_EQ(state.y, -3);
    EXPECT_EQ(state.z, 1);
    EXPECT_EQ(state.buttons[0], 0);
    EXPECT_EQ(state.buttons[1], 0x80);
    EXPECT_EQ(state.buttons[3], 0);
    ASSERT_EQ(HOST_didevgetdevicestate(mouse, sizeof state, &state), HOST_DI_OK);
    EXPECT_EQ(state.x, 0) << "relative movement is taken by each read";
}

TEST_F(DirectInputTest, LostAndUnpluggedDevicesMustBeAcquiredAgain)
{
    HostDIDevice* keyboard = open("Keyboard", &HOST_c_dfDIKeyboard);
    ASSERT_EQ(HOST_didevacquire(keyboard), HOST_DI_OK);
    uint8_t keys[256];
    HOST_inputlose(0);
    // The loss is reported once. That read also drops the acquisition, so the next one finds the
    // device not acquired, and only a new acquire brings it back.
    EXPECT_EQ(HOST_didevgetdevicestate(keyboard, sizeof keys, keys), HOST_DIERR_INPUTLOST);
    EXPECT_EQ(HOST_didevgetdevicestate(keyboard, sizeof keys, keys), HOST_DIERR_NOTACQUIRED);
    EXPECT_EQ(HOST_didevacquire(keyboard), HOST_DI_OK);
    EXPECT_EQ(HOST_didevgetdevicestate(keyboard, sizeof keys, keys), HOST_DI_OK);

    // Pressed before the plug is pulled, so that the check of key 30 further down can tell whether
    // held keys survive a replug.
    HOST_inputkey(0, 30, true);
    HOST_inputplug(0, false);
    EXPECT_EQ(HOST_didevgetdevicestate(keyboard, sizeof keys, keys), HOST_DIERR_INPUTLOST);
    EXPECT_EQ(HOST_didevacquire(keyboard), HOST_DIERR_UNPLUGGED);
    HOST_inputplug(0, true);
    EXPECT_EQ(HOST_didevacquire(keyboard), HOST_DI_OK);
    ASSERT_EQ(HOST_didevgetdevicestate(keyboard, sizeof keys, keys), HOST_DI_OK);
    EXPECT_EQ(keys[30], 0) << "a device plugged in again holds nothing";

    // The new list has a keyboard as well, but the open object belongs to the old list and does
    // not move over to it.
    HOST_inputsetdevices({desc("keyboard", "k")});
    EXPECT_EQ(HOST_didevgetdevicestate(keyboard, sizeof keys, keys), HOST_DIERR_INPUTLOST)
        << "a device of the former list is gone";
}

TEST_F(DirectInputTest, ExclusiveAcquisitionKeepsOthersOut)
{
    HostDIDevice* first = open("Mouse", &HOST_c_dfDIMouse);
    HostDIDevice* second = open("Mouse", &HOST_c_dfDIMouse);
    // Sets no cooperative level, so it counts as non-exclusive.
    HostDIDevice* shared = open("Mouse", &HOST_c_dfDIMouse);
    const uint32_t exclusive = HOST_DISCL_EXCLUSIVE | HOST_DISCL_FOREGROUND;
    ASSERT_EQ(HOST_didevsetcooperativelevel(first, nullptr, exclusive), HOST_DI_OK);
    ASSERT_EQ(HOST_didevsetcooperativelevel(second, nullptr, exclusive), HOST_DI_OK);
    ASSERT_EQ(HOST_didevacquire(first), HOST_DI_OK);
    EXPECT_EQ(HOST_didevacquire(second), HOST_DIERR_OTHERAPPHASPRIO);
    EXPECT_EQ(HOST_didevacquire(shared), HOST_DI_OK) << "a non-exclusive object may share";
    EXPECT_EQ(HOST_didevunacquire(first), HOST_DI_OK);
    EXPECT_EQ(HOST_didevunacquire(first), HOST_DI_NOEFFECT);
    // Giving up the first hold is enough: the second object gets its exclusive hold while the
    // shared one is still acquired.
    EXPECT_EQ(HOST_didevacquire(second), HOST_DI_OK);
}

TEST_F(DirectInputTest, APolledDeviceChangesOnlyWhenPolled)
{
    HostInputDeviceSpec stick = desc("joystick", "stick", "Polled");
    stick.polled = true;
    HostInputDeviceSpec plain = desc("gamepad", "pad", "Plain");
    HOST_inputsetdevices({stick, plain});
    HostDIDevice* polled = open("Polled", &HOST_c_dfDIJoystick);
    HostDIDevice* other = open("Plain", &HOST_c_dfDIJoystick);
    EXPECT_EQ(HOST_didevpoll(polled), HOST_DIERR_NOTACQUIRED);
    ASSERT_EQ(HOST_didevacquire(polled), HOST_DI_POLLEDDEVICE);
    ASSERT_EQ(HOST_didevacquire(other), HOST_DI_OK);
    // Polling a device that does not need it is harmless and reports that nothing was done.
    EXPECT_EQ(HOST_didevpoll(other), HOST_DI_NOEFFECT);

    HOST_inputbutton(0, 2, true);
    HostDIJoyState state{};
    // The read succeeds but returns the state from before the press, since no poll has come
    // between. The same read after HOST_didevpoll shows the button.
    ASSERT_EQ(HOST_didevgetdevicestate(polled, sizeof state, &state), HOST_DI_OK);
    EXPECT_EQ(state.buttons[2], 0);
    ASSERT_EQ(HOST_didevpoll(polled), HOST_DI_OK);
    ASSERT_EQ(HOST_didevgetdevicestate(polled, sizeof state, &state), HOST_DI_OK);
    EXPECT_EQ(state.buttons[2], 0x80);
}

} // namespace
