// The input hardware of the headless host: the devices attached to the
// machine (keyboards, mice, joysticks, gamepads and others, in the order the
// DirectInput stand-in enumerates them) and their live state.  Tests and the
// input script (inputscript.h) move keys, buttons and axes here; the
// DirectInput stand-in (dinput.h) reads them.  A real window's devices will
// come in through the same calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Device types and subtypes as DirectInput numbers them.
constexpr uint8_t HOST_DIDEVTYPE_DEVICE = 1; // any other device: never a game controller
constexpr uint8_t HOST_DIDEVTYPE_MOUSE = 2;
constexpr uint8_t HOST_DIDEVTYPE_KEYBOARD = 3;
constexpr uint8_t HOST_DIDEVTYPE_JOYSTICK = 4;

constexpr uint8_t HOST_DIDEVTYPEMOUSE_TRADITIONAL = 2;
constexpr uint8_t HOST_DIDEVTYPEKEYBOARD_PCENH = 4;
constexpr uint8_t HOST_DIDEVTYPEJOYSTICK_UNKNOWN = 1;
constexpr uint8_t HOST_DIDEVTYPEJOYSTICK_TRADITIONAL = 2;
constexpr uint8_t HOST_DIDEVTYPEJOYSTICK_FLIGHTSTICK = 3;
constexpr uint8_t HOST_DIDEVTYPEJOYSTICK_GAMEPAD = 4;
constexpr uint8_t HOST_DIDEVTYPEJOYSTICK_RUDDER = 5;
constexpr uint8_t HOST_DIDEVTYPEJOYSTICK_WHEEL = 6;

// The axes of a game controller, in the order of its state record.
enum HostInputAxis : uint8_t {
    HOST_AXIS_X,
    HOST_AXIS_Y,
    HOST_AXIS_Z,
    HOST_AXIS_RX,
    HOST_AXIS_RY,
    HOST_AXIS_RZ,
    HOST_AXIS_SLIDER0,
    HOST_AXIS_SLIDER1,
    HOST_AXES,
};

// An axis is moved by its deflection: -10000 one end, 0 the middle, 10000 the
// other end.  The DirectInput stand-in maps it onto the range the program set.
constexpr int32_t HOST_AXIS_FULL = 10000;

constexpr uint32_t HOST_INPUT_KEYS = 256;
constexpr uint32_t HOST_INPUT_BUTTONS = 32; // a mouse has at most 4

// The effects a force-feedback device holds unless it is given another count.
constexpr uint32_t HOST_FFSLOTS = 16;
constexpr uint32_t HOST_FFMAXSLOTS = 256;

// One attached device as the machine describes it.
struct HostInputDeviceSpec {
    std::string id; // the name scripts and tests use ("keyboard", "pad1")
    uint8_t type = HOST_DIDEVTYPE_KEYBOARD;
    uint8_t subtype = HOST_DIDEVTYPEKEYBOARD_PCENH;
    std::string product;  // the product name the device reports
    uint32_t axes = 0;    // bit n: the device has axis n (game controllers; a mouse has x, y and its wheel)
    uint32_t buttons = 0; // buttons; the keys of a keyboard
    uint32_t povs = 0;    // hats (a game controller has at most one here)
    bool forcefeedback = false;
    // Effects a force-feedback device holds at once (downloaded and not
    // unloaded); one more is refused as "device full".
    uint32_t ffslots = HOST_FFSLOTS;
    bool polled = false; // its state changes only when the program polls it
    bool attached = true;
};

// The usual description of a device of a kind: "keyboard", "mouse",
// "joystick" (x, y and a slider, 4 buttons), "gamepad" (x and y, 8 buttons)
// or "other"; false for any other word.  The id and product name are set.
bool HOST_inputspec(const std::string& kind, const std::string& id, HostInputDeviceSpec* out);

// Back to the start: a keyboard and a mouse, nothing held, no script; the
// script that PIGSKIN_INPUT names is read again at the next DirectInput start.
void HOST_inputreset();
// Replaces the attached devices (at most 64); nothing is held afterwards.
// Device objects made for the former list read as unplugged from now on.
void HOST_inputsetdevices(const std::vector<HostInputDeviceSpec>& devices);
std::vector<HostInputDeviceSpec> HOST_inputdevices();
// The position of the device with that id in the list, or -1.
int HOST_inputfind(const std::string& id);

// Live input.  device is a position in the list; an index out of range, or an
// event the device cannot have (a key of a mouse, a seventh button of a
// 6-button pad), is ignored.
void HOST_inputkey(int device, uint32_t code, bool down);
void HOST_inputbutton(int device, uint32_t button, bool down); // button 0 is the first
void HOST_inputmove(int device, int32_t dx, int32_t dy, int32_t dz);
void HOST_inputaxis(int device, HostInputAxis axis, int32_t deflection); // clamped to +-HOST_AXIS_FULL
// The hat: hundredths of a degree clockwise from up, HOST_POV_CENTRED at rest.
constexpr uint32_t HOST_POV_CENTRED = 0xFFFFFFFFu;
void HOST_inputpov(int device, uint32_t pov);
// A device that comes while the program runs (a controller plugged in): one
// unplugged with the same id comes back in its place, else it is added at
// the end.  Device objects made before stay valid.  Its position, or -1 when
// the list is full.
int HOST_inputattach(const HostInputDeviceSpec& device);
void HOST_inputplug(int device, bool attached);
// Another program takes the device away: whoever had it acquired reads "input
// lost" once and has to acquire it again.
void HOST_inputlose(int device);

// ---- for the DirectInput stand-in ---------------------------------------------------

// The state of one device now, after the script's due events.  Movement of
// a mouse adds up until it is taken (take_motion).  False for an index out of
// range.
struct HostInputLive {
    uint8_t keys[HOST_INPUT_KEYS];       // 0x80: down
    uint8_t buttons[HOST_INPUT_BUTTONS]; // 0x80: down
    int32_t axes[HOST_AXES];             // deflections
    int32_t motion[3];                   // mouse x, y and wheel since the last take
    uint32_t pov;                        // the hat
    uint32_t losses;                     // counts HOST_inputlose
    bool attached;
};
bool HOST_inputlive(int device, HostInputLive* out, bool take_motion);
// How often the device's state has been read (HOST_inputlive); 0 for an index
// out of range.
uint32_t HOST_inputreads(int device);
// Changes with every HOST_inputsetdevices, so device objects of an older
// list know they are stale.
uint32_t HOST_inputgeneration();
