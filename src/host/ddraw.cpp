// The DirectDraw object of the stand-in: enumeration of the devices, the
// object's creation, cooperative level, display modes, capabilities and
// video memory, palettes, clippers and the references of those objects.
#include "host/ddraw_internal.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Holds copies of the strings, so that the pointers passed to the callback stay valid without the
// mutex.
struct Enumerated {
    bool primary;
    HostGuid guid;
    std::string description;
    std::string driver;
};

bool sameguid(const HostGuid& a, const HostGuid& b)
{
    return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
}

// Takes the device as well as the mode because the pixel format depends on both. The pitch is that
// of rows without padding: 640 pixels of two bytes give 1280.
HostDDSurfaceDesc modedesc(const DDrawDevice& device, const HostDisplayMode& mode)
{
    HostDDSurfaceDesc desc;
    desc.flags = HOST_DDSD_WIDTH | HOST_DDSD_HEIGHT | HOST_DDSD_PITCH | HOST_DDSD_PIXELFORMAT | HOST_DDSD_REFRESHRATE;
    desc.width = mode.width;
    desc.height = mode.height;
    desc.format = DDRAW_modeformat(device, mode.bits);
    desc.pitch = static_cast<int32_t>(mode.width * DDRAW_bytesperpixel(desc.format));
    desc.refreshrate = mode.refreshrate;
    return desc;
}

// Only fields whose flag is set in the filter are compared; a null filter matches everything. Of
// the pixel format just the depth counts, and a refresh rate of 0 accepts any rate.
bool matches(const HostDDSurfaceDesc* filter, const HostDDSurfaceDesc& mode)
{
    if (!filter) return true;
    if ((filter->flags & HOST_DDSD_WIDTH) && filter->width != mode.width) return false;
    if ((filter->flags & HOST_DDSD_HEIGHT) && filter->height != mode.height) return false;
    if ((filter->flags & HOST_DDSD_PIXELFORMAT) && filter->format.bits != mode.format.bits) return false;
    if ((filter->flags & HOST_DDSD_REFRESHRATE) && filter->refreshrate != 0 && filter->refreshrate != mode.refreshrate)
        return false;
    return true;
}

// Gives up the exclusive level and, when the object had set a mode, goes
// back to the desktop's.
void leaveexclusive(HostDirectDraw* dd)
{
    DDrawDevice& device = *dd->device;
    // An object that is not the owner must not take the level, or the mode, away from the one that
    // is.
    if (device.exclusive != dd) return;
    device.exclusive = nullptr;
    if (device.modeset) {
        device.modeset = false;
        device.mode = DDRAW_desktopmode();
        // Counted up on each change of mode, here as in the display-mode functions below.
        ++device.modeserial;
    }
}

// Runs when the last reference goes. Surfaces can outlive the object, so they are cut loose and
// marked lost instead of being deleted; palettes and clippers are not touched.
void destroydd(HostDirectDraw* dd)
{
    leaveexclusive(dd);
    for (HostDDSurface* surface : dd->surfaces) {
        surface->dd = nullptr;
        surface->lost = true;
        if (surface->videomemory) {
            // The memory goes back to the device the surface was made on. Clearing the surface's
            // own amount afterwards keeps it from being given back twice.
            surface->device->videomemoryused -= surface->videomemory;
            surface->videomemory = 0;
        }
    }
    auto& objects = DDRAW_objects();
    // Must come before the delete, since HOST_ddinjectlost and the mode changes walk this list and
    // use each pointer.
    objects.erase(std::remove(objects.begin(), objects.end(), dd), objects.end());
    delete dd;
}

} // namespace

