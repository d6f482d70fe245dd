// The DirectInput stand-in over the input machine's devices.
#include "host/dinput.h"

#include "host/dinput_internal.h"
#include "host/inputscript.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

// Turns snapshots of the input machine's devices into DirectInput-style objects and state records.
// Enumeration hands out identifiers built from a device's index and the list's generation, and a
// device object is created by finding its identifier again in the current list. A device then
// needs a data format before it can be acquired, and properties and cooperative level are refused
// while it is acquired. State reads go through readacquired, which drops the acquisition once the
// device is lost, and then through the fill function for the device's type. The live-object count
// and the table of exclusive holders are shared by all objects under one mutex.
const HostDIDataFormat HOST_c_dfDIKeyboard = {0, 256, HOST_DIDEVTYPE_KEYBOARD};
const HostDIDataFormat HOST_c_dfDIMouse = {HOST_DIDF_RELAXIS, 16, HOST_DIDEVTYPE_MOUSE};
const HostDIDataFormat HOST_c_dfDIJoystick = {HOST_DIDF_ABSAXIS, 80, HOST_DIDEVTYPE_JOYSTICK};

// HOST_didevgetdevicestate checks only the byte count before casting the caller's buffer, so these
// sizes must equal the datasize values above: 3 * 4 + 4 = 16 for the mouse, 8 * 4 + 4 * 4 + 32 =
// 80 for the joystick.
static_assert(sizeof(HostDIMouseState) == 16);
static_assert(sizeof(HostDIJoyState) == 80);
static_assert(sizeof(HostDIDevCaps) == HOST_DIDEVCAPS_SIZE);

