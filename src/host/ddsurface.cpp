// Surfaces of the DirectDraw stand-in: creation of every kind, attachment,
// descriptions, lock and unlock, loss and restoration, colour keys,
// palettes, clippers, page locks and references.
#include "host/ddraw_internal.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <unordered_map>

namespace {

// Creates surfaces as zeroed blocks of host memory and keeps their bookkeeping: reference counts,
// links between surfaces, video memory in use and the lost state. A create call picks a path by
// its caps; that path checks the description, asks placement for video or system memory and then
// builds through makesurface. Flip chains and mip-map chains are linked lists, each member hanging
// on the one before it through joinchain. Mode changes mark surfaces lost, and a restore clears
// the mark along the chain and zeroes the pixels. The HOST_ functions take the shared lock,
// directly or through DDRAW_addref, while the helpers rely on their caller holding it.
constexpr uint32_t kMaxSize = 4096;
constexpr uint32_t kChainCaps = HOST_DDSCAPS_PRIMARYSURFACE | HOST_DDSCAPS_BACKBUFFER | HOST_DDSCAPS_FRONTBUFFER;

// Maps serials to live surfaces; makesurface adds the entry and destroysurface removes it.
std::unordered_map<uint32_t, HostDDSurface*>& serials()
{
    // The map is allocated once and not destroyed, so surfaces released while static objects are
    // torn down can still use it.
    static auto* map = new std::unordered_map<uint32_t, HostDDSurface*>;
    return *map;
}

bool supportedformat(const HostDDPixelFormat& f)
{
    // Tested before RGB because the 8-bit mode format carries both flags and has empty masks,
    // which the RGB test would refuse.
    if (f.flags & HOST_DDPF_PALETTEINDEXED8) return f.bits == 8;
    if (f.flags & HOST_DDPF_RGB) return (f.bits == 16 || f.bits == 32) && (f.redmask | f.greenmask | f.bluemask) != 0;
    return false;
}

bool poweroftwo(uint32_t n)
{
    // Subtracting 1 flips the lowest set bit and those below it, so only a single-bit value gives
    // 0: 64 & 63 is 0, while 96 & 95 is 64. Zero is excluded separately.
    return n != 0 && (n & (n - 1)) == 0;
}

// What one new surface is to be.
struct Plan {
    uint32_t caps;
    uint32_t width, height;
    HostDDPixelFormat format;
};

// Builds one surface, counts its video memory and registers it with its DirectDraw object and the
// serial map. It checks nothing, so the caller must have settled size, format and placement first.
// The single reference belongs to the caller unless joinchain takes it away.
HostDDSurface* makesurface(HostDirectDraw* dd, const Plan& plan, bool video)
{
    static uint32_t serial = 0;
    auto* s = new HostDDSurface;
    // Counting starts at 1, so the first surface does not get serial 0.
    s->serial = ++serial;
    s->dd = dd;
    // The shared pointer keeps the device record alive for a surface that outlives its DirectDraw
    // object, whose own pointer here is not counted.
    s->device = dd->device;
    // The memory bits the caller asked for are replaced by those of the memory really chosen, so
    // later tests on caps can rely on them.
    s->caps = plan.caps & ~(HOST_DDSCAPS_SYSTEMMEMORY | HOST_DDSCAPS_VIDEOMEMORY | HOST_DDSCAPS_LOCALVIDMEM);
    s->caps |= video ? HOST_DDSCAPS_VIDEOMEMORY | HOST_DDSCAPS_LOCALVIDMEM : HOST_DDSCAPS_SYSTEMMEMORY;
    s->width = plan.width;
    s->height = plan.height;
    s->format = plan.format;
    uint32_t rowbytes = plan.width * DDRAW_bytesperpixel(plan.format);
    // Rows are padded to a multiple of 8 bytes: 5 pixels of 16 bits take 10 bytes and get a pitch
    // of 16.
    s->pitch = static_cast<int32_t>((rowbytes + 7) & ~7u);
    s->memory.assign(static_cast<size_t>(s->pitch) * plan.height, 0);
    s->pixels = s->memory.data();
    s->modeserial = dd->device->modeserial;
    if (video) {
        s->videomemory = static_cast<uint32_t>(s->memory.size());
        dd->device->videomemoryused += s->videomemory;
    }
    dd->surfaces.push_back(s);
    serials()[s->serial] = s;
    return s;
}

// Makes member a chain member after previous: held by the chain, with no
// reference counted.
void joinchain(HostDDSurface* previous, HostDDSurface* member)
{
    member->implicit = true;
    member->chainheld = true;
    // Drops the reference makesurface gave. A caller who fetches the member raises the count to 1,
    // and releasing it back to 0 leaves it alive because chainheld is set.
    member->refs = 0;
    previous->attached.push_back(member);
    member->holders.push_back(previous);
}

// Must use the same row padding as makesurface, or the space tested by placement would differ from
// the space then counted.
uint32_t planbytes(const Plan& plan)
{
    uint32_t rowbytes = plan.width * DDRAW_bytesperpixel(plan.format);
    return ((rowbytes + 7) & ~7u) * plan.height;
}

// Chooses the memory of a set of surfaces: video or system.
HostResult placement(HostDirectDraw* dd, uint32_t caps, uint64_t bytes, bool* video)
{
    bool wantsystem = (caps & HOST_DDSCAPS_SYSTEMMEMORY) != 0;
    bool wantvideo = (caps & HOST_DDSCAPS_VIDEOMEMORY) != 0;
    if (wantsystem && wantvideo) return HOST_DDERR_INVALIDCAPS;
    if (dd->emulation) {
        if (wantvideo) return HOST_DDERR_NODIRECTDRAWHW;
        *video = false;
        return HOST_DD_OK;
    }
    const DDrawDevice& device = *dd->device;
    bool fits = bytes <= device.info.videomemory - device.videomemoryused;
    if (wantvideo && !fits) return HOST_DDERR_OUTOFVIDEOMEMORY;
    *video = !wantsystem && fits;
    return HOST_DD_OK;
}

// Makes the visible surface and, with the flip cap, one to three back buffers behind it. Size and
// format come from the current mode, and those in the description are ignored. A DirectDraw object
// can have one primary at a time.
HostResult createprimary(HostDirectDraw* dd, const HostDDSurfaceDesc& desc, HostDDSurface** out)
{
    if (dd->level == 0) return HOST_DDERR_NOCOOPERATIVELEVELSET;
    for (HostDDSurface* s : dd->surfaces)
        if (s->caps & HOST_DDSCAPS_PRIMARYSURFACE) return HOST_DDERR_PRIMARYSURFACEALREADYEXISTS;
    const DDrawDevice& device = *dd->device;
    uint32_t backs = 0;
    if (desc.caps & HOST_DDSCAPS_FLIP) {
        if (!(desc.caps & HOST_DDSCAPS_COMPLEX) || !(desc.flags & HOST_DDSD_BACKBUFFERCOUNT) ||
            desc.backbuffercount < 1 || desc.backbuffercount > 3)
            return HOST_DDERR_INVALIDCAPS;
        // Only the object that holds the exclusive level may own a flip chain; a primary without
        // back buffers needs just some cooperative level.
        if (device.exclusive != dd) return HOST_DDERR_NOEXCLUSIVEMODE;
        backs = desc.backbuffercount;
    }
    Plan plan{desc.caps, device.mode.width, device.mode.height, DDRAW_modeformat(device, device.mode.bits)};
    bool video = false;
    HostResult result =
        placement(dd, desc.caps & ~HOST_DDSCAPS_SYSTEMMEMORY, uint64_t{planbytes(plan)} * (backs + 1), &video);
    if (HOST_failed(result)) return result;
    if (backs) plan.caps |= HOST_DDSCAPS_FRONTBUFFER;
    HostDDSurface* front = makesurface(dd, plan, video);
    HostDDSurface* previous = front;
    for (uint32_t i = 0; i < backs; ++i) {
        // Each back buffer keeps the flip cap, by which HOST_surfacegetdesc follows the chain, but
        // only the first is marked as the back buffer.
        Plan back = plan;
        back.caps = (desc.caps & ~(HOST_DDSCAPS_PRIMARYSURFACE | HOST_DDSCAPS_FRONTBUFFER)) |
                    (i == 0 ? HOST_DDSCAPS_BACKBUFFER : 0);
        HostDDSurface* s = makesurface(dd, back, video);
        joinchain(previous, s);
        previous = s;
    }
    *out = front;
    return HOST_DD_OK;
}

// Makes a 16-bit depth surface; other depths are refused. Width and height must both be given,
// since the display mode is not used as a default.
HostResult createzbuffer(HostDirectDraw* dd, const HostDDSurfaceDesc& desc, HostDDSurface** out)
{
    if (!(desc.flags & HOST_DDSD_WIDTH) || !(desc.flags & HOST_DDSD_HEIGHT)) return HOST_DDERR_INVALIDPARAMS;
    if (desc.width == 0 || desc.height == 0 || desc.width > kMaxSize || desc.height > kMaxSize)
        return HOST_DDERR_INVALIDPARAMS;
    // The depth may come from its own field or from the pixel format; with neither filled it is 0
    // and is refused below.
    uint32_t depth = (desc.flags & HOST_DDSD_ZBUFFERBITDEPTH) ? desc.zbufferdepth : desc.format.bits;
    if (depth != 16) return HOST_DDERR_INVALIDPIXELFORMAT;
    Plan plan{desc.caps, desc.width, desc.height, HostDDPixelFormat{HOST_DDPF_ZBUFFER, 16, 0, 0, 0, 0}};
    bool video = false;
    HostResult result = placement(dd, desc.caps, planbytes(plan), &video);
    if (HOST_failed(result)) return result;
    const HostDisplayDevice& info = dd->device->info;
    // Tested after placement because the supported depths differ between video memory and
    // emulation. Nothing has been made yet, so a refusal leaves nothing to undo.
    if (!((video ? info.zbufferdepths : info.emulationzbufferdepths) & HOST_DDBD_16)) return HOST_DDERR_NOZBUFFERHW;
    *out = makesurface(dd, plan, video);
    return HOST_DD_OK;
}

// Tests a texture against the limits of the 3D hardware. Only the top level needs it: halving a
// power of two, or a square, down to 1 keeps that property.
HostResult checktexture(const DDrawDevice& device, const Plan& plan)
{
    bool known = false;
    for (const HostDDPixelFormat& f : DDRAW_textureformats(device.info))
        known = known || DDRAW_sameformat(f, plan.format);
    if (!known) return HOST_DDERR_INVALIDPIXELFORMAT;
    const HostD3DDeviceDesc& d = device.info.hardware;
    if (plan.width > d.maxtexturewidth || plan.height > d.maxtextureheight) return HOST_DDERR_TOOBIGSIZE;
    if ((d.tricaps.texture & HOST_D3DPTEXTURECAPS_POW2) && (!poweroftwo(plan.width) || !poweroftwo(plan.height)))
        return HOST_DDERR_INVALIDPARAMS;
    if ((d.tricaps.texture & HOST_D3DPTEXTURECAPS_SQUAREONLY) && plan.width != plan.height)
        return HOST_DDERR_INVALIDPARAMS;
    return HOST_DD_OK;
}

// Makes offscreen surfaces and textures, with their mip-map levels if asked. Without a pixel
// format the surface takes that of the current mode.
HostResult createplain(HostDirectDraw* dd, const HostDDSurfaceDesc& desc, HostDDSurface** out)
{
    if (!(desc.flags & HOST_DDSD_WIDTH) || !(desc.flags & HOST_DDSD_HEIGHT)) return HOST_DDERR_INVALIDPARAMS;
    if (desc.width == 0 || desc.height == 0) return HOST_DDERR_INVALIDPARAMS;
    if (desc.width > kMaxSize || desc.height > kMaxSize) return HOST_DDERR_TOOBIGSIZE;
    const DDrawDevice& device = *dd->device;
    Plan plan{desc.caps, desc.width, desc.height, DDRAW_modeformat(device, device.mode.bits)};
    if (desc.flags & HOST_DDSD_PIXELFORMAT) plan.format = desc.format;
    if (!supportedformat(plan.format)) return HOST_DDERR_INVALIDPIXELFORMAT;

    uint32_t levels = 1;
    if (desc.caps & HOST_DDSCAPS_MIPMAP) {
        if (!(desc.caps & HOST_DDSCAPS_COMPLEX) || !(desc.flags & HOST_DDSD_MIPMAPCOUNT) || desc.mipmapcount == 0)
            return HOST_DDERR_INVALIDCAPS;
        levels = desc.mipmapcount;
        uint32_t most = 1;
        // Counts the halvings of the longer side down to 1: a side of 256 halves 8 times and
        // allows 9 levels. A request for more is refused rather than shortened.
        for (uint32_t side = std::max(desc.width, desc.height); side > 1; side /= 2)
            ++most;
        if (levels > most) return HOST_DDERR_INVALIDPARAMS;
    }
    // Adds up the padded size of all levels before any is made. A 4 by 4 texture of 16 bits with 3
    // levels takes 32 + 16 + 8 = 56 bytes, as even the 1 by 1 level has an 8-byte row.
    uint64_t bytes = 0;
    Plan level = plan;
    for (uint32_t i = 0; i < levels; ++i) {
        bytes += planbytes(level);
        // The shorter side stops at 1 while the longer one goes on halving, so 8 by 2 is followed
        // by 4 by 1 and 2 by 1.
        level.width = std::max(level.width / 2, 1u);
        level.height = std::max(level.height / 2, 1u);
    }
    bool video = false;
    HostResult result = placement(dd, desc.caps, bytes, &video);
    if (HOST_failed(result)) return result;
    if (video && (desc.caps & HOST_DDSCAPS_TEXTURE)) {
        result = checktexture(device, plan);
        if (HOST_failed(result)) {
            // A caller who insisted on video memory gets the error. Otherwise the hardware's
            // limits do not matter, because the texture moves to system memory.
            if (desc.caps & HOST_DDSCAPS_VIDEOMEMORY) return result;
            video = false; // the texture stays in system memory
        }
    }
    HostDDSurface* top = makesurface(dd, plan, video);
    HostDDSurface* previous = top;
    level = plan;
    for (uint32_t i = 1; i < levels; ++i) {
        level.width = std::max(level.width / 2, 1u);
        level.height = std::max(level.height / 2, 1u);
        HostDDSurface* s = makesurface(dd, level, video);
        joinchain(previous, s);
        previous = s;
    }
    // The key goes to the top level only; the smaller levels start without one.
    if (desc.flags & HOST_DDSD_CKSRCBLT) {
        top->haskey = true;
        top->key = desc.srcblt;
    }
    *out = top;
    return HOST_DD_OK;
}

void erase(std::vector<HostDDSurface*>& list, HostDDSurface* s)
{
    list.erase(std::remove(list.begin(), list.end(), s), list.end());
}

// Unlinks a surface from everything that points to it, then deletes it. The caller must hold the
// lock and must not use the pointer afterwards.
void destroysurface(HostDDSurface* s)
{
    if (s->dd) erase(s->dd->surfaces, s);
    // Works after the DirectDraw object has gone too, because the surface holds the device itself.
    if (s->videomemory) s->device->videomemoryused -= s->videomemory;
    serials().erase(s->serial);
    for (HostDDSurface* holder : s->holders)
        erase(holder->attached, s);
    // The list is moved out first, so destroying an attached surface cannot change it during the
    // loop.
    std::vector<HostDDSurface*> attached = std::move(s->attached);
    for (HostDDSurface* a : attached) {
        // Removed before the attached surface may be destroyed, since its own destruction walks
        // its holders.
        erase(a->holders, s);
        if (a->chainheld) {
            // A chain member that a caller still references survives the surface before it and now
            // lives by its count alone; its last release destroys it. An unreferenced one goes at
            // once, and the rest of the chain follows by recursion.
            a->chainheld = false;
            if (a->refs == 0) destroysurface(a);
        } else {
            // Gives back the reference HOST_surfaceaddattached took.
            DDRAW_releasesurface(a);
        }
    }
    // Both must be detached before the delete, or their lists of users would keep a dangling
    // pointer.
    DDRAW_setpalette(s, nullptr);
    DDRAW_setclipper(s, nullptr);
    delete s;
}

// Restores a surface and the chain members made with it. A Z-buffer attached by the caller is not
// implicit and needs a restore of its own.
void restorechain(HostDDSurface* s)
{
    if (s->lost) {
        s->lost = false;
        // The old pixels are not brought back, so the caller has to draw again. Memory supplied by
        // the caller is left as it is.
        if (!s->clientmemory) std::fill(s->memory.begin(), s->memory.end(), uint8_t{0});
        DDRAW_touch(s);
    }
    for (HostDDSurface* a : s->attached)
        if (a->implicit) restorechain(a);
}

} // namespace

