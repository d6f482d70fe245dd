// The Direct3D stand-in's objects: device enumeration and creation, device
// descriptions and texture formats, viewports, render states, scenes and
// the references of devices and viewports.
#include "host/ddraw_internal.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

bool sameguid(const HostGuid& a, const HostGuid& b)
{
    return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
}

bool hashardware(const HostDirectDraw& dd)
{
    // The display device must have 3D hardware and the DirectDraw object must not be an
    // emulation-only one. Enumeration and creation both ask here, so they agree on whether the HAL
    // device exists.
    return !dd.emulation && dd.device->info.hardware3d;
}

HostD3DDeviceDesc rampdesc(const HostD3DDeviceDesc& emulation)
{
    // The ramp device is the RGB emulation's description with a single changed field, the colour
    // model.
    HostD3DDeviceDesc desc = emulation;
    desc.colormodel = HOST_D3DCOLOR_MONO;
    return desc;
}

// DirectX's render-state defaults.
void defaultstates(HostD3DDevice& d, bool zbuffer)
{
    uint32_t* s = d.states;
    // Everything is cleared first, so a state not named below defaults to 0.
    std::fill(s, s + HOST_D3DRS_COUNT, 0u);
    s[HOST_D3DRS_TEXTUREADDRESS] = HOST_D3DTADDRESS_WRAP;
    s[HOST_D3DRS_TEXTUREPERSPECTIVE] = 1;
    // The depth test starts on only if the target had a depth buffer attached when the device was
    // created.
    s[HOST_D3DRS_ZENABLE] = zbuffer ? 1 : 0;
    s[HOST_D3DRS_FILLMODE] = 3; // solid
    s[HOST_D3DRS_SHADEMODE] = HOST_D3DSHADE_GOURAUD;
    s[12] = 13;         // ROP2: copy pen
    s[13] = 0xFFFFFFFF; // plane mask
    s[HOST_D3DRS_ZWRITEENABLE] = 1;
    s[HOST_D3DRS_LASTPIXEL] = 1;
    s[HOST_D3DRS_TEXTUREMAG] = HOST_D3DFILTER_NEAREST;
    s[HOST_D3DRS_TEXTUREMIN] = HOST_D3DFILTER_NEAREST;
    s[HOST_D3DRS_SRCBLEND] = HOST_D3DBLEND_ONE;
    s[HOST_D3DRS_DESTBLEND] = HOST_D3DBLEND_ZERO;
    s[HOST_D3DRS_TEXTUREMAPBLEND] = HOST_D3DTBLEND_MODULATE;
    s[HOST_D3DRS_CULLMODE] = HOST_D3DCULL_CCW;
    s[HOST_D3DRS_ZFUNC] = HOST_D3DCMP_LESSEQUAL;
    s[HOST_D3DRS_ALPHAFUNC] = HOST_D3DCMP_ALWAYS;
    s[HOST_D3DRS_SPECULARENABLE] = 1;
    // States are 32-bit words, so a float is stored by its bits: 1.0f is kept as 0x3F800000, not
    // as the integer 1.
    s[37] = std::bit_cast<uint32_t>(1.0f); // fog table end
    s[38] = std::bit_cast<uint32_t>(1.0f); // fog table density
    s[HOST_D3DRS_TEXTUREADDRESSU] = HOST_D3DTADDRESS_WRAP;
    s[HOST_D3DRS_TEXTUREADDRESSV] = HOST_D3DTADDRESS_WRAP;
}

bool hasviewport(const HostD3DDevice& d, const HostD3DViewport* v)
{
    // Compares pointers only and doesn't look into the viewport.
    return std::find(d.viewports.begin(), d.viewports.end(), v) != d.viewports.end();
}

void releaseviewport(HostD3DViewport* v)
{
    // May delete the viewport, so callers must not touch it afterwards.
    if (--v->refs == 0) delete v;
}

