// The device table: DirectInput's start and shutdown, the enumeration of the
// attached devices with their formats and properties, the force-feedback
// project, and the table's queries.
#include "input/device.h"

#include "graphics/display.h"
#include "host/iforce.h"
#include "input/ctrl.h"
#include "input/ff.h"
#include "platform/app.h"
#include "platform/archive.h"
#include "platform/bytes.h"
#include "platform/heap.h"

#include <cstdio>
#include <cstring>

InputDevice CTRL_devices[CTRL_DEVICES];
uint8_t CTRL_devicecount = 0;
HostResult CTRL_lastresult = HOST_DI_OK;

namespace {

// The force-feedback project is entry 85 of the holding archive.
const char* const HOLDINGARCHIVE = "holding.dat";
constexpr uint32_t HOLDINGDIRECTORY = 1080;
constexpr uint32_t FFPROJECTENTRY = 85;

// Joystick axes read -255..255, with a dead zone of a fifth of the travel.
constexpr int32_t AXISRANGE = 255;
constexpr uint32_t AXISDEADZONE = 2000;

HostDirectInput* directinput = nullptr;
HostIFProject* project = nullptr;
void* projectmemory = nullptr;

// The template record: no device, everything zero.
void CTRL_resetdevice(InputDevice& device)
{
    device.acquired = 0;
    device.device = nullptr;
    std::memset(&device.caps, 0, sizeof device.caps);
    device.kind = CTRL_KINDNONE;
    device.subtype = 0;
    std::memset(device.state, 0, sizeof device.state);
    device.lastactive = 0;
    device.name[0] = 0;
    LIST_initlocked(&device.effects);
}

HostDIPropHeader propertyheader(uint32_t size, uint32_t obj, uint32_t how)
{
    return HostDIPropHeader{size, sizeof(HostDIPropHeader), obj, how};
}

HostResult setdword(HostDIDevice* device, uint32_t property, uint32_t obj, uint32_t how, uint32_t value)
{
    HostDIPropDword record{propertyheader(sizeof(HostDIPropDword), obj, how), value};
    return CTRL_lastresult = HOST_didevsetproperty(device, property, &record.header);
}

// Range and dead zone of one joystick axis; false when either is refused.
bool setaxis(HostDIDevice* device, uint32_t offset)
{
    HostDIPropRange range{propertyheader(sizeof(HostDIPropRange), offset, HOST_DIPH_BYOFFSET), -AXISRANGE, AXISRANGE};
    CTRL_lastresult = HOST_didevsetproperty(device, HOST_DIPROP_RANGE, &range.header);
    if (HOST_failed(CTRL_lastresult)) return false;
    return !HOST_failed(setdword(device, HOST_DIPROP_DEADZONE, offset, HOST_DIPH_BYOFFSET, AXISDEADZONE));
}

// The properties a device of that type needs; false when one that matters
// is refused (a joystick may lack its sliders).
bool setproperties(HostDIDevice* device, uint8_t type)
{
    switch (type) {
    case HOST_DIDEVTYPE_MOUSE:
        return !HOST_failed(setdword(device, HOST_DIPROP_AXISMODE, 0, HOST_DIPH_DEVICE, HOST_DIPROPAXISMODE_REL));
    case HOST_DIDEVTYPE_KEYBOARD:
        return !HOST_failed(setdword(device, HOST_DIPROP_BUFFERSIZE, 0, HOST_DIPH_DEVICE, 256));
    default:
        if (!setaxis(device, HOST_DIJOFS_X) || !setaxis(device, HOST_DIJOFS_Y)) return false;
        setaxis(device, HOST_DIJOFS_SLIDER0);
        setaxis(device, HOST_DIJOFS_SLIDER1);
        return true;
    }
}

// Gives a record's interface back and makes it the template again.
void dropdevice(InputDevice& device)
{
    HOST_dxrelease(device.device);
    CTRL_resetdevice(device);
}

// Whether a project's header and its stated length fit the bytes read.
bool projectfits(const void* block, uint32_t size)
{
    const ByteSpan bytes{static_cast<const uint8_t*>(block), size};
    return size >= HOST_IFP_HEADER && BYTES_le32(bytes, 4) <= size;
}

// Reads the effect project into a heap block and hands it to the library.
void loadproject()
{
    ArchiveHandle archive = ARC_findbyptr(HOLDINGARCHIVE);
    bool opened = archive == ARC_NONE;
    if (opened) archive = ARC_open(HOLDINGARCHIVE, HOLDINGDIRECTORY);
    if (archive == ARC_NONE) return;
    uint32_t size = ARC_entrysize(archive, FFPROJECTENTRY);
    if (size >= HOST_IFP_HEADER && size <= 0x7FFFFFFF) {
        projectmemory = MEM_alloc(0, (size + 3) & ~3u);
        if (projectmemory && ARC_readinto(archive, FFPROJECTENTRY, projectmemory) && projectfits(projectmemory, size))
            project = IFLoadProjectPointer(projectmemory, nullptr);
    }
    if (opened) ARC_close(archive);
}

void releasehostobjects()
{
    for (InputDevice& device : CTRL_devices) {
        if (device.acquired) CTRL_lastresult = HOST_didevunacquire(device.device);
        device.acquired = 0;
        HOST_dxrelease(device.device);
        device.device = nullptr;
    }
    CTRL_devicecount = 0;
    HOST_dxrelease(directinput);
    directinput = nullptr;
    if (project) IFReleaseProject(project);
    project = nullptr;
}

} // namespace