HostDDPixelFormat DDRAW_modeformat(const DDrawDevice& device, uint32_t bits)
{
    // Carries the RGB flag as well as the palette flag, with no masks, since colours come from the
    // palette.
    if (bits == 8) return HostDDPixelFormat{HOST_DDPF_RGB | HOST_DDPF_PALETTEINDEXED8, 8, 0, 0, 0, 0};
    return device.info.format16;
}

uint32_t DDRAW_bytesperpixel(const HostDDPixelFormat& format)
{
    // Rounds up to whole bytes, so 15 bits take 2 bytes just as 16 do.
    return (format.bits + 7) / 8;
}

// Plain surfaces and textures in system memory keep their contents. A locked surface stays locked;
// its unlock then reports the loss.
void DDRAW_losesurfaces(HostDirectDraw* dd)
{
    for (HostDDSurface* s : dd->surfaces)
        if ((s->caps & HOST_DDSCAPS_VIDEOMEMORY) || (s->caps & kChainCaps)) s->lost = true;
}

// The serial of a destroyed surface gives null, so a stale texture handle does not reach freed
// memory.
HostDDSurface* DDRAW_surfacebyserial(uint32_t serial)
{
    auto found = serials().find(serial);
    return found == serials().end() ? nullptr : found->second;
}