void destroydevice(HostD3DDevice* d)
{
    for (HostD3DViewport* v : d->viewports) {
        // A viewport can outlive its device when others hold references to it. The link is cut
        // before the device's reference is dropped, because that drop may delete the viewport.
        v->device = nullptr;
        releaseviewport(v);
    }
    // Gives back the reference that HOST_d3dcreatedevice took on the target.
    if (d->target) HOST_dxrelease(d->target);
    delete d;
}

} // namespace

HostResult HOST_d3denumdevices(HostDirect3D* d3d, HostD3DEnumDevicesCallback callback, void* context)
{
    if (!d3d) return HOST_DDERR_INVALIDOBJECT;
    if (!callback) return HOST_DDERR_INVALIDPARAMS;
    HostD3DDeviceDesc none;
    HostD3DDeviceDesc hardware;
    HostD3DDeviceDesc emulation;
    bool hal;
    {
        // The descriptions are copied under the lock and the callbacks run after it is released,
        // so a callback can call functions here that take the lock themselves.
        DDrawLock lock(DDRAW_mutex());
        hal = hashardware(*d3d->dd);
        hardware = d3d->dd->device->info.hardware;
        emulation = d3d->dd->device->info.emulation;
    }
    // Each callback gets a hardware and an emulation description, and the side that doesn't apply
    // is the empty one. The order is ramp, RGB, then HAL; a false return ends the enumeration,
    // which still counts as a success.
    HostD3DDeviceDesc ramp = rampdesc(emulation);
    if (!callback(&HOST_IID_D3DRAMPDEVICE, "Ramp Emulation", "Ramp Emulation", &none, &ramp, context))
        return HOST_D3D_OK;
    if (!callback(&HOST_IID_D3DRGBDEVICE, "RGB Emulation", "RGB Emulation", &none, &emulation, context))
        return HOST_D3D_OK;
    // Nothing follows the HAL device, so the callback's answer is not needed.
    if (hal) callback(&HOST_IID_D3DHALDEVICE, "Direct3D HAL", "Direct3D HAL", &hardware, &none, context);
    return HOST_D3D_OK;
}

HostResult HOST_d3dcreatedevice(HostDirect3D* d3d, const HostGuid& kind, HostDDSurface* target, HostD3DDevice** out)
{
    if (!out) return HOST_DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!d3d || !target) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    HostResult injected;
    // A fault set for device creation is returned before the checks of the kind and the target,
    // but after those for null arguments.
    if (DDRAW_fault(HOST_DDFAULT_CREATEDEVICE, &injected)) return injected;
    HostDirectDraw& dd = *d3d->dd;
    bool hal = sameguid(kind, HOST_IID_D3DHALDEVICE);
    bool rgb = sameguid(kind, HOST_IID_D3DRGBDEVICE);
    bool ramp = sameguid(kind, HOST_IID_D3DRAMPDEVICE);
    // From here on the kind is one of the three known ones, which the later tests on hal and ramp
    // rely on.
    if (!hal && !rgb && !ramp) return HOST_E_NOINTERFACE;
    if (hal && !hashardware(dd)) return HOST_D3DERR_INVALID_DEVICE;
    // Only the HAL device needs its target in video memory; the emulations accept system memory as
    // well.
    if (hal && !(target->caps & HOST_DDSCAPS_VIDEOMEMORY)) return HOST_DDERR_INVALIDCAPS;
    if (!(target->caps & HOST_DDSCAPS_3DDEVICE)) return HOST_DDERR_INVALIDCAPS;
    // The target must hold 16-bit RGB pixels, so an 8-bit palette surface or a 32-bit one is
    // refused for every kind of device.
    if (!(target->format.flags & HOST_DDPF_RGB) || (target->format.flags & HOST_DDPF_PALETTEINDEXED8) ||
        target->format.bits != 16)
        return HOST_DDERR_INVALIDPIXELFORMAT;
    if (target->lost) return HOST_DDERR_SURFACELOST;

    auto* d = new HostD3DDevice;
    d->device = dd.device;
    d->hardware = hal;
    d->target = target;
    // Keeps the target alive as long as the device; destroydevice releases it.
    ++target->refs;
    const HostDisplayDevice& info = dd.device->info;
    // Only the side that matches the kind is filled in. HOST_d3ddevicegetcaps hands out both, so
    // the other one reads as a default description.
    if (hal)
        d->hardwaredesc = info.hardware;
    else
        d->emulationdesc = ramp ? rampdesc(info.emulation) : info.emulation;
    defaultstates(*d, DDRAW_attached(target, HOST_DDSCAPS_ZBUFFER) != nullptr);
    *out = d;
    return HOST_D3D_OK;
}

