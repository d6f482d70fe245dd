// The display hardware of the DirectDraw stand-in: its devices with their
// modes and capabilities, the modes the monitor refuses, and the injected
// faults and losses.
#include "host/ddraw_internal.h"
#include "host/window.h"

#include <array>

namespace {

struct Refused {
    uint32_t width, height, bits;
};

// Unarmed while times is 0. A negative times never runs out, and skip is used up before times
// starts to count.
struct Fault {
    HostResult result = 0;
    int32_t times = 0;
    uint32_t skip = 0;
};

// State shared by all DirectDraw objects and guarded by DDRAW_mutex. devices is never empty, and
// its first entry is the primary one, which HOST_ddcreate and HOST_ddsetprimary index without
// checking.
struct Machine {
    std::vector<std::shared_ptr<DDrawDevice>> devices;
    std::vector<Refused> refused;
    std::array<Fault, HOST_DDFAULT_COUNT> faults{};
    // Not owned: HOST_ddcreate adds an object and destroydd takes it out before deleting it.
    std::vector<HostDirectDraw*> objects;
    uint32_t modeflags = 0;
};

// Lines and triangles get the same capabilities, and HOST_displaydevicedefault uses the result for
// the hardware and the emulation alike.
HostD3DDeviceDesc fulldesc()
{
    HostD3DPrimCaps caps;
    caps.misc =
        HOST_D3DPMISCCAPS_MASKZ | HOST_D3DPMISCCAPS_CULLNONE | HOST_D3DPMISCCAPS_CULLCW | HOST_D3DPMISCCAPS_CULLCCW;
    caps.raster = HOST_D3DPRASTERCAPS_ZTEST | HOST_D3DPRASTERCAPS_SUBPIXEL | HOST_D3DPRASTERCAPS_MIPMAPLODBIAS;
    caps.zcmp = HOST_D3DPCMPCAPS_ALL;
    caps.srcblend = HOST_D3DPBLENDCAPS_ALL;
    caps.destblend = HOST_D3DPBLENDCAPS_ALL;
    caps.alphacmp = HOST_D3DPCMPCAPS_ALL;
    caps.shade = HOST_D3DPSHADECAPS_COLORFLATRGB | HOST_D3DPSHADECAPS_COLORGOURAUDRGB |
                 HOST_D3DPSHADECAPS_SPECULARFLATRGB | HOST_D3DPSHADECAPS_SPECULARGOURAUDRGB |
                 HOST_D3DPSHADECAPS_ALPHAFLATBLEND | HOST_D3DPSHADECAPS_ALPHAGOURAUDBLEND;
    caps.texture = HOST_D3DPTEXTURECAPS_PERSPECTIVE | HOST_D3DPTEXTURECAPS_ALPHA | HOST_D3DPTEXTURECAPS_TRANSPARENCY |
                   HOST_D3DPTEXTURECAPS_BORDER;
    caps.texturefilter = HOST_D3DPTFILTERCAPS_ALL;
    caps.textureblend = HOST_D3DPTBLENDCAPS_ALL;
    caps.textureaddress = HOST_D3DPTADDRESSCAPS_WRAP | HOST_D3DPTADDRESSCAPS_MIRROR | HOST_D3DPTADDRESSCAPS_CLAMP |
                          HOST_D3DPTADDRESSCAPS_BORDER | HOST_D3DPTADDRESSCAPS_INDEPENDENTUV;
    HostD3DDeviceDesc desc;
    desc.colormodel = HOST_D3DCOLOR_RGB;
    desc.devcaps = HOST_D3DDEVCAPS_FLOATTLVERTEX | HOST_D3DDEVCAPS_TLVERTEXSYSTEMMEMORY |
                   HOST_D3DDEVCAPS_TEXTURESYSTEMMEMORY | HOST_D3DDEVCAPS_TEXTUREVIDEOMEMORY |
                   HOST_D3DDEVCAPS_DRAWPRIMTLVERTEX | HOST_D3DDEVCAPS_CANRENDERAFTERFLIP;
    desc.linecaps = caps;
    desc.tricaps = caps;
    desc.renderdepths = HOST_DDBD_16;
    desc.zbufferdepths = HOST_DDBD_16;
    desc.mintexturewidth = 1;
    desc.mintextureheight = 1;
    desc.maxtexturewidth = 1024;
    desc.maxtextureheight = 1024;
    return desc;
}

// Each device starts in the desktop's mode, with no link to the device it may replace.
std::shared_ptr<DDrawDevice> makedevice(const HostDisplayDevice& info)
{
    auto device = std::make_shared<DDrawDevice>();
    device->info = info;
    device->mode = DDRAW_desktopmode();
    return device;
}

Machine& machine()
{
    // Built on first use and never deleted, so it can still be reached while static objects are
    // being destroyed at exit.
    static Machine* m = [] {
        auto* made = new Machine;
        made->devices.push_back(makedevice(HOST_displaydevicedefault()));
        return made;
    }();
    return *m;
}

} // namespace