// Collects the devices under the mutex and calls back after releasing it, so the callback neither
// holds up other threads nor sees the list change beneath it.
HostResult HOST_ddenumerate(HostDDEnumCallback callback, void* context)
{
    if (!callback) return HOST_DDERR_INVALIDPARAMS;
    std::vector<Enumerated> list;
    {
        DDrawLock lock(DDRAW_mutex());
        auto devices = DDRAW_devices();
        for (size_t i = 0; i < devices.size(); ++i) {
            const HostDisplayDevice& info = devices[i]->info;
            list.push_back(Enumerated{i == 0, info.guid, info.description, info.driver});
        }
    }
    // The primary is reported with a null guid, the value that makes HOST_ddcreate choose it. A
    // callback that returns false ends the listing, which still counts as success.
    for (const Enumerated& e : list)
        if (!callback(e.primary ? nullptr : &e.guid, e.description.c_str(), e.driver.c_str(), context)) break;
    return HOST_DD_OK;
}

HostResult HOST_ddcreate(const HostGuid* guid, HostDirectDraw** out, void* outer)
{
    if (!out) return HOST_DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (outer) return HOST_CLASS_E_NOAGGREGATION;
    DDrawLock lock(DDRAW_mutex());
    HostResult injected;
    if (DDRAW_fault(HOST_DDFAULT_CREATE, &injected)) return injected;
    auto devices = DDRAW_devices();
    std::shared_ptr<DDrawDevice> device;
    bool emulation = false;
    // The two special values are recognised by their address, so they have to be compared before
    // guid is read through. All three cases choose the primary device.
    if (!guid || guid == HOST_DDCREATE_HARDWAREONLY || guid == HOST_DDCREATE_EMULATIONONLY) {
        device = devices[0];
        emulation = guid == HOST_DDCREATE_EMULATIONONLY;
    } else {
        // Starts at 1 because the primary is chosen by null, not by its guid. The first match wins
        // when two devices share one.
        for (size_t i = 1; i < devices.size() && !device; ++i)
            if (sameguid(devices[i]->info.guid, *guid)) device = devices[i];
        if (!device) return HOST_DDERR_INVALIDDIRECTDRAWGUID;
    }
    auto* dd = new HostDirectDraw;
    dd->device = device;
    dd->emulation = emulation;
    // Registered so that losses and mode changes reach its surfaces; destroydd undoes this.
    DDRAW_objects().push_back(dd);
    *out = dd;
    return HOST_DD_OK;
}

// Accepts either exclusive with fullscreen or normal alone. The flags kept in level are therefore
// never 0 after a success, and HOST_ddsetdisplaymode reads 0 as no level set.
HostResult HOST_ddsetcooperativelevel(HostDirectDraw* dd, HostWindow* window, uint32_t flags)
{
    if (!dd) return HOST_DDERR_INVALIDOBJECT;
    bool exclusive = (flags & HOST_DDSCL_EXCLUSIVE) != 0;
    bool fullscreen = (flags & HOST_DDSCL_FULLSCREEN) != 0;
    bool normal = (flags & HOST_DDSCL_NORMAL) != 0;
    // Exclusive without fullscreen, fullscreen without exclusive, normal together with exclusive,
    // and none of them are all refused.
    if (exclusive != fullscreen || (normal && exclusive) || (!normal && !exclusive)) return HOST_DDERR_INVALIDPARAMS;
    DDrawLock lock(DDRAW_mutex());
    HostResult injected;
    if (DDRAW_fault(HOST_DDFAULT_COOPERATIVE, &injected)) return injected;
    DDrawDevice& device = *dd->device;
    if (exclusive) {
        // One object at a time holds a device exclusively. The owner may ask again, for instance
        // to change its window.
        if (device.exclusive && device.exclusive != dd) return HOST_DDERR_EXCLUSIVEMODEALREADYSET;
        device.exclusive = dd;
    } else {
        // Going to the normal level also undoes a mode the object had set.
        leaveexclusive(dd);
    }
    dd->level = flags;
    dd->window = window;
    return HOST_DD_OK;
}

