// The DirectDraw stand-in: the DirectDraw object of a display device with its
// cooperative level and display mode, device and mode enumeration, palettes
// and clippers, and the records and result codes the surfaces (ddsurface.h)
// and Direct3D (d3d.h) share.  It keeps the call shapes of DirectX 5 as plain
// functions: every call returns a DirectX result, objects are counted
// references released with HOST_dxrelease, and the records carry the fields
// of their DirectX counterparts that callers read.  Everything lives in
// memory; the display hardware it reports is described in ddmachine.h.
#pragma once

#include "host/media.h"

#include <cstdint>

struct HostWindow;
struct HostDirectDraw;
struct HostDDSurface;
struct HostDDPalette;
struct HostDDClipper;

// ---- results ---------------------------------------------------------------------

constexpr HostResult HOST_ddresult(uint32_t code)
{
    return HOST_result(0x88760000u | code);
}

constexpr HostResult HOST_DD_OK = 0;
constexpr HostResult HOST_DDERR_GENERIC = HOST_E_FAIL;
constexpr HostResult HOST_DDERR_UNSUPPORTED = HOST_E_NOTIMPL;
constexpr HostResult HOST_DDERR_OUTOFMEMORY = HOST_E_OUTOFMEMORY;
constexpr HostResult HOST_DDERR_INVALIDPARAMS = HOST_E_INVALIDARG;
constexpr HostResult HOST_DDERR_CANNOTATTACHSURFACE = HOST_ddresult(10);
constexpr HostResult HOST_DDERR_INVALIDCAPS = HOST_ddresult(100);
constexpr HostResult HOST_DDERR_INVALIDMODE = HOST_ddresult(120);
constexpr HostResult HOST_DDERR_INVALIDOBJECT = HOST_ddresult(130);
constexpr HostResult HOST_DDERR_INVALIDPIXELFORMAT = HOST_ddresult(145);
constexpr HostResult HOST_DDERR_INVALIDRECT = HOST_ddresult(150);
constexpr HostResult HOST_DDERR_NO3D = HOST_ddresult(170);
constexpr HostResult HOST_DDERR_NOCOOPERATIVELEVELSET = HOST_ddresult(212);
constexpr HostResult HOST_DDERR_NOEXCLUSIVEMODE = HOST_ddresult(225);
constexpr HostResult HOST_DDERR_NOTFOUND = HOST_ddresult(255);
constexpr HostResult HOST_DDERR_NOZBUFFERHW = HOST_ddresult(340);
constexpr HostResult HOST_DDERR_OUTOFVIDEOMEMORY = HOST_ddresult(380);
constexpr HostResult HOST_DDERR_SURFACEALREADYATTACHED = HOST_ddresult(410);
constexpr HostResult HOST_DDERR_SURFACEBUSY = HOST_ddresult(430);
constexpr HostResult HOST_DDERR_SURFACELOST = HOST_ddresult(450);
constexpr HostResult HOST_DDERR_SURFACENOTATTACHED = HOST_ddresult(460);
constexpr HostResult HOST_DDERR_TOOBIGSIZE = HOST_ddresult(480);
constexpr HostResult HOST_DDERR_UNSUPPORTEDFORMAT = HOST_ddresult(510);
constexpr HostResult HOST_DDERR_WASSTILLDRAWING = HOST_ddresult(540);
constexpr HostResult HOST_DDERR_INVALIDDIRECTDRAWGUID = HOST_ddresult(561);
constexpr HostResult HOST_DDERR_NODIRECTDRAWHW = HOST_ddresult(563);
constexpr HostResult HOST_DDERR_PRIMARYSURFACEALREADYEXISTS = HOST_ddresult(564);
constexpr HostResult HOST_DDERR_NOPALETTEATTACHED = HOST_ddresult(572);
constexpr HostResult HOST_DDERR_EXCLUSIVEMODEALREADYSET = HOST_ddresult(581);
constexpr HostResult HOST_DDERR_NOTFLIPPABLE = HOST_ddresult(582);
constexpr HostResult HOST_DDERR_NOTLOCKED = HOST_ddresult(584);
constexpr HostResult HOST_DDERR_WRONGMODE = HOST_ddresult(587);
constexpr HostResult HOST_DDERR_NOTPALETTIZED = HOST_ddresult(589);
constexpr HostResult HOST_DDERR_UNSUPPORTEDMODE = HOST_ddresult(590);
constexpr HostResult HOST_DDERR_INVALIDSURFACETYPE = HOST_ddresult(592);
constexpr HostResult HOST_DDERR_NOTPAGELOCKED = HOST_ddresult(680);