std::recursive_mutex& DDRAW_mutex()
{
    // Recursive because functions that hold it call others that take it again, as HOST_ddcreate
    // does with DDRAW_devices.
    static std::recursive_mutex mutex;
    return mutex;
}

HostDisplayDevice HOST_displaydevicedefault()
{
    HostDisplayDevice device;
    // The 8-bit modes come first, then the 16-bit ones; HOST_ddenumdisplaymodes reports them in
    // this order.
    for (uint32_t bits : {8u, 16u}) {
        device.modes.push_back(HostDisplayMode{640, 480, bits});
        device.modes.push_back(HostDisplayMode{800, 600, bits});
        device.modes.push_back(HostDisplayMode{1024, 768, bits});
    }
    device.format16 = HostDDPixelFormat{HOST_DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F, 0};
    device.hardware = fulldesc();
    device.emulation = fulldesc();
    return device;
}

// The size comes from the screen, but the depth is always reported as 16 bits.
HostDisplayMode DDRAW_desktopmode()
{
    int width = 0;
    int height = 0;
    HOST_screensize(&width, &height);
    return HostDisplayMode{static_cast<uint32_t>(width), static_cast<uint32_t>(height), 16};
}

// Returns a copy of the list. Its shared pointers keep the devices alive even if the machine is
// reset while a caller is still using them.
std::vector<std::shared_ptr<DDrawDevice>> DDRAW_devices()
{
    DDrawLock lock(DDRAW_mutex());
    return machine().devices;
}

// Leaves the list of objects alone: those still alive keep their old device through its shared
// pointer and must stay listed until they are released.
void HOST_ddresetmachine()
{
    DDrawLock lock(DDRAW_mutex());
    Machine& m = machine();
    m.devices.clear();
    m.devices.push_back(makedevice(HOST_displaydevicedefault()));
    m.refused.clear();
    m.faults = {};
    m.modeflags = 0;
}

void HOST_ddsetprimary(const HostDisplayDevice& device)
{
    DDrawLock lock(DDRAW_mutex());
    Machine& m = machine();
    // A copy, since the caller's description is constant and two of its fields are replaced.
    HostDisplayDevice info = device;
    info.driver = m.devices[0]->info.driver;
    info.guid = m.devices[0]->info.guid;
    // A new device rather than a changed one: its mode and exclusive owner start afresh, while
    // objects made earlier stay with the device they hold.
    m.devices[0] = makedevice(info);
}

void HOST_ddadddevice(const HostDisplayDevice& device)
{
    DDrawLock lock(DDRAW_mutex());
    machine().devices.push_back(makedevice(device));
}

void HOST_ddrefusemode(uint32_t width, uint32_t height, uint32_t bits)
{
    DDrawLock lock(DDRAW_mutex());
    machine().refused.push_back(Refused{width, height, bits});
}

// Takes no lock itself; HOST_ddsetdisplaymode calls it with the mutex held.
bool DDRAW_refused(uint32_t width, uint32_t height, uint32_t bits)
{
    for (const Refused& r : machine().refused)
        if (r.width == width && r.height == height && r.bits == bits) return true;
    return false;
}

