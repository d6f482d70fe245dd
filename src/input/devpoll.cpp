// Reading the devices once per game tick into their state data, and handing
// that state out as readouts: the keyboard queries and the readout helpers.
#include "input/ctrl.h"
#include "input/device.h"
#include "platform/bytes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A mouse at rest for a while moves slowly at first: its movement is divided
// by one for each second of rest, up to a minute.
constexpr int32_t MOUSE_RESTTICKS = 60;
constexpr int32_t MOUSE_MAXDIVISOR = 60;

// Keyboard key bits: 32 bytes, key k at bit k % 8 of byte k / 8.
constexpr uint32_t KEYBYTES = 32;
// The part of the data a mouse, joystick or gamepad fills.
constexpr uint32_t STICKDATA = CTRL_BUTTONBITS;
// Covers buttons, directions and axis words, bytes 32 to 54, and leaves out both sets of key bits.
constexpr uint32_t STICKDATABYTES = CTRL_PREVKEYBITS - CTRL_BUTTONBITS; // 23

// Because CTRL_KEYBITS is 0, passing data + CTRL_PREVKEYBITS tests the previous read instead. Code
// 42 is byte 5, bit 2.
bool keydown(const uint8_t* data, uint32_t code)
{
    return data[CTRL_KEYBITS + code / 8] >> (code % 8) & 1;
}

// The four direction bits of an x and y: right, left, down, up.
uint8_t directionbits(int32_t x, int32_t y)
{
    // A zero axis sets neither of its bits; x = -3 with y = 5 gives 2 | 4 = 6.
    return static_cast<uint8_t>((x > 0 ? 1 : 0) | (x < 0 ? 2 : 0) | (y > 0 ? 4 : 0) | (y < 0 ? 8 : 0));
}

void readkeyboard(InputDevice& device, const uint8_t* keys)
{
    // The old key bits must be saved before they are cleared; CTRL_keyscan compares the two sets
    // to find new presses.
    std::memcpy(device.state + CTRL_PREVKEYBITS, device.state + CTRL_KEYBITS, KEYBYTES);
    std::memset(device.state + CTRL_KEYBITS, 0, KEYBYTES);
    // DirectInput marks a held key with the high bit of its byte; 256 such bytes are packed here
    // into 32.
    for (uint32_t k = 0; k < HOST_INPUT_KEYS; k++)
        if (keys[k] & 0x80) device.state[CTRL_KEYBITS + k / 8] |= static_cast<uint8_t>(1u << (k % 8));
}

void readmouse(InputDevice& device, const HostDIMouseState& mouse)
{
    uint8_t* state = device.state;
    std::memset(state + STICKDATA, 0, STICKDATABYTES);
    // Mouse buttons use the fifth button byte and mouse directions the second direction byte.
    // Joysticks use the first four and the first, so key maps can tell them apart and merged
    // readouts do not mix them.
    for (int b = 0; b < 4; b++)
        if (mouse.buttons[b] & 0x80) state[CTRL_BUTTONBITS + 4] |= static_cast<uint8_t>(1u << b);
    // Uses lastactive from before this read, since CTRL_devpoll updates it afterwards. After 300
    // ticks of rest the divisor is 5 and a movement of 20 is stored as 4. The lower bound of 1
    // also prevents division by zero in the first second.
    int32_t rest = (CTRL_now() - device.lastactive) / MOUSE_RESTTICKS;
    int32_t divisor = std::clamp(rest, 1, MOUSE_MAXDIVISOR);
    CTRL_setdataword(state, CTRL_MOUSEX, mouse.x / divisor);
    CTRL_setdataword(state, CTRL_MOUSEY, mouse.y / divisor);
    CTRL_setdataword(state, CTRL_MOUSEZ, mouse.z / divisor);
    // Direction bits come from the undivided movement, so a movement too small to survive the
    // division still counts as activity and ends the rest.
    state[CTRL_DIRBITS + 1] =
        static_cast<uint8_t>(directionbits(mouse.x, mouse.y) | (mouse.z > 0 ? 16 : 0) | (mouse.z < 0 ? 32 : 0));
}