// The descriptions are copied under the mutex and reported after it is released, as in
// HOST_ddenumerate. The callback may stop the listing early without turning it into an error.
HostResult HOST_ddenumdisplaymodes(HostDirectDraw* dd, uint32_t, const HostDDSurfaceDesc* filter, void* context,
                                   HostDDModeCallback callback)
{
    if (!dd) return HOST_DDERR_INVALIDOBJECT;
    if (!callback) return HOST_DDERR_INVALIDPARAMS;
    std::vector<HostDDSurfaceDesc> modes;
    {
        DDrawLock lock(DDRAW_mutex());
        for (const HostDisplayMode& mode : dd->device->info.modes) {
            HostDDSurfaceDesc desc = modedesc(*dd->device, mode);
            if (matches(filter, desc)) modes.push_back(desc);
        }
    }
    for (const HostDDSurfaceDesc& desc : modes)
        if (!callback(&desc, context)) break;
    return HOST_DD_OK;
}

// Needs a cooperative level and then the exclusive one, so HOST_ddsetcooperativelevel comes first.
// The refresh rate argument is ignored. Every check precedes the first change, so a failed call
// leaves mode, flags and surfaces as they were.
HostResult HOST_ddsetdisplaymode(HostDirectDraw* dd, uint32_t width, uint32_t height, uint32_t bits, uint32_t,
                                 uint32_t flags)
{
    if (!dd) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    DDrawDevice& device = *dd->device;
    if (dd->level == 0) return HOST_DDERR_NOCOOPERATIVELEVELSET;
    if (device.exclusive != dd) return HOST_DDERR_NOEXCLUSIVEMODE;
    HostResult injected;
    if (DDRAW_fault(HOST_DDFAULT_SETDISPLAYMODE, &injected)) return injected;
    const HostDisplayMode* found = nullptr;
    // The search does not stop at a match, so of several modes with the same size and depth the
    // last one listed is taken, with its refresh rate.
    for (const HostDisplayMode& mode : device.info.modes)
        if (mode.width == width && mode.height == height && mode.bits == bits) found = &mode;
    if (!found) return HOST_DDERR_INVALIDMODE;
    // Asked after the search: a mode that is both unlisted and refused gives the invalid-mode
    // error.
    if (DDRAW_refused(width, height, bits)) return HOST_DDERR_UNSUPPORTEDMODE;
    // Has to be worked out before the mode is overwritten. Setting the current mode again keeps
    // the surfaces; a different refresh rate alone is not a change.
    bool change = device.mode.width != width || device.mode.height != height || device.mode.bits != bits;
    device.mode = *found;
    device.modeset = true;
    // Recorded even when the mode stays the same, as the call has succeeded.
    DDRAW_setmodeflags(flags);
    if (change) {
        ++device.modeserial;
        // The mode belongs to the device, so the surfaces of every object on it are lost, not just
        // the caller's. Objects on other devices are left alone.
        for (HostDirectDraw* other : DDRAW_objects())
            if (other->device.get() == &device) DDRAW_losesurfaces(other);
    }
    return HOST_DD_OK;
}

// Refused while another object holds the device exclusively. Without a mode to undo it succeeds
// and changes nothing, so calling it twice does no harm.
HostResult HOST_ddrestoredisplaymode(HostDirectDraw* dd)
{
    if (!dd) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    DDrawDevice& device = *dd->device;
    if (device.exclusive && device.exclusive != dd) return HOST_DDERR_NOEXCLUSIVEMODE;
    if (device.modeset) {
        // The exclusive level is kept; only the mode goes back.
        device.modeset = false;
        device.mode = DDRAW_desktopmode();
        ++device.modeserial;
        for (HostDirectDraw* other : DDRAW_objects())
            if (other->device.get() == &device) DDRAW_losesurfaces(other);
    }
    return HOST_DD_OK;
}