// Raising the version makes texels decoded from the earlier pixels recognisable as out of date.
void DDRAW_touch(HostDDSurface* surface)
{
    ++surface->version;
}

HostDDSurface* DDRAW_attached(HostDDSurface* surface, uint32_t caps)
{
    // Every bit asked for must be present, and only direct attachments are searched; to go deeper
    // into a chain, call again on the result.
    for (HostDDSurface* a : surface->attached)
        if ((a->caps & caps) == caps) return a;
    return nullptr;
}

// The caller must hold the lock. After a return of 0 the surface may be deleted, unless a chain
// still holds it.
uint32_t DDRAW_releasesurface(HostDDSurface* s)
{
    // Chain members rest at 0, and decrementing further would wrap the unsigned count.
    if (s->refs == 0) return 0;
    uint32_t refs = --s->refs;
    if (refs == 0 && !s->chainheld) destroysurface(s);
    return refs;
}

// The output is cleared first, so each later failure leaves it null. On success the caller owns
// one reference, to the front or top surface when a chain was made.
HostResult HOST_ddcreatesurface(HostDirectDraw* dd, const HostDDSurfaceDesc* desc, HostDDSurface** out, void* outer)
{
    if (!out) return HOST_DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!dd) return HOST_DDERR_INVALIDOBJECT;
    if (outer) return HOST_CLASS_E_NOAGGREGATION;
    if (!desc || !(desc->flags & HOST_DDSD_CAPS)) return HOST_DDERR_INVALIDPARAMS;
    DDrawLock lock(DDRAW_mutex());
    HostResult injected;
    if (DDRAW_fault(HOST_DDFAULT_CREATESURFACE, &injected)) return injected;
    // The order matters when several caps are set: primary is taken before Z-buffer, and whatever
    // is left is a plain surface.
    if (desc->caps & HOST_DDSCAPS_PRIMARYSURFACE) return createprimary(dd, *desc, out);
    if (desc->caps & HOST_DDSCAPS_ZBUFFER) return createzbuffer(dd, *desc, out);
    return createplain(dd, *desc, out);
}