void readjoystick(InputDevice& device, const HostDIJoyState& joy)
{
    uint8_t* state = device.state;
    std::memset(state + STICKDATA, 0, STICKDATABYTES);
    for (uint32_t b = 0; b < 32; b++)
        if (joy.buttons[b] & 0x80) state[CTRL_BUTTONBITS + b / 8] |= static_cast<uint8_t>(1u << (b % 8));
    int32_t x = joy.x;
    int32_t y = joy.y;
    // A stick at rest lets a throttle slider steer instead.
    if (x == 0 && y == 0 && (joy.sliders[0] != 0 || joy.sliders[1] != 0)) {
        // Both the direction bits and the stick words below use these values, so a first slider at
        // 100 reads as x = -100, to the left.
        x = -joy.sliders[0];
        y = -joy.sliders[1];
    }
    // Any nonzero value sets a direction; the dead zone set when the device was enumerated keeps a
    // slightly off-centre stick at 0.
    state[CTRL_DIRBITS] = directionbits(x, y);
    CTRL_setdataword(state, CTRL_STICKX, x);
    CTRL_setdataword(state, CTRL_STICKY, y);
}

bool anyset(const uint8_t* bytes, uint32_t count)
{
    return std::any_of(bytes, bytes + count, [](uint8_t b) { return b != 0; });
}

} // namespace

// Refreshes one device's stored state, which CTRL_devicestate later copies out. A lost device is
// cleared and reacquired here but not read until the next poll.
void CTRL_devpoll(uint32_t index)
{
    if (index >= CTRL_DEVICES) return;
    InputDevice& device = CTRL_devices[index];
    uint8_t kind = device.kind;
    if (kind != CTRL_KINDMOUSE && kind != CTRL_KINDKEYBOARD && kind != CTRL_KINDJOYSTICK && kind != CTRL_KINDGAMEPAD)
        return;

    uint8_t keys[HOST_INPUT_KEYS];
    HostDIMouseState mouse{};
    HostDIJoyState joy{};
    // Starting from the lost result sends a device that is not acquired straight to the reacquire
    // branch, without reading it.
    HostResult result = HOST_DIERR_INPUTLOST;
    if (device.acquired) {
        // Devices flagged as polled need this call before their state is fetched; its own result
        // is soon overwritten by that of the read.
        if (device.caps.flags & HOST_DIDC_POLLEDDEVICE) CTRL_lastresult = HOST_didevpoll(device.device);
        if (kind == CTRL_KINDKEYBOARD) {
            result = HOST_didevgetdevicestate(device.device, sizeof keys, keys);
        } else if (kind == CTRL_KINDMOUSE) {
            result = HOST_didevgetdevicestate(device.device, sizeof mouse, &mouse);
        } else {
            result = HOST_didevgetdevicestate(device.device, sizeof joy, &joy);
        }
        CTRL_lastresult = result;
    }
    if (HOST_failed(result)) {
        // Lost to another program (or never acquired): nothing is held until
        // it can be acquired again.  Other failures keep the last state.
        if (result == HOST_DIERR_INPUTLOST) {
            // The previous key bits go too, so keys still held when the device comes back count as
            // newly pressed.
            std::memset(device.state, 0, sizeof device.state);
            CTRL_lastresult = HOST_didevacquire(device.device);
            device.acquired = HOST_failed(CTRL_lastresult) ? 0 : 1;
        }
        return;
    }

    if (kind == CTRL_KINDKEYBOARD) {
        readkeyboard(device, keys);
    } else if (kind == CTRL_KINDMOUSE) {
        readmouse(device, mouse);
    } else {
        readjoystick(device, joy);
    }
    // Axis words are left out of the test; sticks and mouse movement count through their direction
    // bits. This must follow the read, because readmouse needs the old lastactive.
    bool active = kind == CTRL_KINDKEYBOARD ? anyset(device.state + CTRL_KEYBITS, KEYBYTES)
                                            : anyset(device.state + CTRL_BUTTONBITS, CTRL_AXISWORDS - CTRL_BUTTONBITS);
    if (active) device.lastactive = CTRL_now();
}

int32_t CTRL_devpollall()
{
    // Enumeration fills the table without gaps, so the first CTRL_devicecount records are the ones
    // in use. A lost device stays in the count and is retried on each pass.
    for (uint32_t i = 0; i < CTRL_devicecount; i++)
        CTRL_devpoll(i);
    return CTRL_devicecount;
}

