// The DirectInput stand-in: DirectInput 5's interface object, device
// enumeration, device objects with their data formats, cooperative levels
// and properties, acquisition ("input lost" included), polling, capabilities
// and the immediate device state of keyboards, mice and joysticks.  It keeps
// DirectX's call shapes as plain functions returning DirectX results; objects
// are counted references released with HOST_dxrelease.  The devices and
// their live state are the input machine's (inputmachine.h).
#pragma once

#include "host/inputmachine.h"
#include "host/media.h" // HostResult, HostGuid

#include <cstdint>

struct HostWindow;
struct HostDirectInput;
struct HostDIDevice;

// ---- results ---------------------------------------------------------------------

constexpr HostResult HOST_DI_OK = 0;
constexpr HostResult HOST_DI_NOEFFECT = 1;     // nothing to do (already acquired, not a polled device)
constexpr HostResult HOST_DI_POLLEDDEVICE = 2; // acquired; the device must be polled
constexpr HostResult HOST_DIERR_NOTFOUND = HOST_result(0x80070002u);
constexpr HostResult HOST_DIERR_OTHERAPPHASPRIO = HOST_result(0x80070005u);
constexpr HostResult HOST_DIERR_NOTACQUIRED = HOST_result(0x8007000Cu);
constexpr HostResult HOST_DIERR_NOTINITIALIZED = HOST_result(0x80070015u);
constexpr HostResult HOST_DIERR_INPUTLOST = HOST_result(0x8007001Eu);
constexpr HostResult HOST_DIERR_ACQUIRED = HOST_result(0x800700AAu);
constexpr HostResult HOST_DIERR_OLDDIRECTINPUTVERSION = HOST_result(0x8007047Eu);
constexpr HostResult HOST_DIERR_BETADIRECTINPUTVERSION = HOST_result(0x80070481u);
constexpr HostResult HOST_DIERR_DEVICENOTREG = HOST_REGDB_E_CLASSNOTREG;
constexpr HostResult HOST_DIERR_INVALIDPARAM = HOST_E_INVALIDARG;
constexpr HostResult HOST_DIERR_UNSUPPORTED = HOST_E_NOTIMPL;
constexpr HostResult HOST_DIERR_NOINTERFACE = HOST_E_NOINTERFACE;
constexpr HostResult HOST_DIERR_NOAGGREGATION = HOST_CLASS_E_NOAGGREGATION;
constexpr HostResult HOST_DIERR_DEVICEFULL = HOST_result(0x80040201u);
// Acquiring a device that is not plugged in (a later DirectInput's name).
constexpr HostResult HOST_DIERR_UNPLUGGED = HOST_result(0x80040209u);

// ---- the DirectInput object ----------------------------------------------------------

constexpr uint32_t HOST_DIRECTINPUT_VERSION = 0x0500;

// DirectInputCreateA: instance is not used; version must be 0x0300..0x0500.
// outer must be null.
HostResult HOST_dicreate(void* instance, uint32_t version, HostDirectInput** out, void* outer);
// Makes HOST_dicreate fail with HOST_DIERR_DEVICENOTREG (tests of a machine
// without DirectInput).
void HOST_difailcreate(bool fail);

// The device-type word of an instance: type | subtype << 8.
constexpr uint8_t HOST_didevicetype(uint32_t devtype)
{
    return static_cast<uint8_t>(devtype);
}
constexpr uint8_t HOST_didevicesubtype(uint32_t devtype)
{
    return static_cast<uint8_t>(devtype >> 8);
}

// A DIDEVICEINSTANCE.
struct HostDIDeviceInstance {
    uint32_t size;
    HostGuid instance; // names the device for HOST_dicreatedevice
    HostGuid product;
    uint32_t devtype;
    char instancename[260];
    char productname[260];
    HostGuid ffdriver;
};

constexpr uint32_t HOST_DIEDFL_ALLDEVICES = 0x0;
constexpr uint32_t HOST_DIEDFL_ATTACHEDONLY = 0x1;
constexpr uint32_t HOST_DIEDFL_FORCEFEEDBACK = 0x100;
constexpr int HOST_DIENUM_STOP = 0;
constexpr int HOST_DIENUM_CONTINUE = 1;

using HostDIEnumDevicesCallback = int (*)(const HostDIDeviceInstance* instance, void* context);
// Calls back for each device of the machine, in its order, whose type is
// devtype (0: every type) and that fits the flags, until the callback
// answers HOST_DIENUM_STOP.
HostResult HOST_dienumdevices(HostDirectInput* di, uint32_t devtype, HostDIEnumDevicesCallback callback, void* context,
                              uint32_t flags);
