// The input devices: DirectInput started, the attached keyboards, mice,
// joysticks and gamepads kept in a table of 16, read once per game tick, and
// handed out as fixed-layout readouts; the force-feedback effect project.
#pragma once

#include "host/dinput.h"
#include "platform/llist.h"

#include <cstdint>

struct HostIFProject;

constexpr uint32_t CTRL_DEVICES = 16;

// The readout's data: 87 bytes in four bit sections and the previous keys.
constexpr uint32_t CTRL_DATABYTES = 87;
constexpr uint32_t CTRL_KEYBITS = 0;      // keyboard: 32 bytes of key bits (section 0)
constexpr uint32_t CTRL_BUTTONBITS = 32;  // 5 bytes of button bits (section 1)
constexpr uint32_t CTRL_DIRBITS = 37;     // 2 bytes of direction bits (section 2)
constexpr uint32_t CTRL_AXISWORDS = 39;   // 16 bytes of axis words (section 3)
constexpr uint32_t CTRL_PREVKEYBITS = 55; // keyboard: the key bits of the previous read
constexpr uint32_t CTRL_STICKX = 39;      // joystick x and y, signed 16-bit
constexpr uint32_t CTRL_STICKY = 41;
constexpr uint32_t CTRL_MOUSEX = 47; // mouse movement x, y and wheel, signed 16-bit
constexpr uint32_t CTRL_MOUSEY = 49;
constexpr uint32_t CTRL_MOUSEZ = 51;

struct InputDevice {
    int32_t acquired;     // 1 while acquired and readable
    HostDIDevice* device; // the second-version device interface
    HostDIDevCaps caps;
    uint8_t kind; // CTRL_KIND*
    uint8_t subtype;
    uint8_t state[CTRL_DATABYTES];
    int32_t lastactive; // the game tick at which a key, button or direction was last active
    char name[260];     // the product name
    LockedList effects; // its force-feedback effects
};

// A device's state as callers get it.
struct DeviceReadout {
    uint32_t kind; // CTRL_KIND*; CTRL_KINDNONE when absent or unreadable
    uint8_t data[CTRL_DATABYTES];
};

// Kind, axes and, for a keyboard its keys, for others their buttons.
struct DeviceCaps {
    uint32_t kind;
    uint32_t axes;
    uint32_t buttons;
    uint32_t keys;
};

extern InputDevice CTRL_devices[CTRL_DEVICES];
extern uint8_t CTRL_devicecount;
// The result of the last DirectInput call, for diagnosis.
extern HostResult CTRL_lastresult;

// Starts DirectInput (releasing a former start), enumerates the attached
// devices and loads the force-feedback project; 0 without DirectInput.
int32_t CTRL_devinit();
// The enumeration callback: 1 to go on, 0 to stop.
int CTRL_enumdevice(const HostDIDeviceInstance* instance, void* context);
// Releases the effects, the devices, DirectInput and the effect project.
void CTRL_devshutdown();
// Forgets what a former run left in its heap (the effect project's block and
// the effects) without freeing it: that heap is gone.  Host objects are
// released.
void CTRL_devabandon();

int32_t CTRL_devpollall();
void CTRL_devpoll(uint32_t device);
void CTRL_devicestate(uint32_t device, DeviceReadout* out);
int32_t CTRL_devicelive(uint32_t device);

uint8_t CTRL_devicekind(uint32_t device);
void CTRL_devicename(uint32_t device, char* buffer, uint32_t length);
void CTRL_devicecaps(uint32_t device, DeviceCaps* out);
int32_t CTRL_hasforcefeedback(uint32_t device);
// The next device after `after` (-1 to start) of that kind, or -1.
int32_t CTRL_nextdevice(uint32_t kind, int32_t after);
uint8_t CTRL_devkindfromtype(uint8_t type, uint8_t subtype);

// Keyboard queries; a null readout reads the device now.
uint32_t CTRL_keyscan(uint32_t device, uint32_t start, const DeviceReadout* readout, int32_t onlynew);
int32_t CTRL_anykeydown(uint32_t device, const DeviceReadout* readout);
int32_t CTRL_shiftstate(uint32_t device);

// Readout helpers no game code calls.
void CTRL_clearreadout(DeviceReadout* readout);
int32_t CTRL_samereadout(const DeviceReadout* a, const DeviceReadout* b);
// ORs the bit sections of from into into; each axis word keeps the larger
// magnitude.
void CTRL_mergereadout(DeviceReadout* into, const DeviceReadout* from);

// The loaded force-feedback project, or null.
HostIFProject* CTRL_ffproject();

// Signed 16-bit words of readout data.
int16_t CTRL_dataword(const uint8_t* data, uint32_t offset);
void CTRL_setdataword(uint8_t* data, uint32_t offset, int32_t value); // saturated to 16 bits