// Describes the device's mode, which objects on the same device share, whichever of them set it.
HostResult HOST_ddgetdisplaymode(HostDirectDraw* dd, HostDDSurfaceDesc* out)
{
    if (!dd) return HOST_DDERR_INVALIDOBJECT;
    if (!out) return HOST_DDERR_INVALIDPARAMS;
    DDrawLock lock(DDRAW_mutex());
    *out = modedesc(*dd->device, dd->device->mode);
    return HOST_DD_OK;
}

// Either output may be null, but not both. Each one asked for is cleared before it is filled, so
// fields without a value here read as their defaults.
HostResult HOST_ddgetcaps(HostDirectDraw* dd, HostDDCaps* hardware, HostDDCaps* emulation)
{
    if (!dd) return HOST_DDERR_INVALIDOBJECT;
    if (!hardware && !emulation) return HOST_DDERR_INVALIDPARAMS;
    DDrawLock lock(DDRAW_mutex());
    const DDrawDevice& device = *dd->device;
    uint32_t basic = HOST_DDCAPS_BLT | HOST_DDCAPS_BLTCOLORFILL | HOST_DDCAPS_PALETTE | HOST_DDCAPS_ZBLTS;
    if (hardware) {
        *hardware = HostDDCaps{};
        // An object made for emulation only reports no hardware at all and leaves the cleared
        // values standing.
        if (!dd->emulation) {
            hardware->caps = basic | (device.info.hardware3d ? HOST_DDCAPS_3D : 0);
            hardware->zbufferdepths = device.info.zbufferdepths;
            hardware->videomemory = device.info.videomemory;
            // What is free depends on the surfaces of all objects on the device, not just this
            // one's.
            hardware->videomemoryfree = device.info.videomemory - device.videomemoryused;
            hardware->surfacecaps = HOST_DDSCAPS_PRIMARYSURFACE | HOST_DDSCAPS_FLIP | HOST_DDSCAPS_BACKBUFFER |
                                    HOST_DDSCAPS_VIDEOMEMORY | HOST_DDSCAPS_TEXTURE | HOST_DDSCAPS_ZBUFFER |
                                    (device.info.hardware3d ? HOST_DDSCAPS_3DDEVICE : 0);
        }
    }
    if (emulation) {
        *emulation = HostDDCaps{};
        // Emulation lists no 3D among its capabilities, yet its surface capabilities include the
        // 3D device, whatever the hardware has.
        emulation->caps = basic;
        emulation->zbufferdepths = device.info.emulationzbufferdepths;
        emulation->surfacecaps = HOST_DDSCAPS_PRIMARYSURFACE | HOST_DDSCAPS_FLIP | HOST_DDSCAPS_BACKBUFFER |
                                 HOST_DDSCAPS_SYSTEMMEMORY | HOST_DDSCAPS_TEXTURE | HOST_DDSCAPS_ZBUFFER |
                                 HOST_DDSCAPS_3DDEVICE;
    }
    return HOST_DD_OK;
}

// The second argument is ignored: the figures cover the device's whole video memory, whatever kind
// of surface is meant.
HostResult HOST_ddgetavailablevidmem(HostDirectDraw* dd, uint32_t, uint32_t* total, uint32_t* free)
{
    if (!dd) return HOST_DDERR_INVALIDOBJECT;
    if (!total && !free) return HOST_DDERR_INVALIDPARAMS;
    DDrawLock lock(DDRAW_mutex());
    // An emulation-only object has no video memory to report, so neither output is written.
    if (dd->emulation) return HOST_DDERR_NODIRECTDRAWHW;
    const DDrawDevice& device = *dd->device;
    if (total) *total = device.info.videomemory;
    if (free) *free = device.info.videomemory - device.videomemoryused;
    return HOST_DD_OK;
}

// ---- palettes and clippers ----