HostResult HOST_d3ddevicegetcaps(HostD3DDevice* device, HostD3DDeviceDesc* hardware, HostD3DDeviceDesc* emulation)
{
    if (!device) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    // Either pointer may be null when the caller wants just one of the descriptions.
    if (hardware) *hardware = device->hardwaredesc;
    if (emulation) *emulation = device->emulationdesc;
    return HOST_D3D_OK;
}

HostResult HOST_d3denumtextureformats(HostD3DDevice* device, HostD3DTextureFormatCallback callback, void* context)
{
    if (!device) return HOST_DDERR_INVALIDOBJECT;
    if (!callback) return HOST_DDERR_INVALIDPARAMS;
    std::vector<HostDDPixelFormat> formats;
    {
        // As with the devices, the list is taken under the lock and the callbacks run outside it.
        DDrawLock lock(DDRAW_mutex());
        formats = DDRAW_textureformats(device->device->info);
    }
    for (const HostDDPixelFormat& format : formats) {
        HostDDSurfaceDesc desc;
        desc.flags = HOST_DDSD_CAPS | HOST_DDSD_PIXELFORMAT;
        desc.caps = HOST_DDSCAPS_TEXTURE;
        desc.format = format;
        // A false return stops the list early, and the result is still HOST_D3D_OK.
        if (!callback(&desc, context)) break;
    }
    return HOST_D3D_OK;
}

// ---- viewports ----

HostResult HOST_d3dcreateviewport(HostDirect3D* d3d, HostD3DViewport** out, void* outer)
{
    if (!out) return HOST_DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!d3d) return HOST_DDERR_INVALIDOBJECT;
    // Aggregation is not supported, so outer has to be null.
    if (outer) return HOST_CLASS_E_NOAGGREGATION;
    DDrawLock lock(DDRAW_mutex());
    *out = new HostD3DViewport;
    return HOST_D3D_OK;
}

HostResult HOST_d3ddeviceaddviewport(HostD3DDevice* device, HostD3DViewport* viewport)
{
    if (!device || !viewport) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    // A viewport belongs to at most one device. This also refuses adding it twice to the same
    // device, so the device's list holds no duplicates.
    if (viewport->device) return HOST_DDERR_INVALIDPARAMS;
    viewport->device = device;
    // The device's list owns this reference; deleting the viewport from the device or destroying
    // the device drops it.
    ++viewport->refs;
    device->viewports.push_back(viewport);
    return HOST_D3D_OK;
}

HostResult HOST_d3ddevicedeleteviewport(HostD3DDevice* device, HostD3DViewport* viewport)
{
    if (!device || !viewport) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    if (!hasviewport(*device, viewport)) return HOST_DDERR_INVALIDPARAMS;
    device->viewports.erase(std::find(device->viewports.begin(), device->viewports.end(), viewport));
    // Cleared while the viewport still exists, so that the device isn't left pointing at a deleted
    // one.
    if (device->current == viewport) device->current = nullptr;
    viewport->device = nullptr;
    // Comes last, since it may free the viewport if the list held the final reference.
    releaseviewport(viewport);
    return HOST_D3D_OK;
}