// Returns the first direct attachment that has all the caps, with a reference the caller must
// release. On a front buffer the back-buffer cap finds the first back buffer, whose count goes
// from 0 to 1.
HostResult HOST_surfacegetattached(HostDDSurface* surface, uint32_t caps, HostDDSurface** out)
{
    if (!out) return HOST_DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!surface) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    HostResult injected;
    if (DDRAW_fault(HOST_DDFAULT_GETATTACHED, &injected)) return injected;
    HostDDSurface* found = DDRAW_attached(surface, caps);
    if (!found) return HOST_DDERR_NOTFOUND;
    ++found->refs;
    *out = found;
    return HOST_DD_OK;
}

// Attaches a Z-buffer to a surface that is not one itself. The sizes must be equal and a surface
// takes only one.
HostResult HOST_surfaceaddattached(HostDDSurface* surface, HostDDSurface* attached)
{
    if (!surface || !attached) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    if (!(attached->caps & HOST_DDSCAPS_ZBUFFER) || (surface->caps & HOST_DDSCAPS_ZBUFFER))
        return HOST_DDERR_CANNOTATTACHSURFACE;
    if (DDRAW_attached(surface, HOST_DDSCAPS_ZBUFFER)) return HOST_DDERR_SURFACEALREADYATTACHED;
    if (attached->width != surface->width || attached->height != surface->height) return HOST_DDERR_CANNOTATTACHSURFACE;
    // The surface holds this reference until it is destroyed, so the caller may release its own at
    // once. Both lists are filled so that either side can unlink the other.
    ++attached->refs;
    surface->attached.push_back(attached);
    attached->holders.push_back(surface);
    return HOST_DD_OK;
}