// ---- records -----------------------------------------------------------------------

// Pixel-format flags.
constexpr uint32_t HOST_DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t HOST_DDPF_PALETTEINDEXED8 = 0x20;
constexpr uint32_t HOST_DDPF_RGB = 0x40;
constexpr uint32_t HOST_DDPF_ZBUFFER = 0x400;

// A DDPIXELFORMAT: bits is the RGB bit count, or the depth of a Z-buffer.
struct HostDDPixelFormat {
    uint32_t flags = 0; // HOST_DDPF_*
    uint32_t bits = 0;
    uint32_t redmask = 0;
    uint32_t greenmask = 0;
    uint32_t bluemask = 0;
    uint32_t alphamask = 0; // with HOST_DDPF_ALPHAPIXELS
};

// Surface capabilities.
constexpr uint32_t HOST_DDSCAPS_BACKBUFFER = 0x4;
constexpr uint32_t HOST_DDSCAPS_COMPLEX = 0x8;
constexpr uint32_t HOST_DDSCAPS_FLIP = 0x10;
constexpr uint32_t HOST_DDSCAPS_FRONTBUFFER = 0x20;
constexpr uint32_t HOST_DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr uint32_t HOST_DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr uint32_t HOST_DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr uint32_t HOST_DDSCAPS_TEXTURE = 0x1000;
constexpr uint32_t HOST_DDSCAPS_3DDEVICE = 0x2000;
constexpr uint32_t HOST_DDSCAPS_VIDEOMEMORY = 0x4000;
constexpr uint32_t HOST_DDSCAPS_ZBUFFER = 0x20000;
constexpr uint32_t HOST_DDSCAPS_MIPMAP = 0x400000;
constexpr uint32_t HOST_DDSCAPS_ALLOCONLOAD = 0x4000000;
constexpr uint32_t HOST_DDSCAPS_LOCALVIDMEM = 0x10000000;

// Which fields of a surface description are valid.
constexpr uint32_t HOST_DDSD_CAPS = 0x1;
constexpr uint32_t HOST_DDSD_HEIGHT = 0x2;
constexpr uint32_t HOST_DDSD_WIDTH = 0x4;
constexpr uint32_t HOST_DDSD_PITCH = 0x8;
constexpr uint32_t HOST_DDSD_BACKBUFFERCOUNT = 0x20;
constexpr uint32_t HOST_DDSD_ZBUFFERBITDEPTH = 0x40;
constexpr uint32_t HOST_DDSD_LPSURFACE = 0x800;
constexpr uint32_t HOST_DDSD_PIXELFORMAT = 0x1000;
constexpr uint32_t HOST_DDSD_CKSRCBLT = 0x10000;
constexpr uint32_t HOST_DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t HOST_DDSD_REFRESHRATE = 0x40000;

struct HostDDColorKey {
    uint32_t low = 0;
    uint32_t high = 0;
};

// A DDSURFACEDESC.  As input (create, mode filter, set description) the flags
// say which fields the caller filled; as output every known field is filled.
struct HostDDSurfaceDesc {
    uint32_t flags = 0; // HOST_DDSD_*
    uint32_t height = 0;
    uint32_t width = 0;
    int32_t pitch = 0; // bytes from one row to the next
    uint32_t backbuffercount = 0;
    uint32_t zbufferdepth = 0; // bits of a Z-buffer
    uint32_t mipmapcount = 0;
    uint32_t refreshrate = 0;
    void* surface = nullptr; // the pixels of a lock, or the caller's memory
    HostDDColorKey srcblt;
    HostDDPixelFormat format;
    uint32_t caps = 0; // HOST_DDSCAPS_*
};