namespace {

// State shared by all DirectInput and device objects. The fields are read and written with lock
// held; the mutex is not recursive, so a function holding it must not call unacquire or another
// function that takes it.
struct Objects {
    std::mutex lock;
    uint32_t live = 0;
    bool failcreate = false;
    // The pointers are not owned. An entry has to be gone before its device is deleted, because
    // HOST_dimouseheld follows them.
    std::map<int, HostDIDevice*> exclusive; // device index -> its exclusive holder
};

Objects& objects()
{
    // Allocated once and never destroyed, so the mutex and map stay usable even for calls made
    // while static objects are being torn down at exit.
    static Objects& o = *new Objects;
    return o;
}

// Packs the list position and the generation into the identifier, so one taken from an older list
// no longer matches after the generation changes. Index 2 gives a first word of 0x50490002.
HostGuid instanceguid(int index, uint32_t generation, uint8_t type)
{
    return HOST_guid(0x50490000u | static_cast<uint32_t>(index), static_cast<uint16_t>(generation), 0x11D2,
                     0x8000000000000000ull | type);
}

// Depends on type and subtype only, so two devices of the same kind share it. Type 4 with subtype
// 2 gives a first word of 0x50500402.
HostGuid productguid(uint8_t type, uint8_t subtype)
{
    return HOST_guid(0x50500000u | type << 8 | subtype, 0, 0x11D2, 0x8000000000000000ull);
}

bool iscontroller(const HostDIDevice* device)
{
    return device->desc.type == HOST_DIDEVTYPE_JOYSTICK;
}

// The live state, or false when the device is gone: unplugged, or from an
// older device list.
bool readlive(HostDIDevice* device, HostInputLive* live, bool take_motion)
{
    // The index is meaningful only within the list it came from; after a generation change it
    // could name a different device, so this test comes before the lookup.
    if (device->generation != HOST_inputgeneration()) return false;
    if (!HOST_inputlive(device->index, live, take_motion)) return false;
    return live->attached;
}

// Clears the acquisition and gives up the exclusive claim, if there is one. Takes the objects lock
// itself, so callers must not hold it.
void unacquire(HostDIDevice* device)
{
    if (!device->acquired) return;
    device->acquired = false;
    Objects& o = objects();
    std::lock_guard<std::mutex> hold(o.lock);
    auto it = o.exclusive.find(device->index);
    // The entry may belong to another object for the same device when this one was acquired
    // non-exclusively; only the holder may remove it.
    if (it != o.exclusive.end() && it->second == device) o.exclusive.erase(it);
}

// A read of an acquired device: false (and the device unacquired) when the
// device was taken away or unplugged since it was acquired.
bool readacquired(HostDIDevice* device, HostInputLive* live, bool take_motion)
{
    // The loss count was noted at acquisition. A different count now means the device was taken
    // away in between, even if it is attached again.
    if (readlive(device, live, take_motion) && live->losses == device->losses) return true;
    unacquire(device);
    return false;
}

// An axis position in the range the program set: the dead zone round the
// middle reads as the middle, the saturation as the end, and the travel in
// between is spread over the rest, the same either way from the middle.
int32_t axisvalue(const HostDIDevice* device, int axis, int32_t deflection)
{
    // Widened before negating, so the most negative 32-bit value does not overflow. The products
    // and the range width below need 64 bits too.
    int64_t amount = deflection < 0 ? -int64_t{deflection} : deflection;
    int64_t dead = device->deadzone[axis];
    // Keeps the divisor below at least 1 when the saturation is not above the dead zone. With both
    // at 5000, full becomes 5001: 5000 still reads as the middle and 5001 as the end.
    int64_t full = std::max<int64_t>(device->saturation[axis], dead + 1);
    int64_t low = device->rangemin[axis];
    int64_t high = device->rangemax[axis];
    // Returns the exact end, which the rounded formula can miss: for the range 0..65535 it would
    // give 32767 + 32767 = 65534.
    if (amount >= full) return static_cast<int32_t>(deflection < 0 ? low : high);
    // With HOST_AXIS_FULL at 10000, dead zone 2000, saturation 9000 and range -1000..1000, a
    // deflection of 5500 gives travel 3500 * 10000 / 7000 = 5000, an offset of 500 and the result
    // 500; -5500 gives -500.
    int64_t travel = amount > dead ? (amount - dead) * HOST_AXIS_FULL / (full - dead) : 0;
    int64_t offset = travel * (high - low) / (2 * HOST_AXIS_FULL);
    int64_t middle = low + (high - low) / 2;
    return static_cast<int32_t>(deflection < 0 ? middle - offset : middle + offset);
}

void fillkeyboard(const HostInputLive& live, uint8_t* out)
{
    std::memcpy(out, live.keys, HOST_INPUT_KEYS);
}

// Relative mode reports the motion of this read alone. Absolute mode adds it to a running position
// kept in the device object, which acquiring does not reset.
void fillmouse(HostDIDevice* device, const HostInputLive& live, HostDIMouseState* out)
{
    int32_t* axes[3] = {&out->x, &out->y, &out->z};
    for (int i = 0; i < 3; i++) {
        if (device->axismode == HOST_DIPROPAXISMODE_REL) {
            *axes[i] = live.motion[i];
        } else {
            device->position[i] += live.motion[i];
            *axes[i] = device->position[i];
        }
    }
    std::memcpy(out->buttons, live.buttons, sizeof out->buttons);
}

void filljoystick(const HostDIDevice* device, const HostInputLive& live, HostDIJoyState* out)
{
    // The order must follow the record's layout, because propertyaxes turns a byte offset into an
    // index by dividing by 4. Offset 24 is index 6, the first slider.
    int32_t* axes[HOST_AXES] = {&out->x,  &out->y,  &out->z,          &out->rx,
                                &out->ry, &out->rz, &out->sliders[0], &out->sliders[1]};
    // An axis the device lacks reads 0 whatever its range. With an axis mask of 0x3 only x and y
    // are scaled.
    for (int i = 0; i < HOST_AXES; i++)
        *axes[i] = device->desc.axes >> i & 1 ? axisvalue(device, i, live.axes[i]) : 0;
    // All four hats start centred, and at most the first is then filled from the live state.
    for (uint32_t& pov : out->povs)
        pov = 0xFFFFFFFFu;
    if (device->desc.povs > 0) out->povs[0] = live.pov;
    std::memcpy(out->buttons, live.buttons, sizeof out->buttons);
}

// The axes a property header names: one by its offset in the joystick state
// record, or all of them.  False when the header names none the device has.
bool propertyaxes(const HostDIDevice* device, const HostDIPropHeader* header, uint32_t* mask)
{
    // A header for the whole device selects all its axes at once and must carry a zero obj.
    if (header->how == HOST_DIPH_DEVICE) {
        *mask = device->desc.axes;
        return header->obj == 0;
    }
    // Offsets inside a field, such as 6, are refused, and the upper bound also keeps the shift
    // below in range. Offset 8 selects bit 2, which survives only if the device has that axis.
    if (header->how != HOST_DIPH_BYOFFSET || header->obj % 4 != 0 || header->obj / 4 >= HOST_AXES) return false;
    *mask = 1u << (header->obj / 4) & device->desc.axes;
    return *mask != 0;
}

// Both sizes must match before a caller casts the header to the longer record: 16 bytes of header,
// 20 in all.
bool dwordrecord(const HostDIPropHeader* header)
{
    return header->size == sizeof(HostDIPropDword) && header->headersize == sizeof(HostDIPropHeader);
}

// The same check for the record with two limits, 24 bytes in all.
bool rangerecord(const HostDIPropHeader* header)
{
    return header->size == sizeof(HostDIPropRange) && header->headersize == sizeof(HostDIPropHeader);
}

} // namespace