// Describes the surface without its pixel address, which only HOST_surfacelock adds.
HostResult HOST_surfacegetdesc(HostDDSurface* surface, HostDDSurfaceDesc* out)
{
    if (!surface) return HOST_DDERR_INVALIDOBJECT;
    if (!out) return HOST_DDERR_INVALIDPARAMS;
    DDrawLock lock(DDRAW_mutex());
    *out = HostDDSurfaceDesc{};
    out->flags = HOST_DDSD_CAPS | HOST_DDSD_WIDTH | HOST_DDSD_HEIGHT | HOST_DDSD_PITCH | HOST_DDSD_PIXELFORMAT;
    out->width = surface->width;
    out->height = surface->height;
    out->pitch = surface->pitch;
    out->format = surface->format;
    out->caps = surface->caps;
    if (surface->format.flags & HOST_DDPF_ZBUFFER) {
        out->flags |= HOST_DDSD_ZBUFFERBITDEPTH;
        out->zbufferdepth = surface->format.bits;
    }
    if (surface->caps & HOST_DDSCAPS_FLIP) {
        uint32_t count = 0;
        // Counts the buffers after this one: in a chain with 2 backs the front reports 2, the
        // first back 1 and the last 0. Attachments not made with the chain end the walk.
        for (HostDDSurface* s = DDRAW_attached(surface, HOST_DDSCAPS_FLIP); s && s->implicit;
             s = DDRAW_attached(s, HOST_DDSCAPS_FLIP))
            ++count;
        out->flags |= HOST_DDSD_BACKBUFFERCOUNT;
        out->backbuffercount = count;
    }
    if (surface->caps & HOST_DDSCAPS_MIPMAP) {
        // Starts at 1 because the surface itself counts as a level; the second of 9 levels
        // therefore reports 8.
        uint32_t count = 1;
        for (HostDDSurface* s = DDRAW_attached(surface, HOST_DDSCAPS_MIPMAP); s;
             s = DDRAW_attached(s, HOST_DDSCAPS_MIPMAP))
            ++count;
        out->flags |= HOST_DDSD_MIPMAPCOUNT;
        out->mipmapcount = count;
    }
    if (surface->haskey) {
        out->flags |= HOST_DDSD_CKSRCBLT;
        out->srcblt = surface->key;
    }
    return HOST_DD_OK;
}