HostResult HOST_ddcreatepalette(HostDirectDraw* dd, uint32_t caps, const HostPaletteEntry* entries, HostDDPalette** out,
                                void* outer)
{
    // Once out is known to be usable it is cleared, so the later failures leave null in it.
    if (!out) return HOST_DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!dd) return HOST_DDERR_INVALIDOBJECT;
    if (outer) return HOST_CLASS_E_NOAGGREGATION;
    if (!(caps & (HOST_DDPCAPS_8BIT | HOST_DDPCAPS_4BIT)) || !entries) return HOST_DDERR_INVALIDPARAMS;
    DDrawLock lock(DDRAW_mutex());
    HostResult injected;
    if (DDRAW_fault(HOST_DDFAULT_CREATEPALETTE, &injected)) return injected;
    auto* palette = new HostDDPalette;
    palette->caps = caps;
    // 8-bit wins when both sizes are asked for. The caller's array must hold this many entries,
    // 256 or 16, because they are all copied.
    palette->count = (caps & HOST_DDPCAPS_8BIT) ? 256 : 16;
    std::memcpy(palette->entries, entries, palette->count * sizeof(HostPaletteEntry));
    *out = palette;
    return HOST_DD_OK;
}

HostResult HOST_palettesetentries(HostDDPalette* palette, uint32_t, uint32_t first, uint32_t count,
                                  const HostPaletteEntry* entries)
{
    if (!palette) return HOST_DDERR_INVALIDOBJECT;
    // Written as a subtraction so that a huge count cannot wrap past the test. In a palette of
    // 256, first 250 leaves room for 6: a count of 6 passes and 10 is refused. first may equal the
    // size, but then only a count of 0 passes.
    if (!entries || first > palette->count || count > palette->count - first) return HOST_DDERR_INVALIDPARAMS;
    DDrawLock lock(DDRAW_mutex());
    std::memcpy(palette->entries + first, entries, count * sizeof(HostPaletteEntry));
    // Lets holders of the palette notice that its entries have changed.
    ++palette->version;
    return HOST_DD_OK;
}

// Has the same range rule as HOST_palettesetentries: a range that runs past the end is refused
// whole, not shortened.
HostResult HOST_palettegetentries(HostDDPalette* palette, uint32_t, uint32_t first, uint32_t count,
                                  HostPaletteEntry* entries)
{
    if (!palette) return HOST_DDERR_INVALIDOBJECT;
    if (!entries || first > palette->count || count > palette->count - first) return HOST_DDERR_INVALIDPARAMS;
    DDrawLock lock(DDRAW_mutex());
    std::memcpy(entries, palette->entries + first, count * sizeof(HostPaletteEntry));
    return HOST_DD_OK;
}

// Takes no DirectDraw object, so a clipper is tied to none and lives by its references alone.
HostResult HOST_ddcreateclipper(uint32_t, HostDDClipper** out, void* outer)
{
    if (!out) return HOST_DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (outer) return HOST_CLASS_E_NOAGGREGATION;
    DDrawLock lock(DDRAW_mutex());
    *out = new HostDDClipper;
    return HOST_DD_OK;
}

HostResult HOST_clippersethwnd(HostDDClipper* clipper, uint32_t, HostWindow* window)
{
    if (!clipper) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    clipper->window = window;
    return HOST_DD_OK;
}

// Expects the mutex to be held and returns the references left. Both the caller's references and
// those of surfaces are counted here, so a palette the program has released lives on while a
// surface uses it.
uint32_t DDRAW_releasepalette(HostDDPalette* palette)
{
    if (!palette || palette->refs == 0) return 0;
    uint32_t refs = --palette->refs;
    if (refs == 0) {
        // Released more often than handed out: the surfaces lose it.
        for (HostDDSurface* user : palette->users)
            user->palette = nullptr;
        delete palette;
    }
    return refs;
}

// Follows the rules of DDRAW_releasepalette: when the count reaches 0, surfaces still listed as
// users have their pointer cleared before the clipper goes.
uint32_t DDRAW_releaseclipper(HostDDClipper* clipper)
{
    if (!clipper || clipper->refs == 0) return 0;
    uint32_t refs = --clipper->refs;
    if (refs == 0) {
        for (HostDDSurface* user : clipper->users)
            user->clipper = nullptr;
        delete clipper;
    }
    return refs;
}