// ---- the DirectInput object ----------------------------------------------------------

HostResult HOST_dicreate(void*, uint32_t version, HostDirectInput** out, void* outer)
{
    if (!out) return HOST_DIERR_INVALIDPARAM;
    *out = nullptr;
    // The result pointer is already null here, so this and the later failures leave the caller
    // with null.
    if (outer) return HOST_DIERR_NOAGGREGATION;
    if (version < 0x0300) return HOST_DIERR_BETADIRECTINPUTVERSION;
    if (version > HOST_DIRECTINPUT_VERSION) return HOST_DIERR_OLDDIRECTINPUTVERSION;
    Objects& o = objects();
    {
        // The block releases the lock before HOST_inputstart, so the input machine is not entered
        // with it held. A forced failure returns before anything is counted or started.
        std::lock_guard<std::mutex> hold(o.lock);
        if (o.failcreate) return HOST_DIERR_DEVICENOTREG;
        o.live++;
    }
    HOST_inputstart();
    *out = new HostDirectInput{1};
    return HOST_DI_OK;
}

// The setting stays until it is changed by another call, and affects new HOST_dicreate calls only.
void HOST_difailcreate(bool fail)
{
    Objects& o = objects();
    std::lock_guard<std::mutex> hold(o.lock);
    o.failcreate = fail;
}

HostResult HOST_dienumdevices(HostDirectInput* di, uint32_t devtype, HostDIEnumDevicesCallback callback, void* context,
                              uint32_t flags)
{
    if (!di || !callback || devtype > HOST_DIDEVTYPE_JOYSTICK) return HOST_DIERR_INVALIDPARAM;
    // The loop walks a local list and holds no objects lock, so a callback may call
    // HOST_dicreatedevice, which takes that lock.
    std::vector<HostInputDeviceSpec> devices = HOST_inputdevices();
    uint32_t generation = HOST_inputgeneration();
    for (size_t i = 0; i < devices.size(); i++) {
        const HostInputDeviceSpec& desc = devices[i];
        if (devtype != 0 && desc.type != devtype) continue;
        // Unplugged devices are listed unless this flag is given, although HOST_dicreatedevice
        // refuses them.
        if (flags & HOST_DIEDFL_ATTACHEDONLY && !desc.attached) continue;
        if (flags & HOST_DIEDFL_FORCEFEEDBACK && !desc.forcefeedback) continue;
        HostDIDeviceInstance instance{};
        instance.size = sizeof instance;
        // Uses the position in the full list, not the count of matches, since HOST_dicreatedevice
        // rebuilds the identifier from that position.
        instance.instance = instanceguid(static_cast<int>(i), generation, desc.type);
        instance.product = productguid(desc.type, desc.subtype);
        instance.devtype = desc.type | uint32_t{desc.subtype} << 8;
        // Both names come from the product string and are cut to fit, with the terminator kept.
        std::snprintf(instance.instancename, sizeof instance.instancename, "%s", desc.product.c_str());
        std::snprintf(instance.productname, sizeof instance.productname, "%s", desc.product.c_str());
        if (desc.forcefeedback) instance.ffdriver = HOST_guid(0x50460000u, 0, 0x11D2, 0x8000000000000000ull);
        if (callback(&instance, context) == HOST_DIENUM_STOP) break;
    }
    // Finding no match, or being stopped by the callback, is also success.
    return HOST_DI_OK;
}