HostResult HOST_surfacegetcaps(HostDDSurface* surface, uint32_t* caps)
{
    if (!surface) return HOST_DDERR_INVALIDOBJECT;
    if (!caps) return HOST_DDERR_INVALIDPARAMS;
    DDrawLock lock(DDRAW_mutex());
    HostResult injected;
    if (DDRAW_fault(HOST_DDFAULT_GETCAPS, &injected)) return injected;
    *caps = surface->caps;
    return HOST_DD_OK;
}

HostResult HOST_surfacegetpixelformat(HostDDSurface* surface, HostDDPixelFormat* out)
{
    if (!surface) return HOST_DDERR_INVALIDOBJECT;
    if (!out) return HOST_DDERR_INVALIDPARAMS;
    DDrawLock lock(DDRAW_mutex());
    HostResult injected;
    if (DDRAW_fault(HOST_DDFAULT_PIXELFORMAT, &injected)) return injected;
    *out = surface->format;
    return HOST_DD_OK;
}

// Changes size, format and memory of a system-memory surface outside a flip chain and not a lower
// mip-map level. Fields without their flag keep their present value, and everything is checked
// before the first change, so a refusal leaves the surface as it was.
HostResult HOST_surfacesetdesc(HostDDSurface* surface, const HostDDSurfaceDesc* desc, uint32_t)
{
    if (!surface) return HOST_DDERR_INVALIDOBJECT;
    if (!desc || !(desc->flags & HOST_DDSD_LPSURFACE)) return HOST_DDERR_INVALIDPARAMS;
    DDrawLock lock(DDRAW_mutex());
    if (!(surface->caps & HOST_DDSCAPS_SYSTEMMEMORY) || (surface->caps & kChainCaps) || surface->implicit)
        return HOST_DDERR_INVALIDSURFACETYPE;
    // A locked caller still holds an address into the memory that would be replaced here.
    if (surface->locked) return HOST_DDERR_SURFACEBUSY;
    uint32_t width = (desc->flags & HOST_DDSD_WIDTH) ? desc->width : surface->width;
    uint32_t height = (desc->flags & HOST_DDSD_HEIGHT) ? desc->height : surface->height;
    HostDDPixelFormat format = (desc->flags & HOST_DDSD_PIXELFORMAT) ? desc->format : surface->format;
    if (width == 0 || height == 0 || width > kMaxSize || height > kMaxSize) return HOST_DDERR_INVALIDPARAMS;
    if (!supportedformat(format) && !(format.flags & HOST_DDPF_ZBUFFER)) return HOST_DDERR_INVALIDPIXELFORMAT;
    uint32_t rowbytes = width * DDRAW_bytesperpixel(format);
    if (desc->surface) {
        // The caller's memory needs an explicit pitch that covers a full row: 100 pixels of 16
        // bits need at least 200. Negative pitches fail this test as well.
        if (!(desc->flags & HOST_DDSD_PITCH) || desc->pitch < static_cast<int32_t>(rowbytes))
            return HOST_DDERR_INVALIDPARAMS;
        surface->memory.clear();
        surface->memory.shrink_to_fit();
        // The memory remains the caller's: the surface does not free it, and it must stay valid as
        // long as the surface uses it.
        surface->pixels = static_cast<uint8_t*>(desc->surface);
        surface->pitch = desc->pitch;
        surface->clientmemory = true;
    } else {
        // A null address with the surface flag set returns the surface to zeroed memory of its
        // own.
        surface->pitch = static_cast<int32_t>((rowbytes + 7) & ~7u);
        surface->memory.assign(static_cast<size_t>(surface->pitch) * height, 0);
        surface->pixels = surface->memory.data();
        surface->clientmemory = false;
    }
    surface->width = width;
    surface->height = height;
    surface->format = format;
    DDRAW_touch(surface);
    return HOST_DD_OK;
}