struct HostRect {
    int32_t left;
    int32_t top;
    int32_t right; // exclusive
    int32_t bottom;
};

// Device capabilities (the fields of DDCAPS that callers read).
constexpr uint32_t HOST_DDCAPS_3D = 0x1;
constexpr uint32_t HOST_DDCAPS_BLT = 0x40;
constexpr uint32_t HOST_DDCAPS_PALETTE = 0x8000;
constexpr uint32_t HOST_DDCAPS_BLTCOLORFILL = 0x4000000;
constexpr uint32_t HOST_DDCAPS_ZBLTS = 0x10000000;

// Bit-depth flags (Z-buffer depths, render depths).
constexpr uint32_t HOST_DDBD_8 = 0x800;
constexpr uint32_t HOST_DDBD_16 = 0x400;
constexpr uint32_t HOST_DDBD_24 = 0x200;
constexpr uint32_t HOST_DDBD_32 = 0x100;

struct HostDDCaps {
    uint32_t caps = 0;          // HOST_DDCAPS_*
    uint32_t zbufferdepths = 0; // HOST_DDBD_*
    uint32_t videomemory = 0;   // bytes in all
    uint32_t videomemoryfree = 0;
    uint32_t surfacecaps = 0; // HOST_DDSCAPS_* the device can make
};

// ---- the DirectDraw object ---------------------------------------------------------------

// Enumerates the display devices: the primary display driver first with a
// null identifier, then the others.  The callback returns true to go on.
using HostDDEnumCallback = bool (*)(const HostGuid* guid, const char* description, const char* driver, void* context);
HostResult HOST_ddenumerate(HostDDEnumCallback callback, void* context);

// Identifier pointers with a meaning of their own: the primary display driver
// with hardware support only, or DirectDraw's software emulation of it (no
// 3D hardware, no video memory).
inline const HostGuid* const HOST_DDCREATE_HARDWAREONLY = reinterpret_cast<const HostGuid*>(uintptr_t{1});
inline const HostGuid* const HOST_DDCREATE_EMULATIONONLY = reinterpret_cast<const HostGuid*>(uintptr_t{2});

// The DirectDraw object of a device: null for the primary display driver, an
// enumerated identifier, or one of the two constants above.  outer must be
// null.  The object answers for both of DirectDraw's interfaces: where a
// caller queried the second one, it takes another reference on the same
// object.
HostResult HOST_ddcreate(const HostGuid* guid, HostDirectDraw** out, void* outer);
// The object's IDirectDraw2 interface: the same object with one more
// reference.
HostResult HOST_ddqueryinterface(HostDirectDraw* dd, HostDirectDraw** out);

// Cooperative levels.
constexpr uint32_t HOST_DDSCL_FULLSCREEN = 0x1;
constexpr uint32_t HOST_DDSCL_NORMAL = 0x8;
constexpr uint32_t HOST_DDSCL_EXCLUSIVE = 0x10;
constexpr uint32_t HOST_DDSCL_ALLOWMODEX = 0x40;

// Exclusive full-screen (HOST_DDSCL_EXCLUSIVE | HOST_DDSCL_FULLSCREEN, one
// DirectDraw object at a time per device) or normal.  The window is kept but
// not needed.
HostResult HOST_ddsetcooperativelevel(HostDirectDraw* dd, HostWindow* window, uint32_t flags);

constexpr uint32_t HOST_DDEDM_REFRESHRATES = 0x1;
constexpr uint32_t HOST_DDEDM_STANDARDVGAMODES = 0x2;