int32_t CTRL_devinit()
{
    // A second start (controllers re-detected) gives the first one back.
    if (directinput || project || projectmemory) CTRL_devshutdown();
    for (InputDevice& device : CTRL_devices)
        CTRL_resetdevice(device);
    for (int32_t& level : FF_levels)
        level = FF_NOLEVEL;
    CTRL_devicecount = 0;
    CTRL_lastresult = HOST_dicreate(nullptr, HOST_DIRECTINPUT_VERSION, &directinput, nullptr);
    if (HOST_failed(CTRL_lastresult)) {
        directinput = nullptr;
        return 0;
    }
    CTRL_lastresult = HOST_dienumdevices(directinput, 0, CTRL_enumdevice, nullptr, HOST_DIEDFL_ATTACHEDONLY);
    loadproject();
    return 1;
}

int CTRL_enumdevice(const HostDIDeviceInstance* instance, void*)
{
    if (CTRL_devicecount >= CTRL_DEVICES) return HOST_DIENUM_STOP;
    uint8_t type = HOST_didevicetype(instance->devtype);
    uint8_t subtype = HOST_didevicesubtype(instance->devtype);
    const HostDIDataFormat* format = nullptr;
    uint32_t cooplevel = 0;
    switch (type) {
    case HOST_DIDEVTYPE_MOUSE:
        format = &HOST_c_dfDIMouse;
        cooplevel = HOST_DISCL_EXCLUSIVE | HOST_DISCL_FOREGROUND;
        break;
    case HOST_DIDEVTYPE_KEYBOARD:
        format = &HOST_c_dfDIKeyboard;
        cooplevel = HOST_DISCL_NONEXCLUSIVE | HOST_DISCL_FOREGROUND;
        break;
    case HOST_DIDEVTYPE_JOYSTICK:
        format = &HOST_c_dfDIJoystick;
        cooplevel = HOST_DISCL_EXCLUSIVE | HOST_DISCL_FOREGROUND;
        break;
    default:
        return HOST_DIENUM_CONTINUE;
    }

    // A device that cannot be made or lacks the second interface is passed by.
    InputDevice& device = CTRL_devices[CTRL_devicecount];
    HostDIDevice* first = nullptr;
    CTRL_lastresult = HOST_dicreatedevice(directinput, instance->instance, &first, nullptr);
    if (HOST_failed(CTRL_lastresult)) return HOST_DIENUM_CONTINUE;
    CTRL_lastresult = HOST_diqueryinterface(first, HOST_IID_IDirectInputDevice2A, &device.device);
    HOST_dxrelease(first);
    if (HOST_failed(CTRL_lastresult)) {
        CTRL_resetdevice(device);
        return HOST_DIENUM_CONTINUE;
    }
    CTRL_lastresult = HOST_didevsetdataformat(device.device, format);
    CTRL_lastresult = HOST_didevsetcooperativelevel(device.device, APP_window.load(), cooplevel);

    if (!setproperties(device.device, type)) {
        dropdevice(device);
        return HOST_DIENUM_STOP;
    }
    device.caps.size = HOST_DIDEVCAPS_SIZE;
    CTRL_lastresult = HOST_didevgetcapabilities(device.device, &device.caps);
    if (HOST_failed(CTRL_lastresult)) {
        dropdevice(device);
        return HOST_DIENUM_STOP;
    }
    device.kind = CTRL_devkindfromtype(type, subtype);
    device.subtype = subtype;
    std::snprintf(device.name, sizeof device.name, "%s", instance->productname);

    std::memset(device.state, 0, sizeof device.state);
    CTRL_lastresult = HOST_didevacquire(device.device);
    if (HOST_failed(CTRL_lastresult)) {
        dropdevice(device); // the next device takes the record
        return HOST_DIENUM_CONTINUE;
    }
    device.acquired = 1;
    CTRL_devicecount++;
    return HOST_DIENUM_CONTINUE;
}