// Gives direct access to the pixels and marks the surface locked until HOST_surfaceunlock. The
// mark covers the whole surface even for a small rectangle, so a second lock is refused. The mutex
// itself is held only during the call.
HostResult HOST_surfacelock(HostDDSurface* surface, const HostRect* rect, HostDDSurfaceDesc* out, uint32_t flags)
{
    if (!surface) return HOST_DDERR_INVALIDOBJECT;
    if (!out) return HOST_DDERR_INVALIDPARAMS;
    DDrawLock lock(DDRAW_mutex());
    if (surface->lost) return HOST_DDERR_SURFACELOST;
    if (surface->locked) return HOST_DDERR_SURFACEBUSY;
    HostResult injected;
    if (DDRAW_fault(HOST_DDFAULT_LOCK, &injected)) return injected;
    HostRect whole{0, 0, static_cast<int32_t>(surface->width), static_cast<int32_t>(surface->height)};
    const HostRect& r = rect ? *rect : whole;
    // Right and bottom are exclusive, so they may equal the surface size, while an empty or
    // reversed rectangle is refused.
    if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom || r.right > whole.right ||
        r.bottom > whole.bottom)
        return HOST_DDERR_INVALIDRECT;
    // Takes the mutex a second time, which works because it is recursive. Width and height in the
    // result are those of the surface, not of the rectangle.
    HostResult result = HOST_surfacegetdesc(surface, out);
    if (HOST_failed(result)) return result;
    out->flags |= HOST_DDSD_LPSURFACE;
    // Points to the rectangle's first pixel: with left 10, top 2, a pitch of 1280 and 16 bits per
    // pixel the offset is 2 * 1280 + 10 * 2 = 2580 bytes.
    out->surface = surface->pixels + static_cast<ptrdiff_t>(r.top) * surface->pitch +
                   static_cast<ptrdiff_t>(r.left) * DDRAW_bytesperpixel(surface->format);
    surface->locked = true;
    surface->lockreadonly = (flags & HOST_DDLOCK_READONLY) != 0;
    return HOST_DD_OK;
}

HostResult HOST_surfaceunlock(HostDDSurface* surface, void*)
{
    if (!surface) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    if (!surface->locked) return HOST_DDERR_NOTLOCKED;
    // Cleared before the loss is reported, so that a surface lost while locked can be locked again
    // once restored.
    surface->locked = false;
    if (surface->lost) return HOST_DDERR_SURFACELOST;
    // After a read-only lock the version stays, and texels already decoded remain usable.
    if (!surface->lockreadonly) DDRAW_touch(surface);
    return HOST_DD_OK;
}

HostResult HOST_surfaceislost(HostDDSurface* surface)
{
    if (!surface) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    return surface->lost ? HOST_DDERR_SURFACELOST : HOST_DD_OK;
}