HostResult HOST_dicreatedevice(HostDirectInput* di, const HostGuid& instance, HostDIDevice** out, void* outer)
{
    if (!out) return HOST_DIERR_INVALIDPARAM;
    *out = nullptr;
    if (!di) return HOST_DIERR_INVALIDPARAM;
    if (outer) return HOST_DIERR_NOAGGREGATION;
    std::vector<HostInputDeviceSpec> devices = HOST_inputdevices();
    uint32_t generation = HOST_inputgeneration();
    for (size_t i = 0; i < devices.size(); i++) {
        // An identifier from an earlier generation matches nothing here, so the caller has to
        // enumerate again.
        if (!HOST_guidequal(instance, instanceguid(static_cast<int>(i), generation, devices[i].type))) continue;
        // Identifiers are unique by index, so the search can end; an unplugged device gets the
        // same error as an unknown one.
        if (!devices[i].attached) break;
        auto* device = new HostDIDevice;
        device->index = static_cast<int>(i);
        device->generation = generation;
        device->desc = devices[i];
        // Until the program sets properties, an axis runs 0..65535 with its middle at 32767, no
        // dead zone, and its end reached only at full deflection.
        for (int axis = 0; axis < HOST_AXES; axis++) {
            device->rangemin[axis] = 0;
            device->rangemax[axis] = 0xFFFF;
            device->deadzone[axis] = 0;
            device->saturation[axis] = HOST_AXIS_FULL;
        }
        if (device->desc.type == HOST_DIDEVTYPE_MOUSE) device->axismode = HOST_DIPROPAXISMODE_REL;
        Objects& o = objects();
        std::lock_guard<std::mutex> hold(o.lock);
        o.live++;
        *out = device;
        return HOST_DI_OK;
    }
    return HOST_DIERR_DEVICENOTREG;
}

// Both interfaces are the same object, so the pointer returned equals the one passed in. The added
// reference needs its own HOST_dxrelease.
HostResult HOST_diqueryinterface(HostDIDevice* device, const HostGuid& iid, HostDIDevice** out)
{
    if (!out) return HOST_DIERR_INVALIDPARAM;
    *out = nullptr;
    if (!device) return HOST_DIERR_INVALIDPARAM;
    if (!HOST_guidequal(iid, HOST_IID_IDirectInputDeviceA) && !HOST_guidequal(iid, HOST_IID_IDirectInputDevice2A))
        return HOST_DIERR_NOINTERFACE;
    device->refs++;
    *out = device;
    return HOST_DI_OK;
}

uint32_t HOST_dxrelease(HostDirectInput* object)
{
    if (!object) return 0;
    if (--object->refs > 0) return object->refs;
    delete object;
    Objects& o = objects();
    std::lock_guard<std::mutex> hold(o.lock);
    o.live--;
    return 0;
}

uint32_t HOST_dxrelease(HostDIDevice* object)
{
    if (!object) return 0;
    if (--object->refs > 0) return object->refs;
    // Must come before the delete, which would otherwise leave a dangling pointer in the exclusive
    // table, and before the lock below, which unacquire takes itself.
    unacquire(object);
    delete object;
    Objects& o = objects();
    std::lock_guard<std::mutex> hold(o.lock);
    o.live--;
    return 0;
}