// Copies the state of the last poll without touching the hardware. The data is zeroed first, so an
// absent or lost device yields all zeros and a live one has zeros in the sections its kind does
// not fill.
void CTRL_devicestate(uint32_t device, DeviceReadout* out)
{
    std::memset(out->data, 0, sizeof out->data);
    if (!CTRL_devicelive(device)) {
        out->kind = CTRL_KINDNONE;
        return;
    }
    const InputDevice& record = CTRL_devices[device];
    out->kind = record.kind;
    if (record.kind == CTRL_KINDKEYBOARD) {
        std::memcpy(out->data + CTRL_PREVKEYBITS, record.state + CTRL_PREVKEYBITS, KEYBYTES);
        std::memcpy(out->data + CTRL_KEYBITS, record.state + CTRL_KEYBITS, KEYBYTES);
    } else {
        std::memcpy(out->data + STICKDATA, record.state + STICKDATA, STICKDATABYTES);
    }
}

// ---- keyboard queries --------------------------------------------------------------------

uint32_t CTRL_keyscan(uint32_t device, uint32_t start, const DeviceReadout* readout, int32_t onlynew)
{
    // The scan begins after start, so pass 0 at first and then the last code returned to go on.
    // Code 0 itself is never reported, which leaves 0 free to mean that nothing was found.
    DeviceReadout own;
    if (!readout) {
        CTRL_devicestate(device, &own);
        readout = &own;
    }
    for (uint32_t code = start + 1; code < HOST_INPUT_KEYS; code++) {
        if (!keydown(readout->data, code)) continue;
        if (onlynew && keydown(readout->data + CTRL_PREVKEYBITS, code)) continue;
        return code;
    }
    return 0;
}

// Looks at current key bits only, so a readout from a mouse or joystick gives 0.
int32_t CTRL_anykeydown(uint32_t device, const DeviceReadout* readout)
{
    DeviceReadout own;
    if (!readout) {
        CTRL_devicestate(device, &own);
        readout = &own;
    }
    return anyset(readout->data + CTRL_KEYBITS, KEYBYTES) ? 1 : 0;
}

int32_t CTRL_shiftstate(uint32_t device)
{
    DeviceReadout readout;
    CTRL_devicestate(device, &readout);
    bool shift = keydown(readout.data, 42) || keydown(readout.data, 54);
    // Key 58 being down inverts the result: 42 or 54 alone gives 1, 58 alone gives 1, and both
    // together give 0. It is the held state that counts, not a toggle.
    return shift != keydown(readout.data, 58) ? 1 : 0;
}

// ---- readout helpers -------------------------------------------------------------------------

void CTRL_clearreadout(DeviceReadout* readout)
{
    // Leaves the kind as it was.
    std::memset(readout->data, 0, sizeof readout->data);
}

// Compares all 87 bytes, previous key bits included, but not the kind. Two keyboards with the same
// keys down can still differ.
int32_t CTRL_samereadout(const DeviceReadout* a, const DeviceReadout* b)
{
    return std::memcmp(a->data, b->data, sizeof a->data) == 0 ? 1 : 0;
}

// The first 39 bytes are ORed, then eight words are compared by size: -200 against 150 keeps -200,
// and a tie keeps the value in into. The previous key bits and the kind of into stay unchanged.
void CTRL_mergereadout(DeviceReadout* into, const DeviceReadout* from)
{
    for (uint32_t i = 0; i < CTRL_AXISWORDS; i++)
        into->data[i] |= from->data[i];
    for (uint32_t at = CTRL_AXISWORDS; at < CTRL_PREVKEYBITS; at += 2) {
        int32_t mine = CTRL_dataword(into->data, at);
        int32_t theirs = CTRL_dataword(from->data, at);
        if (std::abs(theirs) > std::abs(mine)) CTRL_setdataword(into->data, at, theirs);
    }
}

// The offset is in bytes and the axis words start at odd offsets such as 39, so they are read
// through the byte helper, not a cast pointer.
int16_t CTRL_dataword(const uint8_t* data, uint32_t offset)
{
    return BYTES_les16(data + offset);
}

void CTRL_setdataword(uint8_t* data, uint32_t offset, int32_t value)
{
    // Without the clamp 40000 would wrap to -25536 and reverse the direction; it is stored as
    // 32767.
    BYTES_putle16(data + offset, static_cast<uint32_t>(std::clamp(value, -32768, 32767)));
}