// Restoring a surface that is not lost succeeds and keeps its pixels. One whose DirectDraw object
// has gone cannot be restored.
HostResult HOST_surfacerestore(HostDDSurface* surface)
{
    if (!surface) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    if (!surface->dd) return HOST_DDERR_INVALIDOBJECT;
    HostResult injected;
    if (DDRAW_fault(HOST_DDFAULT_RESTORE, &injected)) return injected;
    if (!surface->lost) return HOST_DD_OK;
    // A primary or back buffer has the size and format of the mode it was made in, so after a
    // change of mode it must be created anew. Other surfaces do not depend on the mode serial.
    if ((surface->caps & kChainCaps) && surface->modeserial != surface->device->modeserial) return HOST_DDERR_WRONGMODE;
    if ((surface->caps & HOST_DDSCAPS_FLIP) && surface->device->exclusive != surface->dd)
        return HOST_DDERR_NOEXCLUSIVEMODE;
    restorechain(surface);
    return HOST_DD_OK;
}

// Sets the source key, or removes it when key is null. The version is raised because the key
// affects how texels are decoded.
HostResult HOST_surfacesetcolorkey(HostDDSurface* surface, uint32_t flags, const HostDDColorKey* key)
{
    if (!surface) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    if (!(flags & HOST_DDCKEY_SRCBLT)) return HOST_DD_OK; // other keys are not used
    surface->haskey = key != nullptr;
    if (key) surface->key = *key;
    DDRAW_touch(surface);
    return HOST_DD_OK;
}

// A null palette detaches the present one and is accepted for any format. Setting the palette
// already attached leaves its references alone but still raises the version.
HostResult HOST_surfacesetpalette(HostDDSurface* surface, HostDDPalette* palette)
{
    if (!surface) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    HostResult injected;
    if (DDRAW_fault(HOST_DDFAULT_SETPALETTE, &injected)) return injected;
    if (palette && !(surface->format.flags & HOST_DDPF_PALETTEINDEXED8)) return HOST_DDERR_NOTPALETTIZED;
    if (palette != surface->palette) DDRAW_setpalette(surface, palette);
    DDRAW_touch(surface);
    return HOST_DD_OK;
}

HostResult HOST_surfacegetpalette(HostDDSurface* surface, HostDDPalette** out)
{
    if (!out) return HOST_DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!surface) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    if (!surface->palette) return HOST_DDERR_NOPALETTEATTACHED;
    // This reference is the caller's, separate from the one the surface holds.
    ++surface->palette->refs;
    *out = surface->palette;
    return HOST_DD_OK;
}

HostResult HOST_surfacesetclipper(HostDDSurface* surface, HostDDClipper* clipper)
{
    if (!surface) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    // Setting the same clipper again changes nothing, and null detaches it.
    if (clipper != surface->clipper) DDRAW_setclipper(surface, clipper);
    return HOST_DD_OK;
}

// Only counts; no memory is pinned. Each successful call needs one HOST_surfacepageunlock, which
// refuses to take the count below 0.
HostResult HOST_surfacepagelock(HostDDSurface* surface, uint32_t)
{
    if (!surface) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    HostResult injected;
    if (DDRAW_fault(HOST_DDFAULT_PAGELOCK, &injected)) return injected;
    ++surface->pagelocks;
    return HOST_DD_OK;
}

HostResult HOST_surfacepageunlock(HostDDSurface* surface, uint32_t)
{
    if (!surface) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    if (surface->pagelocks == 0) return HOST_DDERR_NOTPAGELOCKED;
    --surface->pagelocks;
    return HOST_DD_OK;
}

// Hands out the same object under another reference, to be released like the first.
HostResult HOST_surfacequeryinterface(HostDDSurface* surface, HostDDSurface** out)
{
    if (!out) return HOST_DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!surface) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    HostResult injected;
    if (DDRAW_fault(HOST_DDFAULT_QUERYINTERFACE, &injected)) return injected;
    ++surface->refs;
    *out = surface;
    return HOST_DD_OK;
}

uint32_t HOST_dxaddref(HostDDSurface* object)
{
    return DDRAW_addref(object);
}

// Does not use DDRAW_release, which would destroy a chain member as soon as its count reached 0.
// The lock is taken here because DDRAW_releasesurface takes none.
uint32_t HOST_dxrelease(HostDDSurface* object)
{
    DDrawLock lock(DDRAW_mutex());
    return object ? DDRAW_releasesurface(object) : 0;
}