// ---- device set-up ------------------------------------------------------------------------

HostResult HOST_didevsetdataformat(HostDIDevice* device, const HostDIDataFormat* format)
{
    if (!device || !format) return HOST_DIERR_INVALIDPARAM;
    if (device->acquired) return HOST_DIERR_ACQUIRED;
    // The state read picks its record by device type but checks the size by format, so the two
    // must agree.
    if (format->devtype != device->desc.type) return HOST_DIERR_INVALIDPARAM;
    // Only the pointer is kept, so the format must outlive its use by the device, as the three
    // global ones do.
    device->format = format;
    return HOST_DI_OK;
}

HostResult HOST_didevsetcooperativelevel(HostDIDevice* device, HostWindow*, uint32_t flags)
{
    if (!device) return HOST_DIERR_INVALIDPARAM;
    bool exclusive = flags & HOST_DISCL_EXCLUSIVE;
    bool foreground = flags & HOST_DISCL_FOREGROUND;
    // Equal flags in a pair mean both or neither were given. 0x5, exclusive and foreground,
    // passes; 0x3 names both sharing modes and fails, and so do bits above 0xF.
    if (exclusive == bool(flags & HOST_DISCL_NONEXCLUSIVE) || foreground == bool(flags & HOST_DISCL_BACKGROUND) ||
        flags & ~0xFu)
        return HOST_DIERR_INVALIDPARAM;
    if (device->acquired) return HOST_DIERR_ACQUIRED;
    device->cooplevel = flags;
    return HOST_DI_OK;
}

HostResult HOST_didevsetproperty(HostDIDevice* device, uint32_t property, const HostDIPropHeader* header)
{
    if (!device || !header) return HOST_DIERR_INVALIDPARAM;
    if (device->acquired) return HOST_DIERR_ACQUIRED;
    switch (property) {
    case HOST_DIPROP_BUFFERSIZE:
    case HOST_DIPROP_AXISMODE: {
        // The record size is verified before the cast that reads data beyond the header.
        if (!dwordrecord(header) || header->how != HOST_DIPH_DEVICE || header->obj != 0) return HOST_DIERR_INVALIDPARAM;
        uint32_t value = reinterpret_cast<const HostDIPropDword*>(header)->data;
        if (property == HOST_DIPROP_BUFFERSIZE) {
            device->buffersize = value;
            return HOST_DI_OK;
        }
        if (device->desc.type == HOST_DIDEVTYPE_KEYBOARD || device->desc.type == HOST_DIDEVTYPE_DEVICE)
            return HOST_DIERR_UNSUPPORTED;
        if (value > HOST_DIPROPAXISMODE_REL) return HOST_DIERR_INVALIDPARAM;
        device->axismode = value;
        return HOST_DI_OK;
    }
    case HOST_DIPROP_RANGE:
    case HOST_DIPROP_DEADZONE:
    case HOST_DIPROP_SATURATION: {
        bool range = property == HOST_DIPROP_RANGE;
        // Checked before the device type, so a record of the wrong size is an invalid parameter
        // even on a mouse.
        if (range ? !rangerecord(header) : !dwordrecord(header)) return HOST_DIERR_INVALIDPARAM;
        if (!iscontroller(device)) return HOST_DIERR_UNSUPPORTED;
        uint32_t axes = 0;
        if (!propertyaxes(device, header, &axes)) return HOST_DIERR_NOTFOUND;
        const auto* rangeprop = reinterpret_cast<const HostDIPropRange*>(header);
        const auto* dwordprop = reinterpret_cast<const HostDIPropDword*>(header);
        // The strict order of the limits keeps the range width in axisvalue positive. All checks
        // finish before the loop, so a refused call changes no axis.
        if (range ? rangeprop->min >= rangeprop->max : dwordprop->data > uint32_t(HOST_AXIS_FULL))
            return HOST_DIERR_INVALIDPARAM;
        for (int axis = 0; axis < HOST_AXES; axis++) {
            if (!(axes >> axis & 1)) continue;
            if (range) {
                device->rangemin[axis] = rangeprop->min;
                device->rangemax[axis] = rangeprop->max;
            } else {
                (property == HOST_DIPROP_DEADZONE ? device->deadzone : device->saturation)[axis] = dwordprop->data;
            }
        }
        return HOST_DI_OK;
    }
    default:
        return HOST_DIERR_UNSUPPORTED;
    }
}