// Each surface using a palette owns one reference and one entry in its users; the two must change
// together. A null palette just detaches the old one.
void DDRAW_setpalette(HostDDSurface* surface, HostDDPalette* palette)
{
    // The new reference is taken before the old one is dropped. If the surface holds the last
    // reference and the same palette is set again, the count goes 1, 2, 1; the other order would
    // reach 0 and delete the palette about to be attached.
    if (palette) {
        ++palette->refs;
        palette->users.push_back(surface);
    }
    if (HostDDPalette* old = surface->palette) {
        surface->palette = nullptr;
        // Relies on the surface being listed, since erasing the end iterator is undefined. Only
        // one entry goes, so when the same palette is set again the one just added remains.
        old->users.erase(std::find(old->users.begin(), old->users.end(), surface));
        DDRAW_releasepalette(old);
    }
    surface->palette = palette;
}

// Keeps the order of DDRAW_setpalette for the same reason: setting the clipper a surface already
// has must not let its count touch 0.
void DDRAW_setclipper(HostDDSurface* surface, HostDDClipper* clipper)
{
    if (clipper) {
        ++clipper->refs;
        clipper->users.push_back(surface);
    }
    if (HostDDClipper* old = surface->clipper) {
        surface->clipper = nullptr;
        old->users.erase(std::find(old->users.begin(), old->users.end(), surface));
        DDRAW_releaseclipper(old);
    }
    surface->clipper = clipper;
}

// ---- references ----

uint32_t HOST_dxaddref(HostDirectDraw* object)
{
    return DDRAW_addref(object);
}

uint32_t HOST_dxaddref(HostDDPalette* object)
{
    return DDRAW_addref(object);
}

uint32_t HOST_dxaddref(HostDDClipper* object)
{
    return DDRAW_addref(object);
}

// Passes destroydd as the clean-up for the object, which leaves the exclusive level and detaches
// its surfaces.
uint32_t HOST_dxrelease(HostDirectDraw* object)
{
    return DDRAW_release(object, destroydd);
}

// Takes the mutex here because DDRAW_releasepalette does not: DDRAW_setpalette calls that one as
// part of a larger change.
uint32_t HOST_dxrelease(HostDDPalette* object)
{
    DDrawLock lock(DDRAW_mutex());
    return DDRAW_releasepalette(object);
}

uint32_t HOST_dxrelease(HostDDClipper* object)
{
    DDrawLock lock(DDRAW_mutex());
    return DDRAW_releaseclipper(object);
}

// Hands back the same object with one more reference, so each success needs a release of its own.
HostResult HOST_ddqueryinterface(HostDirectDraw* dd, HostDirectDraw** out)
{
    if (!out) return HOST_DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!dd) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    HostResult injected;
    if (DDRAW_fault(HOST_DDFAULT_QUERYINTERFACE, &injected)) return injected;
    ++dd->refs;
    *out = dd;
    return HOST_DD_OK;
}

// ---- the Direct3D interface's share of the object ----

HostResult HOST_ddqueryd3d(HostDirectDraw* dd, HostDirect3D** out)
{
    // The Direct3D interface is a member of the DirectDraw object, not an allocation of its own.
    // It has no separate count: the reference taken below is on the DirectDraw object, which
    // therefore stays alive as long as the interface is held.
    if (!out) return HOST_DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!dd) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    ++dd->refs;
    *out = &dd->direct3d;
    return HOST_DD_OK;
}

uint32_t HOST_dxaddref(HostDirect3D* object)
{
    return object ? HOST_dxaddref(object->dd) : 0;
}

// Can destroy the whole DirectDraw object if this was its last reference, and the interface with
// it.
uint32_t HOST_dxrelease(HostDirect3D* object)
{
    return object ? HOST_dxrelease(object->dd) : 0;
}