void CTRL_devshutdown()
{
    // Every device's effects go, also those of a device lost since they were
    // made: their effect objects hold the device.
    for (uint32_t device = 0; device < CTRL_DEVICES; device++)
        FF_releaseall(static_cast<int32_t>(device));
    releasehostobjects();
    if (projectmemory) MEM_free(0, projectmemory);
    projectmemory = nullptr;
}

void CTRL_devabandon()
{
    releasehostobjects();
    projectmemory = nullptr;
    for (InputDevice& device : CTRL_devices)
        CTRL_resetdevice(device);
}

// ---- queries ------------------------------------------------------------------------------

int32_t CTRL_devicelive(uint32_t device)
{
    if (device >= CTRL_DEVICES || !CTRL_devices[device].acquired) return 0;
    uint8_t kind = CTRL_devices[device].kind;
    return kind == CTRL_KINDMOUSE || kind == CTRL_KINDKEYBOARD || kind == CTRL_KINDJOYSTICK || kind == CTRL_KINDGAMEPAD;
}

uint8_t CTRL_devicekind(uint32_t device)
{
    return device < CTRL_DEVICES ? CTRL_devices[device].kind : 0;
}

void CTRL_devicename(uint32_t device, char* buffer, uint32_t length)
{
    if (!buffer || length == 0) return;
    const char* name = device < CTRL_DEVICES ? CTRL_devices[device].name : "NO DEVICE";
    std::snprintf(buffer, length, "%s", name);
}

void CTRL_devicecaps(uint32_t device, DeviceCaps* out)
{
    if (device >= CTRL_devicecount) {
        *out = DeviceCaps{CTRL_KINDNONE, 0, 0, 0};
        return;
    }
    const InputDevice& record = CTRL_devices[device];
    out->kind = record.kind;
    out->axes = record.caps.axes;
    bool keyboard = record.kind == CTRL_KINDKEYBOARD;
    out->buttons = keyboard ? 0 : record.caps.buttons;
    out->keys = keyboard ? record.caps.buttons : 0;
}

int32_t CTRL_hasforcefeedback(uint32_t device)
{
    return device < CTRL_DEVICES && CTRL_devices[device].caps.flags & HOST_DIDC_FORCEFEEDBACK ? 1 : 0;
}

int32_t CTRL_nextdevice(uint32_t kind, int32_t after)
{
    for (int32_t i = after < -1 ? 0 : after + 1; i < static_cast<int32_t>(CTRL_DEVICES); i++)
        if (CTRL_devices[i].kind == kind) return i;
    return -1;
}

uint8_t CTRL_devkindfromtype(uint8_t type, uint8_t subtype)
{
    switch (type) {
    case HOST_DIDEVTYPE_MOUSE:
        return CTRL_KINDMOUSE;
    case HOST_DIDEVTYPE_KEYBOARD:
        return CTRL_KINDKEYBOARD;
    case HOST_DIDEVTYPE_JOYSTICK:
        return subtype == HOST_DIDEVTYPEJOYSTICK_GAMEPAD || subtype == HOST_DIDEVTYPEJOYSTICK_UNKNOWN
                   ? CTRL_KINDGAMEPAD
                   : CTRL_KINDJOYSTICK;
    default:
        return CTRL_KINDNONE;
    }
}

HostIFProject* CTRL_ffproject()
{
    return project;
}

namespace {

// The display shutdown closes the input devices after the render core.
[[maybe_unused]] const bool displayhookset = [] {
    DISP_hooks.devicesshutdown = CTRL_devshutdown;
    return true;
}();

} // namespace