// Unlike setting, reading a property is allowed while the device is acquired.
HostResult HOST_didevgetproperty(HostDIDevice* device, uint32_t property, HostDIPropHeader* header)
{
    if (!device || !header) return HOST_DIERR_INVALIDPARAM;
    switch (property) {
    case HOST_DIPROP_BUFFERSIZE:
    case HOST_DIPROP_AXISMODE:
        if (!dwordrecord(header) || header->how != HOST_DIPH_DEVICE) return HOST_DIERR_INVALIDPARAM;
        reinterpret_cast<HostDIPropDword*>(header)->data =
            property == HOST_DIPROP_BUFFERSIZE ? device->buffersize : device->axismode;
        return HOST_DI_OK;
    case HOST_DIPROP_RANGE:
    case HOST_DIPROP_DEADZONE:
    case HOST_DIPROP_SATURATION: {
        bool range = property == HOST_DIPROP_RANGE;
        if (range ? !rangerecord(header) : !dwordrecord(header)) return HOST_DIERR_INVALIDPARAM;
        if (!iscontroller(device)) return HOST_DIERR_UNSUPPORTED;
        uint32_t axes = 0;
        // One record holds one axis's values, and axes can differ, so a request for the whole
        // device is refused here.
        if (header->how != HOST_DIPH_BYOFFSET || !propertyaxes(device, header, &axes)) return HOST_DIERR_NOTFOUND;
        // The mask has exactly one bit set, so its position is the axis index: offset 8 gives mask
        // 4 and axis 2.
        int axis = std::countr_zero(axes);
        if (range) {
            reinterpret_cast<HostDIPropRange*>(header)->min = device->rangemin[axis];
            reinterpret_cast<HostDIPropRange*>(header)->max = device->rangemax[axis];
        } else {
            reinterpret_cast<HostDIPropDword*>(header)->data =
                property == HOST_DIPROP_DEADZONE ? device->deadzone[axis] : device->saturation[axis];
        }
        return HOST_DI_OK;
    }
    default:
        return HOST_DIERR_UNSUPPORTED;
    }
}

// ---- capabilities, acquisition and state -----------------------------------------------------

HostResult HOST_didevgetcapabilities(HostDIDevice* device, HostDIDevCaps* caps)
{
    if (!device || !caps || caps->size != HOST_DIDEVCAPS_SIZE) return HOST_DIERR_INVALIDPARAM;
    const HostInputDeviceSpec& desc = device->desc;
    HostInputLive live;
    // Clears the caller's size too, so it is written back next. Fields not set below, such as the
    // revisions, report 0.
    std::memset(caps, 0, sizeof *caps);
    caps->size = HOST_DIDEVCAPS_SIZE;
    // Asks for the present state without taking motion, so a capability query does not use up
    // mouse movement. The other values come from the description stored at creation.
    if (readlive(device, &live, false)) caps->flags |= HOST_DIDC_ATTACHED;
    if (desc.polled) caps->flags |= HOST_DIDC_POLLEDDEVICE;
    if (desc.forcefeedback) caps->flags |= HOST_DIDC_FORCEFEEDBACK;
    caps->devtype = desc.type | uint32_t{desc.subtype} << 8;
    caps->axes = static_cast<uint32_t>(std::popcount(desc.axes));
    caps->buttons = desc.buttons;
    caps->povs = desc.povs;
    if (desc.forcefeedback) {
        caps->ffsampleperiod = 1000;
        caps->ffminresolution = 1000;
        caps->ffdriverversion = 0x0100;
    }
    return HOST_DI_OK;
}