// A device object for an instance identifier; HOST_DIERR_DEVICENOTREG when no
// attached device has it.  outer must be null.
HostResult HOST_dicreatedevice(HostDirectInput* di, const HostGuid& instance, HostDIDevice** out, void* outer);

// The device interfaces a device object answers for: the first and the
// second (polling and effects) version.
inline constexpr HostGuid HOST_IID_IDirectInputDeviceA = HOST_guid(0x5944E680, 0xC92E, 0x11CF, 0xBFC7444553540000);
inline constexpr HostGuid HOST_IID_IDirectInputDevice2A = HOST_guid(0x5944E682, 0xC92E, 0x11CF, 0xBFC7444553540000);
// Another reference to the same object under one of those interfaces.
HostResult HOST_diqueryinterface(HostDIDevice* device, const HostGuid& iid, HostDIDevice** out);

uint32_t HOST_dxrelease(HostDirectInput* object);
// The last release of a device object unacquires it.
uint32_t HOST_dxrelease(HostDIDevice* object);

// ---- device set-up ------------------------------------------------------------------------

// The three standard data formats: what a device's state record holds.
struct HostDIDataFormat {
    uint32_t flags;    // HOST_DIDF_*
    uint32_t datasize; // bytes of the state record
    uint8_t devtype;   // the kind of device it describes
};
constexpr uint32_t HOST_DIDF_ABSAXIS = 0x1;
constexpr uint32_t HOST_DIDF_RELAXIS = 0x2;
extern const HostDIDataFormat HOST_c_dfDIKeyboard; // 256 key bytes
extern const HostDIDataFormat HOST_c_dfDIMouse;    // HostDIMouseState
extern const HostDIDataFormat HOST_c_dfDIJoystick; // HostDIJoyState

// HOST_DIERR_INVALIDPARAM when the format does not suit the device.
HostResult HOST_didevsetdataformat(HostDIDevice* device, const HostDIDataFormat* format);

constexpr uint32_t HOST_DISCL_EXCLUSIVE = 0x1;
constexpr uint32_t HOST_DISCL_NONEXCLUSIVE = 0x2;
constexpr uint32_t HOST_DISCL_FOREGROUND = 0x4;
constexpr uint32_t HOST_DISCL_BACKGROUND = 0x8;
// One of exclusive and non-exclusive and one of foreground and background.
// Exclusive: no other device object acquires the device meanwhile.
HostResult HOST_didevsetcooperativelevel(HostDIDevice* device, HostWindow* window, uint32_t flags);

// Properties.
constexpr uint32_t HOST_DIPROP_BUFFERSIZE = 1;
constexpr uint32_t HOST_DIPROP_AXISMODE = 2;
constexpr uint32_t HOST_DIPROP_RANGE = 4;
constexpr uint32_t HOST_DIPROP_DEADZONE = 5;
constexpr uint32_t HOST_DIPROP_SATURATION = 6;

constexpr uint32_t HOST_DIPH_DEVICE = 0;
constexpr uint32_t HOST_DIPH_BYOFFSET = 1;

constexpr uint32_t HOST_DIPROPAXISMODE_ABS = 0;
constexpr uint32_t HOST_DIPROPAXISMODE_REL = 1;

// Offsets of the axes in the joystick state record, which name them in a
// property header.
constexpr uint32_t HOST_DIJOFS_X = 0;
constexpr uint32_t HOST_DIJOFS_Y = 4;
constexpr uint32_t HOST_DIJOFS_Z = 8;
constexpr uint32_t HOST_DIJOFS_SLIDER0 = 24;
constexpr uint32_t HOST_DIJOFS_SLIDER1 = 28;

// A property record starts with this header; size is the whole record's.
struct HostDIPropHeader {
    uint32_t size;
    uint32_t headersize;
    uint32_t obj; // the axis offset with HOST_DIPH_BYOFFSET, 0 with HOST_DIPH_DEVICE
    uint32_t how;
};
// Buffer size, axis mode, dead zone and saturation (0..10000 of the axis).
struct HostDIPropDword {
    HostDIPropHeader header;
    uint32_t data;
};
struct HostDIPropRange {
    HostDIPropHeader header;
    int32_t min;
    int32_t max;
};

// Set before acquiring (HOST_DIERR_ACQUIRED after).  Range, dead zone and
// saturation concern a joystick's axes (HOST_DIERR_NOTFOUND for an axis the
// device lacks, HOST_DIERR_UNSUPPORTED on a keyboard or mouse), the axis mode
// the whole device, the buffer size the whole device (recorded only: the
// stand-in offers no buffered data).
HostResult HOST_didevsetproperty(HostDIDevice* device, uint32_t property, const HostDIPropHeader* header);
HostResult HOST_didevgetproperty(HostDIDevice* device, uint32_t property, HostDIPropHeader* header);