HostResult HOST_d3dviewportsetviewport2(HostD3DViewport* viewport, const HostD3DViewport2* data)
{
    if (!viewport) return HOST_DDERR_INVALIDOBJECT;
    if (!data) return HOST_DDERR_INVALIDPARAMS;
    DDrawLock lock(DDRAW_mutex());
    // The rectangle is checked against the device's target, so a viewport must be added to a
    // device before its data can be set.
    if (!viewport->device) return HOST_D3DERR_VIEWPORTHASNODEVICE;
    const HostDDSurface& target = *viewport->device->target;
    // The origin is tested first so that the differences can't fall below zero, and subtracting
    // avoids an overflowing x + width. On a target 640 wide, x 600 with width 40 passes and width
    // 41 fails.
    if (data->width == 0 || data->height == 0 || data->x > target.width || data->y > target.height ||
        data->width > target.width - data->x || data->height > target.height - data->y)
        return HOST_DDERR_INVALIDPARAMS;
    viewport->data = *data;
    viewport->dataset = true;
    return HOST_D3D_OK;
}

HostResult HOST_d3ddevicesetcurrentviewport(HostD3DDevice* device, HostD3DViewport* viewport)
{
    if (!device || !viewport) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    if (!hasviewport(*device, viewport)) return HOST_DDERR_INVALIDPARAMS;
    // Takes no reference of its own: the one held by the device's list is enough, because a
    // viewport leaving the list also stops being current.
    device->current = viewport;
    return HOST_D3D_OK;
}

// ---- render states and scenes ----

HostResult HOST_d3dsetrenderstate(HostD3DDevice* device, uint32_t state, uint32_t value)
{
    if (!device) return HOST_DDERR_INVALIDOBJECT;
    // Keeps the index inside the state array; state 0 is not a valid state. The value itself is
    // stored unchecked.
    if (state == 0 || state >= HOST_D3DRS_COUNT) return HOST_DDERR_INVALIDPARAMS;
    DDrawLock lock(DDRAW_mutex());
    device->states[state] = value;
    // The combined address state sets both directions. Setting U or V alone doesn't change it
    // back, so it then reads as the last combined value.
    if (state == HOST_D3DRS_TEXTUREADDRESS) {
        device->states[HOST_D3DRS_TEXTUREADDRESSU] = value;
        device->states[HOST_D3DRS_TEXTUREADDRESSV] = value;
    }
    return HOST_D3D_OK;
}

HostResult HOST_d3dgetrenderstate(HostD3DDevice* device, uint32_t state, uint32_t* value)
{
    if (!device) return HOST_DDERR_INVALIDOBJECT;
    if (!value || state == 0 || state >= HOST_D3DRS_COUNT) return HOST_DDERR_INVALIDPARAMS;
    DDrawLock lock(DDRAW_mutex());
    *value = device->states[state];
    return HOST_D3D_OK;
}

HostResult HOST_d3dbeginscene(HostD3DDevice* device)
{
    if (!device) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    // Scenes don't nest: a second begin fails and leaves the open scene as it was.
    if (device->inscene) return HOST_D3DERR_SCENE_IN_SCENE;
    device->inscene = true;
    return HOST_D3D_OK;
}

HostResult HOST_d3dendscene(HostD3DDevice* device)
{
    if (!device) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    // An end without a begin is an error too, so the flag strictly alternates.
    if (!device->inscene) return HOST_D3DERR_SCENE_NOT_IN_SCENE;
    device->inscene = false;
    return HOST_D3D_OK;
}

// ---- references ----

uint32_t HOST_dxaddref(HostD3DDevice* object)
{
    return DDRAW_addref(object);
}

uint32_t HOST_dxaddref(HostD3DViewport* object)
{
    return DDRAW_addref(object);
}

uint32_t HOST_dxrelease(HostD3DDevice* object)
{
    // Passes destroydevice along as the way to take the device apart, which also lets go of its
    // viewports and target.
    return DDRAW_release(object, destroydevice);
}

uint32_t HOST_dxrelease(HostD3DViewport* object)
{
    DDrawLock lock(DDRAW_mutex());
    if (!object) return 0;
    // The new count is worked out beforehand, because releaseviewport may delete the object and
    // its count with it.
    uint32_t refs = object->refs - 1;
    releaseviewport(object);
    return refs;
}