HostResult HOST_didevacquire(HostDIDevice* device)
{
    if (!device) return HOST_DIERR_INVALIDPARAM;
    if (device->acquired) return HOST_DI_NOEFFECT;
    if (!device->format) return HOST_DIERR_INVALIDPARAM;
    HostInputLive live;
    // Motion is taken and thrown away here, so the first read afterwards does not report movement
    // from before the acquisition.
    if (!readlive(device, &live, true)) return HOST_DIERR_UNPLUGGED;
    if (device->cooplevel & HOST_DISCL_EXCLUSIVE) {
        Objects& o = objects();
        // The check and the claim happen under one lock, so two objects cannot both claim the same
        // device.
        std::lock_guard<std::mutex> hold(o.lock);
        auto it = o.exclusive.find(device->index);
        if (it != o.exclusive.end() && it->second != device) return HOST_DIERR_OTHERAPPHASPRIO;
        o.exclusive[device->index] = device;
    }
    device->acquired = true;
    // The baseline that readacquired compares with later.
    device->losses = live.losses;
    // Gives a polled device a state to report if it is read before the first poll.
    device->polled = live;
    return device->desc.polled ? HOST_DI_POLLEDDEVICE : HOST_DI_OK;
}

// After a read has failed with HOST_DIERR_INPUTLOST the device is already unacquired, so this then
// answers HOST_DI_NOEFFECT.
HostResult HOST_didevunacquire(HostDIDevice* device)
{
    if (!device) return HOST_DIERR_INVALIDPARAM;
    if (!device->acquired) return HOST_DI_NOEFFECT;
    unacquire(device);
    return HOST_DI_OK;
}

HostResult HOST_didevpoll(HostDIDevice* device)
{
    if (!device) return HOST_DIERR_INVALIDPARAM;
    if (!device->acquired) return HOST_DIERR_NOTACQUIRED;
    if (!device->desc.polled) return HOST_DI_NOEFFECT;
    HostInputLive live;
    // On failure the device is unacquired and the last polled state is left as it was.
    if (!readacquired(device, &live, false)) return HOST_DIERR_INPUTLOST;
    device->polled = live;
    return HOST_DI_OK;
}

HostResult HOST_didevgetdevicestate(HostDIDevice* device, uint32_t size, void* data)
{
    if (!device || !data || !device->format || size != device->format->datasize) return HOST_DIERR_INVALIDPARAM;
    if (!device->acquired) return HOST_DIERR_NOTACQUIRED;
    bool mouse = device->desc.type == HOST_DIDEVTYPE_MOUSE;
    HostInputLive live;
    // Done for polled devices as well, since this read is what detects a loss. Motion is taken
    // only for a mouse, so each movement is reported once.
    if (!readacquired(device, &live, mouse)) return HOST_DIERR_INPUTLOST;
    // A polled device reports the snapshot of its last poll or acquisition, so repeated reads
    // without a poll give the same state.
    if (device->desc.polled) live = device->polled;
    switch (device->desc.type) {
    case HOST_DIDEVTYPE_KEYBOARD:
        fillkeyboard(live, static_cast<uint8_t*>(data));
        break;
    case HOST_DIDEVTYPE_MOUSE:
        fillmouse(device, live, static_cast<HostDIMouseState*>(data));
        break;
    default:
        filljoystick(device, live, static_cast<HostDIJoyState*>(data));
        break;
    }
    return HOST_DI_OK;
}

// Looks only at the exclusive table, so a mouse acquired non-exclusively does not count.
bool HOST_dimouseheld()
{
    Objects& o = objects();
    std::lock_guard<std::mutex> hold(o.lock);
    for (const auto& [index, holder] : o.exclusive)
        if (holder->desc.type == HOST_DIDEVTYPE_MOUSE) return true;
    return false;
}

// Counts objects, not references: a device with three references adds one, until its last release.
uint32_t HOST_diliveobjects()
{
    Objects& o = objects();
    std::lock_guard<std::mutex> hold(o.lock);
    return o.live;
}
