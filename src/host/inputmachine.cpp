// The headless machine's input devices and their live state.
#include "host/inputmachine.h"

#include "host/inputscript.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Keeps a list of input devices and their current state behind one lock. The setters reach a
// device by its index through withdevice, which installs a default keyboard and mouse on first
// use, and they ignore input that does not fit the device's type. HOST_inputlive runs the script,
// then copies the state out. The lock is not recursive, so a body passed to withdevice must not
// call a function here that takes it.
constexpr size_t MAX_DEVICES = 64;

struct Device {
    // Its attached flag is repeated in live; code that changes one must change the other.
    HostInputDeviceSpec desc;
    HostInputLive live;
    uint32_t reads = 0; // HOST_inputlive calls
};

struct Machine {
    std::mutex lock;
    std::vector<Device> devices;
    // Zero means that no list was ever installed. Each install raises it; attaching or plugging a
    // single device does not.
    uint32_t generation = 0;
};

Machine& machine()
{
    static Machine& m = *new Machine; // outlives every thread that may still read it
    return m;
}

HostInputLive idle(bool attached)
{
    HostInputLive live;
    std::memset(&live, 0, sizeof live);
    live.attached = attached;
    // Zero would not do here, as HOST_inputpov accepts 0 as a real position.
    live.pov = HOST_POV_CENTRED;
    return live;
}

std::vector<HostInputDeviceSpec> defaultdevices()
{
    HostInputDeviceSpec keyboard;
    HostInputDeviceSpec mouse;
    HOST_inputspec("keyboard", "keyboard", &keyboard);
    HOST_inputspec("mouse", "mouse", &mouse);
    return {keyboard, mouse};
}

// The caller holds the lock. Read and loss counts start again, and an index found earlier may now
// name another device. Specs past the first 64 are dropped.
void install(Machine& m, const std::vector<HostInputDeviceSpec>& specs)
{
    m.devices.clear();
    for (const HostInputDeviceSpec& desc : specs) {
        if (m.devices.size() == MAX_DEVICES) break;
        m.devices.push_back(Device{desc, idle(desc.attached)});
    }
    m.generation++;
}

// Runs body on the device under the lock when the index names one.
template <typename Body>
void withdevice(int index, Body body)
{
    Machine& m = machine();
    std::lock_guard<std::mutex> hold(m.lock);
    // The generation test keeps a list that was deliberately set empty from being filled with the
    // defaults.
    if (m.devices.empty() && m.generation == 0) install(m, defaultdevices());
    if (index < 0 || static_cast<size_t>(index) >= m.devices.size()) return;
    body(m.devices[static_cast<size_t>(index)]);
}

bool isgamecontroller(const HostInputDeviceSpec& desc)
{
    return desc.type == HOST_DIDEVTYPE_JOYSTICK;
}

} // namespace

bool HOST_inputspec(const std::string& kind, const std::string& id, HostInputDeviceSpec* out)
{
    // Built aside, so an unknown kind leaves *out untouched.
    HostInputDeviceSpec desc;
    desc.id = id;
    if (kind == "keyboard") {
        desc.type = HOST_DIDEVTYPE_KEYBOARD;
        desc.subtype = HOST_DIDEVTYPEKEYBOARD_PCENH;
        desc.product = "Keyboard";
        desc.buttons = 101;
    } else if (kind == "mouse") {
        desc.type = HOST_DIDEVTYPE_MOUSE;
        desc.subtype = HOST_DIDEVTYPEMOUSE_TRADITIONAL;
        desc.product = "Mouse";
        // Bit n stands for axis n, the mask HOST_inputaxis tests.
        desc.axes = 1u << HOST_AXIS_X | 1u << HOST_AXIS_Y | 1u << HOST_AXIS_Z;
        desc.buttons = 3;
    } else if (kind == "joystick") {
        desc.type = HOST_DIDEVTYPE_JOYSTICK;
        desc.subtype = HOST_DIDEVTYPEJOYSTICK_TRADITIONAL;
        desc.product = "Joystick";
        desc.axes = 1u << HOST_AXIS_X | 1u << HOST_AXIS_Y | 1u << HOST_AXIS_SLIDER0;
        desc.buttons = 4;
    } else if (kind == "gamepad") {
        desc.type = HOST_DIDEVTYPE_JOYSTICK;
        desc.subtype = HOST_DIDEVTYPEJOYSTICK_GAMEPAD;
        desc.product = "Gamepad";
        desc.axes = 1u << HOST_AXIS_X | 1u << HOST_AXIS_Y;
        desc.buttons = 8;
    } else if (kind == "other") {
        desc.type = HOST_DIDEVTYPE_DEVICE;
        desc.subtype = 0;
        desc.product = "Device";
    } else {
        return false;
    }
    *out = desc;
    return true;
}

void HOST_inputreset()
{
    HOST_inputscriptclear();
    Machine& m = machine();
    std::lock_guard<std::mutex> hold(m.lock);
    install(m, defaultdevices());
}

void HOST_inputsetdevices(const std::vector<HostInputDeviceSpec>& devices)
{
    Machine& m = machine();
    std::lock_guard<std::mutex> hold(m.lock);
    install(m, devices);
}

std::vector<HostInputDeviceSpec> HOST_inputdevices()
{
    std::vector<HostInputDeviceSpec> out;
    // Index -1 names no device, so the call only makes sure the defaults are installed. It has let
    // go of the lock by the time the lock is taken below.
    withdevice(-1, [](Device&) {});
    Machine& m = machine();
    std::lock_guard<std::mutex> hold(m.lock);
    for (const Device& device : m.devices)
        out.push_back(device.desc);
    return out;
}