void HOST_ddinjectfault(HostDDFault fault, HostResult result, int32_t times)
{
    HOST_ddinjectfaultafter(fault, 0, result, times);
}

void HOST_ddinjectfaultafter(HostDDFault fault, uint32_t skip, HostResult result, int32_t times)
{
    // The enum is a plain int underneath, so a cast value could otherwise index outside the array.
    if (fault < 0 || fault >= HOST_DDFAULT_COUNT) return;
    DDrawLock lock(DDRAW_mutex());
    // Replaces the earlier setting as a whole; skips and times left over from it are not added.
    machine().faults[fault] = Fault{result, times, skip};
}

uint32_t HOST_ddlastmodeflags()
{
    DDrawLock lock(DDRAW_mutex());
    return machine().modeflags;
}

void DDRAW_setmodeflags(uint32_t flags)
{
    machine().modeflags = flags;
}

// Call with the mutex held, once for each attempt, as asking uses up the count. With skip 2 and
// times 1, the first two calls return false, the third returns true and the fourth false again.
// The result is written only when true is returned.
bool DDRAW_fault(HostDDFault fault, HostResult* result)
{
    Fault& f = machine().faults[fault];
    // Tested before the skips, so an unarmed fault counts nothing down.
    if (f.times == 0) return false;
    if (f.skip > 0) {
        --f.skip;
        return false;
    }
    if (f.times > 0) --f.times;
    *result = f.result;
    return true;
}

// Gives the live list, not a copy, so the mutex must be held for as long as the reference is used.
std::vector<HostDirectDraw*>& DDRAW_objects()
{
    return machine().objects;
}

void HOST_ddinjectlost()
{
    DDrawLock lock(DDRAW_mutex());
    for (HostDirectDraw* dd : machine().objects)
        DDRAW_losesurfaces(dd);
}

// The palettised format comes last and only if the device offers it; the order is the one callers
// see.
std::vector<HostDDPixelFormat> DDRAW_textureformats(const HostDisplayDevice& device)
{
    std::vector<HostDDPixelFormat> formats = {
        HostDDPixelFormat{HOST_DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F, 0},
        HostDDPixelFormat{HOST_DDPF_RGB | HOST_DDPF_ALPHAPIXELS, 16, 0x7C00, 0x03E0, 0x001F, 0x8000},
        HostDDPixelFormat{HOST_DDPF_RGB | HOST_DDPF_ALPHAPIXELS, 16, 0x0F00, 0x00F0, 0x000F, 0xF000},
    };
    if (device.palettisedtextures) formats.push_back(HostDDPixelFormat{HOST_DDPF_PALETTEINDEXED8, 8, 0, 0, 0, 0});
    return formats;
}

// Decides whether a blit may copy raw pixel values. Palettised formats match on depth and flag
// alone, without their masks.
bool DDRAW_sameformat(const HostDDPixelFormat& a, const HostDDPixelFormat& b)
{
    if (a.bits != b.bits) return false;
    // Palettised formats may carry the RGB flag as well (the display's do).
    if ((a.flags | b.flags) & HOST_DDPF_PALETTEINDEXED8) return (a.flags & b.flags & HOST_DDPF_PALETTEINDEXED8) != 0;
    constexpr uint32_t kinds = HOST_DDPF_RGB | HOST_DDPF_ALPHAPIXELS | HOST_DDPF_ZBUFFER;
    if ((a.flags & kinds) != (b.flags & kinds)) return false;
    // Depth formats have no colour masks to compare; equal bits and kinds are enough.
    if (a.flags & HOST_DDPF_ZBUFFER) return true;
    // The alpha mask counts only when the formats carry alpha. Both do or neither does, as the
    // kinds were found equal above.
    return a.redmask == b.redmask && a.greenmask == b.greenmask && a.bluemask == b.bluemask &&
           ((a.flags & HOST_DDPF_ALPHAPIXELS) == 0 || a.alphamask == b.alphamask);
}