// ---- capabilities, acquisition and state -----------------------------------------------------

constexpr uint32_t HOST_DIDC_ATTACHED = 0x1;
constexpr uint32_t HOST_DIDC_POLLEDDEVICE = 0x2;
constexpr uint32_t HOST_DIDC_FORCEFEEDBACK = 0x100;

// A DIDEVCAPS; size must be 44 before the call.
struct HostDIDevCaps {
    uint32_t size;
    uint32_t flags; // HOST_DIDC_*
    uint32_t devtype;
    uint32_t axes;
    uint32_t buttons; // the keys of a keyboard
    uint32_t povs;
    uint32_t ffsampleperiod;
    uint32_t ffminresolution;
    uint32_t firmwarerevision;
    uint32_t hardwarerevision;
    uint32_t ffdriverversion;
};
constexpr uint32_t HOST_DIDEVCAPS_SIZE = 44;
HostResult HOST_didevgetcapabilities(HostDIDevice* device, HostDIDevCaps* caps);

// HOST_DI_OK, HOST_DI_POLLEDDEVICE for a polled device, HOST_DI_NOEFFECT when
// already acquired; fails without a data format (HOST_DIERR_INVALIDPARAM),
// while another object holds the device exclusively
// (HOST_DIERR_OTHERAPPHASPRIO) and when it is unplugged
// (HOST_DIERR_UNPLUGGED).  Mouse movement counts from the acquisition on.
HostResult HOST_didevacquire(HostDIDevice* device);
HostResult HOST_didevunacquire(HostDIDevice* device);
// Takes a polled device's state now; HOST_DI_NOEFFECT for other devices.
HostResult HOST_didevpoll(HostDIDevice* device);

// The state records.
struct HostDIMouseState {
    int32_t x; // movement since the last read, or position in absolute mode
    int32_t y;
    int32_t z;          // the wheel
    uint8_t buttons[4]; // 0x80: down
};
struct HostDIJoyState {
    int32_t x, y, z;
    int32_t rx, ry, rz;
    int32_t sliders[2];
    uint32_t povs[4]; // 0xFFFFFFFF: centred
    uint8_t buttons[32];
};

// Fills the state record (size must be the data format's size).  An acquired
// device that was taken away or unplugged reads HOST_DIERR_INPUTLOST once
// and is no longer acquired; an unacquired one reads
// HOST_DIERR_NOTACQUIRED.
HostResult HOST_didevgetdevicestate(HostDIDevice* device, uint32_t size, void* data);

// ---- effect types ------------------------------------------------------------------------

// DirectInput's identifiers of the effect types.
inline constexpr HostGuid HOST_GUID_ConstantForce = HOST_guid(0x13541C20, 0x8E33, 0x11D0, 0x9AD000A0C9A06E35);
inline constexpr HostGuid HOST_GUID_RampForce = HOST_guid(0x13541C21, 0x8E33, 0x11D0, 0x9AD000A0C9A06E35);
inline constexpr HostGuid HOST_GUID_Square = HOST_guid(0x13541C22, 0x8E33, 0x11D0, 0x9AD000A0C9A06E35);
inline constexpr HostGuid HOST_GUID_Sine = HOST_guid(0x13541C23, 0x8E33, 0x11D0, 0x9AD000A0C9A06E35);
inline constexpr HostGuid HOST_GUID_Triangle = HOST_guid(0x13541C24, 0x8E33, 0x11D0, 0x9AD000A0C9A06E35);
inline constexpr HostGuid HOST_GUID_Spring = HOST_guid(0x13541C27, 0x8E33, 0x11D0, 0x9AD000A0C9A06E35);
inline constexpr HostGuid HOST_GUID_Damper = HOST_guid(0x13541C28, 0x8E33, 0x11D0, 0x9AD000A0C9A06E35);
inline constexpr HostGuid HOST_GUID_Inertia = HOST_guid(0x13541C29, 0x8E33, 0x11D0, 0x9AD000A0C9A06E35);

// Whether a mouse is acquired exclusively: the program reads it as its own
// pointer, so a real window keeps the desktop's mouse for it (sdl_mouse.cpp).
bool HOST_dimouseheld();

// ---- inspection (tests) ------------------------------------------------------------------

// DirectInput objects and device objects not released yet.
uint32_t HOST_diliveobjects();