// Gives the first device with that id, plugged in or not, and -1 when there is none.
int HOST_inputfind(const std::string& id)
{
    withdevice(-1, [](Device&) {});
    Machine& m = machine();
    std::lock_guard<std::mutex> hold(m.lock);
    for (size_t i = 0; i < m.devices.size(); i++)
        if (m.devices[i].desc.id == id) return static_cast<int>(i);
    return -1;
}

void HOST_inputkey(int device, uint32_t code, bool down)
{
    withdevice(device, [code, down](Device& d) {
        if (d.desc.type != HOST_DIDEVTYPE_KEYBOARD || code >= HOST_INPUT_KEYS) return;
        // DirectInput marks a held key by the high bit of its byte.
        d.live.keys[code] = down ? 0x80 : 0;
    });
}

void HOST_inputbutton(int device, uint32_t button, bool down)
{
    withdevice(device, [button, down](Device& d) {
        bool mouse = d.desc.type == HOST_DIDEVTYPE_MOUSE;
        if (!mouse && !isgamecontroller(d.desc)) return;
        // Two limits apply: a mouse with 3 buttons ignores button 3, and a mouse said to have more
        // still stops at four.
        if (button >= d.desc.buttons || button >= (mouse ? 4u : HOST_INPUT_BUTTONS)) return;
        d.live.buttons[button] = down ? 0x80 : 0;
    });
}

void HOST_inputmove(int device, int32_t dx, int32_t dy, int32_t dz)
{
    withdevice(device, [dx, dy, dz](Device& d) {
        if (d.desc.type != HOST_DIDEVTYPE_MOUSE) return;
        // Saturating, so that a script of huge moves cannot overflow.
        auto add = [](int32_t& total, int32_t delta) {
            // Added in 64 bits: 2147483600 + 100 is held at 2147483647 instead of wrapping to a
            // negative total.
            int64_t sum = int64_t{total} + delta;
            total = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
        };
        add(d.live.motion[0], dx);
        add(d.live.motion[1], dy);
        add(d.live.motion[2], dz);
    });
}

void HOST_inputaxis(int device, HostInputAxis axis, int32_t deflection)
{
    withdevice(device, [axis, deflection](Device& d) {
        // The range test must come before the shift, since shifting by the mask's width or more is
        // undefined. A gamepad made by HOST_inputspec has only X and Y, so slider input is
        // ignored.
        if (!isgamecontroller(d.desc) || axis >= HOST_AXES || !(d.desc.axes >> axis & 1)) return;
        d.live.axes[axis] = std::clamp(deflection, -HOST_AXIS_FULL, HOST_AXIS_FULL);
    });
}

void HOST_inputpov(int device, uint32_t pov)
{
    withdevice(device, [pov](Device& d) {
        if (!isgamecontroller(d.desc) || d.desc.povs == 0) return;
        // 9000 is kept; 36000 or more centres the hat.
        d.live.pov = pov < 36000 ? pov : HOST_POV_CENTRED;
    });
}

// Reuses the slot of an unplugged device with the same id, so its index stays the same; otherwise
// appends. An id that is still attached gets a second entry.
int HOST_inputattach(const HostInputDeviceSpec& device)
{
    withdevice(-1, [](Device&) {});
    Machine& m = machine();
    std::lock_guard<std::mutex> hold(m.lock);
    for (size_t i = 0; i < m.devices.size(); i++) {
        Device& d = m.devices[i];
        if (d.desc.id != device.id || d.live.attached) continue;
        // Carried over the reset so that a count a reader remembers does not go backwards.
        uint32_t losses = d.live.losses;
        d.desc = device;
        d.desc.attached = true;
        d.live = idle(true);
        d.live.losses = losses;
        return static_cast<int>(i);
    }
    // Tested after the search, so a full list can still take back an unplugged device.
    if (m.devices.size() == MAX_DEVICES) return -1;
    m.devices.push_back(Device{device, idle(true)});
    m.devices.back().desc.attached = true;
    return static_cast<int>(m.devices.size() - 1);
}

void HOST_inputplug(int device, bool attached)
{
    withdevice(device, [attached](Device& d) {
        // A device plugged in again starts with nothing held.
        if (attached && !d.live.attached) {
            uint32_t losses = d.live.losses;
            d.live = idle(true);
            d.live.losses = losses;
        }
        // Unplugging leaves held keys and buttons in the state; they are cleared on the next
        // plugging in.
        d.live.attached = attached;
        d.desc.attached = attached;
    });
}

void HOST_inputlose(int device)
{
    withdevice(device, [](Device& d) { d.live.losses++; });
}

bool HOST_inputlive(int device, HostInputLive* out, bool take_motion)
{
    // Runs before the lock is taken, as a setter called from within the script would otherwise
    // deadlock.
    HOST_inputscriptrun();
    bool found = false;
    withdevice(device, [&](Device& d) {
        *out = d.live;
        // Cleared after the copy, so the caller gets the motion summed since the last take. The
        // sum is shared: one reader's take empties it for the others.
        if (take_motion) std::memset(d.live.motion, 0, sizeof d.live.motion);
        d.reads++;
        found = true;
    });
    return found;
}

uint32_t HOST_inputreads(int device)
{
    // Stays 0 when the index names no device.
    uint32_t reads = 0;
    withdevice(device, [&](Device& d) { reads = d.reads; });
    return reads;
}

uint32_t HOST_inputgeneration()
{
    // Installs the defaults first, so a first call reports 1, not 0.
    withdevice(-1, [](Device&) {});
    Machine& m = machine();
    std::lock_guard<std::mutex> hold(m.lock);
    return m.generation;
}