// Calls back with a description of each display mode of the device (width,
// height, pitch, pixel format, refresh rate) that matches the width, height,
// bit count and refresh rate the filter names, if any.
using HostDDModeCallback = bool (*)(const HostDDSurfaceDesc* mode, void* context);
HostResult HOST_ddenumdisplaymodes(HostDirectDraw* dd, uint32_t flags, const HostDDSurfaceDesc* filter, void* context,
                                   HostDDModeCallback callback);

// Display-mode flags.
constexpr uint32_t HOST_DDSDM_STANDARDVGAMODE = 0x1;

// Needs the exclusive level.  A mode the device does not list gives
// HOST_DDERR_INVALIDMODE, one it refuses HOST_DDERR_UNSUPPORTEDMODE.  A change
// of mode loses the device's surfaces.
HostResult HOST_ddsetdisplaymode(HostDirectDraw* dd, uint32_t width, uint32_t height, uint32_t bits,
                                 uint32_t refreshrate, uint32_t flags);
// Back to the desktop mode (the screen size of window.h at 16 bits).
HostResult HOST_ddrestoredisplaymode(HostDirectDraw* dd);
// The current mode as a surface description.
HostResult HOST_ddgetdisplaymode(HostDirectDraw* dd, HostDDSurfaceDesc* out);

// The hardware's and the emulation's capabilities; either may be null.
HostResult HOST_ddgetcaps(HostDirectDraw* dd, HostDDCaps* hardware, HostDDCaps* emulation);
// Video memory for surfaces with the given capabilities (textures: the
// texture memory); either output may be null.
HostResult HOST_ddgetavailablevidmem(HostDirectDraw* dd, uint32_t caps, uint32_t* total, uint32_t* free);

// ---- palettes ----------------------------------------------------------------------------

struct HostPaletteEntry {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t flags;
};

constexpr uint32_t HOST_DDPCAPS_4BIT = 0x1;
constexpr uint32_t HOST_DDPCAPS_8BIT = 0x4;
constexpr uint32_t HOST_DDPCAPS_ALLOW256 = 0x40;

// A palette of 256 entries (16 with HOST_DDPCAPS_4BIT) taken from entries.
HostResult HOST_ddcreatepalette(HostDirectDraw* dd, uint32_t caps, const HostPaletteEntry* entries, HostDDPalette** out,
                                void* outer);
// Entries first .. first + count - 1; a range outside the palette is refused.
HostResult HOST_palettesetentries(HostDDPalette* palette, uint32_t flags, uint32_t first, uint32_t count,
                                  const HostPaletteEntry* entries);
HostResult HOST_palettegetentries(HostDDPalette* palette, uint32_t flags, uint32_t first, uint32_t count,
                                  HostPaletteEntry* entries);

// ---- clippers ------------------------------------------------------------------------------

// A clipper on its own (DirectDrawCreateClipper) or of a DirectDraw object.
// Blits clip to their surfaces anyway; the clipper only keeps its window.
HostResult HOST_ddcreateclipper(uint32_t flags, HostDDClipper** out, void* outer);
HostResult HOST_clippersethwnd(HostDDClipper* clipper, uint32_t flags, HostWindow* window);

// ---- references ----------------------------------------------------------------------------

// One more reference; the count after the call.
uint32_t HOST_dxaddref(HostDirectDraw* object);
uint32_t HOST_dxaddref(HostDDSurface* object);
uint32_t HOST_dxaddref(HostDDPalette* object);
uint32_t HOST_dxaddref(HostDDClipper* object);
// One reference less; the count after the call.  At 0 the object goes, with
// the references it holds (attached surfaces, palettes, clippers).  The
// surfaces of a DirectDraw object that goes stay valid objects, lost for good.
uint32_t HOST_dxrelease(HostDirectDraw* object);
uint32_t HOST_dxrelease(HostDDSurface* object);
uint32_t HOST_dxrelease(HostDDPalette* object);
uint32_t HOST_dxrelease(HostDDClipper* object);
